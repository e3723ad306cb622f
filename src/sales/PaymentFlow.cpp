/*
 * Carries a sale from the payment button to a saved and closed receipt. One ordered list of steps
 * runs before the payment screen and may stop the sale; a second runs after it, first on money
 * already taken and then on a sale already saved. The index of the step being run is remembered
 * until the save succeeds, so a failed run continues at that step instead of taking payment again.
 * A paid but unsaved receipt is also handed to the keeper, and ResumeKept restores the same state
 * from it.
 */
#include "sales/PaymentFlow.h"

#include "fiscal/SigningKey.h"
#include "frame/config/IniAccess.h"
#include "frame/db/MemTable.h"
#include "frame/Exception.h"
#include "frame/log/Logger.h"
#include "frame/Prompter.h"
#include "sales/Ordre.h"
#include "sales/PaymentChecks.h"
#include "sales/PaymentFlowHost.h"
#include "sales/SalePrintPort.h"
#include "sales/SaleSavePath.h"

#include <QScopeGuard>
#include <utility>

namespace {

const QString flowTotal = QStringLiteral("Or_TotalInklMva");

// Exception carries its text as a QString; the text of other exceptions is read as UTF-8.
QString flowErrorText(const std::exception& e)
{
    const Exception* known = dynamic_cast<const Exception*>(&e);
    return known ? known->message() : QString::fromUtf8(e.what());
}

} // namespace

// Binds a save path to one receipt's tables and An_Id, so the payment flow can save through a call
// without arguments.
SavePathSave::SavePathSave(TSaleSavePath& path, ReceiptTables& tables, const QString& An_Id)
    : path_(path)
    , tables_(tables)
    , anId_(An_Id)
{}

bool SavePathSave::SaveOrder()
{
    return path_.SaveOrder(tables_, anId_);
}

// Fills only the settings read below. Others that the steps depend on, such as CashLess,
// signingKeyFile and AutoNewOrder, do not come from here.
PaymentFlowSettings PaymentFlowSettings::read(const IniAccess& ini)
{
    const QString general = QStringLiteral("General");
    PaymentFlowSettings s;
    s.PrePaymentConfirmation = ini.ReadString(general, QStringLiteral("PrePaymentConfirmation"), QString());
    s.OculosEnabled = ini.ReadBool(QStringLiteral("Oculos"), QStringLiteral("Enabled"), false);
    s.OculosAskMode = ini.ReadInteger(QStringLiteral("Oculos"), QStringLiteral("AskMode"), 0);
    s.BemberEnabled = ini.ReadBool(QStringLiteral("Bember"), QStringLiteral("Enabled"), false);
    s.EnableBonus = ini.ReadBool(general, QStringLiteral("EnableBonus"), false);
    s.LiveStockUpdate = ini.ReadBool(general, QStringLiteral("LiveStockUpdate"), false);
    s.TaxFreeEnabled = ini.ReadInteger(QStringLiteral("TaxFree"), QStringLiteral("Enabled"), 0);
    return s;
}

PaymentFlow::PaymentFlow(PaymentFlowServices services, PaymentFlowSettings settings)
    : s_(services)
    , settings_(std::move(settings))
{}

// Read from the header on each call, so it follows the receipt that is open now. run() compares it
// with resumeOrId_ to notice a change of receipt.
qint64 PaymentFlow::orId() const
{
    return s_.ordre.memOrdre.asInteger(QStringLiteral("Or_Id"));
}

