/*
 * Implements percentages as a count of millionths of a percent, with FixedPoint doing the
 * arithmetic, parsing and formatting. It meets Money in two places: fromAmounts derives a rate
 * from two amounts, and of applies a rate to one. The first rounds to two decimals, so applying
 * its result to the whole need not give back the exact part.
 */
#include "frame/Percent.h"

#include "frame/FixedPoint.h"

namespace {

constexpr FixedPoint::Kind percentKind{Percent::Decimals, "en gyldig prosentsats"};
constexpr qint64 hundredthsPerPercent = 100;

} // namespace

void Percent::raiseOutOfRange()
{
    FixedPoint::raiseOutOfRange();
}

Percent Percent::fromWhole(qint64 percent)
{
    return Percent(FixedPoint::multiply(percent, MicrosPerPercent));
}

Percent Percent::fromDecimal(qint64 mantissa, int decimals)
{
    return Percent(FixedPoint::fromDecimal(mantissa, decimals, Decimals));
}

Percent Percent::fromDoubleRounded(double value)
{
    return Percent(FixedPoint::fromDouble(value, percentKind));
}

Percent Percent::fromAmounts(Money part, Money whole)
{
    if (whole.isZero())
        throw Exception(QStringLiteral("Kan ikke regne ut prosent av et beløp på null"));
    // Works in hundredths of a percent so that the rounding falls on the second decimal: 25 of 200
    // gives 1250, that is 12.5 %. An exact half goes to the even neighbour, so 1 of 800, 0.125 %,
    // becomes 0.12 %.
    const FixedPoint::Wide hundredths =
        FixedPoint::divideRounded(FixedPoint::Wide(part.micros()) * 100 * hundredthsPerPercent,
                                  whole.micros(), RoundingMode::HalfToEven);
    // Scales hundredths back to millionths, 1250 × 10000 = 12500000, and narrows last because a
    // tiny whole can give a rate beyond the range.
    return Percent(FixedPoint::narrow(hundredths * (MicrosPerPercent / hundredthsPerPercent)));
}

Percent Percent::parse(const QString& text, const QLocale& locale)
{
    return Percent(FixedPoint::parse(text, locale, percentKind));
}

std::optional<Percent> Percent::tryParse(const QString& text, const QLocale& locale)
{
    if (const auto micros = FixedPoint::tryParse(text, locale, percentKind))
        return Percent(*micros);
    return std::nullopt;
}

Percent Percent::fromSqlValue(const QVariant& value)
{
    return fromSqlValue(value, Percent());
}

Percent Percent::fromSqlValue(const QVariant& value, Percent ifNull)
{
    // NULL is answered before any conversion, so it yields the caller's choice and not a
    // conversion error.
    if (value.isNull())
        return ifNull;
    return Percent(FixedPoint::fromSqlValue(value, percentKind));
}

TNullable<Percent> Percent::nullableFromSqlValue(const QVariant& value)
{
    if (value.isNull())
        return {};
    return Percent(FixedPoint::fromSqlValue(value, percentKind));
}

QVariant Percent::toSqlValue() const
{
    // Not rounded first, unlike Money::toSqlValue, so up to six decimals reach the database.
    return toPlainString();
}

Percent Percent::operator-() const
{
    return Percent(-micros_);
}

Percent operator+(Percent left, Percent right)
{
    return Percent(FixedPoint::add(left.micros_, right.micros_));
}

Percent operator-(Percent left, Percent right)
{
    return Percent(FixedPoint::subtract(left.micros_, right.micros_));
}

Percent Percent::roundedTo(int decimals, RoundingMode mode) const
{
    return Percent(FixedPoint::roundToDecimals(micros_, Decimals, decimals, mode));
}

Money Percent::of(Money amount, RoundingMode mode) const
{
    // The denominator takes out both the percent and the millionths: 25 % of 80.00 is 80000000 ×
    // 25000000 / 100000000 = 20000000 micros, or 20.00.
    return amount.multipliedByRatio(micros_, 100 * MicrosPerPercent, mode);
}

QString Percent::toString(const QLocale& locale) const
{
    return FixedPoint::formatShortest(micros_, Decimals, locale.decimalPoint());
}

QString Percent::toString(const QLocale& locale, int decimals) const
{
    return FixedPoint::format(micros_, Decimals, decimals, locale.decimalPoint());
}

QString Percent::toPlainString() const
{
    return FixedPoint::formatShortest(micros_, Decimals, QStringLiteral("."));
}
