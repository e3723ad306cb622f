#pragma once

#include <optional>
#include <QString>

namespace db {
class Connection;
}

// The product of a number keyed or scanned into the label window.
namespace LabelProductLookup {

struct Product
{
    QString id;
    QString name;
};

// A shelf label's own code "A10" + nine characters stands for the nine; blanks are trimmed.
QString numberOf(const QString& typed);

// By product number or alias, through the price view of customer 1 when the shop has it; nothing when the
// shop does not know the number.
std::optional<Product> find(db::Connection& connection, const QString& number);

} // namespace LabelProductLookup
