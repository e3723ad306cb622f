#pragma once

#include <QVariantMap>

namespace db {
class Connection;
}

// A back-office card (its Pos_Ra_ columns) copied into the shop's RABATTKORT.
class ShopDiscountCardCopy
{
public:
    enum class Existing
    {
        Rename, // a card the shop knows takes the back office's name
        Keep
    };

    // Raises on a database error.
    static void Copy(db::Connection& shop, const QVariantMap& card, Existing existing);
};
