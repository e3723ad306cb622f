#pragma once

#include "backoffice/model/ApiMessage.h"

// The filter of "Supplier/Query"; goods receipt asks only for suppliers it can receive from.
struct TapiSupplierQueryRequest final : TapiMessage<TapiSupplierQueryRequest>
{
    TNullable<bool> CandidateForGoodsReceipt;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiSupplierQueryRequest>;
using IapiSupplierQueryRequest = std::shared_ptr<TapiSupplierQueryRequest>;

// One supplier of the back office.
struct TapiSupplierDto final : TapiMessage<TapiSupplierDto>
{
    int Id = 0;
    TNullable<QString> Name;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiSupplierDto>;
using IapiSupplierDto = std::shared_ptr<TapiSupplierDto>;

// The reply of "Supplier/Query".
struct TapiSupplierQueryResponse final : TapiMessage<TapiSupplierQueryResponse>
{
    TapiList<IapiSupplierDto> Suppliers;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiSupplierQueryResponse>;
using IapiSupplierQueryResponse = std::shared_ptr<TapiSupplierQueryResponse>;
