/*
 * Checks the printed hand-out slip, hand-out receipt and delivery list copies against an in-memory
 * sale. Each test builds its own sale, changes lines or settings first, and then creates the
 * document objects that print from it. The results are read in two ways: from the returned print
 * job, whose lines or file text are compared, and from the list of played jobs kept by the sale.
 * The signature test swaps in its own pad callback, so the pad's answer can be chosen per row.
 */
#include "documents/HandOutDocuments.h"
#include "SaleFixture.h"
#include "support/main/TestMain.h"

#include <QTest>

// Qt Test runs the private slots as tests, and a slot ending in _data feeds rows to the slot of
// the same name. A test body runs once per row with fresh locals, so nothing printed for one row
// carries over to the next.
class TestHandOutSlips : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void goldenSlips_data();
    void goldenSlips();
    void deliveryListCopies_data();
    void deliveryListCopies();
    void layoutTwoPrintsTheLineTotalInNineColumns();
    void cancelledLinesArePrintedToo();
    void signatureOnThePad_data();
    void signatureOnThePad();
};

namespace {

// A credit sale of two lines to a trade customer.
void handOutCreditSale(SaleFixture& sale)
{
    // Field values are set between edit and post, here on the current order record.
    db::MemTable& h = sale.tables.memOrdre;
    h.edit();
    h.setValue("Or_Ku_Id", 55);
    h.setValue("Or_Ku_Navn", QStringLiteral("Snekker Hansen"));
    h.post();
    // Quantities are in thousandths and prices in hundredths: 2000 at 4950 is 2,00 x 49,50 =
    // 99,00. With the hammer at 199,00 the sale comes to 298,00, which is both the payment of
    // 29800 and the amount to collect. Change a line and those two figures must follow.
    sale.line(QStringLiteral("2001"), QStringLiteral("Skruer 4x40"), 2000, 4950);
    sale.line(QStringLiteral("2002"), QStringLiteral("Hammer"), 1000, 19900);
    sale.payment(6, QStringLiteral("KREDITT"), 29800);
    sale.facts.toCollect = Money::fromUnits(298);
}

} // namespace

void TestHandOutSlips::goldenSlips_data()
{
    // The column names and types must match the QFETCH calls in the test body, since the lookup is
    // by name at run time.
    QTest::addColumn<bool>("receipt");
    QTest::addColumn<int>("copy");
    QTest::addColumn<QString>("golden");
    QTest::newRow("hand-out slip, copy 1") << false << 1 << "handout_slip_copy1.txt";
    QTest::newRow("hand-out slip, copy 2 with the filing note") << false << 2 << "handout_slip_copy2.txt";
    QTest::newRow("hand-out receipt, copy 1") << true << 1 << "handout_receipt_copy1.txt";
    QTest::newRow("hand-out receipt, copy 2") << true << 2 << "handout_receipt_copy2.txt";
}

void TestHandOutSlips::goldenSlips()
{
    QFETCH(bool, receipt);
    QFETCH(int, copy);
    QFETCH(QString, golden);
    SaleFixture sale;
    handOutCreditSale(sale);
    ReceiptDocuments documents = sale.documents();
    HandOutDocuments handOut(documents);
    // Both documents go through the same checks, so the receipt column only picks which method
    // prints.
    const PrintJob job =
        receipt ? handOut.PrintUtleveringskvittering(copy) : handOut.PrintUtleveringsseddel(copy);
    QVERIFY2(matchesGolden(job.fileText(), golden), qPrintable(golden));
    // One call plays exactly one job, whichever copy number is asked for.
    QCOMPARE(sale.played.size(), 1);
    // Handing out goods on credit takes no cash, so no step of the job may open the drawer, and no
    // receipt file may appear in the sale's folder.
    for (const PrintJob::Step& step : job.steps())
        QVERIFY(step.kind != PrintJob::Kind::OpenDrawer);
    QVERIFY(!QFile::exists(sale.folder.path() + QStringLiteral("/Receipt/3/1000.txt")));
}

void TestHandOutSlips::deliveryListCopies_data()
{
    QTest::addColumn<int>("copies");
    QTest::newRow("default 0: nothing") << 0;
    QTest::newRow("2: the customer's and the requisition's") << 2;
}

void TestHandOutSlips::deliveryListCopies()
{
    QFETCH(int, copies);
    SaleFixture sale;
    handOutCreditSale(sale);
    // The setting is put in place before the documents object is created from the sale.
    sale.settings.DeliveryListCopies = copies;
    ReceiptDocuments documents = sale.documents();
    const QList<PrintJob> printed = HandOutDocuments(documents).PrintDeliveryListCopies();
    QCOMPARE(printed.size(), copies);
    QCOMPARE(sale.played.size(), copies);
    // With 0 copies the list is empty, so indexing it is limited to the row with two. Only the
    // second copy carries the note about stapling it to the customer's requisition.
    if (copies == 2) {
        QVERIFY(!printed.at(0).lines().contains(QStringLiteral("STIFTES SAMMEN MED KUNDENS REKVISISJON")));
        QVERIFY(printed.at(1).lines().contains(QStringLiteral("STIFTES SAMMEN MED KUNDENS REKVISISJON")));
    }
}

