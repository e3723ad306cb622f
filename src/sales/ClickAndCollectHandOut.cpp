/*
 * Works through the receipt's comma list of collected orders in two separate passes. One tells the
 * back office that each order was picked up and waits for the answer; the other only writes each
 * order to the cancel queue in the shop database. Errors are caught inside the loops, so a failed
 * pick-up message does not stop the queueing that closes the order.
 */
#include "sales/ClickAndCollectHandOut.h"

#include "backoffice/client/ProductOrderClient.h"
#include "frame/data/ApiFacade.h"
#include "frame/Exception.h"
#include "frame/log/Logger.h"
#include "frame/Prompter.h"
#include "sales/BackOfficeOrderQueues.h"

ClickAndCollectHandOut::ClickAndCollectHandOut(db::Connection& connection, QString IN_AVDNR,
                                               QString IN_KASSENR, std::optional<TapiClientSettings> api,
                                               Prompter& prompter)
    : connection_(connection)
    , avdNr_(std::move(IN_AVDNR))
    , kasseNr_(std::move(IN_KASSENR))
    , api_(std::move(api))
    , prompter_(prompter)
{}

QList<int> ClickAndCollectHandOut::OrderIds(const QString& Or_ClickAndCollectOrderIds)
{
    // The list "12, x,,34" gives 12 and 34. A number too large for an int is dropped like any
    // other text, and a repeated number is kept.
    QList<int> ids;
    for (const QString& part : Or_ClickAndCollectOrderIds.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int id = part.trimmed().toInt(&ok);
        if (ok)
            ids << id;
    }
    return ids;
}

void ClickAndCollectHandOut::SendOrderPickedUp(int ProductOrderId)
{
    // Without back-office settings there is no client to build, so each order fails here and is
    // reported by the caller's catch.
    if (!api_)
        throw Exception(BackOfficeUnavailableText());
    const bool told = TapiProductOrderClient(*api_)
                          .BeginTriggerOrderPickedUpEvent(ProductOrderId)
                          ->WaitForResultWithDialog();
    if (!told)
        throw Exception(QStringLiteral("Klarte ikke å sende melding til Lumora om at ordren er utlevert"));
}

void ClickAndCollectHandOut::failed(const std::exception& error, const QString& logTemplate, qint64 Or_Id)
{
    Logger().LogError(error, logTemplate, {TLogValue(Or_Id)});
    // The program's own Exception carries its text as a QString; for other exceptions what() is
    // read as UTF-8.
    const auto* own = dynamic_cast<const Exception*>(&error);
    prompter_.showMessage(own ? own->message() : QString::fromUtf8(error.what()),
                          TMsgDlgType::mtConfirmation);
}

void ClickAndCollectHandOut::NotifyClickAndCollectOrderHasBeenPickedUp(
    const QString& Or_ClickAndCollectOrderIds, qint64 Or_Id)
{
    for (const int id : OrderIds(Or_ClickAndCollectOrderIds)) {
        try {
            SendOrderPickedUp(id);
        } catch (const std::exception& error) {
            failed(error, QStringLiteral("NotifyClickAndCollectOrderHasBeenPickedUp {OrderId}"), Or_Id);
        }
    }
}

void ClickAndCollectHandOut::CancelClickAndCollectOrder(const QString& Or_ClickAndCollectOrderIds,
                                                        bool HandedOut, qint64 Or_Id)
{
    BackOfficeOrderQueues queues(connection_, avdNr_, kasseNr_);
    for (const int id : OrderIds(Or_ClickAndCollectOrderIds)) {
        try {
            // An order that is already queued adds no row and raises nothing, so this pass can be
            // repeated for the same receipt.
            queues.QueueLumoraOrderCancel(id, HandedOut, Or_Id);
        } catch (const std::exception& error) {
            failed(error, QStringLiteral("CancelClickAndCollectOrder {OrderId}"), Or_Id);
        }
    }
}
