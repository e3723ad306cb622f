#pragma once

#include <optional>
#include <QString>
#include <QVariantList>

namespace db {
class MemTable;
} // namespace db

// The gift card or credit note a payment row redeems when its receipt is saved, and the condition that finds
// it while it is still unredeemed: the row of a gift card paid with or of a credit note handed in.
struct VoucherKey
{
    QString table;     // "GAVEKORT" or "TILGODELAPP"
    QString prefix;    // "GA" or "TG"
    QString condition; // its number, not yet redeemed, and its department and till unless the number alone is
                       // the key
    QVariantList params;

    static std::optional<VoucherKey> ofPayment(const db::MemTable& payments, int row);
};
