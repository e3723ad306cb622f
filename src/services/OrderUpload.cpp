/*
 * Uploads finished receipts one at a time from the batch that TOrderSelection gives. The record in
 * LUMORA_OPERASJON tells whether a receipt may have been sent before; if not, the back office is
 * queried first, and a receipt it lacks goes through OutgoingOperations::Attempt, which calls back
 * into OrderExists and sendAndAsk. The stamp in Ordre takes a receipt out of later selections, so
 * UploadOrders writes it after the record is confirmed. An error other than a refusal leaves
 * UploadOrders and ends the pass.
 */
#include "services/OrderUpload.h"

#include "backoffice/client/ApiWrapper.h"
#include "frame/log/Logger.h"
#include "services/OrderSelection.h"
#include "services/OutgoingOperations.h"
#include "services/ShopOrderMessage.h"

#include <QElapsedTimer>

const QString TOrderUpload::Operation = QStringLiteral("ShopOrder/Create");

TOrderUpload::TOrderUpload(db::Connection& session, const TapiWrapper& api, const IApiFacade& availability,
                           TLogger& logger, Settings settings)
    : FSession(session)
    , FApi(api)
    , FAvailability(availability)
    , FLogger(logger)
    , FSettings(std::move(settings))
{}

int TOrderUpload::departmentId() const
{
    // Known once the back office has accepted the till; raises before that.
    return FAvailability.PosInternalCustomerId().GetValue();
}

void TOrderUpload::UploadOrders()
{
    const db::Rows orders = TOrderSelection::Open(FSession);
    OutgoingOperations records(FSession, *FSettings.RecordClock);
    for (int row = 0; row < orders.size(); ++row) {
        const int orderId = orders.value(row, QStringLiteral("OR_ID")).toInt();
        const QString reference = QString::number(orderId);
        const std::optional<OutgoingOperations::Record> record = records.Find(Operation, reference);
        // In these states Attempt does what is needed itself, so a lookup here would be one query
        // too many. Confirmed belongs here as well: if a pass ended after the confirmation but
        // before the stamp, Attempt returns Confirmed without a request and the stamp is made up
        // for.
        const bool sentBefore = record && (record->Status == OutgoingOperations::State::Unanswered ||
                                           record->Status == OutgoingOperations::State::SentNotFound ||
                                           record->Status == OutgoingOperations::State::Confirmed);
        if (!sentBefore && OrderExists(orderId)) {
            FLogger.LogWarning(QStringLiteral("Order {OrderId} was already in Lumora. Updating it as sent"),
                               {orderId});
            // The record must exist first, as MarkConfirmed does nothing without one. The stamp
            // comes last: if the pass stops before it, the receipt is selected again and its
            // confirmed record leads straight to the stamp.
            records.Add(Operation, reference);
            records.MarkConfirmed(Operation, reference);
            MarkOrderSent(orderId);
        } else {
            OutgoingOperations::Peer backOffice;
            backOffice.Ask = [this, orderId](const OutgoingOperations::Record&) {
                return OrderExists(orderId);
            };
            backOffice.Send = [&](const OutgoingOperations::Record&) { return sendAndAsk(orders, row); };
            // Only this worker sends receipts.
            backOffice.InFlightSeconds = 0;
            // Unanswered and SentNotFound need no action here: the receipt stays unstamped, and
            // the next pass that takes it asks about it. With zero seconds in flight that question
            // is not held back by the time of the last attempt.
            const OutgoingOperations::State state = records.Attempt(Operation, reference, backOffice);
            if (state == OutgoingOperations::State::Confirmed)
                MarkOrderSent(orderId);
            else if (state == OutgoingOperations::State::Refused)
                FLogger.LogError(QStringLiteral("Order {OrderId} was refused by Lumora: {Message}"),
                                 {orderId, records.Find(Operation, reference)->Answer});
        }
        // Tested after a receipt has been dealt with, so that a stop does not fall between its
        // sending and its stamp.
        if (FSettings.Cancelled())
            return;
    }
}