// Picks the tender the payment screen should press by itself, or -1 for none. A direct payment
// button's tag comes first, then the receipt's standard method if that is visible, but a Sagio
// card with DirectPaymentMethod on overrules both. Tag 3 with standard method 5 gives 3; add such
// a card and customer 42 and the result is 6.
int PaymentFlow::autoClickTender() const
{
    const db::MemTable& h = s_.ordre.memOrdre;
    int tender = -1;
    if (start_.sender == PaymentSender::DirectPayment1 || start_.sender == PaymentSender::DirectPayment2)
        tender = start_.tag;
    if (tender < 0 && !h.isNull(QStringLiteral("Or_Standard_Bf_Id")) && s_.host.StdPaymentMethodVisible())
        tender = int(h.asInteger(QStringLiteral("Or_Standard_Bf_Id")));
    // Tested last and without looking at tender, which is what lets it replace a choice already
    // made. Customer 1 gets 14, other customers 6.
    if (settings_.DirectPaymentMethod && !h.asString(QStringLiteral("Or_SagioKort")).trimmed().isEmpty())
        tender = h.asInteger(QStringLiteral("Or_Ku_Id")) != 1 ? 6 : 14;
    return tender;
}

// Builds the checks in the order they run. None of them has taken payment on the payment screen
// yet, so most may raise to stop the sale, and the next attempt starts from the first step again.
// Each step pairs a condition with an action, and the condition is not tested until the step's
// turn comes.
std::vector<PaymentFlow::Step> PaymentFlow::beforePayment()
{
    // References to objects that outlive this function, so the lambdas may capture them by
    // reference and still use them when the steps run later. A local value has to be captured by
    // copy.
    Ordre& o = s_.ordre;
    PaymentFlowHost& host = s_.host;
    auto always = [] { return true; };
    return {
        {QStringLiteral("CheckCanSaveOrder"), [this] { return !settings_.CashLess; },
         [&host] { host.CheckCanSaveOrder(); }},
        // A receipt that cannot be signed cannot be saved, so no money is taken for it.
        {QStringLiteral("CheckSigningKey"), [this] { return !settings_.signingKeyFile.isEmpty(); },
         [this] { SigningKey::CheckKeyFile(settings_.signingKeyFile); }},
        {QStringLiteral("NotFoundList"), [&host] { return host.NotFoundCount() > 0; },
         [this, &host] {
             if (!s_.prompter.confirm(QStringLiteral("Varer ikke funnet"),
                                      QStringLiteral("Det er forsøkt slått inn varer som ikke ble funnet. "
                                                     "Fortsette likevel?")))
                 throw EAbort();
             // Cleared only after the clerk has agreed to go on; a refusal keeps the list, and the
             // question returns at the next attempt.
             host.ClearNotFoundList();
         }},
        {QStringLiteral("PrePaymentConfirmation"),
         [this, &o] {
             // Asked only when the customer has something to pay and a question is configured, so
             // refunds and zero totals go straight on.
             return o.memOrdre.asMoney(flowTotal).isPositive() &&
                    !settings_.PrePaymentConfirmation.trimmed().isEmpty();
         },
         [this] {
             if (!s_.prompter.confirm(QStringLiteral("Bekreft"), settings_.PrePaymentConfirmation))
                 throw EAbort();
         }},
        {QStringLiteral("AskAdditionalOrderInfo"),
         [this] { return settings_.AskForAdditionalOrderInfo == 2; },
         [this] { s_.checks.AskAdditionalOrderInfo(); }},
        {QStringLiteral("GetAndSetOculosNo"),
         [this, &o] {
             // AskMode decides where this step runs: 1 here, before payment and only while
             // Or_Fordelskort1 is null, 2 and 3 after the save. As it is guarded, a failure is
             // logged and payment goes on.
             return settings_.OculosEnabled && settings_.OculosAskMode == 1 &&
                    o.memOrdre.isNull(QStringLiteral("Or_Fordelskort1"));
         },
         [&host] { host.GetAndSetOculosNo(); }, Guard::Logged, QStringLiteral("GetAndSetOculosNo {OrderId}")},
        {QStringLiteral("ApplyBemberDiscount"),
         [this] { return settings_.BemberEnabled && start_.sender == PaymentSender::DirectPayment1; },
         [&host] { host.ApplyBemberDiscount(); }},
        {QStringLiteral("MifareCard"),
         [&host, &o] { return host.HasMifareReader() && o.GetMifareTotal().isPositive(); },
         [&o] {
             // A top-up needs both a card and a customer other than the cash customer, and both
             // are settled now because the top-up itself runs after payment.
             if (o.memOrdre.asString(QStringLiteral("Or_MifareKort")).trimmed().isEmpty())
                 throw Exception(QStringLiteral(
                     "Du må sette inn Mifare kort først fordi kjøpet inneholder Mifare påfylling"));
             if (o.memOrdre.asInteger(QStringLiteral("Or_Ku_Id")) == 1)
                 throw Exception(QStringLiteral(
                     "Du kan ikke fylle på Kontantkunde. Velg et Mifare kort koblet til en kunde"));
         }},
        {QStringLiteral("DiscountCardBonus"),
         [this, &o] {
             return settings_.EnableBonus &&
                    !o.memOrdre.asString(QStringLiteral("Or_Ra_Id")).trimmed().isEmpty();
         },
         [this, &o] {
             if (!o.memOrdre.asMoney(flowTotal).isPositive()) {
                 // With nothing to pay no bonus can be used, so a bonus line left from an earlier
                 // attempt is removed without a question.
                 s_.checks.SetBonusLine(true, Money());
                 return;
             }
             Money bonus;
             // The result needs no test: the total is known to be positive here, so the call
             // either fills in the amount or raises EAbort. A chosen bonus of 0 makes SetBonusLine
             // remove the old line and add none.
             s_.checks.AskDiscountCardBonus(o.memOrdre.asString(QStringLiteral("Or_Ra_Id")).trimmed(), bonus);
             s_.checks.SetBonusLine(false, bonus);
         }},
        {QStringLiteral("CheckSagioStatus"), [&host] { return host.HasPurseCardReader(); },
         [&host] { host.CheckSagioStatus(); }},
        {QStringLiteral("CheckGiftCardValues"), always, [this] { s_.checks.CheckGiftCardValues(); }},
        {QStringLiteral("CheckOrderHasItems"), always, [this] { s_.checks.CheckOrderHasItems(); }},
        {QStringLiteral("CheckInternetOrderStock"), always, [this] { s_.checks.CheckInternetOrderStock(); }},
        {QStringLiteral("CheckRelatedOrderPayments"), [&o] { return o.LumoraInternetOrderResume; },
         [&host] { host.CheckRelatedOrderPayments(); }},
        {QStringLiteral("CheckClickAndCollectPayments"), [&o] { return o.HasClickAndCollectOrders(); },
         [&host] { host.CheckClickAndCollectPayments(); }},
    };
}

