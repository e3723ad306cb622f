/*
 * Checks which documents follow a sale, in what order, and whether the receipt printer is
 * disabled. Facts go into SalePrintPlan::make, and the plan comes back as one line of text that
 * the data rows can spell out. Further tests cover the question put to the cashier, a document
 * that throws while the plan runs, and how readPayments derives the tender facts from payment
 * rows. A ScriptedPrompter plays the user: expectations are set before the call, and problems()
 * must be empty afterwards.
 */
#include "documents/SalePrintPlan.h"
#include "frame/Exception.h"
#include "frame/Money.h"
#include "sales/ReceiptTables.h"
#include "support/main/TestMain.h"
#include "support/ScriptedPrompter.h"

#include <QTest>

Q_DECLARE_METATYPE(PrintPlanFacts)

class TestPrintPlan : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void documentsAfterASale_data();
    void documentsAfterASale();
    void askedModeAnsweredNo();
    void aFailedDocumentDoesNotStopTheNext();
    void theTendersOfThePayments_data();
    void theTendersOfThePayments();
};

namespace {

// The other facts keep their defaults, and the rows depend on them. The terminal backup rows, for
// example, expect a copy without setting AdditionalCopyIfBankOffline, so that one has to default
// to true.
PrintPlanFacts planSaved()
{
    PrintPlanFacts facts;
    facts.saved = true;
    return facts;
}

// Writes the plan as a prefix for printerDisabled and the document names in plan order. A copy
// number above 0 is appended to the name, so copy 2 of PackingSlipA4 reads PackingSlipA42.
QString planText(const SalePrintPlan& plan)
{
    QStringList names;
    for (const PlannedDocument& d : plan.documents) {
        // Indexed by the enum's integer value, so the order here must follow SaleDocument. An
        // enumerator added in the middle shifts the names, and one added at the end reads past the
        // array until a name is added.
        static const char* const text[] = {
            "Receipt",        "Copy",          "PackingSlipA4", "PickListA4", "ReceiptA4",
            "HandOutReceipt", "ReturnReceipt", "PayoutReceipt", "GiftCards",  "ChangeProductSlips"};
        QString name = QLatin1String(text[int(d.document)]);
        if (d.copyNumber > 0)
            name += QString::number(d.copyNumber);
        names << name;
    }
    return (plan.printerDisabled ? QStringLiteral("disabled: ") : QStringLiteral("printed: ")) +
           names.join(u' ');
}

// The documents that close the list in the rows for a saved sale, with the leading blank that
// joins them on. The order payment row lacks ReturnReceipt and therefore writes its list out.
const QString tail = QStringLiteral(" ReturnReceipt PayoutReceipt GiftCards ChangeProductSlips");

} // namespace

