#pragma once

#include "backoffice/client/ApiClientSettings.h"
#include "sales/BackOfficeOrderService.h"

// The product-order, customer and product-item operations of the back office's REST API, each on a request
// thread of its own that the caller waits for.
class ApiOrderService final : public IBackOfficeOrderService
{
public:
    static constexpr int WaitMs = 30000;

    explicit ApiOrderService(TapiClientSettings settings)
        : settings_(std::move(settings))
    {}

    IapiProductOrderRelationQueryResponse GetRelatedOrders(int productOrderId) override;
    IapiProductOrderQueryResponse Query(const IapiProductOrderQueryRequest& request) override;
    void UpdateFromPOS(const IapiProductOrderDto& order) override;
    IapiCustomerQueryResponse QueryCustomers(const IapiCustomerQueryRequest& request) override;
    IapiProductItemResponseDto GetProductItems(const IapiProductItemRequestDto& request) override;

private:
    TapiClientSettings settings_;
};
