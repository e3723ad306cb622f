#pragma once

#include "frame/Clock.h"
#include "frame/db/Connection.h"
#include "services/UploadSettings.h"

class IApiFacade;
class TapiWrapper;
class TLogger;

// The second kind of every upload pass: brings the till's normal settlements into the back office once every
// receipt they hold that the receipt upload can send carries its stamp, and stamps each settlement in
// OP_OVERFORT_TIL_LUMORA. One the back office already holds is stamped without being sent again.
class TReconciliationUpload
{
public:
    static constexpr int MaxReconciliations = 50;

    TReconciliationUpload(db::Connection& session, const TapiWrapper& api, const IApiFacade& availability,
                          TLogger& logger, TUploadSettings settings,
                          const Clock& clock = SystemClock::instance());

    // Raises when a request or the database fails; the settlement in hand is then first again next pass.
    void UploadReconciliations();

    // The settlements of one pass, lowest number first.
    db::Rows Selection();
    bool ReconciliationExists(int reconciliationId);
    // Returns only when the back office has answered with the settlement.
    void SendReconciliation(const db::Rows& settlements, int row);
    void MarkReconciliationSent(int reconciliationId);

private:
    int departmentId() const;

    db::Connection& FSession;
    const TapiWrapper& FApi;
    const IApiFacade& FAvailability;
    TLogger& FLogger;
    const TUploadSettings FSettings;
    const Clock& FClock;
};
