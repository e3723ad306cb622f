/*
 * Wraps integer fixed-point arithmetic in a value type. Each conversion hands text, doubles or SQL
 * values to FixedPoint together with the number of decimals, and stores the count of thousandths
 * that comes back. Sums, differences and products go through FixedPoint as well, while formatting
 * turns the count back into text.
 */
#include "frame/Quantity.h"

#include "frame/FixedPoint.h"

namespace {

// Shared by the conversions that can meet bad input: three decimals, and the Norwegian words for
// what was expected.
constexpr FixedPoint::Kind quantityKind{Quantity::Decimals, "et gyldig antall"};

} // namespace

void Quantity::raiseOutOfRange()
{
    FixedPoint::raiseOutOfRange();
}

Quantity Quantity::fromUnits(qint64 units)
{
    // Scales whole units up to the stored count: 2 units become 2 × 1000 = 2000 thousandths.
    return Quantity(FixedPoint::multiply(units, ThousandthsPerUnit));
}

Quantity Quantity::fromDecimal(qint64 mantissa, int decimals)
{
    return Quantity(FixedPoint::fromDecimal(mantissa, decimals, Decimals));
}

Quantity Quantity::fromDoubleRounded(double value)
{
    return Quantity(FixedPoint::fromDouble(value, quantityKind));
}

Quantity Quantity::parse(const QString& text, const QLocale& locale)
{
    return Quantity(FixedPoint::parse(text, locale, quantityKind));
}

std::optional<Quantity> Quantity::tryParse(const QString& text, const QLocale& locale)
{
    if (const auto thousandths = FixedPoint::tryParse(text, locale, quantityKind))
        return Quantity(*thousandths);
    return std::nullopt;
}

Quantity Quantity::fromSqlValue(const QVariant& value)
{
    return fromSqlValue(value, Quantity());
}

Quantity Quantity::fromSqlValue(const QVariant& value, Quantity ifNull)
{
    if (value.isNull())
        return ifNull;
    // NULL has been answered above, so only real values reach the conversion.
    return Quantity(FixedPoint::fromSqlValue(value, quantityKind));
}

TNullable<Quantity> Quantity::nullableFromSqlValue(const QVariant& value)
{
    if (value.isNull())
        return {};
    return Quantity(FixedPoint::fromSqlValue(value, quantityKind));
}

QVariant Quantity::toSqlValue() const
{
    // Text rather than a double, so that 0.1 leaves as "0.1" and not as a binary approximation.
    return toPlainString();
}

Quantity Quantity::abs() const
{
    // The lowest qint64 has no positive counterpart; fromThousandths refuses it, which keeps this
    // negation in range for counts made there.
    return Quantity(thousandths_ < 0 ? -thousandths_ : thousandths_);
}

Quantity Quantity::operator-() const
{
    return Quantity(-thousandths_);
}

Quantity& Quantity::operator+=(Quantity other)
{
    // If add raises, the assignment never happens and the quantity keeps its old count.
    thousandths_ = FixedPoint::add(thousandths_, other.thousandths_);
    return *this;
}

Quantity& Quantity::operator-=(Quantity other)
{
    thousandths_ = FixedPoint::subtract(thousandths_, other.thousandths_);
    return *this;
}

Quantity& Quantity::operator*=(qint64 factor)
{
    thousandths_ = FixedPoint::multiply(thousandths_, factor);
    return *this;
}

QString Quantity::toString(const QLocale& locale) const
{
    return FixedPoint::formatShortest(thousandths_, Decimals, locale.decimalPoint());
}

QString Quantity::toString(const QLocale& locale, int decimals) const
{
    return FixedPoint::format(thousandths_, Decimals, decimals, locale.decimalPoint());
}

QString Quantity::toPlainString() const
{
    return FixedPoint::formatShortest(thousandths_, Decimals, QStringLiteral("."));
}
