/*
 * Sends waiting settlements one at a time and stamps each in the till's database as it goes.
 * UploadReconciliations drives the pass: it takes one Selection, asks about each row with
 * ReconciliationExists, calls SendReconciliation if the back office has none, and then
 * MarkReconciliationSent. The stamp is what takes a settlement out of later selections, so it must
 * come last. An exception ends the loop at once, and the rows not reached wait for another pass.
 */
#include "services/ReconciliationUpload.h"

#include "backoffice/client/ApiWrapper.h"
#include "frame/Exception.h"
#include "frame/log/Logger.h"
#include "services/ReconciliationMessage.h"

#include <QElapsedTimer>

TReconciliationUpload::TReconciliationUpload(db::Connection& session, const TapiWrapper& api,
                                             const IApiFacade& availability, TLogger& logger,
                                             TUploadSettings settings, const Clock& clock)
    : FSession(session)
    , FApi(api)
    , FAvailability(availability)
    , FLogger(logger)
    , FSettings(std::move(settings))
    , FClock(clock)
{}

int TReconciliationUpload::departmentId() const
{
    return FAvailability.PosInternalCustomerId().GetValue();
}

db::Rows TReconciliationUpload::Selection()
{
    const db::SqlDialect& d = FSession.dialect();
    // SQL text, not a time: the database works it out, so the limit follows the database's clock
    // and not FClock. It fills both places marked %1, for settlements and receipts alike. The
    // limit text is joined straight onto OP_ID and so has to bring its own leading space.
    const QString yearAgo = d.addDays(d.now(), QStringLiteral("-365"));
    // Only receipts the receipt upload will ever send hold a settlement back: a stock count or a receipt
    // past its year would keep it from the back office for good.
    return FSession.query(
        QStringLiteral(
            "SELECT OP_ID, OP_AN_ID, OP_TIDSPUNKT, OP_OPPDATERTTIDSPUNKT, OP_TYPE, OP_TIDSPUNKTFERDIG, "
            "OP_STATUS, OP_ANTKUNDERINNOM, OP_NATTSAFE_INNKASTNR, OP_KOMMENTAR "
            "FROM Oppgjor "
            "WHERE OP_TIDSPUNKT > %1 AND OP_OVERFORT_TIL_LUMORA IS NULL AND OP_TYPE = 'NORMAL' "
            "AND NOT EXISTS (SELECT 1 FROM Ordre WHERE OR_OP_ID = OP_ID "
            "AND OR_OVERFORT_TIL_LUMORA IS NULL AND OR_VARETELLING = 0 AND OR_TIDSPUNKT > %1) "
            "ORDER BY OP_ID%2")
            .arg(yearAgo, d.limit(MaxReconciliations)));
}

// Selects once per call, so at most MaxReconciliations are handled: with 120 ready, three passes
// take 50, 50 and 20.
void TReconciliationUpload::UploadReconciliations()
{
    const db::Rows settlements = Selection();
    for (int row = 0; row < settlements.size(); ++row) {
        const int id = settlements.value(row, QStringLiteral("OP_ID")).toInt();
        // Asking first covers a settlement that arrived earlier but was never stamped, for
        // instance because the answer was lost. It then only gets its stamp.
        if (!ReconciliationExists(id))
            SendReconciliation(settlements, row);
        MarkReconciliationSent(id);
        // Checked after the stamp, so that a cancelled pass does not leave a settlement sent but
        // unstamped.
        if (FSettings.Cancelled())
            return;
    }
}

bool TReconciliationUpload::ReconciliationExists(int reconciliationId)
{
    IapiShopReconciliationQueryRequest request = TapiShopReconciliationQueryRequest::Create();
    request->Id = reconciliationId;
    request->DepartmentId = departmentId();
    request->CashPointId = FSettings.CashPointId;
    const IapiShopReconciliationQueryResponse reply =
        FApi.ShopConciliation().BeginQuery(request)->WaitForResult(FSettings.RequestWaitMs);
    // No reply, a reply without a list and an empty list all count as not held, and the settlement
    // is then sent.
    return reply && reply->ShopReconciliations && !reply->ShopReconciliations->isEmpty();
}

void TReconciliationUpload::SendReconciliation(const db::Rows& settlements, int row)
{
    QElapsedTimer stopwatch;
    stopwatch.start();
    const int id = settlements.value(row, QStringLiteral("OP_ID")).toInt();
    // Building the message is inside the try as well, so a database error while gathering the rows
    // is logged and raised again with the settlement's number, just like a failed request.
    try {
        const IapiShopReconciliationDto message =
            TReconciliationMessage(FSession, departmentId(), FSettings.CashPointId, FClock)
                .Build(settlements, row);
        const IapiShopReconciliationDto reply =
            FApi.ShopConciliation().BeginCreate(message)->WaitForResult(FSettings.RequestWaitMs);
        // An empty answer confirms nothing: the settlement stays unstamped and ends the pass like a refusal.
        if (!reply)
            throw Exception(QStringLiteral("Lumora svarte uten oppgjøret"));
        FLogger.LogInformation(
            QStringLiteral(
                "Reconciliation {ReconciliationId} successfully sent to Lumora in {MilliSeconds} ms"),
            {id, stopwatch.elapsed()});
    } catch (const std::exception& error) {
        FLogger.LogError(error,
                         QStringLiteral("An error occured while sending Reconciliation {ReconciliationId} to "
                                        "Lumora, after {MilliSeconds} ms"),
                         {id, stopwatch.elapsed()});
        // The error text is put in last, so a percent sign within it is not taken for a
        // placeholder.
        throw Exception(QStringLiteral("PosToLumora: Feil ved sending av oppgjør nr. %1: %2")
                            .arg(id)
                            .arg(QString::fromUtf8(error.what())));
    }
}

// Until this has run, the settlement is selected again, and ReconciliationExists then keeps it
// from being sent twice.
void TReconciliationUpload::MarkReconciliationSent(int reconciliationId)
{
    FSession.exec(QStringLiteral("UPDATE Oppgjor SET OP_OVERFORT_TIL_LUMORA = %1 WHERE OP_ID = ?")
                      .arg(FSession.dialect().now()),
                  {reconciliationId});
}
