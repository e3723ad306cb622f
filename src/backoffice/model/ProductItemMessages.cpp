/*
 * Instantiates the shared message base for the eight product messages and turns a product's
 * optional stock figure into a plain quantity.
 */
#include "backoffice/model/ProductItemMessageProperties.h"

Quantity ProductItemAvailableStock(const IapiProductItemDto& item)
{
    // A null product and a product without the figure both give the default Quantity, so a caller
    // may pass an empty pointer.
    return item ? item->AvailableInternetStock.GetValueOrDefault() : Quantity();
}

template class TapiMessage<TapiProductItemStockRequestDto>;
template class TapiMessage<TapiProductItemRequestDto>;
template class TapiMessage<TapiProductItemDto>;
template class TapiMessage<TapiProductItemResponseDto>;
template class TapiMessage<TapiProductItemDeleteCandidateDto>;
template class TapiMessage<TapiProductItemDeleteCandidatesResponseDto>;
template class TapiMessage<TapiProductItemDeleteStatusDto>;
template class TapiMessage<TapiProductItemDeleteStatusResponseDto>;
