#pragma once

#include "backoffice/model/CustomerQueryMessages.h"
#include "backoffice/model/CustomerRecordMessages.h"
#include "backoffice/model/ProductItemMessages.h"
#include "backoffice/model/ProductOrderMessages.h"
#include "backoffice/model/ProductOrderQueryMessages.h"

#include <QList>

// The back office's product orders, customers and product stock as the sale reaches them. Every call waits
// for its answer with the event loop running and raises the request's error or its time-out.
class IBackOfficeOrderService
{
public:
    virtual ~IBackOfficeOrderService() = default;
    virtual IapiProductOrderRelationQueryResponse GetRelatedOrders(int productOrderId) = 0;
    virtual IapiProductOrderQueryResponse Query(const IapiProductOrderQueryRequest& request) = 0;
    virtual void UpdateFromPOS(const IapiProductOrderDto& order) = 0;
    virtual IapiCustomerQueryResponse QueryCustomers(const IapiCustomerQueryRequest& request) = 0;
    virtual IapiProductItemResponseDto GetProductItems(const IapiProductItemRequestDto& request) = 0;
};