OutgoingOperations::State TOrderUpload::sendAndAsk(const db::Rows& orders, int row)
{
    const int orderId = orders.value(row, QStringLiteral("OR_ID")).toInt();
    // The query below follows even when this gives false, since a missing or odd reply does not
    // prove that nothing was created. When it raises, the query is skipped and Attempt handles the
    // exception.
    const bool sent = SendOrder(orders, row);
    if (OrderExists(orderId))
        return OutgoingOperations::State::Confirmed;
    // Answered with its number: there, though not found yet; it is only asked about from now on.
    if (sent) {
        FLogger.LogError(QStringLiteral("Order {OrderId} was reported as sent, but was not found in Lumora"),
                         {orderId});
        return OutgoingOperations::State::SentNotFound;
    }
    // Neither acknowledged nor found. As Unanswered the receipt is asked about at the next attempt
    // and, if still absent, sent again, which SentNotFound would not allow.
    FLogger.LogError(QStringLiteral("Order {OrderId} could not be sent to Lumora"), {orderId});
    return OutgoingOperations::State::Unanswered;
}

bool TOrderUpload::OrderExists(int orderId)
{
    IapiShopOrderQueryRequest request = TapiShopOrderQueryRequest::Create();
    request->OrderId = orderId;
    request->DepartmentId = FAvailability.PosInternalCustomerId();
    request->CashPointId = FSettings.CashPointId;
    const IapiShopOrderQueryResponse reply =
        FApi.ShopOrder().BeginQuery(request)->WaitForResult(FSettings.RequestWaitMs);
    int count = 0;
    // The number is compared on each returned order, so one that carries another number does not
    // count as this receipt.
    if (reply && reply->ShopOrders) {
        for (const IapiShopOrderDto& order : *reply->ShopOrders)
            if (order && order->Id == orderId)
                ++count;
    }
    // A receipt the back office holds twice is there all the same; sending it again would add a third.
    if (count > 1)
        FLogger.LogWarning(QStringLiteral("Order {OrderId} is in Lumora {Count} times"), {orderId, count});
    return count > 0;
}

bool TOrderUpload::SendOrder(const db::Rows& orders, int row)
{
    QElapsedTimer stopwatch;
    stopwatch.start();
    const int orderId = orders.value(row, QStringLiteral("OR_ID")).toInt();
    try {
        // Built inside the try, so that a failure in reading the receipt, or a till not yet
        // accepted, is logged and reported with the receipt number just like a failed request.
        const IapiShopOrderDto message =
            TShopOrderMessage(FSession, departmentId(), FSettings.CashPointId).Build(orders, row);
        const IapiShopOrderDto reply =
            FApi.ShopOrder().BeginCreate(message)->WaitForResult(FSettings.RequestWaitMs);
        const bool sent = reply && reply->Id == message->Id;
        if (sent)
            FLogger.LogInformation(
                QStringLiteral("Order {OrderId} successfully sent to Lumora in {MilliSeconds} ms"),
                {orderId, stopwatch.elapsed()});
        else
            FLogger.LogError(QStringLiteral("Order {OrderId} was not sent to Lumora"), {orderId});
        return sent;
    } catch (const std::exception& error) {
        FLogger.LogError(error,
                         QStringLiteral("An error occured while sending Order {OrderId} to Lumora, after "
                                        "{MilliSeconds} ms"),
                         {orderId, stopwatch.elapsed()});
        // This text ends up as the answer in the record. Its prefix hides a leading "HTTP 400"
        // from the pattern in IsRefusal, so the original error is tested below and a refusal is
        // passed on by its type; as a plain Exception it would count as unanswered.
        const QString text = QStringLiteral("PosToLumora: Feil ved sending av bong nr. %1: %2")
                                 .arg(orderId)
                                 .arg(OutgoingOperations::ErrorText(error));
        // The back office's no stays a no: the receipt is set aside and the pass goes on.
        if (OutgoingOperations::IsRefusal(error))
            throw OutgoingOperations::Refusal(text);
        throw Exception(text);
    }
}

void TOrderUpload::MarkOrderSent(int orderId)
{
    // Uses the database's clock, as the selection in Open does. Any value here takes the receipt
    // out of the selection, which asks for NULL.
    FSession.exec(QStringLiteral("UPDATE Ordre SET OR_OVERFORT_TIL_LUMORA = %1 WHERE OR_ID = ?")
                      .arg(FSession.dialect().now()),
                  {orderId});
    FLogger.LogDebug(QStringLiteral("Order {OrderId} updated as sent"), {orderId});
}
