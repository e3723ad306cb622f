/*
 * Implements amounts as a 64-bit count of millionths, leaving overflow-prone arithmetic, parsing
 * and formatting to FixedPoint and wrapping its results. Values from text, SQL and doubles all
 * pass through moneyKind, so they share the same number of decimals. Operations that can leave a
 * remainder take a rounding mode and round once, at the end.
 */
#include "frame/Money.h"

#include "frame/FixedPoint.h"

namespace {

constexpr FixedPoint::Kind moneyKind{Money::Decimals, "et gyldig beløp"};
constexpr int sqlDecimals = 4;

} // namespace

void Money::raiseOutOfRange()
{
    FixedPoint::raiseOutOfRange();
}

Money Money::fromUnits(qint64 units)
{
    return Money(FixedPoint::multiply(units, MicrosPerUnit));
}

Money Money::fromDecimal(qint64 mantissa, int decimals)
{
    return Money(FixedPoint::fromDecimal(mantissa, decimals, Decimals));
}

Money Money::fromDoubleRounded(double value)
{
    return Money(FixedPoint::fromDouble(value, moneyKind));
}

Money Money::parse(const QString& text, const QLocale& locale)
{
    return Money(FixedPoint::parse(text, locale, moneyKind));
}

std::optional<Money> Money::tryParse(const QString& text, const QLocale& locale)
{
    // Tests whether a count came back, not its value, so the text "0" gives an amount of zero
    // rather than nullopt.
    if (const auto micros = FixedPoint::tryParse(text, locale, moneyKind))
        return Money(*micros);
    return std::nullopt;
}

Money Money::fromSqlValue(const QVariant& value)
{
    return fromSqlValue(value, Money());
}

Money Money::fromSqlValue(const QVariant& value, Money ifNull)
{
    if (value.isNull())
        return ifNull;
    return Money(FixedPoint::fromSqlValue(value, moneyKind));
}

TNullable<Money> Money::nullableFromSqlValue(const QVariant& value)
{
    // NULL stays distinguishable from a stored zero here, unlike in fromSqlValue.
    if (value.isNull())
        return {};
    return Money(FixedPoint::fromSqlValue(value, moneyKind));
}

QVariant Money::toSqlValue() const
{
    // For example 12.345678 is bound as "12.3457", and 12.5 as "12.5" without padding.
    return roundedTo(sqlDecimals).toPlainString();
}

qint64 Money::toScaledInteger(int decimals, RoundingMode mode) const
{
    // Rounding first leaves a multiple of the divisor, so the integer division drops nothing:
    // 12.345 with 2 decimals becomes 12350000 micros, divided by 10000 gives 1235.
    return roundedTo(decimals, mode).micros_ / FixedPoint::powerOfTen(Decimals - decimals);
}

Money Money::abs() const
{
    return Money(micros_ < 0 ? -micros_ : micros_);
}

Money Money::operator-() const
{
    return Money(-micros_);
}

Money& Money::operator+=(Money other)
{
    micros_ = FixedPoint::add(micros_, other.micros_);
    return *this;
}

Money& Money::operator-=(Money other)
{
    micros_ = FixedPoint::subtract(micros_, other.micros_);
    return *this;
}

Money& Money::operator*=(qint64 factor)
{
    micros_ = FixedPoint::multiply(micros_, factor);
    return *this;
}

Money Money::dividedBy(qint64 divisor, RoundingMode mode) const
{
    return Money(FixedPoint::narrow(FixedPoint::divideRounded(micros_, divisor, mode)));
}

Money Money::multipliedByRatio(qint64 numerator, qint64 denominator, RoundingMode mode) const
{
    // The product is formed in the wide type because amount times numerator can exceed 64 bits
    // even when the final quotient fits; only that quotient is narrowed.
    return Money(FixedPoint::narrow(
        FixedPoint::divideRounded(FixedPoint::Wide(micros_) * numerator, denominator, mode)));
}

Money Money::multipliedBy(Quantity quantity, RoundingMode mode) const
{
    return multipliedByRatio(quantity.thousandths(), Quantity::ThousandthsPerUnit, mode);
}

Money Money::roundedTo(int decimals, RoundingMode mode) const
{
    return Money(FixedPoint::roundToDecimals(micros_, Decimals, decimals, mode));
}

Money Money::roundedToStep(Money step, RoundingMode mode) const
{
    // Checked before the division below, which a zero step would make a division by zero.
    if (step.micros_ <= 0)
        throw Exception(
            QStringLiteral("Avrundingssteget må være større enn null, ikke %1").arg(step.toPlainString()));
    // Counts whole steps, then scales back: 12.37 to a step of 0.05 is 12370000 / 50000 = 247.4,
    // rounded to 247, giving 12.35.
    return Money(FixedPoint::narrow(FixedPoint::divideRounded(micros_, step.micros_, mode) * step.micros_));
}

QString Money::toString(const QLocale& locale, int decimals, Grouping grouping) const
{
    return FixedPoint::format(micros_, Decimals, decimals, locale.decimalPoint(),
                              grouping == Grouping::Thousands ? locale.groupSeparator() : QString());
}

QString Money::toPlainString() const
{
    return FixedPoint::formatShortest(micros_, Decimals, QStringLiteral("."));
}

QString Money::toPlainString(int decimals) const
{
    return FixedPoint::format(micros_, Decimals, decimals, QStringLiteral("."));
}
