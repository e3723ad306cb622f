#include "stock/count/StockCountSlip.h"
#include "support/main/TestMain.h"

#include <QTest>

// The summary slip of a completed count: its heading, its figures in the till's locale, and the line left for
// the signature when the pad took none.
class TestStockCountSlip : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theSlipEndsInTheSignatureLineWithoutThePad_data()
    {
        QTest::addColumn<bool>("signedOnPad");
        QTest::newRow("pad off") << false;
        QTest::newRow("signed on the pad") << true;
    }
    void theSlipEndsInTheSignatureLineWithoutThePad()
    {
        QFETCH(bool, signedOnPad);
        StockCountShop shop{
            QStringLiteral("Butikken "), QStringLiteral("Storgata 1"),   QStringLiteral(" "), QString(),
            QStringLiteral("987654321"), QStringLiteral(" 22 33 44 55"), QStringLiteral(" 3")};
        StockCountSlip::Count count{QDateTime(QDate(2026, 3, 5), QTime(10, 15, 30)),
                                    QStringLiteral("Per Leder"), Money::fromDecimal(12345, 2), 7,
                                    signedOnPad};
        const QStringList lines = StockCountSlip::Lines(shop, count);
        QCOMPARE(lines.mid(0, 6), QStringList({"Butikken", "Storgata 1", "", "Org.nr. 987654321",
                                               "Telefon: 22 33 44 55", ""}));
        QVERIFY(lines.contains(QStringLiteral("* * *         VARETELLING         * * *")));
        QVERIFY(lines.contains(QStringLiteral("Kasse nr    : 3")));
        QVERIFY(lines.contains(QStringLiteral("OMSETNING            :   123,45")));
        QVERIFY(lines.contains(QStringLiteral("ANTALL EKSPEDERINGER :        7")));
        QCOMPARE(lines.contains(QStringLiteral("_______________________________________")), !signedOnPad);
        QCOMPARE(lines.contains(QStringLiteral("       EKSPEDITØRENS SIGNATUR")), !signedOnPad);
    }
};

LUMORA_TEST_MAIN(TestStockCountSlip)
#include "tst_stockcountslip.moc"
