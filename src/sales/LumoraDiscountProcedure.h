#pragma once

#include "sales/BackOfficeBookings.h"
#include "sales/DiscountRules.h"

// The chain's central discount rules: the back office's procedure LumoraPOSRabatt on the database of
// Lumora.UDL, asked for one line at a time. Without the file or the procedure a line gets none; an error of
// the back office raises.
class LumoraDiscountProcedure final : public IBackOfficeDiscount
{
public:
    explicit LumoraDiscountProcedure(BackOfficeBookings::ConnectionFactory backOffice)
        : backOffice_(std::move(backOffice))
    {}

    std::optional<Percent> GetLumoraDiscount(qint64 Ku_Id, const QString& Ra_Id, const QString& An_Id,
                                             const QString& Va_Id, Money total, bool retailPrice) override;

private:
    BackOfficeBookings::ConnectionFactory backOffice_;
};
