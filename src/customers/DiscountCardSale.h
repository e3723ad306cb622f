#pragma once

#include "frame/Percent.h"

#include <optional>
#include <QString>

// What the discount-card window changes on the open sale.
class IDiscountCardSale
{
public:
    virtual ~IDiscountCardSale() = default;

    // The receipt's clerk.
    virtual QString ClerkId() const = 0;
    // Puts the shop's discount card with its customer on the receipt; a one-time discount replaces the
    // card's own. The back-office rules flag is set only once the card was taken.
    virtual void UseDiscountCard(const QString& raId, std::optional<Percent> signOnDiscount,
                                 bool backOfficeRules) = 0;
    virtual void UseEmployeeCard(const QString& anId, Percent discount, bool onlyOnOrdinaryPrice,
                                 bool backOfficeRules) = 0;
    // No card and no card discount on the receipt.
    virtual void RemoveCard() = 0;
};
