/*
 * Prints the slip to a recording printer and compares the recorded text rows and control marks
 * such as feed and cut. The signature is fetched through a callback that Print runs partway, so
 * the test can check both what is printed and when the signature is asked for.
 */
#include "stock/count/StockCountSlip.h"
#include "support/main/TestMain.h"
#include "support/RecordingReceiptPrinter.h"

#include <QTest>

// The summary slip of a completed count: its heading, its figures in the till's locale, and at its end the
// signature taken on the pad or the line left for it.
class TestStockCountSlip : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theSlipEndsInThePadsSignatureOrTheLineForIt_data()
    {
        QTest::addColumn<QString>("pictureFile");
        QTest::addColumn<QStringList>("ending");
        // An empty picture file stands for no signature and gives the line with its caption; a
        // file name gives the bitmap in their place.
        QTest::newRow("no signature")
            << QString()
            << QStringList{"_______________________________________", "       EKSPEDITØRENS SIGNATUR"};
        QTest::newRow("signed on the pad")
            << "/kasse/signature.jpg" << QStringList{"<bitmap /kasse/signature.jpg 380>"};
    }
    void theSlipEndsInThePadsSignatureOrTheLineForIt()
    {
        QFETCH(QString, pictureFile);
        QFETCH(QStringList, ending);
        // The stray blanks are trimmed from the printed rows, and the two blank fields after the
        // street leave a single empty row, not two.
        StockCountShop shop{
            QStringLiteral("Butikken "), QStringLiteral("Storgata 1"),   QStringLiteral(" "), QString(),
            QStringLiteral("987654321"), QStringLiteral(" 22 33 44 55"), QStringLiteral(" 3")};
        // 12345 with two decimals is 123,45, the turnover expected below.
        StockCountSlip::Count count{QDateTime(QDate(2026, 3, 5), QTime(10, 15, 30)),
                                    QStringLiteral("Per Leder"), Money::fromDecimal(12345, 2), 7};
        RecordingReceiptPrinter printer;
        int signaturesTaken = 0;
        StockCountSlip::Print(printer, shop, count, [&] {
            // The figures are on paper before the pad asks for the signature.
            if (!printer.output.contains(QStringLiteral("ANTALL EKSPEDERINGER :        7")))
                return StockCountSlip::Signature{QStringLiteral("<too early>"), 0};
            ++signaturesTaken;
            return StockCountSlip::Signature{pictureFile, 380};
        });
        const QStringList& lines = printer.output;
        QCOMPARE(signaturesTaken, 1);
        QCOMPARE(lines.mid(0, 6), QStringList({"Butikken", "Storgata 1", "", "Org.nr. 987654321",
                                               "Telefon: 22 33 44 55", ""}));
        QVERIFY(lines.contains(QStringLiteral("* * *         VARETELLING         * * *")));
        QVERIFY(lines.contains(QStringLiteral("Kasse nr    : 3")));
        QVERIFY(lines.contains(QStringLiteral("OMSETNING            :   123,45")));
        // The paper is fed and the printer flushed before the cut, so the ending stands above the
        // cutting edge.
        const QStringList end = ending + QStringList{"", "", "", "<feed>", "<flush>", "<cut>"};
        QCOMPARE(lines.mid(lines.size() - end.size()), end);
        // The caption belongs to the line for signing by hand and must not appear together with a
        // picture.
        QCOMPARE(lines.contains(QStringLiteral("       EKSPEDITØRENS SIGNATUR")), pictureFile.isEmpty());
    }
};

LUMORA_TEST_MAIN(TestStockCountSlip)
#include "tst_stockcountslip.moc"
