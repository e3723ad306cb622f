/*
 * Declares the region query, its reply and the regions in that reply; a reader of the reply walks
 * two nested lists, regions first and then the departments of each.
 */
#pragma once

#include "backoffice/model/StatusMessages.h"

// The body of "Region/Query".
struct TapiRegionQueryRequest final : TapiMessage<TapiRegionQueryRequest>
{
    // Both flags are plain bools, so an untouched request asks with false for each and has no
    // unset state.
    bool IncludeActiveDepartments = false;
    bool ActiveDepartmentsOnly = false;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiRegionQueryRequest>;
using IapiRegionQueryRequest = std::shared_ptr<TapiRegionQueryRequest>;

// One region of the chain with its departments.
struct TapiRegionDto final : TapiMessage<TapiRegionDto>
{
    int Id = 0;
    TNullable<QString> Name;
    TNullable<QString> Code;
    // The element type comes from an included header, so changing that message changes this one's
    // contents too.
    TapiList<IapiDepartmentDto> Departments;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiRegionDto>;
using IapiRegionDto = std::shared_ptr<TapiRegionDto>;

// The reply of "Region/Query".
struct TapiRegionQueryResponse final : TapiMessage<TapiRegionQueryResponse>
{
    TapiList<IapiRegionDto> Regions;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiRegionQueryResponse>;
using IapiRegionQueryResponse = std::shared_ptr<TapiRegionQueryResponse>;