// Builds the steps that follow a completed payment, with SaveOrder as the dividing line. Every
// step is put in the list whatever the settings are, and its condition is tested when it runs.
// That keeps the positions fixed, which resumeAt_ needs, since it is an index into a list that is
// built anew for each run.
std::vector<PaymentFlow::Step> PaymentFlow::afterPayment()
{
    Ordre& o = s_.ordre;
    PaymentFlowHost& host = s_.host;
    auto always = [] { return true; };
    // Makes a logging function for one text. The text pointer is copied into the inner lambda, and
    // the log level is tested at the moment of logging.
    auto textLog = [this, &host](const char* text) {
        return [this, &host, text] {
            if (settings_.LogLevel > 0)
                host.AddToLogFile(QString::fromUtf8(text));
        };
    };
    const auto internetOnly = [&o] {
        // An order both paid for and completed in this sale: neither a payment alone nor a resumed
        // order.
        return o.LumoraInternetOrderPaymentMode && !o.LumoraInternetOrderPaymentOnly &&
               !o.LumoraInternetOrderResume;
    };
    std::vector<Step> steps = {
        {QStringLiteral("ProcessSagioPurchase"), always,
         [textLog, &host] {
             textLog("FØR ProcessSagioPurchase i TfrmOrdre")();
             if (host.HasPurseCardReader())
                 host.ProcessSagioPurchase();
             textLog("ETTER ProcessSagioPurchase i TfrmOrdre")();
         }},
        {QStringLiteral("MifareTopUp"), always, [&host] { host.MifareTopUp(); }},
        {QStringLiteral("CompleteLumoraInternetOrderPayment"), internetOnly,
         [&host] { host.CompleteLumoraInternetOrderPayment(); }},
        {QStringLiteral("PrintInternetOrderConfirmation"),
         [this, internetOnly] { return internetOnly() && !settings_.fInternetOrderConfirmationIntegrated; },
         [&host] { host.PrintInternetOrderConfirmation(); }, Guard::Logged,
         QStringLiteral("PrintInterntOrderConfirmation {OrderId}")},
        {QStringLiteral("AddLumoraOrderPayment"),
         [&o] {
             // The counterpart of internetOnly for a sale that only pays on an order. The two
             // conditions exclude each other, so one receipt cannot run both steps.
             return o.LumoraInternetOrderPaymentMode && o.LumoraInternetOrderPaymentOnly &&
                    !o.LumoraInternetOrderResume;
         },
         [this, &host] {
             // Uses totals_ from the payment screen. A kept receipt has no open screen when it
             // comes back, so ResumeKept has to restore them before this can run.
             host.AddLumoraOrderPayment(totals_.Collected + totals_.RemainingCollectBeforeRound);
         }},
        {QStringLiteral("ReplaceLinesByOrderPayment"),
         [&o] { return o.LumoraInternetOrderPaymentMode && !o.LumoraInternetOrderPaymentOnly; },
         [&host] { host.ReplaceLinesByOrderPayment(); }},
        {QStringLiteral("BookRelatedOrderPayments"), [&o] { return o.LumoraInternetOrderResume; },
         [&host, &o] {
             host.BookRelatedOrderPayments();
             host.SetPosEmployeeIdOnResumeOrders();
             // The related orders are fetched only for a receipt that carries a Lumora order
             // number.
             if (!o.memOrdre.isNull(QStringLiteral("Or_Lumora_Or_Id")))
                 host.FetchRelatedOrders();
         }},
        {QStringLiteral("BookClickAndCollectPayments"), [&o] { return o.HasClickAndCollectOrders(); },
         [&host] { host.BookClickAndCollectPayments(); }},
        {QStringLiteral("SaveOrder"), always,
         [this, textLog] {
             textLog("FØR SaveOrder")();
             // The save has shown its own error and kept its recovery files.
             if (!s_.save.SaveOrder()) {
                 // A failed save may be due to vouchers redeemed elsewhere in the meantime. If
                 // some are dropped, their share is unpaid again: paymentDue_ makes the next run
                 // open the payment screen, and vouchersDropped_ makes actiPaymentExecute start
                 // that run at once.
                 vouchersDropped_ = s_.save.DropRedeemedVouchers();
                 // Once set it stays set through further failed saves, until a payment completes
                 // or another receipt takes over.
                 paymentDue_ = paymentDue_ || vouchersDropped_;
                 throw EAbort();
             }
             // The kept copy is dropped only after the save has succeeded; otherwise a receipt
             // already saved could come back as unsaved.
             if (s_.keeper)
                 s_.keeper->Forget(orId());
             kept_ = false;
         }},
        {QStringLiteral("SendOrderPaymentRegistrations"),
         // A kept receipt that came back has lost its modes but not its payments.
         [&o, &host] {
             return o.LumoraInternetOrderPaymentMode || o.LumoraInternetOrderResume ||
                    o.HasClickAndCollectOrders() || !host.UnsavedOrderPayments().isEmpty();
         },
         [this, &host] { host.SendOrderPaymentRegistrations(orId()); }},
        {QStringLiteral("BookBackOfficeDatabasePayments"), always,
         [&host] { host.BookBackOfficeDatabasePayments(); }},
        {QStringLiteral("WriteStockTransactions"), [this] { return settings_.LiveStockUpdate; },
         [this, &host] { host.WriteStockTransactions(orId()); }},
        // Each document traps its own failure; whatever else fails here leaves the saved sale to close.
        {QStringLiteral("PrintSaleDocuments"), always,
         [this, textLog] {
             textLog("ETTER SaveOrder")();
             // Read before printing, so that cleanUp puts back the state that held at this point.
             SavedPrinterDisabled = s_.printing.PrinterDisabled();
             PrintFileName = s_.printing.PrintSaleDocuments();
         },
         Guard::Shown, QStringLiteral("PrintReceipt {OrderId}")},
        {QStringLiteral("SetRecentOrId"), always, [this, &host] { host.SetRecentOrId(orId()); }},
        {QStringLiteral("ShowChangeOnDisplay"), always,
         [this, &host] { host.ShowChangeOnDisplay(totals_.GiveBack); }},
        {QStringLiteral("CloseBackOfficeOrder"), always,
         [this, &host] {
             host.CloseBackOfficeOrder();
             host.UpdateRequisitionUsage();
             host.HandleStickyStreet();
             // Needs the file name set by PrintSaleDocuments, so this step has to stay after the
             // printing.
             host.ElectronicGiftCardDeposit(PrintFileName);
         }},
        {QStringLiteral("HandleTaxFree"),
         [this, &host] { return host.TaxFreeVisible() && settings_.TaxFreeEnabled == 1; },
         [&host] { host.HandleTaxFree(false); }, Guard::Logged, QStringLiteral("HandleTaxFree {OrderId}")},
        {QStringLiteral("CompleteComplaint"),
         [this] { return settings_.ComplaintsInUse && settings_.AskForProductStatusOnReturns; },
         [&host] { host.CompleteComplaint(); }, Guard::Logged,
         QStringLiteral("AReklamasjon.Complete {OrderId}")},
        {QStringLiteral("GetAndSetOculosNo"),
         [this] { return settings_.OculosEnabled && settings_.OculosAskMode == 2; },
         [&host] { host.GetAndSetOculosNo(); }, Guard::Logged, QStringLiteral("frmMain {OrderId}")},
        {QStringLiteral("OculosFlagAsUsed"), always, [&host] { host.OculosFlagAsUsed(); }, Guard::Logged,
         QStringLiteral("Klarte ikke å merke kupong som brukt. Kan ikke fullføre kjøp. {OrderId}")},
        {QStringLiteral("ConfirmBemberDiscount"), [this] { return settings_.BemberEnabled; },
         [&host] { host.ConfirmBemberDiscount(); }},
        {QStringLiteral("DisplayPayment"),
         [this] { return settings_.DisplayAfterPaymentComplete && screenOpen_; },
         [this] { s_.paymentScreen.DisplayPayment(); }},
        {QStringLiteral("GetAndSetOculosNo"), [this] { return settings_.OculosAskMode == 3; },
         [&host] { host.GetAndSetOculosNo(); }, Guard::Silent},
        {QStringLiteral("ShowSurvey"), [&host] { return host.ActiveSurveyCount() > 0; },
         [&host] { host.ShowSurvey(); }, Guard::Silent},
        {QStringLiteral("ClickAndCollectHandOut"), always,
         [&host] {
             host.NotifyClickAndCollectOrderHasBeenPickedUp();
             host.CancelClickAndCollectOrder(true);
         }},
        {QStringLiteral("ResetDisplayAndTerminalBackup"), always,
         [&host] { host.ResetDisplayAndTerminalBackup(); }},
        {QStringLiteral("StartGavekortSync"),
         [this, &host] { return settings_.SendGavekortToHost || host.SendGavekortToHost(); },
         [&host] { host.StartGavekortSync(); }, Guard::Shown,
         QStringLiteral("SendGavekortToHostThread {OrderId}")},
        {QStringLiteral("StartTilgodelappSync"), [&host] { return host.PaymentMethodUsed(3); },
         [&host] { host.StartTilgodelappSync(); }, Guard::Shown,
         QStringLiteral("SendTilgodelappToHostThread {OrderId}")},
        {QStringLiteral("CloseScreen"),
         [this] { return !(settings_.UseSameOrderInstance && settings_.AutoNewOrder); },
         [&host] { host.CloseScreen(); }},
    };
    // Everything up to the committed save runs on money already taken. After it the sale is saved: a step
    // that fails is told and the sale still moves on, so the saved receipt never stays open.
    bool saved = false;
    for (Step& step : steps) {
        // SaveOrder is itself marked, because saved turns true only at the end of its own pass. A
        // failed save is therefore a step to resume at.
        if (!saved)
            step.moneyTaken = true;
        else if (step.guard == Guard::None) {
            // Only steps without a guard of their own are changed, so Logged and Silent steps keep
            // their behaviour. WriteStockTransactions, for instance, gets the log template
            // "WriteStockTransactions {OrderId}".
            step.guard = Guard::Shown;
            step.logTemplate = step.name + QStringLiteral(" {OrderId}");
        }
        saved = saved || step.name == QLatin1String("SaveOrder");
    }
    return steps;
}

