#include "payment/CardTender.h"

#include "frame/Clock.h"
#include "frame/db/MemTable.h"
#include "frame/db/NumberSeries.h"
#include "frame/Exception.h"
#include "frame/Prompter.h"
#include "payment/CardDispatch.h"
#include "payment/CardPaymentItem.h"

#include <QVariant>

namespace {
const QStringList bankInfoColumns{QStringLiteral("BBI_ID"),
                                  QStringLiteral("BBI_KO_ID"),
                                  QStringLiteral("BBI_KORTDATA"),
                                  QStringLiteral("BBI_TIDSSTEMPEL"),
                                  QStringLiteral("BBI_LOJALITETSINFO"),
                                  QStringLiteral("BBI_AVSTEM_SESJONSNUMMER"),
                                  QStringLiteral("PaymentItemID"),
                                  QStringLiteral("BBI_TRANID"),
                                  QStringLiteral("BBI_AUTH")};
}

CardTender::CardTender(CardDispatch& dispatch, db::NumberSeries& numbers,
                       db::MemTable& memBetalingTransaksjon, db::MemTable& memBetalingBankInfo,
                       Prompter& prompter, const Clock& clock)
    : dispatch_(dispatch)
    , numbers_(numbers)
    , memBetalingTransaksjon_(memBetalingTransaksjon)
    , memBetalingBankInfo_(memBetalingBankInfo)
    , prompter_(prompter)
    , clock_(clock)
{}

PaymentTenderResult CardTender::tender(const PaymentTenderRow& row, Money amount)
{
    CardPaymentItem item;
    item.BF_ID = row.BF_ID;
    item.BF_NAVN = row.BF_NAVN;
    item.ManualCardDataInput = row.BF_MANUELL;
    item.CollectedAmount = amount;
    item.CollectedCurrencyAmount = amount;
    item.PaymentItemID = nextPaymentItemId_++;
    PaymentTenderResult result;
    try {
        dispatch_.RegisterTerminalTender(item);
        writePaymentRow(item);
        result.kind = PaymentTenderResult::Kind::Done;
    } catch (const EAbort&) {
        result.kind = PaymentTenderResult::Kind::Cancelled;
    } catch (const Exception& e) {
        result = {PaymentTenderResult::Kind::Refused, e.message()};
    }
    if (memBetalingBankInfo_.active())
        memBetalingBankInfo_.emptyTable();
    return result;
}

void CardTender::Saldo()
{
    dispatch_.Saldo();
}

void CardTender::writePaymentRow(const CardPaymentItem& item)
{
    QVariant btId;
    try {
        btId = numbers_.GetID(QStringLiteral("BT_ID"));
    } catch (const Exception& e) {
        // The money is taken: the row is kept without its number, which the save draws again.
        prompter_.showMessage(e.message(), TMsgDlgType::mtConfirmation);
    }
    if (!memBetalingTransaksjon_.active())
        memBetalingTransaksjon_.open();
    memBetalingTransaksjon_.append();
    memBetalingTransaksjon_.setValue(QStringLiteral("Bt_Id"), btId);
    memBetalingTransaksjon_.setValue(QStringLiteral("Bf_Id"), item.BF_ID);
    memBetalingTransaksjon_.setValue(QStringLiteral("Bf_Navn"), item.BF_NAVN);
    memBetalingTransaksjon_.setValue(QStringLiteral("Tidspunkt"), clock_.now());
    memBetalingTransaksjon_.setValue(QStringLiteral("Belop"), QVariant::fromValue(item.CollectedAmount));
    memBetalingTransaksjon_.setValue(QStringLiteral("KvitteringTekst"), item.ReceiptText);
    memBetalingTransaksjon_.setValue(QStringLiteral("MeldingTilBruker"), item.MessageToUser);
    if (memBetalingBankInfo_.active() && !memBetalingBankInfo_.isEmpty()) {
        memBetalingBankInfo_.last();
        for (const QString& column : bankInfoColumns)
            memBetalingTransaksjon_.setValue(column, memBetalingBankInfo_.value(column));
    }
    memBetalingTransaksjon_.post();
}
