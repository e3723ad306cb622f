#pragma once

#include <QDateTime>
#include <QString>

namespace db {
class Rows;
}

// One row of the message table as the mailbox, the pop-up list and the print layout show it.
struct MessageRow
{
    qint64 Id = 0;
    int Type = 0;
    QString Title;
    QString To;
    QString From;
    QDateTime Sent;
    QDateTime Received;
    bool Read = false;
    QString Text;

    // The columns of Columns() in any order.
    static MessageRow from(const db::Rows& rows, int row);
    static QString Columns();
};
