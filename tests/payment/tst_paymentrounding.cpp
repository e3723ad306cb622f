/*
 * Checks how a total is rounded for payment, when the sum paid settles it, and how amounts convert
 * between a tender's currency and the shop's. The first two rest on the same PaymentRounding
 * setting: difference() gives the correction to add to the total, and fullyPaid() accepts the
 * rounded or the plain total, with a small margin while rounding is in force. Amounts travel
 * through the rows as text and become Money in the test bodies.
 */
#include "payment/PaymentRounding.h"
#include "support/main/TestMain.h"

#include <QTest>

namespace {

// Parses with the C locale, so the decimal point in the rows works whatever the machine's settings
// are. Going through text also keeps the third decimal of 99.625, which a count of whole øre would
// lose.
Money roundingMoney(const char* text)
{
    return Money::parse(QString::fromLatin1(text), QLocale::c());
}

} // namespace

class TestPaymentRounding : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void toCollect_data()
    {
        QTest::addColumn<bool>("active");
        QTest::addColumn<int>("method");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("toCollect");
        QTest::newRow("50: 99.60 down") << true << 50 << "99.60"
                                        << "99.50";
        // The step is 0.50: 99.75 / 0.50 is 199.5 and goes up to 200 steps, or 100.00, while 99.74
        // gives 199.48 and goes down to 199, or 99.50.
        QTest::newRow("50: 99.75 up, half") << true << 50 << "99.75"
                                            << "100.00";
        QTest::newRow("50: 99.74 down") << true << 50 << "99.74"
                                        << "99.50";
        QTest::newRow("50: -99.60 as its magnitude") << true << 50 << "-99.60"
                                                     << "-99.50";
        // Digits beyond the second are cut, not rounded. Rounding 99.7499 to 99.75 first would
        // carry the total up to 100.00.
        QTest::newRow("50: cut to hundredths first") << true << 50 << "99.7499"
                                                     << "99.50";
        QTest::newRow("5: 99.62") << true << 5 << "99.62"
                                  << "99.60";
        // Method 5 keeps the third decimal, unlike 50: 99.625 / 0.05 is 1992.5 and goes up to 1993
        // steps, or 99.65. Cut to 99.62 it would end at 99.60.
        QTest::newRow("5: 99.625 half up") << true << 5 << "99.625"
                                           << "99.65";
        QTest::newRow("100: 99.50 up") << true << 100 << "99.50"
                                       << "100";
        // Tells half-up from rounding to the even krone, which would give 98.
        QTest::newRow("100: 98.50 up on an even krone") << true << 100 << "98.50"
                                                        << "99";
        QTest::newRow("100: 99.49 down") << true << 100 << "99.49"
                                         << "99";
        QTest::newRow("100: -99.50 away from zero") << true << 100 << "-99.50"
                                                    << "-100";
        QTest::newRow("other method rounds nothing") << true << 10 << "99.62"
                                                     << "99.62";
        QTest::newRow("no rounding tender") << false << 50 << "99.60"
                                            << "99.60";
    }
    void toCollect()
    {
        QFETCH(bool, active);
        QFETCH(int, method);
        QFETCH(QString, total);
        QFETCH(QString, toCollect);
        const PaymentRounding rounding(active, method);
        const Money amount = roundingMoney(total.toLatin1());
        // The correction is signed, for example -0.10 for 99.60 with method 50.
        QCOMPARE(amount + rounding.difference(amount), roundingMoney(toCollect.toLatin1()));
    }

    void fullyPaid_data()
    {
        QTest::addColumn<bool>("active");
        QTest::addColumn<int>("method");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("paid");
        QTest::addColumn<bool>("expected");
        QTest::newRow("50: the rounded amount in cash") << true << 50 << "99.60"
                                                        << "99.50" << true;
        QTest::newRow("50: the total by card") << true << 50 << "99.60"
                                               << "99.60" << true;
        // The margin is strictly less than 0.05. Downwards it counts from the rounded 99.50, so
        // 99.46 passes and 99.45 does not; upwards it counts from the full 99.60, so 99.64 passes
        // and 99.65 does not.
        QTest::newRow("50: 0.04 short of the rounded amount") << true << 50 << "99.60"
                                                              << "99.46" << true;
        QTest::newRow("50: 0.05 short of the rounded amount") << true << 50 << "99.60"
                                                              << "99.45" << false;
        QTest::newRow("50: 0.04 over the total") << true << 50 << "99.60"
                                                 << "99.64" << true;
        QTest::newRow("50: 0.05 over the total") << true << 50 << "99.60"
                                                 << "99.65" << false;
        // The paid amount itself must not be rounded. 99.25 would round to 99.50 and match the
        // rounded total, and in the next row 99.75 would round to 100.00.
        QTest::newRow("50: 99.74 paid 99.25") << true << 50 << "99.74"
                                              << "99.25" << false;
        QTest::newRow("50: 100.00 paid 99.75") << true << 50 << "100.00"
                                               << "99.75" << false;
        QTest::newRow("50: a whole step short") << true << 50 << "100.00"
                                                << "99.50" << false;
        QTest::newRow("5: 0.04 short") << true << 5 << "10.00"
                                       << "9.96" << true;
        QTest::newRow("5: 0.05 short") << true << 5 << "10.00"
                                       << "9.95" << false;
        QTest::newRow("100: 98.50 paid 99 in cash") << true << 100 << "98.50"
                                                    << "99" << true;
        QTest::newRow("100: half a unit over") << true << 100 << "100"
                                               << "100.50" << false;
        // When nothing is rounded there is no margin either, and a single øre short or over is
        // refused.
        QTest::newRow("rounding nothing: to the øre") << true << 10 << "99.62"
                                                      << "99.61" << false;
        QTest::newRow("none: to the øre") << false << 50 << "99.60"
                                          << "99.60" << true;
        QTest::newRow("none: 0.04 short") << false << 50 << "99.60"
                                          << "99.56" << false;
        QTest::newRow("none: 0.01 over") << false << 50 << "99.60"
                                         << "99.61" << false;
        QTest::newRow("sale of 0") << false << 50 << "0"
                                   << "0" << true;
    }
    void fullyPaid()
    {
        QFETCH(bool, active);
        QFETCH(int, method);
        QFETCH(QString, total);
        QFETCH(QString, paid);
        QFETCH(bool, expected);
        QCOMPARE(PaymentRounding(active, method)
                     .fullyPaid(roundingMoney(total.toLatin1()), roundingMoney(paid.toLatin1())),
                 expected);
    }

    void currency_data()
    {
        QTest::addColumn<QString>("rate");
        QTest::addColumn<qint64>("unit");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shop");
        // The rate is the price of as many units as the second column says: 100 * 95 / 100 = 95 in
        // the shop's money. A rate or unit of 0 counts as 1, which also keeps either direction
        // from dividing by zero.
        QTest::newRow("95 per 100 units") << "95" << qint64(100) << "100"
                                          << "95";
        QTest::newRow("rate 0 acts as 1") << "0" << qint64(1) << "100"
                                          << "100";
        QTest::newRow("unit 0 acts as 1") << "10.5" << qint64(0) << "2"
                                          << "21";
    }
    void currency()
    {
        QFETCH(QString, rate);
        QFETCH(qint64, unit);
        QFETCH(QString, typed);
        QFETCH(QString, shop);
        const TenderCurrency currency(roundingMoney(rate.toLatin1()), unit);
        QCOMPARE(toOre(currency.toShop(roundingMoney(typed.toLatin1()))), roundingMoney(shop.toLatin1()));
        QCOMPARE(toOre(currency.toTender(roundingMoney(shop.toLatin1()))), roundingMoney(typed.toLatin1()));
    }
};

LUMORA_GUILESS_TEST_MAIN(TestPaymentRounding)
#include "tst_paymentrounding.moc"
