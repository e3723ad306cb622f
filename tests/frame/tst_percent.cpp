/*
 * Checks percent arithmetic in both directions, amounts to percent and percent of an amount,
 * together with parsing, formatting, rounding and SQL conversion. In the table-driven cases Qt
 * Test runs the _data slot first and then the matching slot once per row. Amounts enter as decimal
 * text in the C locale and most results are compared as plain text, so binary floating point does
 * not blur the expected digits.
 */
#include "frame/Percent.h"
#include "support/main/TestMain.h"

#include <QLocale>
#include <QTest>
#include <QVariant>

namespace {

Money percentMoney(const char* plain)
{
    return Money::parse(QString::fromLatin1(plain), QLocale::c());
}

// Supplies the decimal comma that the text checks in textAndRounding rely on.
const QLocale norwegianLocale(QLocale::NorwegianBokmal, QLocale::Norway);

} // namespace

class TestPercent : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fromAmounts_data()
    {
        QTest::addColumn<QString>("part");
        QTest::addColumn<QString>("whole");
        QTest::addColumn<QString>("expected");
        // 10 / 30 is 33.333... percent, which is cut to two decimals; the next row, 66.666..., has
        // to go up to 66.67.
        QTest::newRow("a third") << "10"
                                 << "30"
                                 << "33.33";
        QTest::newRow("two thirds") << "20"
                                    << "30"
                                    << "66.67";
        QTest::newRow("exact") << "1"
                               << "8"
                               << "12.5";
        // 0.125 lies exactly between 0.12 and 0.13, and the tie goes to the even digit 2. In the
        // next row 0.135 lies between 0.13 and 0.14 and goes up to the even 4. Rounding halves
        // upwards would pass that row but fail this one.
        QTest::newRow("half to even down") << "0.125"
                                           << "100"
                                           << "0.12";
        QTest::newRow("half to even up") << "0.135"
                                         << "100"
                                         << "0.14";
        // The sign does not change the tie rule: -0.125 also ends on the even 2.
        QTest::newRow("negative half") << "-0.125"
                                       << "100"
                                       << "-0.12";
        // A part larger than the whole is not capped at 100.
        QTest::newRow("more than the amount") << "150"
                                              << "100"
                                              << "150";
        QTest::newRow("whole amount") << "199.90"
                                      << "199.90"
                                      << "100";
    }
    void fromAmounts()
    {
        QFETCH(QString, part);
        QFETCH(QString, whole);
        QFETCH(QString, expected);
        const Percent percent =
            Percent::fromAmounts(Money::parse(part, QLocale::c()), Money::parse(whole, QLocale::c()));
        // Comparing text also fixes the form: 12.5 without a padded zero, 100 without decimals.
        QCOMPARE(percent.toPlainString(), expected);
    }

    void fromAmountsOfNothingRaises()
    {
        // A whole of zero has no percentage, so an exception is expected rather than some default
        // result.
        QVERIFY_THROWS_EXCEPTION(Exception, Percent::fromAmounts(percentMoney("10"), Money()));
    }

    void of_data()
    {
        QTest::addColumn<QString>("percent");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("expected");
        QTest::newRow("quarter") << "25"
                                 << "100"
                                 << "25";
        // 19.90 * 0.125 = 2.4875, so the product keeps its decimals and is not rounded to a
        // currency's two.
        QTest::newRow("fraction") << "12.5"
                                  << "19.90"
                                  << "2.4875";
        // 0.01 * 0.3333 = 0.003333: six decimals must survive, and rounding to two would leave
        // nothing.
        QTest::newRow("thirds round") << "33.33"
                                      << "0.01"
                                      << "0.003333";
        QTest::newRow("negative amount") << "10"
                                         << "-19.90"
                                         << "-1.99";
    }
    void of()
    {
        QFETCH(QString, percent);
        QFETCH(QString, amount);
        QFETCH(QString, expected);
        QCOMPARE(Percent::parse(percent, QLocale::c()).of(Money::parse(amount, QLocale::c())).toPlainString(),
                 expected);
    }

    void textAndRounding()
    {
        // fromDecimal takes the digits and the number of decimals, so 125 with 1 is 12.5.
        QCOMPARE(Percent::parse(QStringLiteral("12,5"), norwegianLocale), Percent::fromDecimal(125, 1));
        QCOMPARE(Percent::fromWhole(25).toString(norwegianLocale), QStringLiteral("25"));
        QCOMPARE(Percent::fromDecimal(125, 1).toString(norwegianLocale, 2), QStringLiteral("12,50"));
        // 12.345 is a tie between 12.34 and 12.35, and the even last digit wins.
        QCOMPARE(Percent::fromDecimal(12345, 3).roundedTo(2, RoundingMode::HalfToEven),
                 Percent::fromDecimal(1234, 2));
        QCOMPARE(Percent::fromWhole(100) - Percent::fromDecimal(125, 1), Percent::fromDecimal(875, 1));
        // 33.33 has no exact binary form, so the double must be rounded back to the short decimal.
        QCOMPARE(Percent::fromDoubleRounded(33.33).toPlainString(), QStringLiteral("33.33"));
        QCOMPARE(Percent::fromSqlValue(QVariant(12.5)), Percent::fromDecimal(125, 1));
        // An SQL null becomes the default Percent instead of raising.
        QCOMPARE(Percent::fromSqlValue(QVariant()), Percent());
        QCOMPARE(Percent::fromDecimal(125, 1).toSqlValue().toString(), QStringLiteral("12.5"));
        // The text must be a bare number; a trailing percent sign is refused.
        QVERIFY_THROWS_EXCEPTION(EConvertError, Percent::parse(QStringLiteral("12 %"), norwegianLocale));
    }
};

LUMORA_GUILESS_TEST_MAIN(TestPercent)
#include "tst_percent.moc"
