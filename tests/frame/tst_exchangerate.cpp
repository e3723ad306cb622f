#include "frame/ExchangeRate.h"

#include <QtTest>

namespace {

Money money(const char* plain)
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
        QTest::newRow("per hundred") << "98.5" << qint64(100) << "197"
                                     << "200";
        QTest::newRow("per one") << "10.5" << qint64(1) << "210"
                                 << "20";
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
        QCOMPARE(ExchangeRate(money("98.5"), 100).toLocal(money("200")), money("197"));
        QCOMPARE(ExchangeRate(money("11.4")).toLocal(money("8.77193")).roundedTo(2), money("100"));
        QCOMPARE(ExchangeRate(money("3")).toForeign(money("1"), RoundingMode::TowardZero), money("0.333333"));
    }

    void invalidRateRaises_data()
    {
        QTest::addColumn<QString>("price");
        QTest::addColumn<qint64>("unit");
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

QTEST_GUILESS_MAIN(TestExchangeRate)
#include "tst_exchangerate.moc"
