#include "sales/window/SalesScreen.h"

#include "customers/UndersokelseDlg.h"
#include "devices/AdvertLines.h"
#include "devices/terminals/BaxiBankTerminal.h"
#include "documents/ChangeProductDaysChoice.h"
#include "fiscal/Certification.h"
#include "frame/actionhandlers/Unavailable.h"
#include "frame/config/GiftCardDeposit.h"
#include "frame/config/IniAccess.h"
#include "frame/data/AmountDiscountRules.h"
#include "frame/data/ApiFacade.h"
#include "frame/data/Logg.h"
#include "frame/data/Lookups.h"
#include "frame/db/Connection.h"
#include "frame/db/DataLink.h"
#include "frame/Exception.h"
#include "frame/log/Logger.h"
#include "frame/ProgramFolder.h"
#include "payment/BonusBookings.h"
#include "payment/MifareCardTender.h"
#include "payment/StoppedPayouts.h"
#include "payment/TerminalStoredValue.h"
#include "sales/BackOfficeOrderQueues.h"
#include "sales/ClickAndCollectHandOut.h"
#include "sales/dialogs/NiuDlg.h"
#include "sales/ElectronicGiftCardDeposit.h"
#include "sales/LumoraDiscountProcedure.h"
#include "sales/MifareTopUp.h"
#include "sales/NiuCodes.h"
#include "sales/ReceiptLock.h"
#include "sales/ReceiptValues.h"
#include "sales/RedeemedVouchers.h"
#include "sales/SagioTopUp.h"
#include "sales/SaleSavePath.h"
#include "sales/SpecialButtons.h"
#include "sales/StockTransactions.h"
#include "sales/TakeAway.h"
#include "sales/UploadMark.h"
#include "sales/window/SaleBackOfficeOrders.h"
#include "sales/window/SaleBember.h"
#include "sales/window/SaleComplaint.h"
#include "sales/window/SaleCustomer.h"
#include "sales/window/SaleDiscountCard.h"
#include "sales/window/SaleOffers.h"
#include "sales/window/TaxFreeWindows.h"

#include "sales/window/SaleFiscalRules.h"
#include <QApplication>
#include <QScopeGuard>

namespace {

const QString Ol_Deleted = QStringLiteral("Ol_Deleted");

// The receipt saved through the till's save path; once committed, what waits for the commit runs.
class CommittedSave final : public ReceiptSavePort
{
public:
    CommittedSave(std::unique_ptr<ReceiptSavePort> save, std::function<void()> committed,
                  db::Connection& connection, db::MemTable& payments)
        : save_(std::move(save))
        , committed_(std::move(committed))
        , connection_(connection)
        , payments_(payments)
    {}
    bool SaveOrder() override
    {
        if (!save_->SaveOrder())
            return false;
        committed_();
        return true;
    }
    bool DropRedeemedVouchers() override { return RedeemedVouchers(connection_).RemoveFrom(payments_) > 0; }

private:
    std::unique_ptr<ReceiptSavePort> save_;
    std::function<void()> committed_;
    db::Connection& connection_;
    db::MemTable& payments_;
};

// The customers the back office's settings refuse a credit sale, read from them as they stand at each press.
std::function<CreditRefusedCustomers()> creditRefusedBy(std::function<IapiLumoraSettingsDto()> lumoraSettings)
{
    if (!lumoraSettings)
        return {};
    return [lumoraSettings = std::move(lumoraSettings)] {
        CreditRefusedCustomers refused;
        const IapiLumoraSettingsDto settings = lumoraSettings();
        if (!settings)
            return refused;
        if (settings->ClickAndCollectCustomerId.HasValue())
            refused.ClickAndCollectCustomerId = settings->ClickAndCollectCustomerId.Value();
        if (settings->AnonymousCustomerId.HasValue())
            refused.AnonymousCustomerId = settings->AnonymousCustomerId.Value();
        return refused;
    };
}

} // namespace

