/*
 * Hands a visitor the name and the member pointer of each field listed for the shipping option
 * messages, one call per field, in list order. The functions are static and touch no object, so
 * the visitor must hold the instance it reads or fills, and it learns a field's type from the
 * pointer. Nested messages and lists are passed as single fields; going into them is the visitor's
 * work. A member added to a struct stays unseen by visitors until it is listed here.
 */
#pragma once

#include "backoffice/model/ShippingOptionMessages.h"

// What each message of the family reads and writes, in order: only its reader and writer (the family's
// source file) and the field-list tests need it.
template <class Visit> void TapiShippingOptionRequestLineDto::VisitProperties(Visit&& visit)
{
    using M = TapiShippingOptionRequestLineDto;
    visit("ProductItemId", &M::ProductItemId);
    visit("OrderCount", &M::OrderCount);
    visit("PriceIncVat", &M::PriceIncVat);
}

template <class Visit> void TapiShippingOptionRequestDto::VisitProperties(Visit&& visit)
{
    using M = TapiShippingOptionRequestDto;
    visit("Address", &M::Address);
    visit("DiscountCardId", &M::DiscountCardId);
    visit("CurrencyId", &M::CurrencyId);
    visit("CustomerId", &M::CustomerId);
    visit("InternalCustomerId", &M::InternalCustomerId);
    visit("ShippingOptionIds", &M::ShippingOptionIds);
    visit("ShippingOptionRequestLines", &M::ShippingOptionRequestLines);
}

template <class Visit> void TapiShippingOptionDropPoint::VisitProperties(Visit&& visit)
{
    using M = TapiShippingOptionDropPoint;
    visit("Id", &M::Id);
    visit("DepartmentId", &M::DepartmentId);
    // This is an IapiAddress, while the request's Address is an IapiAddressDto, so a visitor has
    // to accept both types.
    visit("Address", &M::Address);
}

template <class Visit> void TapiShippingOptionResponseLineDto::VisitProperties(Visit&& visit)
{
    using M = TapiShippingOptionResponseLineDto;
    visit("ShippingId", &M::ShippingId);
    visit("Name", &M::Name);
    visit("PriceIncVat", &M::PriceIncVat);
    visit("Vat", &M::Vat);
    visit("ProductItemId", &M::ProductItemId);
    visit("ExternalId", &M::ExternalId);
    visit("Code", &M::Code);
    // Starts as 0, which no enumerator names, so a switch on it needs a path for values other than
    // HandOutInShop.
    visit("ShippingType", &M::ShippingType);
    visit("ValidForInternet", &M::ValidForInternet);
    visit("ShippingOptionDropPoints", &M::ShippingOptionDropPoints);
}

template <class Visit> void TapiShippingOptionResponseDto::VisitProperties(Visit&& visit)
{
    using M = TapiShippingOptionResponseDto;
    visit("Success", &M::Success);
    visit("ErrorMessage", &M::ErrorMessage);
    visit("ShippingOptionResponseLines", &M::ShippingOptionResponseLines);
}
