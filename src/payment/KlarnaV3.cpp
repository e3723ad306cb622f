/*
 * Runs a Klarna purchase or refund as a straight sequence of service calls, each started, awaited
 * and checked before the next. A purchase creates the order, opens a hosted page for it, sends the
 * link, polls the session and captures only after COMPLETED. The dialog supplies the phone number,
 * order id and cancel flag, and shows the progress. When a capture or refund is not confirmed, the
 * order's own amounts decide between success, failure and an unknown state, so a lost reply is not
 * taken for money that did not move.
 */
#include "payment/KlarnaV3.h"

#include "frame/Exception.h"
#include "frame/fiscalsetup/SmsSender.h"
#include "payment/KlarnaDialog.h"

#include <QCoreApplication>

namespace {

constexpr int KlarnaPollPauseMs = 1000;

using SessionStatus = paymentservice::TapiSessionResponseV1DTOStatus;

int klarnaHundredths(Money amount)
{
    return int(amount.abs().toScaledInteger(2, RoundingMode::HalfToEven));
}

// The operation's error with the envelope's status, or the HTTP status (0 when none) of a reply that
// was not one.
template <class Reply> QString klarnaFailureOf(const QString& operation, const ServiceAnswer<Reply>& answer)
{
    const int status = answer.answered() ? answer.statusCode() : answer.httpStatus;
    return QStringLiteral("En feil oppstod i Klarna %1 (%2)").arg(operation).arg(status);
}

// The session operations' error, with the service's error text or why no answer came.
template <class Reply> QString klarnaSessionFailureOf(const ServiceAnswer<Reply>& answer)
{
    return QStringLiteral("En feil oppstod i Klarna GetSession (%1)")
        .arg(answer.answered() ? answer.reply->Error.GetValueOrDefault() : answer.cause);
}

// Tells which states end the polling. BACK and FAILED are not among them, so the wait goes on
// after the customer steps back or fails an attempt.
bool endsTheWait(SessionStatus status)
{
    return status == SessionStatus::TapiSessionResponseV1DTOStatus_COMPLETED ||
           status == SessionStatus::TapiSessionResponseV1DTOStatus_CANCELLED ||
           status == SessionStatus::TapiSessionResponseV1DTOStatus_DISABLED ||
           status == SessionStatus::TapiSessionResponseV1DTOStatus_ERROR;
}

} // namespace

// The dialog and the sender are held by reference and must outlive this object. Captures and
// refunds wait up to MoneyWaitMs for their reply, the other calls up to WaitMs.
TKlarnaV3::TKlarnaV3(const paymentservice::TpaymentClientSettings& settings, IKlarnaDialog& dialog,
                     ISmsSender& sms, std::function<void(int milliseconds)> pause)
    : fapiKlarnaClient(settings)
    , fapiKlarnaHostedPaymentPageClient(settings)
    , dialog_(dialog)
    , sms_(sms)
    , pause_(std::move(pause))
    , waitMs_(settings.WaitMs)
    , moneyWaitMs_(settings.MoneyWaitMs)
{}

QString TKlarnaV3::PhoneNumber() const
{
    return dialog_.PhoneNumberWithPrefix();
}

QString TKlarnaV3::SessionStatusText(SessionStatus status)
{
    switch (status) {
    case SessionStatus::TapiSessionResponseV1DTOStatus_WAITING:
        return QStringLiteral("Venter på kunde");
    case SessionStatus::TapiSessionResponseV1DTOStatus_BACK:
        return QStringLiteral("Kansellert av kunden");
    case SessionStatus::TapiSessionResponseV1DTOStatus_IN_PROGRESS:
        return QStringLiteral("Kunde har gått inn på betalingssiden");
    case SessionStatus::TapiSessionResponseV1DTOStatus_MANUAL_ID_CHECK:
        return QStringLiteral("Manuell ID-sjekk");
    case SessionStatus::TapiSessionResponseV1DTOStatus_COMPLETED:
        return QStringLiteral("Kunden har fullført betaling");
    case SessionStatus::TapiSessionResponseV1DTOStatus_CANCELLED:
        return QStringLiteral("Kansellert");
    case SessionStatus::TapiSessionResponseV1DTOStatus_FAILED:
        return QStringLiteral("Kunden klarte ikke å fullføre betaling");
    case SessionStatus::TapiSessionResponseV1DTOStatus_DISABLED:
        return QStringLiteral("Deaktivert av butikkselgeren");
    case SessionStatus::TapiSessionResponseV1DTOStatus_ERROR:
        return QStringLiteral("Kunden opplevde en feil ved betaling");
    }
    return QStringLiteral("Venter på oppdatert betalingsstatus");
}

