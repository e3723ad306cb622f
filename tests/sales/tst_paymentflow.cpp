/*
 * Runs the whole payment action against fakes and checks which steps run, in what order, and what
 * is left behind when one of them fails. The fakes write their calls to one shared recorder, while
 * the flow keeps its own list of steps in StepsRun. A test changes the rig, calls make() to build
 * the flow, then run() once or more. The later tests call run() again on the same flow, because
 * the flow itself remembers where a paid receipt stopped.
 */
#include "frame/Exception.h"
#include "PaymentFlowFakes.h"
#include "support/main/TestMain.h"

#include <QTest>

namespace {

// One receipt of three lines with every stand-in of the payment action.
struct FlowRig
{
    // Initialisers run in the order of declaration: the order is made from the fixture, the fakes
    // take the recorder, and the checks take the order and the dialogs. Moving a member above one
    // it uses would hand over something not yet constructed.
    SalesFixture sale;
    std::unique_ptr<Ordre> ordre = sale.makeOrdre();
    FlowRecorder recorder;
    FlowFakeHost host{recorder};
    ScriptedPaymentScreen screen;
    FlowFakeSave save{recorder};
    FlowFakePrinting printing{recorder};
    FlowFakeCheckDialogs dialogs;
    PaymentChecks checks{PaymentCheckServices{*ordre, dialogs, sale.prompter, nullptr, {}, false}};
    PaymentFlowSettings settings;
    std::unique_ptr<PaymentFlow> flow;

    FlowRig()
    {
        // The host, save and printing fakes get the recorder when they are constructed; the screen
        // gets the same one here, so the calls end up in one list in the order they happened.
        screen.r = &recorder;
        ordre->NewReceipt();
        // Three lines of one piece at 159.00 each, so the receipt comes to 477.00.
        for (const char* product : {"A", "B", "C"}) {
            sale.catalogue.add(QString::fromLatin1(product), 15900);
            SalesFixture::addLine(*ordre, QString::fromLatin1(product), 1000, 15900);
        }
        ordre->CalcTotals();
        settings.TaxFreeEnabled = 1;
        settings.SendGavekortToHost = true;
    }
    // Builds the flow from the rig as it stands, so tests change the settings before calling it. A
    // second call would replace the flow and with it the point a paid receipt resumes from.
    PaymentFlow& make()
    {
        flow = std::make_unique<PaymentFlow>(
            PaymentFlowServices{*ordre, checks, screen, save, printing, host, sale.prompter, nullptr},
            settings);
        return *flow;
    }
    // Runs the action and reduces the outcome to text: empty when it returned, "abort" for EAbort,
    // otherwise the message of the error. EAbort is caught first so that a quiet stop is not
    // mistaken for an error. The flow must exist, so make() comes before it.
    QString run()
    {
        try {
            flow->actiPaymentExecute();
        } catch (const EAbort&) {
            return QStringLiteral("abort");
        } catch (const Exception& e) {
            return e.message();
        }
        return {};
    }
};

// What StepsRun holds after a plain sale. A step is listed even when it has nothing to do:
// CheckInternetOrderStock appears here although the rig's order is not an internet order.
// SaveOrder is the turning point, since a failure in a later step no longer stops the sale.
const QStringList completedSale{"CheckCanSaveOrder",
                                "CheckSagioStatus",
                                "CheckGiftCardValues",
                                "CheckOrderHasItems",
                                "CheckInternetOrderStock",
                                "PaymentScreen",
                                "ProcessSagioPurchase",
                                "MifareTopUp",
                                "SaveOrder",
                                "BookBackOfficeDatabasePayments",
                                "PrintSaleDocuments",
                                "SetRecentOrId",
                                "ShowChangeOnDisplay",
                                "CloseBackOfficeOrder",
                                "HandleTaxFree",
                                "OculosFlagAsUsed",
                                "ShowSurvey",
                                "ClickAndCollectHandOut",
                                "ResetDisplayAndTerminalBackup",
                                "StartGavekortSync",
                                "CloseScreen"};

} // namespace