SalesScreen::SalesScreen(SalesScreenParts parts)
    : parts_(std::move(parts))
    , numberSeries_(parts_.connection)
    , catalogue_(parts_.connection)
    , components_(catalogue_)
    , settings_(SalesScreenSettings::read(parts_.ini))
    , clerk_(
          parts_.login,
          [this](const QString& An_Id) { return GetEmployeeMaxDiscount(parts_.connection, An_Id); },
          parts_.clock)
    , tenders_(parts_.connection)
    , saver_(parts_.connection, *this, parts_.prompter, parts_.saveSettings)
    , parked_(parts_.connection)
    , scans_([this](const QString& code) {
        if (hasReceipt())
            runShown([&] { lookUp(code); });
    })
{
    LookupSettings lookup = LookupSettings::read(parts_.ini);
    lookup.ForbidSaleAndReturnOnOneReceipt =
        parts_.fiscal && !parts_.fiscal->rules().CanSellAndReturnOnSameOrder();
    const bool complaintsInUse = parts_.facts.complaintActionVisible && parts_.links.complaint;
    lookup.ComplaintActionVisible = complaintsInUse;
    parts_.flow.ComplaintsInUse = complaintsInUse;
    discountProcedure_ = std::make_unique<LumoraDiscountProcedure>(parts_.links.discountCardDatabase);
    discounts_ = std::make_unique<DiscountRules>(
        DiscountServices{catalogue_, *this, *this, parts_.prompter, discountProcedure_.get(), &menuActions_},
        lookup);
    OrdreServices services{*this,       *this,   *this, catalogue_,      components_,
                           *discounts_, nullptr, *this, parts_.prompter, parts_.clock};
    AmountDiscountRules levels;
    levels.Load(parts_.connection);
    ordre_ =
        std::make_unique<Ordre>(services, parts_.saleSettings, DiscountLevels::From(levels), parts_.locale);
    // The box "Nivårabatt aktiv" shows where the shop has amount levels, checked.
    ordre_->LevelDiscountBoxVisible = !levels.rules().isEmpty();
    ordre_->LevelDiscountBoxChecked = true;
    discounts_->attach(*ordre_);
    menuActions_.attach(*ordre_);
    discounts_->IsDiscountButtonActive = [this] {
        return specialButtons && specialButtons->IsDiscountButtonActive();
    };
    offers_ = std::make_unique<SaleOffers>(
        *ordre_, *discounts_, parts_.connection, parts_.prompter, parts_.ini,
        settings_.fUseRetailPriceAndDiscount, parts_.links, [this](bool) { refresh(); },
        SaleBember::ForScreen({*ordre_, clerk_, parts_.connection, parts_.prompter, parts_.ini, parts_.links,
                               parts_.shop.IN_VU_ID, parts_.cardTerminals,
                               [this](const QString& series) { return GetID(series); }}));
    backOfficeOrders_ =
        std::make_unique<SaleBackOfficeOrders>(*ordre_, parts_.connection, parts_.prompter, parts_.links);
    memberButtonVisible_ = parts_.ini.ReadBool(QStringLiteral("Oculos"), QStringLiteral("Enabled"), false) ||
                           parts_.ini.ReadBool(QStringLiteral("Bember"), QStringLiteral("Enabled"), false);
    customer_ = std::make_unique<SaleCustomer>(*ordre_, parts_.connection, *discounts_, parts_.clock,
                                               parts_.ini, parts_.links, backOfficeOrders_->delivery());
    discountCard_ =
        std::make_unique<SaleDiscountCard>(*ordre_, customer_->cards(), *discounts_, parts_.connection,
                                           parts_.ini, parts_.prompter, parts_.locale, parts_.serialScanner);
    cardLoads_ = std::make_unique<SaleCardLoads>(parts_.tenderWindows.sagioReader,
                                                 parts_.tenderWindows.mifare, parts_.locale);
    if (parts_.tenderWindows.sagioReaders)
        sagioButtons_ = std::make_unique<SagioReaderButtons>(*parts_.tenderWindows.sagioReaders);
    FindItemServices findServices{*ordre_, catalogue_, *discounts_, *this,
                                  *this,   *this,      *this,       parts_.prompter};
    findServices.readers = topUpReaders();
    findServices.cardLoads = cardLoads_.get();
    find_ = std::make_unique<FindItem>(findServices, lookup);
    lineEditing_ =
        std::make_unique<LineEditing>(LineEditServices{*ordre_, catalogue_, *discounts_, *this, *this, *this,
                                                       *this, *this, *this, parts_.prompter},
                                      lookup, parts_.locale);
    ReceiptCancelSettings cancel;
    cancel.AbortOrderStartsNewOrder = settings_.AbortOrderStartsNewOrder;
    cancel.RequireReasonOnCancelSale = settings_.RequireReasonOnCancelSale;
    cancel.RequireReasonOnDeleteLine = settings_.RequireReasonOnDeleteLine;
    cancel.AskForProductStatusOnReturns = settings_.AskForProductStatusOnReturns;
    cancel.ComplaintsInUse = complaintsInUse;
    cancel.UseSameOrderInstance = settings_.UseSameOrderInstance;
    cancel.PrintReceiptOnCancelledSale =
        parts_.ini.ReadBool(QStringLiteral("General"), QStringLiteral("PrintReceiptOnCancelledSale"), true);
    parts_.flow.UseSameOrderInstance = settings_.UseSameOrderInstance;
    parts_.flow.AskForProductStatusOnReturns = settings_.AskForProductStatusOnReturns;
    parts_.flow.DisplayAfterPaymentComplete = settings_.DisplayAfterPaymentComplete;
    parts_.flow.AutoNewOrder =
        parts_.ini.ReadBool(QStringLiteral("General"), QStringLiteral("AutoNewOrder"), false);
    cancel.AutoNewOrder = parts_.flow.AutoNewOrder;
    cancellation_ = std::make_unique<ReceiptCancellation>(*ordre_, static_cast<ReceiptCancelHost&>(*this),
                                                          parts_.prompter, cancel);
    newPrice_ =
        std::make_unique<class NewPrice>(NewPriceServices{*ordre_, clerk_, parts_.dialogs, parts_.login,
                                                          *discounts_, *this, *this, parts_.prompter},
                                         settings_.ConfirmPriceChange, parts_.locale);

    bookings_ = std::make_unique<LumoraBookings>(
        parts_.connection, static_cast<IReceiptNumberSeries&>(*this), parts_.links.backOfficeDatabase,
        bonusProcedures_, parts_.saleSettings.IN_AVDNR, parts_.saleSettings.IN_KASSENR,
        db::DataLink::findFile(ProgramFolder::path(), QStringLiteral("Lumora.UDL")));
    tenderHandlers_ = std::make_unique<PaymentTenders>(
        parts_.cardTerminals, parts_.prompter, static_cast<IReceiptNumberSeries&>(*this), parts_.ini,
        [this](bool on) { SetScreenEnabled(on); }, parts_.locale);
    tenderHandlers_->AddSaleTenders(
        {*ordre_, parts_.connection, parts_.ini, parts_.prompter, static_cast<IReceiptNumberSeries&>(*this),
         parts_.clock, parts_.tenderWindows, issuedNotes_,
         [this] {
             return std::pair{clerk_.An_Id, clerk_.An_Navn};
         },
         parts_.locale, parts_.play, creditRefusedBy(parts_.links.lumoraSettings),
         [this](bool on) { SetScreenEnabled(on); }, parts_.shop.IN_NAVN, parts_.shop.IN_VU_ID,
         parts_.shop.IN_LA_ID, parts_.links.api,
         [this](int Lumora_Or_Id) { return backOfficeOrders_->RelatedOrders(Lumora_Or_Id); },
         bookings_.get()});
    paymentScreen_ = std::make_unique<BetalingScreenPort>(
        BetalingServices{tenders_, tenders_, *this, *this, *this, *this, parts_.prompter, parts_.clock,
                         tenderHandlers_->handlers(), tenderHandlers_->cardBalance()},
        parts_.payment, parts_.paymentViews, parts_.locale);
    paymentScreen_->onScreen = [this, credit = tenderHandlers_->creditSale()](TfrmBetaling* screen) {
        // A save that fails while the screen exists keeps its totals among the recovery files.
        saver_.PaymentTotals = screen ? &screen->memBetaling : nullptr;
        if (!credit)
            return;
        credit->setScreen(screen);
        if (screen)
            for (const qint64 bfId : {6, 12})
                screen->buttonHandlers.insert(bfId, [credit](int itemId) { credit->Execute(itemId); });
    };
    saver_.TextLog = parts_.links.textLog;
    // The change paid out, not the rounding booked at completion, is what earns no bonus.
    paymentScreen_->onCompleted = [this](TfrmBetaling& screen) { RecordBonus(screen.ChangeToGiveBack()); };
    unloaded_ =
        std::make_unique<UnloadedStoredValue>(parts_.connection, static_cast<IReceiptNumberSeries&>(*this));
    if (std::unique_ptr<TerminalStoredValue> loader = TerminalStoredValue::of(parts_.cardTerminals);
        loader && parts_.tenderWindows.terminalWait) {
        storedValue_ = std::move(loader);
        terminalSlips_ = std::make_unique<ReceiptPrinterSlips>(parts_.play);
        GiftCardDepositSettings deposit;
        deposit.EnableElectronicGiftCardDeposit = parts_.ini.ReadBool(
            QStringLiteral("BankTerminal"), QStringLiteral("EnableElectronicGiftCardDeposit"), false);
        deposit.SecondsBetweenMultipleCardPayments = parts_.ini.ReadInteger(
            QStringLiteral("BankTerminal"), QStringLiteral("SecondsBetweenMultipleCardPayments"), 5);
        giftCardDeposit_ = std::make_unique<class ElectronicGiftCardDeposit>(
            *ordre_, *storedValue_, *terminalSlips_, parts_.prompter, parts_.clock,
            *parts_.tenderWindows.terminalWait, deposit, parts_.locale);
        giftCardDeposit_->Unloaded = unloaded_.get();
        giftCardDeposit_->ErrorLog = [](const QString& text) {
            Logger().LogError(QStringLiteral("{Error}"), {TLogValue(text)});
        };
    }
    saver_.AddToSave = [this](SaveOrderBatch& batch) {
        storedNotes_ = issuedNotes_.AddToSave(batch, ordre_->tables.memBetalingTransaksjon);
        printing_->AddGiftCardsToSave(batch);
        bookings_->AddToSave(batch);
        backOfficeOrders_->AddRegistrationsToSave(batch, ordre_->memOrdre.asInteger(QStringLiteral("Or_Id")),
                                                  ordre_->GetPaymentNotes(), parts_.clock.now());
        // A reversal saved as cancelled stops nothing.
        if (stopsPayout_ != -1 && ordre_->memOrdre.asInteger(QStringLiteral("Or_Status")) != 1)
            StoppedPayouts::AddStopToSave(batch, stopsPayout_);
    };
    printing_ = MakeReceiptPrinting(
        ordre_->tables,
        {parts_.shop, parts_.ini, parts_.clock, parts_.prompter, parts_.locale, parts_.play,
         [this] {
             PrintPlanFacts facts = PrintFactsOf(settings_);
             facts.OverridePrintReceiptMode = fOverridePrintReceiptMode;
             facts.LumoraInternetOrderPaymentOnly = ordre_->LumoraInternetOrderPaymentOnly;
             const LocalModeTerminal* nets = parts_.cardTerminals.netsDriver();
             facts.baxiBackup = nets && nets->UseBackupSolution();
             return facts;
         },
         &parts_.connection, static_cast<IReceiptNumberSeries*>(this), parts_.saleSettings.Gav_Va_Id,
         parts_.printPackingSlipA4, parts_.links.textLog, parts_.playOnSecondPrinter,
         parts_.links.taxFree ? [this](bool ManualMode) {
             // The payment screen's "Taxfree" follows the sale's own tax-free action.
             if (actions_[QStringLiteral("actiTaxFree")].visible && actions_[QStringLiteral("actiTaxFree")].enabled)
                 HandleTaxFree(ManualMode);
         }
                              : std::function<void(bool)>(),
         parts_.formPrinter, [this] { return giftCardsLoadAtTerminal(); }});
    paymentScreen_->onScreen = [this,
                                tenderScreen = std::move(paymentScreen_->onScreen)](TfrmBetaling* screen) {
        if (tenderScreen)
            tenderScreen(screen);
        if (screen)
            screen->RestaurantMode = parts_.facts.restaurantMode;
        printing_->SetPaymentScreen(screen);
    };
    checks_ = std::make_unique<PaymentChecks>(
        PaymentCheckServices{*ordre_, *this, parts_.prompter, backOfficeOrders_->api(),
                             [this](const QString& Va_Id) { return backOfficeOrders_->vatRateOf(Va_Id); },
                             parts_.ini.ReadBool(QStringLiteral("General"),
                                                 QStringLiteral("LumoraInternetOrderStockControl"), false)});
    ParkingSettings parking;
    parking.MaxParkCount = settings_.MaxParkCount;
    parking.AskForInfoOnParkOrderCaption = settings_.AskForInfoOnParkOrderCaption;
    parking.AutoNewOrderOnPark = settings_.AutoNewOrderOnPark;
    park_ = std::make_unique<TParkOrder>(
        ParkOrderServices{parked_, *this, parkingDisplay_, *this, *this, parts_.clock}, parking);
    if (!parts_.fiscal)
        noCountry_ = std::make_unique<TCertificationHelper>();
    fiscalRules_ = parts_.fiscal ? &parts_.fiscal->rules() : noCountry_.get();
    returnButton_ = std::make_unique<SaleReturnButton>(
        *ordre_, parts_.prompter, *fiscalRules_, parts_.links.apiFacade,
        SaleReturnButton::readSettings(parts_.ini, parts_.shop.IN_NAVN,
                                       settings_.CanReturnCashIfPaidWithCreditSlip),
        SaleReturnButtonScreen{[this](bool down) { returnDown = down; },
                               [this](Quantity quantity) { keypadQuantity = quantity; },
                               [this](const QString& Va_Id, qint64 Return_Gr_Id) {
                                   ordre_->An_Id = clerk_.An_Id;
                                   find_->SpecialButtons = specialButtons;
                                   find_->Find(Va_Id, false, Return_Gr_Id);
                               },
                               [this] { return find_->Last_Used_Return_Gr_Id; },
                               [this] { FocusProductField(); }},
        parts_.links.returnWindows);
    paymentScreen_->canReturnCash = [this] { return returnButton_->CanReturnCash(); };
    savePath_ = std::make_unique<TSaleSavePath>(
        *fiscalRules_, parts_.fiscal ? parts_.fiscal->controlUnit() : nullptr, saver_,
        parts_.fiscal ? parts_.fiscal->organisationNumber() : QString());
    save_ = std::make_unique<CommittedSave>(
        std::make_unique<SavePathSave>(*savePath_, ordre_->tables, clerk_.An_Id),
        [this] {
            // The notes' slips print once the sale that stores them is committed.
            printing_->PrintCreditSlips(std::exchange(storedNotes_, {}));
            issuedNotes_.clear();
            stopsPayout_ = -1;
            const bool owesBookings = !bookings_->pending().isEmpty();
            bookings_->clear();
            if (owesBookings)
                sendBookings();
            // The account's balance after what the sale booked on it.
            if (owesBookings && parts_.tenderWindows.mifare)
                parts_.tenderWindows.mifare->RefreshOrdre();
        },
        parts_.connection, ordre_->tables.memBetalingTransaksjon);
    if (!parts_.saveSettings.recoveryFolder.isEmpty()) {
        keeper_ = std::make_unique<PaidReceiptKeeper>(parts_.saveSettings.recoveryFolder);
        paidOnScreen_ = std::make_unique<PaidReceiptOnScreen>(
            *keeper_, parts_.connection,
            parts_.paidReceiptsOnScreen ? *parts_.paidReceiptsOnScreen : ownPaidReceiptsOnScreen_);
    }
    flow_ = std::make_unique<PaymentFlow>(PaymentFlowServices{*ordre_, *checks_, *paymentScreen_, *save_,
                                                              *printing_, *this, parts_.prompter, nullptr,
                                                              keeper_.get()},
                                          parts_.flow);
    lock_ = std::make_unique<ReceiptLock>(*ordre_, [this] { return flow_->PaidAndUnsaved(); });
}

