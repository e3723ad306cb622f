#include "payment/Swish.h"

#include "frame/Exception.h"
#include "payment/MobilePaymentDialog.h"

using namespace paymentservice;

namespace {

constexpr int SwishWaitMs = 10000;
constexpr int SwishPollPauseMs = 1000;

[[noreturn]] void raiseSwishFailed(const QString& operation, const TNullable<QString>& error)
{
    throw Exception(
        QStringLiteral("En feil oppstod i Swish %1 (%2)").arg(operation, error.GetValueOrDefault()));
}

} // namespace

TSwish::TSwish(const TpaymentClientSettings& settings, QString currency, IMobilePaymentDialog& dialog,
               std::function<void(int milliseconds)> pause)
    : fapiSwishClient(settings)
    , fCurrency(std::move(currency))
    , dialog_(dialog)
    , pause_(std::move(pause))
{}

QString TSwish::PhoneNumber() const
{
    return fSwishOperation == TSwishOperation::swOpRefund ? fRefundPayerAlias : dialog_.PhoneNumber();
}

bool TSwish::Capture(const TNullable<QString>& AphoneNumber, const TNullable<QString>& AOrderId,
                     Money AAmount, const TNullable<QString>& AtransactionText)
{
    fReceiptText.clear();
    fReference.clear();
    fAmount = AAmount;
    fOrderId = AOrderId;
    fTransactionText = AtransactionText;
    fSwishOperation = TSwishOperation::swOpCapture;
    if (!dialog_.AskForPhoneNumber(fAmount, AphoneNumber.GetValue()))
        return false;

    auto create = fapiSwishClient.BeginCreatePayment(dialog_.PhoneNumber(), fOrderId, fAmount,
                                                     fTransactionText, fCurrency);
    dialog_.SetMode(TDlgMode::modInTransaction);
    IapiSwishPaymentResponseDTO created;
    try {
        created = create->WaitForResultWithProcessMessages(SwishWaitMs);
    } catch (const Exception&) {
        // The request may exist at the service, but without its id the till cannot ask about it.
        raiseUnknownState();
    }
    create.reset();
    if (created->StatusCode != 200)
        raiseSwishFailed(QStringLiteral("BeginCreatePayment"), created->Error);
    poll(created->Result ? created->Result->Id : TNullable<QString>());
    return true;
}

void TSwish::poll(const TNullable<QString>& id)
{
    dialog_.SetMode(TDlgMode::modInTransaction);
    for (;;) {
        Outcome outcome = Outcome::Open;
        try {
            auto details = fapiSwishClient.BeginDetailsPayment(id);
            dialog_.SetMode(TDlgMode::modInTransaction);
            const IapiSwishPaymentResponseDTO reply = details->WaitForResultWithProcessMessages(SwishWaitMs);
            if (reply->StatusCode != 200)
                raiseSwishFailed(QStringLiteral("BeginDetailsPayment"), reply->Error);
            outcome = outcomeOf(reply->Result);
            if (outcome == Outcome::Open) {
                pause_(SwishPollPauseMs);
                if (dialog_.CancelRequested()) {
                    auto cancel = fapiSwishClient.BeginCancelPayment(id);
                    dialog_.SetMode(TDlgMode::modCancelling);
                    const IapiSwishPaymentResponseDTO cancelled =
                        cancel->WaitForResultWithProcessMessages(SwishWaitMs);
                    if (cancelled->StatusCode != 200)
                        raiseSwishFailed(QStringLiteral("BeginCancelPayment"), cancelled->Error);
                }
            }
        } catch (const Exception& e) {
            settleAfterError(id, e.message());
            return;
        }
        switch (outcome) {
        case Outcome::Open:
            continue;
        case Outcome::Paid:
            return;
        case Outcome::Cancelled:
            throw Exception(QStringLiteral("Kjøp avbrutt"));
        case Outcome::Declined:
            throw Exception(QStringLiteral("Kjøp ikke godkjent"));
        case Outcome::Failed:
            throw Exception(QStringLiteral("En feil oppstod i Swish"));
        }
    }
}

TSwish::Outcome TSwish::outcomeOf(const IapiPaymentResponseDTO& payment)
{
    const QString status = payment ? payment->Status.GetValueOrDefault() : QString();
    if (status == QLatin1String("PAID")) {
        fReceiptText = payment->PaymentReference.GetValueOrDefault();
        fReference = fReceiptText;
        return Outcome::Paid;
    }
    if (status == QLatin1String("CANCELLED"))
        return Outcome::Cancelled;
    if (status == QLatin1String("DECLINED"))
        return Outcome::Declined;
    if (status == QLatin1String("ERROR"))
        return Outcome::Failed;
    return Outcome::Open;
}

void TSwish::settleAfterError(const TNullable<QString>& id, const QString& error)
{
    bool cancelled = false;
    try {
        auto cancel = fapiSwishClient.BeginCancelPayment(id);
        dialog_.SetMode(TDlgMode::modCancelling);
        cancelled = cancel->WaitForResultWithProcessMessages(SwishWaitMs)->StatusCode == 200;
    } catch (const Exception&) {
        // Asked about below.
    }
    IapiSwishPaymentResponseDTO reply;
    try {
        reply = fapiSwishClient.BeginDetailsPayment(id)->WaitForResultWithProcessMessages(SwishWaitMs);
    } catch (const Exception&) {
        // Judged below.
    }
    if (reply && reply->StatusCode == 200) {
        if (outcomeOf(reply->Result) == Outcome::Paid)
            return;
        throw Exception(error);
    }
    // A request cancelled at the service cannot be approved any more.
    if (cancelled)
        throw Exception(error);
    raiseUnknownState();
}

bool TSwish::Refund(const TNullable<QString>& Reference, const QString& OrderId, Money AAmount,
                    const TNullable<QString>& AtransactionText)
{
    fReceiptText.clear();
    fReference = Reference.GetValue();
    fAmount = AAmount;
    fTransactionText = AtransactionText;
    fSwishOperation = TSwishOperation::swOpRefund;
    if (!dialog_.AskForOrderNumber(fAmount, fReference))
        return false;
    const QString reference = dialog_.OrderNumber().trimmed();
    fOrderId = OrderId;

    auto create = fapiSwishClient.BeginCreateRefund(reference, fTransactionText, fAmount.abs(), fCurrency);
    dialog_.SetMode(TDlgMode::modInTransaction);
    IapiSwishRefundResponseDTO refund;
    try {
        refund = create->WaitForResultWithProcessMessages(SwishWaitMs);
    } catch (const Exception&) {
        raiseUnknownState();
    }
    if (refund->StatusCode != 200)
        raiseSwishFailed(QStringLiteral("BeginRefundPayment"), refund->Error);
    fReceiptText = reference;
    fReference = refund->Result ? refund->Result->Id.GetValueOrDefault() : QString();
    fRefundPayerAlias = refund->Result ? refund->Result->PayerAlias.GetValueOrDefault() : QString();
    return true;
}

void TSwish::raiseUnknownState() const
{
    throw Exception(
        QStringLiteral("Betalingens status er ukjent (ordre %1). Kontroller betalingen hos kunden før "
                       "den tas på nytt.")
            .arg(fOrderId.GetValueOrDefault()));
}
