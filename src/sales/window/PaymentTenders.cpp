/*
 * Builds the payment handlers of one sales window and maps tender numbers to them. The constructor
 * sets up the card tender when the terminal has a driver; AddSaleTenders then adds the tenders
 * whose windows or dialog factories it is given. The map holds bare pointers: the objects belong
 * to card_, credit_ and tenders_, and growth of that vector moves the owners, not the tenders. The
 * settings of the credit note, chain card and credit sale are read once, when the tender is built,
 * while the clerk is asked for at each credit note payment.
 */
#include "sales/window/PaymentTenders.h"

#include "devices/Hardware.h"
#include "devices/terminals/BabsPaylinkBankTerminal.h"
#include "devices/terminals/BaxiBankTerminal.h"
#include "devices/terminals/BaxiDotNetBankTerminal.h"
#include "devices/terminals/BoposBankTerminal.h"
#include "devices/terminals/PaypointBankTerminal.h"
#include "devices/terminals/PointBankTerminal.h"
#include "devices/terminals/SteriaPayBankTerminal.h"
#include "devices/terminals/VerifoneBankTerminal.h"
#include "frame/config/IniAccess.h"
#include "frame/fiscalsetup/LumoraSMS.h"
#include "payment/GiftCardTender.h"
#include "payment/MifareCardTender.h"
#include "payment/ShopInvoiceFeeProduct.h"
#include "payment/TerminalStoredValue.h"
#include "sales/Ordre.h"
#include "sales/StoredValueTerminal.h"

namespace {

// Without a signature pad the note goes unsigned.
class UnsignedCreditSlips final : public ICreditSlipSignature
{
public:
    qint64 SignCreditSlip(const QString&) override { return -1; }
};

// Tender 3 for the clerk of the sale at the time of the press.
class SaleCreditNoteTender final : public PaymentTender
{
public:
    SaleCreditNoteTender(SaleTenderParts parts, CreditNoteSettings settings, const CardTerminals& terminals)
        : parts_(std::move(parts))
        , settings_(std::move(settings))
        , slips_(parts_.play)
        , terminal_(TerminalStoredValue::of(terminals))
    {}

    TenderResult pay(TenderPayment& payment) override
    {
        // Asked anew at each payment, so a change of clerk during the sale reaches the next credit
        // note. Without a clerk callback both id and name are empty.
        const auto [anId, name] = parts_.clerk ? parts_.clerk() : std::pair<QString, QString>();
        CreditNoteServices services{*parts_.windows.creditNotes,
                                    parts_.numbers,
                                    parts_.issued,
                                    signature_,
                                    terminal_.get(),
                                    slips_,
                                    parts_.prompter,
                                    parts_.clock};
        // The tender lives for this one call, as does services, the local it is built from. What
        // must last between payments stays in the members.
        CreditNoteTender tender(services, {parts_.sale.tables.memBetalingTransaksjon, anId, name}, settings_,
                                parts_.locale);
        return tender.pay(payment);
    }

private:
    // Declared before slips_ because members are initialised in this order: the constructor moves
    // its argument in here, then builds slips_ from parts_.play.
    SaleTenderParts parts_;
    CreditNoteSettings settings_;
    UnsignedCreditSlips signature_;
    ReceiptPrinterSlips slips_;
    // Loads electronic notes; none without a terminal that can.
    std::unique_ptr<IStoredValueTerminal> terminal_;
};

// Missing ini keys give 365 valid days, deposit 0, and false for both the EAN13 switch and the
// signature pad. Department and till come from the sale's settings instead. A later change of the
// ini does not reach a tender already built.
CreditNoteSettings creditNoteSettings(const SaleTenderParts& parts)
{
    const IniAccess& ini = parts.ini;
    CreditNoteSettings s;
    s.IN_AVDNR = parts.sale.settings().IN_AVDNR;
    s.IN_KASSENR = parts.sale.settings().IN_KASSENR;
    s.UseEAN13OnGiftVoucherAndCreditSlip =
        ini.ReadBool(QStringLiteral("General"), QStringLiteral("UseEAN13OnGiftVoucherAndCreditSlip"), false);
    s.EnableElectronicCreditSlipDeposit = ini.ReadInteger(
        QStringLiteral("Bankterminal"), QStringLiteral("EnableElectronicCreditSlipDeposit"), 0);
    s.CreditSlipValidDays =
        ini.ReadInteger(QStringLiteral("General"), QStringLiteral("CreditSlipValidDays"), 365);
    s.SignaturePadEnabled = ini.ReadBool(QStringLiteral("SignaturePad"), QStringLiteral("Enabled"), false);
    return s;
}

} // namespace

