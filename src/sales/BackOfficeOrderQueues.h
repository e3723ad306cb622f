#pragma once

#include <QString>

namespace db {
class Connection;
}

// The queues through which a sale asks the back office to delete or close one of its orders; the retry
// worker sends them. One row per order at most.
class BackOfficeOrderQueues
{
public:
    BackOfficeOrderQueues(db::Connection& connection, QString IN_AVDNR, QString IN_KASSENR);

    void QueueLumoraOrderDelete(qint64 ProductOrderId);
    void QueueLumoraOrderCancel(qint64 ProductOrderId, bool HandedOut, qint64 Or_Id);

private:
    db::Connection& connection_;
    QString avdNr_;
    QString kasseNr_;
};
