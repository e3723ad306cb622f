/*
 * Carries a TIMER row between the database and memory. read fills the fields by way of set, and
 * values turns them back into bind values, with columns() as the shared list of names. NULL
 * becomes an empty optional or an invalid date-time on the way in and a typed null on the way out.
 * A value that does not fit raises an Exception naming the column.
 */
#include "frame/routines/TimerRow.h"

#include "frame/db/Connection.h"
#include "frame/db/SqlDialect.h"
#include "frame/Exception.h"

namespace routines {

namespace {

// The null keeps its type, so the database driver is told that an int is missing and does not get
// an untyped value.
QVariant nullableValue(const std::optional<int>& value)
{
    return value ? QVariant(*value) : QVariant(QMetaType::fromType<int>());
}

QVariant nullableValue(const std::optional<QString>& value)
{
    return value ? QVariant(*value) : QVariant(QMetaType::fromType<QString>());
}

QVariant nullableValue(const QDateTime& value)
{
    return value.isValid() ? QVariant(value) : QVariant(QMetaType::fromType<QDateTime>());
}

[[noreturn]] void raiseWrongValue(const QString& column, const QVariant& value)
{
    throw Exception(QStringLiteral("Ugyldig verdi for %1: %2").arg(column, value.toString()));
}

// QVariant::toInt gives 0 on failure, so only ok tells unreadable text from a real 0.
int toInt(const QString& column, const QVariant& value)
{
    bool ok = false;
    const int result = value.toInt(&ok);
    if (!ok)
        raiseWrongValue(column, value);
    return result;
}

// Only a null becomes an empty optional; empty text goes on to toInt and is refused.
std::optional<int> toOptionalInt(const QString& column, const QVariant& value)
{
    if (value.isNull())
        return std::nullopt;
    return toInt(column, value);
}

// A value that already is a date-time is taken as it is. Anything else is parsed from its text, as
// SQLite has no date type of its own.
QDateTime toDateTime(const QString& column, const QVariant& value)
{
    if (value.isNull())
        return {};
    if (value.metaType().id() == QMetaType::QDateTime)
        return value.toDateTime();
    const QDateTime parsed = db::SqlDialect::parseDateTime(value.toString());
    // Without this, unreadable text would pass as an invalid date-time, which a row treats as
    // NULL, and a bad end time would look like an open stamp.
    if (!parsed.isValid())
        raiseWrongValue(column, value);
    return parsed;
}

// Trimmed because operator== compares text exactly: padding would make an otherwise unchanged row
// look changed. Blank text passes as an empty string; only null is refused.
QString requiredText(const QString& column, const QVariant& value)
{
    if (value.isNull())
        raiseWrongValue(column, value);
    return value.toString().trimmed();
}

} // namespace

// The order must match values() item by item, because TimerWriter builds its SQL from these names
// and binds the values by position. A new column also needs a branch in set: read sends every name
// but TI_ID there, and set raises for a name it does not know.
const QStringList& TimerRow::columns()
{
    static const QStringList names = {QStringLiteral("TI_ID"),
                                      QStringLiteral("TI_AN_ID"),
                                      QStringLiteral("TI_GODKJENN_GR_ID"),
                                      QStringLiteral("TI_TIDINN"),
                                      QStringLiteral("TI_TIDUT"),
                                      QStringLiteral("TI_TEKST"),
                                      QStringLiteral("TI_INNMETODE"),
                                      QStringLiteral("TI_UTMETODE"),
                                      QStringLiteral("TI_KORRIGERTTIDINN"),
                                      QStringLiteral("TI_KORRIGERTTIDUT"),
                                      QStringLiteral("TI_STATUS"),
                                      QStringLiteral("TI_MANUELL_TK_ID"),
                                      QStringLiteral("TI_TREKKPAUSE"),
                                      QStringLiteral("TI_SYK_GR_ID")};
    return names;
}

// The employee is trimmed here too, since the field is public and can be filled without passing
// through set.
QVariantList TimerRow::values() const
{
    return {TI_ID,
            TI_AN_ID.trimmed(),
            nullableValue(TI_GODKJENN_GR_ID),
            nullableValue(TI_TIDINN),
            nullableValue(TI_TIDUT),
            nullableValue(TI_TEKST),
            TI_INNMETODE,
            nullableValue(TI_UTMETODE),
            nullableValue(TI_KORRIGERTTIDINN),
            nullableValue(TI_KORRIGERTTIDUT),
            TI_STATUS,
            nullableValue(TI_MANUELL_TK_ID),
            TI_TREKKPAUSE,
            nullableValue(TI_SYK_GR_ID)};
}

TimerRow TimerRow::read(const db::Rows& rows, int row)
{
    TimerRow result;
    for (const QString& column : columns()) {
        // Assigned directly because set refuses the key, which keeps updates by column name from
        // changing it.
        if (column == QLatin1String("TI_ID"))
            result.TI_ID = toInt(column, rows.value(row, column));
        else
            result.set(column, rows.value(row, column));
    }
    return result;
}

// Each value is converted before its field is assigned, so a refused value leaves the field as it
// was. Columns set by earlier calls keep their new values.
void TimerRow::set(const QString& column, const QVariant& value)
{
    const QString name = column.trimmed().toUpper();
    if (name == QLatin1String("TI_AN_ID"))
        TI_AN_ID = requiredText(name, value);
    else if (name == QLatin1String("TI_GODKJENN_GR_ID"))
        TI_GODKJENN_GR_ID = toOptionalInt(name, value);
    else if (name == QLatin1String("TI_TIDINN"))
        TI_TIDINN = toDateTime(name, value);
    else if (name == QLatin1String("TI_TIDUT"))
        TI_TIDUT = toDateTime(name, value);
    else if (name == QLatin1String("TI_TEKST"))
        TI_TEKST = value.isNull() ? std::nullopt : std::optional<QString>(value.toString());
    else if (name == QLatin1String("TI_INNMETODE"))
        TI_INNMETODE = toInt(name, value);
    else if (name == QLatin1String("TI_UTMETODE"))
        TI_UTMETODE = toOptionalInt(name, value);
    else if (name == QLatin1String("TI_KORRIGERTTIDINN"))
        TI_KORRIGERTTIDINN = toDateTime(name, value);
    else if (name == QLatin1String("TI_KORRIGERTTIDUT"))
        TI_KORRIGERTTIDUT = toDateTime(name, value);
    else if (name == QLatin1String("TI_STATUS"))
        TI_STATUS = toInt(name, value);
    else if (name == QLatin1String("TI_MANUELL_TK_ID"))
        TI_MANUELL_TK_ID = toOptionalInt(name, value);
    else if (name == QLatin1String("TI_TREKKPAUSE"))
        TI_TREKKPAUSE = toInt(name, value);
    else if (name == QLatin1String("TI_SYK_GR_ID"))
        TI_SYK_GR_ID = toOptionalInt(name, value);
    else
        throw Exception(QStringLiteral("Kolonnen %1 finnes ikke i TIMER eller kan ikke endres").arg(column));
}

} // namespace routines
