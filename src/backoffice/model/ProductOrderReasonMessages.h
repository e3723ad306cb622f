#pragma once

#include "backoffice/model/ApiMessage.h"

// The body of "ProductOrderReason/Query": the orders whose return reasons are asked for.
struct TapiProductOrderReasonRequest final : TapiMessage<TapiProductOrderReasonRequest>
{
    TapiList<int> ProductOrderIds;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiProductOrderReasonRequest>;
using IapiProductOrderReasonRequest = std::shared_ptr<TapiProductOrderReasonRequest>;

// The reason of one product order; PosReasonId is a row of the shop's reason table.
struct TapiProductOrderReasonDto final : TapiMessage<TapiProductOrderReasonDto>
{
    int ProductOrderId = 0;
    int PosReasonId = 0;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiProductOrderReasonDto>;
using IapiProductOrderReasonDto = std::shared_ptr<TapiProductOrderReasonDto>;

// The reason of one product-order line; PosReasonId is a row of the shop's reason table.
struct TapiProductOrderLineReasonDto final : TapiMessage<TapiProductOrderLineReasonDto>
{
    int ProductOrderLineId = 0;
    int PosReasonId = 0;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiProductOrderLineReasonDto>;
using IapiProductOrderLineReasonDto = std::shared_ptr<TapiProductOrderLineReasonDto>;

// The reply of "ProductOrderReason/Query".
struct TapiProductOrderReasonResponse final : TapiMessage<TapiProductOrderReasonResponse>
{
    TapiList<IapiProductOrderReasonDto> ProductOrderReasons;
    TapiList<IapiProductOrderLineReasonDto> ProductOrderLineReasons;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiProductOrderReasonResponse>;
using IapiProductOrderReasonResponse = std::shared_ptr<TapiProductOrderReasonResponse>;

// The body of "ProductOrderReason/AddProductOrderLineReasons".
struct TapiAddProductOrderLineReasonRequest final : TapiMessage<TapiAddProductOrderLineReasonRequest>
{
    TapiList<IapiProductOrderLineReasonDto> productOrderLineReasonDtos;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiAddProductOrderLineReasonRequest>;
using IapiAddProductOrderLineReasonRequest = std::shared_ptr<TapiAddProductOrderLineReasonRequest>;

// The reply of "ProductOrderReason/AddProductOrderLineReasons".
struct TapiAddProductOrderLineReasonResponse final : TapiMessage<TapiAddProductOrderLineReasonResponse>
{
    bool Success = false;
    TNullable<QString> Message;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiAddProductOrderLineReasonResponse>;
using IapiAddProductOrderLineReasonResponse = std::shared_ptr<TapiAddProductOrderLineReasonResponse>;