QString TKlarnaV3::Purchase(const TNullable<QString>& AphoneNumber, const TNullable<QString>& /*AOrderId*/,
                            const paymentservice::IapiKlarnaCreateOrderDTO& ARequest,
                            const TNullable<QString>& AtransactionText)
{
    // Taken from the request itself, so the amount shown to the customer's phone dialog and
    // captured later is the one the order was built with.
    const Money amount = Money::fromDecimal(ARequest->Order_amount, 2);
    dialog_.SetPhoneNumber(AphoneNumber.GetValue());
    if (!dialog_.AskForPhoneNumber(amount))
        return QString();
    // Checked while no order exists yet at Klarna, and on the number as the operator left it, not
    // as it was passed in.
    sms_.ValidatePhoneNumber(PhoneNumber(), -1);

    auto create = fapiKlarnaClient.BeginCreateOrder(ARequest);
    dialog_.SetMode(TDlgMode::modInTransaction);
    const ServiceAnswer created = AwaitServiceAnswer(*create, waitMs_);
    create.reset();
    if (!created.succeeded())
        throw Exception(klarnaFailureOf(QStringLiteral("CreateOrder"), created));
    // A reply can succeed and still carry no order, so the result is tested before its id is read.
    if (!created.reply->Result)
        throw Exception(QStringLiteral("Klarna-betaling ble ikke utført"));
    const TNullable<QString> orderId = created.reply->Result->Order_id;

    auto open = fapiKlarnaHostedPaymentPageClient.BeginCreateSession(orderId);
    const ServiceAnswer session = AwaitServiceAnswer(*open, waitMs_);
    open.reset();
    if (!session.succeeded())
        throw Exception(klarnaFailureOf(QStringLiteral("CreateSession"), session));
    if (!session.reply->Result)
        throw Exception(QStringLiteral("Klarna-betaling ble ikke utført"));
    const TNullable<QString> sessionId = session.reply->Result->Session_id;
    // The link exists only once the session has been created, which is why the message comes after
    // both calls.
    sms_.SendSms(PhoneNumber(), session.reply->Result->Redirect_url.GetValue(), -1, QString());

    const SessionStatus ended = awaitSession(sessionId);
    const bool paid = ended == SessionStatus::TapiSessionResponseV1DTOStatus_COMPLETED;
    dialog_.ShowOutcome(paid);
    // Any end other than COMPLETED stops here, so nothing is captured for a session that was
    // cancelled, disabled or failed with an error.
    if (!paid)
        throw Exception(QStringLiteral("Klarna-betaling ble ikke utført"));
    pause_(KlarnaPollPauseMs);
    // The return value needs no check, since a capture that did not go through leaves by
    // exception.
    Capture(orderId, amount, AtransactionText);
    return orderId.GetValueOrDefault();
}

// Polls with a pause between rounds and has no time limit of its own: it returns on a state that
// ends the wait and otherwise leaves only by exception.
SessionStatus TKlarnaV3::awaitSession(const TNullable<QString>& sessionId)
{
    dialog_.SetMode(TDlgMode::modInTransaction);
    for (;;) {
        try {
            auto poll = fapiKlarnaHostedPaymentPageClient.BeginGetSession(sessionId);
            const ServiceAnswer reply = AwaitServiceAnswer(*poll, waitMs_);
            poll.reset();
            // No answer at all ends the wait, whereas an answer that reports an error or lacks a
            // result only changes the text and is followed by another poll.
            if (!reply.answered())
                throw Exception(klarnaSessionFailureOf(reply));
            if (reply.succeeded() && reply.reply->Result) {
                const SessionStatus status = reply.reply->Result->Status;
                dialog_.SetStatus(SessionStatusText(status));
                QCoreApplication::processEvents();
                if (endsTheWait(status))
                    return status;
            } else {
                dialog_.SetStatus(QStringLiteral("Venter på oppdatert betalingsstatus"));
            }
            // Cancelling does not leave the loop by itself. The session is asked to close, and a
            // later poll reports the state that ends the wait. A final state seen in this round
            // has already returned, so a late press has no effect.
            if (dialog_.CancelRequested())
                disableSession(sessionId);
        } catch (const Exception&) {
            // A page left open could still be paid with nothing recorded.
            disableQuietly(sessionId);
            // The first error goes on to the caller; the reply to the closing attempt is not
            // examined.
            throw;
        }
        pause_(KlarnaPollPauseMs);
    }
}

// Closes the session at the operator's request. A failure raises, which takes awaitSession into
// its handler, where closing is tried once more.
void TKlarnaV3::disableSession(const TNullable<QString>& sessionId)
{
    auto disable = fapiKlarnaHostedPaymentPageClient.BeginDisableSession(sessionId);
    const ServiceAnswer reply = AwaitServiceAnswer(*disable, waitMs_);
    if (!reply.succeeded())
        throw Exception(klarnaSessionFailureOf(reply));
    dialog_.SetStatus(QStringLiteral("Disabled by user"));
}

