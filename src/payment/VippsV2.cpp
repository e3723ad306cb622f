/*
 * Carries out purchases and refunds through Vipps, with a dialog for the operator's input and the
 * progress. A purchase starts the payment, polls the order's details until the amount is reserved,
 * and then captures it; a refund is a single call against an order number the operator enters.
 * When the start, capture or refund call does not succeed, the order's details decide whether the
 * money moved, and a case they cannot settle is raised as an unknown state. Order id, amount, text
 * and result are members shared by these steps, so one object handles one operation at a time.
 */
#include "payment/VippsV2.h"

#include "frame/Exception.h"
#include "payment/MobilePaymentDialog.h"

using namespace paymentservice;

namespace {

constexpr int VippsPollPauseMs = 1000;

using Operation = TapiVippsDetailsResponseTransactionLogHistoryOperationEnum;

// Joins the service's messages with commas. A missing list gives a fixed text, and a null entry
// counts as an empty message.
template <class Reply> QString errorText(const Reply& reply)
{
    if (!reply->Error)
        return QStringLiteral("Ukjent feil");
    QStringList texts;
    for (const IapiVippsErrorModel& entry : *reply->Error)
        texts << (entry ? entry->ErrorMessage.GetValueOrDefault() : QString());
    return texts.join(QStringLiteral(", "));
}

// The operation's error, with the service's error list, or why no answer came.
template <class Reply> QString vippsFailureOf(const QString& operation, const ServiceAnswer<Reply>& answer)
{
    return QStringLiteral("En feil oppstod i Vipps %1 (%2)")
        .arg(operation, answer.answered() ? errorText(answer.reply) : answer.cause);
}

// The first successful entry of that operation in the order's log, or none.
IapiVippsDetailsResponseTransactionLogHistory entryOf(const IapiVippsDetailsResponseDTO& details,
                                                      Operation operation)
{
    if (!details->Response || !details->Response->TransactionLogHistory)
        return nullptr;
    for (const IapiVippsDetailsResponseTransactionLogHistory& entry :
         *details->Response->TransactionLogHistory) {
        // A failed entry is passed over, so a later successful one for the same operation still
        // counts.
        if (entry && entry->Operation == operation && entry->OperationSuccess)
            return entry;
    }
    return nullptr;
}

// The order's amounts as the details give them; none when they are not a readable answer.
IapiVippsDetailsResponseTransactionSummary
vippsSummaryOf(const ServiceAnswer<IapiVippsDetailsResponseDTO>& details)
{
    if (!details.succeeded() || !details.reply->Response)
        return nullptr;
    return details.reply->Response->TransactionSummary;
}

// The service does not know the order: nothing was done with it.
bool vippsOrderUnknown(const ServiceAnswer<IapiVippsDetailsResponseDTO>& details)
{
    return details.statusCode() == 404;
}

} // namespace

TVippsV2::TVippsV2(const TpaymentClientSettings& settings, IMobilePaymentDialog& dialog,
                   std::function<void(int milliseconds)> pause)
    : fapiVippsClient(settings)
    , dialog_(dialog)
    , pause_(std::move(pause))
    , waitMs_(settings.WaitMs)
{}

QString TVippsV2::PhoneNumber() const
{
    return dialog_.PhoneNumber().trimmed();
}

// The amount without its sign, in the unit that is sent to the service and compared with its
// summaries: both 12.50 and -12.50 give 1250. The int has room for amounts up to 21474836.47.
int TVippsV2::hundredths() const
{
    return int(fAmount.abs().toScaledInteger(2, RoundingMode::HalfToEven));
}

