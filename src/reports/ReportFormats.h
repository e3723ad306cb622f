#pragma once

#include "frame/Money.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

// The figures of the report layouts: amounts and floating-point fields as "0.00", counts as "0", times
// as the till shows them.
namespace ReportFormats {

QString amount(Money value);
// A stored amount column (money or float).
QString amount(const QVariant& value);
// A floating-point field (a quantity, a discount) with two decimals.
QString decimal2(const QVariant& value);
QString count(qint64 value);
QString dateTime(const QDateTime& value);

} // namespace ReportFormats
