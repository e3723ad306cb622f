/*
 * Spells out the field lists for sending a text message, checking a phone number and fetching
 * message templates. Each list pairs a wire name with a member pointer, and the visitor decides
 * whether that member is read or written.
 */
#pragma once

#include "backoffice/model/SmsMessages.h"

// What each message of the family reads and writes, in order: only its reader and writer (the family's
// source file) and the field-list tests need it.
template <class Visit> void TapiSmsRequest::VisitProperties(Visit&& visit)
{
    using M = TapiSmsRequest;
    visit("Message", &M::Message);
    visit("PhoneNumber", &M::PhoneNumber);
    visit("OrderId", &M::OrderId);
    visit("DepartmentId", &M::DepartmentId);
    visit("CashPointId", &M::CashPointId);
    visit("DepartmentEmployeeId", &M::DepartmentEmployeeId);
}

template <class Visit> void TapiSmsResponse::VisitProperties(Visit&& visit)
{
    using M = TapiSmsResponse;
    // The reply's only field, so the message has no separate success flag to look at.
    visit("ErrorMessage", &M::ErrorMessage);
}

template <class Visit> void TapiSmsNumberValidationRequest::VisitProperties(Visit&& visit)
{
    using M = TapiSmsNumberValidationRequest;
    visit("PhoneNumber", &M::PhoneNumber);
    visit("OrderId", &M::OrderId);
}

template <class Visit> void TapiSmsNumberValidationResponse::VisitProperties(Visit&& visit)
{
    using M = TapiSmsNumberValidationResponse;
    visit("Result", &M::Result);
    visit("ErrorMessage", &M::ErrorMessage);
    // The number comes back in its own field, so the reply does not overwrite the PhoneNumber of
    // the request.
    visit("NormalizedPhoneNumber", &M::NormalizedPhoneNumber);
}

template <class Visit> void TapiSmsTemplateDto::VisitProperties(Visit&& visit)
{
    using M = TapiSmsTemplateDto;
    visit("Id", &M::Id);
    visit("Title", &M::Title);
    visit("Text", &M::Text);
    visit("Active", &M::Active);
    visit("Code", &M::Code);
    visit("LanguageId", &M::LanguageId);
}

template <class Visit> void TapiSmsTemplateQueryResponse::VisitProperties(Visit&& visit)
{
    using M = TapiSmsTemplateQueryResponse;
    // Each template in the reply is read and written through the template list above.
    visit("SmsTemplates", &M::SmsTemplates);
}
