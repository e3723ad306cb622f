/*
 * Drives the API goods receipt window from the method chooser to the posted JSON, with a
 * BackOfficePeer answering as the back office. A test lays down the peer's replies, builds a till,
 * waits until the API is reported available and only then presses the chooser's button. Handlers
 * for modal dialogs and the prompter's expected messages have to be registered before the click
 * that brings them up, because that click returns only after they are dealt with. Results are read
 * from the receipt's tables, the printed slip and the request bodies the peer recorded.
 */
#include "BackOfficeStockTill.h"
#include "frame/ui/Tastatur.h"
#include "stock/receipt/TfrmVaremottakAPI.h"
#include "stock/receipt/TfrmVaremottakAPIStart.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"

#include <QApplication>
#include <QBrush>
#include <QComboBox>
#include <QDir>
#include <QJsonArray>
#include <QLabel>
#include <QRadioButton>
#include <QTemporaryDir>

namespace {

// Finds the window by type and visibility, so a receipt that is closed but not yet deleted counts
// as gone. The tests use it both to get hold of the window and, polled for nullptr, to see that an
// approval closed it.
TfrmVaremottakAPI* openApiReceipt()
{
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* receipt = qobject_cast<TfrmVaremottakAPI*>(top); receipt && receipt->isVisible())
            return receipt;
    return nullptr;
}

// In the start dialog: the supplier chosen, then the packing slip's number typed or the list's order kept.
void startWith(int supplier, const QString& despatchAdvice, bool* okEnabled = nullptr)
{
    // The handler runs later, when the dialog is up and startWith has returned, so supplier and
    // despatchAdvice are captured by value. okEnabled is only a pointer: the caller's bool must
    // stay alive until chooseMethod returns.
    whenModal<TfrmVaremottakAPIStart>([supplier, despatchAdvice, okEnabled](TfrmVaremottakAPIStart* start) {
        start->lcLeverandor->setCurrentIndex(supplier);
        // setCurrentIndex alone does not emit activated, which QComboBox keeps for a choice made
        // by the user, so the signal is sent by hand to make the dialog react.
        Q_EMIT start->lcLeverandor->activated(supplier);
        if (!despatchAdvice.isEmpty())
            QTest::keyClicks(start->mePakkseddelNr, despatchAdvice);
        // Read before the click on OK, which ends the dialog.
        if (okEnabled)
            *okEnabled = start->btnOK->isEnabled();
        start->btnOK->click();
    });
}

void scan(TfrmVaremottakAPI* receipt, const QString& number, double quantity)
{
    // The quantity has to be set first, since Return in the number field registers the item with
    // the quantity standing at that moment.
    receipt->fraTastatur->SetQty(quantity);
    receipt->edVa_Id->setText(number);
    QTest::keyClick(receipt->edVa_Id, Qt::Key_Return);
}

const QString approveQuestion = QStringLiteral(
    "Jeg bekrefter at jeg har kontrollert avvik, og godkjenner varemottak (kan ikke omgjøres) ?");
// The whole text is fixed here because the reason after "Feil: " comes from the refusal itself.
// The test with a dropped posting can match only the part before it.
const QString refusedText =
    QStringLiteral("Klarte ikke å oppdatere varemottaket. Prøv igjen senere. Feil: Lumora "
                   "svarte at varemottaket ikke ble registrert");

} // namespace

// "Varemottak (ny metode)" of the method chooser: a delivery the back office knows, found by its packing slip
// or in the supplier's order list, counted and reported to the back office.
class TestDbGoodsReceiptApiProgram : public QObject
{
    Q_OBJECT

private:
    // Shared by the tests: started once, reset before each. The exact numbers of recorded postings
    // checked below depend on that reset.
    BackOfficePeer api_;

