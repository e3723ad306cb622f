#pragma once

#include "backoffice/client/BemberClient.h"

#include <functional>
#include <QString>

class Ordre;
namespace db {
class Connection;
}

// The clerk the coupon service is told served the sale.
struct BemberOperator
{
    QString An_Id;
    QString An_Navn;
};

// What the sales screen keeps of the customer club for the sale.
struct BemberSaleState
{
    QString CustomerToken;         // the member's card token from the terminal
    bool AcceptEnrollment = false; // the customer gave a phone number to join the club
};

// The till's side of the customer club's messages through the back office: the sale as a basket, the
// discounts of the reply on its lines, and the purchase confirmed after payment.
class TdmBemberData
{
public:
    struct Till
    {
        TapiClientSettings api;
        QString merchantId; // "Bember"/"MerchantId"
        QString currency;   // the shop's IN_VU_ID, "NOK" when it has none
        // The till's internal customer id at the back office; empty until the back office told it.
        std::function<TNullable<int>()> posInternalCustomerId;
    };

    TdmBemberData(db::Connection& connection, Till till);

    IapiBemberApiApplyCouponsRequest CreateApplyCouponsRequest(const Ordre& CurrentOrdre,
                                                               const QString& customerToken,
                                                               const BemberOperator& clerk) const;
    // Waits behind the wait dialog; raises the back office's error.
    IapiBemberApiApplyCouponsResponse ApplyCoupons(const IapiBemberApiApplyCouponsRequest& request) const;
    // Raises when a line of the reply is not on the receipt or its new price is below 0 or above the
    // line's price, so that a reply is applied whole or not at all.
    void CheckBemberCouponResponse(const IapiBemberApiApplyCouponsResponse& reply, Ordre& CurrentOrdre) const;
    void ApplyBemberCouponResponse(const IapiBemberApiApplyCouponsResponse& reply, Ordre& CurrentOrdre) const;
    // False without a kept reply, and then nothing is sent; the new member's id goes into memberId when the
    // confirmation enrolled one.
    bool ConfirmCoupons(const Ordre& ordre, const IapiBemberApiApplyCouponsResponse& coupons,
                        const BemberSaleState& sale, QString& memberId) const;

private:
    int shopId() const;

    db::Connection& connection_;
    Till till_;
    TapiBemberClient client_;
};