void TestPrintPlan::documentsAfterASale_data()
{
    QTest::addColumn<PrintPlanFacts>("facts");
    QTest::addColumn<QString>("expected");
    // The facts are copied into a row and then changed further, so a row inherits what the rows
    // above it set until planSaved() starts afresh. Moving or inserting a row can change what
    // later rows test.
    PrintPlanFacts f = planSaved();
    f.PrintReceiptMode = 2;
    // The receipt stays in the plan here; only printerDisabled tells that it does not reach the
    // paper.
    QTest::newRow("bank card only, mode 2: no receipt") << f << "disabled: Receipt" + tail;
    f.tenderNeedsReceipt = true;
    QTest::newRow("with cash: receipt") << f << "printed: Receipt" + tail;
    f.creditTypeTender = true;
    f.PackinglistCopies = 2;
    QTest::newRow("tender 6, mode 2: receipt and hand-out copies")
        << f << "printed: Receipt HandOutReceipt1 HandOutReceipt2" + tail;
    // The credit tender and the two copies still stand from the row above. The format alone turns
    // the hand-out receipts into A4 packing slips.
    f.PackinglistFormat = 1;
    QTest::newRow("tender 6, A4 packing slips")
        << f << "printed: Receipt PackingSlipA41 PackingSlipA42" + tail;
    f = planSaved();
    f.tenderNeedsReceipt = true;
    f.giftCardTender = true;
    QTest::newRow("gift card: one copy") << f << "printed: Receipt Copy" + tail;
    // The gift card tender is still set, and the list still holds a single Copy. Compare the two
    // terminals in backup below, where the copies do add up to two.
    f.hasReturnLines = true;
    QTest::newRow("return paid back with a gift card: exactly one copy")
        << f << "printed: Receipt Copy" + tail;
    f.giftCardTender = false;
    f.Or_Status = 1;
    QTest::newRow("cancelled sale with return lines: no copy") << f << "printed: Receipt" + tail;
    f = planSaved();
    f.pointBackup = true;
    QTest::newRow("terminal backup: one more copy") << f << "printed: Receipt Copy" + tail;
    f.baxiBackup = true;
    QTest::newRow("both terminals in backup") << f << "printed: Receipt Copy Copy" + tail;
    f.AdditionalCopyIfBankOffline = false;
    QTest::newRow("backup without the setting") << f << "printed: Receipt" + tail;
    f = planSaved();
    // With format 2 the packing slip comes without a credit type tender. The pick list and the A4
    // receipt appear in the same row, where their form names are filled in.
    f.PackinglistFormat = 2;
    f.PackinglistCopies = 1;
    f.PickListFormName = QStringLiteral("Plukk");
    f.ReceiptFormName = QStringLiteral("A4");
    QTest::newRow("A4 documents for every sale")
        << f << "printed: Receipt PackingSlipA41 PickListA4 ReceiptA4" + tail;
    f.ReceiptA4CopyOnly = true;
    f.LumoraInternetOrderPaymentOnly = true;
    QTest::newRow("A4 receipt as copy only, order payment only")
        << f
        << QStringLiteral(
               "printed: Receipt PackingSlipA41 PickListA4 PayoutReceipt GiftCards ChangeProductSlips");
    f = planSaved();
    // An unsaved sale gives an empty plan even though the tender needs a receipt, which leaves
    // only the prefix in the text.
    f.saved = false;
    f.tenderNeedsReceipt = true;
    QTest::newRow("save failed: nothing printed") << f << "printed: ";
}

void TestPrintPlan::documentsAfterASale()
{
    QFETCH(PrintPlanFacts, facts);
    QFETCH(QString, expected);
    ScriptedPrompter prompter;
    QCOMPARE(planText(SalePrintPlan::make(facts, prompter)), expected);
    // No question is scripted for these rows, so the plan has to be made without asking.
    QCOMPARE(prompter.problems(), QString());
}

// In mode 1 the cashier is asked. A no disables the printer only when no tender needs a receipt;
// with such a tender the same answer leaves the printer on and sets OverridePrintReceiptMode.
void TestPrintPlan::askedModeAnsweredNo()
{
    ScriptedPrompter prompter;
    prompter.expectQuestion(QStringLiteral("Skal kvittering skrives ?"), false);
    PrintPlanFacts facts = planSaved();
    facts.PrintReceiptMode = 1;
    QVERIFY(SalePrintPlan::make(facts, prompter).printerDisabled);
    // Scripted a second time because the second call to make asks again.
    prompter.expectQuestion(QStringLiteral("Skal kvittering skrives ?"), false);
    facts.tenderNeedsReceipt = true;
    const SalePrintPlan cash = SalePrintPlan::make(facts, prompter);
    QVERIFY(!cash.printerDisabled);
    QVERIFY(cash.OverridePrintReceiptMode);
    QCOMPARE(prompter.problems(), QString());
}

