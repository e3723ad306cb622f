#pragma once

#include "frame/Clock.h"
#include "frame/db/Connection.h"

#include <QString>

class TLogger;

// One of the two queues of web orders whose deletion or cancellation in the back office failed during a
// sale: which rows are due, and what a success or a failure does to them. A row is due until its first
// attempt and then again once a clock hour has begun since its last failed attempt; a row whose last failure
// came two or more calendar days after it was queued is dropped, with a warning, at the next failure of the
// queue.
class TWebOrderQueue
{
public:
    enum class Kind
    {
        Deletions,    // ORDRE_LUMORA_SLETTES
        Cancellations // ORDRE_LUMORA_KANSELLERES
    };

    // presentTime: the time the rules go by; none: the database server's own clock.
    TWebOrderQueue(db::Connection& session, Kind kind, TLogger& logger, const Clock* presentTime = nullptr);

    QString Table() const;
    // The due rows, lowest order id first: the order id and, for cancellations, the comment and history type.
    db::Rows Due();
    void Succeeded(int orderId);
    void Failed(int orderId);

private:
    QString column(const char* name) const;
    // The present moment as an expression; its value, if any, is appended to params.
    QString now(QVariantList& params) const;

    db::Connection& FSession;
    const Kind FKind;
    TLogger& FLogger;
    const Clock* FPresentTime;
};