CardTerminals CardTerminalsOf(const THardware* devices)
{
    CardTerminals terminals;
    if (!devices)
        return terminals;
    // The type is taken over even when the device manager has no driver, so a set type does not
    // prove that a terminal can be used.
    terminals.BankTerminalType = devices->BankTerminalType();
    IBankTerminalDriver* driver = devices->BankTerminal();
    // One driver is tried against each class in turn. A field stays null unless the driver is of
    // that class, and a null driver leaves all of these fields null.
    terminals.BankTerminal = dynamic_cast<TBankTerminal*>(driver);
    terminals.fBaxiBankterminal = dynamic_cast<TBaxiBankTerminal*>(driver);
    terminals.fBaxiDotNetBankterminal_1_13 = dynamic_cast<TBaxiDotNetBankTerminal_1_13*>(driver);
    // Version 1_13 is tried first, and the other field is filled only when that cast fails. At
    // most one of the two is therefore set, even for a driver that would pass both casts.
    if (!terminals.fBaxiDotNetBankterminal_1_13)
        terminals.fBaxiDotNetBankterminal = dynamic_cast<TBaxiDotNetBankTerminal*>(driver);
    terminals.fBabsPaylinkBankterminal = dynamic_cast<TBabsPaylinkBankTerminal*>(driver);
    terminals.fSteriaPAYBankTerminal = dynamic_cast<TSteriaPAYBankTerminal*>(driver);
    terminals.fPayPointBankTerminal = dynamic_cast<TPaypointBankTerminal*>(driver);
    terminals.fVerifoneBankTerminal = dynamic_cast<TVerifoneBankTerminal*>(driver);
    terminals.fPointBankTerminal = dynamic_cast<TPointBankTerminal*>(driver);
    return terminals;
}

// Keeps the terminals even without a driver, because AddSaleTenders derives the credit note's
// stored-value terminal from them. In that case card_ stays null and cardBalance() returns null.
PaymentTenders::PaymentTenders(CardTerminals terminals, Prompter& prompter, IReceiptNumberSeries& numbers,
                               const IniAccess& ini, std::function<void(bool enabled)> setScreenEnabled,
                               QLocale locale)
    : terminals_(terminals)
{
    // Without a driver the payment screen offers no card tender.
    if (terminals.hasDriver()) {
        card_ = std::make_unique<CardTender>(terminals, prompter, numbers, CardTenderLimits::read(ini),
                                             std::move(setScreenEnabled), std::move(locale));
        card_->registerIn(handlers_);
    }
}

