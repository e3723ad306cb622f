#pragma once

#include <functional>
#include <QString>
#include <QVariant>

// The value of a template field: a column of a data set (VA_NAVN, or Fritekst.va_fritekst1 for another
// data set's), a text in quotes, a number, the functions PRICEFORMAT, MAKEEAN13 and IFNULL(a, b), and "+"
// joining texts. Raises with a message the user reads for a broken expression.
namespace FormExpression {

// The column's value; raises for a column that no data set has.
using ColumnLookup = std::function<QVariant(const QString& dataSet, const QString& column)>;

QVariant evaluate(const QString& expression, const ColumnLookup& column);

} // namespace FormExpression
