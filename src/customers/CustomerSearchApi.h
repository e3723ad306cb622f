#pragma once

#include "backoffice/model/CustomerQueryMessages.h"
#include "frame/Money.h"

class TapiWrapper;

// What the customer search asks of the back-office API; each call waits at most 30 seconds with the
// window's events flowing, and raises on an error or the time-out.
class ICustomerSearchApi
{
public:
    virtual ~ICustomerSearchApi() = default;
    // The back office answered its last availability check.
    virtual bool Available() const = 0;
    virtual IapiCustomerQueryResponse Query(const IapiCustomerQueryRequest& request) = 0;
    virtual Money GetAvailableCredit(int customerId) = 0;
};

// The program's back-office facade.
class WrapperCustomerSearchApi final : public ICustomerSearchApi
{
public:
    explicit WrapperCustomerSearchApi(TapiWrapper& api)
        : api_(api)
    {}
    bool Available() const override;
    IapiCustomerQueryResponse Query(const IapiCustomerQueryRequest& request) override;
    Money GetAvailableCredit(int customerId) override;

private:
    TapiWrapper& api_;
};
