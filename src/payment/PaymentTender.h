#pragma once

#include "frame/Money.h"

#include <optional>
#include <QList>
#include <QString>

// One row of the tender table (betalingform with its currency) as the payment screen offers it.
struct TenderRow
{
    qint64 Bf_Id = 0;
    QString Bf_Navn;
    int Bf_Skuff = 0;  // > 0: the tender needs the cash drawer
    int Bf_Synlig = 0; // bit 1 shown on a sale, bit 2 on a refund
    QString Bf_Vu_Id;
    Money Bf_Vu_Kurs = Money::fromUnits(1); // shop-currency value of Bf_Vu_Enhet units; never 0
    qint64 Bf_Vu_Enhet = 1;                 // never 0
    bool Bf_Oppgi_Info1 = false;
    bool ManualCardDataInput = false;
    Money MinAmount = Money::fromUnits(-99999999);
    Money MaxAmount = Money::fromUnits(99999999);
    bool IsCash = false;
    qint64 Bf_Ko_Id = -1;
    int Bf_Side = 1;
    int Bf_Knappavstand = 0;
};

// The payout details of tender 13.
struct TReimbursementInfo
{
    QString CustomerName;  // at most 25 characters
    QString AccountNumber; // 11 digits
    QString Phone;         // at most 30 characters
    QString Email;
    QString Address;
    QString Address2;
};

struct TVippsData
{
    QString Telefonnummer, Referanse, Ordrenummer;
};
struct TKlarnaData
{
    QString Telefonnummer, Ordrenummer;
};
struct TSwishData
{
    QString Telefonnummer, Referanse, Ordrenummer;
};

// The gift card or credit note a tender used.
struct TAdditionalData
{
    Money Belop;
    bool KeyIsIdOnly = true;
    QString ID, AvdNr, Kassenr, Formatted;
};

struct TSignatureItem
{
    qint64 Si_Id = 0;
    qint64 Sit_id = 0;
};

// The card-terminal data of one tender (memBetalingBankInfo).
struct BankInformation
{
    qint64 BBI_ID = 0;
    std::optional<qint64> BBI_KO_ID;
    QString BBI_KORTDATA, BBI_TIDSSTEMPEL, BBI_LOJALITETSINFO, BBI_AVSTEM_SESJONSNUMMER;
    qint64 PaymentItemID = 0;
    QString BBI_TRANID, BBI_AUTH;
};

// The tender being registered: what the press checked, and what a tender may fill in before its row is
// written.
struct TenderPayment
{
    TenderRow row;
    qint64 Or_Id = 0;      // the receipt's final number
    bool isRefund = false; // the amount to collect is below 0
    Money CollectedAmount; // shop currency, two decimals, within the tender's bounds
    Money ToCollect;       // the sale's total after rounding, below 0 on a refund
    Money ToCollectBeforeRound;

    QString ReceiptText;
    QString AuthorizationNumber;
    QString MessageToUser;
    QString Bt_Info1;
    QString Bt_ExternalGiftCardNo;
    TAdditionalData AdditionalData;
    TVippsData VippsData;
    TKlarnaData KlarnaData;
    TSwishData SwishData;
    TReimbursementInfo ReimbursementInfo;
    QList<TSignatureItem> Signatures;
    std::optional<BankInformation> BankInfo;
    // Taken by the terminal's backup procedure: the row keeps Bt_Info1 as its mark.
    bool BackupProcedure = false;
};

struct TenderResult
{
    enum class Kind
    {
        Done,     // the row is written
        Refused,  // text is shown, nothing is written
        Cancelled // nothing is shown or written
    };
    Kind kind = Kind::Done;
    QString text;

    static TenderResult done() { return {}; }
    static TenderResult refused(QString message) { return {Kind::Refused, std::move(message)}; }
    static TenderResult cancelled() { return {Kind::Cancelled, {}}; }
};

// The handling of one kind of tender (card terminal, voucher, mobile payment ...). Called once per press
// after the common checks; money taken by a tender that then refuses is the tender's own to undo.
class PaymentTender
{
public:
    virtual ~PaymentTender() = default;
    virtual TenderResult pay(TenderPayment& payment) = 0;
};

// The tender of a kind this till does not have yet.
class UnavailableTender final : public PaymentTender
{
public:
    TenderResult pay(TenderPayment&) override
    {
        return TenderResult::refused(QStringLiteral("Denne funksjonen er ikke tilgjengelig"));
    }
};
