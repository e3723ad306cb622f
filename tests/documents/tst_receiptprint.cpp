/*
 * Checks receipts at three levels: whole print files against golden files, single rendered lines,
 * and the steps of a print job. PrintReceipt plays the job and, when asked to, writes the file and
 * returns its path, while RenderReceipt only hands back the job. The sale lives in a SaleFixture
 * whose tables, settings and facts the documents work on, so a test has to finish building the
 * sale before it renders. Rendering can also change that state, which is why the order of two
 * renders of one sale matters.
 */
#include "SaleFixture.h"
#include "support/main/TestMain.h"

#include <QDir>
#include <QFile>
#include <QTest>

class TestReceiptPrint : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void goldenPrintFiles_data();
    void goldenPrintFiles();
    void theLinesOfACashSale();
    void drawerOpensOncePerSaleAndBankTextPrintsOnce();
    void advancePrintWritesNoFileAndShowsNothing();
    void nameWrapsAtTwentyFourColumns_data();
    void nameWrapsAtTwentyFourColumns();
    void aDiscountedLinePrintsItsPercentage_data();
    void aDiscountedLinePrintsItsPercentage();
};

namespace {

// The values are cast to int in the data table, whose column is declared as int, and buildCase
// takes them back in that form.
enum ReceiptCase
{
    cashSale,
    layout1,
    layout2,
    returnSale,
    creditSale,
    templateFooter,
    cancelled,
    copyWithBarcode
};

// Builds the sale for one case. The return and credit cases are complete in themselves and leave
// early; the others share the milk line and a cash payment and add their own setting around them.
// Quantities are in thousandths and amounts in øre, so 3000 at 9000 is 3 at 90,00 and is paid with
// 27000.
void buildCase(SaleFixture& sale, int which)
{
    switch (which) {
    case returnSale:
        // The sign sits on the quantity and the price stays positive: -1 at 90,00 gives the -9000
        // that is paid out in cash.
        sale.line(QStringLiteral("1001"), QStringLiteral("Melk lett 1l"), -1000, 9000);
        sale.payment(1, QStringLiteral("KONTANT"), -9000, true);
        return;
    case creditSale:
        sale.tables.memOrdre.edit();
        sale.tables.memOrdre.setValue("Or_Ku_Id", 55);
        sale.tables.memOrdre.setValue("Or_Ku_Navn", QStringLiteral("Snekker Hansen"));
        sale.tables.memOrdre.setValue("Or_Ku_Adresse1", QStringLiteral("Verkstedveien 2"));
        sale.tables.memOrdre.setValue("Or_Ku_Po_Id", QStringLiteral("0150"));
        sale.tables.memOrdre.setValue("Or_Ku_Po_Navn", QStringLiteral("OSLO"));
        sale.tables.memOrdre.setValue("Or_Ku_Saldo", QVariant::fromValue(Money::fromUnits(1000)));
        sale.tables.memOrdre.post();
        // The balance set on the order header above is wanted on the receipt, which takes this
        // setting as well as the customer fields.
        sale.settings.PrintBalanceOnReceipt = true;
        sale.line(QStringLiteral("2001"), QStringLiteral("Skruer 4x40"), 2000, 4950);
        sale.payment(6, QStringLiteral("KREDITT"), 9900);
        return;
    default:
        break;
    }
    sale.line(QStringLiteral("1001"), QStringLiteral("Melk lett 1l"), 3000, 9000);
    if (which == layout1 || which == layout2) {
        // 1,5 at 120,00 is 180,00, which together with the milk's 270,00 makes the 45000 paid
        // below. The name is longer than a name column of 24 and holds a quoted part, so wrapping
        // is exercised too.
        sale.line(QStringLiteral("30017"), QStringLiteral("Sjokoladekake med 'ekstra fyll' og bær"), 1500,
                  12000, 15);
        sale.settings.ReceiptLayout = which == layout1 ? 1 : 2;
    }
    sale.payment(1, QStringLiteral("KONTANT"), which == layout1 || which == layout2 ? 45000 : 27000, true);
    if (which == templateFooter)
        sale.writeTemplate(QStringLiteral("Receipt"),
                           "[REPORTHEADER]\r\nVelkommen til oss\r\n[REPORTFOOTER]\r\nÅpent 9-21\r\n\r\n");
    // Keeps the number 1000, because the test expects the same file path for all cases.
    if (which == cancelled)
        sale.header(1000, 1);
    if (which == copyWithBarcode)
        sale.settings.PrintReceiptNoAsBarCode = true;
}

} // namespace

