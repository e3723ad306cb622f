#pragma once

#include "frame/Clock.h"
#include "services/QueryThread.h"

#include <QDateTime>
#include <QStringList>
#include <QTime>

namespace clockout {

// The automatic clock-out on a worker of its own: every shift still open, not uploaded, gets the first
// clock-out time of day after its clock-in, entered as automatic. Nothing is closed while a receipt waits
// unsettled. Each shift is written on its own, so one the time rules refuse keeps none of the others open.
class TCustomTQueryThread : public TQueryThread
{
public:
    TCustomTQueryThread(TThreadList& AThreadList, const Clock& clock);

    // Only its hour and minute count.
    QTime AutoSignoutTime;

    // The refused shifts, each a line; read on the main thread once the body has returned.
    const QStringList& Refusals() const { return FRefusals; }

    // The first moment at the time of day strictly after the clock-in.
    static QDateTime SignoutMomentOf(const QDateTime& clockIn, const QTime& timeOfDay);
    // The select of the open shifts; its one parameter is now.
    static QString OpenShiftsCommand();

protected:
    void Execute() override;

private:
    void signOut(db::Connection& session, const db::Rows& shifts, int row, const QDateTime& now);

    const Clock& FClock;
    QStringList FRefusals;
};

} // namespace clockout
