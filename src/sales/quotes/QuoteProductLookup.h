#pragma once

#include "frame/Money.h"
#include "frame/Percent.h"

#include <optional>
#include <QString>

namespace db {
class Connection;
}

// The product of a number keyed or scanned into the quote, from the shop database.
namespace QuoteProductLookup {

struct Product
{
    QString id;
    QString name;
    Money price; // including VAT
    Percent vatRate;
};

// By product number or alias, through the price view of customer 1 when the shop has it; nothing when the
// shop does not know the number.
std::optional<Product> find(db::Connection& connection, const QString& number);

} // namespace QuoteProductLookup
