/*
 * Runs Swish payments and refunds as a blocking exchange with the service, while the dialog shows
 * the progress. Capture() creates a request, then poll() asks for its status until it is final;
 * errors on the way go to settleAfterError(), which decides between paid, closed and unknown.
 * Refund() is a single create call with no polling. Both leave their results in the reference and
 * receipt fields, which the getters read after a successful return.
 */
#include "payment/Swish.h"

#include "frame/Exception.h"
#include "payment/MobilePaymentDialog.h"

using namespace paymentservice;

namespace {

constexpr int SwishPollPauseMs = 1000;

// The operation's error with the service's error text, or why no answer came.
template <class Reply> QString swishFailureOf(const QString& operation, const ServiceAnswer<Reply>& answer)
{
    // An answer that came gives the service's own error text, even if empty; only a call without
    // an answer gives the cause.
    return QStringLiteral("En feil oppstod i Swish %1 (%2)")
        .arg(operation, answer.answered() ? answer.reply->Error.GetValueOrDefault() : answer.cause);
}

// A status by which the service refused the request, so that nothing was made; a time-out is no swishRefusal.
bool swishRefusal(int statusCode)
{
    // So 400 and 422 count as refusals, while 408 and 500 do not: after those the request may
    // still have been carried out.
    return statusCode >= 400 && statusCode <= 499 && statusCode != 408;
}

} // namespace

TSwish::TSwish(const TpaymentClientSettings& settings, QString currency, IMobilePaymentDialog& dialog,
               std::function<void(int milliseconds)> pause)
    : fapiSwishClient(settings)
    , fCurrency(std::move(currency))
    , dialog_(dialog)
    , pause_(std::move(pause))
    , waitMs_(settings.WaitMs)
{}

QString TSwish::PhoneNumber() const
{
    // Depends on the operation started last, so it must be read before another one begins.
    return fSwishOperation == TSwishOperation::swOpRefund ? fRefundPayerAlias : dialog_.PhoneNumber();
}

bool TSwish::Capture(const TNullable<QString>& AphoneNumber, const TNullable<QString>& AOrderId,
                     Money AAmount, const TNullable<QString>& AtransactionText)
{
    // Emptied before the dialog opens, so a cancelled payment does not show the reference of an
    // earlier one.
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
    const ServiceAnswer created = AwaitServiceAnswer(*create, waitMs_);
    create.reset();
    // The id is taken from any answer that carries one, also a failed one, because a request with
    // an id can still be cancelled and asked about.
    const TNullable<QString> id =
        created.answered() && created.reply->Result ? created.reply->Result->Id : TNullable<QString>();
    // Without an id there is nothing to poll or cancel, so this ends in a refusal or the unknown
    // state.
    if (id.GetValueOrDefault().isEmpty())
        raiseCreateFailed(QStringLiteral("BeginCreatePayment"), created);
    if (created.succeeded())
        poll(id);
    else
        settleAfterError(id, swishFailureOf(QStringLiteral("BeginCreatePayment"), created));
    return true;
}

void TSwish::poll(const TNullable<QString>& id)
{
    dialog_.SetMode(TDlgMode::modInTransaction);
    // No limit on the number of rounds: the loop ends by a final status, or by an error that goes
    // to settleAfterError().
    for (;;) {
        Outcome outcome = Outcome::Open;
        try {
            auto details = fapiSwishClient.BeginDetailsPayment(id);
            dialog_.SetMode(TDlgMode::modInTransaction);
            const ServiceAnswer reply = AwaitServiceAnswer(*details, waitMs_);
            details.reset();
            if (!reply.succeeded())
                throw Exception(swishFailureOf(QStringLiteral("BeginDetailsPayment"), reply));
            outcome = outcomeOf(reply.reply->Result);
            if (outcome == Outcome::Open) {
                pause_(SwishPollPauseMs);
                if (dialog_.CancelRequested()) {
                    // A cancel that succeeds does not end the loop. The outcome is still Open, so
                    // the status is read once more, and a payment approved just before the cancel
                    // is still recorded as paid.
                    auto cancel = fapiSwishClient.BeginCancelPayment(id);
                    dialog_.SetMode(TDlgMode::modCancelling);
                    const ServiceAnswer cancelled = AwaitServiceAnswer(*cancel, waitMs_);
                    if (!cancelled.succeeded())
                        throw Exception(swishFailureOf(QStringLiteral("BeginCancelPayment"), cancelled));
                }
            }
        } catch (const Exception& e) {
            // Returns only when the payment turned out to be paid, so leaving normally here makes
            // Capture() report success.
            settleAfterError(id, e.message());
            return;
        }
        // Kept outside the try block: a final status raised inside it would be caught above and
        // sent through a needless cancel and another query.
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
    // A missing payment gives an empty status, which ends as Open below.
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
    // Any other status counts as not final, so a status new to this code is polled again rather
    // than taken as a failure.
    return Outcome::Open;
}

void TSwish::settleAfterError(const TNullable<QString>& id, const QString& error)
{
    auto cancel = fapiSwishClient.BeginCancelPayment(id);
    dialog_.SetMode(TDlgMode::modCancelling);
    const bool cancelled = AwaitServiceAnswer(*cancel, waitMs_).succeeded();
    cancel.reset();
    // Asked after the cancel, whatever its result, since the customer may have approved first; the
    // order matters, as a status read earlier could be outdated by the time of the cancel.
    auto details = fapiSwishClient.BeginDetailsPayment(id);
    const ServiceAnswer reply = AwaitServiceAnswer(*details, waitMs_);
    details.reset();
    // A failed query counts as Open, meaning not known. With a confirmed cancel the original error
    // is raised; with neither, the state is unknown.
    const Outcome outcome = reply.succeeded() ? outcomeOf(reply.reply->Result) : Outcome::Open;
    if (outcome == Outcome::Paid)
        return;
    // Only a request known closed can no longer be approved.
    if (cancelled || outcome != Outcome::Open)
        throw Exception(error);
    // The cancel was not confirmed and no final status was read, so the customer might still
    // approve.
    raiseUnknownState();
}

template <class Reply>
void TSwish::raiseCreateFailed(const QString& operation, const ServiceAnswer<Reply>& answer) const
{
    if (answer.answered() && swishRefusal(answer.statusCode()))
        throw Exception(swishFailureOf(operation, answer));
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
    // The operator may have changed the proposed reference, so the dialog's text is used from here
    // on, not the argument.
    const QString reference = dialog_.OrderNumber().trimmed();
    fOrderId = OrderId;

    // A refund of -100 is sent as 100; fAmount itself keeps its sign.
    auto create = fapiSwishClient.BeginCreateRefund(reference, fTransactionText, fAmount.abs(), fCurrency);
    dialog_.SetMode(TDlgMode::modInTransaction);
    const ServiceAnswer refund = AwaitServiceAnswer(*create, waitMs_);
    create.reset();
    if (!refund.succeeded())
        raiseCreateFailed(QStringLiteral("BeginRefundPayment"), refund);
    fReceiptText = reference;
    // After a refund the two fields differ: the receipt text names the original payment, the
    // reference names the refund. After a sale both hold the payment reference.
    fReference = refund.reply->Result ? refund.reply->Result->Id.GetValueOrDefault() : QString();
    fRefundPayerAlias =
        refund.reply->Result ? refund.reply->Result->PayerAlias.GetValueOrDefault() : QString();
    return true;
}

void TSwish::raiseUnknownState() const
{
    RaiseUnknownPaymentState(fOrderId.GetValueOrDefault());
}