// Runs a step whose failure must not stop the sale. Silent swallows the error, Logged writes it to
// the log, and Shown also tells the clerk, except for EAbort, which is a cancel and needs no
// message. Exceptions not derived from std::exception still pass through to run().
void PaymentFlow::runGuarded(const Step& step)
{
    try {
        step.run();
    } catch (const std::exception& e) {
        if (step.guard == Guard::Silent)
            return;
        if (s_.log)
            s_.log->LogError(e, step.logTemplate, {TLogValue(orId())});
        if (step.guard == Guard::Shown && !dynamic_cast<const EAbort*>(&e))
            s_.prompter.showMessage(flowErrorText(e), TMsgDlgType::mtError);
    }
}

// Runs the steps from the given index, testing each condition just before its step so that it sees
// what earlier steps have changed. An unguarded failure leaves the loop at once, with resumeAt_
// still pointing at the step that failed.
void PaymentFlow::runSteps(std::vector<Step>& steps, size_t from)
{
    for (size_t i = from; i < steps.size(); ++i) {
        const Step& step = steps[i];
        if (!step.when())
            continue;
        // Noted before the step runs, so a step that fails is in the list too, while one whose
        // condition was false is not.
        stepsRun_.append(step.name);
        if (step.moneyTaken) {
            // Set before the step runs, not after. If MifareTopUp at index 1 raises, the next run
            // begins at 1 and does not repeat the purse purchase at index 0.
            resumeAt_ = int(i);
            resumeOrId_ = orId();
        }
        if (step.guard == Guard::None)
            step.run();
        else
            runGuarded(step);
        // From here on the receipt is saved and there is nothing left to resume. The later steps
        // are not marked moneyTaken, so none of them sets the index again.
        if (step.name == QLatin1String("SaveOrder"))
            resumeAt_ = -1;
    }
}

