#pragma once

#include "backoffice/client/ApiClientSettings.h"

#include <optional>
#include <QList>
#include <QString>

class Prompter;
namespace db {
class Connection;
}

// The click-and-collect orders a sale collected, once the sale is paid and saved: the back office is told
// each was picked up, and each is queued to be closed. A failure for one order is logged and shown, and the
// next order follows.
class ClickAndCollectHandOut
{
public:
    ClickAndCollectHandOut(db::Connection& connection, QString IN_AVDNR, QString IN_KASSENR,
                           std::optional<TapiClientSettings> api, Prompter& prompter);

    // The order numbers of the receipt's comma list; what is not a number is passed over.
    static QList<int> OrderIds(const QString& Or_ClickAndCollectOrderIds);

    void NotifyClickAndCollectOrderHasBeenPickedUp(const QString& Or_ClickAndCollectOrderIds, qint64 Or_Id);
    void CancelClickAndCollectOrder(const QString& Or_ClickAndCollectOrderIds, bool HandedOut, qint64 Or_Id);

    // Raises when the back office does not answer true.
    void SendOrderPickedUp(int ProductOrderId);

private:
    void failed(const std::exception& error, const QString& logTemplate, qint64 Or_Id);

    db::Connection& connection_;
    const QString avdNr_;
    const QString kasseNr_;
    const std::optional<TapiClientSettings> api_;
    Prompter& prompter_;
};
