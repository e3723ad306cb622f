/*
 * Starts the coupon and purchase confirmation requests; each message arrives by value and is moved
 * on into the shared Begin template.
 */
#include "backoffice/client/BemberClient.h"

TapiThreadPtr<TapiBemberApplyCouponsThread>
TapiBemberClient::BeginApplyCoupons(IapiBemberApiApplyCouponsRequest request) const
{
    return Begin<TapiBemberApplyCouponsThread>(std::move(request));
}

TapiThreadPtr<TapiBemberConfirmPurchaseThread>
TapiBemberClient::BeginConfirmPurchase(IapiBemberApiConfirmPurchaseRequest request) const
{
    return Begin<TapiBemberConfirmPurchaseThread>(std::move(request));
}
