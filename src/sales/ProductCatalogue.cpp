/*
 * Finds a product's values by column name, through a name-to-index map that ignores case and can
 * be shared between records, and converts them to nullable amounts.
 */
#include "sales/ProductCatalogue.h"

std::shared_ptr<const ProductRecord::Columns> ProductRecord::columnsOf(const QStringList& names)
{
    auto columns = std::make_shared<Columns>();
    for (int index = 0; index < names.size(); ++index)
        columns->insert(CaseInsensitiveName{names.at(index)}, index);
    return columns;
}

void ProductRecord::set(const QString& column, const QVariant& value)
{
    if (const int index = indexOf(column); index >= 0) {
        values_[index] = value;
        return;
    }
    // Other records may hold the same map, so a new column goes into a copy. Its index is the
    // present value count, which is why the value is appended afterwards.
    auto columns = columns_ ? std::make_shared<Columns>(*columns_) : std::make_shared<Columns>();
    columns->insert(CaseInsensitiveName{column}, int(values_.size()));
    columns_ = std::move(columns);
    values_.append(value);
}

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
