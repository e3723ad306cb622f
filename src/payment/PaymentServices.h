#pragma once

#include "frame/Money.h"
#include "payment/PaymentTender.h"

#include <optional>
#include <QHash>
#include <QList>
#include <QString>

class IniAccess;

// The tender and currency tables of the shop database as the payment screen reads them.
class ITenderTable
{
public:
    virtual ~ITenderTable() = default;
    // The active tenders ordered by page, then id; without credit sale tenders 6 and 12 are left out,
    // without cash tender 1.
    virtual QList<TenderRow> ActiveTenders(bool withCreditSale, bool withCash) = 0;
    virtual bool IsTenderActive(qint64 Bf_Id) = 0;
    // IN_VU_ID of the settings row, trimmed.
    virtual QString ShopCurrency() = 0;
};

// A currency other than the shop's, for the change shown in it.
struct ChangeCurrency
{
    QString Vu_Id;
    Money Kurs;
    qint64 Enhet = 1;
};

class ICurrencyTable
{
public:
    virtual ~ICurrencyTable() = default;
    virtual QList<ChangeCurrency> OtherCurrencies() = 0;
};

// What the payment information dialog gave back.
struct PaymentInfoAnswer
{
    QString Gavekortnummer;
    Money Belop;
    QString Info1;
};

// TfrmOppgiBetalingInfo; none when it was cancelled.
class IPaymentInfoDialog
{
public:
    virtual ~IPaymentInfoDialog() = default;
    virtual std::optional<PaymentInfoAnswer> Execute(Money amount) = 0;
};

// TfrmUtbetalingDlg; none when it was cancelled.
struct PayoutRequest
{
    Money amount;
    bool reversing = false;
    QString phone;
    qint64 Default_Ub_Bt_Id = -1;
    QString warning; // shown above the fields when not empty
};

class IPayoutDialog
{
public:
    virtual ~IPayoutDialog() = default;
    virtual std::optional<TReimbursementInfo> Execute(const PayoutRequest& request) = 0;
};

// The main window and the devices as far as the payment screen touches them.
class IPaymentSurroundings
{
public:
    virtual ~IPaymentSurroundings() = default;
    virtual void ShowOnCustomerDisplay(const QString& line1, const QString& line2) = 0;
    // A terminal driver of any family is loaded.
    virtual bool HasTerminalDriver() const = 0;
    virtual bool CashLess() const = 0;
    virtual void SetLastLogoutTime() = 0;
    virtual void TouchLoggedInEmployee() = 0;
    virtual void SetScanBuffer(const QString& text) = 0;
    virtual void TextLog(const QString& text) = 0;
    // The main window's Mifare window, when there is one, leaves the sale alone while it is completed.
    virtual void SetMifareWindowEnabled(bool enabled) = 0;
};

// The keys of "General" that the payment screen reads.
struct PaymentSettings
{
    bool RequireConfimOnPaymentComplete = false;
    bool AutoCompleteOnFullPayment = false;
    int PaymentAutoCloseSeconds = -1;
    int RoundMethod = 50;
    bool BankTerminalIsActive = false;
    Money MaxCashOnReturns = Money::fromUnits(100);
    Money MaxCashTenderAmount = Money::fromUnits(-1);
    bool SuggestReceivedPaymentAmount = true;
    bool AutoAddCashChange = false;
    bool EnableAutomaticReimbursement = false;
    int DeliveryListCopies = 0;
    bool KeepBarcodeBuffer = false;
    int LogLevel = 0;

    static PaymentSettings read(const IniAccess& ini);
};
