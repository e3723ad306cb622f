#pragma once

#include "backoffice/model/CustomerPriceMessages.h"

// What each message of the family reads and writes, in order: only its reader and writer (the family's
// source file) and the field-list tests need it.
template <class Visit> void TapiProductItemCustomerPriceRequestLine::VisitProperties(Visit&& visit)
{
    using M = TapiProductItemCustomerPriceRequestLine;
    visit("ProductItemId", &M::ProductItemId);
}

template <class Visit> void TapiProductItemCustomerPriceRequest::VisitProperties(Visit&& visit)
{
    using M = TapiProductItemCustomerPriceRequest;
    visit("DepartmentCustomerId", &M::DepartmentCustomerId);
    visit("CustomerId", &M::CustomerId);
    visit("Lines", &M::Lines);
}

template <class Visit> void TapiProductItemCustomerPriceResponseLine::VisitProperties(Visit&& visit)
{
    using M = TapiProductItemCustomerPriceResponseLine;
    visit("ProductItemId", &M::ProductItemId);
    visit("PriceIncVat", &M::PriceIncVat);
    visit("VatRate", &M::VatRate);
    visit("PriceExVat", &M::PriceExVat);
}

template <class Visit> void TapiProductItemCustomerPriceResponse::VisitProperties(Visit&& visit)
{
    using M = TapiProductItemCustomerPriceResponse;
    visit("Lines", &M::Lines);
}