// Opens the payment screen and records the outcome in PaymentNotCompleted and totals_. It serves a
// first payment as well as a receipt whose dropped vouchers have to be paid again.
void PaymentFlow::openPaymentScreen()
{
    stepsRun_.append(QStringLiteral("PaymentScreen"));
    s_.host.SetScreenEnabled(false);
    screenOpen_ = true;
    // Assumed until the screen reports success, so an exception on the way counts as not paid.
    PaymentNotCompleted = true;
    const int autoClick = autoClickTender();
    // A receipt that is already paid and comes back for a missing share is past this point, so the
    // order is not saved to the API again.
    if (o().LumoraInternetOrderPaymentMode && !o().LumoraInternetOrderPaymentOnly && !PaidAndUnsaved())
        s_.host.SaveApiOrder();
    SavedPrinterDisabled = s_.printing.PrinterDisabled();
    const bool complete = s_.paymentScreen.Execute(
        {o(), start_.PaymentsToReverse, o().memOrdre.asMoney(flowTotal), true, autoClick});
    // Read while the screen is still open, whether payment completed or not. The later steps and
    // the keeper work from this copy.
    totals_ = s_.paymentScreen.Totals();
    if (complete)
        PaymentNotCompleted = false;
}

// Gives the main window back after both a failed and a finished run. The payment screen is
// released only if it was opened, and clearing the flag prevents a second release.
void PaymentFlow::cleanUp()
{
    if (screenOpen_)
        s_.paymentScreen.Release();
    screenOpen_ = false;
    s_.printing.SetPrinterDisabled(SavedPrinterDisabled);
    s_.host.SetScreenEnabled(true);
    s_.host.SetReadyForScan();
}

