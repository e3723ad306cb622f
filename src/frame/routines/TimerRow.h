#pragma once

#include <optional>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace db {
class Rows;
}

namespace routines {

// One row of TIMER: a shift of an employee, or an absence entered by hand. A null date-time is NULL.
struct TimerRow
{
    int TI_ID = 0;
    QString TI_AN_ID;
    std::optional<int> TI_GODKJENN_GR_ID;
    QDateTime TI_TIDINN;
    QDateTime TI_TIDUT;
    std::optional<QString> TI_TEKST;
    int TI_INNMETODE = 0;
    std::optional<int> TI_UTMETODE;
    QDateTime TI_KORRIGERTTIDINN;
    QDateTime TI_KORRIGERTTIDUT;
    int TI_STATUS = 1;
    std::optional<int> TI_MANUELL_TK_ID;
    int TI_TREKKPAUSE = 1;
    std::optional<int> TI_SYK_GR_ID;

    // The corrected time when there is one, else the stamped one.
    QDateTime effectiveIn() const { return TI_KORRIGERTTIDINN.isValid() ? TI_KORRIGERTTIDINN : TI_TIDINN; }
    QDateTime effectiveOut() const { return TI_KORRIGERTTIDUT.isValid() ? TI_KORRIGERTTIDUT : TI_TIDUT; }

    bool operator==(const TimerRow& other) const = default;

    // The table's columns in the order values() gives them.
    static const QStringList& columns();
    QVariantList values() const;
    static TimerRow read(const db::Rows& rows, int row);
    // Sets one column by name (without regard to case); raises for an unknown column or a value that
    // does not fit it, and for TI_ID, which is the key.
    void set(const QString& column, const QVariant& value);
};

} // namespace routines
