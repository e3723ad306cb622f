#pragma once

#include "frame/Money.h"
#include "frame/Nullable.h"
#include "frame/RoundingMode.h"

#include <compare>
#include <limits>
#include <optional>

#include <QLocale>
#include <QString>
#include <QVariant>

// A percentage such as a line discount or a VAT rate: a signed count of millionths of a percent.
class Percent
{
public:
    static constexpr int Decimals = 6;
    static constexpr qint64 MicrosPerPercent = 1'000'000;

    constexpr Percent() = default;

    static constexpr Percent fromMicros(qint64 micros)
    {
        if (micros == std::numeric_limits<qint64>::min())
            raiseOutOfRange();
        return Percent(micros);
    }
    static Percent fromWhole(qint64 percent);
    // mantissa × 10^-decimals percent, decimals 0 to 6: fromDecimal(125, 1) is 12.5 %.
    static Percent fromDecimal(qint64 mantissa, int decimals);
    // For float columns only: the double's shortest decimal form, rounded half away from zero.
    static Percent fromDoubleRounded(double value);
    // What an amount discount is as a line discount: part × 100 / whole, rounded to 2 decimals with
    // halves to even. A zero whole raises.
    static Percent fromAmounts(Money part, Money whole);

    // Exact parse like Money::parse (a "%" sign is not part of the number). Raises EConvertError.
    static Percent parse(const QString& text, const QLocale& locale = QLocale());
    static std::optional<Percent> tryParse(const QString& text, const QLocale& locale = QLocale());

    static Percent fromSqlValue(const QVariant& value); // NULL is zero
    static Percent fromSqlValue(const QVariant& value, Percent ifNull);
    static TNullable<Percent> nullableFromSqlValue(const QVariant& value);
    // Decimal text with a point, exact.
    QVariant toSqlValue() const;

    constexpr qint64 micros() const { return micros_; }
    double toDouble() const { return double(micros_) / double(MicrosPerPercent); }
    constexpr bool isZero() const { return micros_ == 0; }

    Percent operator-() const;
    friend Percent operator+(Percent left, Percent right);
    friend Percent operator-(Percent left, Percent right);
    friend constexpr auto operator<=>(Percent, Percent) = default;
    friend constexpr bool operator==(Percent, Percent) = default;

    Percent roundedTo(int decimals, RoundingMode mode = RoundingMode::HalfAwayFromZero) const;
    // amount × this / 100, rounded to millionths of a currency unit by the mode.
    Money of(Money amount, RoundingMode mode = RoundingMode::HalfAwayFromZero) const;

    // With the locale's decimal separator and the fewest decimals that are exact ("25", "12,5").
    QString toString(const QLocale& locale) const;
    // With a fixed number of decimals (0 to 6), rounded half away from zero.
    QString toString(const QLocale& locale, int decimals) const;
    // Locale-free for SQL text and files, fewest exact decimals.
    QString toPlainString() const;

private:
    [[noreturn]] static void raiseOutOfRange();

    explicit constexpr Percent(qint64 micros)
        : micros_(micros)
    {}

    qint64 micros_ = 0;
};

Q_DECLARE_METATYPE(Percent)
