/*
 * Lists the fields of the order query messages by handing a visitor each field's name together
 * with a pointer to its member. The visitor gets no message object, only member pointers, so one
 * list can serve reading as well as writing. The bodies are templates and must be visible wherever
 * a new kind of visitor is used, which is why they sit in a header apart from the message types. A
 * member added to a message stays unknown to visitors until it also gets a line here.
 */
#pragma once

#include "backoffice/model/ProductOrderQueryMessages.h"

// What each message of the family reads and writes, in order: only its reader and writer (the family's
// source file) and the field-list tests need it.
template <class Visit> void TapiProductOrderQueryRequest::VisitProperties(Visit&& visit)
{
    using M = TapiProductOrderQueryRequest;
    // The single id and the list of ids are separate fields with separate names; setting one does
    // not fill the other.
    visit("ProductOrderId", &M::ProductOrderId);
    visit("ProductOrderIds", &M::ProductOrderIds);
    visit("OrderStartDate", &M::OrderStartDate);
    visit("OrderEndDate", &M::OrderEndDate);
    visit("CustomerId", &M::CustomerId);
    visit("CustomerNameContains", &M::CustomerNameContains);
    // A field of its own beside CustomerNameContains: it carries a yes or no, not a text to search
    // for.
    visit("CustomerNameContainsIncludeAddress", &M::CustomerNameContainsIncludeAddress);
    visit("InternalInfoContains", &M::InternalInfoContains);
    visit("PickupDepartmentNumber", &M::PickupDepartmentNumber);
    visit("PickupDepartmentCustomerId", &M::PickupDepartmentCustomerId);
    visit("OwnerDepartmentNumber", &M::OwnerDepartmentNumber);
    visit("CustomerFromId", &M::CustomerFromId);
    visit("CustomerToId", &M::CustomerToId);
    visit("CustomerIdRegisteredAt", &M::CustomerIdRegisteredAt);
    visit("CreditNotesForProductOrderId", &M::CreditNotesForProductOrderId);
    // These five are plain bools, so the visitor finds a value in each of them even when the
    // caller set none; the nullable filters around them can be unset.
    visit("IncludeCustomer", &M::IncludeCustomer);
    visit("IncludeOrderLines", &M::IncludeOrderLines);
    visit("IncludeAddresses", &M::IncludeAddresses);
    visit("IncludePayments", &M::IncludePayments);
    visit("IncludeShippingPackages", &M::IncludeShippingPackages);
    visit("OrderTypeId", &M::OrderTypeId);
    // The seven status filters are nullable bools, so a visitor has to handle three cases for
    // each: unset, false and true.
    visit("IsOrderStatusPickupListPrinted", &M::IsOrderStatusPickupListPrinted);
    visit("IsOrderStatusPacked", &M::IsOrderStatusPacked);
    visit("IsOrderStatusEffected", &M::IsOrderStatusEffected);
    visit("IsOrderStatusInvoiced", &M::IsOrderStatusInvoiced);
    visit("IsOrderStatusJournaled", &M::IsOrderStatusJournaled);
    visit("IsOrderStatusSentToAccounting", &M::IsOrderStatusSentToAccounting);
    visit("IsOrderStatusOffer", &M::IsOrderStatusOffer);
    // Both lists have the same type, so swapping the two member pointers would still compile and
    // would turn an inclusion into an exclusion.
    visit("TypeExIds", &M::TypeExIds);
    visit("ExcludeTypeExIds", &M::ExcludeTypeExIds);
    visit("DtoVersion", &M::DtoVersion);
}

template <class Visit> void TapiProductOrderQueryResponse::VisitProperties(Visit&& visit)
{
    using M = TapiProductOrderQueryResponse;
    // The visitor meets only the list here; the fields of each order come from the order message's
    // own VisitProperties.
    visit("Orders", &M::Orders);
}

