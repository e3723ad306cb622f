#pragma once

#include "frame/Nullable.h"
#include "frame/Quantity.h"
#include "frame/RoundingMode.h"

#include <compare>
#include <limits>
#include <optional>

#include <QLocale>
#include <QString>
#include <QVariant>

// An amount of money: a signed count of millionths of a currency unit. Every operation is exact or
// rounds by an explicit mode; leaving the range of the count raises an Exception.
class Money
{
public:
    static constexpr int Decimals = 6;
    static constexpr qint64 MicrosPerUnit = 1'000'000;

    enum class Grouping
    {
        None,
        Thousands // the locale's own group separator between groups of three digits
    };

    constexpr Money() = default;

    static constexpr Money fromMicros(qint64 micros)
    {
        if (micros == std::numeric_limits<qint64>::min())
            raiseOutOfRange();
        return Money(micros);
    }
    static Money fromUnits(qint64 units);
    // mantissa × 10^-decimals, decimals 0 to 6: fromDecimal(1250, 2) is 12.50.
    static Money fromDecimal(qint64 mantissa, int decimals);
    // For legacy float columns and other binary floating-point sources only: the double's shortest
    // decimal form, rounded to millionths half away from zero.
    static Money fromDoubleRounded(double value);

    // Exact parse of a typed or stored amount: surrounding blanks, a leading "+" or "-", the point or the
    // comma as decimal separator, blanks or the locale's group separator between groups of three digits,
    // at most six decimals. Raises EConvertError.
    static Money parse(const QString& text, const QLocale& locale = QLocale());
    static std::optional<Money> tryParse(const QString& text, const QLocale& locale = QLocale());

    // What QtSql returns for a numeric column (decimal text with QSql::HighPrecision, an integer, or a
    // double from SQLite REAL): decimal text and integers exactly, doubles through fromDoubleRounded,
    // text with more than six decimals rounded half away from zero. Raises EConvertError on anything else.
    static Money fromSqlValue(const QVariant& value); // NULL is zero
    static Money fromSqlValue(const QVariant& value, Money ifNull);
    static TNullable<Money> nullableFromSqlValue(const QVariant& value);
    // The value to bind for a numeric(18,4) column on SQLite and PostgreSQL: decimal text rounded to four
    // decimals half away from zero, as the server's numeric(18,4) would round it.
    QVariant toSqlValue() const;

    constexpr qint64 micros() const { return micros_; }
    // Only for charts and other displays that cannot take a decimal.
    double toDouble() const { return double(micros_) / double(MicrosPerUnit); }
    // The amount as a whole count of 10^-decimals units (decimals 0 to 6), e.g. øre for a card terminal.
    qint64 toScaledInteger(int decimals, RoundingMode mode = RoundingMode::HalfAwayFromZero) const;

    constexpr bool isZero() const { return micros_ == 0; }
    constexpr bool isNegative() const { return micros_ < 0; }
    constexpr bool isPositive() const { return micros_ > 0; }

    Money abs() const;
    Money operator-() const;
    Money& operator+=(Money other);
    Money& operator-=(Money other);
    Money& operator*=(qint64 factor);
    friend Money operator+(Money left, Money right) { return left += right; }
    friend Money operator-(Money left, Money right) { return left -= right; }
    friend Money operator*(Money amount, qint64 factor) { return amount *= factor; }
    friend Money operator*(qint64 factor, Money amount) { return amount *= factor; }
    friend constexpr auto operator<=>(Money, Money) = default;
    friend constexpr bool operator==(Money, Money) = default;

    // Division to the nearest millionth by the mode; a zero divisor raises.
    Money dividedBy(qint64 divisor, RoundingMode mode = RoundingMode::HalfAwayFromZero) const;
    // amount × numerator / denominator in one exact step, then rounded to millionths by the mode.
    Money multipliedByRatio(qint64 numerator, qint64 denominator,
                            RoundingMode mode = RoundingMode::HalfAwayFromZero) const;
    // A unit price times a line quantity, rounded to millionths by the mode.
    Money multipliedBy(Quantity quantity, RoundingMode mode = RoundingMode::HalfAwayFromZero) const;

    // Rounded to 0 to 6 decimals.
    Money roundedTo(int decimals, RoundingMode mode = RoundingMode::HalfAwayFromZero) const;
    // Rounded to a whole multiple of a positive step such as 0.05, 0.50 or 1.00.
    Money roundedToStep(Money step, RoundingMode mode = RoundingMode::HalfAwayFromZero) const;

    // Rounded half away from zero to the decimals (0 to 6) and written with the locale's decimal
    // separator; a negative amount starts with "-".
    QString toString(const QLocale& locale, int decimals = 2, Grouping grouping = Grouping::None) const;
    // Locale-free for SQL text and files: a point, no grouping, the fewest decimals that are exact
    // ("12.5", "-0.025", "3").
    QString toPlainString() const;
    // Locale-free with a fixed number of decimals (0 to 6), rounded half away from zero ("12.50").
    QString toPlainString(int decimals) const;

private:
    [[noreturn]] static void raiseOutOfRange();

    explicit constexpr Money(qint64 micros)
        : micros_(micros)
    {}

    qint64 micros_ = 0;
};

Q_DECLARE_METATYPE(Money)
