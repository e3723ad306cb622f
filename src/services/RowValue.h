/*
 * Small converters that the message builders share for reading one column of one row. Each plain
 * reader has a fixed answer for NULL, and the optional ones mostly test for NULL first and then
 * call the plain reader. The choice between them decides whether the back office sees a missing
 * value or an empty one.
 */
#pragma once

#include "backoffice/model/ApiDateTime.h"
#include "frame/db/Connection.h"
#include "frame/Money.h"
#include "frame/Nullable.h"
#include "frame/Quantity.h"

#include <QDateTime>
#include <QString>

// The columns of a selection row as the back office's messages take them. A plain value reads NULL as the
// type's empty value; an optional one stays unset for NULL.
namespace rowvalue {

// NULL and text that is not a number both give 0, as QVariant::toInt does; use optionalInteger
// where 0 has to mean a stored zero.
inline int integer(const db::Rows& rows, int row, const QString& column)
{
    return rows.value(row, column).toInt();
}

// Any number but 0 is true, so 1, 2 and -1 all are, and NULL is false.
inline bool boolean(const db::Rows& rows, int row, const QString& column)
{
    return rows.value(row, column).toInt() != 0;
}

inline QString text(const db::Rows& rows, int row, const QString& column)
{
    return rows.value(row, column).toString();
}

// NULL is caught here because the field must hold some time; the back office's zero time stands
// for it.
inline QDateTime dateTime(const db::Rows& rows, int row, const QString& column)
{
    return rows.isNull(row, column) ? ApiDateTime::zero() : rows.dateTime(row, column);
}

inline Money money(const db::Rows& rows, int row, const QString& column)
{
    return Money::fromSqlValue(rows.value(row, column));
}

inline Quantity quantity(const db::Rows& rows, int row, const QString& column)
{
    return Quantity::fromSqlValue(rows.value(row, column));
}

inline TNullable<QString> optionalText(const db::Rows& rows, int row, const QString& column)
{
    return rows.isNull(row, column) ? TNullable<QString>() : TNullable<QString>(text(rows, row, column));
}

// Only NULL leaves the value unset. A column of blanks gives a set but empty text.
inline TNullable<QString> optionalTrimmed(const db::Rows& rows, int row, const QString& column)
{
    return rows.isNull(row, column) ? TNullable<QString>()
                                    : TNullable<QString>(text(rows, row, column).trimmed());
}

inline TNullable<bool> optionalBoolean(const db::Rows& rows, int row, const QString& column)
{
    return rows.isNull(row, column) ? TNullable<bool>() : TNullable<bool>(boolean(rows, row, column));
}

inline TNullable<int> optionalInteger(const db::Rows& rows, int row, const QString& column)
{
    return rows.isNull(row, column) ? TNullable<int>() : TNullable<int>(integer(rows, row, column));
}

inline TNullable<QDateTime> optionalDateTime(const db::Rows& rows, int row, const QString& column)
{
    return rows.isNull(row, column) ? TNullable<QDateTime>()
                                    : TNullable<QDateTime>(rows.dateTime(row, column));
}

// The NULL test is left to Quantity here, as it is to Money below.
inline TNullable<Quantity> optionalQuantity(const db::Rows& rows, int row, const QString& column)
{
    return Quantity::nullableFromSqlValue(rows.value(row, column));
}

inline TNullable<Money> optionalMoney(const db::Rows& rows, int row, const QString& column)
{
    return Money::nullableFromSqlValue(rows.value(row, column));
}

} // namespace rowvalue
