#pragma once

#include "backoffice/model/ApiMessage.h"

// The body of "Sms/SendSms": one text message the back office sends for the till.
struct TapiSmsRequest final : TapiMessage<TapiSmsRequest>
{
    TNullable<QString> Message;
    TNullable<QString> PhoneNumber;
    TNullable<int> OrderId;
    TNullable<QString> DepartmentId;
    TNullable<QString> CashPointId;
    TNullable<QString> DepartmentEmployeeId;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiSmsRequest>;
using IapiSmsRequest = std::shared_ptr<TapiSmsRequest>;

// The reply of "Sms/SendSms"; a text in ErrorMessage means the message was not sent.
struct TapiSmsResponse final : TapiMessage<TapiSmsResponse>
{
    TNullable<QString> ErrorMessage;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiSmsResponse>;
using IapiSmsResponse = std::shared_ptr<TapiSmsResponse>;

// The body of "Sms/ValidatePhoneNumber".
struct TapiSmsNumberValidationRequest final : TapiMessage<TapiSmsNumberValidationRequest>
{
    TNullable<QString> PhoneNumber;
    TNullable<int> OrderId;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiSmsNumberValidationRequest>;
using IapiSmsNumberValidationRequest = std::shared_ptr<TapiSmsNumberValidationRequest>;

// The reply of "Sms/ValidatePhoneNumber": the number in the back office's normal form, or why it was refused.
struct TapiSmsNumberValidationResponse final : TapiMessage<TapiSmsNumberValidationResponse>
{
    bool Result = false;
    TNullable<QString> ErrorMessage;
    TNullable<QString> NormalizedPhoneNumber;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiSmsNumberValidationResponse>;
using IapiSmsNumberValidationResponse = std::shared_ptr<TapiSmsNumberValidationResponse>;

// One message template; its Code is matched against the codes a caller allows.
struct TapiSmsTemplateDto final : TapiMessage<TapiSmsTemplateDto>
{
    int Id = 0;
    TNullable<QString> Title;
    TNullable<QString> Text;
    bool Active = false;
    TNullable<QString> Code;
    TNullable<QString> LanguageId;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiSmsTemplateDto>;
using IapiSmsTemplateDto = std::shared_ptr<TapiSmsTemplateDto>;

// The reply of "Sms/GetTemplateList".
struct TapiSmsTemplateQueryResponse final : TapiMessage<TapiSmsTemplateQueryResponse>
{
    TapiList<IapiSmsTemplateDto> SmsTemplates;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiSmsTemplateQueryResponse>;
using IapiSmsTemplateQueryResponse = std::shared_ptr<TapiSmsTemplateQueryResponse>;
