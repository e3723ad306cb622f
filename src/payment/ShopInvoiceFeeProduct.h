#pragma once

#include "payment/CreditSale.h"

namespace db {
class Connection;
}

// The invoice fee of the settings row (IN_FAKTURAGEBYR_VA_ID, IN_FAKTURAGEBYR) as the shop's product table
// knows it.
class ShopInvoiceFeeProduct final : public IInvoiceFeeProduct
{
public:
    explicit ShopInvoiceFeeProduct(db::Connection& shop)
        : shop_(shop)
    {}

    std::optional<QString> FeeProduct() override;
    std::optional<Percent> VatRate(const QString& Va_Id) override;
    // IN_FAKTURAGEBYR; zero when the settings row has none.
    Money Fee();

private:
    db::Connection& shop_;
};
