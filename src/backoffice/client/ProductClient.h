/*
 * Declares the product calls of the back office: listing the items marked for deletion, reporting
 * their delete status, and fetching product items. The first is a GET without a body, and the
 * other two are POSTs with a typed body.
 */
#pragma once

#include "backoffice/client/ApiBaseClient.h"
#include "backoffice/client/ApiOperation.h"
#include "backoffice/model/ProductItemMessages.h"

// The operations of the back office's Product controller.
using TapiProductGetMarkedForDeletionThread =
    TapiOperationThread<"Product/GetMarkedForDeletion", TapiVerb::Get, TapiNoBody,
                        IapiProductItemDeleteCandidatesResponseDto, TapiQuery<"recordCount", TNullable<int>>>;
using TapiProductMarkForDeletionThread =
    TapiOperationThread<"Product/MarkForDeletion", TapiVerb::Post, IapiProductItemDeleteStatusRequestDto,
                        IapiProductItemDeleteStatusResponseDto>;
using TapiProductGetProductItemsThread =
    TapiOperationThread<"Product/GetProductItems", TapiVerb::Post, IapiProductItemRequestDto,
                        IapiProductItemResponseDto>;

class TapiProductClient final : public TapiBaseClient
{
public:
    using TapiBaseClient::TapiBaseClient;

    // recordCount may be null; it travels as a query parameter because the operation has no body.
    TapiThreadPtr<TapiProductGetMarkedForDeletionThread>
    BeginGetMarkedForDeletion(const TNullable<int>& recordCount) const;
    // Sends a status request and gets a status response, not the candidate list.
    TapiThreadPtr<TapiProductMarkForDeletionThread>
    BeginMarkForDeletion(IapiProductItemDeleteStatusRequestDto productItemDeleteStatusRequestDto) const;
    TapiThreadPtr<TapiProductGetProductItemsThread>
    BeginGetProductItems(IapiProductItemRequestDto productItemRequest) const;
};
