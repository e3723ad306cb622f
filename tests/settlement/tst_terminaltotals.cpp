/*
 * Checks how the totals are read out of the text that card terminals print, covering three report
 * layouts and what each reader gives when its total is not there.
 */
#include "frame/Exception.h"
#include "settlement/TerminalTotals.h"
#include "support/main/TestMain.h"

#include <QTest>

// The amounts a card terminal's printed text says it collected.
class TestTerminalTotals : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void collectedTotal_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected"); // empty: not readable
        QTest::newRow("point") << "INNSAMLET\nTOTAL :  1234.50"
                               << "1234.50";
        QTest::newRow("crlf") << "INNSAMLET\r\nTOTAL :  1234.50"
                              << "";
        QTest::newRow("grouped") << "INNSAMLET\nTOTAL :  1.234,50"
                                 << "";
        // A comma amount after the marker is refused altogether: 5,00 must not be read as 5, nor
        // may the 12 on the next line be taken instead.
        QTest::newRow("next line reached") << "INNSAMLET\nTOTAL : 5,00\nKORT 12"
                                           << "";
        QTest::newRow("no marker") << "TOTAL : 12,00"
                                   << "";
    }
    void collectedTotal()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        const std::optional<Money> total = ReadCollectedTotal(text, QLocale(QLocale::NorwegianBokmal));
        if (expected.isEmpty())
            QVERIFY(!total);
        else
            QCOMPARE(total, Money::parse(expected, QLocale::c()));
    }

    void verifoneTotal()
    {
        const QLocale nb(QLocale::NorwegianBokmal);
        QCOMPARE(ReadVerifoneTotal("Z\nTotalbeløp for NOK 2500.00\n", nb), Money::fromUnits(2500));
        // A report without the total line counts as zero here, whereas ReadCollectedTotal gives no
        // value at all.
        QCOMPARE(ReadVerifoneTotal("Z rapport", nb), Money());
    }

    void pointTotalReport()
    {
        const QLocale nb(QLocale::NorwegianBokmal);
        const QString text =
            "TOTAL RAPPORT\nBANKAXEPT\nTOTAL        1 234,50\nNETTO-TOTALER\nTOTAL        9 999,00\n";
        // 123450 with two decimals is 1234.50, the TOTAL under BANKAXEPT. The later TOTAL under
        // NETTO-TOTALER, 9 999,00, must not be picked.
        QCOMPARE(ReadPointTotalReport(text, nb), Money::fromDecimal(123450, 2));
        QCOMPARE(ReadPointTotalReport("KVITTERING\n", nb), Money());
        QVERIFY_THROWS_EXCEPTION(EConvertError, ParseTerminalAmount("abc", nb));
    }
};

LUMORA_GUILESS_TEST_MAIN(TestTerminalTotals)
#include "tst_terminaltotals.moc"
