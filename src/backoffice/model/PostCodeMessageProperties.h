#pragma once

#include "backoffice/model/PostCodeMessages.h"

// What each message of the family reads and writes, in order: only its reader and writer (the family's
// source file) and the field-list tests need it.
template <class Visit> void TapiPostCodeQueryRequest::VisitProperties(Visit&& visit)
{
    using M = TapiPostCodeQueryRequest;
    visit("PostCode", &M::PostCode);
    visit("CountryCode", &M::CountryCode);
}

template <class Visit> void TapiPostCodeDto::VisitProperties(Visit&& visit)
{
    using M = TapiPostCodeDto;
    visit("PostCode", &M::PostCode);
    visit("PostCity", &M::PostCity);
    visit("CountryCode", &M::CountryCode);
}

template <class Visit> void TapiPostCodeQueryResponse::VisitProperties(Visit&& visit)
{
    using M = TapiPostCodeQueryResponse;
    visit("PostCodes", &M::PostCodes);
}