    // A failed QVERIFY returns only from the function it stands in. The test is then marked as
    // failed, but the code that called tell goes on.
    void tell(const QString& route, const QString& fixture) { QVERIFY(tellReply(api_, route, fixture)); }

private Q_SLOTS:
    void initTestCase() { QVERIFY(api_.start(QStringLiteral("12_3"), QStringLiteral("hemmelig"))); }
    void init()
    {
        // The reset comes before the supplier reply, so that the reply belongs to the test about
        // to run. The start dialog needs it to fill its supplier list.
        QVERIFY(api_.reset());
        tell(QStringLiteral("Supplier/Query"), QStringLiteral("goodsreceipt/Supplier/Query-Candidates"));
    }
    void cleanup()
    {
        // This also runs after a test that stopped at a failed check with its receipt still open,
        // which the next test's openApiReceipt could otherwise find. Hidden receipts are deleted
        // too, as visibility is not asked for.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (qobject_cast<TfrmVaremottakAPI*>(top))
                delete top;
    }

    void aPackingSlipIsCountedPrintedAndPosted()
    {
        // Must be in place before the start dialog's OK, which is when the candidates are asked
        // for with the packing slip's number.
        tell(QStringLiteral("GoodsReceipt/QueryGoodsReceiptCandidates"),
             QStringLiteral("goodsreceipt/GoodsReceipt/QueryGoodsReceiptCandidates-DespatchAdvice"));
        BackOfficeStockTill till(api_);
        QTRY_VERIFY_WITH_TIMEOUT(till.dataModule->IsLumoraApiAvailable(), HangGuardMs);
        till.prompter.expectMessage(QStringLiteral("Dette varemottaket har kundebestillinger"));
        bool okEnabled = false;
        startWith(0, QStringLiteral("PS-2001"), &okEnabled);
        // Returns only after the start dialog has been handled, so okEnabled is filled in and the
        // receipt is open on the next lines.
        till.chooseMethod(QStringLiteral("btnVaremottakNy"));
        QVERIFY(okEnabled);
        TfrmVaremottakAPI* receipt = openApiReceipt();
        QVERIFY(receipt);
        const ApiGoodsReceiptTables& tables = receipt->Tables();
        QCOMPARE(tables.VM_ID(), 4711);
        QCOMPARE(tables.LineCount(), 2);
        // A delivery found by its packing slip arrives with its counts filled in: six here before
        // anything is scanned. The order list route below starts with no count instead.
        QCOMPARE(tables.ReceivedAt(0), Quantity::fromUnits(6));
        scan(receipt, QStringLiteral("2001"), 1);
        QCOMPARE(tables.ReceivedAt(1), Quantity::fromUnits(5));

        receipt->btnPrint->click();
        // Latin-1 turns every printed byte into one character, so the text can be searched even
        // with printer control bytes around it.
        const QString slip = QString::fromLatin1(till.printed());
        QVERIFY2(slip.contains(QStringLiteral("Ordre 3301, 28.02.2026")), qPrintable(slip));
        QVERIFY(slip.contains(QStringLiteral("Ola Hansen")));
        // The rest is ordered less delivered: 4,00 - 1,00 = 3,00. The total further down is the
        // sum of the two lines' counts, 6 + 5 = 11,00.
        QVERIFY(slip.contains(QStringLiteral("Best.:  4,00, Lev.:  1,00, Rest:  3,00")));
        QVERIFY2(!slip.contains(QStringLiteral("3302")), "a delivered order is not printed");
        QVERIFY(slip.contains(QStringLiteral("Totalt: 11,00 enheter. 2 varelinjer")));

        // The second argument is the answer given. With true the posting goes ahead, and the
        // message after it is expected in that order.
        till.prompter.expectQuestion(approveQuestion, true);
        till.prompter.expectMessage(QStringLiteral("Varemottaket er registrert"));
        receipt->btnAccept->click();
        QTRY_VERIFY_WITH_TIMEOUT(!openApiReceipt(), HangGuardMs);
        const QList<QJsonObject> posted = bodiesOf(api_, QStringLiteral("GoodsReceipt/PostGoodsReceipt"));
        QCOMPARE(posted.size(), 1);
        const QJsonArray lines = posted.first().value(QStringLiteral("lines")).toArray();
        QCOMPARE(lines.size(), 2);
        // The first line came with the packing slip and carries three ids: the order, the order
        // line and the goods receipt line. The key "purchasOrderGoodsReceiptLineId" is spelled
        // this way in the JSON and must be matched as it stands.
        const QJsonObject milk = lines.at(0).toObject();
        QCOMPARE(milk.value(QStringLiteral("purchaseOrderId")).toInt(), 4711);
        QCOMPARE(milk.value(QStringLiteral("purchaseOrderLineId")).toInt(), 901);
        QCOMPARE(milk.value(QStringLiteral("purchasOrderGoodsReceiptLineId")).toInt(), 8101);
        QCOMPARE(milk.value(QStringLiteral("productItemId")).toString(), QString("1001"));
        QCOMPARE(milk.value(QStringLiteral("receivedCount")).toDouble(), 6.0);
        QCOMPARE(milk.value(QStringLiteral("controlledCount")).toDouble(), 6.0);
        const QJsonObject umbrella = lines.at(1).toObject();
        // A line without a goods receipt line id leaves the key out altogether; it is not sent as
        // null or zero.
        QVERIFY(!umbrella.contains(QStringLiteral("purchasOrderGoodsReceiptLineId")));
        QCOMPARE(umbrella.value(QStringLiteral("receivedCount")).toDouble(), 5.0);
        const QList<QJsonObject> asked =
            bodiesOf(api_, QStringLiteral("GoodsReceipt/QueryGoodsReceiptCandidates"));
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().value(QStringLiteral("supplierId")).toInt(), 7);
        QCOMPARE(asked.first().value(QStringLiteral("internalCustomerId")).toInt(), 5012);
        // Compared as a QJsonValue, so a missing key or a value of another type fails as well as
        // false does.
        QCOMPARE(bodiesOf(api_, QStringLiteral("Supplier/Query"))
                     .first()
                     .value(QStringLiteral("candidateForGoodsReceipt")),
                 QJsonValue(true));
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    // A refusal is an answer: the receipt stays open with its counts and can be approved again
    // straight away. Only the accepted second posting closes it and reports it as registered.
    void aRefusedPostingFromTheOrderListIsNotReportedRegisteredUntilAccepted()
    {
        tell(QStringLiteral("GoodsReceipt/QueryGoodsReceiptCandidates"),
             QStringLiteral("goodsreceipt/GoodsReceipt/QueryGoodsReceiptCandidates-PurchaseOrders"));
        tell(QStringLiteral("GoodsReceipt/PostGoodsReceipt"),
             QStringLiteral("goodsreceipt/GoodsReceipt/PostGoodsReceipt-Refused"));
        BackOfficeStockTill till(api_);
        QTRY_VERIFY_WITH_TIMEOUT(till.dataModule->IsLumoraApiAvailable(), HangGuardMs);
        bool listRoute = false;
        // Written out instead of calling startWith, because the state of the radio buttons has to
        // be read while the dialog is open. The result goes into listRoute and is verified
        // outside: a QVERIFY failing in here would leave the handler before OK is clicked, and the
        // dialog would stay up.
        whenModal<TfrmVaremottakAPIStart>([&listRoute](TfrmVaremottakAPIStart* start) {
            start->lcLeverandor->setCurrentIndex(1);
            Q_EMIT start->lcLeverandor->activated(1);
            // For this supplier the dialog itself picks the order list, switches the packing slip
            // choice off and has order 5120 selected, so OK is enabled with nothing typed.
            listRoute = start->rbBestilling->isChecked() && !start->rbPakkseddel->isEnabled() &&
                        start->btnOK->isEnabled() && start->PurchaseOrderId() == 5120;
            start->btnOK->click();
        });
        till.chooseMethod(QStringLiteral("btnVaremottakNy"));
        QVERIFY(listRoute);
        TfrmVaremottakAPI* receipt = openApiReceipt();
        QVERIFY(receipt);
        QVERIFY2(receipt->Tables().memVareMottakLinje.valueAt(0, 3).isNull(), "not counted until scanned");
        // The count goes from null to 8, so a line not yet counted is taken as having nothing
        // received.
        scan(receipt, QStringLiteral("1001"), 8);
        QCOMPARE(receipt->Tables().ReceivedAt(0), Quantity::fromUnits(8));
        till.prompter.expectQuestion(approveQuestion, true);
        till.prompter.expectMessage(refusedText);
        receipt->btnAccept->click();
        // The pointer is compared, not just the visibility: it must be the same window and not a
        // new one opened in its place.
        QCOMPARE(openApiReceipt(), receipt);
        QCOMPARE(receipt->Tables().ReceivedAt(0), Quantity::fromUnits(8));
        QVERIFY(receipt->btnAccept->isEnabled());

        // Replaces the refusing reply, and so has to come before the next click on btnAccept.
        QVERIFY(tellReply(api_, QStringLiteral("GoodsReceipt/PostGoodsReceipt"),
                          QStringLiteral("backoffice/GoodsReceipt/PostGoodsReceipt")));
        // The approval is asked for again at each try. No question about a possible earlier
        // registration is expected, unlike after a posting that got no answer.
        till.prompter.expectQuestion(approveQuestion, true);
        till.prompter.expectMessage(QStringLiteral("Varemottaket er registrert"));
        receipt->btnAccept->click();
        QTRY_VERIFY_WITH_TIMEOUT(!openApiReceipt(), HangGuardMs);
        const QList<QJsonObject> posted = bodiesOf(api_, QStringLiteral("GoodsReceipt/PostGoodsReceipt"));
        // The peer records the refused posting too, which gives two; last() is the accepted one.
        QCOMPARE(posted.size(), 2);
        const QJsonObject line = posted.last().value(QStringLiteral("lines")).toArray().first().toObject();
        QCOMPARE(line.value(QStringLiteral("purchaseOrderId")).toInt(), 5120);
        QCOMPARE(line.value(QStringLiteral("purchaseOrderLineId")).toInt(), 9501);
        QVERIFY(!line.contains(QStringLiteral("purchasOrderGoodsReceiptLineId")));
        QCOMPARE(line.value(QStringLiteral("receivedCount")).toDouble(), 8.0);
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    void withoutADeliveryNothingCanBeApproved()
    {
        BackOfficeStockTill till(api_);
        QTRY_VERIFY_WITH_TIMEOUT(till.dataModule->IsLumoraApiAvailable(), HangGuardMs);
        // Cancelling the start dialog still leaves a receipt window open, only with no delivery
        // behind it.
        whenModal<TfrmVaremottakAPIStart>([](TfrmVaremottakAPIStart* start) { start->btnCancel->click(); });
        till.chooseMethod(QStringLiteral("btnVaremottakNy"));
        TfrmVaremottakAPI* receipt = openApiReceipt();
        QVERIFY(receipt);
        scan(receipt, QStringLiteral("1001"), 2);
        // The scanned line was taken in, so the disabled approval below is due to the lacking
        // delivery and not to an empty receipt.
        QCOMPARE(receipt->Tables().LineCount(), 1);
        QVERIFY(!receipt->btnAccept->isEnabled());
        QVERIFY(bodiesOf(api_, QStringLiteral("GoodsReceipt/PostGoodsReceipt")).isEmpty());
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    // Without an answer nobody knows whether the back office registered the delivery. The window
    // remembers this, and the next approval asks a second question before sending, since a blind
    // repeat could register the goods twice.
    void aPostingWithoutAnswerAsksBeforeItIsSentAgain()
    {
        tell(QStringLiteral("GoodsReceipt/QueryGoodsReceiptCandidates"),
             QStringLiteral("goodsreceipt/GoodsReceipt/QueryGoodsReceiptCandidates-DespatchAdvice"));
        QVERIFY(api_.setReply(QJsonObject{{"route", "GoodsReceipt/PostGoodsReceipt"}, {"action", "drop"}}));
        BackOfficeStockTill till(api_);
        QTRY_VERIFY_WITH_TIMEOUT(till.dataModule->IsLumoraApiAvailable(), HangGuardMs);
        till.prompter.expectMessage(QStringLiteral("Dette varemottaket har kundebestillinger"));
        startWith(0, QStringLiteral("PS-2001"));
        till.chooseMethod(QStringLiteral("btnVaremottakNy"));
        TfrmVaremottakAPI* receipt = openApiReceipt();
        QVERIFY(receipt);
        till.prompter.expectQuestion(approveQuestion, true);
        // Only the beginning is compared, since the text after "Feil: " describes the failed
        // transport and is not fixed by the test.
        till.prompter.expectMessageStartingWith(
            QStringLiteral("Klarte ikke å oppdatere varemottaket. Prøv igjen senere. Feil: "));
        receipt->btnAccept->click();
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));

        // The transport may have tried the dropped posting more than once; none is sent from here unasked.
        const qsizetype dropped = bodiesOf(api_, QStringLiteral("GoodsReceipt/PostGoodsReceipt")).size();
        // The peer would now accept a posting. If one were sent in spite of the "no" below, it
        // would show up as a closed receipt and a higher count.
        QVERIFY(tellReply(api_, QStringLiteral("GoodsReceipt/PostGoodsReceipt"),
                          QStringLiteral("backoffice/GoodsReceipt/PostGoodsReceipt")));
        till.prompter.expectQuestion(approveQuestion, true);
        till.prompter.expectQuestion(
            QStringLiteral("Varemottaket er kanskje allerede registrert. Vil du sende likevel?"), false);
        receipt->btnAccept->click();
        QCOMPARE(openApiReceipt(), receipt);
        QCOMPARE(bodiesOf(api_, QStringLiteral("GoodsReceipt/PostGoodsReceipt")).size(), dropped);
        // Third try, with both questions answered yes. The doubt about the first posting is still
        // remembered after the "no".
        till.prompter.expectQuestion(approveQuestion, true);
        till.prompter.expectQuestion(
            QStringLiteral("Varemottaket er kanskje allerede registrert. Vil du sende likevel?"), true);
        till.prompter.expectMessage(QStringLiteral("Varemottaket er registrert"));
        receipt->btnAccept->click();
        QTRY_VERIFY_WITH_TIMEOUT(!openApiReceipt(), HangGuardMs);
        // Counted from dropped because the number of transport tries is not fixed: after one
        // recorded try the total must be 2, after three it must be 4.
        QCOMPARE(bodiesOf(api_, QStringLiteral("GoodsReceipt/PostGoodsReceipt")).size(), dropped + 1);
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    void theHandheldsCountIsReadAndAnUnknownNumberHoldsTheEntry()
    {
        tell(QStringLiteral("GoodsReceipt/QueryGoodsReceiptCandidates"),
             QStringLiteral("goodsreceipt/GoodsReceipt/QueryGoodsReceiptCandidates-DespatchAdvice"));
        QTemporaryDir device;
        QVERIFY(QDir(device.path()).mkpath(QStringLiteral("BACKUP/STRAVIK")));
        const QString dataFile = device.filePath(QStringLiteral("BACKUP/STRAVIK/data.txt"));
        QFile data(dataFile);
        QVERIFY(data.open(QIODevice::WriteOnly));
        // Each row holds an item number and a count. 1001 is on the delivery with six received, so
        // 2 more make 8; 999 is unknown and becomes a third line next to the delivery's two.
        data.write("1001,2\r\n999,3\r\n");
        // Closing writes out QFile's buffer, so that the whole file is on disk when the terminal
        // is read.
        data.close();
        BackOfficeStockTill till(api_, device.path());
        QTRY_VERIFY_WITH_TIMEOUT(till.dataModule->IsLumoraApiAvailable(), HangGuardMs);
        till.prompter.expectMessage(QStringLiteral("Dette varemottaket har kundebestillinger"));
        startWith(0, QStringLiteral("PS-2001"));
        till.chooseMethod(QStringLiteral("btnVaremottakNy"));
        TfrmVaremottakAPI* receipt = openApiReceipt();
        QVERIFY(receipt);
        // The handheld's connection comes up some time after the window opens, so its panel is
        // polled before the read button is used.
        QTRY_COMPARE_WITH_TIMEOUT(receipt->pnlConnection->text(), QString("Koblet til 127.0.0.1"),
                                  HangGuardMs);
        till.prompter.expectMessage(QStringLiteral(
            "Du har varer med ukjent varenummer. Bruk knappene \"Endre linje\" eller \"Slett linje\" "
            "for å korrigere. Må gjøres før du kan registrere flere varer."));
        receipt->btnReadTerminal->click();
        const ApiGoodsReceiptTables& tables = receipt->Tables();
        QCOMPARE(tables.LineCount(), 3);
        QCOMPARE(tables.ReceivedAt(tables.LineOf(QStringLiteral("1001"))), Quantity::fromUnits(8));
        // The file is removed once read, so a second press cannot add the same counts again.
        QVERIFY(!QFile::exists(dataFile));
        QVERIFY(!receipt->btnAccept->isEnabled());
        QCOMPARE(tables.NameAt(2), QString("Ukjent vare. (Skannet varenr.: 999)"));
        // Sorted by number while a line lacks one: the unknown line first, red, and the grid keeps to it.
        const QAbstractItemModel* grid = receipt->dbgOrdrelinje->model();
        const int name = tables.memVareMottakLinje.fieldIndex(QStringLiteral("VML_VA_NAVN"));
        // Grid rows and table records are numbered differently here: the unknown line is record 2
        // but stands in grid row 0.
        QCOMPARE(grid->index(0, name).data().toString(), tables.NameAt(2));
        QCOMPARE(grid->index(1, name).data().toString(), QString("Melk"));
        QCOMPARE(grid->index(0, name).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(Qt::red));
        QCOMPARE(grid->index(0, name).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::white));
        // An ordinary line gives no background at all, leaving its colour to the view.
        QVERIFY(!grid->index(1, name).data(Qt::BackgroundRole).isValid());
        QCOMPARE(tables.memVareMottakLinje.recNo(), 2);
        // Trying to move to the milk line is turned back: the grid's current row returns to 0 and
        // the table stays on record 2 until the unknown line is dealt with.
        receipt->dbgOrdrelinje->setCurrentIndex(grid->index(1, name));
        QCOMPARE(receipt->dbgOrdrelinje->currentIndex().row(), 0);
        QCOMPARE(tables.memVareMottakLinje.recNo(), 2);
        till.prompter.expectMessage(
            QStringLiteral("Du har varelinjer som mangler varenummer. Du kan bruke \"Endre "
                           "linje\" eller \"Slett linje\" for å fikse disse."));
        // Refused while a number is lacking, so the number field stays hidden and editing remains
        // possible.
        receipt->btnNewLine->click();
        QVERIFY(receipt->btnEditLine->isEnabled());
        QVERIFY(!receipt->edVa_Id->isVisible());
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    // The second delivery fails while it is being read. The first must survive whole, so nothing
    // of the new one may reach the tables before all of it has been read.
    void aDeliveryLackingAValueLeavesTheReceiptAsItWas()
    {
        tell(QStringLiteral("GoodsReceipt/QueryGoodsReceiptCandidates"),
             QStringLiteral("goodsreceipt/GoodsReceipt/QueryGoodsReceiptCandidates-DespatchAdvice"));
        BackOfficeStockTill till(api_);
        QTRY_VERIFY_WITH_TIMEOUT(till.dataModule->IsLumoraApiAvailable(), HangGuardMs);
        till.prompter.expectMessage(QStringLiteral("Dette varemottaket har kundebestillinger"));
        startWith(0, QStringLiteral("PS-2001"));
        till.chooseMethod(QStringLiteral("btnVaremottakNy"));
        TfrmVaremottakAPI* receipt = openApiReceipt();
        QVERIFY(receipt);
        // Changed only after the first delivery is loaded, so that the reference button fetches
        // the incomplete one.
        tell(QStringLiteral("GoodsReceipt/QueryGoodsReceiptCandidates"),
             QStringLiteral("goodsreceipt/GoodsReceipt/QueryGoodsReceiptCandidates-LineWithoutName"));
        whenModal<TfrmVaremottakAPIStart>([](TfrmVaremottakAPIStart* start) {
            Q_EMIT start->lcLeverandor->activated(0);
            start->mePakkseddelNr->setText(QStringLiteral("PS-2002"));
            start->btnOK->click();
        });
        till.prompter.expectMessage(QStringLiteral("Invalid operation, TNullable type has no value"));
        receipt->btnReference->click();
        // Order, line count and first name are all still those of PS-2001, with no mix of the two
        // deliveries.
        QCOMPARE(receipt->Tables().VM_ID(), 4711);
        QCOMPARE(receipt->Tables().LineCount(), 2);
        QCOMPARE(receipt->Tables().NameAt(0), QString("Melk"));
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }
};

// The Q_OBJECT class is defined in a source file, so moc's output has to be included here, after
// the class.
LUMORA_TEST_MAIN(TestDbGoodsReceiptApiProgram)
#include "tst_db_goodsreceiptapiprogram.moc"
