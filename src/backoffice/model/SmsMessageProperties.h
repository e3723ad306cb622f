#pragma once

#include "backoffice/model/SmsMessages.h"

// What each message of the family reads and writes, in order: only its reader and writer (the family's
// source file) and the field-list tests need it, and it is costly to compile.
inline const auto& TapiSmsRequest::Properties()
{
    using M = TapiSmsRequest;
    static const auto properties = std::tuple{
        ApiProperty("Message", &M::Message),
        ApiProperty("PhoneNumber", &M::PhoneNumber),
        ApiProperty("OrderId", &M::OrderId),
        ApiProperty("DepartmentId", &M::DepartmentId),
        ApiProperty("CashPointId", &M::CashPointId),
        ApiProperty("DepartmentEmployeeId", &M::DepartmentEmployeeId),
    };
    return properties;
}

inline const auto& TapiSmsResponse::Properties()
{
    using M = TapiSmsResponse;
    static const auto properties = std::tuple{
        ApiProperty("ErrorMessage", &M::ErrorMessage),
    };
    return properties;
}

inline const auto& TapiSmsNumberValidationRequest::Properties()
{
    using M = TapiSmsNumberValidationRequest;
    static const auto properties = std::tuple{
        ApiProperty("PhoneNumber", &M::PhoneNumber),
        ApiProperty("OrderId", &M::OrderId),
    };
    return properties;
}

inline const auto& TapiSmsNumberValidationResponse::Properties()
{
    using M = TapiSmsNumberValidationResponse;
    static const auto properties = std::tuple{
        ApiProperty("Result", &M::Result),
        ApiProperty("ErrorMessage", &M::ErrorMessage),
        ApiProperty("NormalizedPhoneNumber", &M::NormalizedPhoneNumber),
    };
    return properties;
}

inline const auto& TapiSmsTemplateDto::Properties()
{
    using M = TapiSmsTemplateDto;
    static const auto properties = std::tuple{
        ApiProperty("Id", &M::Id),     ApiProperty("Title", &M::Title),
        ApiProperty("Text", &M::Text), ApiProperty("Active", &M::Active),
        ApiProperty("Code", &M::Code), ApiProperty("LanguageId", &M::LanguageId),
    };
    return properties;
}

inline const auto& TapiSmsTemplateQueryResponse::Properties()
{
    using M = TapiSmsTemplateQueryResponse;
    static const auto properties = std::tuple{
        ApiProperty("SmsTemplates", &M::SmsTemplates),
    };
    return properties;
}
