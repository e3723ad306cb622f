#include "sales/ProductCatalogue.h"

TNullable<Money> ProductRecord::money(const QString& column) const
{
    return Money::nullableFromSqlValue(value(column));
}

TNullable<Percent> ProductRecord::percent(const QString& column) const
{
    return Percent::nullableFromSqlValue(value(column));
}

TNullable<Quantity> ProductRecord::quantity(const QString& column) const
{
    return Quantity::nullableFromSqlValue(value(column));
}
