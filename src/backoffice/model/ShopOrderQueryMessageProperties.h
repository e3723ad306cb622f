#pragma once

#include "backoffice/model/ShopOrderQueryMessages.h"

// What each message of the family reads and writes, in order: only its reader and writer (the family's
// source file) and the field-list tests need it.
template <class Visit> void TapiShopOrderQueryRequest::VisitProperties(Visit&& visit)
{
    using M = TapiShopOrderQueryRequest;
    visit("OrderId", &M::OrderId);
    visit("DepartmentId", &M::DepartmentId);
    visit("CashPointId", &M::CashPointId);
    visit("CustomerId", &M::CustomerId);
    visit("MobilePhone", &M::MobilePhone);
    visit("BarCode", &M::BarCode);
}

template <class Visit> void TapiShopOrderQueryReturnRequest::VisitProperties(Visit&& visit)
{
    using M = TapiShopOrderQueryReturnRequest;
    visit("OrderId", &M::OrderId);
    visit("DepartmentId", &M::DepartmentId);
    visit("CashPointId", &M::CashPointId);
}

template <class Visit> void TapiShopOrderQueryResponse::VisitProperties(Visit&& visit)
{
    using M = TapiShopOrderQueryResponse;
    visit("ShopOrders", &M::ShopOrders);
}
