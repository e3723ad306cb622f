#pragma once

#include "frame/db/Connection.h"
#include "services/OutgoingOperations.h"
#include "services/UploadSettings.h"

class IApiFacade;
class TapiWrapper;
class TLogger;

// The first kind of every upload pass: brings the till's finished receipts into the back office and stamps
// each one in OR_OVERFORT_TIL_LUMORA once a query of the back office has confirmed it. A receipt the back
// office already holds is stamped without being sent again. Each create is recorded (LUMORA_OPERASJON,
// "ShopOrder/Create" and the receipt number) as sent before it leaves: one whose answer was lost is asked
// about before it goes again, one answered but not found is only asked about, and one the back office
// refused is set aside, with its text, behind the others.
class TOrderUpload
{
public:
    using Settings = TUploadSettings;
    static const QString Operation;

    TOrderUpload(db::Connection& session, const TapiWrapper& api, const IApiFacade& availability,
                 TLogger& logger, Settings settings);

    // Raises when a request or the database fails, a refusal aside; the receipt in hand is then first again
    // next pass.
    void UploadOrders();

    bool OrderExists(int orderId);
    bool SendOrder(const db::Rows& orders, int row);
    void MarkOrderSent(int orderId);

private:
    int departmentId() const;
    // Creates it and asks whether the back office now holds it.
    OutgoingOperations::State sendAndAsk(const db::Rows& orders, int row);

    db::Connection& FSession;
    const TapiWrapper& FApi;
    const IApiFacade& FAvailability;
    TLogger& FLogger;
    const Settings FSettings;
};
