/*
 * Declares the request and reply of a post code lookup, whose static VisitProperties hands field
 * names and member pointers to a visitor; its bodies sit in PostCodeMessageProperties.h, so this
 * header alone is enough to fill and pass messages but not to visit their fields.
 */
#pragma once

#include "backoffice/model/ApiMessage.h"

// The body of "Address/QueryPostCode".
struct TapiPostCodeQueryRequest final : TapiMessage<TapiPostCodeQueryRequest>
{
    TNullable<QString> PostCode;
    TNullable<QString> CountryCode;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiPostCodeQueryRequest>;
using IapiPostCodeQueryRequest = std::shared_ptr<TapiPostCodeQueryRequest>;

// One post code with its post place.
struct TapiPostCodeDto final : TapiMessage<TapiPostCodeDto>
{
    TNullable<QString> PostCode;
    TNullable<QString> PostCity;
    TNullable<QString> CountryCode;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiPostCodeDto>;
using IapiPostCodeDto = std::shared_ptr<TapiPostCodeDto>;

// The reply of "Address/QueryPostCode".
struct TapiPostCodeQueryResponse final : TapiMessage<TapiPostCodeQueryResponse>
{
    // The entries are shared pointers, so one can be null, and two holders of an entry see the
    // same object.
    TapiList<IapiPostCodeDto> PostCodes;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiPostCodeQueryResponse>;
using IapiPostCodeQueryResponse = std::shared_ptr<TapiPostCodeQueryResponse>;
