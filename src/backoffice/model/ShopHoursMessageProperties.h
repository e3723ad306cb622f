#pragma once

#include "backoffice/model/ShopHoursMessages.h"

// What each message of the family reads and writes, in order: only its reader and writer (the family's
// source file) and the field-list tests need it, and it is costly to compile.
inline const auto& TapiShopHoursPerCodeDto::Properties()
{
    using M = TapiShopHoursPerCodeDto;
    static const auto properties = std::tuple{
        ApiProperty("WorkHourId", &M::WorkHourId),
        ApiProperty("DepartmentId", &M::DepartmentId),
        ApiProperty("CashPointId", &M::CashPointId),
        ApiProperty("TimeCodeId", &M::TimeCodeId),
        ApiProperty("Time", &M::Time),
    };
    return properties;
}

inline const auto& TapiShopHoursDto::Properties()
{
    using M = TapiShopHoursDto;
    static const auto properties = std::tuple{
        ApiProperty("Id", &M::Id),
        ApiProperty("DepartmentId", &M::DepartmentId),
        ApiProperty("CashPointId", &M::CashPointId),
        ApiProperty("EmployeeId", &M::EmployeeId),
        ApiProperty("ApprovedReasonId", &M::ApprovedReasonId),
        ApiProperty("TimeIn", &M::TimeIn),
        ApiProperty("TimeOut", &M::TimeOut),
        ApiProperty("Text", &M::Text),
        ApiProperty("MethodIn", &M::MethodIn),
        ApiProperty("MethodOut", &M::MethodOut),
        ApiProperty("TimeInCorrected", &M::TimeInCorrected),
        ApiProperty("TimeOutCorrected", &M::TimeOutCorrected),
        ApiProperty("Status", &M::Status),
        ApiProperty("ManualTimeCodeId", &M::ManualTimeCodeId),
        ApiProperty("DeductBreak", &M::DeductBreak),
        ApiProperty("SickReasonId", &M::SickReasonId),
        ApiProperty("TimebankFactor", &M::TimebankFactor),
        ApiProperty("ShopHoursPerCodeDtos", &M::ShopHoursPerCodeDtos),
    };
    return properties;
}

inline const auto& TapiShopHoursQueryRequest::Properties()
{
    using M = TapiShopHoursQueryRequest;
    static const auto properties = std::tuple{
        ApiProperty("Id", &M::Id),
        ApiProperty("DepartmentId", &M::DepartmentId),
        ApiProperty("CashPointId", &M::CashPointId),
    };
    return properties;
}

inline const auto& TapiShopHoursQueryResponse::Properties()
{
    using M = TapiShopHoursQueryResponse;
    static const auto properties = std::tuple{
        ApiProperty("ShopHours", &M::ShopHours),
    };
    return properties;
}