// False means that the operator left the phone question and no payment was started. After that
// point the method either returns true or throws.
bool TVippsV2::Capture(const TNullable<QString>& AphoneNumber, const TNullable<QString>& AOrderId,
                       Money AAmount, const TNullable<QString>& AtransactionText)
{
    fReceiptText.clear();
    fReference.clear();
    fAmount = AAmount;
    fOrderId = AOrderId;
    fTransactionText = AtransactionText;
    // Only the last eight characters are suggested, so +4712345678 becomes 12345678. The number
    // used for the payment is read back from the dialog afterwards.
    if (!dialog_.AskForPhoneNumber(fAmount, AphoneNumber.GetValue().right(8)))
        return false;

    auto initiate =
        fapiVippsClient.BeginInitiatePayment(PhoneNumber(), fOrderId, hundredths(), fTransactionText);
    dialog_.SetMode(TDlgMode::modInTransaction);
    const ServiceAnswer initiated = AwaitServiceAnswer(*initiate, waitMs_);
    initiate.reset();
    // What the details show stands for the reply: a capture already made is recorded, not made again.
    if (!initiated.succeeded() &&
        recoverSale(vippsFailureOf(QStringLiteral("BeginInitiatePayment"), initiated)))
        return true;

    // After a failed start this is not reached: recoverSale has then either found the full capture
    // or thrown.
    awaitReservation();
    return capture();
}

// Returns only when a successful reservation is logged and the amount left to capture covers the
// sale. For 100.00 that is at least 10000; with 8000 left the polling goes on. The other ways out
// are exceptions, for a cancelled order, a failed look-up or a cancel by the operator.
void TVippsV2::awaitReservation()
{
    dialog_.SetMode(TDlgMode::modInTransaction);
    for (;;) {
        try {
            const Details reply = details(fOrderId);
            if (!reply.succeeded())
                throw Exception(vippsFailureOf(QStringLiteral("BeginDetailsPayment"), reply));
            // Tested before the reservation, since the log may hold both entries and a cancelled
            // order must not go on to capture.
            if (entryOf(reply.reply,
                        Operation::TapiVippsDetailsResponseTransactionLogHistoryOperationEnum_Cancel))
                break;
            const IapiVippsDetailsResponseTransactionSummary summary = vippsSummaryOf(reply);
            const bool covered = summary && summary->RemainingAmountToCapture >= hundredths();
            if (covered &&
                entryOf(reply.reply,
                        Operation::TapiVippsDetailsResponseTransactionLogHistoryOperationEnum_Reserve))
                return;
            // Inside the try, so that an exception from the pause also cancels the payment.
            pause_(VippsPollPauseMs);
        } catch (const Exception&) {
            // A payment left live could still be approved and reserved with nothing recorded.
            cancelQuietly();
            throw;
        }
        // Looked at after the reply has been evaluated, so a reservation found in the same round
        // wins over the operator's cancel. It stands outside the try so that its own exceptions do
        // not send a second cancellation.
        if (dialog_.CancelRequested()) {
            auto cancel = fapiVippsClient.BeginCancelPayment(fOrderId, QStringLiteral("Avbrutt"));
            dialog_.SetMode(TDlgMode::modCancelling);
            const ServiceAnswer cancelled = AwaitServiceAnswer(*cancel, waitMs_);
            if (!cancelled.succeeded())
                throw Exception(vippsFailureOf(QStringLiteral("BeginCancelPayment"), cancelled));
            throw Exception(QStringLiteral("Avbrutt av operatør"));
        }
    }
    throw Exception(QStringLiteral("Kjøp avbrutt av kunde"));
}

bool TVippsV2::capture()
{
    auto thread = fapiVippsClient.BeginCapturePayment(fOrderId, fTransactionText, hundredths());
    dialog_.SetMode(TDlgMode::modInTransaction);
    const ServiceAnswer captured = AwaitServiceAnswer(*thread, waitMs_);
    thread.reset();
    // A missing confirmation does not prove that nothing was captured, so the order itself is
    // asked.
    if (!captured.succeeded())
        return recoverSale(vippsFailureOf(QStringLiteral("BeginCapturePayment"), captured));
    // A confirmed capture without transaction details is still a success, with an empty receipt
    // text and reference.
    const QString transactionId =
        captured.reply->Response && captured.reply->Response->TransactionInfo
            ? captured.reply->Response->TransactionInfo->TransactionId.GetValueOrDefault()
            : QString();
    fReceiptText = transactionId;
    fReference = transactionId;
    return true;
}

