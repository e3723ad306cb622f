#pragma once

#include "customers/OculosSettings.h"

#include <functional>
#include <QString>

class OculosHttp;
class QWidget;
namespace db {
class Connection;
}

// Tells the coupon service that coupons were used: one at once after a sale, or every used coupon of the
// shop's coupon table that the service has not yet heard of.
class OculosCouponRedeemer
{
public:
    struct Services
    {
        db::Connection& connection;
        OculosHttp& http;
        OculosSettings settings;
        QString AvdNr;
        std::function<void(const QString& line)> textLog;
        // Over which the wait window shows; none: no window.
        QWidget* waitParent = nullptr;
    };

    explicit OculosCouponRedeemer(Services services);

    // True once the service took it, after which its row is marked; two tries. Raises for the address.
    bool Redeem(const QString& id, const QString& membershipId);
    // Never raises: an error ends the run and is logged.
    void RedeemBacklog();

private:
    bool send(const QString& address);
    void markAsRedeemed(const QString& id);
    void log(const QString& line);

    Services s_;
};
