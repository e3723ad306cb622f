/*
 * Forwards the customer search's calls to the back-office wrapper; a customer query is begun first
 * and then waited for, up to 30000 ms, while messages are processed.
 */
#include "customers/CustomerSearchApi.h"

#include "backoffice/client/ApiWrapper.h"

namespace {
constexpr int CustomerQueryWaitMs = 30000;
}

bool WrapperCustomerSearchApi::Available() const
{
    return api_.Available();
}

IapiCustomerQueryResponse WrapperCustomerSearchApi::Query(const IapiCustomerQueryRequest& request)
{
    return api_.Customer().BeginQuery(request)->WaitForResultWithProcessMessages(CustomerQueryWaitMs);
}

Money WrapperCustomerSearchApi::GetAvailableCredit(int customerId)
{
    return api_.GetAvailableCredit(customerId);
}
