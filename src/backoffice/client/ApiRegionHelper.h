#pragma once

#include "backoffice/model/StatusMessages.h"

#include <QString>

class TapiRegionClient;
class TapiWrapper;

// Finds one department of the chain in the back office's answer to "Region/Query", walking the regions and
// their departments in the order they came; nothing is cached, so every look-up is one round trip. Each
// waits for the answer (with events processed on the main thread, blocking elsewhere) and raises what the
// wait raises, "Timeout" among them; none when no department matches.
constexpr int DepartmentLookupWaitMs = 30000;

// The first department whose internal customer id is the given one.
IapiDepartmentDto FindDepartmentByCustomerId(int customerId, const TapiWrapper& api,
                                             bool activeDepartmentsOnly, int waitMs = DepartmentLookupWaitMs);
IapiDepartmentDto FindDepartmentByCustomerId(int customerId, const TapiRegionClient& regions,
                                             bool activeDepartmentsOnly, int waitMs = DepartmentLookupWaitMs);

// The first department whose number is exactly the given text (no trimming, case counts). Departments the
// back office sends without a number cannot match and are passed over.
IapiDepartmentDto FindDepartmentById(const QString& departmentId, const TapiWrapper& api,
                                     int waitMs = DepartmentLookupWaitMs);
IapiDepartmentDto FindDepartmentById(const QString& departmentId, const TapiRegionClient& regions,
                                     int waitMs = DepartmentLookupWaitMs);
