#pragma once

#include "payment/CardTender.h"
#include "payment/CardTerminals.h"
#include "payment/ChainCardTender.h"
#include "payment/CreditNoteTender.h"
#include "payment/CreditSale.h"
#include "payment/KlarnaTender.h"
#include "payment/MobilePaymentDialogModel.h"
#include "payment/MobileTenders.h"
#include "payment/SagioCardTender.h"
#include "sales/ElectronicGiftCardDeposit.h"

#include <functional>
#include <memory>
#include <QHash>
#include <QLocale>
#include <vector>

class Clock;
class IHentGavekort;
class IHentTilgodelapp;
class IMifareWindow;
class ISagioReader;
class ISagioReaders;
class IniAccess;
class IPaymentInfoDialog;
class IPayoutDialog;
class IReceiptNumberSeries;
class IssuedCreditNotes;
class LumoraBookings;
class Ordre;
class PrintJob;
class Prompter;
class THardware;
namespace db {
class Connection;
}

// The till's terminal family and its driver as the device manager made them; none before it has.
CardTerminals CardTerminalsOf(const THardware* devices);

// The windows the voucher and credit tenders ask through; a tender without its window stays unregistered.
struct TenderWindows
{
    IHentGavekort* giftCards = nullptr;
    IHentTilgodelapp* creditNotes = nullptr;
    IRequisitionDialog* requisitions = nullptr;
    ICardKeyboard* cardKeyboard = nullptr; // the card keyboard's reader of the chain card
    // The pause between two cards loaded at the terminal.
    ITerminalWaitWindow* terminalWait = nullptr;
    // "Oppgi informasjon om betalingen" of a tender that asks for it, and the payout to an account.
    IPaymentInfoDialog* paymentInfo = nullptr;
    IPayoutDialog* payout = nullptr;
    // A new Vipps or Swish dialog for one press.
    std::function<std::unique_ptr<IMobilePaymentDialog>(const MobilePaymentDialogModel::Provider&)>
        mobilePayment = {};
    // A new Klarna dialog for one press, with the shop's country.
    std::function<std::unique_ptr<IKlarnaDialog>(const QString& countryCode)> klarnaPayment = {};
    // The main window's purse-card window, as the payment and the sale's top-up reach it.
    ISagioWindow* sagio = nullptr;
    ISagioReader* sagioReader = nullptr;
    ISagioReaders* sagioReaders = nullptr;
    // The main window's Mifare window.
    IMifareWindow* mifare = nullptr;
};

// What the voucher and credit tenders need of the sale and the shop.
struct SaleTenderParts
{
    Ordre& sale;
    db::Connection& shop;
    const IniAccess& ini;
    Prompter& prompter;
    IReceiptNumberSeries& numbers;
    const Clock& clock;
    TenderWindows windows;
    // The paper credit notes issued on the sale, for its save.
    IssuedCreditNotes& issued;
    // The clerk of the sale: id and name.
    std::function<std::pair<QString, QString>()> clerk;
    QLocale locale;
    // Plays the terminal's slips on the receipt printer.
    std::function<void(const PrintJob& job)> play = {};
    // The customers the back office's last settings refuse a credit sale; none: no such customers.
    std::function<CreditRefusedCustomers()> creditRefusedCustomers = {};
    // The payment screen's switch, and the shop's name and currency, for Vipps and Swish.
    std::function<void(bool enabled)> setScreenEnabled = {};
    QString shopName = {};
    QString shopCurrency = {};
    // For Klarna: the shop's country, the back office (none when none is configured) and the back-office
    // orders related to the sale's.
    QString shopCountry = {};
    std::optional<TapiClientSettings> backOffice = {};
    std::function<QList<IapiProductOrderDto>(int Lumora_Or_Id)> relatedOrders = {};
    // The back-office bookings of the sale, which the Mifare account's payment joins.
    LumoraBookings* bookings = nullptr;
};

// The tenders with a handling of their own that this till can run, for the payment screen of one sales
// window. The others stay unregistered and refuse.
class PaymentTenders
{
public:
    PaymentTenders(CardTerminals terminals, Prompter& prompter, IReceiptNumberSeries& numbers,
                   const IniAccess& ini, std::function<void(bool enabled)> setScreenEnabled,
                   QLocale locale = QLocale());

    // Gift card 4, credit note 3, credit sale 6 and 12, chain card 9, Sagio 14, Mifare 15, Vipps 19, Klarna
    // 21 and Swish 22, each where its window is given.
    void AddSaleTenders(SaleTenderParts parts);

    const QHash<qint64, PaymentTender*>& handlers() const { return handlers_; }
    // The terminal's "Saldo"; none without a driver.
    ICardBalance* cardBalance() const { return card_.get(); }
    // The credit-sale buttons' handler, none without one.
    CreditSale* creditSale() const { return credit_.get(); }

private:
    void addMobileTenders(const SaleTenderParts& parts);
    void addKlarnaTender(const SaleTenderParts& parts);

    CardTerminals terminals_;
    std::unique_ptr<CardTender> card_;
    std::vector<std::unique_ptr<PaymentTender>> tenders_;
    std::unique_ptr<IInvoiceFeeProduct> fee_;
    std::unique_ptr<CreditSale> credit_;
    QHash<qint64, PaymentTender*> handlers_;
};
