#pragma once

#include <QString>
#include <QVector>

namespace db {
class Connection;
}

// A mail account of the till (a row of meldinginnstillinger), its fields trimmed. The password is used as
// stored and never written anywhere else.
struct MailAccount
{
    QString OutgoingServer;
    QString IncomingServer;
    QString User;
    QString Password;
    QString Address;

    // The active accounts in the order the table gives them.
    static QVector<MailAccount> active(db::Connection& connection);
};