SalesScreen::~SalesScreen() = default;

template <typename Action> void SalesScreen::runShown(Action&& action)
{
    try {
        action();
    } catch (const EAbort&) {
    } catch (const EProgramFault& e) {
        Logger().LogError(QStringLiteral("{Error}"), {TLogValue(e.message())});
    } catch (const Exception& e) {
        parts_.prompter.showMessage(e.message(), TMsgDlgType::mtWarning);
    }
    // A next receipt that could not start leaves nothing to sell on: the window goes, its reason told.
    if (ordre_->memOrdre.isEmpty()) {
        CloseScreen();
        return;
    }
    updateActions();
    refresh();
}

bool SalesScreen::FormCreate()
{
    FormCreateSuccess = false;
    fDrawerHasBeenOpened = false;
    SameOrderInstanceInitiated = false;
    try {
        panels_ = ApplyCreationStates(actions_, parts_.ini, settings_, parts_.facts);
        ordre_->DoNotAssignOrderNo = false;
        ordre_->Prev_Ku_Id = 1;
        if (parts_.connection.inTransaction())
            throw Exception(QStringLiteral("Du må omstarte LumoraPOS før du kan fortsette"));
        clerk_.Reset();
        clerk_.DefaultAn_Id.clear();
        ordre_->SuspendCalcTotals = false;
        ordre_->DelvareFlag = false;
        ordre_->CanModifyDiscount = true;
        ordre_->LumoraInternetOrderPaymentOnly = false;
        ordre_->LumoraInternetOrderResume = false;
        keypadQuantity = Quantity::fromUnits(1);
        offers_->FormCreate();
        if (ordre_->LumoraInternetOrderPaymentMode)
            SetLumoraInternetOrderPaymentMode(true);
        FormCreateSuccess = true;
    } catch (const Exception& e) {
        parts_.prompter.showMessage(e.message(), TMsgDlgType::mtError);
    }
    return FormCreateSuccess;
}

bool SalesScreen::FormShow()
{
    if (!FormCreateSuccess)
        return false;
    fOverridePrintReceiptMode = false;
    fDrawerHasBeenOpened = false;
    fFormDisplaySuccess = false;
    find_->Last_Used_Return_Gr_Id = -1;
    try {
        if (!clerk_.HasLoggedIn() && !clerk_.DoLogin())
            throw EAbort();
        tellWhenNotClockedIn();
        showProfit_ = parts_.ini.ReadBool(QStringLiteral("General"), QStringLiteral("ShowProfit"), false) &&
                      clerk_.CurrentAn_Nivaa >= parts_.ini.ReadInteger(QStringLiteral("Security"),
                                                                       QStringLiteral("ShowProfitLevel"), 0);
        discounts_->An_Maks_Rabatt = clerk_.An_Maks_Rabatt;
        ordre_->An_Id = clerk_.An_Id;
        printing_->SetClerkName(clerk_.An_Navn);
        startNewReceipt();
        SameOrderInstanceInitiated = true;
        FocusProductField();
        SetMessage(QStringLiteral("Skann vare eller tast varenummer"));
        fFormDisplaySuccess = true;
    } catch (const EAbort&) {
    } catch (const Exception& e) {
        parts_.prompter.showMessage(e.message(), TMsgDlgType::mtError);
    }
    // A screen without its receipt closes; a code scanned meanwhile waits for the next sale.
    if (!fFormDisplaySuccess)
        return false;
    updateActions();
    refresh();
    takeScanBuffer();
    return true;
}

void SalesScreen::RecordBonus(Money giveBack)
{
    // A payment completed again after a failed save books its bonus once.
    const QList<LumoraBooking> earlier = bookings_->pending();
    bookings_->clear();
    for (const LumoraBooking& booking : earlier)
        if (booking.type == LumoraBooking::Type::MifarePayment)
            bookings_->add(booking);
    if (!parts_.flow.EnableBonus || ordre_->memOrdre.asString(QStringLiteral("Or_Ra_Id")).trimmed().isEmpty())
        return;
    Money applied = Money::fromUnits(-1);
    try {
        applied = checks_->GetAppliedBonus();
    } catch (const Exception& e) {
        parts_.prompter.showMessage(e.message(), TMsgDlgType::mtError);
    }
    BonusBookings::Record(*bookings_, *ordre_, true, applied, giveBack);
}

std::optional<PaymentInfoAnswer> SalesScreen::Execute(Money amount)
{
    if (!parts_.tenderWindows.paymentInfo)
        throw Exception(UnavailableFunctionText());
    return parts_.tenderWindows.paymentInfo->Execute(amount);
}

std::optional<TReimbursementInfo> SalesScreen::Execute(const PayoutRequest& request)
{
    if (!parts_.tenderWindows.payout)
        throw Exception(UnavailableFunctionText());
    return parts_.tenderWindows.payout->Execute(request);
}

void SalesScreen::TakeStoppedPayout(qint64 Ub_Bt_Id, qint64 Or_Id)
{
    ordre_->fReimbursementUb_Bt_Id = Ub_Bt_Id;
    if (Or_Id == -1)
        return;
    stopsPayout_ = Ub_Bt_Id;
    ordre_->An_Id = clerk_.An_Id;
    find_->SpecialButtons = nullptr;
    TReverseOrder(parts_.connection, *ordre_, *find_, *this).MakeReverseOrder(Or_Id);
}

void SalesScreen::actiPaymentExecute(const db::Rows& paymentsToReverse)
{
    db::MemTable reversing(QStringLiteral("memReversing"),
                           {{QStringLiteral("BT_BF_ID"), db::FieldType::Integer},
                            {QStringLiteral("BT_BELOP"), db::FieldType::String, 30}});
    reversing.open();
    for (int row = 0; row < paymentsToReverse.size(); ++row) {
        reversing.append();
        reversing.setValue(QStringLiteral("BT_BF_ID"),
                           paymentsToReverse.value(row, QStringLiteral("BT_BF_ID")));
        reversing.setValue(
            QStringLiteral("BT_BELOP"),
            Money::fromSqlValue(paymentsToReverse.value(row, QStringLiteral("BT_BELOP"))).toSqlValue());
        reversing.post();
    }
    ordre_->CalcTotals();
    PaymentStart start;
    start.sender = PaymentSender::ReverseReceipt;
    start.PaymentsToReverse = &reversing;
    runShown([&] { flow_->actiPaymentExecute(start); });
}

void SalesScreen::ResetDisplayAndTerminalBackup()
{
    display_.ShowWelcome(true);
    if (LocalModeTerminal* nets = parts_.cardTerminals.netsDriver())
        nets->ClearBackupSolution();
}

void SalesScreen::ElectronicGiftCardDeposit(const QString&)
{
    if (giftCardsLoadAtTerminal())
        giftCardDeposit_->DepositElectronicGiftCards();
}

bool SalesScreen::hasReceipt() const
{
    return !ordre_->memOrdre.isEmpty();
}

bool SalesScreen::giftCardsLoadAtTerminal() const
{
    return giftCardDeposit_ && GiftCardDeposit::AtTerminal(parts_.ini, parts_.cardTerminals.BankTerminalType);
}

void SalesScreen::sendBookings()
{
    // A booking that fails stays recorded with its sale and goes again after the next sale that books.
    for (const QString& error : bookings_->SendPending())
        parts_.prompter.showMessage(error, TMsgDlgType::mtError);
}

void SalesScreen::actiNewOrderExecute()
{
    if (lock_->CheckCanReplace() == ReceiptLock::Replacement::SaveAsCancelled)
        cancellation_->CancelForNewOrder();
    startNewReceipt();
}

bool SalesScreen::FormCloseQuery()
{
    bool mayClose = false;
    runShown([&] {
        if (flow_->PaidAndUnsaved()) {
            mayClose = leavePaidReceipt();
            return;
        }
        if (lock_->CheckCanReplace() == ReceiptLock::Replacement::SaveAsCancelled)
            cancellation_->CancelForNewOrder();
        mayClose = true;
    });
    return mayClose;
}

bool SalesScreen::leavePaidReceipt()
{
    const qint64 orId = ordre_->memOrdre.asInteger(QStringLiteral("Or_Id"));
    QString reason;
    if (flow_->PaidAndKept() || flow_->KeepPaidReceipt(&reason)) {
        parts_.prompter.showMessage(
            QStringLiteral("Bong %1 er betalt, men ikke lagret. Den er tatt vare på og "
                           "kommer opp igjen ved neste salg, så den kan lagres da.")
                .arg(orId),
            TMsgDlgType::mtInformation);
        return true;
    }
    return parts_.prompter.confirm(
        QStringLiteral("Betalt bong"),
        QStringLiteral(
            "Bong %1 er betalt, men ikke lagret, og kan ikke tas vare på: %2\nLukker du nå, må bongen "
            "registreres på nytt. Vil du likevel lukke?")
            .arg(orId)
            .arg(reason),
        mrNo, TMsgDlgType::mtWarning);
}