// Finishes a run that raised nothing, whether or not the customer paid. An incomplete payment
// loses its bonus line here, and a completed one leads on to the next order.
void PaymentFlow::endOfRun()
{
    PaymentFlowHost& host = s_.host;
    if (host.HasPurseCardReader())
        host.ClosePurseCardReader();
    cleanUp();
    host.MarkReadyForUpload();
    // A paid receipt keeps its lines until it is saved.
    if (PaymentNotCompleted && !PaidAndUnsaved() && settings_.EnableBonus &&
        !o().memOrdre.asString(QStringLiteral("Or_Ra_Id")).trimmed().isEmpty()) {
        try {
            // The bonus belonged to the payment that was broken off, so it comes off and the clerk
            // is asked anew next time. A failure is only reported, because the rest of the closing
            // work must still be done.
            s_.checks.SetBonusLine(true, Money());
        } catch (const std::exception& e) {
            if (s_.log)
                s_.log->LogError(e, QStringLiteral("HandleBonus {OrderId}"), {TLogValue(orId())});
            s_.prompter.showMessage(
                QStringLiteral("Klarte ikke å fjerne bonus linjen. Slette denne manuelt fra bongen. Feil:%1")
                    .arg(flowErrorText(e)),
                TMsgDlgType::mtError);
        }
    }
    if (completed_) {
        // The same screen is refilled in the first case. In the second, the CloseScreen step has
        // already run and a new order is requested instead.
        if (settings_.UseSameOrderInstance && settings_.AutoNewOrder)
            host.InitNewOrder();
        else if (settings_.AutoNewOrder)
            host.RequestNewOrder();
    }
    if (PaymentNotCompleted)
        host.SetReadyForScan();
}

