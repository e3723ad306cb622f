/*
 * Lists the fields of the reason messages for a visitor, pairing each name with its member. The
 * query goes from order ids to two separate lists of reasons, and the add request reuses the line
 * reason type, so a change to that type's list affects both exchanges.
 */
#pragma once

#include "backoffice/model/ProductOrderReasonMessages.h"

// What each message of the family reads and writes, in order: only its reader and writer (the family's
// source file) and the field-list tests need it.
template <class Visit> void TapiProductOrderReasonRequest::VisitProperties(Visit&& visit)
{
    using M = TapiProductOrderReasonRequest;
    visit("ProductOrderIds", &M::ProductOrderIds);
}

template <class Visit> void TapiProductOrderReasonDto::VisitProperties(Visit&& visit)
{
    using M = TapiProductOrderReasonDto;
    visit("ProductOrderId", &M::ProductOrderId);
    // The same field name serves orders and lines; only the id beside it tells which of the two
    // the reason belongs to.
    visit("PosReasonId", &M::PosReasonId);
}

template <class Visit> void TapiProductOrderLineReasonDto::VisitProperties(Visit&& visit)
{
    using M = TapiProductOrderLineReasonDto;
    visit("ProductOrderLineId", &M::ProductOrderLineId);
    visit("PosReasonId", &M::PosReasonId);
}

template <class Visit> void TapiProductOrderReasonResponse::VisitProperties(Visit&& visit)
{
    using M = TapiProductOrderReasonResponse;
    // Order reasons and line reasons stay in separate lists because their entries are different
    // types.
    visit("ProductOrderReasons", &M::ProductOrderReasons);
    visit("ProductOrderLineReasons", &M::ProductOrderLineReasons);
}

template <class Visit> void TapiAddProductOrderLineReasonRequest::VisitProperties(Visit&& visit)
{
    using M = TapiAddProductOrderLineReasonRequest;
    // This name begins with a small letter, unlike the others here. Changing its case would change
    // the name the visitor gets.
    visit("productOrderLineReasonDtos", &M::productOrderLineReasonDtos);
}

template <class Visit> void TapiAddProductOrderLineReasonResponse::VisitProperties(Visit&& visit)
{
    using M = TapiAddProductOrderLineReasonResponse;
    visit("Success", &M::Success);
    // Nullable, so a reply may carry Success without any text.
    visit("Message", &M::Message);
}
