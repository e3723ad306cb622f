#pragma once

#include "sales/BackOfficeBookings.h"
#include "sales/CustomerCards.h"

namespace db {
class Connection;
}

// Discount cards and their customers fetched from the back-office database into the shop database.
class LumoraDiscountCards final : public IDiscountCardFetch
{
public:
    LumoraDiscountCards(db::Connection& shop, BackOfficeBookings::ConnectionFactory backOffice)
        : shop_(shop)
        , backOffice_(std::move(backOffice))
    {}

    // Nothing without Lumora.UDL; the back office's errors reach the caller.
    void FetchDiscountCardFromLumora(const QString& ACardNumber) override;

private:
    db::Connection& shop_;
    BackOfficeBookings::ConnectionFactory backOffice_;
};
