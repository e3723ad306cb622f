/*
 * Answers both look-ups with the same query and the same search, which differ only in the test a
 * department must pass. The overloads taking a TapiWrapper just pick its region client and
 * forward. The others send the query, wait for the reply and let firstDepartment walk it.
 */
#include "backoffice/client/ApiRegionHelper.h"

#include "backoffice/client/ApiHandOver.h"
#include "backoffice/client/ApiWrapper.h"
#include "backoffice/model/RegionMessages.h"

#include <functional>

namespace {

IapiRegionQueryResponse queryRegions(const TapiRegionClient& regions, bool activeDepartmentsOnly, int waitMs)
{
    auto request = TapiRegionQueryRequest::Create();
    request->IncludeActiveDepartments = true;
    request->ActiveDepartmentsOnly = activeDepartmentsOnly;
    const auto call = regions.BeginQuery(request);
    // Processing events lets timers and slots run in the middle of a look-up on the main thread,
    // so callers there must expect re-entry.
    return TapiHandOver::OnMainThread() ? call->WaitForResultWithProcessMessages(waitMs)
                                        : call->WaitForResult(waitMs);
}

IapiDepartmentDto firstDepartment(const IapiRegionQueryResponse& reply,
                                  const std::function<bool(const TapiDepartmentDto&)>& matches)
{
    // An empty reply body is read as a null message, so it ends here as no match instead of an
    // error.
    if (!reply || !reply->Regions)
        return nullptr;
    for (const IapiRegionDto& region : *reply->Regions) {
        if (!region || !region->Departments)
            continue;
        for (const IapiDepartmentDto& department : *region->Departments) {
            if (department && matches(*department))
                return department;
        }
    }
    return nullptr;
}

} // namespace

IapiDepartmentDto FindDepartmentByCustomerId(int customerId, const TapiWrapper& api,
                                             bool activeDepartmentsOnly, int waitMs)
{
    return FindDepartmentByCustomerId(customerId, api.Region(), activeDepartmentsOnly, waitMs);
}

IapiDepartmentDto FindDepartmentByCustomerId(int customerId, const TapiRegionClient& regions,
                                             bool activeDepartmentsOnly, int waitMs)
{
    return firstDepartment(
        queryRegions(regions, activeDepartmentsOnly, waitMs),
        [customerId](const TapiDepartmentDto& department) { return department.CustomerId == customerId; });
}

IapiDepartmentDto FindDepartmentById(const QString& departmentId, const TapiWrapper& api, int waitMs)
{
    return FindDepartmentById(departmentId, api.Region(), waitMs);
}

IapiDepartmentDto FindDepartmentById(const QString& departmentId, const TapiRegionClient& regions, int waitMs)
{
    // The caller has no say in activeDepartmentsOnly here; it is sent as false.
    return firstDepartment(queryRegions(regions, false, waitMs),
                           [&departmentId](const TapiDepartmentDto& department) {
                               // Value is read only once HasValue has confirmed a number. The id
                               // is captured by reference, which holds because the search ends
                               // before this call returns.
                               return department.Id.HasValue() && department.Id.Value() == departmentId;
                           });
}
