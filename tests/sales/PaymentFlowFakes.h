#pragma once

#include "frame/Exception.h"
#include "sales/PaymentChecks.h"
#include "sales/PaymentFlow.h"
#include "sales/PaymentFlowHost.h"
#include "sales/SalePrintPort.h"
#include "SalesFakes.h"

#include <functional>
#include <QSet>
#include <QStringList>
#include <utility>

// Recording stand-ins for everything the payment flow reaches; each records its call and fails when the
// test names it.

struct FlowRecorder
{
    QStringList calls;
    // A name stays here after it has thrown, so the step fails on each call until the test removes
    // it. The match is exact, case included.
    QSet<QString> failOn;
    void record(const QString& name)
    {
        // Appended before the check, so a step that throws still shows in calls as attempted.
        calls.append(name);
        if (failOn.contains(name))
            throw Exception(QStringLiteral("feil i ") + name);
    }
};

struct FlowFakeHost final : PaymentFlowHost
{
    FlowRecorder& r;
    explicit FlowFakeHost(FlowRecorder& recorder)
        : r(recorder)
    {}
    QStringList notFound;
    // Keeps the last value given to SetScreenEnabled. The call isn't recorded, so a test checks
    // the end state here, for example after a step has thrown.
    bool enabled = true;
    QStringList textLog;

    void CheckCanSaveOrder() override { r.record("CheckCanSaveOrder"); }
    int NotFoundCount() const override { return int(notFound.size()); }
    void ClearNotFoundList() override { notFound.clear(); }
    void GetAndSetOculosNo() override { r.record("GetAndSetOculosNo"); }
    void ApplyBemberDiscount() override { r.record("ApplyBemberDiscount"); }
    // A test can't vary the constant answers in this struct: no field backs them and the struct is
    // final.
    bool HasMifareReader() const override { return false; }
    bool HasPurseCardReader() const override { return true; }
    void CheckSagioStatus() override { r.record("CheckSagioStatus"); }
    bool StdPaymentMethodVisible() const override { return false; }
    void SaveApiOrder() override { r.record("SaveApiOrder"); }
    void SetScreenEnabled(bool on) override { enabled = on; }
    void ProcessSagioPurchase() override { r.record("ProcessSagioPurchase"); }
    void MifareTopUp() override { r.record("MifareTopUp"); }
    void CompleteLumoraInternetOrderPayment() override { r.record("CompleteLumoraInternetOrderPayment"); }
    void PrintInternetOrderConfirmation() override { r.record("PrintInternetOrderConfirmation"); }
    // The amount is dropped, so a test sees that the call came but not with what value.
    void AddLumoraOrderPayment(Money) override { r.record("AddLumoraOrderPayment"); }
    void ReplaceLinesByOrderPayment() override { r.record("ReplaceLinesByOrderPayment"); }
    void CheckRelatedOrderPayments() override { r.record("CheckRelatedOrderPayments"); }
    void CheckClickAndCollectPayments() override { r.record("CheckClickAndCollectPayments"); }
    void BookRelatedOrderPayments() override { r.record("BookRelatedOrderPayments"); }
    void BookClickAndCollectPayments() override { r.record("BookClickAndCollectPayments"); }
    void SetPosEmployeeIdOnResumeOrders() override { r.record("SetPosEmployeeIdOnResumeOrders"); }
    void FetchRelatedOrders() override { r.record("FetchRelatedOrders"); }
    void BookBackOfficeDatabasePayments() override { r.record("BookBackOfficeDatabasePayments"); }
    void SendOrderPaymentRegistrations(qint64) override { r.record("SendOrderPaymentRegistrations"); }
    void WriteStockTransactions(qint64) override { r.record("WriteStockTransactions"); }
    void SetRecentOrId(qint64) override { r.record("SetRecentOrId"); }
    void ShowChangeOnDisplay(Money) override { r.record("ShowChangeOnDisplay"); }
    void CloseBackOfficeOrder() override { r.record("CloseBackOfficeOrder"); }
    void UpdateRequisitionUsage() override { r.record("UpdateRequisitionUsage"); }
    void HandleStickyStreet() override { r.record("HandleStickyStreet"); }
    void ElectronicGiftCardDeposit(const QString&) override { r.record("ElectronicGiftCardDeposit"); }
    bool TaxFreeVisible() const override { return true; }
    void HandleTaxFree(bool) override { r.record("HandleTaxFree"); }
    void CompleteComplaint() override { r.record("CompleteComplaint"); }
    void OculosFlagAsUsed() override { r.record("OculosFlagAsUsed"); }
    void ConfirmBemberDiscount() override { r.record("ConfirmBemberDiscount"); }
    int ActiveSurveyCount() const override { return 1; }
    void ShowSurvey() override { r.record("ShowSurvey"); }
    // Recorded under a shorter name than the method's; failOn and expected lists must use
    // NotifyClickAndCollect.
    void NotifyClickAndCollectOrderHasBeenPickedUp() override { r.record("NotifyClickAndCollect"); }
    void CancelClickAndCollectOrder(bool) override { r.record("CancelClickAndCollectOrder"); }
    void ResetDisplayAndTerminalBackup() override { r.record("ResetDisplayAndTerminalBackup"); }
    void StartGavekortSync() override { r.record("StartGavekortSync"); }
    void StartTilgodelappSync() override { r.record("StartTilgodelappSync"); }
    bool PaymentMethodUsed(int) const override { return false; }
    void CloseScreen() override { r.record("CloseScreen"); }
    void ClosePurseCardReader() override { r.record("ClosePurseCardReader"); }
    void SetReadyForScan() override { r.record("SetReadyForScan"); }
    // Optional hook that runs in the middle of the flow. It comes after the recording, so it is
    // skipped when failOn names MarkReadyForUpload.
    std::function<void()> onMarkReadyForUpload;
    void MarkReadyForUpload() override
    {
        r.record("MarkReadyForUpload");
        if (onMarkReadyForUpload)
            onMarkReadyForUpload();
    }
    void InitNewOrder() override { r.record("InitNewOrder"); }
    void RequestNewOrder() override { r.record("RequestNewOrder"); }
    void AddToLogFile(const QString& text) override { textLog.append(text); }
};

