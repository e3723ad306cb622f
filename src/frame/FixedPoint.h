#pragma once

#include "frame/RoundingMode.h"

#include <optional>

#include <QLocale>
#include <QString>
#include <QVariant>

// The arithmetic, parsing and formatting shared by the fixed-point number types (Money, Quantity,
// Percent). A value is a signed 64-bit count of 10^-scale units; -2^63 is kept out of range so that
// negation and absolute value never overflow.
namespace FixedPoint {

__extension__ typedef __int128 Wide;

// What a text failed to be, for the messages: "et gyldig beløp", "et gyldig antall".
struct Kind
{
    int scale;
    const char* validWhat;
};

qint64 powerOfTen(int exponent);

[[noreturn]] void raiseOutOfRange();
qint64 narrow(Wide value);
qint64 add(qint64 left, qint64 right);
qint64 subtract(qint64 left, qint64 right);
qint64 multiply(qint64 left, qint64 right);

// numerator / denominator rounded to a whole number by the mode; a zero denominator raises.
Wide divideRounded(Wide numerator, Wide denominator, RoundingMode mode);
// value (at scale) rounded to a multiple of 10^-(decimals) and kept at scale.
qint64 roundToDecimals(qint64 value, int scale, int decimals, RoundingMode mode);
// mantissa × 10^-decimals as a count at the scale; decimals above the scale raise.
qint64 fromDecimal(qint64 mantissa, int decimals, int scale);

// Text typed by a user or kept in a file: surrounding blanks, leading "+" or "-", point or comma as the
// decimal separator, blanks or the locale's group separator between groups of three digits, at most
// kind.scale decimals beyond which only zeros may follow. Raises EConvertError.
qint64 parse(const QString& text, const QLocale& locale, Kind kind);
std::optional<qint64> tryParse(const QString& text, const QLocale& locale, Kind kind);
// Text from a database or a number library: point, optional exponent; decimals beyond the scale are
// rounded half away from zero. Raises EConvertError.
qint64 parseStored(const QString& text, Kind kind);
// The double's shortest decimal form, rounded half away from zero to the scale. Raises EConvertError.
qint64 fromDouble(double value, Kind kind);
// A non-null QtSql value: text, an integer (whole units) or a double. Raises EConvertError.
qint64 fromSqlValue(const QVariant& value, Kind kind);

// Rounded half away from zero to the decimals (0 to scale); "-" for a negative result; the group
// separator between groups of three digits unless it is empty.
QString format(qint64 value, int scale, int decimals, const QString& decimalPoint,
               const QString& groupSeparator = QString());
// With the fewest decimals that are exact.
QString formatShortest(qint64 value, int scale, const QString& decimalPoint);

} // namespace FixedPoint
