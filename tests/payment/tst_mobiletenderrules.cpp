/*
 * Pins down the functions behind a mobile tender: building order numbers and texts, and refusing
 * amounts or refund channels that do not fit the sale. The checks report by throwing, so
 * refusalOf() runs them and turns the outcome into a string that the rows can compare. Amounts are
 * signed, and a negative amount to collect means a refund.
 */
#include "frame/Exception.h"
#include "payment/MobileTenderRules.h"
#include "support/main/TestMain.h"

#include <QTest>

using namespace MobileTenderRules;

namespace {

// Returns the message of the Exception that the check throws, or an empty string when it passes.
// Other exception types are not caught here.
QString refusalOf(const std::function<void()>& check)
{
    try {
        check();
    } catch (const Exception& e) {
        return e.message();
    }
    return QString();
}

const QString AboveTotal = QStringLiteral("Du kan ikke oppgi et høyere beløp enn totalbeløpet");

} // namespace

// The checks and numbers around a Vipps or Swish tender press.
class TestMobileTenderRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void orderNumbers()
    {
        // Blanks are trimmed and the parts padded with zeros: 12 becomes 00012, 3 becomes 03 and
        // 4567 becomes 0004567. Vipps adds the time 14:05:09 as 140509, which brings the 14
        // characters to 20.
        QCOMPARE(VippsOrderNumber(QStringLiteral("12 "), QStringLiteral("3"), 4567, QTime(14, 5, 9)),
                 QStringLiteral("00012030004567140509"));
        QCOMPARE(OrderNumber(QStringLiteral("12"), QStringLiteral(" 3"), 4567),
                 QStringLiteral("00012030004567"));
    }

    void vippsAmountBoundedByWhatIsOwed_data()
    {
        QTest::addColumn<int>("amount");
        QTest::addColumn<int>("toCollect");
        QTest::addColumn<bool>("refused");
        // A refund is bounded by its size: -150 is less than -100 as a number, yet it pays back
        // more than is owed and is refused.
        QTest::newRow("refund of -150 on -100") << -150 << -100 << true;
        QTest::newRow("refund of -100 on -100") << -100 << -100 << false;
        QTest::newRow("refund of -50 on -100") << -50 << -100 << false;
        QTest::newRow("sale above") << 101 << 100 << true;
        QTest::newRow("sale of all") << 100 << 100 << false;
        QTest::newRow("part of a sale") << 40 << 100 << false;
    }
    void vippsAmountBoundedByWhatIsOwed()
    {
        QFETCH(int, amount);
        QFETCH(int, toCollect);
        QFETCH(bool, refused);
        QCOMPARE(refusalOf([&] { CheckVippsAmount(Money::fromUnits(amount), Money::fromUnits(toCollect)); }),
                 refused ? AboveTotal : QString());
    }

    void swishTakesTheWholeUnroundedTotal_data()
    {
        QTest::addColumn<qint64>("amountOre");
        QTest::addColumn<bool>("refused");
        // One øre either way passes, so 100.48 to 100.50 fits a total of 100.49. At 100.00 the gap
        // is 49 øre, and the check refuses it with the same text as an amount above the total.
        QTest::newRow("exact") << qint64(10049) << false;
        QTest::newRow("one øre above") << qint64(10050) << false;
        QTest::newRow("two øre above") << qint64(10051) << true;
        QTest::newRow("one øre below") << qint64(10048) << false;
        QTest::newRow("rounded down") << qint64(10000) << true;
    }
    void swishTakesTheWholeUnroundedTotal()
    {
        QFETCH(qint64, amountOre);
        QFETCH(bool, refused);
        QCOMPARE(refusalOf([&] {
                     CheckSwishAmount(Money::fromDecimal(amountOre, 2), Money::fromDecimal(10049, 2));
                 }),
                 refused ? AboveTotal : QString());
    }

    void refundChannel_data()
    {
        QTest::addColumn<int>("toCollect");
        QTest::addColumn<int>("tender");
        QTest::addColumn<int>("klarna");
        QTest::addColumn<int>("swish");
        QTest::addColumn<QString>("refusal");
        // A sum of 100 paid by Swish ties a refund to tender 22, so tender 1 is refused. When the
        // amount to collect is positive, the same Swish sum has no effect.
        QTest::newRow("Swish-paid refunded with cash")
            << -100 << 1 << 0 << 100 << "Tilbakebetaling må gjøres med Swish";
        QTest::newRow("Swish-paid refunded with Swish") << -100 << 22 << 0 << 100 << "";
        QTest::newRow("Klarna-paid refunded with Vipps")
            << -100 << 19 << 100 << 0 << "Tilbakebetaling må gjøres med Klarna";
        QTest::newRow("a sale is free") << 100 << 1 << 0 << 100 << "";
        QTest::newRow("no mobile payment reversed") << -100 << 1 << 0 << 0 << "";
    }
    void refundChannel()
    {
        QFETCH(int, toCollect);
        QFETCH(int, tender);
        QFETCH(int, klarna);
        QFETCH(int, swish);
        QFETCH(QString, refusal);
        QCOMPARE(refusalOf([&] {
                     CheckRefundChannel(Money::fromUnits(toCollect), tender, Money::fromUnits(klarna),
                                        Money::fromUnits(swish));
                 }),
                 refusal);
    }

    void transactionTexts()
    {
        // The shop name is trimmed. With the first flag set, the second one picks between the two
        // refund wordings.
        QCOMPARE(TransactionText(false, false, QStringLiteral(" Butikk ")),
                 QStringLiteral("Kjøp ved Butikk"));
        QCOMPARE(TransactionText(true, false, QStringLiteral("Butikk")),
                 QStringLiteral("Refundering ved Butikk"));
        QCOMPARE(TransactionText(true, true, QStringLiteral("Butikk")),
                 QStringLiteral("Tilbakebetaling fra Butikk"));
    }
};

LUMORA_GUILESS_TEST_MAIN(TestMobileTenderRules)
#include "tst_mobiletenderrules.moc"
