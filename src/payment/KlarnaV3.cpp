#include "payment/KlarnaV3.h"

#include "frame/Exception.h"
#include "frame/fiscalsetup/SmsSender.h"
#include "payment/KlarnaDialog.h"

#include <QCoreApplication>

namespace {

constexpr int KlarnaWaitMs = 10000;
constexpr int KlarnaMoneyWaitMs = 30000;
constexpr int KlarnaPollPauseMs = 1000;

using SessionStatus = paymentservice::TapiSessionResponseV1DTOStatus;

int klarnaHundredths(Money amount)
{
    return int(amount.abs().toScaledInteger(2, RoundingMode::HalfToEven));
}

[[noreturn]] void raiseKlarnaFailed(const QString& operation, int status)
{
    throw Exception(QStringLiteral("En feil oppstod i Klarna %1 (%2)").arg(operation).arg(status));
}

bool endsTheWait(SessionStatus status)
{
    return status == SessionStatus::TapiSessionResponseV1DTOStatus_COMPLETED ||
           status == SessionStatus::TapiSessionResponseV1DTOStatus_CANCELLED ||
           status == SessionStatus::TapiSessionResponseV1DTOStatus_DISABLED ||
           status == SessionStatus::TapiSessionResponseV1DTOStatus_ERROR;
}

// A wait that returned no readable answer: the call may still have done its work at Klarna.
template <class Thread> auto klarnaWaitFor(Thread& thread, int timeoutMs)
{
    try {
        return thread.WaitForResultWithProcessMessages(timeoutMs);
    } catch (const Exception&) {
    }
    return decltype(thread.ApiResult())();
}

} // namespace

TKlarnaV3::TKlarnaV3(const paymentservice::TpaymentClientSettings& settings, IKlarnaDialog& dialog,
                     ISmsSender& sms, std::function<void(int milliseconds)> pause)
    : fapiKlarnaClient(settings)
    , fapiKlarnaHostedPaymentPageClient(settings)
    , dialog_(dialog)
    , sms_(sms)
    , pause_(std::move(pause))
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
    const Money amount = Money::fromDecimal(ARequest->Order_amount, 2);
    dialog_.SetPhoneNumber(AphoneNumber.GetValue());
    if (!dialog_.AskForPhoneNumber(amount))
        return QString();
    sms_.ValidatePhoneNumber(PhoneNumber(), -1);

    auto create = fapiKlarnaClient.BeginCreateOrder(ARequest);
    dialog_.SetMode(TDlgMode::modInTransaction);
    const paymentservice::IapiKlarnaCreateOrderResponseDTO created =
        create->WaitForResultWithProcessMessages(KlarnaWaitMs);
    create.reset();
    if (created->StatusCode != 200)
        raiseKlarnaFailed(QStringLiteral("CreateOrder"), created->StatusCode);
    if (!created->Result)
        throw Exception(QStringLiteral("Klarna-betaling ble ikke utført"));
    const TNullable<QString> orderId = created->Result->Order_id;

    auto open = fapiKlarnaHostedPaymentPageClient.BeginCreateSession(orderId);
    const paymentservice::IapiKlarnaHPPCreateSessionResponseDTO session =
        open->WaitForResultWithProcessMessages(KlarnaWaitMs);
    open.reset();
    if (session->StatusCode != 200)
        raiseKlarnaFailed(QStringLiteral("CreateSession"), session->StatusCode);
    if (!session->Result)
        throw Exception(QStringLiteral("Klarna-betaling ble ikke utført"));
    const TNullable<QString> sessionId = session->Result->Session_id;
    sms_.SendSms(PhoneNumber(), session->Result->Redirect_url.GetValue(), -1, QString());

    const SessionStatus ended = awaitSession(sessionId);
    const bool paid = ended == SessionStatus::TapiSessionResponseV1DTOStatus_COMPLETED;
    dialog_.ShowOutcome(paid);
    if (!paid)
        throw Exception(QStringLiteral("Klarna-betaling ble ikke utført"));
    pause_(KlarnaPollPauseMs);
    Capture(orderId, amount, AtransactionText);
    return orderId.GetValueOrDefault();
}

SessionStatus TKlarnaV3::awaitSession(const TNullable<QString>& sessionId)
{
    dialog_.SetMode(TDlgMode::modInTransaction);
    for (;;) {
        try {
            auto poll = fapiKlarnaHostedPaymentPageClient.BeginGetSession(sessionId);
            const paymentservice::IapiKlarnaHPPGetSessionResponseDTO reply =
                poll->WaitForResultWithProcessMessages(KlarnaWaitMs);
            poll.reset();
            if (reply->StatusCode == 200 && reply->Result) {
                const SessionStatus status = reply->Result->Status;
                dialog_.SetStatus(SessionStatusText(status));
                QCoreApplication::processEvents();
                if (endsTheWait(status))
                    return status;
            } else {
                dialog_.SetStatus(QStringLiteral("Venter på oppdatert betalingsstatus"));
            }
            if (dialog_.CancelRequested())
                disableSession(sessionId);
        } catch (const Exception&) {
            // A page left open could still be paid with nothing recorded.
            disableQuietly(sessionId);
            throw;
        }
        pause_(KlarnaPollPauseMs);
    }
}