bool SalesScreen::reopenPaidReceipt()
{
    if (!paidOnScreen_)
        return false;
    ordre_->tables.resetAll();
    std::optional<PaidReceiptResume> resume;
    try {
        resume = paidOnScreen_->ReopenInto(ordre_->tables);
    } catch (const Exception& e) {
        parts_.prompter.showMessage(e.message(), TMsgDlgType::mtError);
        return false;
    }
    if (!resume)
        return false;
    flow_->ResumeKept(*resume);
    backOfficeOrders_->RestoreUnsavedPayments(resume->orderPayments);
    parts_.prompter.showMessage(QStringLiteral("Bong %1 ble betalt, men er ikke lagret. %2")
                                    .arg(ordre_->memOrdre.asInteger(QStringLiteral("Or_Id")))
                                    .arg(ReceiptLock::PaidAndUnsavedText()),
                                TMsgDlgType::mtWarning);
    return true;
}

void SalesScreen::startNewReceipt()
{
    issuedNotes_.clear();
    offers_->members().ForgetBemberCoupons();
    stopsPayout_ = -1;
    bookings_->clear();
    if (!reopenPaidReceipt())
        ordre_->NewReceipt();
    display_.ShowNewReceipt(parts_.shop.IN_NAVN);
    // A card still on the reader is the new sale's customer card.
    SetMifareWindowEnabled(true);
    ordre_->DiscountMessage.clear();
    scans_.clear();
    keypadQuantity = Quantity::fromUnits(1);
    returnDown = false;
    returnButton_->NewSale();
    ShowDefaultPlu();
    updateActions();
    refresh();
}

void SalesScreen::ShowDefaultPlu()
{
    if (DisplayDefaultPlu &&
        parts_.ini.ReadBool(QStringLiteral("General"), QStringLiteral("DisplayDefaultPlu"), true))
        DisplayDefaultPlu();
}

void SalesScreen::InitNewOrder()
{
    clerk_.Reset();
    ordre_->DiscountMessage.clear();
    ordre_->DelvareFlag = false;
    if (parts_.connection.inTransaction())
        throw Exception(QStringLiteral("Du må omstarte LumoraPOS før du kan fortsette"));
    // The next receipt of this window, like its first: without a clerk or a number there is none.
    if (!FormShow())
        CloseScreen();
}

void SalesScreen::execute(const QString& action)
{
    if (!actions_.contains(action) || !actions_[action].enabled || !actions_[action].visible)
        return;
    press(action, [&] {
        if (action == QLatin1String("actiPayment"))
            flow_->actiPaymentExecute();
        else if (action == QLatin1String("actiDirectPayment1") ||
                 action == QLatin1String("actiDirectPayment2")) {
            actions_.setEnabled(QStringLiteral("actiDirectPayment1"), false);
            PaymentStart start;
            start.sender =
                action.endsWith('1') ? PaymentSender::DirectPayment1 : PaymentSender::DirectPayment2;
            start.tag = actions_[action].tag;
            flow_->actiPaymentExecute(start);
        } else if (action == QLatin1String("actiNewOrder"))
            actiNewOrderExecute();
        else if (action == QLatin1String("actiParkOrder"))
            actiParkOrderExecute(true);
        else if (action == QLatin1String("actiNewPrice"))
            newPrice_->actiNewPriceExecute();
        else if (action == QLatin1String("actiAbortOrder"))
            cancellation_->actiAbortOrderExecute();
        else if (action == QLatin1String("actiLogoff"))
            actiLogoffExecute();
        else if (action == QLatin1String("actiDeleteItem"))
            cancellation_->actiDeleteItemExecute();
        else if (action == QLatin1String("actiChangeQty"))
            lineEditing_->ChangeQty();
        else if (action == QLatin1String("actiLineDiscount"))
            actiLineDiscountExecute();
        else if (action == QLatin1String("actiAmountDiscount"))
            actiAmountDiscountExecute();
        else if (action == QLatin1String("actiOpenDrawer"))
            actiOpenDrawerExecute();
        else if (action == QLatin1String("actiSagioAmountLimit"))
            actiSagioAmountLimitExecute();
        else if (action == QLatin1String("actiDepositReason"))
            actiDepositReasonExecute();
        else if (action == QLatin1String("actiSelectCustomer"))
            actiSelectCustomerExecute();
        else if (action == QLatin1String("actiChangeProductSlip"))
            actiChangeProductSlipExecute();
        else if (action == QLatin1String("actiVareSok"))
            actiVareSokExecute();
        else if (executeMenuAction(action)) {
        } else if (action == QLatin1String("actiPrintCopy") && parts_.printCopy)
            parts_.printCopy();
        else if (action == QLatin1String("actiBack") || action == QLatin1String("actiFindItem"))
            FocusProductField();
        else if (action == QLatin1String("actiOpprettBongFraLumoraOrdre") &&
                 ordre_->memOrdrelinje.recordCount() > 0)
            throw Exception(QStringLiteral("Du må begynne med en tom bong for å bruke denne funksjonen"));
        else if (action == QLatin1String("actiOpprettBongFraLumoraOrdre") &&
                 parts_.links.loadClickAndCollectOrder) {
            parts_.links.loadClickAndCollectOrder(
                [this](const ReceiptHeadValues& values) {
                    db::MemTable& head = ordre_->memOrdre;
                    if (!head.editing())
                        head.edit();
                    for (const auto& [field, value] : values)
                        head.setValue(field, value);
                    head.post();
                },
                [this](const ReceiptHeadValues& line) { AppendLineFromOrder(line); });
            FocusProductField();
        } else if (action == QLatin1String("actiTakeAway"))
            actiTakeAwayExecute();
        else if (action == QLatin1String("actiTaxFree") && parts_.links.taxFree) {
            HandleTaxFree(true);
            FocusProductField();
        } else if (action == QLatin1String("actiNiu")) {
            NiuWindow window;
            NiuCodes(*ordre_, window).actiNiuExecute();
        } else if (action == QLatin1String("actiDiscountCard")) {
            discountCard_->actiDiscountCardExecute();
            refresh();
            FocusProductField();
        } else if (action == QLatin1String("actiBetalLumoraOrdre") && parts_.links.payBackOfficeOrders) {
            parts_.links.payBackOfficeOrders(
                ordre_->settings().PriceWarningLevel,
                [this](const ReceiptHeadValues& line) { AppendLineFromOrder(line); });
            FocusProductField();
        } else
            throw Exception(UnavailableFunctionText());
    });
}

void SalesScreen::press(const QString& control, const std::function<void()>& work)
{
    // A screen whose next receipt could not start was closed with its reason: what still reaches it does
    // nothing.
    if (!hasReceipt())
        return;
    runShown([&] {
        passGate(control);
        work();
    });
}

void SalesScreen::passGate(const QString& control) const
{
    if (!actionKeepsReceipt(control))
        lock_->CheckCanChange();
}

bool SalesScreen::actionKeepsReceipt(const QString& action)
{
    // What a paid receipt waiting for its save still allows: its save, and what leaves its lines alone.
    static const QSet<QString> keeping{QStringLiteral("actiPayment"),
                                       QStringLiteral("actiDirectPayment1"),
                                       QStringLiteral("actiDirectPayment2"),
                                       QStringLiteral("actiOpenDrawer"),
                                       QStringLiteral("actiBack"),
                                       QStringLiteral("actiFindItem"),
                                       QStringLiteral("actiPrintCopy"),
                                       QStringLiteral("actiProductInfo"),
                                       QStringLiteral("actiPricePerCurrency"),
                                       QStringLiteral("actiVareSok"),
                                       QStringLiteral("actiTaxFree")};
    return keeping.contains(action);
}

void SalesScreen::tellWhenNotClockedIn()
{
    QSet<QString>& told = parts_.toldNotClockedIn ? *parts_.toldNotClockedIn : ownToldNotClockedIn_;
    if (!parts_.facts.timeRegistrationActive || told.contains(clerk_.An_Id) ||
        Functions::IsAnsattClockedIn(clerk_.An_Id, parts_.connection))
        return;
    told.insert(clerk_.An_Id);
    parts_.prompter.showMessage(QStringLiteral("Til orientering, så er du ikke stemplet inn."),
                                TMsgDlgType::mtInformation);
}

// ---- back-office order modes ------------------------------------------------------------------------------

void SalesScreen::SetLumoraInternetOrderPaymentMode(bool on)
{
    ordre_->LumoraInternetOrderPaymentMode = on;
    if (!on)
        return;
    for (const char* name : {"actiShowStockItem", "actiDepositReason", "actiOppgiTilleggsinfo",
                             "actiSagioAmountLimit", "actiTaxFree"})
        actions_.setVisible(QString::fromLatin1(name), false);
    actions_.setEnabled(QStringLiteral("actiOpprettBongFraLumoraOrdre"), false);
    modeView_.returnVisible = false;
    // A screen made in this mode has no receipt to show yet.
    if (!ordre_->memOrdre.isEmpty())
        refresh();
}

void SalesScreen::SetLumoraInternetOrderPaymentOnly(bool on)
{
    ordre_->LumoraInternetOrderPaymentOnly = on;
    if (!on)
        return;
    for (const char* name : {"actiSelectCustomer", "actiSelectVatRate", "actiVareSok", "actiDiscountCard"})
        actions_.setVisible(QString::fromLatin1(name), false);
    modeHidesPark_ = true;
    modeView_.returnVisible = false;
    modeView_.nextMenuVisible = false;
    modeView_.keypadVisible = false;
    modeView_.groupsVisible = false;
    modeView_.topPanelVisible = false;
    updateActions();
    refresh();
}

void SalesScreen::SetLumoraInternetOrderResume(bool on)
{
    ordre_->LumoraInternetOrderResume = on;
    if (!on)
        return;
    modeHidesPark_ = true;
    modeView_.returnVisible = true;
    updateActions();
    refresh();
}

// ---- the complaint tied to the sale ----------------------------------------------------------------------

bool SalesScreen::RegisterComplaint(const QString& Va_Id, qint64 Ol_Id, Quantity qty)
{
    if (!parts_.links.complaint)
        throw Exception(QStringLiteral("Klarte ikke å utføre reklamasjon"));
    SetScreenEnabled(false);
    const auto enable = qScopeGuard([this] { SetScreenEnabled(true); });
    return parts_.links.complaint->Register(ordre_->An_Id, Va_Id, Ol_Id, qty.abs(), false);
}

