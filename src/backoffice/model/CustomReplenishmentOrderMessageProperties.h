#pragma once

#include "backoffice/model/CustomReplenishmentOrderMessages.h"

// What each message of the family reads and writes, in order: only its reader and writer (the family's
// source file) and the field-list tests need it.
template <class Visit> void TapiCreateCustomReplenishmentOrderRequestLine::VisitProperties(Visit&& visit)
{
    using M = TapiCreateCustomReplenishmentOrderRequestLine;
    visit("ProductItemId", &M::ProductItemId);
    visit("Quantity", &M::Quantity);
}

template <class Visit> void TapiCreateCustomReplenishmentOrderRequest::VisitProperties(Visit&& visit)
{
    using M = TapiCreateCustomReplenishmentOrderRequest;
    visit("CashierUserId", &M::CashierUserId);
    visit("Comment", &M::Comment);
    visit("Lines", &M::Lines);
}

template <class Visit> void TapiCreateCustomReplenishmentOrderValidationEvent::VisitProperties(Visit&& visit)
{
    using M = TapiCreateCustomReplenishmentOrderValidationEvent;
    visit("EventType", &M::EventType);
    visit("ProductItemId", &M::ProductItemId);
    visit("Message", &M::Message);
}

template <class Visit> void TapiCreateCustomReplenishmentOrderResponse::VisitProperties(Visit&& visit)
{
    using M = TapiCreateCustomReplenishmentOrderResponse;
    visit("ValidationEvents", &M::ValidationEvents);
    visit("Orders", &M::Orders);
    visit("PurchaseOrderIds", &M::PurchaseOrderIds);
}
