#pragma once

#include "frame/Nullable.h"

#include <compare>
#include <limits>
#include <optional>

#include <QLocale>
#include <QString>
#include <QVariant>

// The quantity of a receipt line: a signed count of thousandths (three decimals), negative on returns and
// correction lines. Leaving the range of the count raises an Exception.
class Quantity
{
public:
    static constexpr int Decimals = 3;
    static constexpr qint64 ThousandthsPerUnit = 1000;

    constexpr Quantity() = default;

    static constexpr Quantity fromThousandths(qint64 thousandths)
    {
        if (thousandths == std::numeric_limits<qint64>::min())
            raiseOutOfRange();
        return Quantity(thousandths);
    }
    static Quantity fromUnits(qint64 units);
    // mantissa × 10^-decimals, decimals 0 to 3: fromDecimal(15, 1) is 1.5.
    static Quantity fromDecimal(qint64 mantissa, int decimals);
    // For float columns and other binary floating-point sources only: the double's shortest decimal
    // form, rounded to thousandths half away from zero.
    static Quantity fromDoubleRounded(double value);

    // Exact parse like Money::parse, with at most three decimals. Raises EConvertError.
    static Quantity parse(const QString& text, const QLocale& locale = QLocale());
    static std::optional<Quantity> tryParse(const QString& text, const QLocale& locale = QLocale());

    // Decimal text and integers exactly, doubles through fromDoubleRounded, text with more than three
    // decimals rounded half away from zero. Raises EConvertError on anything else.
    static Quantity fromSqlValue(const QVariant& value); // NULL is zero
    static Quantity fromSqlValue(const QVariant& value, Quantity ifNull);
    static TNullable<Quantity> nullableFromSqlValue(const QVariant& value);
    // Decimal text with a point, exact.
    QVariant toSqlValue() const;

    constexpr qint64 thousandths() const { return thousandths_; }
    double toDouble() const { return double(thousandths_) / double(ThousandthsPerUnit); }

    constexpr bool isZero() const { return thousandths_ == 0; }
    constexpr bool isNegative() const { return thousandths_ < 0; }
    constexpr bool isPositive() const { return thousandths_ > 0; }
    constexpr bool isWhole() const { return thousandths_ % ThousandthsPerUnit == 0; }

    Quantity abs() const;
    Quantity operator-() const;
    Quantity& operator+=(Quantity other);
    Quantity& operator-=(Quantity other);
    Quantity& operator*=(qint64 factor);
    friend Quantity operator+(Quantity left, Quantity right) { return left += right; }
    friend Quantity operator-(Quantity left, Quantity right) { return left -= right; }
    friend Quantity operator*(Quantity quantity, qint64 factor) { return quantity *= factor; }
    friend Quantity operator*(qint64 factor, Quantity quantity) { return quantity *= factor; }
    friend constexpr auto operator<=>(Quantity, Quantity) = default;
    friend constexpr bool operator==(Quantity, Quantity) = default;

    // With the locale's decimal separator and the fewest decimals that are exact ("2", "1,5", "-0,125").
    QString toString(const QLocale& locale) const;
    // With a fixed number of decimals (0 to 3), rounded half away from zero.
    QString toString(const QLocale& locale, int decimals) const;
    // Locale-free for SQL text and files, fewest exact decimals ("1.5").
    QString toPlainString() const;

private:
    [[noreturn]] static void raiseOutOfRange();

    explicit constexpr Quantity(qint64 thousandths)
        : thousandths_(thousandths)
    {}

    qint64 thousandths_ = 0;
};

Q_DECLARE_METATYPE(Quantity)
