/*
 * Converts amounts between a local and a foreign currency, where the rate is a local price for a
 * stated number of foreign units. Data rows drive toForeign, and toLocal is checked as its
 * inverse, both compared as exact decimals. Rates that could not be divided by or make no sense
 * must raise on construction.
 */
#include "frame/ExchangeRate.h"
#include "support/main/TestMain.h"

#include <QLocale>
#include <QTest>

namespace {

Money rateMoney(const char* plain)
{
    return Money::parse(QString::fromLatin1(plain), QLocale::c());
}

} // namespace

class TestExchangeRate : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void conversion_data()
    {
        QTest::addColumn<QString>("price");
        QTest::addColumn<qint64>("unit");
        QTest::addColumn<QString>("local");
        QTest::addColumn<QString>("foreign");
        // 98.5 local buys 100 foreign, so 197 * 100 / 98.5 = 200.
        QTest::newRow("per hundred") << "98.5" << qint64(100) << "197"
                                     << "200";
        QTest::newRow("per one") << "10.5" << qint64(1) << "210"
                                 << "20";
        // 100 / 11.4 = 8.7719298..., which rounds at the sixth decimal to 8.771930 and prints
        // without the trailing zero.
        QTest::newRow("repeating") << "11.4" << qint64(1) << "100"
                                   << "8.77193";
        QTest::newRow("negative") << "98.5" << qint64(100) << "-197"
                                  << "-200";
    }
    void conversion()
    {
        QFETCH(QString, price);
        QFETCH(qint64, unit);
        QFETCH(QString, local);
        QFETCH(QString, foreign);
        const ExchangeRate rate(Money::parse(price, QLocale::c()), unit);
        QCOMPARE(rate.toForeign(Money::parse(local, QLocale::c())).toPlainString(), foreign);
    }

    void toLocal()
    {
        QCOMPARE(ExchangeRate(rateMoney("98.5"), 100).toLocal(rateMoney("200")), rateMoney("197"));
        // The rounded foreign amount does not convert back exactly: 8.77193 * 11.4 = 100.000002,
        // hence the rounding to two decimals before comparing.
        QCOMPARE(ExchangeRate(rateMoney("11.4")).toLocal(rateMoney("8.77193")).roundedTo(2), rateMoney("100"));
        QCOMPARE(ExchangeRate(rateMoney("3")).toForeign(rateMoney("1"), RoundingMode::TowardZero), rateMoney("0.333333"));
    }

    void invalidRateRaises_data()
    {
        QTest::addColumn<QString>("price");
        QTest::addColumn<qint64>("unit");
        // Price and unit must both be above zero.
        QTest::newRow("zero price") << "0" << qint64(1);
        QTest::newRow("negative price") << "-1" << qint64(1);
        QTest::newRow("zero unit") << "10" << qint64(0);
    }
    void invalidRateRaises()
    {
        QFETCH(QString, price);
        QFETCH(qint64, unit);
        QVERIFY_THROWS_EXCEPTION(Exception, ExchangeRate(Money::parse(price, QLocale::c()), unit));
    }
};

LUMORA_GUILESS_TEST_MAIN(TestExchangeRate)
#include "tst_exchangerate.moc"
