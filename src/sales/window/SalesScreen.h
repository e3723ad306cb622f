#pragma once

#include "documents/IssuedCreditNotes.h"
#include "frame/actions/SalesScreenHost.h"
#include "frame/db/NumberSeries.h"
#include "payment/LumoraBonusProcedures.h"
#include "payment/ShopTenders.h"
#include "sales/ComponentProducts.h"
#include "sales/DiscountRules.h"
#include "sales/FindItem.h"
#include "sales/GroupSale.h"
#include "sales/LineEditing.h"
#include "sales/OrderSaver.h"
#include "sales/Ordre.h"
#include "sales/ParkedReceipts.h"
#include "sales/ParkingServices.h"
#include "sales/ParkOrder.h"
#include "sales/PaymentChecks.h"
#include "sales/PaymentFlow.h"
#include "sales/PaymentFlowHost.h"
#include "sales/ReceiptCancellation.h"
#include "sales/ReverseOrder.h"
#include "sales/SagioCardActions.h"
#include "sales/SalePrintPort.h"
#include "sales/ShopCatalogue.h"
#include "sales/Sound.h"
#include "sales/UnloadedStoredValue.h"
#include "sales/window/BetalingScreenPort.h"
#include "sales/window/ButtonPaging.h"
#include "sales/window/CustomerDisplayParking.h"
#include "sales/window/NewPrice.h"
#include "sales/window/PaidReceiptOnScreen.h"
#include "sales/window/PaymentTenders.h"
#include "sales/window/ReceiptPrinting.h"
#include "sales/window/SaleCardLoads.h"
#include "sales/window/SaleClerk.h"
#include "sales/window/SaleCustomerDisplay.h"
#include "sales/window/SaleMenuActions.h"
#include "sales/window/SaleReturnButton.h"
#include "sales/window/SalesActions.h"
#include "sales/window/SalesDialogs.h"
#include "sales/window/SalesScreenLinks.h"
#include "sales/window/SalesScreenSettings.h"
#include "sales/window/SaleStepsAwaitingSubsystems.h"
#include "sales/window/ScanQueue.h"
#include "services/SyncThread.h"

#include <functional>
#include <memory>
#include <QSet>

class ClickAndCollectHandOut;
class IAdvertWindow;
class IApiFacade;
class IFormPrinter;
class IniAccess;
class ISerialScanner;
class LumoraDiscountProcedure;
class PrintJob;
class ProgramPluPanel;
class SaleBackOfficeOrders;
class SaleCustomer;
class SaleOffers;
class SaleFiscalRules;
class TCertificationHelper;
class TLogg;
class ReceiptLock;
class TSaleSavePath;

// The window of a sales screen as its rules reach it.
class ISalesScreenWindow
{
public:
    virtual ~ISalesScreenWindow() = default;
    virtual void FocusProductField() = 0;
    virtual void ClearProductField() = 0;
    // The status bar: the clerk's name and the message line.
    virtual void ShowStatus(const QString& clerk, const QString& message) = 0;
    virtual void SetHintBlinking(bool on) = 0;
    // The actions, panels and totals changed.
    virtual void Refresh() = 0;
    // The receipt's total changed; the rest follows with the next Refresh.
    virtual void ShowTotal() { Refresh(); }
    virtual void SetScreenEnabled(bool enabled) = 0;
    virtual void CloseScreen() = 0;
    // Panel 2 of the status bar: the sale's customer, red and bold in stock-count mode.
    virtual void ShowCustomer(const QString& /*text*/, bool /*stockCount*/) {}
    // What the product field holds now.
    virtual QString ProductFieldText() const { return {}; }
};

