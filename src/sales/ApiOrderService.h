#pragma once

#include "backoffice/client/ApiClientSettings.h"
#include "sales/BackOfficeOrderService.h"

// The product-order, customer and product-item operations of the back office's REST API, each on a request
// thread of its own that the caller waits for.
class ApiOrderService final : public IBackOfficeOrderService
{
public:
    static constexpr int WaitMs = 30000;

    // The stock of the products waits behind the wait dialog where a window can show it, else with the
    // event loop running.
    explicit ApiOrderService(TapiClientSettings settings, bool productItemsBehindWaitDialog = false)
        : settings_(std::move(settings))
        , productItemsBehindWaitDialog_(productItemsBehindWaitDialog)
    {}

    IapiProductOrderRelationQueryResponse GetRelatedOrders(int productOrderId) override;
    IapiProductOrderQueryResponse Query(const IapiProductOrderQueryRequest& request) override;
    void UpdateFromPOS(const IapiProductOrderDto& order) override;
    IapiCustomerQueryResponse QueryCustomers(const IapiCustomerQueryRequest& request) override;
    IapiProductItemResponseDto GetProductItems(const IapiProductItemRequestDto& request) override;

private:
    TapiClientSettings settings_;
    bool productItemsBehindWaitDialog_ = false;
};
