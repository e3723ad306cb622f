/*
 * Describes two POST operations as types, with path, verb, request and reply fixed as template
 * arguments, and gives each a method that starts it.
 */
#pragma once

#include "backoffice/client/ApiBaseClient.h"
#include "backoffice/client/ApiOperation.h"
#include "backoffice/model/BemberMessages.h"

// The operations of the back office's Bember controller.
using TapiBemberApplyCouponsThread =
    TapiOperationThread<"Bember/ApplyCoupons", TapiVerb::Post, IapiBemberApiApplyCouponsRequest,
                        IapiBemberApiApplyCouponsResponse>;
using TapiBemberConfirmPurchaseThread =
    TapiOperationThread<"Bember/ConfirmPurchase", TapiVerb::Post, IapiBemberApiConfirmPurchaseRequest,
                        IapiBemberApiConfirmPurchaseResponse>;

// Adds no state to the base class, whose constructors it takes over.
class TapiBemberClient final : public TapiBaseClient
{
public:
    using TapiBaseClient::TapiBaseClient;

    // The caller owns the returned request and must keep it until the answer has come.
    TapiThreadPtr<TapiBemberApplyCouponsThread>
    BeginApplyCoupons(IapiBemberApiApplyCouponsRequest request) const;
    TapiThreadPtr<TapiBemberConfirmPurchaseThread>
    BeginConfirmPurchase(IapiBemberApiConfirmPurchaseRequest request) const;
};
