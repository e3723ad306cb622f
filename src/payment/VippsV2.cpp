#include "payment/VippsV2.h"

#include "frame/Exception.h"
#include "payment/MobilePaymentDialog.h"

using namespace paymentservice;

namespace {

constexpr int VippsWaitMs = 10000;
constexpr int VippsPollPauseMs = 1000;

using Operation = TapiVippsDetailsResponseTransactionLogHistoryOperationEnum;

template <class Reply> QString errorText(const Reply& reply)
{
    if (!reply->Error)
        return QStringLiteral("Ukjent feil");
    QStringList texts;
    for (const IapiVippsErrorModel& entry : *reply->Error)
        texts << (entry ? entry->ErrorMessage.GetValueOrDefault() : QString());
    return texts.join(QStringLiteral(", "));
}

[[noreturn]] void raiseVippsFailed(const QString& operation, const QString& text)
{
    throw Exception(QStringLiteral("En feil oppstod i Vipps %1 (%2)").arg(operation, text));
}

// The first successful entry of that operation in the order's log, or none.
IapiVippsDetailsResponseTransactionLogHistory entryOf(const IapiVippsDetailsResponseDTO& details,
                                                      Operation operation)
{
    if (!details->Response || !details->Response->TransactionLogHistory)
        return nullptr;
    for (const IapiVippsDetailsResponseTransactionLogHistory& entry :
         *details->Response->TransactionLogHistory) {
        if (entry && entry->Operation == operation && entry->OperationSuccess)
            return entry;
    }
    return nullptr;
}

// A wait that returned no readable answer: the call may still have done its work at the service.
template <class Thread> auto waitFor(Thread& thread, QString* failure)
{
    try {
        return thread.WaitForResultWithProcessMessages(VippsWaitMs);
    } catch (const Exception& e) {
        *failure = e.message();
    }
    return decltype(thread.ApiResult())();
}

} // namespace

TVippsV2::TVippsV2(const TpaymentClientSettings& settings, IMobilePaymentDialog& dialog,
                   std::function<void(int milliseconds)> pause)
    : fapiVippsClient(settings)
    , dialog_(dialog)
    , pause_(std::move(pause))
{}

QString TVippsV2::PhoneNumber() const
{
    return dialog_.PhoneNumber().trimmed();
}

int TVippsV2::hundredths() const
{
    return int(fAmount.abs().toScaledInteger(2, RoundingMode::HalfToEven));
}

bool TVippsV2::Capture(const TNullable<QString>& AphoneNumber, const TNullable<QString>& AOrderId,
                       Money AAmount, const TNullable<QString>& AtransactionText)
{
    fReceiptText.clear();
    fReference.clear();
    fAmount = AAmount;
    fOrderId = AOrderId;
    fTransactionText = AtransactionText;
    if (!dialog_.AskForPhoneNumber(fAmount, AphoneNumber.GetValue().right(8)))
        return false;

    auto initiate =
        fapiVippsClient.BeginInitiatePayment(PhoneNumber(), fOrderId, hundredths(), fTransactionText);
    dialog_.SetMode(TDlgMode::modInTransaction);
    QString failure;
    const IapiVippsInitiatePaymentResponseDTO initiated = waitFor(*initiate, &failure);
    initiate.reset();
    if (!initiated)
        recoverSale(failure);
    if (initiated->StatusCode != 200)
        raiseVippsFailed(QStringLiteral("BeginInitiatePayment"), errorText(initiated));

    awaitReservation();
    capture();
    return true;
}

void TVippsV2::awaitReservation()
{
    dialog_.SetMode(TDlgMode::modInTransaction);
    for (;;) {
        try {
            const IapiVippsDetailsResponseDTO reply = details(fOrderId);
            if (reply->StatusCode != 200)
                raiseVippsFailed(QStringLiteral("BeginDetailsPayment"), errorText(reply));
            if (entryOf(reply, Operation::TapiVippsDetailsResponseTransactionLogHistoryOperationEnum_Cancel))
                break;
            const bool covered =
                reply->Response && reply->Response->TransactionSummary &&
                reply->Response->TransactionSummary->RemainingAmountToCapture >= hundredths();
            if (covered &&
                entryOf(reply, Operation::TapiVippsDetailsResponseTransactionLogHistoryOperationEnum_Reserve))
                return;
            pause_(VippsPollPauseMs);
        } catch (const Exception&) {
            // A payment left live could still be approved and reserved with nothing recorded.
            cancelQuietly();
            throw;
        }
        if (dialog_.CancelRequested()) {
            auto cancel = fapiVippsClient.BeginCancelPayment(fOrderId, QStringLiteral("Avbrutt"));
            dialog_.SetMode(TDlgMode::modCancelling);
            const IapiVippsCancelResponseDTO cancelled =
                cancel->WaitForResultWithProcessMessages(VippsWaitMs);
            if (cancelled->StatusCode != 200)
                raiseVippsFailed(QStringLiteral("BeginCancelPayment"), errorText(cancelled));
            throw Exception(QStringLiteral("Avbrutt av operatør"));
        }
    }
    throw Exception(QStringLiteral("Kjøp avbrutt av kunde"));
}

