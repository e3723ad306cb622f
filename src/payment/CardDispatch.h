#pragma once

#include "devices/terminals/TerminalOutcome.h"
#include "payment/CardPaymentItem.h"
#include "payment/CardTerminals.h"

#include <functional>
#include <optional>
#include <QList>
#include <QLocale>

class IniAccess;
class IReceiptNumberSeries;
class Prompter;
class TPointBankTerminal;
namespace db {
class MemTable;
struct FieldDef;
} // namespace db

// The refund limits of ini section "BankTerminal", in whole currency units.
struct CardTenderLimits
{
    int MaxRefundAmount = 10000;
    int RefundWarningAmount = 5000;

    static CardTenderLimits read(const IniAccess& ini);
};

// Sends a payment-card or centre-card tender to the till's terminal as a purchase or a refund, keeps
// the terminal's receipt text on the payment and records the card data of the transaction.
class CardDispatch
{
public:
    CardDispatch(CardTerminals terminals, Prompter& prompter, IReceiptNumberSeries& numbers,
                 db::MemTable& memBetalingBankInfo, CardTenderLimits limits,
                 std::function<void(bool enabled)> setScreenEnabled, QLocale locale = QLocale());

    // The fields of the payment screen's bank-information records.
    static QList<db::FieldDef> bankInfoFields();

    // Raises the refusals before and after the terminal. An approved or backup-procedure payment is
    // never refused afterwards: a failure to record its card data is shown and the payment stands.
    void RegisterTerminalTender(CardPaymentItem& item);
    // The card balance request of the family; the terminal shows the balance itself.
    void Saldo();

private:
    // The terminal's answer: true only for an approval; none when no terminal was asked.
    std::optional<bool> sendToTerminal(const CardPaymentItem& item);
    void recordCardData(const CardPaymentItem& item);
    void savePointBankInfo(TPointBankTerminal& point);
    void appendBankInfo(const CardPaymentItem& item, int issuerId, const QString& cardData,
                        const QString& timeStamp, const QString& tranId, const QString& auth);
    QString receiptText() const;
    // Each payment starts with, and leaves, an empty terminal text, so that a receipt carries only its
    // own slip.
    void clearReceiptText();
    TerminalOutcome lastOutcome() const;
    template <typename Call> auto withScreenDisabled(Call call);

    CardTerminals terminals_;
    Prompter& prompter_;
    IReceiptNumberSeries& numbers_;
    db::MemTable& memBetalingBankInfo_;
    CardTenderLimits limits_;
    std::function<void(bool)> setScreenEnabled_;
    QLocale locale_;
};
