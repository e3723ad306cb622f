/*
 * Checks how many exchange slips a sale prints and what stands on them. Each data row gives a copy
 * count and tells whether just the current line counts. The test builds three lines, marks two of
 * them and compares the returned print jobs with those the fixture recorded as played. The cursor
 * of the shared order line table decides which line is the current one, so it is set just before
 * printing.
 */
#include "documents/ChangeProductSlips.h"
#include "SaleFixture.h"
#include "support/main/TestMain.h"

#include <QTest>

class TestChangeProductSlips : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void slipsPerMarkedLineAndCopy_data();
    void slipsPerMarkedLineAndCopy();
};

void TestChangeProductSlips::slipsPerMarkedLineAndCopy_data()
{
    QTest::addColumn<int>("copies");
    QTest::addColumn<bool>("currentOnly");
    QTest::addColumn<int>("slips");
    // Two marked lines times two copies make four slips; the unmarked trousers add none.
    QTest::newRow("two lines, two copies") << 2 << false << 4;
    QTest::newRow("default one copy") << 1 << false << 2;
    QTest::newRow("current line only") << 2 << true << 2;
}

void TestChangeProductSlips::slipsPerMarkedLineAndCopy()
{
    QFETCH(int, copies);
    QFETCH(bool, currentOnly);
    QFETCH(int, slips);
    SaleFixture sale;
    sale.settings.ChangeProductSlipCopies = copies;
    // Quantities are in thousandths and prices in hundredths, so this is one piece at 499,00.
    sale.line(QStringLiteral("1"), QStringLiteral("Genser"), 1000, 49900);
    sale.line(QStringLiteral("2"), QStringLiteral("Bukse"), 1000, 59900);
    sale.line(QStringLiteral("3"), QStringLiteral("Sokker"), 1000, 9900);
    db::MemTable& l = sale.tables.memOrdrelinje;
    for (const int row : {0, 2}) {
        l.setRecNo(row);
        l.edit();
        l.setValue("Ol_SkrivByttekort", true);
        l.setValue("Ol_ChangeProductDays", row == 0 ? 30 : 14);
        l.post();
    }
    // With currentOnly the cursor picks the line: the socks, valid for 14 days.
    l.setRecNo(2);
    ReceiptDocuments documents = sale.documents();
    const QList<PrintJob> printed = PrintChangeProductSlips(documents, currentOnly);
    QCOMPARE(printed.size(), slips);
    QCOMPARE(sale.played.size(), slips);
    // 05.03.2026 plus 14 days is 19.03.2026, and the sweater's 30 days reach 04.04.2026. Row 2 is
    // printed last in every data row.
    QVERIFY(printed.last().lines().contains(QStringLiteral("Gyldig til og med 19.03.2026")));
    if (!currentOnly)
        QVERIFY(printed.first().lines().contains(QStringLiteral("Gyldig til og med 04.04.2026")));
    for (const PrintJob& job : printed) {
        QVERIFY(job.lines().contains(QStringLiteral("* *        B Y T T E L A P P        * *")));
        // The product name stays off the slips, also off those for the sweater's own line.
        QVERIFY(!job.lines().join(u'\n').contains(QStringLiteral("Genser")));
    }
}

LUMORA_GUILESS_TEST_MAIN(TestChangeProductSlips)
#include "tst_changeproductslips.moc"
