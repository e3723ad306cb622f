/*
 * Implements the product calls: the deletion candidates are fetched with a query parameter, while
 * the other two move a request body into Begin.
 */
#include "backoffice/client/ProductClient.h"

TapiThreadPtr<TapiProductGetMarkedForDeletionThread>
TapiProductClient::BeginGetMarkedForDeletion(const TNullable<int>& recordCount) const
{
    // The argument fills the operation's single query parameter, so there is no body object to
    // move.
    return Begin<TapiProductGetMarkedForDeletionThread>(recordCount);
}

TapiThreadPtr<TapiProductMarkForDeletionThread> TapiProductClient::BeginMarkForDeletion(
    IapiProductItemDeleteStatusRequestDto productItemDeleteStatusRequestDto) const
{
    return Begin<TapiProductMarkForDeletionThread>(std::move(productItemDeleteStatusRequestDto));
}

TapiThreadPtr<TapiProductGetProductItemsThread>
TapiProductClient::BeginGetProductItems(IapiProductItemRequestDto productItemRequest) const
{
    return Begin<TapiProductGetProductItemsThread>(std::move(productItemRequest));
}
