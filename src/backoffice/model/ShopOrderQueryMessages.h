/*
 * Carries receipt look-ups: two requests with different keys share one reply, a list of complete
 * receipts. The general query has only nullable filters, whereas the returns query has plain
 * numbers that are always present, so there a forgotten OrderId is 0 and not absent.
 */
#pragma once

#include "backoffice/model/ShopOrderMessages.h"

// The filters of "ShopOrder/Query"; each is sent only when set.
struct TapiShopOrderQueryRequest final : TapiMessage<TapiShopOrderQueryRequest>
{
    // Nullable so that no filter differs from a filter on 0: setting 0 here counts as set and is
    // sent.
    TNullable<int> OrderId;
    TNullable<int> DepartmentId;
    TNullable<QString> CashPointId;
    TNullable<int> CustomerId;
    TNullable<QString> MobilePhone;
    TNullable<QString> BarCode;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiShopOrderQueryRequest>;
using IapiShopOrderQueryRequest = std::shared_ptr<TapiShopOrderQueryRequest>;

// The earlier sale whose returns "ShopOrder/QueryReturns" lists.
struct TapiShopOrderQueryReturnRequest final : TapiMessage<TapiShopOrderQueryReturnRequest>
{
    int OrderId = 0;
    int DepartmentId = 0;
    TNullable<QString> CashPointId;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiShopOrderQueryReturnRequest>;
using IapiShopOrderQueryReturnRequest = std::shared_ptr<TapiShopOrderQueryReturnRequest>;

// The reply of "ShopOrder/Query" and "ShopOrder/QueryReturns".
struct TapiShopOrderQueryResponse final : TapiMessage<TapiShopOrderQueryResponse>
{
    // Holds whole orders with their lines and payments, not just order numbers.
    TapiList<IapiShopOrderDto> ShopOrders;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiShopOrderQueryResponse>;
using IapiShopOrderQueryResponse = std::shared_ptr<TapiShopOrderQueryResponse>;
