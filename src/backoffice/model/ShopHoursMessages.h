#pragma once

#include "backoffice/model/ApiMessage.h"

// The hours of one time stamp booked on one time code; Time is a duration kept as a date-time.
struct TapiShopHoursPerCodeDto final : TapiMessage<TapiShopHoursPerCodeDto>
{
    int WorkHourId = 0;
    int DepartmentId = 0;
    TNullable<QString> CashPointId;
    int TimeCodeId = 0;
    TNullable<QDateTime> Time;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiShopHoursPerCodeDto>;
using IapiShopHoursPerCodeDto = std::shared_ptr<TapiShopHoursPerCodeDto>;

// One shift of one employee: body and reply of "ShopHours/Create".
struct TapiShopHoursDto final : TapiMessage<TapiShopHoursDto>
{
    int Id = 0;
    int DepartmentId = 0;
    TNullable<QString> CashPointId;
    TNullable<QString> EmployeeId;
    TNullable<int> ApprovedReasonId;
    QDateTime TimeIn = ApiDateTime::zero();
    TNullable<QDateTime> TimeOut;
    TNullable<QString> Text;
    int MethodIn = 0;
    TNullable<int> MethodOut;
    TNullable<QDateTime> TimeInCorrected;
    TNullable<QDateTime> TimeOutCorrected;
    int Status = 0;
    TNullable<int> ManualTimeCodeId;
    TNullable<int> DeductBreak;
    TNullable<int> SickReasonId;
    TNullable<double> TimebankFactor;
    TapiList<IapiShopHoursPerCodeDto> ShopHoursPerCodeDtos;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiShopHoursDto>;
using IapiShopHoursDto = std::shared_ptr<TapiShopHoursDto>;

// Asks "ShopHours/Query" whether a time stamp is already in the back office.
struct TapiShopHoursQueryRequest final : TapiMessage<TapiShopHoursQueryRequest>
{
    int Id = 0;
    int DepartmentId = 0;
    TNullable<QString> CashPointId;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiShopHoursQueryRequest>;
using IapiShopHoursQueryRequest = std::shared_ptr<TapiShopHoursQueryRequest>;

// The reply of "ShopHours/Query"; any entry means the stamp is delivered.
struct TapiShopHoursQueryResponse final : TapiMessage<TapiShopHoursQueryResponse>
{
    TapiList<IapiShopHoursDto> ShopHours;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiShopHoursQueryResponse>;
using IapiShopHoursQueryResponse = std::shared_ptr<TapiShopHoursQueryResponse>;