void SalesScreen::HandLineToComplaint(qint64 Ol_Id, Quantity quantity)
{
    if (!parts_.links.complaint)
        return;
    SetScreenEnabled(false);
    const auto enable = qScopeGuard([this] { SetScreenEnabled(true); });
    parts_.links.complaint->Register(ordre_->An_Id, QString(), Ol_Id, quantity.abs(), true);
}

void SalesScreen::CancelComplaint()
{
    if (parts_.links.complaint)
        parts_.links.complaint->Cancel();
}

void SalesScreen::CompleteComplaint()
{
    if (parts_.links.complaint)
        parts_.links.complaint->Complete();
}

// ---- parking ----------------------------------------------------------------------------------------------

bool SalesScreen::actiParkOrderExecute(bool newOrderAfter)
{
    ParkingFacts facts;
    facts.internetOrderPaymentOrResume =
        ordre_->LumoraInternetOrderPaymentMode || ordre_->LumoraInternetOrderResume;
    facts.hasComplaint = parts_.links.complaint && parts_.links.complaint->IsOpen();
    parkNewOrderRequested_ = false;
    if (!park_->actiParkOrderExecute(ordre_->tables, facts))
        return false;
    // Codes scanned for this receipt must not land on the next one.
    scans_.clear();
    CloseScreen();
    if (newOrderAfter && parkNewOrderRequested_)
        RequestNewOrder();
    return true;
}

void SalesScreen::Park()
{
    if (!actions_[QStringLiteral("actiParkOrder")].enabled)
        throw EAbort();
    if (!actiParkOrderExecute(false))
        throw EAbort();
}

void SalesScreen::OrderParked(const QString& An_Id)
{
    parts_.journal.OrderParked(An_Id);
}

void SalesScreen::OrderUnParked(const QString& An_Id)
{
    parts_.journal.OrderUnParked(An_Id);
}

QString SalesScreen::VelgTekst(const QString& caption, const QString& prompt, const QString& defaultValue,
                               bool mustHaveValue, bool minusVisible)
{
    return parts_.dialogs.AskText(caption, prompt, defaultValue, mustHaveValue, minusVisible);
}

void SalesScreen::SetUnParkVisible(bool visible)
{
    if (parts_.setUnParkVisible)
        parts_.setUnParkVisible(visible);
}

bool SalesScreen::SeparateOrderNoSequenceForCancelledReceipts() const
{
    return fiscalRules_->SeparateOrderNoSequenceForCancelledReceipts();
}

void SalesScreen::actiLogoffExecute()
{
    cancellation_->actiAbortOrderExecute(true);
}

void SalesScreen::sBtnReturnClick(bool down)
{
    press(QStringLiteral("sBtnReturn"), [&] { returnButton_->sBtnReturnClick(down); });
}

void SalesScreen::dbgOrdrelinjeDblClick(int row)
{
    selectLine(row);
    press(QStringLiteral("dbgOrdrelinjeDblClick"), [&] { lineEditing_->ChangeItemName(); });
}

void SalesScreen::FormClose()
{
    // A screen that never had a clerk (its login was given up) has nobody to log out.
    if (clerk_.HasLoggedIn())
        parts_.journal.EmployeeLogout(clerk_.An_Id);
    showDefaultAdvert();
}

void SalesScreen::actiLineDiscountExecute()
{
    db::MemTable& lines = ordre_->memOrdrelinje;
    if (lines.isEmpty())
        throw EAbort();
    // A line that takes no discount is refused before the clerk types one.
    discounts_->RefuseSpecialLine();
    // An amount off is taken off the unit price before any discount, incl. or excl. VAT as the clerk chooses.
    const std::optional<DiscountAnswer> answer = parts_.dialogs.AskLineDiscount(
        lines.asMoney(QStringLiteral("Ol_Salgspris")), lines.asPercent(QStringLiteral("Ol_Rabatt")),
        lines.asMoney(QStringLiteral("Ol_PrisEksMva")), clerk_.An_Maks_Rabatt);
    if (!answer)
        throw EAbort();
    if (answer->CustomerGroupMode) {
        // The chosen group is on the receipt head: its discounts apply to every line.
        discounts_->ApplyDiscount(false);
        ordre_->CalcTotals();
        return;
    }
    discounts_->LineDiscount(answer->SelectedDiscount, answer->fApplyOnAllItems, answer->SelectedGr_Id);
    ordre_->CalcTotals();
}

void SalesScreen::actiAmountDiscountExecute()
{
    discounts_->RefuseSpecialLine();
    const Money total = discounts_->GetDiscountableTotal();
    const std::optional<Money> discount = parts_.dialogs.AskAmountDiscount(total);
    if (!discount)
        throw EAbort();
    discounts_->AmountDiscount(*discount);
    ordre_->CalcTotals();
}

void SalesScreen::actiOpenDrawerExecute()
{
    if (parts_.openDrawer)
        parts_.openDrawer();
    parts_.journal.OpenDrawer(clerk_.An_Id);
}

void SalesScreen::actiDepositReasonExecute()
{
    if (ordre_->IsLumoraOrderPaymentLine())
        throw Exception(QStringLiteral("Funksjonen kan ikke benyttes på denne linjen"));
    if (ordre_->memOrdrelinje.isEmpty())
        throw EAbort();
    const std::optional<qint64> reason = parts_.dialogs.AskReason(gtDeposit);
    if (reason && *reason > 0)
        SetLineReason(gtDeposit, *reason, ordre_->memOrdrelinje.asInteger(QStringLiteral("Ol_Id")));
}

void SalesScreen::actiChangeProductSlipExecute()
{
    if (ordre_->IsLumoraOrderPaymentLine())
        throw Exception(QStringLiteral("Funksjonen kan ikke benyttes på denne linjen"));
    ChangeProductDaysChoice choice(ordre_->memOrdrelinje, parts_.clock, parts_.prompter,
                                   [this] { printing_->PrintChangeProductSlips(false); });
    choice.Start();
    parts_.dialogs.ChooseChangeProductSlips(choice);
    FocusProductField();
}

void SalesScreen::actiVareSokExecute()
{
    ProductSearchOpening request;
    IApiFacade* api = parts_.links.apiFacade;
    if (api)
        api->StartCheckAvailable();
    request.backOffice = ordre_->LumoraInternetOrderPaymentMode && api && api->Available();
    request.Or_Ku_Id = ordre_->memOrdre.asInteger(QStringLiteral("Or_Ku_Id"));
    request.buyVisible =
        parts_.ini.ReadBool(QStringLiteral("General"), QStringLiteral("EnableBuyFromProductSearch"), true);
    const std::optional<QString> bought = parts_.dialogs.SearchProduct(request);
    FocusProductField();
    if (bought && !bought->trimmed().isEmpty()) {
        codeEntered(*bought);
        return;
    }
    returnDown = false;
}

void SalesScreen::codeEntered(const QString& code)
{
    if (!code.trimmed().isEmpty())
        scans_.codeArrived(code.trimmed());
}

void SalesScreen::SellGroupItem(const GroupItem& item, const QString& typedText)
{
    press(QStringLiteral("SellGroupItem"), [&] {
        ordre_->An_Id = clerk_.An_Id;
        GroupSaleServices services{*ordre_, catalogue_, *discounts_, *this, *this};
        services.typedText = typedText;
        const LookupSettings& lookup = find_->settings();
        services.CanSellAndReturnOnSameOrder = !lookup.ForbidSaleAndReturnOnOneReceipt;
        services.RequireReasonOnReturnOfGoods = lookup.RequireReasonOnReturnOfGoods;
        services.AskForProductStatusOnReturns = lookup.AskForProductStatusOnReturns;
        services.ComplaintActionVisible = lookup.ComplaintActionVisible;
        services.specials = specialButtons;
        services.readers = topUpReaders();
        GroupSale(services).SellGroupItem(item);
    });
}

void SalesScreen::FindPluItem(const QString& Va_Id, bool AskPrice)
{
    press(QStringLiteral("FindPluItem"), [&] {
        ordre_->An_Id = clerk_.An_Id;
        find_->SpecialButtons = specialButtons;
        find_->Find(Va_Id, AskPrice);
        ordre_->CalcTotals();
    });
}

TopUpReaders SalesScreen::topUpReaders() const
{
    return {HasMifareReader(), HasPurseCardReader()};
}

void SalesScreen::lookUp(const QString& code)
{
    passGate(QStringLiteral("edVa_Id"));
    ordre_->An_Id = clerk_.An_Id;
    find_->SpecialButtons = specialButtons;
    find_->Find(code);
    ordre_->CalcTotals();
}

void SalesScreen::selectLine(int row)
{
    if (row >= 0 && row < ordre_->memOrdrelinje.recordCount())
        ordre_->memOrdrelinje.setRecNo(row);
    paging_.gridEntered();
    updateActions();
    refresh();
}

void SalesScreen::sBtnLinesUpClick()
{
    ordre_->memOrdrelinje.prior();
    paging_.gridEntered();
    updateActions();
    refresh();
}

void SalesScreen::sBtnLinesDownClick()
{
    ordre_->memOrdrelinje.next();
    paging_.gridEntered();
    updateActions();
    refresh();
}

void SalesScreen::edVa_IdEnter()
{
    paging_.edVa_IdEnter();
    refresh();
    takeScanBuffer();
}

void SalesScreen::refuseKeyboardClose()
{
    parts_.prompter.showMessage(QStringLiteral("Du har ikke lov å lukke vinduet med tastatur"),
                                TMsgDlgType::mtWarning);
}

void SalesScreen::cbDiscountClick(bool checked)
{
    press(QStringLiteral("cbDiscount"), [&] {
        ordre_->LevelDiscountBoxChecked = checked;
        ordre_->RunLevelDiscount();
    });
    FocusProductField();
}