void TestHandOutSlips::layoutTwoPrintsTheLineTotalInNineColumns()
{
    SaleFixture sale;
    sale.settings.ReceiptLayout = 2;
    sale.line(QStringLiteral("2001"), QStringLiteral("Skruer 4x40"), 2000, 4950);
    sale.tables.memOrdrelinje.edit();
    // The discount is stored as a Percent inside the variant, not as a plain number. Ten percent
    // off 49,50 gives 44,55, and two of them make 89,10.
    sale.tables.memOrdrelinje.setValue("Ol_Rabatt", QVariant::fromValue(Percent::fromWhole(10)));
    sale.tables.memOrdrelinje.post();
    ReceiptDocuments documents = sale.documents();
    const QStringList lines = HandOutDocuments(documents).PrintUtleveringsseddel(1).lines();
    // QStringList::contains compares whole lines, so the padding between the columns is part of
    // the check. The total takes nine characters, four blanks and then 89,10.
    QVERIFY2(lines.contains(QStringLiteral("    2,00 2001              44,55    89,10")),
             qPrintable(lines.join('\n')));
    // The name stands on a line of its own, padded with blanks to 40 characters.
    QVERIFY(lines.contains(QStringLiteral("Skruer 4x40").leftJustified(40)));
}

void TestHandOutSlips::cancelledLinesArePrintedToo()
{
    SaleFixture sale;
    sale.line(QStringLiteral("2001"), QStringLiteral("Skruer 4x40"), 1000, 4950);
    // The same article with the opposite quantity cancels the first line. Both are then flagged as
    // deleted, and both must still be printed.
    sale.line(QStringLiteral("2001"), QStringLiteral("Skruer 4x40"), -1000, 4950);
    db::MemTable& l = sale.tables.memOrdrelinje;
    // Record numbers start at 0, and the record must be made current before it is edited.
    for (const int row : {0, 1}) {
        l.setRecNo(row);
        l.edit();
        l.setValue("Ol_Deleted", true);
        l.post();
    }
    ReceiptDocuments documents = sale.documents();
    HandOutDocuments handOut(documents);
    for (const QStringList& lines :
         {handOut.PrintUtleveringsseddel(1).lines(), handOut.PrintUtleveringskvittering(1).lines()}) {
        // The lines are joined so that a substring is enough; whatever follows the name on the
        // line is left out of the check.
        QVERIFY(lines.join('\n').contains(QStringLiteral("    1,00 Skruer 4x40")));
        QVERIFY(lines.join('\n').contains(QStringLiteral("   -1,00 Skruer 4x40")));
    }
}

void TestHandOutSlips::signatureOnThePad_data()
{
    // The answer is what the pad callback returns: 7 stands for a stored signature and -1 for a
    // cancelled one. The type differs between slip and receipt.
    QTest::addColumn<bool>("receipt");
    QTest::addColumn<qint64>("answer");
    QTest::addColumn<bool>("signedDigitally");
    QTest::addColumn<int>("type");
    QTest::newRow("slip signed") << false << qint64(7) << true << int(sitCustomerSignedDeliveryList);
    QTest::newRow("slip cancelled on the pad")
        << false << qint64(-1) << false << int(sitCustomerSignedDeliveryList);
    QTest::newRow("receipt signed") << true << qint64(7) << true << int(sitCustomerSignedPackingList);
    QTest::newRow("receipt cancelled on the pad")
        << true << qint64(-1) << false << int(sitCustomerSignedPackingList);
}

void TestHandOutSlips::signatureOnThePad()
{
    QFETCH(bool, receipt);
    QFETCH(qint64, answer);
    QFETCH(bool, signedDigitally);
    QFETCH(int, type);
    SaleFixture sale;
    handOutCreditSale(sale);
    sale.settings.SignaturePadEnabled = true;
    QList<QPair<int, qint64>> asked;
    DocumentServices services = sale.services();
    // Records each request and returns the row's answer. It captures locals by reference, so it
    // may only be called while this test body runs.
    services.captureSignature = [&](TSignatureType t, qint64 orId) {
        asked.append({int(t), orId});
        return answer;
    };
    ReceiptDocuments documents(sale.tables, sale.shop, sale.settings, services, sale.facts);
    HandOutDocuments handOut(documents);
    // Copy 1 is printed before copy 2, and the single expected request below depends on both
    // having run.
    const QStringList first =
        (receipt ? handOut.PrintUtleveringskvittering(1) : handOut.PrintUtleveringsseddel(1)).lines();
    const QStringList second =
        (receipt ? handOut.PrintUtleveringskvittering(2) : handOut.PrintUtleveringsseddel(2)).lines();
    // Two prints, one request: the pad is asked for one copy only, with the order number 1000.
    QCOMPARE(asked, (QList<QPair<int, qint64>>{{type, 1000}}));
    // Copy 1 has either the digital mark or the line for a handwritten signature, never both. Copy
    // 2 keeps the handwritten line even when the customer signed on the pad.
    QCOMPARE(first.contains(QStringLiteral("       ** Signert digitalt **          ")), signedDigitally);
    QCOMPARE(first.contains(QStringLiteral("          KUNDENS SIGNATUR        ")), !signedDigitally);
    QVERIFY(second.contains(QStringLiteral("          KUNDENS SIGNATUR        ")));
}

// The Q_OBJECT class lives in a source file, so moc's output is included below, after the class is
// complete.
LUMORA_GUILESS_TEST_MAIN(TestHandOutSlips)
#include "tst_handoutslips.moc"
