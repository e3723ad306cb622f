#pragma once

#include "frame/Percent.h"

#include <QVariant>

class LineDataSet;

// A new VAT rate on receipt lines: the price keeps its net amount and takes the new rate on top.
namespace VatRateChange {

// A rate field's value, whether it holds an exact percentage or a float.
Percent rateValue(const QVariant& value);

// Applies the rate to the current line, or to every line (the current line stays current).
void apply(LineDataSet& lines, const QString& vatField, Percent newRate, bool allLines);

} // namespace VatRateChange