void SalesScreen::SetMessage(const QString& Msg)
{
    ordre_->SetMessage(Msg);
    refresh();
}

void SalesScreen::SetPrevMessage()
{
    ordre_->SetPrevMessage();
    refresh();
}

void SalesScreen::updateActions()
{
    SaleScreenFacts facts;
    facts.canParkOrder = park_->CanParkOrder(ordre_->tables);
    facts.betalTilKontoVisible = actions_[QStringLiteral("actiBetalLumoraOrdre")].visible;
    facts.inventoryControlMode = parts_.facts.inventoryControlMode;
    facts.foreignCurrencyInUse = parts_.facts.foreignCurrencyInUse;
    facts.subtotalVisible = actions_[QStringLiteral("actiSubtotal")].visible;
    const SaleActionStates states = ordre_->ActionStates(facts);
    const bool paying = flow_ && flow_->PaidAndUnsaved();
    actions_.setEnabled(QStringLiteral("actiPayment"), states.Betale);
    actions_.setVisible(QStringLiteral("actiParkOrder"), states.ParkereVisible && !modeHidesPark_);
    actions_.setEnabled(QStringLiteral("actiParkOrder"), states.Parkere && !modeHidesPark_ && !paying);
    actions_.setEnabled(QStringLiteral("actiNewPrice"), states.NyPris && !paying);
    actions_.setEnabled(QStringLiteral("actiNewCostprice"), states.NyKostpris && !paying);
    actions_.setEnabled(QStringLiteral("actiChangeQty"), states.EndreAntall && !paying);
    actions_.setVisible(QStringLiteral("actiChangeQty"), lineEditing_->ChangeQtyVisible());
    actions_.setEnabled(QStringLiteral("actiDeleteItem"), states.SlettLinje && !paying);
    actions_.setEnabled(QStringLiteral("actiSelectVatRate"), states.VelgMvaSats && !paying);
    actions_.setEnabled(QStringLiteral("actiLineDiscount"), states.Rabatt && !paying);
    actions_.setEnabled(QStringLiteral("actiDepositReason"), states.Deponer);
    actions_.setEnabled(QStringLiteral("actiChangeProductSlip"), states.Byttelapp);
    actions_.setEnabled(QStringLiteral("actiProductInfo"), states.VareInfo);
    actions_.setEnabled(QStringLiteral("actiPricePerCurrency"), states.PrisIValuta);
    actions_.setEnabled(QStringLiteral("actiSubtotal"), states.Subtotal);
    // Each direct payment follows "Betale" while it shows.
    for (const QString& direct : {QStringLiteral("actiDirectPayment1"), QStringLiteral("actiDirectPayment2")})
        actions_.setEnabled(direct, actions_[direct].visible && states.Betale);
}

void SalesScreen::refresh()
{
    if (window_) {
        window_->ShowStatus(clerk_.An_Navn, ordre_->Message());
        window_->ShowCustomer(customer_->StatusText(parts_.facts.inventoryControlMode, parts_.locale),
                              parts_.facts.inventoryControlMode);
        window_->Refresh();
    }
}

// ---- what the rules reach ---------------------------------------------------------------------------------

void SalesScreen::ClearProductField()
{
    if (window_)
        window_->ClearProductField();
}

void SalesScreen::FocusProductField()
{
    if (window_)
        window_->FocusProductField();
}

void SalesScreen::SetDiscountMessageBlinking(bool on)
{
    if (window_)
        window_->SetHintBlinking(on);
}

void SalesScreen::TotalHasChanged()
{
    if (window_)
        window_->ShowTotal();
}

void SalesScreen::AddToNotFoundList(const QString& code)
{
    parts_.dialogs.AddNotFound(code, clerk_.An_Navn, parts_.saleSettings.IN_KASSENR);
    parts_.dialogs.ShowNotFoundList();
}

void SalesScreen::CheckCanSaveOrder()
{
    fiscalRules_->CheckCanSaveOrder();
}

bool SalesScreen::CheckCanChangeItemName(QString& message) const
{
    return fiscalRules_->CheckCanChangeItemName(message);
}

void SalesScreen::ClearNotFoundList()
{
    parts_.dialogs.ClearNotFoundList();
}

std::optional<int> SalesScreen::ChooseProductRow(const QList<ProductRecord>& rows)
{
    return parts_.dialogs.ChooseProduct(rows);
}

bool SalesScreen::ShowProductInfo(const QString& Va_Id, const QString&, bool printBoxVisible)
{
    return parts_.dialogs.ShowProductInfo(Va_Id, printBoxVisible);
}

std::optional<Money> SalesScreen::AskPrice(const QString& prompt)
{
    const std::optional<NewPriceAnswer> answer = parts_.dialogs.AskPrice(prompt);
    if (!answer)
        return std::nullopt;
    return answer->NewPrice;
}

std::optional<Quantity> SalesScreen::AskWeight(Quantity proposal)
{
    return parts_.dialogs.AskWeight(proposal);
}

qint64 SalesScreen::AskReturnReason()
{
    return parts_.dialogs.AskReason(gtReturnOfGoods).value_or(-1);
}

void SalesScreen::LineDiscountApplied(const QString& remark, const QString& An_Id)
{
    parts_.journal.setMerknader(remark);
    parts_.journal.LineDiscountApplied(An_Id);
}

void SalesScreen::setMerknader(const QString& remark)
{
    parts_.journal.setMerknader(remark);
}

void SalesScreen::NewOrder(const QString& An_Id)
{
    parts_.journal.NewOrder(An_Id);
}

qint64 SalesScreen::GetID(const QString& series)
{
    // A new line's number is made durable a moment later by the commit of the scan's journal event, so its
    // draw does not wait for the disk: one durable commit per scan.
    if (series == QStringLiteral("OL_ID"))
        return numberSeries_.DrawAhead(series, 1);
    return numberSeries_.GetID(series);
}

void SalesScreen::NewOrderLineAdded(const QString& An_Id)
{
    parts_.journal.NewOrderLineAdded(An_Id);
}

void SalesScreen::NewPrice(const QString& An_Id)
{
    parts_.journal.NewPrice(An_Id);
}

std::optional<QString> SalesScreen::AskQuantity(Quantity oldQty)
{
    const std::optional<Quantity> qty = parts_.dialogs.AskQuantity(oldQty, true, false);
    if (!qty)
        return std::nullopt;
    return qty->toString(parts_.locale);
}

std::optional<ItemText> SalesScreen::EditItemText(const ItemText& current, bool canChange, int maxLength,
                                                  const QString& message)
{
    return parts_.dialogs.EditItemText(current, maxLength, canChange, message);
}

bool SalesScreen::AvbrytBong()
{
    return parts_.dialogs.AvbrytBong();
}

std::optional<qint64> SalesScreen::AskReason(TGrunnType kind)
{
    return parts_.dialogs.AskReason(kind);
}

void SalesScreen::SetScreenEnabled(bool enabled)
{
    if (window_)
        window_->SetScreenEnabled(enabled);
}

void SalesScreen::PrintReceipt()
{
    printing_->PrintReceipt();
}

bool SalesScreen::SaveOrder()
{
    return save_->SaveOrder();
}

void SalesScreen::OrderCancelled(const QString& remark)
{
    parts_.journal.setMerknader(remark);
    parts_.journal.OrderCancelled(clerk_.An_Id);
}

bool SalesScreen::AutoLogoutConfigured() const
{
    return parts_.login.AutoLogoutMilliSeconds() >= 0;
}

void SalesScreen::QueueLumoraOrderDelete(qint64 ProductOrderId)
{
    BackOfficeOrderQueues(parts_.connection, parts_.saleSettings.IN_AVDNR, parts_.saleSettings.IN_KASSENR)
        .QueueLumoraOrderDelete(ProductOrderId);
}

void SalesScreen::MarkReadyForUpload()
{
    UploadMark(parts_.connection).MarkReadyForUpload(ordre_->memOrdre.asInteger(QStringLiteral("Or_Id")));
}

void SalesScreen::CloseScreen()
{
    if (window_)
        window_->CloseScreen();
}

void SalesScreen::RequestNewOrder()
{
    if (parts_.requestNewOrder)
        parts_.requestNewOrder();
}

void SalesScreen::SetLineReason(TGrunnType kind, qint64 Gr_Id, qint64 Ol_Id)
{
    cancellation_->SetLineReason(kind, Gr_Id, Ol_Id);
}

std::optional<AdditionalOrderInfo> SalesScreen::AskAdditionalOrderInfo()
{
    const db::MemTable& head = ordre_->memOrdre;
    return parts_.dialogs.AskAdditionalOrderInfo({head.asString(QStringLiteral("Or_Postnr")),
                                                  head.asString(QStringLiteral("Or_Telefon")),
                                                  head.asString(QStringLiteral("Or_Epost"))});
}

std::optional<Money> SalesScreen::AskDiscountCardBonus(const QString& Ra_Id, Money purchaseAmount)
{
    DiscountCardBonus bonus(parts_.links.backOfficeDatabase, parts_.locale);
    const std::unique_ptr<IDiscountCardBonusView> window = parts_.links.discountCardBonusView();
    if (!bonus.Execute(Ra_Id, purchaseAmount, *window))
        return std::nullopt;
    return bonus.SelectedBonus();
}

bool SalesScreen::StdPaymentMethodVisible() const
{
    return actions_[QStringLiteral("actiStdPaymentMethod")].visible;
}

void SalesScreen::HandleTaxFree(bool ManualMode)
{
    if (!parts_.links.taxFree ||
        parts_.ini.ReadInteger(QStringLiteral("TaxFree"), QStringLiteral("Enabled"), 0) == 0)
        return;
    const QString provider =
        parts_.ini.ReadString(QStringLiteral("TaxFree"), QStringLiteral("Provider"), QStringLiteral("TFW"))
            .toUpper();
    try {
        parts_.links.taxFree->Execute(provider, ManualMode ? nullptr : &ordre_->tables);
    } catch (const Exception& e) {
        parts_.prompter.showMessage(e.message(), TMsgDlgType::mtConfirmation);
        AddToLogFile(QStringLiteral("TaxFree feil (%1)").arg(e.message()));
    }
}

