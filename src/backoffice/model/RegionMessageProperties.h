#pragma once

#include "backoffice/model/RegionMessages.h"

// What each message of the family reads and writes, in order: only its reader and writer (the family's
// source file) and the field-list tests need it, and it is costly to compile.
inline const auto& TapiRegionQueryRequest::Properties()
{
    using M = TapiRegionQueryRequest;
    static const auto properties = std::tuple{
        ApiProperty("IncludeActiveDepartments", &M::IncludeActiveDepartments),
        ApiProperty("ActiveDepartmentsOnly", &M::ActiveDepartmentsOnly),
    };
    return properties;
}

inline const auto& TapiRegionDto::Properties()
{
    using M = TapiRegionDto;
    static const auto properties = std::tuple{
        ApiProperty("Id", &M::Id),
        ApiProperty("Name", &M::Name),
        ApiProperty("Code", &M::Code),
        ApiProperty("Departments", &M::Departments),
    };
    return properties;
}

inline const auto& TapiRegionQueryResponse::Properties()
{
    using M = TapiRegionQueryResponse;
    static const auto properties = std::tuple{
        ApiProperty("Regions", &M::Regions),
    };
    return properties;
}