// What the program gives a sales screen.
struct SalesScreenParts
{
    db::Connection& connection;
    const IniAccess& ini;
    Prompter& prompter;
    SalesDialogs& dialogs;
    ISaleLogin& login;
    const Clock& clock;
    TLogg& journal;
    SaleSettings saleSettings;
    SaveOrderSettings saveSettings;
    ShopTexts shop;
    SalesScreenFacts facts;
    PaymentSettings payment;
    PaymentFlowSettings flow;
    BetalingScreenPort::ViewFactory paymentViews;
    // Plays a document on the receipt printer.
    std::function<void(const PrintJob& job)> play;
    // Kicks the drawer; a drawer that stays shut raises the silent abort, its cause told to the clerk.
    std::function<void()> openDrawer;
    // The main window opens the next sale.
    std::function<void()> requestNewOrder;
    QLocale locale;
    // The bank terminal the card tenders pay at; none without one.
    CardTerminals cardTerminals;
    // ---- parking ----
    // The main window's "Hent parkert".
    std::function<void(bool visible)> setUnParkVisible = {};
    // ---- clerk ----
    // Clerks told since the program started that they are not clocked in; none: the screen keeps its own.
    QSet<QString>* toldNotClockedIn = nullptr;
    // ---- saving ----
    // The country's rules and the control unit every save goes through; none: no country's rules.
    SaleFiscalRules* fiscal = nullptr;
    SalesScreenLinks links = {};
    // The windows of the voucher and credit tenders; a tender without its window is not offered.
    TenderWindows tenderWindows = {};
    // The program's PLU panel, borrowed in restaurant mode; none: the screen makes one of its own.
    ProgramPluPanel* pluPanel = nullptr;
    // The main window's copy print "Kopi av bong.."; none: the function is not available.
    std::function<void()> printCopy = {};
    // The customer display; none: nothing is shown on one.
    std::function<TCustomerDisplay*()> customerDisplay = {};
    // Prints an A4 packing slip; none: on the printer "General"/"PackingListPrinterName".
    std::function<void(const TfrmPakkseddelQR& form, const PackingListData& data)> printPackingSlipA4 = {};
    // The main window's system-browser window at an address, modal; none: no page opens.
    std::function<void(const QString& address)> showWebPage = {};
    // Plays a document on the second receipt printer; none: on the receipt printer.
    std::function<void(const PrintJob& job)> playOnSecondPrinter = {};
    // The form templates of the A4 receipt and pick list; none: only noted in the text log.
    IFormPrinter* formPrinter = nullptr;
    // ---- the main window after a sale ----
    // The main window's RecentOr_Id, the receipt saved last; none: nothing keeps it.
    std::function<void(qint64 Or_Id)> setRecentOrId = {};
    // The main window's scan buffer: a code scanned on the after-payment display, which the next sale's
    // product field takes; none: the code is not kept. It lives as long as the main window.
    QString* scanBuffer = nullptr;
    // The advert screen for the customer; none: the till has none.
    std::function<IAdvertWindow*()> advertDisplay = {};
    // The serial scanner whose codes the discount-card dialogs take; none: the till has none.
    std::function<ISerialScanner*()> serialScanner = {};
    // The sound of a refused product, played without waiting; none: silence.
    std::function<void()> playItemNotFound = {};
    // The kept paid receipts the program's screens hold; none: the screen keeps its own.
    QSet<qint64>* paidReceiptsOnScreen = nullptr;
    // Asks the back office to fetch the till's new gift cards or credit notes after the sale; none: the
    // back office is not asked ("General"/"EnableLumoraHostLookup" off).
    std::function<void(TSyncAction send)> startHostSync = {};
};

