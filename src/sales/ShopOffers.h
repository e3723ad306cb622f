#pragma once

#include "sales/OfferSource.h"

namespace db {
class Connection;
}

// The price offers of the shop database. Every offer id and product number travels as a parameter.
class ShopOffers final : public IOfferSource
{
public:
    explicit ShopOffers(db::Connection& connection);

    QList<OfferLine> CouponOfferLines(const QList<qint64>& offerIds, const QStringList& products) override;
    QList<OfferLine> TwoForOneOfferLines(const QStringList& products) override;
    bool IsTwoForOneActive() override;

private:
    QList<OfferLine> read(const QString& where, const QVariantList& params);

    db::Connection& connection_;
};