// Runs the payment, and once more if the save dropped redeemed vouchers. Any other cancel is
// passed on to the caller.
void PaymentFlow::actiPaymentExecute(const PaymentStart& start)
{
    try {
        run(start);
    } catch (const EAbort&) {
        // The flag is read and cleared in one go. The second run stands outside the try block, so
        // if it is cancelled too, the exception leaves this method and there is no endless retry.
        if (!std::exchange(vouchersDropped_, false))
            throw;
        // A voucher redeemed meanwhile left its share unpaid: the payment screen opens again for it, with
        // the other payments kept.
        run(start);
    }
}

// Stores a paid but unsaved receipt so that it can be taken up again later. Returns false without
// touching error when there is no keeper or nothing to keep; otherwise error receives the reason,
// which is empty if none was given.
bool PaymentFlow::KeepPaidReceipt(QString* error)
{
    // Cleared first, so that a failed attempt does not leave the flag from an earlier one
    // standing.
    kept_ = false;
    if (!s_.keeper || !PaidAndUnsaved())
        return false;
    const std::vector<Step> after = afterPayment();
    // The step is stored by name rather than by index, so a kept receipt still finds its place if
    // the list has changed when it is read back.
    const PaidReceiptResume resume{after[size_t(resumeAt_)].name, paymentDue_, totals_,
                                   s_.host.UnsavedOrderPayments()};
    QString reason;
    try {
        kept_ = s_.keeper->Keep(s_.ordre.tables, resume, &reason);
    } catch (const std::exception& e) {
        reason = flowErrorText(e);
    }
    if (!kept_ && s_.log)
        s_.log->LogError(QStringLiteral("Betalt bong {OrderId} kunne ikke tas vare på: {Error}"),
                         {TLogValue(orId()), TLogValue(reason)});
    if (error)
        *error = reason;
    return kept_;
}