// Settles a start or capture that did not succeed. An unknown order throws the failure, and
// unreadable details raise the unknown state. For a sale of 250.00, a captured 25000 counts as
// paid, while 0 or 10000 leads to a cancellation and the failure.
bool TVippsV2::recoverSale(const QString& failure)
{
    const Details reply = details(fOrderId);
    if (vippsOrderUnknown(reply))
        throw Exception(failure);
    const IapiVippsDetailsResponseTransactionSummary summary = vippsSummaryOf(reply);
    if (!summary)
        raiseUnknownState();
    // The test against zero keeps a sale of 0 from passing as captured when nothing was.
    if (summary->CapturedAmount > 0 && summary->CapturedAmount >= hundredths()) {
        const auto entry = entryOf(
            reply.reply, Operation::TapiVippsDetailsResponseTransactionLogHistoryOperationEnum_Capture);
        fReceiptText = entry ? entry->TransactionId.GetValueOrDefault() : QString();
        fReference = fReceiptText;
        return true;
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
    // The refund is made against this number from the dialog. The caller's own fOrderId goes only
    // into the receipt text and the report of an unknown state.
    const QString reference = dialog_.OrderNumber().trimmed();
    const int amount = hundredths();
    // What was refunded before, so that a refund without a confirming reply can be told apart.
    const std::optional<int> refundedBefore = refundedAmount(reference);

    // The earlier refunded amount has to be read before this call, as a later reading could
    // already include the new refund.
    auto thread = fapiVippsClient.BeginRefundPayment(reference, fTransactionText, amount);
    dialog_.SetMode(TDlgMode::modInTransaction);
    const ServiceAnswer refunded = AwaitServiceAnswer(*thread, waitMs_);
    thread.reset();
    if (refunded.succeeded()) {
        fReceiptText = fOrderId.GetValueOrDefault();
        fReference =
            refunded.reply->Response ? refunded.reply->Response->OrderId.GetValueOrDefault() : QString();
        return true;
    }
    const QString failure =
        refunded.statusCode() == 404
            ? QStringLiteral("En feil oppstod i Vipps BeginRefundPayment. Transaksjonen ble ikke funnet")
            : vippsFailureOf(QStringLiteral("BeginRefundPayment"), refunded);
    // Comes back only when the details show the refund as made; otherwise it throws, so true is
    // right below.
    recoverRefund(reference, amount, refundedBefore, failure);
    return true;
}

void TVippsV2::recoverRefund(const QString& orderId, int amount, std::optional<int> refundedBefore,
                             const QString& failure)
{
    const Details reply = details(orderId);
    if (vippsOrderUnknown(reply))
        throw Exception(failure);
    const IapiVippsDetailsResponseTransactionSummary summary = vippsSummaryOf(reply);
    if (!summary || !refundedBefore)
        raiseUnknownState();
    // The growth tells what this call did. With 5000 refunded before and 3000 requested, 8000 now
    // means success, 5000 means that nothing happened, and 6000 cannot be explained and is raised
    // as unknown.
    const int grown = summary->RefundedAmount - *refundedBefore;
    if (grown == 0)
        throw Exception(failure);
    if (grown != amount)
        raiseUnknownState();
    fReceiptText = fOrderId.GetValueOrDefault();
    // The response exists here because the summary was taken from it. Without an order id in it,
    // the number that was looked up is used.
    fReference = reply.reply->Response->OrderId.GetValueOrDefault(orderId);
}

TVippsV2::Details TVippsV2::details(const TNullable<QString>& orderId)
{
    auto thread = fapiVippsClient.BeginDetailsPayment(orderId);
    dialog_.SetMode(TDlgMode::modInTransaction);
    return AwaitServiceAnswer(*thread, waitMs_);
}

// No value means that the amount could not be read, which is not the same as 0: recoverRefund
// cannot measure growth without it.
std::optional<int> TVippsV2::refundedAmount(const QString& orderId)
{
    const IapiVippsDetailsResponseTransactionSummary summary = vippsSummaryOf(details(orderId));
    if (!summary)
        return std::nullopt;
    return summary->RefundedAmount;
}

void TVippsV2::cancelQuietly()
{
    // The error that led here is the one the operator sees.
    auto cancel = fapiVippsClient.BeginCancelPayment(fOrderId, QStringLiteral("Avbrutt"));
    // The answer is ignored, as the callers go on to throw the original error.
    AwaitServiceAnswer(*cancel, waitMs_);
}

// Callers use the summary right after the check that leads here, so this must not return normally.
void TVippsV2::raiseUnknownState() const
{
    RaiseUnknownPaymentState(fOrderId.GetValueOrDefault());
}
