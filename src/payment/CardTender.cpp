/*
 * Runs one card payment through the terminal dispatch and carries its outcome back to the payment
 * screen. The payment is copied into a CardPaymentItem, the dispatch works on that item, and the
 * results return together with the newest bank-information record. Tender and dispatch share the
 * in-memory record table, which is emptied after each payment.
 */
#include "payment/CardTender.h"

#include "frame/Exception.h"
#include "payment/CardPaymentItem.h"
#include "payment/PaymentRounding.h"

#include <QVariant>

// The table must stay declared ahead of dispatch_ in the class: members are built in declaration
// order, and the dispatch is handed a reference to the table.
CardTender::CardTender(CardTerminals terminals, Prompter& prompter, IReceiptNumberSeries& numbers,
                       CardTenderLimits limits, std::function<void(bool)> setScreenEnabled, QLocale locale)
    : memBetalingBankInfo_(QStringLiteral("memBetalingBankInfo"), CardDispatch::bankInfoFields())
    , dispatch_(terminals, prompter, numbers, memBetalingBankInfo_, limits, std::move(setScreenEnabled),
                std::move(locale))
{}

// The map keeps a bare pointer, so this tender must outlive its use through handlers.
void CardTender::registerIn(QHash<qint64, PaymentTender*>& handlers)
{
    handlers.insert(2, this);
    handlers.insert(10, this);
}

TenderResult CardTender::pay(TenderPayment& payment)
{
    CardPaymentItem item;
    item.BF_ID = int(payment.row.Bf_Id);
    item.BF_NAVN = payment.row.Bf_Navn;
    item.ManualCardDataInput = payment.row.ManualCardDataInput;
    item.CollectedAmount = payment.CollectedAmount;
    // Halves go to the even neighbour at two decimals: 12.345 becomes 12.34 and 12.355 becomes
    // 12.36.
    item.CollectedCurrencyAmount = TenderCurrency(payment.row.Bf_Vu_Kurs, payment.row.Bf_Vu_Enhet)
                                       .toTender(payment.CollectedAmount)
                                       .roundedTo(2, RoundingMode::HalfToEven);
    item.PaymentItemID = nextPaymentItemId_++;
    item.Or_Id = payment.Or_Id;
    item.ReceiptText = payment.ReceiptText;
    TenderResult result;
    try {
        dispatch_.RegisterTerminalTender(item);
        // Reached only when the dispatch returns, so an exception from it leaves the payment's own
        // fields as they came in.
        payment.ReceiptText = item.ReceiptText;
        payment.MessageToUser = item.MessageToUser;
        payment.BackupProcedure = item.BackupProcedure;
        if (item.BackupProcedure)
            payment.Bt_Info1 = item.MessageToUser;
        payment.BankInfo = lastBankInformation();
    } catch (const EAbort&) {
        result = TenderResult::cancelled();
    } catch (const Exception& e) {
        result = TenderResult::refused(e.message());
    }
    // Done after success and failure alike, so that the next payment cannot pick up this one's
    // record as its own.
    if (memBetalingBankInfo_.active())
        memBetalingBankInfo_.emptyTable();
    return result;
}

void CardTender::Saldo()
{
    dispatch_.Saldo();
}

std::optional<BankInformation> CardTender::lastBankInformation()
{
    db::MemTable& records = memBetalingBankInfo_;
    if (!records.active() || records.isEmpty())
        return std::nullopt;
    records.last();
    BankInformation bank;
    bank.BBI_ID = records.value(QStringLiteral("BBI_ID")).toLongLong();
    // A null issuer leaves BBI_KO_ID untouched, because toLongLong would turn it into 0, which
    // looks like an id.
    if (const QVariant issuer = records.value(QStringLiteral("BBI_KO_ID")); !issuer.isNull())
        bank.BBI_KO_ID = issuer.toLongLong();
    bank.BBI_KORTDATA = records.value(QStringLiteral("BBI_KORTDATA")).toString();
    bank.BBI_TIDSSTEMPEL = records.value(QStringLiteral("BBI_TIDSSTEMPEL")).toString();
    bank.BBI_LOJALITETSINFO = records.value(QStringLiteral("BBI_LOJALITETSINFO")).toString();
    bank.BBI_AVSTEM_SESJONSNUMMER = records.value(QStringLiteral("BBI_AVSTEM_SESJONSNUMMER")).toString();
    bank.PaymentItemID = records.value(QStringLiteral("PaymentItemID")).toLongLong();
    bank.BBI_TRANID = records.value(QStringLiteral("BBI_TRANID")).toString();
    bank.BBI_AUTH = records.value(QStringLiteral("BBI_AUTH")).toString();
    return bank;
}