// Restores the state a failed run would have left behind, so that the next run() for this receipt
// resumes. The receipt's tables must already be loaded, because the order number is read from
// them.
void PaymentFlow::ResumeKept(const PaidReceiptResume& resume)
{
    const std::vector<Step> after = afterPayment();
    const auto at = [&after](const QString& name) {
        // The name alone is not enough, since the steps after the save are in the same list.
        // Requiring moneyTaken limits the match to the steps up to and including SaveOrder.
        for (size_t i = 0; i < after.size(); ++i)
            if (after[i].name == name && after[i].moneyTaken)
                return int(i);
        return -1;
    };
    // A step this program does not know goes on at the save, never at a step that takes money again.
    resumeAt_ = at(resume.step);
    if (resumeAt_ < 0)
        resumeAt_ = at(QStringLiteral("SaveOrder"));
    // Ties the resume point to the loaded receipt; without it run() would see another order number
    // and throw the resume point away.
    resumeOrId_ = orId();
    paymentDue_ = resume.paymentDue;
    totals_ = resume.totals;
    kept_ = true;
}

// Does one pass in one of three ways: a new sale runs the checks and opens the payment screen, a
// resumed sale with money due opens the screen without the checks, and a fully paid one goes
// straight to the step that failed.
void PaymentFlow::run(const PaymentStart& start)
{
    // A paid receipt left unsaved by this run is kept before anything else can end the program.
    const auto keepUnsaved = qScopeGuard([this] {
        // The guard runs on a normal return as well as on an exception, after cleanUp or endOfRun
        // has finished.
        if (PaidAndUnsaved())
            KeepPaidReceipt();
    });
    start_ = start;
    stepsRun_.clear();
    completed_ = false;
    vouchersDropped_ = false;
    // The step to resume at belongs to the receipt that was paid, never to the next one.
    if (resumeAt_ >= 0 && orId() != resumeOrId_) {
        // Dropping the index makes this an ordinary first run, with all checks and a payment of
        // its own.
        resumeAt_ = -1;
        paymentDue_ = false;
    }
    // Decided after the reset above and kept for the whole run, because runSteps changes resumeAt_
    // as it goes.
    const bool resuming = resumeAt_ >= 0;
    if (!resuming) {
        // Skipped when resuming: the checks were passed before the money was taken, and stopping
        // now would only hold back the save.
        std::vector<Step> before = beforePayment();
        runSteps(before, 0);
    }
    std::vector<Step> after = afterPayment();
    try {
        if (resuming && paymentDue_) {
            openPaymentScreen();
            // Stays true if the clerk leaves the screen without paying the missing share, so the
            // next attempt opens the screen again.
            paymentDue_ = PaymentNotCompleted;
        } else if (resuming) {
            s_.host.SetScreenEnabled(false);
            SavedPrinterDisabled = s_.printing.PrinterDisabled();
            // The payment was completed in an earlier run, and this lets the steps below go on
            // without the screen.
            PaymentNotCompleted = false;
        } else {
            openPaymentScreen();
        }
        if (!PaymentNotCompleted) {
            // A resumed run starts with the failed step itself, so that step is run again. If its
            // condition no longer holds, it is skipped and the next one follows.
            runSteps(after, resuming ? size_t(resumeAt_) : 0);
            // Not reached when an unguarded step raises, so endOfRun never opens a new order after
            // a failed save.
            completed_ = true;
        }
    } catch (...) {
        // Only the screen and printer state are put back before the exception goes on. The resume
        // index is left alone, since the next run needs it.
        cleanUp();
        throw;
    }
    endOfRun();
}
