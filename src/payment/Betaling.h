#pragma once

#include "frame/Clock.h"
#include "frame/db/MemTable.h"
#include "frame/Exception.h"
#include "frame/Money.h"
#include "frame/Prompter.h"
#include "payment/CardBalance.h"
#include "payment/PaymentRounding.h"
#include "payment/PaymentSaleActions.h"
#include "payment/PaymentServices.h"
#include "payment/PaymentTender.h"

#include <functional>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QLocale>
#include <QString>

class IReceiptNumberSeries;
class Ordre;

// One offered tender: its row, its button and what the current press holds.
struct TPaymentItem
{
    int id = 0; // the collection id, the button's tag
    TenderRow row;
    QString caption;
    bool visible = false;
    bool bold = false;
    int page = 0; // from 0
    int top = 0;

    Money CollectedAmount;
    Money CollectedCurrencyAmount;
    QString MessageToUser;                // kept by Clear
    TReimbursementInfo ReimbursementInfo; // kept by Clear

    void Clear();
};

// A payment of the receipt being reversed, offered again with the opposite sign.
struct ReversingPayment
{
    qint64 BT_BF_ID = 0;
    Money BT_BELOP;
};

// The window of the payment screen as its rules see it.
class IBetalingView
{
public:
    virtual ~IBetalingView() = default;
    // Shows the screen modally until it closes; true when it closed with OK.
    virtual bool ShowModal() = 0;
    virtual void Close(bool ok) = 0;
    // The buttons, totals or fields changed.
    virtual void Refresh() = 0;
    // The progress window that stays up while the completed sale saves and prints.
    virtual void ShowProgress(const QString& /*message*/) {}
    virtual void HideProgress() {}
};

struct BetalingServices
{
    ITenderTable& tenders;
    ICurrencyTable& currencies;
    IReceiptNumberSeries& numbers;
    IPaymentSurroundings& surroundings;
    IPaymentInfoDialog& infoDialog;
    IPayoutDialog& payoutDialog;
    Prompter& prompter;
    const Clock& clock;
    // The handlers of the tenders with a handling of their own; a special tender without one refuses.
    QHash<qint64, PaymentTender*> handlers;
    // The balance request of the till's terminal; none without a terminal driver.
    ICardBalance* cardBalance = nullptr;
};

// The payment screen's rules: takes the payment of one sale into its payment table and completes it.
class TfrmBetaling
{
public:
    TfrmBetaling(BetalingServices services, PaymentSettings settings, QLocale locale = QLocale());
    TfrmBetaling(const TfrmBetaling&) = delete;
    TfrmBetaling& operator=(const TfrmBetaling&) = delete;

    void setView(IBetalingView* view) { view_ = view; }
    void setSaleActions(IPaymentSaleActions* actions) { saleActions_ = actions; }

    // The one entry point: true when the sale is completely paid and completed, its payments on the
    // receipt's payment table. Payments registered before "Tilbake" stay on the sale.
    bool Execute(Ordre& AOrdre, const QList<ReversingPayment>& reversing, Money TotalInclVat);
    // The after-payment display with the change; only after completion.
    void DisplayPayment();

    // ---- what the window binds ----
    db::MemTable memBetaling;
    QString edCurrentAmount;
    bool btnCompleteEnabled = false;
    bool btnClearEnabled = true;
    bool lblCompletePaymentInformationVisible = false;
    bool btnPrintDeliveryListVisible = false;
    bool btnTaxFreeVisible = false;
    // The main window's restaurant mode: "Utskrift" is offered only there.
    bool RestaurantMode = false;
    bool CreditSaleAllowed = false;
    // The sale's GetCanReturnCash.
    bool CanReturnCash = true;
    int AutoClickOnExecute = -1;
    bool PaymentCompleted = false;
    bool AutoAddCashChangeAdded = false;
    bool ForeignCurrencyPresent = false;

    // The heights the tender pages are laid out with.
    struct ButtonGeometry
    {
        int pageHeight = 420;
        int buttonHeight = 50;
        int vertSpace = 6;
    } geometry;