bool SalesScreen::TaxFreeVisible() const
{
    return actions_[QStringLiteral("actiTaxFree")].visible;
}

bool SalesScreen::PaymentMethodUsed(int Bf_Id) const
{
    const db::MemTable& payments = ordre_->tables.memBetalingTransaksjon;
    const int field = payments.fieldIndex(QStringLiteral("Bf_Id"));
    for (int row = 0; row < payments.recordCount(); ++row)
        if (payments.valueAt(row, field).toLongLong() == Bf_Id)
            return true;
    return false;
}

// ---- offers, the customer and back-office orders ----------------------------------------------------------

void SalesScreen::ResumeShopInShopOrder(int Lumora_Or_Id)
{
    SetScreenEnabled(false);
    const auto enableAgain = qScopeGuard([this] {
        SetScreenEnabled(true);
        updateActions();
        refresh();
    });
    backOfficeOrders_->ResumeShopInShopOrder(Lumora_Or_Id);
}

void SalesScreen::AppendLineFromOrder(const ReceiptHeadValues& values)
{
    db::MemTable& lines = ordre_->memOrdrelinje;
    lines.append();
    for (const auto& [field, value] : values)
        lines.setValue(field, value);
    lines.post();
    updateActions();
    refresh();
}

void SalesScreen::AddHandheldLine(const QString& Va_Id, Quantity Antall)
{
    passGate(QStringLiteral("AddHandheldLine"));
    ordre_->An_Id = clerk_.An_Id;
    db::MemTable& lines = ordre_->memOrdrelinje;
    // The batch mark lasts for this line only, so the clerk's own lines are questioned as ever.
    const int tag = lines.Tag;
    const auto restore = qScopeGuard([&lines, tag] { lines.Tag = tag; });
    lines.Tag = 1;
    const int before = lines.recordCount();
    find_->SpecialButtons = specialButtons;
    find_->Find(Va_Id, false, -1);
    // A product the sale's rules took without a new line of its own keeps what they gave it.
    if (lines.recordCount() > before) {
        if (!lines.editing())
            lines.edit();
        lines.setValue(QStringLiteral("Ol_Antall"), QVariant::fromValue(Antall));
        lines.post();
    }
    ordre_->CalcTotals();
    updateActions();
    refresh();
}

std::optional<QString> SalesScreen::RecognizeCard(const QString& code)
{
    return customer_->cards().RecognizeCard(code);
}

void SalesScreen::AssignCustomerCard(const QString& cardNumber, bool autoCreate, bool silent,
                                     int overridingDiscount)
{
    customer_->cards().AssignCustomerCard(cardNumber, autoCreate, silent, overridingDiscount);
}

void SalesScreen::CheckSagioStatus()
{
    parts_.tenderWindows.sagioReader->ReadCardIntoSale();
}

void SalesScreen::bbtnSagioClick(int reader)
{
    if (!sagioButtons_ || !sagioButtons_->enabled)
        return;
    press(QStringLiteral("bbtnSagio"), [&] { sagioButtons_->bbtnSagio2Click(reader); });
    refresh();
    FocusProductField();
}

void SalesScreen::actiSagioAmountLimitExecute()
{
    if (!parts_.tenderWindows.sagioReaders || parts_.tenderWindows.sagioReaders->IsBusy())
        return;
    const QString action = QStringLiteral("actiSagioAmountLimit");
    actions_.setEnabled(action, false);
    const auto enableAgain = qScopeGuard([this, &action] { actions_.setEnabled(action, true); });
    const Money limit = parts_.tenderWindows.sagioReader->AmountLimit().value_or(Money::fromUnits(-1));
    SagioCardActions(*ordre_, parts_.connection, parts_.prompter, parts_.locale)
        .actiSagioAmountLimitExecute(limit);
}

void SalesScreen::ClosePurseCardReader()
{
    parts_.tenderWindows.sagioReader->CloseReader();
}

void SalesScreen::ProcessSagioPurchase()
{
    SagioTopUp(*ordre_, *parts_.tenderWindows.sagioReader, parts_.prompter, parts_.clock, *unloaded_,
               parts_.locale)
        .ProcessSagioPurchase();
}

void SalesScreen::MifareTopUp()
{
    // Owed with the receipt's save and sent after it, so a paid top-up never fails to reach the account.
    if (const std::optional<LumoraBooking> topUp = ::MifareTopUp(*ordre_).Booking())
        bookings_->add(*topUp);
}

void SalesScreen::SetMifareWindowEnabled(bool enabled)
{
    IMifareWindow* mifare = parts_.tenderWindows.mifare;
    if (!mifare)
        return;
    if (enabled)
        mifare->Enable();
    else
        mifare->Disable();
}

void SalesScreen::MifareCustomerChanged(const QString& cardNumber)
{
    if (cardNumber.isEmpty())
        discounts_->ApplyDiscount(false);
    else
        AssignCustomerCard(cardNumber, false, true, -1);
}

bool SalesScreen::PaymentTakesNewTotal()
{
    TfrmBetaling* screen = paymentScreen_ ? paymentScreen_->screen() : nullptr;
    if (!screen || screen->PaymentCompleted)
        return false;
    screen->TakeNewSaleTotal();
    return true;
}

void SalesScreen::ResetCouponUse()
{
    offers_->offers().ResetCouponUse();
}

void SalesScreen::ApplyOffersAgain()
{
    offers_->offers().Apply();
}

void SalesScreen::GetAndSetOculosNo()
{
    offers_->members().GetAndSetOculosNo();
}

void SalesScreen::ApplyBemberDiscount()
{
    offers_->members().ApplyBemberDiscount();
}

void SalesScreen::OculosFlagAsUsed()
{
    offers_->members().OculosFlagAsUsed();
}

void SalesScreen::ConfirmBemberDiscount()
{
    offers_->members().ConfirmBemberDiscount();
}

void SalesScreen::AddLumoraOrderPayment(Money amount)
{
    backOfficeOrders_->AddLumoraOrderPayment(amount);
}

void SalesScreen::SaveApiOrder()
{
    const db::MemTable& header = ordre_->memOrdre;
    const db::MemTable& delivery = ordre_->tables.memLevering;
    const auto noCustomer = [&header] {
        return header.isNull(QStringLiteral("Or_Ku_Id")) || header.asInteger(QStringLiteral("Or_Ku_Id")) == 1;
    };
    const auto noShipping = [&delivery] {
        return !delivery.active() || delivery.isEmpty() ||
               delivery.asString(QStringLiteral("Lb_Id")).trimmed().isEmpty();
    };
    if ((noCustomer() || noShipping()) && actions_[QStringLiteral("actiSelectCustomer")].enabled)
        actiSelectCustomerExecute();
    if (noCustomer())
        throw EAbort();
    const IapiLumoraSettingsDto shop = backOfficeOrders_->lumoraSettings();
    if (noShipping() && shop && shop->PosCustomerOrderViaInternetDepartment)
        throw EAbort();
    backOfficeOrders_->SaveApiOrder(clerk_.An_Id, settings_.fSalesChannelId);
}

void SalesScreen::CompleteLumoraInternetOrderPayment()
{
    backOfficeOrders_->CompleteLumoraInternetOrderPayment(ordre_->PaymentTotal());
}

void SalesScreen::ReplaceLinesByOrderPayment()
{
    backOfficeOrders_->ReplaceLinesByOrderPayment();
}

void SalesScreen::CheckRelatedOrderPayments()
{
    backOfficeOrders_->CheckRelatedOrderPayments();
}

void SalesScreen::BookRelatedOrderPayments()
{
    backOfficeOrders_->BookRelatedOrderPayments();
}

void SalesScreen::CheckClickAndCollectPayments()
{
    backOfficeOrders_->CheckClickAndCollectPayments();
}

void SalesScreen::BookClickAndCollectPayments()
{
    backOfficeOrders_->BookClickAndCollectPayments();
}

void SalesScreen::NotifyClickAndCollectOrderHasBeenPickedUp()
{
    clickAndCollectHandOut().NotifyClickAndCollectOrderHasBeenPickedUp(
        ordre_->memOrdre.asString(QStringLiteral("Or_ClickAndCollectOrderIds")),
        ordre_->memOrdre.asInteger(QStringLiteral("Or_Id")));
}

void SalesScreen::CancelClickAndCollectOrder(bool HandedOut)
{
    clickAndCollectHandOut().CancelClickAndCollectOrder(
        ordre_->memOrdre.asString(QStringLiteral("Or_ClickAndCollectOrderIds")), HandedOut,
        ordre_->memOrdre.asInteger(QStringLiteral("Or_Id")));
}

ClickAndCollectHandOut SalesScreen::clickAndCollectHandOut()
{
    return ClickAndCollectHandOut(parts_.connection, parts_.saleSettings.IN_AVDNR,
                                  parts_.saleSettings.IN_KASSENR, parts_.links.api, parts_.prompter);
}

void SalesScreen::SendOrderPaymentRegistrations(qint64 Or_Id)
{
    backOfficeOrders_->SendRegistrations(Or_Id);
}

QList<OrderPaymentDue> SalesScreen::UnsavedOrderPayments() const
{
    return backOfficeOrders_->orderPayments().unsaved();
}

void SalesScreen::SetPosEmployeeIdOnResumeOrders()
{
    backOfficeOrders_->SetPosEmployeeIdOnResumeOrders(clerk_.An_Id);
}

void SalesScreen::BookBackOfficeDatabasePayments()
{
    if (actions_[QStringLiteral("actiBetalLumoraOrdre")].visible)
        backOfficeOrders_->bookings().BookOrderPaymentsInBackOffice();
}

