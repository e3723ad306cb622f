/*
 * Asks the back office for till reasons of the given types and turns the reply into plain Reason
 * values; no reply gives an empty list.
 */
#include "returns/ApiPosReasons.h"

#include "backoffice/client/ApiWrapper.h"

QVector<Reason> ApiPosReasons::activeReasons(const QList<int>& posReasonTypeIds, int timeoutMs)
{
    auto request = TapiPosReasonQueryRequest::Create();
    request->PosReasonTypeIds = posReasonTypeIds;
    request->IsActivePos = true;
    const IapiPosReasonQueryResponse reply =
        api_.PosReason().BeginQuery(request)->WaitForResultWithProcessMessages(timeoutMs);
    QVector<Reason> reasons;
    if (!reply)
        return reasons;
    // The active flag is tested again on each returned reason, and null entries are dropped before
    // they are read.
    for (const IapiPosReasonDto& reason : reply->Reasons.value_or(QList<IapiPosReasonDto>()))
        if (reason && reason->IsActivePos != 0)
            reasons.append(Reason{reason->Id, reason->Name.GetValueOrDefault()});
    return reasons;
}
