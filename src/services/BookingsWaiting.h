#pragma once

#include "frame/Clock.h"
#include "frame/mainwindow/WaitingBookings.h"

namespace db {
class Connection;
}

// What waits for the back office, for the status bar: the records the back office refused and those sent
// over an hour ago without a known outcome, then the web orders whose deletion or cancellation keeps
// failing; oldest first within each.
class TBookingsWaiting final : public IWaitingBookings
{
public:
    static constexpr int UnansweredSeconds = 3600;

    explicit TBookingsWaiting(db::Connection& shop, const Clock& clock = SystemClock::instance());

    QList<WaitingBooking> Waiting() override;
    void MarkRegistered(const WaitingBooking& booking) override;
    void SendAgain(const WaitingBooking& booking) override;

private:
    db::Connection& shop_;
    const Clock& clock_;
};
