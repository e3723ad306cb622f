#pragma once

#include "backoffice/model/ApiMessage.h"
#include "backoffice/model/CustomerRecordMessages.h"

// Which customers' aliases of which kinds the reply is to carry.
struct TapiCustomerAliasRequest final : TapiMessage<TapiCustomerAliasRequest>
{
    TapiList<int> CustomerIds;
    TapiList<int> CustomerAliasTypeIds;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiCustomerAliasRequest>;
using IapiCustomerAliasRequest = std::shared_ptr<TapiCustomerAliasRequest>;

// The body of "Customer/Query": the till sets one criterion at a time.
struct TapiCustomerQueryRequest final : TapiMessage<TapiCustomerQueryRequest>
{
    TapiList<int> CustomerIds;
    TNullable<QString> NameContains;
    TNullable<QString> Email;
    TNullable<QString> EmailContains;
    TNullable<QString> MobilePhone;
    TNullable<QString> DiscountCardId;
    IapiCustomerAliasRequest CustomerAliasRequest;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiCustomerQueryRequest>;
using IapiCustomerQueryRequest = std::shared_ptr<TapiCustomerQueryRequest>;

// The reply of "Customer/Query".
struct TapiCustomerQueryResponse final : TapiMessage<TapiCustomerQueryResponse>
{
    TapiList<IapiCustomerDto> Customers;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiCustomerQueryResponse>;
using IapiCustomerQueryResponse = std::shared_ptr<TapiCustomerQueryResponse>;