void TestReceiptPrint::goldenPrintFiles_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<bool>("copy");
    QTest::addColumn<QString>("golden");
    QTest::newRow("cash sale, layout 0") << int(cashSale) << false << "receipt_cash_layout0.txt";
    QTest::newRow("layout 1") << int(layout1) << false << "receipt_layout1.txt";
    QTest::newRow("layout 2") << int(layout2) << false << "receipt_layout2.txt";
    QTest::newRow("return") << int(returnSale) << false << "receipt_return.txt";
    QTest::newRow("credit sale") << int(creditSale) << false << "receipt_credit.txt";
    QTest::newRow("template header and footer") << int(templateFooter) << false << "receipt_template.txt";
    QTest::newRow("cancelled sale") << int(cancelled) << false << "receipt_cancelled.txt";
    // The only row printed as a copy, so the copy flag and the barcode setting are covered
    // together.
    QTest::newRow("copy with the receipt's EAN-13") << int(copyWithBarcode) << true << "receipt_copy.txt";
}

void TestReceiptPrint::goldenPrintFiles()
{
    QFETCH(int, which);
    QFETCH(bool, copy);
    QFETCH(QString, golden);
    SaleFixture sale;
    buildCase(sale, which);
    const QString file = sale.documents().PrintReceipt(true, true, false, copy);
    // Compared relative to the fixture's folder, whose own path is not fixed.
    QCOMPARE(QDir(sale.folder.path()).relativeFilePath(file), QStringLiteral("Receipt/3/1000.txt"));
    QFile printed(file);
    QVERIFY(printed.open(QIODevice::ReadOnly));
    QVERIFY2(matchesGolden(printed.readAll(), golden), qPrintable(golden));
    // Writing the file must not replace the printing, nor cause a second one: the job is played
    // exactly once.
    QCOMPARE(sale.played.size(), 1);
}

void TestReceiptPrint::theLinesOfACashSale()
{
    SaleFixture sale;
    buildCase(sale, cashSale);
    const QStringList lines = sale.documents().RenderReceipt(true, false, false).lines();
    // The VAT line shows the tax contained in the total: 270,00 * 25 / 125 = 54,00.
    for (const QString& expected : {QStringLiteral("Salgskvittering nr. 1000"),
                                    QStringLiteral("    3,00 Melk lett 1l              270,00"),
                                    QStringLiteral("TOTALT                             270,00"),
                                    QStringLiteral("HERAV 25,00% MVA.                   54,00"),
                                    QStringLiteral("Mottatt  KONTANT                   270,00"),
                                    QStringLiteral("TAKK FOR HANDELEN OG VELKOMMEN IGJEN!")})
        QVERIFY2(lines.contains(expected), qPrintable(expected));
    // The paper takes 41 columns, and a longer line would break in the wrong place.
    for (const QString& line : lines)
        QVERIFY2(line.size() <= 41, qPrintable(line));
}

void TestReceiptPrint::drawerOpensOncePerSaleAndBankTextPrintsOnce()
{
    SaleFixture sale;
    sale.line(QStringLiteral("1001"), QStringLiteral("Melk lett 1l"), 1000, 9000);
    // The card's 50,00 and the cash of 40,00 together pay the 90,00 of the line. The terminal's
    // text holds a line break and has to come out as separate lines, which is why GODKJENT can be
    // looked up alone.
    sale.payment(2, QStringLiteral("BANKKORT"), 5000, false, QStringLiteral("KORTKVITTERING\r\nGODKJENT"));
    sale.payment(1, QStringLiteral("KONTANT"), 4000, true);
    int terminalCleared = 0;
    DocumentServices services = sale.services();
    services.clearTerminalPrintTexts = [&] { ++terminalCleared; };
    ReceiptDocuments documents(sale.tables, sale.shop, sale.settings, services, sale.facts);
    // The drawer is opened by a step in the job and not by a text line, so it has to be counted
    // among the steps.
    auto drawerKicks = [](const PrintJob& job) {
        return std::count_if(job.steps().begin(), job.steps().end(),
                             [](const PrintJob::Step& s) { return s.kind == PrintJob::Kind::OpenDrawer; });
    };
    // Both renders work on the same tables and facts, so their order counts. The first one prints
    // the terminal's text and opens the drawer; the second must find neither left to do.
    const PrintJob first = documents.RenderReceipt(true, false, false);
    const PrintJob copy = documents.RenderReceipt(false, false, true);
    QCOMPARE(drawerKicks(first), 1);
    QCOMPARE(drawerKicks(copy), 0);
    QVERIFY(first.lines().contains(QStringLiteral("GODKJENT")));
    QVERIFY(!copy.lines().contains(QStringLiteral("GODKJENT")));
    QCOMPARE(terminalCleared, 1);
    // Row 0 is the bank card payment, which was added first. Its stored text must be empty after
    // printing, so that a later print cannot repeat it.
    QVERIFY(sale.tables.memBetalingTransaksjon
                .valueAt(0, sale.tables.memBetalingTransaksjon.fieldIndex("KvitteringTekst"))
                .toString()
                .isEmpty());
}