void SalesScreen::CloseBackOfficeOrder()
{
    backOfficeOrders_->bookings().CloseBackOfficeOrder(settings_.fEnableLoadLumoraOrderMode == 1);
}

void SalesScreen::UpdateRequisitionUsage()
{
    backOfficeOrders_->bookings().UpdateRequisitionUsage();
}

void SalesScreen::actiSelectCustomerExecute()
{
    const auto focusBack = qScopeGuard([this] { FocusProductField(); });
    customer_->actiSelectCustomerExecute();
}

bool SalesScreen::MemberButtonEnabled() const
{
    return memberButtonVisible_ && !ordre_->memOrdre.isEmpty() &&
           ordre_->memOrdre.isNull(QStringLiteral("Or_Rabatt_An_Id"));
}

bool SalesScreen::CouponButtonEnabled() const
{
    return !ordre_->memOrdre.isEmpty() && !ordre_->memOrdre.isNull(QStringLiteral("Or_Fordelskort1"));
}

void SalesScreen::bbtnMedlemClick()
{
    press(QStringLiteral("bbtnMedlem"), [&] {
        SetScreenEnabled(false);
        const auto enableAgain = qScopeGuard([this] { SetScreenEnabled(true); });
        offers_->members().bbtnMedlemClick();
    });
    FocusProductField();
}

void SalesScreen::btnKupongerClick()
{
    press(QStringLiteral("btnKuponger"), [&] { offers_->members().btnKupongerClick(); });
    FocusProductField();
}

// ---- the further button rows ------------------------------------------------------------------------------

bool SalesScreen::executeMenuAction(const QString& action)
{
    static const QSet<QString> menuActions{
        QStringLiteral("actiPricePerCurrency"), QStringLiteral("actiSubtotal"),
        QStringLiteral("actiSubTotalRabatt"),   QStringLiteral("actiStdPaymentMethod"),
        QStringLiteral("actiNewCostprice"),     QStringLiteral("actiProductInfo"),
        QStringLiteral("actiShowStockItem"),    QStringLiteral("actiOppgiTilleggsinfo"),
        QStringLiteral("actiSelectVatRate"),    QStringLiteral("actiPrintOrder")};
    if (!menuActions.contains(action))
        return false;
    const auto is = [&action](const char* name) { return action == QLatin1String(name); };
    const auto focusBack = qScopeGuard([this] { FocusProductField(); });
    if (is("actiPricePerCurrency"))
        lineEditing_->PricePerCurrency(CurrencyButton::Line,
                                       window_ ? window_->ProductFieldText() : QString());
    else if (is("actiSubtotal"))
        discounts_->Subtotal();
    else if (is("actiSubTotalRabatt")) {
        // The subtotal's discount is taken by "Subtotal"; this button has nothing of its own to do.
    } else if (is("actiStdPaymentMethod"))
        menuActions_.actiStdPaymentMethodExecute(
            parts_.ini.ReadBool(QStringLiteral("General"), QStringLiteral("BankTerminalIsActive"), false) &&
            HasTerminalDriver());
    else if (is("actiNewCostprice")) {
        lineEditing_->NewCostprice();
        // The line keeps the cost price in its saved row, not in an edit left open.
        if (ordre_->memOrdrelinje.editing())
            ordre_->memOrdrelinje.post();
    } else if (is("actiProductInfo"))
        lineEditing_->ProductInfo();
    else if (is("actiShowStockItem"))
        lineEditing_->ShowStockItem();
    else if (is("actiOppgiTilleggsinfo"))
        checks_->AskAdditionalOrderInfo();
    else if (is("actiSelectVatRate"))
        menuActions_.actiSelectVatRateExecute();
    else if (is("actiPrintOrder"))
        menuActions_.actiPrintOrderExecute(*printing_);
    return true;
}

void SalesScreen::PricePerCurrencyOfReceipt()
{
    const SalesActionRow& row = actions_[QStringLiteral("actiPricePerCurrency")];
    if (!row.enabled || !row.visible)
        return;
    press(QStringLiteral("actiPricePerCurrency"), [&] {
        lineEditing_->PricePerCurrency(CurrencyButton::Receipt,
                                       window_ ? window_->ProductFieldText() : QString());
    });
}

std::optional<NewCostPrice> SalesScreen::AskCostPrice(const QString& caption, const QString& prompt,
                                                      const TNullable<Money>& oldPrice)
{
    return parts_.dialogs.AskCostPrice(caption, prompt, oldPrice);
}

std::optional<WebBrowserResult> SalesScreen::ShowWebPage(const QString& url)
{
    if (!parts_.showWebPage)
        throw Exception(UnavailableFunctionText());
    // No page asks the till to buy yet, so the sale takes nothing from the window.
    parts_.showWebPage(url);
    return std::nullopt;
}

void SalesScreen::ShowPriceInCurrency(CurrencyTab tab, const QString& typedPrice, const QString& Va_Id,
                                      Money receiptTotal, Money unitPrice, Quantity qty)
{
    parts_.dialogs.ShowPriceInCurrency(tab, typedPrice, Va_Id, receiptTotal, unitPrice, qty);
}

// ---- take-away, the discount buttons and the sale's steps beyond its receipt -----------------------------

void SalesScreen::HandleStickyStreet()
{
    if (parts_.links.recordLoyaltyPurchase)
        parts_.links.recordLoyaltyPurchase(ordre_->memOrdre.asString(QStringLiteral("Or_Ss_Code")).trimmed(),
                                           ordre_->memOrdre.asMoney(QStringLiteral("Or_TotalInklMva")));
}

void SalesScreen::ShowSurvey()
{
    // The sale is complete by now; a survey that cannot be read or stored is only told.
    try {
        TfrmUndersokelseDlg survey(parts_.connection, parts_.ini, QApplication::activeWindow());
        survey.Execute(ordre_->memOrdre.asInteger(QStringLiteral("Or_Id")));
    } catch (const std::exception& error) {
        parts_.prompter.showMessage(QString::fromUtf8(error.what()), TMsgDlgType::mtError);
    }
}

void SalesScreen::actiTakeAwayExecute()
{
    TakeAway(*ordre_, *discounts_).Toggle();
    refresh();
}

bool SalesScreen::TakeAwayOn() const
{
    return !ordre_->memOrdre.isEmpty() && ordre_->memOrdre.asBoolean(QStringLiteral("Or_Takeaway"));
}

void SalesScreen::btnDiscount1Click(int tag, bool twoForOne)
{
    // The buttons stand and fall with "Rabatt".
    if (!actions_[QStringLiteral("actiLineDiscount")].enabled)
        return;
    press(QStringLiteral("btnDiscount"), [&] {
        if (twoForOne)
            discounts_->TwoForOneButton();
        else
            discounts_->DiscountButton(tag);
        refresh();
    });
    FocusProductField();
}

void SalesScreen::ShowOnDisplays(const QString& left1, const QString& right1, const QString& left2,
                                 const QString& right2)
{
    display_.ShowLines(left1, right1, left2, right2);
}

void SalesScreen::ShowLineOnDisplay(const QString& name, Money lineTotal, Money total)
{
    display_.ShowLine(name, lineTotal, total);
}

void SalesScreen::ShowOnCustomerDisplay(const QString& line1, const QString& line2)
{
    display_.ShowTwoLines(line1, line2);
}

void SalesScreen::ShowChangeOnDisplay(Money GiveBack)
{
    // With the advert screen told to show the change, the customer reads it there while the after-payment
    // display is up; otherwise the welcome text follows the sale.
    if (HasAdvertDisplay() && parts_.ini.ReadBool(QStringLiteral("AdvertDisplay"),
                                                  QStringLiteral("CustomerDisplayDisplayChangeBack"), false))
        display_.ShowLines(QStringLiteral("Tilbake"), GiveBack.toString(parts_.locale, 2), QString(),
                           QString());
    else
        display_.ShowWelcome(false);
}

void SalesScreen::AddToLogFile(const QString& text)
{
    if (parts_.links.textLog)
        parts_.links.textLog(text);
}

void SalesScreen::WriteStockTransactions(qint64 Or_Id)
{
    StockTransactions(parts_.connection).Write(Or_Id);
}

void SalesScreen::SetRecentOrId(qint64 Or_Id)
{
    if (parts_.links.taxFree)
        parts_.links.taxFree->ReceiptSaved(Or_Id);
    if (parts_.setRecentOrId)
        parts_.setRecentOrId(Or_Id);
}

void SalesScreen::SetScanBuffer(const QString& text)
{
    if (parts_.scanBuffer)
        *parts_.scanBuffer = text;
}

void SalesScreen::takeScanBuffer()
{
    // A code scanned on the last sale's after-payment display starts the next one: it waits while the
    // screen still holds the sale it was scanned after, and until the new receipt is there.
    if (!parts_.scanBuffer || !fFormDisplaySuccess || !ordre_->memOrdrelinje.isEmpty())
        return;
    const QString code = std::exchange(*parts_.scanBuffer, QString()).trimmed();
    if (!code.isEmpty())
        codeEntered(code);
}

void SalesScreen::ShowOnAdvertDisplay(const QString& url)
{
    if (IAdvertWindow* advert = parts_.advertDisplay ? parts_.advertDisplay() : nullptr)
        advert->DisplayAdvert(url);
}

void SalesScreen::showDefaultAdvert()
{
    // The products' pages give way to the shop's own page once the sale is over.
    IAdvertWindow* advert = parts_.advertDisplay ? parts_.advertDisplay() : nullptr;
    if (!advert || advert->DefaultURL().isEmpty() || parts_.saleSettings.SaleURL.isEmpty())
        return;
    QString url = advert->DefaultURL();
    advert->DisplayAdvert(url.replace(QStringLiteral("%s"), parts_.saleSettings.IN_AVDNR.trimmed()));
}