// An insert replaces an entry already under its number, so a tender added here wins over one the
// card tender registered there. The credit note tender keeps a copy of parts, whose references to
// the sale, the shop database, the ini and the rest must outlive this object.
void PaymentTenders::AddSaleTenders(SaleTenderParts parts)
{
    if (parts.windows.giftCards) {
        tenders_.push_back(std::make_unique<GiftCardTender>(*parts.windows.giftCards,
                                                            parts.sale.tables.memBetalingTransaksjon));
        handlers_.insert(4, tenders_.back().get());
    }
    if (parts.windows.creditNotes) {
        CreditNoteSettings settings = creditNoteSettings(parts);
        // parts is copied here, not moved, since the branches below still read it.
        tenders_.push_back(std::make_unique<SaleCreditNoteTender>(parts, std::move(settings), terminals_));
        handlers_.insert(3, tenders_.back().get());
    }
    if (parts.windows.cardKeyboard) {
        ChainCardSettings settings;
        settings.ExtractPattern =
            parts.ini.ReadString(QStringLiteral("Preh"), QStringLiteral("ExtractPattern"), {});
        settings.ExtractLength =
            parts.ini.ReadInteger(QStringLiteral("Preh"), QStringLiteral("ExtractLength"), 0);
        settings.CardDataLength =
            parts.ini.ReadInteger(QStringLiteral("Preh"), QStringLiteral("CardDataLength"), 16);
        tenders_.push_back(std::make_unique<ChainCardTender>(
            parts.sale, parts.shop, *parts.windows.cardKeyboard, parts.prompter, settings, parts.locale));
        handlers_.insert(9, tenders_.back().get());
    }
    if (parts.windows.requisitions) {
        auto fee = std::make_unique<ShopInvoiceFeeProduct>(parts.shop);
        CreditSaleSettings settings;
        settings.AskForRequisitionOnCredit =
            parts.ini.ReadInteger(QStringLiteral("General"), QStringLiteral("AskForRequisitionOnCredit"), 1);
        // The amount is looked up once, now, and handed over in the settings; the product itself
        // goes along as *fee.
        settings.IN_FAKTURAGEBYR = fee->Fee();
        settings.refusedCustomers = parts.creditRefusedCustomers;
        credit_ = std::make_unique<CreditSale>(parts.sale, parts.prompter, *parts.windows.requisitions, *fee,
                                               settings, parts.locale);
        // Moving the pointer leaves the fee product at its address, so the reference given to
        // CreditSale above stays good. fee_ is declared before credit_ and is thus destroyed after
        // it; swapping the two would break that.
        fee_ = std::move(fee);
        handlers_.insert(6, credit_.get());
        // The same object answers for 6 and 12, so whatever state it keeps is shared by both.
        handlers_.insert(12, credit_.get());
    }
    if (parts.windows.sagio) {
        auto sagio = std::make_unique<SagioCardTender>(parts.sale, parts.windows.sagio);
        // Set before the move, because tenders_ keeps the object as a plain PaymentTender, through
        // which this member is out of reach.
        sagio->SetTenderPagesEnabled = parts.setScreenEnabled;
        tenders_.push_back(std::move(sagio));
        handlers_.insert(14, tenders_.back().get());
    }
    // Both are needed: the tender takes the bookings by reference, so the pointer must not be
    // null. With the window alone, 15 stays unregistered.
    if (parts.windows.mifare && parts.bookings) {
        tenders_.push_back(std::make_unique<MifareCardTender>(parts.sale, parts.windows.mifare,
                                                              parts.prompter, *parts.bookings, parts.locale));
        handlers_.insert(15, tenders_.back().get());
    }
    if (parts.windows.mobilePayment)
        addMobileTenders(parts);
    if (parts.windows.klarnaPayment)
        addKlarnaTender(parts);
}

void PaymentTenders::addMobileTenders(const SaleTenderParts& parts)
{
    // parts may be captured by reference here, as this helper is used only within the call. The
    // inner lambda goes into the tender and outlives it, so it holds its own copies of the dialog
    // factory and the provider.
    const auto partsFor = [&parts](MobilePaymentDialogModel::Provider provider) {
        return MobileTenderParts{parts.sale,
                                 parts.ini,
                                 parts.clock,
                                 [make = parts.windows.mobilePayment, provider] { return make(provider); },
                                 parts.setScreenEnabled,
                                 parts.shopName,
                                 parts.shopCurrency,
                                 PauseWithEvents};
    };
    tenders_.push_back(std::make_unique<VippsTender>(partsFor(MobilePaymentDialogModel::Vipps())));
    handlers_.insert(19, tenders_.back().get());
    tenders_.push_back(std::make_unique<SwishTender>(partsFor(MobilePaymentDialogModel::Swish())));
    handlers_.insert(22, tenders_.back().get());
}

void PaymentTenders::addKlarnaTender(const SaleTenderParts& parts)
{
    // Copied into locals for the lambdas below to hold by value: the tender keeps them after
    // AddSaleTenders has returned and its parts are gone.
    const std::optional<TapiClientSettings> backOffice = parts.backOffice;
    const QString department = parts.sale.settings().IN_AVDNR;
    const QString till = parts.sale.settings().IN_KASSENR;
    KlarnaTenderParts klarna{parts.sale, parts.ini, parts.clock, parts.windows.klarnaPayment,
                             // Without a back office the sender fails with the client's own message.
                             [backOffice, department, till] {
                                 return std::unique_ptr<ISmsSender>(std::make_unique<TLumoraSMS>(
                                     backOffice.value_or(TapiClientSettings()), department, till));
                             },
                             [backOffice]() -> std::optional<PaymentProviderCredentials> {
                                 // No back office means no credentials. With one, they are fetched
                                 // at each call instead of being kept from the time the tender was
                                 // built.
                                 if (!backOffice)
                                     return std::nullopt;
                                 return PaymentProviderCredentials::Fetch(*backOffice, 8);
                             },
                             parts.relatedOrders, parts.setScreenEnabled, parts.shopName, parts.shopCurrency,
                             parts.shopCountry, PauseWithEvents, parts.locale};
    tenders_.push_back(std::make_unique<KlarnaTender>(std::move(klarna)));
    handlers_.insert(21, tenders_.back().get());
}
