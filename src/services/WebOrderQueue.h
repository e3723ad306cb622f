#pragma once

#include "frame/Clock.h"
#include "frame/db/Connection.h"

#include <QString>

// One of the two queues of web orders whose deletion or cancellation in the back office failed during a
// sale: which rows are due, and what a success or a failure does to them. A row is due until its first
// attempt and then again once a clock hour has begun since its last failed attempt; it stays until it
// succeeds, however long that takes.
class TWebOrderQueue
{
public:
    enum class Kind
    {
        Deletions,    // ORDRE_LUMORA_SLETTES
        Cancellations // ORDRE_LUMORA_KANSELLERES
    };

    // presentTime: the time the rules go by; none: the database server's own clock.
    TWebOrderQueue(db::Connection& session, Kind kind, const Clock* presentTime = nullptr);

    QString Table() const;
    // The due rows, lowest order id first: the order id and, for cancellations, the comment and history type.
    db::Rows Due();
    void Succeeded(int orderId);
    void Failed(int orderId);
    // Due again at once.
    void Retry(int orderId);
    // The rows that have failed at least once: the order id, when it was queued and when last tried.
    db::Rows Failing();

private:
    QString column(const char* name) const;
    // The present moment as an expression; its value, if any, is appended to params.
    QString now(QVariantList& params) const;

    db::Connection& FSession;
    const Kind FKind;
    const Clock* FPresentTime;
};
