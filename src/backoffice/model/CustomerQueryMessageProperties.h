#pragma once

#include "backoffice/model/CustomerQueryMessages.h"

// What each message of the family reads and writes, in order: only its reader and writer (the family's
// source file) and the field-list tests need it.
template <class Visit> void TapiCustomerAliasRequest::VisitProperties(Visit&& visit)
{
    using M = TapiCustomerAliasRequest;
    visit("CustomerIds", &M::CustomerIds);
    visit("CustomerAliasTypeIds", &M::CustomerAliasTypeIds);
}

template <class Visit> void TapiCustomerQueryRequest::VisitProperties(Visit&& visit)
{
    using M = TapiCustomerQueryRequest;
    visit("CustomerIds", &M::CustomerIds);
    visit("NameContains", &M::NameContains);
    visit("Email", &M::Email);
    visit("EmailContains", &M::EmailContains);
    visit("MobilePhone", &M::MobilePhone);
    visit("DiscountCardId", &M::DiscountCardId);
    visit("CustomerAliasRequest", &M::CustomerAliasRequest);
}

template <class Visit> void TapiCustomerQueryResponse::VisitProperties(Visit&& visit)
{
    using M = TapiCustomerQueryResponse;
    visit("Customers", &M::Customers);
}
