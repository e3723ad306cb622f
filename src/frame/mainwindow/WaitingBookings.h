#pragma once

#include <functional>
#include <memory>
#include <QDateTime>
#include <QList>
#include <QString>

namespace db {
class Connection;
}

// One booking the back office has refused, or whose answer has been missing for long: what the clerk sees.
struct WaitingBooking
{
    QString Kind;   // what it is, in the shop's words
    QString Number; // the till's own number for it
    QDateTime Since;
    QString Answer; // the back office's last answer, if any
    // Which record it is, for the clerk's decision.
    QString Operation;
    QString Reference;
};

// The bookings that wait for someone, as the background work keeps them in the shop database.
class IWaitingBookings
{
public:
    virtual ~IWaitingBookings() = default;
    virtual QList<WaitingBooking> Waiting() = 0;
    // The clerk's word: the back office has it after all; or: send it again as it stands.
    virtual void MarkRegistered(const WaitingBooking& booking) = 0;
    virtual void SendAgain(const WaitingBooking& booking) = 0;
};

using WaitingBookingsFactory = std::function<std::unique_ptr<IWaitingBookings>(db::Connection& shop)>;
