#pragma once

#include <QString>
#include <QVariantList>

// The template function PRICEFORMAT: a price as a shelf label shows it, "." between thousands and ","
// before the øre, with no digit forced before the comma; a whole price ends in ",-".
namespace PriceFormat {

inline const QString Name = QStringLiteral("PRICEFORMAT");

// Raises with the function's message when it does not get one number.
QString evaluate(const QVariantList& arguments);

} // namespace PriceFormat
