/*
 * Checks the two slips that follow goods taken back: the return receipt and the receipt for money
 * paid to the customer's account. Both are made by ReturnReceipts on top of a ReceiptDocuments,
 * and both come back as an optional job that is empty when the sale gives no reason for the slip.
 * Two helpers build the sales, one paid back in cash and one paid out to an account. The signature
 * tests replace the services for stored and captured signatures, to see which of the two the slip
 * uses.
 */
#include "documents/ReturnReceipts.h"
#include "SaleFixture.h"
#include "support/main/TestMain.h"

#include <QTest>

class TestReturnReceipts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void goldenReturnReceipt();
    void onlyWithReturnLinesAndPaymentScreen_data();
    void onlyWithReturnLinesAndPaymentScreen();
    void payoutReusesAStoredSignature_data();
    void payoutReusesAStoredSignature();
    void payoutWithoutAutomaticReimbursementLeavesLinesToFillIn();
};

namespace {

// A return and a purchase in one sale: -2 at 22,50 is -45,00 and 1 at 35,00 brings it to -10,00.
// The payment states this as -1000 øre, while toCollect is given in whole units.
void goodsReturnSale(SaleFixture& sale)
{
    sale.line(QStringLiteral("1001"), QStringLiteral("Melk lett 1l"), -2000, 2250);
    sale.line(QStringLiteral("1002"), QStringLiteral("Brød grovt"), 1000, 3500);
    sale.payment(1, QStringLiteral("KONTANT"), -1000, true);
    sale.facts.toCollect = Money::fromUnits(-10);
}

// One returned jacket at 999,00, paid out with tender 13. No e-mail is filled in, and the
// signature test relies on that when it expects no such line.
void accountPayoutSale(SaleFixture& sale)
{
    sale.line(QStringLiteral("1001"), QStringLiteral("Jakke"), -1000, 99900);
    db::MemTable& p = sale.tables.memBetalingTransaksjon;
    sale.payment(13, QStringLiteral("TIL KONTO"), -99900);
    // The payment just added is the table's only row, and the payout fields belong on it.
    p.edit();
    p.setValue("UtbetalingNavn", QStringLiteral("Ola Nordmann"));
    p.setValue("UtbetalingKonto", QStringLiteral("12345678901"));
    p.setValue("UtbetalingTelefon", QStringLiteral("99887766"));
    p.post();
}

} // namespace

void TestReturnReceipts::goldenReturnReceipt()
{
    SaleFixture sale;
    goodsReturnSale(sale);
    ReceiptDocuments documents = sale.documents();
    const auto job = ReturnReceipts(documents).PrintReturnReceipt();
    QVERIFY(job.has_value());
    QVERIFY(matchesGolden(job->fileText(), QStringLiteral("return_receipt.txt")));
    QCOMPARE(sale.played.size(), 1);
    // Printing the return receipt also opens the drawer, and the facts of the sale must remember
    // it.
    QVERIFY(sale.facts.DrawerHasBeenOpened);
}

void TestReturnReceipts::onlyWithReturnLinesAndPaymentScreen_data()
{
    QTest::addColumn<bool>("returnLine");
    QTest::addColumn<bool>("deleted");
    QTest::addColumn<bool>("paymentScreen");
    QTest::addColumn<bool>("printed");
    // The first row meets every condition; each of the others breaks just one of them.
    QTest::newRow("return line") << true << false << true << true;
    QTest::newRow("no return line") << false << false << true << false;
    QTest::newRow("deleted return line") << true << true << true << false;
    QTest::newRow("no payment screen") << true << false << false << false;
}

void TestReturnReceipts::onlyWithReturnLinesAndPaymentScreen()
{
    QFETCH(bool, returnLine);
    QFETCH(bool, deleted);
    QFETCH(bool, paymentScreen);
    QFETCH(bool, printed);
    SaleFixture sale;
    sale.line(QStringLiteral("1001"), QStringLiteral("Melk"), returnLine ? -1000 : 1000, 2250);
    // A deleted line stays in the table with its negative quantity and is only marked, so the
    // receipt has to look at the mark as well.
    if (deleted) {
        sale.tables.memOrdrelinje.edit();
        sale.tables.memOrdrelinje.setValue("Ol_Deleted", true);
        sale.tables.memOrdrelinje.post();
    }
    // Set after the line is in place and before the documents are made.
    sale.facts.paymentScreen = paymentScreen;
    ReceiptDocuments documents = sale.documents();
    QCOMPARE(ReturnReceipts(documents).PrintReturnReceipt().has_value(), printed);
    QCOMPARE(sale.played.size(), printed ? 1 : 0);
}