template <class Visit> void TapiClickAndCollectOrderQueryRequest::VisitProperties(Visit&& visit)
{
    using M = TapiClickAndCollectOrderQueryRequest;
    visit("DepartmentNumber", &M::DepartmentNumber);
    visit("CashpointNumber", &M::CashpointNumber);
    // Has no counterpart in the other queries of this family, so a visitor shared between them
    // cannot count on it.
    visit("UnPaidOnly", &M::UnPaidOnly);
    visit("IncludeCustomer", &M::IncludeCustomer);
    visit("IncludeOrderLines", &M::IncludeOrderLines);
    visit("IncludeAddresses", &M::IncludeAddresses);
    visit("IncludePayments", &M::IncludePayments);
    visit("IncludeShippingPackages", &M::IncludeShippingPackages);
    visit("DtoVersion", &M::DtoVersion);
}

template <class Visit> void TapiCustomerOrderQueryRequest::VisitProperties(Visit&& visit)
{
    using M = TapiCustomerOrderQueryRequest;
    // This query takes an order id and a customer name as well as the department and cashpoint,
    // where the click-and-collect query has only the latter two.
    visit("ProductOrderId", &M::ProductOrderId);
    visit("CustomerNameContains", &M::CustomerNameContains);
    visit("DepartmentNumber", &M::DepartmentNumber);
    visit("CashpointNumber", &M::CashpointNumber);
    visit("IncludeCustomer", &M::IncludeCustomer);
    visit("IncludeOrderLines", &M::IncludeOrderLines);
    visit("IncludeAddresses", &M::IncludeAddresses);
    visit("IncludePayments", &M::IncludePayments);
    visit("IncludeShippingPackages", &M::IncludeShippingPackages);
    visit("DtoVersion", &M::DtoVersion);
}

template <class Visit> void TapiShopInShopUnpaidOrderQueryRequest::VisitProperties(Visit&& visit)
{
    using M = TapiShopInShopUnpaidOrderQueryRequest;
    visit("ProductOrderId", &M::ProductOrderId);
    visit("DepartmentNumber", &M::DepartmentNumber);
    visit("CashpointNumber", &M::CashpointNumber);
    visit("CustomerNameContains", &M::CustomerNameContains);
    visit("IncludeCustomer", &M::IncludeCustomer);
    visit("IncludeOrderLines", &M::IncludeOrderLines);
    visit("IncludeAddresses", &M::IncludeAddresses);
    // Follows the addresses directly, because this message has no payments member to point to.
    visit("IncludeShippingPackages", &M::IncludeShippingPackages);
    visit("DtoVersion", &M::DtoVersion);
}

template <class Visit> void TapiProductOrderRelationQueryRequest::VisitProperties(Visit&& visit)
{
    using M = TapiProductOrderRelationQueryRequest;
    visit("ProductOrderId", &M::ProductOrderId);
    // The version is a field like any other: it is visited under its own name and last, as in the
    // other messages here that have one.
    visit("DtoVersion", &M::DtoVersion);
}

template <class Visit> void TapiProductOrderRelationDto::VisitProperties(Visit&& visit)
{
    using M = TapiProductOrderRelationDto;
    visit("TypeId", &M::TypeId);
    visit("TypeName", &M::TypeName);
    // Both ids are ints, so a mix-up of name and member would compile and silently swap the two
    // orders of the relation.
    visit("OrderId1", &M::OrderId1);
    visit("OrderId2", &M::OrderId2);
    visit("DtoVersion", &M::DtoVersion);
}

template <class Visit> void TapiProductOrderRelationQueryResponse::VisitProperties(Visit&& visit)
{
    using M = TapiProductOrderRelationQueryResponse;
    // As with the orders above, the relations' own fields are listed by
    // TapiProductOrderRelationDto.
    visit("OrderRelations", &M::OrderRelations);
}

template <class Visit> void TapiClickAndCollectStatusQueryRequest::VisitProperties(Visit&& visit)
{
    using M = TapiClickAndCollectStatusQueryRequest;
    visit("CustomerPickupId", &M::CustomerPickupId);
}

template <class Visit> void TapiClickAndCollectStatusQueryResponse::VisitProperties(Visit&& visit)
{
    using M = TapiClickAndCollectStatusQueryResponse;
    visit("OrderCount", &M::OrderCount);
    // The only nullable field of this reply, so a visitor needs to cope with a missing date beside
    // a plain count and id.
    visit("LastOrderDate", &M::LastOrderDate);
    visit("DepartmentCustomerId", &M::DepartmentCustomerId);
}
