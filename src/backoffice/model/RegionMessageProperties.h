#pragma once

#include "backoffice/model/RegionMessages.h"

// What each message of the family reads and writes, in order: only its reader and writer (the family's
// source file) and the field-list tests need it.
template <class Visit> void TapiRegionQueryRequest::VisitProperties(Visit&& visit)
{
    using M = TapiRegionQueryRequest;
    visit("IncludeActiveDepartments", &M::IncludeActiveDepartments);
    visit("ActiveDepartmentsOnly", &M::ActiveDepartmentsOnly);
}

template <class Visit> void TapiRegionDto::VisitProperties(Visit&& visit)
{
    using M = TapiRegionDto;
    visit("Id", &M::Id);
    visit("Name", &M::Name);
    visit("Code", &M::Code);
    visit("Departments", &M::Departments);
}

template <class Visit> void TapiRegionQueryResponse::VisitProperties(Visit&& visit)
{
    using M = TapiRegionQueryResponse;
    visit("Regions", &M::Regions);
}