void TVippsV2::capture()
{
    auto thread = fapiVippsClient.BeginCapturePayment(fOrderId, fTransactionText, hundredths());
    dialog_.SetMode(TDlgMode::modInTransaction);
    QString failure;
    const IapiVippsCaptureResponseDTO captured = waitFor(*thread, &failure);
    thread.reset();
    if (!captured) {
        recoverSale(failure);
        return;
    }
    if (captured->StatusCode != 200)
        raiseVippsFailed(QStringLiteral("BeginCapturePayment"), errorText(captured));
    const QString transactionId = captured->Response && captured->Response->TransactionInfo
                                      ? captured->Response->TransactionInfo->TransactionId.GetValueOrDefault()
                                      : QString();
    fReceiptText = transactionId;
    fReference = transactionId;
}

void TVippsV2::recoverSale(const QString& failure)
{
    IapiVippsDetailsResponseDTO reply;
    try {
        reply = details(fOrderId);
    } catch (const Exception&) {
        raiseUnknownState();
    }
    if (reply->StatusCode == 404)
        throw Exception(failure);
    if (reply->StatusCode != 200)
        raiseUnknownState();
    if (const auto captured =
            entryOf(reply, Operation::TapiVippsDetailsResponseTransactionLogHistoryOperationEnum_Capture)) {
        fReceiptText = captured->TransactionId.GetValueOrDefault();
        fReference = fReceiptText;
        return;
    }
    cancelQuietly();
    throw Exception(failure);
}

bool TVippsV2::Refund(const TNullable<QString>& /*AphoneNumber*/, const TNullable<QString>& AOrderId,
                      Money AAmount, const TNullable<QString>& AtransactionText)
{
    fReceiptText.clear();
    fReference.clear();
    fAmount = AAmount;
    fOrderId = AOrderId;
    fTransactionText = AtransactionText;
    if (!dialog_.AskForOrderNumber(fAmount, QString()))
        return false;
    const QString reference = dialog_.OrderNumber().trimmed();
    const int amount = hundredths();

    auto thread = fapiVippsClient.BeginRefundPayment(reference, fTransactionText, amount);
    dialog_.SetMode(TDlgMode::modInTransaction);
    QString failure;
    const IapiVippsRefundResponseDTO refunded = waitFor(*thread, &failure);
    thread.reset();
    if (!refunded)
        return recoverRefund(reference, amount, failure);
    if (refunded->StatusCode == 404)
        throw Exception(
            QStringLiteral("En feil oppstod i Vipps BeginRefundPayment. Transaksjonen ble ikke funnet"));
    if (refunded->StatusCode != 200)
        raiseVippsFailed(QStringLiteral("BeginRefundPayment"), errorText(refunded));
    fReceiptText = fOrderId.GetValueOrDefault();
    fReference = refunded->Response ? refunded->Response->OrderId.GetValueOrDefault() : QString();
    return true;
}

bool TVippsV2::recoverRefund(const QString& orderId, int amount, const QString& failure)
{
    IapiVippsDetailsResponseDTO reply;
    try {
        reply = details(orderId);
    } catch (const Exception&) {
        raiseUnknownState();
    }
    if (reply->StatusCode == 404)
        throw Exception(failure);
    if (reply->StatusCode != 200)
        raiseUnknownState();
    const auto refunded =
        entryOf(reply, Operation::TapiVippsDetailsResponseTransactionLogHistoryOperationEnum_Refund);
    if (!refunded || refunded->Amount != amount)
        throw Exception(failure);
    fReceiptText = fOrderId.GetValueOrDefault();
    fReference = reply->Response->OrderId.GetValueOrDefault(orderId);
    return true;
}

IapiVippsDetailsResponseDTO TVippsV2::details(const TNullable<QString>& orderId)
{
    auto thread = fapiVippsClient.BeginDetailsPayment(orderId);
    dialog_.SetMode(TDlgMode::modInTransaction);
    return thread->WaitForResultWithProcessMessages(VippsWaitMs);
}

void TVippsV2::cancelQuietly()
{
    try {
        auto cancel = fapiVippsClient.BeginCancelPayment(fOrderId, QStringLiteral("Avbrutt"));
        cancel->WaitForResultWithProcessMessages(VippsWaitMs);
    } catch (const Exception&) {
        // The error that led here is the one the operator sees.
    }
}

void TVippsV2::raiseUnknownState() const
{
    throw Exception(
        QStringLiteral("Betalingens status er ukjent (ordre %1). Kontroller betalingen hos kunden før "
                       "den tas på nytt.")
            .arg(fOrderId.GetValueOrDefault()));
}
