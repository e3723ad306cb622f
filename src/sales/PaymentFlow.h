#pragma once

#include "frame/Money.h"
#include "sales/PaidReceiptKeeper.h"
#include "sales/PaymentScreenPort.h"

#include <functional>
#include <QString>
#include <QStringList>
#include <vector>

class IniAccess;
class Ordre;
class PaymentChecks;
class PaymentFlowHost;
class Prompter;
class ReceiptTables;
class SalePrintPort;
class TLogger;
class TSaleSavePath;
namespace db {
class MemTable;
}

// The control code and the save in one transaction; true when the receipt was committed. A rule's
// refusal raises with its text.
class ReceiptSavePort
{
public:
    virtual ~ReceiptSavePort() = default;
    virtual bool SaveOrder() = 0;
    // After a failed save: takes out the payments whose voucher was redeemed elsewhere meanwhile; true
    // when some went, so their share is still to pay.
    virtual bool DropRedeemedVouchers() { return false; }
};

// The save path of the till bound to one receipt and its clerk.
class SavePathSave final : public ReceiptSavePort
{
public:
    SavePathSave(TSaleSavePath& path, ReceiptTables& tables, const QString& An_Id);
    bool SaveOrder() override;

private:
    TSaleSavePath& path_;
    ReceiptTables& tables_;
    const QString& anId_;
};

// The ini keys and screen settings the payment action reads.
struct PaymentFlowSettings
{
    bool CashLess = false;
    QString PrePaymentConfirmation;    // "General"/"PrePaymentConfirmation"
    int AskForAdditionalOrderInfo = 0; // 2 asks before payment
    bool OculosEnabled = false;
    int OculosAskMode = 0;
    bool BemberEnabled = false;
    bool EnableBonus = false;
    bool DirectPaymentMethod = false;
    bool fInternetOrderConfirmationIntegrated = false;
    bool LiveStockUpdate = false;
    int TaxFreeEnabled = 0;
    bool AskForProductStatusOnReturns = false;
    bool ComplaintsInUse = false; // the main window's "Reklamasjon" action is visible
    bool DisplayAfterPaymentComplete = false;
    bool SendGavekortToHost = false;
    bool UseSameOrderInstance = false;
    bool AutoNewOrder = false;
    int LogLevel = 0; // the main window's text-log level
    // The key the save signs with, read before the payment screen opens; nothing to read when empty.
    QString signingKeyFile;

    static PaymentFlowSettings read(const IniAccess& ini);
};

// Who started the payment action.
enum class PaymentSender
{
    PaymentButton,
    DirectPayment1,
    DirectPayment2,
    ReverseReceipt
};

struct PaymentStart
{
    PaymentSender sender = PaymentSender::PaymentButton;
    int tag = -1; // a direct-payment action's tender
    const db::MemTable* PaymentsToReverse = nullptr;
};

struct PaymentFlowServices
{
    Ordre& ordre;
    PaymentChecks& checks;
    PaymentScreenPort& paymentScreen;
    ReceiptSavePort& save;
    SalePrintPort& printing;
    PaymentFlowHost& host;
    Prompter& prompter;
    TLogger* log = nullptr;
    // Where a paid receipt waits for its save across the program's end; none keeps it in memory only.
    PaidReceiptKeeper* keeper = nullptr;
};

// The payment action of the sales screen: its steps as one list in their fixed order, each with its
// condition and error trap. Money taken is never lost: when a step between the payment and the committed
// save fails, the receipt stays open and locked with its payments, and the next run resumes at that step.
class PaymentFlow
{
public:
    PaymentFlow(PaymentFlowServices services, PaymentFlowSettings settings);

    // A refusal is a silent EAbort or an Exception with the text to show.
    void actiPaymentExecute(const PaymentStart& start = {});

    // The receipt was paid but is not saved yet: no line may change and it cannot be cancelled.
    bool PaidAndUnsaved() const { return resumeAt_ >= 0; }
    // The paid receipt waits in its keeper's file, so the screen may close and the program end.
    bool PaidAndKept() const { return PaidAndUnsaved() && kept_; }
    // Keeps the paid receipt again; false, with the reason in error, when it could not be kept.
    bool KeepPaidReceipt(QString* error = nullptr);
    // The receipt on the screen is a kept paid one: the next payment action goes on where it stood.
    void ResumeKept(const PaidReceiptResume& resume);
    // A paid receipt whose voucher was redeemed meanwhile: the payment screen opens for the rest first.
    bool PaymentDue() const { return paymentDue_; }
    bool Completed() const { return completed_; }
    // The names of the steps that ran in the last run, in order.
    const QStringList& StepsRun() const { return stepsRun_; }

private:
    enum class Guard
    {
        None,   // an error stops the action
        Logged, // logged, the flow goes on
        Shown,  // logged and shown
        Silent  // swallowed
    };
    struct Step
    {
        Step(QString n, std::function<bool()> w, std::function<void()> r, Guard g = Guard::None,
             QString t = {})
            : name(std::move(n))
            , when(std::move(w))
            , run(std::move(r))
            , guard(g)
            , logTemplate(std::move(t))
        {}
        QString name;
        std::function<bool()> when;
        std::function<void()> run;
        Guard guard = Guard::None;
        QString logTemplate;
        bool moneyTaken = false;
    };

    std::vector<Step> beforePayment();
    std::vector<Step> afterPayment();
    void run(const PaymentStart& start);
    void runSteps(std::vector<Step>& steps, size_t from);
    void runGuarded(const Step& step);
    void openPaymentScreen();
    void cleanUp();
    void endOfRun();
    Ordre& o() const { return s_.ordre; }
    qint64 orId() const;
    int autoClickTender() const;

    PaymentFlowServices s_;
    PaymentFlowSettings settings_;
    PaymentStart start_;
    QStringList stepsRun_;
    bool PaymentNotCompleted = false;
    bool SavedPrinterDisabled = false;
    bool completed_ = false;
    bool screenOpen_ = false;
    QString PrintFileName;
    PaymentScreenTotals totals_;
    // The first step after the payment still to run on a paid receipt; -1 when none is pending.
    int resumeAt_ = -1;
    // The receipt that step belongs to.
    qint64 resumeOrId_ = 0;
    bool paymentDue_ = false;
    // The paid receipt's latest state is in the keeper's file.
    bool kept_ = false;
    // The last save failed on a voucher redeemed meanwhile and took its payment out.
    bool vouchersDropped_ = false;
};
