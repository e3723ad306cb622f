#pragma once

#include <QString>

namespace db {
class Connection;
}

// The unit a currency's rate is given per in the shop database: 100 when the rate is for 100 of it.
class ShopCurrencyUnits
{
public:
    explicit ShopCurrencyUnits(db::Connection& shop)
        : shop_(shop)
    {}

    // 1 for a currency the shop does not know or whose unit is not set.
    int UnitOf(const QString& currencyId) const;

private:
    db::Connection& shop_;
};
