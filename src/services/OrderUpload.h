#pragma once

#include "frame/db/Connection.h"
#include "services/UploadSettings.h"

class IApiFacade;
class TapiWrapper;
class TLogger;

// The first kind of every upload pass: brings the till's finished receipts into the back office and stamps
// each one in OR_OVERFORT_TIL_LUMORA once a query of the back office has confirmed it. A receipt the back
// office already holds is stamped without being sent again.
class TOrderUpload
{
public:
    using Settings = TUploadSettings;

    TOrderUpload(db::Connection& session, const TapiWrapper& api, const IApiFacade& availability,
                 TLogger& logger, Settings settings);

    // Raises when a request or the database fails; the receipt in hand is then first again next pass.
    void UploadOrders();

    bool OrderExists(int orderId);
    bool SendOrder(const db::Rows& orders, int row);
    void MarkOrderSent(int orderId);

private:
    int departmentId() const;

    db::Connection& FSession;
    const TapiWrapper& FApi;
    const IApiFacade& FAvailability;
    TLogger& FLogger;
    const Settings FSettings;
};
