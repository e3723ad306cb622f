#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

// A mail of the outbox as it goes on the wire: UTF-8 text (HTML when the body begins with "<HTML>"), the
// subject in encoded words on one line.
struct OutgoingMail
{
    QString Sender;
    QStringList Recipients;
    QString Subject;
    QString Body;

    // The recipients' field of a message row: addresses separated by semicolons or commas.
    static QStringList splitRecipients(const QString& field);
    QByteArray compose(const QDateTime& date) const;
};