void TKlarnaV3::disableSession(const TNullable<QString>& sessionId)
{
    auto disable = fapiKlarnaHostedPaymentPageClient.BeginDisableSession(sessionId);
    const paymentservice::IapiKlarnaHPPDisableSessionResponseDTO reply =
        disable->WaitForResultWithProcessMessages(KlarnaWaitMs);
    if (reply->StatusCode != 200)
        throw Exception(
            QStringLiteral("En feil oppstod i Klarna GetSession (%1)").arg(reply->Error.GetValueOrDefault()));
    dialog_.SetStatus(QStringLiteral("Disabled by user"));
}

void TKlarnaV3::disableQuietly(const TNullable<QString>& sessionId)
{
    auto disable = fapiKlarnaHostedPaymentPageClient.BeginDisableSession(sessionId);
    klarnaWaitFor(*disable, KlarnaWaitMs);
}

void TKlarnaV3::cancelOrderQuietly(const TNullable<QString>& orderId)
{
    auto cancel = fapiKlarnaClient.BeginCancelOrder(orderId);
    klarnaWaitFor(*cancel, KlarnaWaitMs);
}

bool TKlarnaV3::Capture(const TNullable<QString>& orderId, Money AAmount,
                        const TNullable<QString>& AtransactionText)
{
    const int amount = klarnaHundredths(AAmount);
    auto capture = fapiKlarnaClient.BeginCapturePayment(orderId, amount, AtransactionText, QString());
    dialog_.SetMode(TDlgMode::modInTransaction);
    const paymentservice::IapiKlarnaCaptureResponseDTO captured = klarnaWaitFor(*capture, KlarnaMoneyWaitMs);
    capture.reset();
    if (!captured) {
        const std::optional<int> settled = settledAmount(orderId, false);
        if (settled && *settled >= amount)
            return true;
        raiseUnknownState(orderId.GetValueOrDefault());
    }
    if (captured->StatusCode != 200) {
        // The customer will pay another way: the authorisation is released.
        cancelOrderQuietly(orderId);
        raiseKlarnaFailed(QStringLiteral("CapturePayment"), captured->StatusCode);
    }
    return true;
}

QString TKlarnaV3::Refund(const TNullable<QString>& orderId, Money AAmount,
                          const TNullable<QString>& AtransactionText)
{
    if (!dialog_.AskForOrderNumber(orderId.GetValue(), AAmount.abs()))
        throw Exception(QStringLiteral("Avbrutt av operatør"));
    const QString typed = dialog_.OrderNumber();
    const int amount = klarnaHundredths(AAmount);
    // What was refunded before, so that a lost answer can be told from one that did nothing.
    const std::optional<int> before = settledAmount(typed, true);

    auto refund = fapiKlarnaClient.BeginRefundPayment(typed, amount, AtransactionText, QString());
    dialog_.SetMode(TDlgMode::modInTransaction);
    const paymentservice::IapiKlarnaRefundResponseDTO refunded = klarnaWaitFor(*refund, KlarnaMoneyWaitMs);
    refund.reset();
    if (!refunded) {
        const std::optional<int> after = settledAmount(typed, true);
        if (before && after && *after - *before >= amount)
            return typed;
        raiseUnknownState(typed);
    }
    if (refunded->StatusCode != 200)
        raiseKlarnaFailed(QStringLiteral("RefundPayment"), refunded->StatusCode);
    return typed;
}

std::optional<int> TKlarnaV3::settledAmount(const TNullable<QString>& orderId, bool refunded)
{
    auto query = fapiKlarnaClient.BeginDetailsPayment(orderId);
    const paymentservice::IapiKlarnaGetOrderResponseDTO reply = klarnaWaitFor(*query, KlarnaWaitMs);
    if (!reply || reply->StatusCode != 200 || !reply->Result)
        return std::nullopt;
    const TNullable<int>& amount = refunded ? reply->Result->Refunded_amount : reply->Result->Captured_amount;
    return amount.GetValueOrDefault();
}

void TKlarnaV3::raiseUnknownState(const QString& orderId)
{
    throw Exception(
        QStringLiteral("Betalingens status er ukjent (ordre %1). Kontroller betalingen hos kunden før "
                       "den tas på nytt.")
            .arg(orderId));
}
