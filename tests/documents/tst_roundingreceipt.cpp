/*
 * Prints a sale whose cash amount was rounded and searches the raw bytes of the print file.
 * Comparing bytes instead of decoded text makes a letter in the wrong encoding fail.
 */
#include "SaleFixture.h"
#include "support/main/TestMain.h"

#include <QFile>
#include <QTest>

// The rounding tender's name on the receipt's print file, in the code page the print files are written in.
class TestRoundingReceipt : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theRoundingLineKeepsItsLetter_data()
    {
        QTest::addColumn<qint64>("cashOre");
        QTest::addColumn<qint64>("roundingOre");
        QTest::addColumn<QByteArray>("line");
        // The bread costs 116,30. Cash of 116,00 leaves 0,30 of rounding, shown as received; cash
        // of 116,40 is 0,10 too much, shown as paid out with a minus sign.
        QTest::newRow("rounded down, received")
            << qint64(11600) << qint64(30) << QByteArray("Mottatt  \xD8REAVRUNDING                0,30\r\n");
        QTest::newRow("rounded up, paid out")
            << qint64(11640) << qint64(-10) << QByteArray("Utbetalt \xD8REAVRUNDING               -0,10\r\n");
    }
    void theRoundingLineKeepsItsLetter()
    {
        QFETCH(qint64, cashOre);
        QFETCH(qint64, roundingOre);
        QFETCH(QByteArray, line);
        SaleFixture sale;
        sale.line(QStringLiteral("1003"), QStringLiteral("Grovbrød"), 1000, 11630, 15);
        sale.payment(1, QStringLiteral("KONTANT"), cashOre, true);
        sale.payment(100, QStringLiteral("ØREAVRUNDING"), roundingOre);

        const QString file = sale.documents().PrintReceipt(true, true, false, false);

        QFile printed(file);
        QVERIFY(printed.open(QIODevice::ReadOnly));
        const QByteArray bytes = printed.readAll();
        QVERIFY2(bytes.contains(line), bytes.constData());
        // The text stops before the d of the name because d is a hexadecimal digit and would be
        // read as part of the escape.
        QVERIFY(bytes.contains("Grovbr\xF8"));
    }
};

LUMORA_GUILESS_TEST_MAIN(TestRoundingReceipt)
#include "tst_roundingreceipt.moc"