class TestPaymentFlow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aCompletedSaleRunsEveryStepInOrder()
    {
        FlowRig rig;
        rig.make();
        QCOMPARE(rig.run(), QString());
        QCOMPARE(rig.flow->StepsRun(), completedSale);
        QVERIFY(rig.flow->Completed());
        QVERIFY(!rig.flow->PaidAndUnsaved());
        // The last three of these calls are missing from completedSale: they are clean-up after
        // the steps, so only the recorder shows them. The order is checked too, with the upload
        // mark last.
        QCOMPARE(
            rig.recorder.calls.mid(rig.recorder.calls.size() - 4),
            (QStringList{"CloseScreen", "ClosePurseCardReader", "SetReadyForScan", "MarkReadyForUpload"}));
        QCOMPARE(rig.screen.released, 1);
        QVERIFY(!rig.printing.disabled); // restored after the receipt's own setting
        QVERIFY(rig.host.enabled);
        QCOMPARE(rig.sale.prompter.problems(), QString());
    }

    // A sale of a customer order of its own is saved as the back-office order before the payment screen and
    // completes it after; a payment on an order only pays it.
    void theBackOfficeOrderOfTheSaleIsSavedOnlyForAnOrderOfItsOwn_data()
    {
        QTest::addColumn<bool>("paymentOnly");
        QTest::addColumn<QStringList>("orderSteps");
        QTest::newRow("a customer order of its own")
            << false
            << QStringList{"SaveApiOrder", "CompleteLumoraInternetOrderPayment",
                           "ReplaceLinesByOrderPayment"};
        QTest::newRow("a payment on an order") << true << QStringList{"AddLumoraOrderPayment"};
    }
    void theBackOfficeOrderOfTheSaleIsSavedOnlyForAnOrderOfItsOwn()
    {
        QFETCH(bool, paymentOnly);
        QFETCH(QStringList, orderSteps);
        FlowRig rig;
        rig.ordre->LumoraInternetOrderPaymentMode = true;
        rig.ordre->LumoraInternetOrderPaymentOnly = paymentOnly;
        rig.make();
        QCOMPARE(rig.run(), QString());
        // The recorder holds many other calls, so only these four are picked out, in the order
        // they were made. A missing, extra or misplaced one then makes the comparison fail.
        const QStringList orderCalls{"SaveApiOrder", "CompleteLumoraInternetOrderPayment",
                                     "AddLumoraOrderPayment", "ReplaceLinesByOrderPayment"};
        QStringList called;
        for (const QString& call : rig.recorder.calls)
            if (orderCalls.contains(call))
                called << call;
        QCOMPARE(called, orderSteps);
    }

    void aCancelledPaymentSavesNothingAndMarksTheUpload()
    {
        FlowRig rig;
        rig.screen.complete = false;
        // The customer has handed over 100 of the 477 when the clerk leaves the screen. Money
        // tendered this way must not make the receipt count as paid, which the last check of the
        // test confirms.
        rig.screen.tendered = Money::fromUnits(100);
        rig.make();
        QCOMPARE(rig.run(), QString());
        QCOMPARE(rig.flow->StepsRun().last(), QStringLiteral("PaymentScreen"));
        QVERIFY(!rig.recorder.calls.contains("SaveOrder"));
        QVERIFY(!rig.recorder.calls.contains("CloseScreen"));
        // A cancel returns normally and still marks the upload, unlike an error that leaves the
        // action.
        QCOMPARE(rig.recorder.calls.count("MarkReadyForUpload"), 1);
        QCOMPARE(rig.recorder.calls.count("SetReadyForScan"), 2);
        QVERIFY(!rig.flow->PaidAndUnsaved());
    }

    void aFailureAtEachStep_data()
    {
        // Each row names one failing step and what must follow. Before the payment the error
        // escapes and the screen never opens. Between payment and save it escapes too, but the
        // receipt is then paid and unsaved. After the save nothing escapes and the screen is
        // closed as usual.
        QTest::addColumn<QString>("failing");
        QTest::addColumn<QString>("escapes"); // what the action raises; empty when it goes on
        QTest::addColumn<bool>("paymentOpened");
        QTest::addColumn<bool>("paidAndUnsaved");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("fiscal check before payment")
            << "CheckCanSaveOrder"
            << "feil i CheckCanSaveOrder" << false << false << false << "";
        QTest::newRow("purse-card debit") << "ProcessSagioPurchase"
                                          << "feil i ProcessSagioPurchase" << true << true << false << "";
        QTest::newRow("Mifare top-up") << "MifareTopUp"
                                       << "feil i MifareTopUp" << true << true << false << "";
        // After the save the sale is saved: a failure is told and the sale moves on.
        QTest::newRow("back-office booking after the save, shown")
            << "BookBackOfficeDatabasePayments"
            << "" << true << false << true << "feil i BookBackOfficeDatabasePayments";
        QTest::newRow("back-office order closed after printing, shown")
            << "CloseBackOfficeOrder"
            << "" << true << false << true << "feil i CloseBackOfficeOrder";
        // An empty last column means that no message is expected, so this failure must pass
        // without the clerk being told.
        QTest::newRow("tax-free, logged") << "HandleTaxFree"
                                          << "" << true << false << true << "";
        QTest::newRow("coupon used, logged") << "OculosFlagAsUsed"
                                             << "" << true << false << true << "";
        QTest::newRow("survey, silent") << "ShowSurvey"
                                        << "" << true << false << true << "";
        QTest::newRow("gift-card upload, shown") << "StartGavekortSync"
                                                 << "" << true << false << true << "feil i StartGavekortSync";
    }
    void aFailureAtEachStep()
    {
        QFETCH(QString, failing);
        QFETCH(QString, escapes);
        QFETCH(bool, paymentOpened);
        QFETCH(bool, paidAndUnsaved);
        QFETCH(bool, closed);
        QFETCH(QString, shown);
        FlowRig rig;
        // The fake raises "feil i " followed by the step's name, which is the text the rows expect
        // either to escape or to be shown.
        rig.recorder.failOn.insert(failing);
        // The message has to be announced to the prompter before the flow runs.
        if (!shown.isEmpty())
            rig.sale.prompter.expectMessage(shown);
        rig.make();
        QCOMPARE(rig.run(), escapes);
        QCOMPARE(rig.screen.opened, paymentOpened ? 1 : 0);
        QCOMPARE(rig.flow->PaidAndUnsaved(), paidAndUnsaved);
        QCOMPARE(rig.recorder.calls.contains("CloseScreen"), closed);
        // An escaped error leaves only the clean-up: no upload mark, the screen enabled again.
        QCOMPARE(rig.recorder.calls.contains("MarkReadyForUpload"), escapes.isEmpty());
        QVERIFY(rig.host.enabled);
        QCOMPARE(rig.sale.prompter.problems(), QString());
    }

    void aPaidReceiptWhoseSaveFailedIsKeptAndSavedOnTheNextRun()
    {
        FlowRig rig;
        // The save reports failure through its result and raises nothing itself; the flow turns
        // that into an abort.
        rig.save.result = false;
        rig.make();
        QCOMPARE(rig.run(), QStringLiteral("abort"));
        QVERIFY(rig.flow->PaidAndUnsaved());
        QVERIFY(!rig.recorder.calls.contains("PrintSaleDocuments"));
        // Counted after the failed save and compared again after the second run, so a payment row
        // that is lost or booked twice would be noticed.
        const int payments = rig.ordre->tables.memBetalingTransaksjon.recordCount();
        QCOMPARE(payments, 2);

        rig.save.result = true;
        // Cleared so that CloseScreen below can only come from the second run.
        rig.recorder.calls.clear();
        QCOMPARE(rig.run(), QString());
        QCOMPARE(rig.screen.opened, 1); // the money is not asked for again
        // The second run begins at the save, skipping the checks and the payment. It also shows
        // that StepsRun starts afresh for each run.
        QCOMPARE(rig.flow->StepsRun().first(), QStringLiteral("SaveOrder"));
        QCOMPARE(rig.ordre->tables.memBetalingTransaksjon.recordCount(), payments);
        QVERIFY(rig.recorder.calls.contains("CloseScreen"));
        QVERIFY(!rig.flow->PaidAndUnsaved());
    }

    void aVoucherRedeemedMeanwhileOpensThePaymentScreenAgainForItsShare()
    {
        FlowRig rig;
        // The first save fails and the second succeeds, both within one run. With a redeemed row
        // reported, the flow goes back to the payment screen instead of aborting as it does for a
        // plain failed save.
        rig.save.results = {false, true};
        rig.save.ordre = rig.ordre.get();
        rig.save.redeemedRows = 1;
        rig.make();
        QCOMPARE(rig.run(), QString());
        // Opened once for the whole receipt and once more for the share that the redeemed voucher
        // no longer covers.
        QCOMPARE(rig.screen.opened, 2);
        QCOMPARE(rig.recorder.calls.count("SaveOrder"), 2);
        // The purse card and the top-up ran once, on the first payment.
        QCOMPARE(rig.recorder.calls.count("ProcessSagioPurchase"), 1);
        QVERIFY(rig.recorder.calls.contains("CloseScreen"));
        QVERIFY(!rig.flow->PaidAndUnsaved());
    }

    void aPaidReceiptLeftOnThePaymentScreenStaysLockedUntilItsShareIsPaid()
    {
        FlowRig rig;
        rig.save.result = false;
        rig.save.ordre = rig.ordre.get();
        rig.save.redeemedRows = 1;
        // The clerk leaves the screen that opened again with "Tilbake".
        rig.screen.completions = {true, false};
        rig.make();
        // Leaving the screen is no error, so the run ends without a message even though the
        // receipt is still unsaved.
        QCOMPARE(rig.run(), QString());
        QCOMPARE(rig.screen.opened, 2);
        QVERIFY(rig.flow->PaidAndUnsaved());
        // PaymentDue tells this state apart from a plain failed save: the next run has to start at
        // the payment screen and not at the save.
        QVERIFY(rig.flow->PaymentDue());

        // The next opening is the third, beyond the two scripted above, so its outcome is set
        // here.
        rig.screen.complete = true;
        rig.save.result = true;
        rig.recorder.calls.clear();
        QCOMPARE(rig.run(), QString());
        QCOMPARE(rig.screen.opened, 3);
        // Only the missing share is asked for before the save; the checks that come before a first
        // payment are not run again.
        QCOMPARE(rig.flow->StepsRun().mid(0, 2), (QStringList{"PaymentScreen", "SaveOrder"}));
        QVERIFY(!rig.flow->PaidAndUnsaved());
    }

    void theResumePointBelongsToThePaidReceiptOnly()
    {
        FlowRig rig;
        rig.save.result = false;
        rig.make();
        QCOMPARE(rig.run(), QStringLiteral("abort"));
        QVERIFY(rig.flow->PaidAndUnsaved());

        // A new receipt on the same order object and the same flow. If the old resume point still
        // applied, this receipt would go straight to the save without being paid.
        rig.ordre->NewReceipt();
        SalesFixture::addLine(*rig.ordre, QStringLiteral("A"), 1000, 15900);
        rig.ordre->CalcTotals();
        rig.save.result = true;
        QCOMPARE(rig.run(), QString());
        // One opening for each of the two receipts.
        QCOMPARE(rig.screen.opened, 2);
        QCOMPARE(rig.flow->StepsRun().first(), QStringLiteral("CheckCanSaveOrder"));
    }

    void aFailedDebitRunsAgainFromThatStep()
    {
        FlowRig rig;
        rig.recorder.failOn.insert("ProcessSagioPurchase");
        rig.make();
        QCOMPARE(rig.run(), QStringLiteral("feil i ProcessSagioPurchase"));
        rig.recorder.failOn.clear();
        QCOMPARE(rig.run(), QString());
        // The debit itself failed, so the run resumes at that step and not at the one after it.
        // The steps behind it follow as usual, and the payment screen stays at its single opening.
        QCOMPARE(rig.flow->StepsRun().mid(0, 3),
                 (QStringList{"ProcessSagioPurchase", "MifareTopUp", "SaveOrder"}));
        QCOMPARE(rig.screen.opened, 1);
    }

    void aGiftCardOfValueZeroIsRefusedBeforePayment()
    {
        FlowRig rig;
        rig.sale.catalogue.add("GAVEKORT", 0);
        // The rig uses the real PaymentChecks, so a line of value 0 is enough to get the refusal
        // without making a fake fail.
        SalesFixture::addLine(*rig.ordre, "GAVEKORT", 1000, 0);
        rig.make();
        QCOMPARE(rig.run(), QStringLiteral("Du kan ikke selge/utstede gavekort som har verdi 0."));
        QCOMPARE(rig.screen.opened, 0);
        // A refusal leaves the action as an error, so the upload is not marked, in contrast to a
        // payment the clerk cancels.
        QVERIFY(!rig.recorder.calls.contains("MarkReadyForUpload"));
    }

    void questionsBeforePayment_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes pays") << true;
        QTest::newRow("no aborts") << false;
    }
    void questionsBeforePayment()
    {
        QFETCH(bool, yes);
        FlowRig rig;
        // Two questions come before the payment: one because a product number was not found, one
        // from the settings. The first is answered yes in both rows, so only the second decides
        // whether the payment screen opens.
        rig.host.notFound = {"999"};
        rig.settings.PrePaymentConfirmation = QStringLiteral("Har kunden betalt?");
        rig.sale.prompter.expectQuestion(
            "Det er forsøkt slått inn varer som ikke ble funnet. Fortsette likevel?", true);
        rig.sale.prompter.expectQuestion("Har kunden betalt?", yes);
        rig.make();
        QCOMPARE(rig.run(), yes ? QString() : QStringLiteral("abort"));
        // The list of numbers not found is emptied once the first question has been answered yes,
        // even when the second then stops the sale.
        QVERIFY(rig.host.notFound.isEmpty());
        QCOMPARE(rig.screen.opened, yes ? 1 : 0);
        QCOMPARE(rig.sale.prompter.problems(), QString());
    }

    void theTenderPressedOnOpening_data()
    {
        QTest::addColumn<int>("sender");
        QTest::addColumn<QString>("sagioKort");
        QTest::addColumn<int>("expected");
        // Minus one means that no tender is pressed when the screen opens; the clerk chooses.
        QTest::newRow("payment button") << int(PaymentSender::PaymentButton) << "" << -1;
        QTest::newRow("direct payment 1, tag 1") << int(PaymentSender::DirectPayment1) << "" << 1;
        // The tag passed below is 1 in every row, yet this one expects 14: with a purse card on
        // the order, the tender does not follow the tag.
        QTest::newRow("purse card of the cash customer") << int(PaymentSender::DirectPayment2) << "123" << 14;
    }
    void theTenderPressedOnOpening()
    {
        QFETCH(int, sender);
        QFETCH(QString, sagioKort);
        QFETCH(int, expected);
        FlowRig rig;
        rig.settings.DirectPaymentMethod = true;
        rig.ordre->memOrdre.edit();
        rig.ordre->memOrdre.setValue("Or_SagioKort", sagioKort);
        rig.ordre->memOrdre.post();
        rig.make();
        // Calls the action directly because run() passes no sender. An error would therefore
        // escape and fail the test instead of being turned into text.
        rig.flow->actiPaymentExecute({PaymentSender(sender), 1, nullptr});
        QCOMPARE(rig.screen.autoClick, expected);
    }
};

LUMORA_GUILESS_TEST_MAIN(TestPaymentFlow)
#include "tst_paymentflow.moc"