void TestReturnReceipts::payoutReusesAStoredSignature_data()
{
    QTest::addColumn<qint64>("stored");
    QTest::addColumn<int>("captures");
    QTest::newRow("stored signature reused") << qint64(12) << 0;
    // -1 is the answer for no stored signature.
    QTest::newRow("none stored: asked once") << qint64(-1) << 1;
}

void TestReturnReceipts::payoutReusesAStoredSignature()
{
    QFETCH(qint64, stored);
    QFETCH(int, captures);
    SaleFixture sale;
    accountPayoutSale(sale);
    sale.settings.EnableAutomaticReimbursement = true;
    sale.settings.SignaturePadEnabled = true;
    QList<qint64> capturedFor;
    DocumentServices services = sale.services();
    // Answers with the stored id only for the right signature type and for order 1000. A lookup
    // with another type or id would get -1, lead to a capture and break the expected count of 0.
    services.storedSignature = [&](TSignatureType type, qint64 orId) {
        return type == sitCustomerSignedReimbursement && orId == 1000 ? stored : -1;
    };
    // Stored signatures are looked up by order, but a new one is linked to the payment, so the id
    // passed here is recorded and checked below. The 20 returned serves as the new signature's id.
    services.captureSignature = [&](TSignatureType type, qint64 linkTo) {
        if (type == sitCustomerSignedReimbursement)
            capturedFor.append(linkTo);
        return qint64(20);
    };
    ReceiptDocuments documents(sale.tables, sale.shop, sale.settings, services, sale.facts);
    const auto job = ReturnReceipts(documents).PrintPayToCustomerReceipt();
    QVERIFY(job.has_value());
    QCOMPARE(capturedFor.size(), captures);
    if (captures)
        QCOMPARE(capturedFor.first(), 1); // the payout payment's Bt_Id
    const QStringList lines = job->lines();
    for (const QString& expected :
         {QStringLiteral("Kunde.....: Ola Nordmann"), QStringLiteral("Konto.....: 12345678901"),
          QStringLiteral("Telefon...: 99887766"), QStringLiteral("Å utbetale:   999,00"),
          QStringLiteral("JEG AKSEPTERER AT BELØPET UTBETALES")})
        QVERIFY2(lines.contains(expected), qPrintable(expected));
    QVERIFY(!lines.join('\n').contains(QStringLiteral("Epost")));
    // The signature goes on the slip as a bitmap step, so the text lines cannot show it. It must
    // be there whether it was stored or captured.
    const bool image = std::any_of(job->steps().begin(), job->steps().end(),
                                   [](const PrintJob::Step& s) { return s.kind == PrintJob::Kind::Bitmap; });
    QVERIFY(image);
}

// The fixture's settings are left as they are here. The slip then has headings and room for
// handwriting, and it leaves out the customer's name even though the payment holds one.
void TestReturnReceipts::payoutWithoutAutomaticReimbursementLeavesLinesToFillIn()
{
    SaleFixture sale;
    accountPayoutSale(sale);
    ReceiptDocuments documents = sale.documents();
    const QStringList lines = ReturnReceipts(documents).PrintPayToCustomerReceipt()->lines();
    QVERIFY(lines.contains(QStringLiteral("* *       UTBETALING TIL KONTO      * *")));
    QVERIFY(lines.contains(QStringLiteral("        KUNDENS KONTO NUMMER")));
    QVERIFY(lines.contains(QStringLiteral("       SELGERENS SIGNATUR     ")));
    QVERIFY(!lines.join('\n').contains(QStringLiteral("Ola Nordmann")));

    // An ordinary cash sale has no payout payment, so no slip may come out of it.
    SaleFixture noPayout;
    noPayout.line(QStringLiteral("1"), QStringLiteral("Jakke"), 1000, 99900);
    noPayout.payment(1, QStringLiteral("KONTANT"), 99900);
    ReceiptDocuments other = noPayout.documents();
    QVERIFY(!ReturnReceipts(other).PrintPayToCustomerReceipt().has_value());
}

LUMORA_GUILESS_TEST_MAIN(TestReturnReceipts)
#include "tst_returnreceipts.moc"