    const QList<TPaymentItem>& items() const { return items_; }
    // The sale of the running Execute; none before.
    Ordre* currentSale() const { return sale_; }
    int pageCount() const { return pageCount_; }
    bool RoundingIsActive() const { return rounding_.isActive(); }
    int RoundMethod() const { return settings_.RoundMethod; }
    Money ToCollect() const;
    Money ToCollectBeforeRound() const;
    Money Rounding() const;
    Money Collected() const;
    Money RemainingCollect() const;
    Money GiveBack() const;
    // The change of the after-payment display: what was received beyond the amount to collect. The
    // rounding row booked at completion is no money received.
    Money ChangeToGiveBack() const;
    // The change the clerk hands back, shown on the after-payment display: on a sale, the change booked as
    // negative cash rows besides what was received beyond the amount to collect.
    Money ChangeHandedBack() const;
    bool FullyPaid() const;
    // The remaining amount in the item's currency, halves to even.
    Money RemainingInCurrency(const TPaymentItem& item) const;
    // The item's currency is not the shop's.
    bool IsForeignCurrency(const TPaymentItem& item) const
    {
        return item.row.Bf_Vu_Id.trimmed() != shopCurrency_;
    }
    QString formatted(Money amount) const;

    void SetAndDisplayTotals(bool CreateButtons, Money TotalInclVat);
    // The sale's total changed under the open screen (another customer's card): the payments taken stay,
    // the amount field shows what is left to collect.
    void TakeNewSaleTotal();
    // Raises the refusal of the press (EAbort for a silent one).
    void OnPaymentBtnClick(int itemId);
    // A tender button: its own handler where it has one (the credit sale), else the ordinary press.
    void TenderButtonClick(int itemId);
    QHash<qint64, std::function<void(int itemId)>> buttonHandlers;
    // The tender pages and "Tilbake" while a tender works at a reader that must not be interrupted.
    bool TenderPagesEnabled = true;
    void SetTenderPagesEnabled(bool enabled);
    void btnClearClick();
    // Raises on a refusal.
    void PaymentComplete();
    void BackBtnClick();
    void timAutoClickTimer();
    void btnPrintClick();
    void btnPrintDeliveryListClick();
    // Errors of the tax-free handling are not the payment's.
    void btnTaxFreeClick();
    // "Saldo": the balance request of the till's terminal; nothing without one.
    void btnSaldoClick();

    // A rule run from a button: its refusal is shown, a silent abort is not.
    template <typename Action> void runShown(Action&& action);

    // ---- the after-payment display ----
    bool afterPaymentMode = false;
    QString BackBtnCaption = QStringLiteral("Tilbake");
    QString lblRestCaption = QStringLiteral("Restbeløp:");
    bool autoCloseVisible = false;
    int autoCloseMaximum = 0;
    int autoClosePosition = 0;
    QString autoCloseText;
    bool autoCloseRunning = false;
    // One "VU_ID:" label and the change in that currency per other currency.
    QList<QPair<QString, QString>> giveBackCurrencies;
    // Runs the count-down once; true while it goes on.
    bool timAutoCloseTimer();
    void btnAbortAutoCloseClick();
    // Enter or Tab in the scan field of the after-payment display.
    void scanFieldKey(bool enterOrTab, const QString& scanned);

private:
    Ordre& sale() const;
    Money saleTotal() const;
    void buildButtons();
    int pageFor(int side, int spacing, QList<int>& nextTop);
    void updateCompleteButton();
    TPaymentItem& item(int itemId);
    TPaymentItem* itemOf(qint64 Bf_Id);
    bool hasPaymentOf(qint64 Bf_Id) const;
    void setCollectedAmount(TPaymentItem& item, Money amount);
    void runHandler(TPaymentItem& item, TenderPayment& payment);
    void plainTender(TPaymentItem& item, TenderPayment& payment);
    void payout(TPaymentItem& item, TenderPayment& payment, Money pressedAmount);
    void writePaymentRow(const TenderPayment& payment, qint64 btId);
    void clearItems();
    void autoAddCashChange(qint64 pressedBf_Id);
    void bookRounding();
    void close(bool ok);

    BetalingServices services_;
    PaymentSettings settings_;
    QLocale locale_;
    PaymentRounding rounding_;
    IBetalingView* view_ = nullptr;
    IPaymentSaleActions* saleActions_ = nullptr;
    Ordre* sale_ = nullptr;
    bool isReversing_ = false;
    QList<TPaymentItem> items_;
    int pageCount_ = 1;
    QString scanned_;
    QString shopCurrency_;
    QDateTime autoCloseTime_;
};

template <typename Action> void TfrmBetaling::runShown(Action&& action)
{
    try {
        action();
    } catch (const EAbort&) {
    } catch (const Exception& e) {
        services_.prompter.showMessage(e.message(), TMsgDlgType::mtWarning);
    }
}