// A payment screen that books one cash payment of what it is given, with the change on a row of its own.
struct ScriptedPaymentScreen final : PaymentScreenPort
{
    // May stay null, unlike the references in the other fakes; the screen then records nothing and
    // failOn can't reach it.
    FlowRecorder* r = nullptr;
    // Each entry taken from completions overwrites this, so the last scripted value stays in
    // force: after {false}, the next opening is incomplete too unless the test sets this again.
    bool complete = true;
    Money tendered = Money::fromUnits(500);
    int opened = 0;
    int released = 0;
    int autoClick = -2;
    PaymentScreenTotals totals;
    // The payment rows' ids; the shop database's series where the rows are saved.
    std::function<qint64()> newBtId = [this] { return ++lastBtId; };
    // Raised before use, so the first row gets id 1. The default newBtId captures this, so a
    // copied screen would go on counting in the original.
    qint64 lastBtId = 0;

    // Whether the next openings complete, in order; complete once they are used up.
    QList<bool> completions;
    bool Execute(const PaymentScreenRequest& request) override
    {
        if (!completions.isEmpty())
            complete = completions.takeFirst();
        // Counted before the recording, so an opening that throws through failOn still counts,
        // though it leaves the receipt untouched.
        ++opened;
        autoClick = request.AutoClickOnExecute;
        if (r)
            r->record("PaymentScreen");
        request.ordre.AssignFinalOrderNo(false);
        if (request.ordre.memOrdre.editing())
            request.ordre.memOrdre.post();
        const Money due = request.total - request.ordre.PaymentTotal();
        // A refund is paid exactly: due -50 gives -50. Otherwise a complete payment covers at
        // least what is due: with 500 tendered, due 320 gives 500 and due 700 gives 700. An
        // incomplete one books the tendered amount as it is.
        const Money paid = complete ? (due.isNegative() ? due : std::max(tendered, due)) : tendered;
        book(request.ordre, paid);
        totals.Collected = paid;
        // The change row is negative so that both rows add up to what was due: 500 and 320 - 500 =
        // -180 leave 320, while GiveBack holds the positive 180.
        if (complete && paid > due) {
            book(request.ordre, due - paid);
            totals.GiveBack = paid - due;
        }
        return complete;
    }
    void book(Ordre& ordre, Money amount)
    {
        db::MemTable& p = ordre.tables.memBetalingTransaksjon;
        p.append();
        p.setValue("Bt_Id", newBtId());
        p.setValue("Bf_Id", 1);
        p.setValue("Bf_Navn", QStringLiteral("KONTANT"));
        p.setValue("Belop", QVariant::fromValue(amount));
        p.setValue("Vu_Id", QStringLiteral("NOK"));
        p.setValue("Kurs", QVariant::fromValue(Money::fromUnits(1)));
        p.setValue("KasseSkuffKreves", true);
        p.post();
    }
    PaymentScreenTotals Totals() const override { return totals; }
    void DisplayPayment() override
    {
        if (r)
            r->record("DisplayPayment");
    }
    void Release() override { ++released; }
};

