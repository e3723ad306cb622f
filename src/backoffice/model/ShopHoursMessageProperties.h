/*
 * Lists the fields of the shift messages for a visitor, from the query and its reply down to the
 * hours per time code. The query reply holds a list of whole shifts and each shift a list of hours
 * per code, so a visitor that follows the lists goes three levels deep.
 */
#pragma once

#include "backoffice/model/ShopHoursMessages.h"

// What each message of the family reads and writes, in order: only its reader and writer (the family's
// source file) and the field-list tests need it.
template <class Visit> void TapiShopHoursPerCodeDto::VisitProperties(Visit&& visit)
{
    using M = TapiShopHoursPerCodeDto;
    visit("WorkHourId", &M::WorkHourId);
    visit("DepartmentId", &M::DepartmentId);
    visit("CashPointId", &M::CashPointId);
    visit("TimeCodeId", &M::TimeCodeId);
    visit("Time", &M::Time);
}

template <class Visit> void TapiShopHoursDto::VisitProperties(Visit&& visit)
{
    using M = TapiShopHoursDto;
    visit("Id", &M::Id);
    visit("DepartmentId", &M::DepartmentId);
    visit("CashPointId", &M::CashPointId);
    visit("EmployeeId", &M::EmployeeId);
    visit("ApprovedReasonId", &M::ApprovedReasonId);
    // TimeIn is a plain date-time that starts at ApiDateTime::zero(), while TimeOut can be unset;
    // a shift can thus be sent with no end, but not with an unset start.
    visit("TimeIn", &M::TimeIn);
    visit("TimeOut", &M::TimeOut);
    visit("Text", &M::Text);
    visit("MethodIn", &M::MethodIn);
    visit("MethodOut", &M::MethodOut);
    // The corrected times travel beside TimeIn and TimeOut and do not replace them, so both pairs
    // reach the visitor.
    visit("TimeInCorrected", &M::TimeInCorrected);
    visit("TimeOutCorrected", &M::TimeOutCorrected);
    visit("Status", &M::Status);
    visit("ManualTimeCodeId", &M::ManualTimeCodeId);
    visit("DeductBreak", &M::DeductBreak);
    visit("SickReasonId", &M::SickReasonId);
    visit("TimebankFactor", &M::TimebankFactor);
    visit("ShopHoursPerCodeDtos", &M::ShopHoursPerCodeDtos);
}

template <class Visit> void TapiShopHoursQueryRequest::VisitProperties(Visit&& visit)
{
    using M = TapiShopHoursQueryRequest;
    visit("Id", &M::Id);
    visit("DepartmentId", &M::DepartmentId);
    visit("CashPointId", &M::CashPointId);
}

template <class Visit> void TapiShopHoursQueryResponse::VisitProperties(Visit&& visit)
{
    using M = TapiShopHoursQueryResponse;
    visit("ShopHours", &M::ShopHours);
}
