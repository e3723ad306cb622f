/*
 * Implements the customer agreement price lookup by moving its request into Begin with the
 * matching thread type.
 */
#include "backoffice/client/ProductItemPriceClient.h"

TapiThreadPtr<TapiProductItemPriceGetCustomerAgreementPricesThread>
TapiProductItemPriceClient::BeginGetCustomerAgreementPrices(IapiProductItemCustomerPriceRequest request) const
{
    return Begin<TapiProductItemPriceGetCustomerAgreementPricesThread>(std::move(request));
}