// Offers two ways to fail: a false result makes SaveOrder return normally with false, while
// SaveOrder in failOn makes it throw. In the second case no entry of results is used up.
struct FlowFakeSave final : ReceiptSavePort
{
    FlowRecorder& r;
    bool result = true;
    explicit FlowFakeSave(FlowRecorder& recorder)
        : r(recorder)
    {}
    // The results of the next saves, in order; result once they are used up.
    QList<bool> results;
    bool SaveOrder() override
    {
        r.record("SaveOrder");
        return results.isEmpty() ? result : results.takeFirst();
    }
    // Voucher payments a failed save finds redeemed meanwhile: how many of the receipt's last rows go.
    int redeemedRows = 0;
    // Must be set before DropRedeemedVouchers runs, which dereferences it even when no rows are to
    // go.
    Ordre* ordre = nullptr;
    bool DropRedeemedVouchers() override
    {
        db::MemTable& payments = ordre->tables.memBetalingTransaksjon;
        // Reset to 0 while being read, so a second call drops nothing and returns false unless the
        // test sets a new number.
        const int dropped = std::exchange(redeemedRows, 0);
        for (int i = 0; i < dropped; ++i) {
            // Positions count from 0 and the count is read afresh each time: with three rows and
            // two to drop, positions 2 and then 1 go. More drops than rows would ask for position
            // -1.
            payments.setRecNo(payments.recordCount() - 1);
            payments.deleteRecord();
        }
        return dropped > 0;
    }
};

struct FlowFakePrinting final : SalePrintPort
{
    FlowRecorder& r;
    // Printing switches this on and doesn't switch it back, so a test can see whether the caller
    // restores the earlier value.
    bool disabled = false;
    explicit FlowFakePrinting(FlowRecorder& recorder)
        : r(recorder)
    {}
    bool PrinterDisabled() const override { return disabled; }
    void SetPrinterDisabled(bool on) override { disabled = on; }
    QString PrintSaleDocuments() override
    {
        r.record("PrintSaleDocuments");
        disabled = true; // the plan may switch the printer for this receipt
        return QStringLiteral("Receipt/17/4567.txt");
    }
};

// Both answers are filled optionals, not nullopt: an info record with its default values and a
// bonus of zero.
struct FlowFakeCheckDialogs final : IPaymentCheckDialogs
{
    std::optional<AdditionalOrderInfo> AskAdditionalOrderInfo() override { return AdditionalOrderInfo{}; }
    std::optional<Money> AskDiscountCardBonus(const QString&, Money) override { return Money(); }
};