// The rules of the sales screen TfrmOrdre without its widgets: the receipt and every rule around it, the
// actions with their states, the button paging, the scanner's queue, the clerk and the payment.
class SalesScreen final : private ISaleView,
                          private IFindItemScreen,
                          private IFindItemDialogs,
                          private IDiscountJournal,
                          private ICustomerCards,
                          private Sound,
                          private ISaleJournal,
                          private ILineEditJournal,
                          private ILineEditDialogs,
                          private IItemNameRule,
                          private ITextLogSink,
                          private ReceiptCancelHost,
                          private INewPriceScreen,
                          private IPaymentCheckDialogs,
                          private IPaymentSurroundings,
                          private IPaymentInfoDialog,
                          private IPayoutDialog,
                          private IReceiptNumberSeries,
                          private IReceiptFiscalRules,
                          private PaymentFlowHost,
                          private IParkingJournal,
                          private IParkingTextEntry,
                          private IParkingHost,
                          private IReversePayment
{
public:
    explicit SalesScreen(SalesScreenParts parts);
    ~SalesScreen() override;

    void setWindow(ISalesScreenWindow* window) { window_ = window; }

    // Once per screen; false when the screen must close (the error was shown).
    bool FormCreate();
    // Every time the screen shows; false when it must close.
    bool FormShow();

    // Runs an action of the table; its refusal is shown, a silent abort is not.
    void execute(const QString& action);
    // The one gate every control of the window passes: while a paid receipt waits for its save, a press
    // that could change it is refused with the lock's text. Otherwise runs the press's work, its refusal
    // shown.
    void press(const QString& control, const std::function<void()>& work);
    // False once the screen's next receipt could not start; the screen then takes no more presses or codes.
    bool hasReceipt() const;
    // A code from the product field's Enter or the scanner.
    void codeEntered(const QString& code);

    Ordre& ordre() { return *ordre_; }
    DiscountRules& discounts() { return *discounts_; }
    // The Mifare card on the reader is the sale's customer card; empty: it came off, and the discounts
    // follow the customer put back.
    void MifareCustomerChanged(const QString& cardNumber);
    // The payment screen open on the sale takes its new total; false when none is open.
    bool PaymentTakesNewTotal();
    // Also how the purse card read in the reader becomes the sale's customer card.
    void AssignCustomerCard(const QString& cardNumber, bool autoCreate, bool silent,
                            int overridingDiscount) override;
    SaleClerk& clerk() { return clerk_; }
    const SalesActions& actions() const { return actions_; }
    ButtonPaging& paging() { return paging_; }
    const SalesScreenSettings& settings() const { return settings_; }
    const SalesScreenPanels& panels() const { return panels_; }
    SaleOffers& offers() { return *offers_; }
    SaleBackOfficeOrders& backOfficeOrders() { return *backOfficeOrders_; }
    // An unpaid shop-in-shop order loaded into the empty receipt; a refusal raises to the caller.
    void ResumeShopInShopOrder(int Lumora_Or_Id);
    // A line the order windows bring, posted with the fields given and shown at once.
    void AppendLineFromOrder(const ReceiptHeadValues& values);
    // A line of the handheld: found as a scan is, no price asked, then given its quantity in the batch mode
    // of the line table, which asks nothing of a large quantity or total. A refusal raises to the caller.
    void AddHandheldLine(const QString& Va_Id, Quantity Antall);
    std::optional<Money> GetVeilPris(const QString& Va_Id) { return catalogue_.GetVeilPris(Va_Id); }
    std::optional<Money> GetGjeldendePris(const QString& Va_Id) { return catalogue_.GetGjeldendePris(Va_Id); }
    // The sale of a stopped payout, the reversal of receipt Or_Id unless that is -1; its save stops the
    // payout, so a reversal left unsaved leaves the payout standing. A refusal raises to the caller.
    void TakeStoppedPayout(qint64 Ub_Bt_Id, qint64 Or_Id);
    // "Medlem" and "Kuponger": shown while a member service is in use.
    bool MemberButtonVisible() const { return memberButtonVisible_; }
    bool MemberButtonEnabled() const;
    bool CouponButtonEnabled() const;
    void bbtnMedlemClick();
    void btnKupongerClick();
    // "Velg kortleser 1" and "Velg kortleser 2": the purse card in the chosen reader goes onto the sale.
    void bbtnSagioClick(int reader);
    // The reader last chosen by those buttons, 0 for none.
    int ChosenSagioReader() const { return sagioButtons_ ? sagioButtons_->greenReader : 0; }
    // "Pris i valuta" on the receipt's own button: opens on the receipt's total in each currency.
    void PricePerCurrencyOfReceipt();
    // The ini file the window reads its layout keys from.
    const IniAccess& ini() const { return parts_.ini; }
    bool FormCreateSuccess = false;
    bool fFormDisplaySuccess = false;
    bool SameOrderInstanceInitiated = false;
    bool fDrawerHasBeenOpened = false;
    bool fOverridePrintReceiptMode = false;

    // The keypad's quantity and the return toggle "Retur".
    Quantity keypadQuantity = Quantity::fromUnits(1);
    bool returnDown = false;
    // The clerk pressed "Retur" (down) or released it.
    void sBtnReturnClick(bool down);
    // A double click on a line of the grid.
    void dbgOrdrelinjeDblClick(int row);
    // The window closes.
    void FormClose();
    // Where the window's own widgets put their messages and questions.
    Prompter& prompter() { return parts_.prompter; }

    // The receipt's lines: moves the current line (the grid selected a row).
    void selectLine(int row);
    // "Opp" and "Ned".
    void sBtnLinesUpClick();
    void sBtnLinesDownClick();
    void edVa_IdEnter();
    // The button panels: a product-group button without children, with the product field's text typed
    // before it; a PLU button, asking the price unless it sells at the product's own.
    void SellGroupItem(const GroupItem& item, const QString& typedText);
    void FindPluItem(const QString& Va_Id, bool AskPrice);
    // "Pris neste vare" of this screen; none while the shop has no active special button.
    SpecialButtonSet* specialButtons = nullptr;
    ProgramPluPanel* pluPanel() const { return parts_.pluPanel; }
    // The PLU panel lent to this screen shows its first group; empty while the screen has none.
    std::function<void()> DisplayDefaultPlu;
    // A new sale starts on the default PLU group unless "DisplayDefaultPlu" is off.
    void ShowDefaultPlu();
    db::Connection& connection() { return parts_.connection; }

    // Alt+F4 on the form.
    void refuseKeyboardClose();

    // "Nivårabatt aktiv": the level discount applies while it is checked.
    void cbDiscountClick(bool checked);

    // The message line.
    void SetMessage(const QString& Msg);
    void SetPrevMessage();
    QString Message() const { return ordre_->Message(); }

    // What the back-office order modes hide beside the actions.
    struct ModeView
    {
        bool returnVisible = true;   // sBtnReturn "Retur"
        bool nextMenuVisible = true; // the "Neste meny" buttons
        bool keypadVisible = true;   // the right keypad panel
        bool groupsVisible = true;   // the product-group panel
        bool topPanelVisible = true; // the receipt's top panel
    };
    const ModeView& modeView() const { return modeView_; }
    // The back-office order modes; true adjusts the buttons, false only clears the flag.
    void SetLumoraInternetOrderPaymentMode(bool on);
    void SetLumoraInternetOrderPaymentOnly(bool on);
    void SetLumoraInternetOrderResume(bool on);

    // The profit column "DB": "General"/"ShowProfit" and a clerk of at least "Security"/"ShowProfitLevel".
    bool ShowProfitColumn() const { return showProfit_; }
    bool RestaurantMode() const { return parts_.facts.restaurantMode; }
    const QString& Va_Id_Mask() const { return parts_.facts.Va_Id_Mask; }

    // "Parkere" for the main window, which fetches a parked sale next: parks and closes without opening a
    // new sale. A refusal raises with its text, a parking the clerk gave up with the silent abort.
    void Park();

    // The clerk reset and a new receipt on the same screen.
    void InitNewOrder() override;
    // "Ny kunde": refused while the receipt must stay; a receipt with its sales number is stored as
    // cancelled first.
    void actiNewOrderExecute();
    // The clerk closes the window: as "Ny kunde", false when the receipt must stay (the refusal was shown).
    bool FormCloseQuery();

    // ---- take-away and the discount buttons ----
    // A button of the panel "Rabatt": "30%", "50%" and "70%" give the current line the button's tag as its
    // discount, "2 for 1" makes it two at 50 %.
    void btnDiscount1Click(int tag, bool twoForOne);
    // "TakeAway" is on for the receipt; its button shows "checked" while it is.
    bool TakeAwayOn() const;

private:
    template <typename Action> void runShown(Action&& action);
    // The steps after the save of a sale that collected click-and-collect orders.
    ClickAndCollectHandOut clickAndCollectHandOut();
    // The bonus of a completed sale with a discount card, for its save.
    void RecordBonus(Money giveBack);
    void sendBookings();
    void updateActions();
    void startNewReceipt();
    // The next receipt is a kept paid one when one waits; false when none was taken up.
    bool reopenPaidReceipt();
    // Closing the screen on a paid receipt that is not saved: true when it is kept for the next sale.
    bool leavePaidReceipt();
    // Sold gift cards are loaded on the bank terminal instead of issued on paper.
    bool giftCardsLoadAtTerminal() const;
    // Raises the lock's refusal unless the control leaves a paid receipt waiting for its save alone.
    void passGate(const QString& control) const;
    static bool actionKeepsReceipt(const QString& action);
    void lookUp(const QString& code);
    // The card readers a top-up line may be loaded through.
    TopUpReaders topUpReaders() const;
    void actiLineDiscountExecute();
    void actiAmountDiscountExecute();
    void actiSagioAmountLimitExecute();
    void actiOpenDrawerExecute();
    void actiDepositReasonExecute();
    void actiSelectCustomerExecute();
    void actiLogoffExecute();
    void tellWhenNotClockedIn();
    void actiChangeProductSlipExecute();
    void actiVareSokExecute();
    // True when the receipt was parked and the screen closed.
    bool actiParkOrderExecute(bool newOrderAfter);
    void refresh();

    // ---- ISaleView ----
    void PlayItemNotFound() override
    {
        if (parts_.playItemNotFound)
            parts_.playItemNotFound();
    }
    void ClearProductField() override;
    void SetDiscountMessageBlinking(bool on) override;
    void ShowOnAdvertDisplay(const QString& url) override;
    bool HasAdvertDisplay() const override { return parts_.advertDisplay && parts_.advertDisplay(); }
    void TotalHasChanged() override;
    // ---- IFindItemScreen ----
    Quantity KeypadQuantity() const override { return keypadQuantity; }
    void SetKeypadQuantity(Quantity qty) override { keypadQuantity = qty; }
    bool ReturnButtonDown() const override { return returnDown; }
    void ReleaseReturnButton() override { returnDown = false; }
    void FocusProductField() override;
    void ShowOnDisplays(const QString& left1, const QString& right1, const QString& left2,
                        const QString& right2) override;
    void AddToNotFoundList(const QString& code) override;
    // ---- IFindItemDialogs ----
    std::optional<int> ChooseProductRow(const QList<ProductRecord>& rows) override;
    bool ShowProductInfo(const QString& Va_Id, const QString& text, bool printBoxVisible) override;
    std::optional<Money> AskPrice(const QString& prompt) override;
    std::optional<Quantity> AskWeight(Quantity proposal) override;
    qint64 AskReturnReason() override;
    std::optional<int> AskReturnItemStatus() override { return parts_.dialogs.AskReturnItemStatus(); }
    bool RegisterComplaint(const QString& Va_Id, qint64 Ol_Id, Quantity qty) override;
    // ---- IDiscountJournal ----
    void LineDiscountApplied(const QString& remark, const QString& An_Id) override;
    // ---- ICustomerCards ----
    std::optional<QString> RecognizeCard(const QString& code) override;
    // ---- ISaleJournal, ILineEditJournal ----
    void setMerknader(const QString& remark) override;
    void NewOrder(const QString& An_Id) override;
    void NewOrderLineAdded(const QString& An_Id) override;
    void NewPrice(const QString& An_Id) override;
    // ---- ILineEditDialogs ----
    std::optional<QString> AskQuantity(Quantity oldQty) override;
    std::optional<NewCostPrice> AskCostPrice(const QString& caption, const QString& prompt,
                                             const TNullable<Money>& oldPrice) override;
    std::optional<ItemText> EditItemText(const ItemText& current, bool canChange, int maxLength,
                                         const QString& message) override;
    // The web window comes with the embedded browser, which this till does not have yet.
    std::optional<WebBrowserResult> ShowWebPage(const QString& url) override;
    void ShowPriceInCurrency(CurrencyTab tab, const QString& typedPrice, const QString& Va_Id,
                             Money receiptTotal, Money unitPrice, Quantity qty) override;
    // ---- IItemNameRule, ITextLogSink ----
    bool CheckCanChangeItemName(QString& message) const override;
    void AddToLogFile(const QString& text) override;
    // ---- ReceiptCancelHost ----
    bool AvbrytBong() override;
    std::optional<qint64> AskReason(TGrunnType kind) override;
    void RefreshLines() override { refresh(); }
    void SetScreenEnabled(bool enabled) override;
    bool PrinterDisabled() const override { return printing_->PrinterDisabled(); }
    void SetPrinterDisabled(bool disabled) override { printing_->SetPrinterDisabled(disabled); }
    void PrintReceipt() override;
    bool SaveOrder() override;
    void OrderCancelled(const QString& remark) override;
    bool AutoLogoutConfigured() const override;
    void TouchClerkActivity() override { parts_.login.TouchActivity(); }
    void Logout() override { parts_.login.Logout(); }
    void SetLastLogoutTimeNow() override { parts_.login.SetLastLogoutTimeNow(); }
    void CancelComplaint() override;
    void HandLineToComplaint(qint64 Ol_Id, Quantity quantity) override;
    void QueueLumoraOrderDelete(qint64 ProductOrderId) override;
    void MarkReadyForUpload() override;
    void CloseScreen() override;
    void RequestNewOrder() override;
    void ResetCouponUse() override;
    void ApplyOffersAgain() override;
    void ShowLineOnDisplay(const QString& name, Money lineTotal, Money total) override;
    // ---- INewPriceScreen ----
    void SetLineReason(TGrunnType kind, qint64 Gr_Id, qint64 Ol_Id) override;
    // ---- IPaymentCheckDialogs ----
    std::optional<AdditionalOrderInfo> AskAdditionalOrderInfo() override;
    std::optional<Money> AskDiscountCardBonus(const QString& Ra_Id, Money purchaseAmount) override;
    // ---- IPaymentSurroundings ----
    void ShowOnCustomerDisplay(const QString& line1, const QString& line2) override;
    bool HasTerminalDriver() const override { return parts_.cardTerminals.hasDriver(); }
    bool CashLess() const override { return parts_.flow.CashLess; }
    void SetLastLogoutTime() override { parts_.login.SetLastLogoutTimeNow(); }
    void TouchLoggedInEmployee() override { parts_.login.TouchActivity(); }
    void SetScanBuffer(const QString& text) override;
    void TextLog(const QString& text) override { AddToLogFile(text); }
    void SetMifareWindowEnabled(bool enabled) override;
    // ---- IPaymentInfoDialog, IPayoutDialog ----
    std::optional<PaymentInfoAnswer> Execute(Money amount) override;
    std::optional<TReimbursementInfo> Execute(const PayoutRequest& request) override;
    // ---- IReceiptNumberSeries, IReceiptFiscalRules ----
    qint64 GetID(const QString& series) override;
    bool SeparateOrderNoSequenceForCancelledReceipts() const override;
    // ---- PaymentFlowHost ----
    void CheckCanSaveOrder() override;
    int NotFoundCount() const override { return parts_.dialogs.NotFoundCount(); }
    void ClearNotFoundList() override;
    void GetAndSetOculosNo() override;
    void ApplyBemberDiscount() override;
    bool HasMifareReader() const override { return parts_.tenderWindows.mifare != nullptr; }
    bool HasPurseCardReader() const override { return parts_.tenderWindows.sagioReader != nullptr; }
    void CheckSagioStatus() override;
    bool StdPaymentMethodVisible() const override;
    void SaveApiOrder() override;
    void ProcessSagioPurchase() override;
    void MifareTopUp() override;
    void CompleteLumoraInternetOrderPayment() override;
    void PrintInternetOrderConfirmation() override { awaiting_.PrintInternetOrderConfirmation(); }
    void AddLumoraOrderPayment(Money amount) override;
    void ReplaceLinesByOrderPayment() override;
    void CheckRelatedOrderPayments() override;
    void BookRelatedOrderPayments() override;
    void CheckClickAndCollectPayments() override;
    void BookClickAndCollectPayments() override;
    void SendOrderPaymentRegistrations(qint64 Or_Id) override;
    QList<OrderPaymentDue> UnsavedOrderPayments() const override;
    void SetPosEmployeeIdOnResumeOrders() override;
    void FetchRelatedOrders() override { awaiting_.FetchRelatedOrders(); }
    void BookBackOfficeDatabasePayments() override;
    void WriteStockTransactions(qint64 Or_Id) override;
    void SetRecentOrId(qint64 Or_Id) override;
    void ShowChangeOnDisplay(Money GiveBack) override;
    void CloseBackOfficeOrder() override;
    void UpdateRequisitionUsage() override;
    void HandleStickyStreet() override;
    void ElectronicGiftCardDeposit(const QString& printFileName) override;
    bool TaxFreeVisible() const override;
    void HandleTaxFree(bool ManualMode) override;
    void CompleteComplaint() override;
    void OculosFlagAsUsed() override;
    void ConfirmBemberDiscount() override;
    int ActiveSurveyCount() const override { return parts_.facts.activeSurveyCount; }
    void ShowSurvey() override;
    void NotifyClickAndCollectOrderHasBeenPickedUp() override;
    void CancelClickAndCollectOrder(bool HandedOut) override;
    void ResetDisplayAndTerminalBackup() override;
    bool SendGavekortToHost() const override { return printing_->SendGavekortToHost(); }
    void StartGavekortSync() override
    {
        if (parts_.startHostSync)
            parts_.startHostSync(TSyncAction::saSendGavekort);
    }
    void StartTilgodelappSync() override
    {
        if (parts_.startHostSync)
            parts_.startHostSync(TSyncAction::saSendTilgodelapp);
    }
    bool PaymentMethodUsed(int Bf_Id) const override;
    void ClosePurseCardReader() override;
    void SetReadyForScan() override { FocusProductField(); }
    // ---- IParkingJournal (setMerknader above), IParkingTextEntry, IParkingHost ----
    void OrderParked(const QString& An_Id) override;
    void OrderUnParked(const QString& An_Id) override;
    QString VelgTekst(const QString& caption, const QString& prompt, const QString& defaultValue,
                      bool mustHaveValue, bool minusVisible) override;
    void SetUnParkVisible(bool visible) override;
    void AutoNewOrderRequested() override { parkNewOrderRequested_ = true; }
    // Kept empty: nothing in the main window shows its right-hand panel again once the sale is over.
    void HideRightPanel() override {}
    ReceiptTables* NewOrder(const QString&, const QString&) override { return nullptr; }
    // ---- IReversePayment ----
    void actiPaymentExecute(const db::Rows& paymentsToReverse) override;

    SalesScreenParts parts_;
    ISalesScreenWindow* window_ = nullptr;
    db::NumberSeries numberSeries_;
    ShopCatalogue catalogue_;
    ComponentProducts components_;
    SalesActions actions_;
    SalesScreenSettings settings_;
    SalesScreenPanels panels_;
    ButtonPaging paging_;
    SaleClerk clerk_;
    std::unique_ptr<LumoraDiscountProcedure> discountProcedure_;
    std::unique_ptr<SaleCardLoads> cardLoads_;
    std::unique_ptr<SagioReaderButtons> sagioButtons_;
    std::unique_ptr<DiscountRules> discounts_;
    std::unique_ptr<Ordre> ordre_;
    std::unique_ptr<SaleOffers> offers_;
    std::unique_ptr<SaleBackOfficeOrders> backOfficeOrders_;
    std::unique_ptr<SaleCustomer> customer_;
    std::unique_ptr<class SaleDiscountCard> discountCard_;
    bool memberButtonVisible_ = false;
    std::unique_ptr<FindItem> find_;
    std::unique_ptr<LineEditing> lineEditing_;
    std::unique_ptr<ReceiptCancellation> cancellation_;
    std::unique_ptr<class NewPrice> newPrice_;
    ShopTenders tenders_;
    IssuedCreditNotes issuedNotes_;
    QList<IssuedCreditNote> storedNotes_;
    LumoraBonusProcedures bonusProcedures_;
    std::unique_ptr<LumoraBookings> bookings_;
    std::unique_ptr<IStoredValueTerminal> storedValue_;
    std::unique_ptr<ITerminalSlipPrinter> terminalSlips_;
    std::unique_ptr<UnloadedStoredValue> unloaded_;
    std::unique_ptr<class ElectronicGiftCardDeposit> giftCardDeposit_;
    std::unique_ptr<PaymentTenders> tenderHandlers_;
    std::unique_ptr<BetalingScreenPort> paymentScreen_;
    OrderSaver saver_;
    ParkedReceipts parked_;
    CustomerDisplayParking parkingDisplay_{parts_.customerDisplay};
    std::unique_ptr<TParkOrder> park_;
    bool parkNewOrderRequested_ = false;
    // The payout this receipt reverses, stopped by its save; -1 for none.
    qint64 stopsPayout_ = -1;
    // The rules of no country, where the program gives none.
    std::unique_ptr<TCertificationHelper> noCountry_;
    TCertificationHelper* fiscalRules_ = nullptr;
    // A back-office order mode hides "Parkere" whatever the receipt allows.
    bool modeHidesPark_ = false;
    ModeView modeView_;
    bool showProfit_ = false;
    QSet<QString> ownToldNotClockedIn_;
    // Where a paid receipt whose save failed waits for it; none without a recovery folder.
    std::unique_ptr<PaidReceiptKeeper> keeper_;
    QSet<qint64> ownPaidReceiptsOnScreen_;
    std::unique_ptr<PaidReceiptOnScreen> paidOnScreen_;
    std::unique_ptr<TSaleSavePath> savePath_;
    std::unique_ptr<ISaleReceiptPrinting> printing_;
    std::unique_ptr<PaymentChecks> checks_;
    std::unique_ptr<ReceiptSavePort> save_;
    std::unique_ptr<PaymentFlow> flow_;
    std::unique_ptr<ReceiptLock> lock_;
    std::unique_ptr<SaleReturnButton> returnButton_;
    ScanQueue scans_;

    // ---- the further button rows ----
    // Runs an action of these rows; false when the action is not one of them.
    bool executeMenuAction(const QString& action);
    SaleMenuActions menuActions_{parts_.dialogs, parts_.connection, parts_.prompter, parts_.locale};
    // ---- the sale's steps beyond its receipt ----
    void actiTakeAwayExecute();
    void takeScanBuffer();
    void showDefaultAdvert();
    SaleStepsAwaitingSubsystems awaiting_;
    SaleCustomerDisplay display_{parts_.customerDisplay, parts_.locale};
};
