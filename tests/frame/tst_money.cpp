/*
 * Pins down an exact decimal amount kept as a signed 64-bit count of millionths: parsing and
 * formatting per locale, rounding, arithmetic, and conversion from doubles and SQL values. Most
 * tests pair a data function with a slot that runs once for each row, reads its inputs through
 * Money::parse in the C locale and compares the plain string. Parsing is therefore tested first,
 * since the later tests lean on it. Whatever cannot be represented, such as an overflow or a zero
 * divisor, must raise instead of giving a wrong amount. A round trip through SQLite closes the
 * set.
 */
#include "frame/Money.h"
#include "support/main/TestMain.h"

#include <cmath>
#include <limits>

#include <QLocale>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QVariant>

// Test data columns store their values by metatype, so the rounding mode needs one to be used in a
// data row.
Q_DECLARE_METATYPE(RoundingMode)

namespace {

// Uses the C locale, so literals in the tests are written with a decimal point whatever the
// machine's own locale is.
Money money(const char* plain)
{
    return Money::parse(QString::fromLatin1(plain), QLocale::c());
}

const QLocale norwegian(QLocale::NorwegianBokmal, QLocale::Norway);

} // namespace

class TestMoney : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("expected");
        const QLocale c = QLocale::c();
        const QString nbsp(QChar(0x00A0));
        QTest::newRow("comma") << "12,50" << norwegian << "12.5";
        // A point is taken as decimal sign even where the locale uses a comma.
        QTest::newRow("point in nb_NO") << "12.50" << norwegian << "12.5";
        QTest::newRow("point in C") << "12.50" << c << "12.5";
        // The comma is the group separator of the C locale, but two digits after it cannot be a
        // group, so it is read as the decimal sign. The next row has full groups of three and is
        // read as grouped.
        QTest::newRow("comma in C") << "12,50" << c << "12.5";
        QTest::newRow("grouped in C") << "1,234,567.50" << c << "1234567.5";
        QTest::newRow("grouped in German")
            << "-1.234,5" << QLocale(QLocale::German, QLocale::Germany) << "-1234.5";
        QTest::newRow("negative fraction") << "-0.025" << c << "-0.025";
        QTest::newRow("blank groups") << "1 234,50" << norwegian << "1234.5";
        QTest::newRow("no-break blank groups")
            << QString("1" + nbsp + "234" + nbsp + "567,5") << norwegian << "1234567.5";
        // Asks the locale for its separator instead of writing it out, as Qt's locale data decides
        // which kind of blank it is.
        QTest::newRow("locale group separator")
            << QString("-1" + norwegian.groupSeparator() + "234,50") << norwegian << "-1234.5";
        QTest::newRow("leading plus") << "+7" << c << "7";
        QTest::newRow("surrounding blanks") << "  7,25 \t" << norwegian << "7.25";
        QTest::newRow("six decimals") << "0,000001" << norwegian << "0.000001";
        // Eight decimals are accepted because those beyond the sixth are zeros and nothing is
        // lost. With other digits there the text is rejected, see parseRejects_data.
        QTest::newRow("trailing zeros beyond six") << "12,50000000" << norwegian << "12.5";
        QTest::newRow("leading zeros") << "000012" << c << "12";
        QTest::newRow("no whole part") << ",5" << norwegian << "0.5";
        QTest::newRow("no fraction digits") << "12," << norwegian << "12";
        // Zero has no sign, so the minus disappears.
        QTest::newRow("negative zero") << "-0" << c << "0";
        // U+2212 is the typographic minus sign, which some locales use when they format numbers.
        QTest::newRow("unicode minus") << QString(QChar(0x2212)) + "5" << norwegian << "-5";
        // 2^63 - 1 millionths, the upper end of the range.
        QTest::newRow("largest") << "9223372036854,775807" << norwegian << "9223372036854.775807";
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(QLocale, locale);
        QFETCH(QString, expected);
        QCOMPARE(Money::parse(text, locale).toPlainString(), expected);
        // The variant that returns an optional must accept exactly what parse accepts.
        QVERIFY(Money::tryParse(text, locale).has_value());
    }

    void parseRejects_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << ""
                               << "'' er ikke et gyldig beløp";
        QTest::newRow("blank") << "   "
                               << "'   ' er ikke et gyldig beløp";
        QTest::newRow("letters") << "abc"
                                 << "'abc' er ikke et gyldig beløp";
        QTest::newRow("trailing letter") << "12,5x"
                                         << "'12,5x' er ikke et gyldig beløp";
        QTest::newRow("two separators") << "12,5,0"
                                        << "'12,5,0' er ikke et gyldig beløp";
        // Fails in both locales: the point does not group in Norwegian, and in C a comma cannot
        // follow the decimal point.
        QTest::newRow("point and comma") << "1.234,50"
                                         << "'1.234,50' er ikke et gyldig beløp";
        QTest::newRow("exponent") << "1e3"
                                  << "'1e3' er ikke et gyldig beløp";
        QTest::newRow("two signs") << "+-5"
                                   << "'+-5' er ikke et gyldig beløp";
        QTest::newRow("sign only") << "-"
                                   << "'-' er ikke et gyldig beløp";
        QTest::newRow("separator only") << ","
                                        << "',' er ikke et gyldig beløp";
        QTest::newRow("blank inside sign") << "- 5"
                                           << "'- 5' er ikke et gyldig beløp";
        // Groups follow a strict pattern: one to three digits first, then exactly three in each
        // further group. This row and the next two break it in turn.
        QTest::newRow("short group") << "12 34"
                                     << "'12 34' er ikke et gyldig beløp";
        QTest::newRow("long group") << "1 2345"
                                    << "'1 2345' er ikke et gyldig beløp";
        QTest::newRow("long first group") << "1234 567"
                                          << "'1234 567' er ikke et gyldig beløp";
        QTest::newRow("group in fraction") << "1,234 5"
                                           << "'1,234 5' er ikke et gyldig beløp";
        QTest::newRow("short group in C") << "1,23.5"
                                          << "'1,23.5' er ikke et gyldig beløp";
        QTest::newRow("group before separator") << "12 ,5"
                                                << "'12 ,5' er ikke et gyldig beløp";
        // Too many decimals gets a message of its own, since the text is a proper number that
        // would lose digits if it were rounded silently.
        QTest::newRow("seven decimals") << "12,3456789"
                                        << "'12,3456789' har flere enn 6 desimaler";
        QTest::newRow("tiny") << "0,0000005"
                              << "'0,0000005' har flere enn 6 desimaler";
        // 10^13 units are 10^19 millionths, above the limit of about 9.22 * 10^18.
        QTest::newRow("too large") << "10000000000000"
                                   << "'10000000000000' er utenfor gyldig område";
        // One millionth more than the largest amount that parse_data accepts.
        QTest::newRow("just too large") << "9223372036854,775808"
                                        << "'9223372036854,775808' er utenfor gyldig område";
    }
    void parseRejects()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);
        // Each text has to fail in both locales with the same message, so a new row must be
        // invalid whether the comma or the point is the decimal sign.
        for (const QLocale& locale : {norwegian, QLocale::c()}) {
            try {
                Money::parse(text, locale);
                QFAIL("no exception");
            } catch (const EConvertError& e) {
                QCOMPARE(e.message(), message);
            }
            // tryParse reports the same failures through an empty optional instead of an
            // exception.
            QVERIFY(!Money::tryParse(text, locale).has_value());
        }
    }

    void format_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<bool>("grouped");
        QTest::addColumn<QString>("expected");
        const QLocale c = QLocale::c();
        const QString group = norwegian.groupSeparator();
        QTest::newRow("nb two decimals") << "12.5" << norwegian << 2 << false << "12,50";
        QTest::newRow("nb grouped negative")
            << "-1234.5" << norwegian << 2 << true << "-1" + group + "234,50";
        QTest::newRow("nb ungrouped") << "-1234.5" << norwegian << 2 << false << "-1234,50";
        QTest::newRow("nb millions") << "1234567" << norwegian << 0 << true
                                     << "1" + group + "234" + group + "567";
        // Three digits before the decimal sign need no separator, even with grouping on.
        QTest::newRow("nb short not grouped") << "123" << norwegian << 2 << true << "123,00";
        QTest::newRow("C grouped") << "1234.5" << c << 2 << true << "1,234.50";
        QTest::newRow("C plain") << "1234.5" << c << 2 << false << "1234.50";
        // Formatting to fewer decimals rounds halves away from zero: 0.005 is half a hundredth and
        // becomes 0.01.
        QTest::newRow("half rounds away") << "0.005" << norwegian << 2 << false << "0,01";
        QTest::newRow("negative half away") << "-0.005" << norwegian << 2 << false << "-0,01";
        // Rounds to zero, and the sign has to go with it, so that no "-0,00" is shown.
        QTest::newRow("no negative zero") << "-0.004" << norwegian << 2 << false << "0,00";
        QTest::newRow("whole units") << "2.5" << norwegian << 0 << false << "3";
        QTest::newRow("six decimals") << "-0.000001" << c << 6 << false << "-0.000001";
        QTest::newRow("largest") << "9223372036854.775807" << c << 6 << true << "9,223,372,036,854.775807";
    }
    void format()
    {
        QFETCH(QString, amount);
        QFETCH(QLocale, locale);
        QFETCH(int, decimals);
        QFETCH(bool, grouped);
        QFETCH(QString, expected);
        const auto grouping = grouped ? Money::Grouping::Thousands : Money::Grouping::None;
        QCOMPARE(Money::parse(amount, QLocale::c()).toString(locale, decimals, grouping), expected);
    }

    void formatRefusesBadDecimals()
    {
        // The number of decimals must lie between 0 and 6, as an amount holds no finer digits than
        // millionths.
        QVERIFY_THROWS_EXCEPTION(Exception, money("1").toString(QLocale::c(), 7));
        QVERIFY_THROWS_EXCEPTION(Exception, money("1").toPlainString(-1));
    }

    void plainString_data()
    {
        QTest::addColumn<qint64>("micros");
        QTest::addColumn<QString>("shortest");
        QTest::addColumn<QString>("twoDecimals");
        QTest::newRow("zero") << qint64(0) << "0"
                              << "0.00";
        QTest::newRow("whole") << qint64(3'000'000) << "3"
                               << "3.00";
        QTest::newRow("half") << qint64(12'500'000) << "12.5"
                              << "12.50";
        // -25000 millionths are -0.025. At two decimals that is 2.5 hundredths, and the half goes
        // away from zero to -0.03.
        QTest::newRow("negative") << qint64(-25'000) << "-0.025"
                                  << "-0.03";
        QTest::newRow("millionth") << qint64(1) << "0.000001"
                                   << "0.00";
    }
    void plainString()
    {
        QFETCH(qint64, micros);
        QFETCH(QString, shortest);
        QFETCH(QString, twoDecimals);
        // Without an argument the string has as many decimals as the value needs; with one it has
        // a fixed number, padded or rounded.
        QCOMPARE(Money::fromMicros(micros).toPlainString(), shortest);
        QCOMPARE(Money::fromMicros(micros).toPlainString(2), twoDecimals);
    }

    void roundToStep_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("step");
        QTest::addColumn<RoundingMode>("mode");
        QTest::addColumn<QString>("expected");
        const auto halfAway = RoundingMode::HalfAwayFromZero;
        const auto halfEven = RoundingMode::HalfToEven;
        const auto up = RoundingMode::AwayFromZero;
        const auto down = RoundingMode::TowardZero;
        // binary floating point takes 8.075 for 8.07499.. and 16.025 for 16.02499..
        QTest::newRow("8.075 half away") << "8.075"
                                         << "0.05" << halfAway << "8.1";
        // 16.025 / 0.05 = 320.5 steps, rounded to 321, and 321 * 0.05 = 16.05.
        QTest::newRow("16.025 half away") << "16.025"
                                          << "0.05" << halfAway << "16.05";
        // 161.5 steps go to the even neighbour 162, which gives 8.1. It is the same result as half
        // away, so the next row is the one that tells the modes apart.
        QTest::newRow("8.075 half even") << "8.075"
                                         << "0.05" << halfEven << "8.1";
        // 320.5 steps go to the even neighbour 320, which gives 16.
        QTest::newRow("16.025 half even") << "16.025"
                                          << "0.05" << halfEven << "16";
        QTest::newRow("-8.075 half away") << "-8.075"
                                          << "0.05" << halfAway << "-8.1";
        QTest::newRow("-16.025 half even") << "-16.025"
                                           << "0.05" << halfEven << "-16";
        // 246.4 steps round to 246, which gives 12.3.
        QTest::newRow("12.32 nearest") << "12.32"
                                       << "0.05" << halfAway << "12.3";
        QTest::newRow("12.375 half away") << "12.375"
                                          << "0.05" << halfAway << "12.4";
        QTest::newRow("-12.32 nearest") << "-12.32"
                                        << "0.05" << halfAway << "-12.3";
        // 246.2 steps go up to 247, which gives 12.35. Up means away from zero, so the negative
        // row below lands on -12.35.
        QTest::newRow("12.31 up") << "12.31"
                                  << "0.05" << up << "12.35";
        QTest::newRow("-12.31 up") << "-12.31"
                                   << "0.05" << up << "-12.35";
        QTest::newRow("12.39 down") << "12.39"
                                    << "0.05" << down << "12.35";
        QTest::newRow("-12.39 down") << "-12.39"
                                     << "0.05" << down << "-12.35";
        // 12.35 is exactly 247 steps. Without a remainder even the away-from-zero mode must leave
        // the amount alone.
        QTest::newRow("on step stays") << "12.35"
                                       << "0.05" << up << "12.35";
        QTest::newRow("10.24 to 0.50") << "10.24"
                                       << "0.50" << halfAway << "10";
        QTest::newRow("10.25 to 0.50") << "10.25"
                                       << "0.50" << halfAway << "10.5";
        // What must be even is the number of steps, not the digits of the result: 21.5 steps of
        // 0.50 go to 22, which is 11.
        QTest::newRow("10.75 to 0.50 even") << "10.75"
                                            << "0.50" << halfEven << "11";
        QTest::newRow("10.50 to 1") << "10.50"
                                    << "1" << halfAway << "11";
        QTest::newRow("-10.50 to 1") << "-10.50"
                                     << "1" << halfAway << "-11";
        QTest::newRow("10.50 to 1 even") << "10.50"
                                         << "1" << halfEven << "10";
        QTest::newRow("11.50 to 1 even") << "11.50"
                                         << "1" << halfEven << "12";
        // One millionth below the half is enough to round down; the next row has one millionth
        // above it, which rounds up even in half-even mode.
        QTest::newRow("just below half") << "10.499999"
                                         << "1" << halfAway << "10";
        QTest::newRow("just above half even") << "10.500001"
                                              << "1" << halfEven << "11";
    }
    void roundToStep()
    {
        QFETCH(QString, amount);
        QFETCH(QString, step);
        QFETCH(RoundingMode, mode);
        QFETCH(QString, expected);
        QCOMPARE(Money::parse(amount, QLocale::c())
                     .roundedToStep(Money::parse(step, QLocale::c()), mode)
                     .toPlainString(),
                 expected);
    }

    void roundToDecimals_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<RoundingMode>("mode");
        QTest::addColumn<QString>("expected");
        // 2.675 and 1.005 are the classic binary traps: a double rounds them down
        QTest::newRow("2.675 half away") << "2.675" << 2 << RoundingMode::HalfAwayFromZero << "2.68";
        QTest::newRow("1.005 half away") << "1.005" << 2 << RoundingMode::HalfAwayFromZero << "1.01";
        // 266.5 hundredths go down to the even 266, while 267.5 in the next row goes up to the
        // even 268.
        QTest::newRow("2.665 half even") << "2.665" << 2 << RoundingMode::HalfToEven << "2.66";
        QTest::newRow("2.675 half even") << "2.675" << 2 << RoundingMode::HalfToEven << "2.68";
        QTest::newRow("-2.675 half even") << "-2.675" << 2 << RoundingMode::HalfToEven << "-2.68";
        QTest::newRow("2.671 up") << "2.671" << 2 << RoundingMode::AwayFromZero << "2.68";
        // Toward zero drops the remainder whatever its size: -267.9 hundredths become -267.
        QTest::newRow("-2.679 down") << "-2.679" << 2 << RoundingMode::TowardZero << "-2.67";
        QTest::newRow("to whole") << "-0.5" << 0 << RoundingMode::HalfAwayFromZero << "-1";
        // Six decimals is the full resolution, so there is no remainder for the mode to act on.
        QTest::newRow("six is exact") << "0.123456" << 6 << RoundingMode::AwayFromZero << "0.123456";
    }
    void roundToDecimals()
    {
        QFETCH(QString, amount);
        QFETCH(int, decimals);
        QFETCH(RoundingMode, mode);
        QFETCH(QString, expected);
        QCOMPARE(Money::parse(amount, QLocale::c()).roundedTo(decimals, mode).toPlainString(), expected);
    }

    void roundingRefusesBadSteps()
    {
        // A step must be above zero. A zero step would mean dividing by zero, and a negative one
        // has no defined direction.
        QVERIFY_THROWS_EXCEPTION(Exception, money("1").roundedToStep(Money()));
        QVERIFY_THROWS_EXCEPTION(Exception, money("1").roundedToStep(money("-0.05")));
        QVERIFY_THROWS_EXCEPTION(Exception, money("1").roundedTo(7));
    }

    void arithmeticIsExact()
    {
        // The sum that binary floating point famously misses; counted in millionths, 100000 +
        // 200000 is exactly 300000.
        QCOMPARE(money("0.1") + money("0.2"), money("0.3"));
        QCOMPARE(money("10") - money("10.01"), money("-0.01"));
        QCOMPARE(-money("5.5"), money("-5.5"));
        QCOMPARE(money("-5.5").abs(), money("5.5"));
        QCOMPARE(money("19.99") * 3, money("59.97"));
        QCOMPARE(3 * money("19.99"), money("59.97"));
        // The whole part is zero here, so the sign has to be carried by the amount as a whole.
        QVERIFY(money("-0.000001") < Money());
        QVERIFY(money("2") > money("1.999999"));
        QVERIFY(money("-1").isNegative() && money("1").isPositive() && Money().isZero());
    }

    void division_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<qint64>("divisor");
        QTest::addColumn<RoundingMode>("mode");
        QTest::addColumn<QString>("expected");
        QTest::newRow("thirds") << "10" << qint64(3) << RoundingMode::HalfAwayFromZero << "3.333333";
        QTest::newRow("two thirds") << "2" << qint64(3) << RoundingMode::HalfAwayFromZero << "0.666667";
        // Rounding works on the magnitude, so a negative amount mirrors the positive one. It makes
        // no difference whether the minus comes from the amount or, as in the next row, from the
        // divisor.
        QTest::newRow("negative two thirds")
            << "-2" << qint64(3) << RoundingMode::HalfAwayFromZero << "-0.666667";
        QTest::newRow("negative divisor")
            << "2" << qint64(-3) << RoundingMode::HalfAwayFromZero << "-0.666667";
        QTest::newRow("truncated") << "2" << qint64(3) << RoundingMode::TowardZero << "0.666666";
        // 5 millionths / 2 = 2.5, which goes to the even 2 here and away from zero to 3 in the
        // next row.
        QTest::newRow("half even") << "0.000005" << qint64(2) << RoundingMode::HalfToEven << "0.000002";
        QTest::newRow("half away") << "0.000005" << qint64(2) << RoundingMode::HalfAwayFromZero << "0.000003";
    }
    void division()
    {
        QFETCH(QString, amount);
        QFETCH(qint64, divisor);
        QFETCH(RoundingMode, mode);
        QFETCH(QString, expected);
        QCOMPARE(Money::parse(amount, QLocale::c()).dividedBy(divisor, mode).toPlainString(), expected);
    }

    void divisionByZeroRaises()
    {
        QVERIFY_THROWS_EXCEPTION(Exception, money("1").dividedBy(0));
        // A ratio with a zero denominator is refused in the same way as a zero divisor.
        QVERIFY_THROWS_EXCEPTION(Exception, money("1").multipliedByRatio(1, 0));
    }

    void multiplyByQuantity_data()
    {
        QTest::addColumn<QString>("price");
        QTest::addColumn<qint64>("thousandths");
        QTest::addColumn<RoundingMode>("mode");
        QTest::addColumn<QString>("expected");
        // Quantities count thousandths, so 1500 stands for 1.5, and 19.90 * 1.5 = 29.85.
        QTest::newRow("one and a half")
            << "19.90" << qint64(1500) << RoundingMode::HalfAwayFromZero << "29.85";
        QTest::newRow("return line") << "19.90" << qint64(-2000) << RoundingMode::HalfAwayFromZero << "-39.8";
        // 333333 millionths * 3 / 1000 = 999.999, which rounds to 1000 millionths, that is 0.001.
        // Truncated in the next row, it stays at 999.
        QTest::newRow("weight rounds")
            << "0.333333" << qint64(3) << RoundingMode::HalfAwayFromZero << "0.001";
        QTest::newRow("weight truncates")
            << "0.333333" << qint64(3) << RoundingMode::TowardZero << "0.000999";
        QTest::newRow("weight half even")
            << "0.0005" << qint64(1) << RoundingMode::HalfToEven << "0"; // 0.0000005 exactly
        QTest::newRow("weight half away")
            << "0.0005" << qint64(1) << RoundingMode::HalfAwayFromZero << "0.000001";
    }
    void multiplyByQuantity()
    {
        QFETCH(QString, price);
        QFETCH(qint64, thousandths);
        QFETCH(RoundingMode, mode);
        QFETCH(QString, expected);
        QCOMPARE(Money::parse(price, QLocale::c())
                     .multipliedBy(Quantity::fromThousandths(thousandths), mode)
                     .toPlainString(),
                 expected);
    }

    void multiplicationDoesNotOverflowInBetween()
    {
        // the product needs more than 64 bits before the division brings it back
        const Money large = Money::fromUnits(9'000'000'000'000);
        // The amount is 9 * 10^18 millionths, so the product reaches 9 * 10^24. The result is
        // within range again, and a check on the product alone would refuse it wrongly.
        QCOMPARE(large.multipliedByRatio(1'000'000, 1'000'000), large);
    }

    void toScaledInteger_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<RoundingMode>("mode");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("øre") << "12.50" << 2 << RoundingMode::HalfAwayFromZero << qint64(1250);
        // 12.345 is 1234.5 hundredths, which goes to the even 1234. Half away from zero takes the
        // negative amount in the next row to -1235.
        QTest::newRow("øre half even") << "12.345" << 2 << RoundingMode::HalfToEven << qint64(1234);
        QTest::newRow("negative øre") << "-12.345" << 2 << RoundingMode::HalfAwayFromZero << qint64(-1235);
        // 12345.6 ten-thousandths round to 12346.
        QTest::newRow("ten-thousandths") << "1.23456" << 4 << RoundingMode::HalfAwayFromZero << qint64(12346);
        QTest::newRow("whole") << "7.5" << 0 << RoundingMode::TowardZero << qint64(7);
    }
    void toScaledInteger()
    {
        QFETCH(QString, amount);
        QFETCH(int, decimals);
        QFETCH(RoundingMode, mode);
        QFETCH(qint64, expected);
        QCOMPARE(Money::parse(amount, QLocale::c()).toScaledInteger(decimals, mode), expected);
    }

    void constructionFromParts()
    {
        // The second argument says how many of the digits are decimals, so 1250 with 2 is 12.50.
        QCOMPARE(Money::fromDecimal(1250, 2), money("12.5"));
        QCOMPARE(Money::fromDecimal(-25, 3), money("-0.025"));
        QCOMPARE(Money::fromUnits(-7), money("-7"));
        QCOMPARE(Money::fromMicros(1), money("0.000001"));
        QVERIFY_THROWS_EXCEPTION(Exception, Money::fromDecimal(1, 7));
    }

    void overflowRaises()
    {
        const Money largest = Money::fromMicros(std::numeric_limits<qint64>::max());
        // The range is symmetric, so negating the largest amount gives the smallest and neither
        // negation nor abs can overflow.
        const Money smallest = -largest;
        QVERIFY_THROWS_EXCEPTION(Exception, largest + Money::fromMicros(1));
        QVERIFY_THROWS_EXCEPTION(Exception, smallest - Money::fromMicros(1));
        QVERIFY_THROWS_EXCEPTION(Exception, largest * 2);
        QVERIFY_THROWS_EXCEPTION(Exception, smallest * -2);
        // The lowest 64-bit integer has no positive counterpart, so it is refused as an amount to
        // keep the range symmetric.
        QVERIFY_THROWS_EXCEPTION(Exception, Money::fromMicros(std::numeric_limits<qint64>::min()));
        QVERIFY_THROWS_EXCEPTION(Exception, Money::fromUnits(10'000'000'000'000));
        // The number itself fits, but five decimals have to be scaled by 10 to reach millionths,
        // and that does not.
        QVERIFY_THROWS_EXCEPTION(Exception, Money::fromDecimal(std::numeric_limits<qint64>::max(), 5));
        // The fraction .775807 rounds up to 9223372036855, which is past the largest amount.
        // Rounding therefore needs a range check of its own.
        QVERIFY_THROWS_EXCEPTION(Exception, largest.roundedToStep(money("1")));
        QVERIFY_THROWS_EXCEPTION(Exception, largest.multipliedBy(Quantity::fromUnits(2)));
        // One unit is 10^6 millionths, so here even the final result is too large, unlike in
        // multiplicationDoesNotOverflowInBetween.
        QVERIFY_THROWS_EXCEPTION(Exception,
                                 money("1").multipliedByRatio(std::numeric_limits<qint64>::max(), 1));
        QCOMPARE(smallest.abs(), largest);
        QCOMPARE(largest - largest, Money());
    }

    void fromDoubleRounded_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("float trap") << 8.075 << "8.075";
        // The double sum is 0.30000000000000004; rounding to six decimals removes the error.
        QTest::newRow("sum of tenths") << 0.1 + 0.2 << "0.3";
        // 0.4 millionths round to nothing. The next two rows lie at half a millionth and go away
        // from zero, in either direction.
        QTest::newRow("below half a millionth") << 4e-7 << "0";
        QTest::newRow("half a millionth") << 5e-7 << "0.000001";
        QTest::newRow("negative half") << -5e-7 << "-0.000001";
        QTest::newRow("seven decimals") << 12.3456789 << "12.345679";
        QTest::newRow("whole") << 1e12 << "1000000000000";
        QTest::newRow("whole below 10^12") << 999999999999.0 << "999999999999";
        QTest::newRow("negative whole") << -25.0 << "-25";
        QTest::newRow("negative zero") << -0.0 << "0";
    }
    void fromDoubleRounded()
    {
        QFETCH(double, value);
        QFETCH(QString, expected);
        QCOMPARE(Money::fromDoubleRounded(value).toPlainString(), expected);
    }

    void fromDoubleRefusesWhatIsNoAmount()
    {
        // NaN, infinity and a finite value beyond the range must all end in a conversion error,
        // since turning such a double into an integer is undefined behaviour in C++.
        QVERIFY_THROWS_EXCEPTION(EConvertError, Money::fromDoubleRounded(std::nan("")));
        QVERIFY_THROWS_EXCEPTION(EConvertError, Money::fromDoubleRounded(HUGE_VAL));
        QVERIFY_THROWS_EXCEPTION(EConvertError, Money::fromDoubleRounded(1e20));
    }

    void fromSqlValue_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("numeric text") << QVariant(QStringLiteral("12.3400")) << "12.34";
        QTest::newRow("negative numeric text") << QVariant(QStringLiteral("-0.0250")) << "-0.025";
        // Doubles near 10^12 lie about 0.00012 apart, so this text keeps its four decimals only if
        // it is read as digits and not by way of a double.
        QTest::newRow("big numeric text")
            << QVariant(QStringLiteral("999999999999.9999")) << "999999999999.9999";
        // Exponents are allowed in values from a database, though parse refuses them in typed
        // text.
        QTest::newRow("sqlite real text") << QVariant(QStringLiteral("1.0e-05")) << "0.00001";
        QTest::newRow("float8 text") << QVariant(QStringLiteral("0.30000000000000004")) << "0.3";
        // Extra decimals are rounded here and not refused: 2000000.5 millionths become 2000001.
        QTest::newRow("long fraction rounds") << QVariant(QStringLiteral("2.0000005")) << "2.000001";
        QTest::newRow("exponent") << QVariant(QStringLiteral("1.5E+3")) << "1500";
        QTest::newRow("bytes") << QVariant(QByteArray("7.25")) << "7.25";
        QTest::newRow("integer") << QVariant(12) << "12";
        QTest::newRow("long long") << QVariant(qlonglong(-5)) << "-5";
        QTest::newRow("double") << QVariant(12.34) << "12.34";
    }
    void fromSqlValue()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, expected);
        QCOMPARE(Money::fromSqlValue(value).toPlainString(), expected);
        // The nullable reader must agree with the plain one for values that are not null.
        QCOMPARE(Money::nullableFromSqlValue(value).Value().toPlainString(), expected);
    }

    void fromSqlValueOfNull()
    {
        // A null with a type, as a database column gives it, as opposed to the invalid QVariant()
        // used below. Both must count as null.
        const QVariant null = QVariant(QMetaType::fromType<QString>());
        QCOMPARE(Money::fromSqlValue(null), Money());
        // Null gives zero unless the caller passes a fallback of its own.
        QCOMPARE(Money::fromSqlValue(QVariant(), money("-1")), money("-1"));
        QVERIFY(!Money::nullableFromSqlValue(null).HasValue());
        QVERIFY(!Money::nullableFromSqlValue(QVariant()).HasValue());
    }

    void fromSqlValueRefuses_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::newRow("text") << QVariant(QStringLiteral("abc"));
        // An empty text is not null, so it must raise instead of turning into zero.
        QTest::newRow("empty text") << QVariant(QStringLiteral(""));
        // Database text has the point as its only decimal sign, unlike text parsed for a locale.
        QTest::newRow("comma") << QVariant(QStringLiteral("12,5"));
        QTest::newRow("date") << QVariant(QDate(2024, 1, 1));
        QTest::newRow("out of range") << QVariant(QStringLiteral("1e14"));
        // Does not fit a signed 64-bit integer, so a careless cast would turn it into a small
        // negative number.
        QTest::newRow("huge unsigned") << QVariant(std::numeric_limits<qulonglong>::max());
    }
    void fromSqlValueRefuses()
    {
        QFETCH(QVariant, value);
        QVERIFY_THROWS_EXCEPTION(EConvertError, Money::fromSqlValue(value));
    }

    void sqliteRoundTrip_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("stored");
        QTest::newRow("zero") << "0"
                              << "0";
        QTest::newRow("whole") << "120"
                               << "120";
        QTest::newRow("two decimals") << "12.5"
                                      << "12.5";
        QTest::newRow("negative") << "-0.025"
                                  << "-0.025";
        QTest::newRow("four decimals") << "1234567.8912"
                                       << "1234567.8912";
        QTest::newRow("smallest") << "0.0001"
                                  << "0.0001";
        // SQLite keeps such values as doubles, which hold 15 significant digits reliably, so this
        // is the longest amount that is sure to survive.
        QTest::newRow("fifteen digits") << "99999999999.9999"
                                        << "99999999999.9999";
        // The column has four decimals, and the half in the fifth goes away from zero: -12.00005
        // becomes -12.0001.
        QTest::newRow("fifth decimal rounds away") << "-12.00005"
                                                   << "-12.0001";
        QTest::newRow("fifth decimal rounds down") << "12.34564"
                                                   << "12.3456";
    }
    void sqliteRoundTrip()
    {
        QFETCH(QString, amount);
        QFETCH(QString, stored);
        const QString name = QStringLiteral("money_roundtrip");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            // Each data row opens a new in-memory database, so the table can be created again
            // without clashing.
            db.setDatabaseName(QStringLiteral(":memory:"));
            QVERIFY2(db.open(), qPrintable(db.lastError().text()));
            QSqlQuery query(db);
            // SQLite does not enforce the (18,4), so the rounding to four decimals has to happen
            // in Money before the value is written.
            QVERIFY(query.exec(QStringLiteral("CREATE TABLE t (id integer, amount numeric(18,4))")));

            const Money value = Money::parse(amount, QLocale::c());
            QVERIFY(query.prepare(QStringLiteral("INSERT INTO t (id, amount) VALUES (1, ?)")));
            query.addBindValue(value.toSqlValue());
            QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
            // the receipt batch writes amounts as SQL text
            QVERIFY(query.exec(
                QStringLiteral("INSERT INTO t (id, amount) VALUES (2, %1)").arg(value.toPlainString(4))));

            // The policy affects how the driver hands numbers over. The bound row and the row
            // written as text must both read back as the same amount under either.
            for (const auto policy : {QSql::HighPrecision, QSql::LowPrecisionDouble}) {
                QSqlQuery read(db);
                read.setNumericalPrecisionPolicy(policy);
                QVERIFY(read.exec(QStringLiteral("SELECT amount FROM t ORDER BY id")));
                while (read.next())
                    QCOMPARE(Money::fromSqlValue(read.value(0)).toPlainString(), stored);
            }
        }
        // The inner block has ended, so the database handle and its queries are gone. Qt warns and
        // leaves queries unusable if a connection is removed while they still exist.
        QSqlDatabase::removeDatabase(name);
    }
};

LUMORA_GUILESS_TEST_MAIN(TestMoney)
#include "tst_money.moc"
