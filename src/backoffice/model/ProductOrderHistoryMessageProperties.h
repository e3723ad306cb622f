/*
 * Lists the fields of the order history messages and of the reply that groups customer orders by
 * product item. The lists are static and hand out pointers to members, which the visitor applies
 * to whichever object it is working on.
 */
#pragma once

#include "backoffice/model/ProductOrderHistoryMessages.h"

// What each message of the family reads and writes, in order: only its reader and writer (the family's
// source file) and the field-list tests need it.
template <class Visit> void TapiProductOrderHistoryDto::VisitProperties(Visit&& visit)
{
    using M = TapiProductOrderHistoryDto;
    visit("Id", &M::Id);
    visit("OrderId", &M::OrderId);
    visit("HistoryType", &M::HistoryType);
    visit("Date", &M::Date);
    visit("User", &M::User);
    visit("Description", &M::Description);
}

template <class Visit> void TapiProductOrderHistoryRequest::VisitProperties(Visit&& visit)
{
    using M = TapiProductOrderHistoryRequest;
    visit("ProductOrderId", &M::ProductOrderId);
    // A list of ids next to the single nullable ProductOrderId; both are visited unconditionally,
    // and nothing here makes them exclude each other.
    visit("ProductOrderIds", &M::ProductOrderIds);
    visit("ReturnCount", &M::ReturnCount);
    visit("Type_", &M::Type_);
    // The elements are themselves nullable, unlike the plain ints in ProductOrderIds, so a visitor
    // has to cope with a null inside the list.
    visit("Types", &M::Types);
}

template <class Visit> void TapiProductOrderHistoryResponse::VisitProperties(Visit&& visit)
{
    using M = TapiProductOrderHistoryResponse;
    visit("History", &M::History);
}

template <class Visit> void TapiQueryCustomerOrderResponseEntry::VisitProperties(Visit&& visit)
{
    using M = TapiQueryCustomerOrderResponseEntry;
    visit("ProductItemId", &M::ProductItemId);
    visit("CustomerOrders", &M::CustomerOrders);
}

template <class Visit> void TapiQueryCustomerOrderResponse::VisitProperties(Visit&& visit)
{
    using M = TapiQueryCustomerOrderResponse;
    visit("Entries", &M::Entries);
}