// Closes the session while another error is on its way, so an error reply is ignored rather than
// reported in its place.
void TKlarnaV3::disableQuietly(const TNullable<QString>& sessionId)
{
    auto disable = fapiKlarnaHostedPaymentPageClient.BeginDisableSession(sessionId);
    AwaitServiceAnswer(*disable, waitMs_);
}

// Releases the authorisation after a capture that took nothing. The reply is ignored, because the
// caller goes on to report the capture's own failure.
void TKlarnaV3::cancelOrderQuietly(const TNullable<QString>& orderId)
{
    auto cancel = fapiKlarnaClient.BeginCancelOrder(orderId);
    AwaitServiceAnswer(*cancel, waitMs_);
}

bool TKlarnaV3::Capture(const TNullable<QString>& orderId, Money AAmount,
                        const TNullable<QString>& AtransactionText)
{
    const int amount = klarnaHundredths(AAmount);
    auto capture = fapiKlarnaClient.BeginCapturePayment(orderId, amount, AtransactionText, QString());
    dialog_.SetMode(TDlgMode::modInTransaction);
    const ServiceAnswer captured = AwaitServiceAnswer(*capture, moneyWaitMs_);
    capture.reset();
    if (captured.succeeded())
        return true;
    const QString failure = klarnaFailureOf(QStringLiteral("CapturePayment"), captured);
    const std::optional<OrderAmounts> order = orderAmounts(orderId);
    // The order can show the money captured although the reply was lost: with 12550 asked for and
    // 12550 captured, the sale is paid. The test for a positive amount keeps 0 >= 0 from passing
    // as a capture.
    if (order && amount > 0 && order->captured >= amount)
        return true;
    if (order && order->captured == 0) {
        // Nothing was captured: the customer will pay another way, so the authorisation is released.
        cancelOrderQuietly(orderId);
        throw Exception(failure);
    }
    // Reached when the details could not be had or show only a part, such as 5000 of 12550. The
    // call must raise, as no value is returned after it.
    RaiseUnknownPaymentState(orderId.GetValueOrDefault());
}

QString TKlarnaV3::Refund(const TNullable<QString>& orderId, Money AAmount,
                          const TNullable<QString>& AtransactionText)
{
    if (!dialog_.AskForOrderNumber(orderId.GetValue(), AAmount.abs()))
        throw Exception(QStringLiteral("Avbrutt av operatør"));
    // Read back from the dialog, because the operator may have changed the id that was proposed;
    // the rest of the refund uses this one.
    const QString typed = dialog_.OrderNumber();
    const int amount = klarnaHundredths(AAmount);
    // What was refunded before, so that a refund without a confirming reply can be told apart.
    const std::optional<OrderAmounts> before = orderAmounts(typed);

    auto refund = fapiKlarnaClient.BeginRefundPayment(typed, amount, AtransactionText, QString());
    dialog_.SetMode(TDlgMode::modInTransaction);
    const ServiceAnswer refunded = AwaitServiceAnswer(*refund, moneyWaitMs_);
    refund.reset();
    if (refunded.succeeded())
        return typed;
    const QString failure = klarnaFailureOf(QStringLiteral("RefundPayment"), refunded);
    const std::optional<OrderAmounts> after = orderAmounts(typed);
    if (before && after) {
        // The growth is compared, not the total, since the order may have earlier refunds. With
        // 3000 refunded before, 8000 after and 5000 asked for, it has grown by 5000 and the refund
        // went through. No growth means it failed, and any other figure leaves the state unknown.
        const int grown = after->refunded - before->refunded;
        if (grown == amount && amount > 0)
            return typed;
        if (grown == 0)
            throw Exception(failure);
    }
    RaiseUnknownPaymentState(typed);
}

std::optional<TKlarnaV3::OrderAmounts> TKlarnaV3::orderAmounts(const TNullable<QString>& orderId)
{
    auto query = fapiKlarnaClient.BeginDetailsPayment(orderId);
    const ServiceAnswer reply = AwaitServiceAnswer(*query, waitMs_);
    // A 404 is a definite answer that no money moved, so it gives zero amounts. An empty result
    // instead means the amounts are unknown, and callers must not read it as zero.
    if (reply.statusCode() == 404)
        return OrderAmounts{};
    if (!reply.succeeded() || !reply.reply->Result)
        return std::nullopt;
    return OrderAmounts{reply.reply->Result->Captured_amount.GetValueOrDefault(),
                        reply.reply->Result->Refunded_amount.GetValueOrDefault()};
}
