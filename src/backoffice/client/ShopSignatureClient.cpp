/*
 * Moves a signature query or a signature DTO into Begin and returns the operation object for the
 * matching path.
 */
#include "backoffice/client/ShopSignatureClient.h"

TapiThreadPtr<TapiShopSignatureQueryThread>
TapiShopSignatureClient::BeginQuery(IapiShopSignatureQueryRequest request) const
{
    return Begin<TapiShopSignatureQueryThread>(std::move(request));
}

TapiThreadPtr<TapiShopSignatureCreateThread>
TapiShopSignatureClient::BeginCreate(IapiShopSignatureDto request) const
{
    return Begin<TapiShopSignatureCreateThread>(std::move(request));
}
