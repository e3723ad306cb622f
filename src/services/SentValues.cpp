#include "services/SentValues.h"

TSentValues& TSentValues::Text(const QString& column)
{
    FCondition += QStringLiteral(" AND COALESCE(%1, '') = ?").arg(column);
    // An empty text, not a null one: a null value would compare as unknown.
    const QString value = FRows.value(FRow, column).toString();
    FValues << (value.isNull() ? QStringLiteral("") : value);
    return *this;
}

TSentValues& TSentValues::Integer(const QString& column)
{
    // No number the till writes is negative.
    FCondition += QStringLiteral(" AND COALESCE(%1, -1) = ?").arg(column);
    const QVariant value = FRows.value(FRow, column);
    FValues << (value.isNull() ? qint64(-1) : value.toLongLong());
    return *this;
}

TSentValues& TSentValues::Number(const QString& column)
{
    FCondition += QStringLiteral(" AND %1 = ?").arg(column);
    FValues << FRows.value(FRow, column);
    return *this;
}