void TestPrintPlan::aFailedDocumentDoesNotStopTheNext()
{
    ScriptedPrompter prompter;
    prompter.expectMessage(QStringLiteral("Printeren svarer ikke"));
    const SalePrintPlan plan = SalePrintPlan::make(planSaved(), prompter);
    QStringList ran;
    // Only two of the planned documents get a printer. The run has to pass over the ones without
    // an entry and still reach the gift cards, which come after the failing receipt.
    QMap<SaleDocument, std::function<void(int)>> printers;
    printers[SaleDocument::Receipt] = [&](int) {
        ran << "receipt";
        // The exception must end up as the message scripted above and must not leave run().
        throw Exception(QStringLiteral("Printeren svarer ikke"));
    };
    printers[SaleDocument::GiftCards] = [&](int) { ran << "gift cards"; };
    plan.run(printers, 1000, nullptr, prompter);
    QCOMPARE(ran, (QStringList{"receipt", "gift cards"}));
    QCOMPARE(prompter.problems(), QString());
}

void TestPrintPlan::theTendersOfThePayments_data()
{
    QTest::addColumn<QList<int>>("tenders");
    QTest::addColumn<QList<int>>("amounts");
    // The words stand in the order the test collects them: receipt, gift, credit. An empty text
    // means that none of the three facts was set.
    QTest::addColumn<QString>("expected"); // receipt needed, gift card, credit type
    QTest::newRow("cash") << QList<int>{1} << QList<int>{100} << "receipt";
    QTest::newRow("bank card") << QList<int>{2} << QList<int>{100} << "";
    // Cash alone needs a receipt, but a cash row with amount 0 does not count as a tender used.
    QTest::newRow("bank card and a cash row of 0") << QList<int>{2, 1} << QList<int>{100, 0} << "";
    QTest::newRow("bank card and rounding") << QList<int>{2, 100} << QList<int>{100, 1} << "receipt";
    QTest::newRow("mobile 19 and purse 14") << QList<int>{19, 14} << QList<int>{50, 50} << "";
    QTest::newRow("gift card 4") << QList<int>{4} << QList<int>{100} << "receipt gift";
    QTest::newRow("old gift card 7") << QList<int>{7} << QList<int>{100} << "receipt gift";
    // The amounts 100 and -100 cancel out, so the gift card fact is off, while the receipt is
    // still needed.
    QTest::newRow("gift card paid and given back") << QList<int>{4, 4} << QList<int>{100, -100} << "receipt";
    QTest::newRow("credit 6") << QList<int>{6} << QList<int>{100} << "receipt credit";
    // Credit type and receipt are separate facts: tender 9 sets only the first, tenders 6 and 12
    // set both.
    QTest::newRow("chain card 9") << QList<int>{9} << QList<int>{100} << "credit";
    QTest::newRow("12") << QList<int>{12} << QList<int>{100} << "receipt credit";
}

void TestPrintPlan::theTendersOfThePayments()
{
    QFETCH(QList<int>, tenders);
    QFETCH(QList<int>, amounts);
    QFETCH(QString, expected);
    ReceiptTables tables;
    db::MemTable& p = tables.memBetalingTransaksjon;
    // The amounts are read by the index of the tenders, so the two lists of a row must be equally
    // long.
    for (qsizetype i = 0; i < tenders.size(); ++i) {
        p.append();
        p.setValue("Bf_Id", tenders.at(i));
        p.setValue("Belop", QVariant::fromValue(Money::fromUnits(amounts.at(i))));
        p.post();
    }
    PrintPlanFacts facts;
    facts.readPayments(p);
    QStringList found;
    if (facts.tenderNeedsReceipt)
        found << QStringLiteral("receipt");
    if (facts.giftCardTender)
        found << QStringLiteral("gift");
    if (facts.creditTypeTender)
        found << QStringLiteral("credit");
    QCOMPARE(found.join(u' '), expected);
}

LUMORA_GUILESS_TEST_MAIN(TestPrintPlan)
#include "tst_printplan.moc"
