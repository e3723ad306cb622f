#pragma once

#include "frame/Money.h"

#include <QString>

// Numbers as the windows show them, with the till's decimal separator and no digit grouping
// unless the pattern asks for it.
namespace NumberFormat {

// A display pattern such as "0.00", "0" or "#,##0.00": the decimals are the digit places after the
// point; a comma groups thousands.
QString formatFloat(const QString& pattern, double value);
// The same for an exact amount; at most the amount's own decimals.
QString formatMoney(const QString& pattern, Money amount);

// Two decimals, as a "%f" in a message.
QString fixed2(double value);

// The till's decimal separator.
QString decimalSeparator();

} // namespace NumberFormat