// An advance print is still played, but it returns an empty path, leaves no file and does not
// touch the display. Its job lacks the payment line yet keeps the closing greeting.
void TestReceiptPrint::advancePrintWritesNoFileAndShowsNothing()
{
    SaleFixture sale;
    buildCase(sale, cashSale);
    QCOMPARE(sale.documents().PrintReceipt(false, false, true, false), QString());
    QVERIFY(!QFile::exists(sale.folder.path() + QStringLiteral("/Receipt/3/1000.txt")));
    QVERIFY(sale.display.isEmpty());
    // value(0) gives an empty job when nothing was played. The check for a missing payment line
    // would pass on that, so the greeting below is what proves that a receipt was printed.
    const QStringList lines = sale.played.value(0).lines();
    QVERIFY(!lines.contains(QStringLiteral("Mottatt  KONTANT                   270,00")));
    QVERIFY(lines.contains(QStringLiteral("TAKK FOR HANDELEN OG VELKOMMEN IGJEN!")));
}

void TestReceiptPrint::nameWrapsAtTwentyFourColumns_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("printed");
    // The name is 10 + 1 + 13 = 24 characters long and just fits on one line.
    QTest::newRow("exactly 24") << "Abcdefghij Klmnopqrstuv" + QStringLiteral("w")
                                << QStringList{QStringLiteral("   1 Abcdefghij Klmnopqrstuvw       90,00")};
    // One character more, and the line breaks at the blank after the first word. The amount stays
    // on the first line, and the continuation is indented to the name column.
    QTest::newRow("25 breaks after the blank")
        << "Abcdefghij Klmnopqrstuvwx"
        << QStringList{QStringLiteral("   1 Abcdefghij                     90,00"),
                       QStringLiteral("     Klmnopqrstuvwx                      ")};
    // The quoted part is 24 characters with its quotes, so it fills a line of its own. Splitting
    // at ordinary blanks would have put "'med ekstra" beside Kake.
    QTest::newRow("single quotes hold together")
        << "Kake 'med ekstra fyll og bær' stor"
        << QStringList{QStringLiteral("   1 Kake                           90,00"),
                       QStringLiteral("     'med ekstra fyll og bær'            "),
                       QStringLiteral("     stor                                ")};
}

void TestReceiptPrint::nameWrapsAtTwentyFourColumns()
{
    QFETCH(QString, name);
    QFETCH(QStringList, printed);
    SaleFixture sale;
    sale.settings.ReceiptLayout = 1;
    sale.line(QStringLiteral("1"), name, 1000, 9000);
    const QStringList lines = sale.documents().RenderReceipt(false, true, false).lines();
    // The product lines begin right after the first full-width rule of dashes. The check below
    // fails both when there is no rule, which gives -1, and when the rule is the very first line.
    const qsizetype at = lines.indexOf(QString(41, QLatin1Char('-')));
    QVERIFY(at > 0);
    QCOMPARE(lines.mid(at + 1, printed.size()), printed);
}

void TestReceiptPrint::aDiscountedLinePrintsItsPercentage_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<QStringList>("expected");
    // 3 at 100,00 is 300,00, and 10 % of that is the 30,00 on the discount line.
    QTest::newRow("layout 0: the total before and the discount line")
        << 0
        << QStringList{QStringLiteral("    3,00 Kaffe                     300,00"),
                       QStringLiteral("       10,00% av     300,00        -30,00")};
    // The unit price is shown with the discount taken off: 100,00 less 10 % is 90,00, times 3 is
    // 270,00. This layout prints the product number where layout 0 has the name.
    QTest::newRow("layout 2: the discounted unit price beside the line total")
        << 2 << QStringList{QStringLiteral("    3,00 7001              90,00   270,00")};
}

void TestReceiptPrint::aDiscountedLinePrintsItsPercentage()
{
    QFETCH(int, layout);
    QFETCH(QStringList, expected);
    SaleFixture sale;
    sale.settings.DisplayDiscountOnReceipt = true;
    sale.settings.ReceiptLayout = layout;
    sale.line(QStringLiteral("7001"), QStringLiteral("Kaffe"), 3000, 10000);
    // The discount is written after the line was added at full price, so totals() is called again
    // before the payment of 270,00 goes in.
    sale.tables.memOrdrelinje.edit();
    sale.tables.memOrdrelinje.setValue("Ol_Rabatt", QVariant::fromValue(Percent::fromWhole(10)));
    sale.tables.memOrdrelinje.post();
    sale.totals();
    sale.payment(1, QStringLiteral("KONTANT"), 27000, true);
    const QStringList lines = sale.documents().RenderReceipt(true, false, false).lines();
    // The failure text carries the whole receipt, since a missing line alone would not show what
    // was printed instead.
    for (const QString& line : expected)
        QVERIFY2(lines.contains(line), qPrintable(line + QLatin1Char('\n') + lines.join('\n')));
}

LUMORA_GUILESS_TEST_MAIN(TestReceiptPrint)
#include "tst_receiptprint.moc"
