/*
 * Declares the client for the ShopSignature query and create paths, both posts, with aliases that
 * the source file passes to Begin.
 */
#pragma once

#include "backoffice/client/ApiBaseClient.h"
#include "backoffice/client/ApiOperation.h"
#include "backoffice/model/ShopSignatureMessages.h"

// The operations of the back office's ShopSignature controller: path, verb, body, result and query
// parameters.
using TapiShopSignatureQueryThread =
    TapiOperationThread<"ShopSignature/Query", TapiVerb::Post, IapiShopSignatureQueryRequest,
                        IapiShopSignatureQueryResponse>;
using TapiShopSignatureCreateThread =
    TapiOperationThread<"ShopSignature/Create", TapiVerb::Post, IapiShopSignatureDto, IapiShopSignatureDto>;

class TapiShopSignatureClient final : public TapiBaseClient
{
public:
    using TapiBaseClient::TapiBaseClient;

    TapiThreadPtr<TapiShopSignatureQueryThread> BeginQuery(IapiShopSignatureQueryRequest request) const;
    // Uses IapiShopSignatureDto for body and reply alike, while BeginQuery has a request and a
    // reply type of its own.
    TapiThreadPtr<TapiShopSignatureCreateThread> BeginCreate(IapiShopSignatureDto request) const;
};
