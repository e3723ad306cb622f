#pragma once

#include "frame/Money.h"
#include "frame/Nullable.h"
#include "frame/Percent.h"

#include <QList>
#include <QString>
#include <QStringList>

// One product line of a price offer that is valid now.
struct OfferLine
{
    qint64 Pr_Id = 0;
    QString Va_Id;
    int Pr_Type = 0;
    int Pr_Beregningsmetode = 0;
    TNullable<Money> Pl_Pris;
    Percent Pr_Fast_Rabatt;
};

// The price offers of the shop database that are valid at the database's current time.
class IOfferSource
{
public:
    virtual ~IOfferSource() = default;
    // The lines of the given offers for the given products.
    virtual QList<OfferLine> CouponOfferLines(const QList<qint64>& offerIds, const QStringList& products) = 0;
    // The lines of two-for-one offers (method 4, type 0 or 1) for the given products.
    virtual QList<OfferLine> TwoForOneOfferLines(const QStringList& products) = 0;
    // Some two-for-one offer is valid.
    virtual bool IsTwoForOneActive() = 0;
};
