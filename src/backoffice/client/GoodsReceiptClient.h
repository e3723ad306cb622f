/*
 * Binds the candidate query and the posting of a goods receipt to typed POST operations, each with
 * its own request and response message, and exposes them as methods that return a thread pointer.
 */
#pragma once

#include "backoffice/client/ApiBaseClient.h"
#include "backoffice/client/ApiOperation.h"
#include "backoffice/model/GoodsReceiptMessages.h"

// The operations of the back office's GoodsReceipt controller.
using TapiGoodsReceiptQueryGoodsReceiptCandidatesThread =
    TapiOperationThread<"GoodsReceipt/QueryGoodsReceiptCandidates", TapiVerb::Post,
                        IapiQueryGoodsReceiptCandidatesRequest, IapiGoodsReceiptCandidatesResponse>;
using TapiGoodsReceiptPostGoodsReceiptThread =
    TapiOperationThread<"GoodsReceipt/PostGoodsReceipt", TapiVerb::Post, IapiPostGoodsReceiptRequest,
                        IapiPostGoodsReceiptResponse>;

// Adds no fields; construction comes entirely from the inherited base constructors.
class TapiGoodsReceiptClient final : public TapiBaseClient
{
public:
    using TapiBaseClient::TapiBaseClient;

    TapiThreadPtr<TapiGoodsReceiptQueryGoodsReceiptCandidatesThread>
    BeginQueryGoodsReceiptCandidates(IapiQueryGoodsReceiptCandidatesRequest request) const;
    // Not interchangeable with the candidate query: the request types differ, so a mix-up fails to
    // compile.
    TapiThreadPtr<TapiGoodsReceiptPostGoodsReceiptThread>
    BeginPostGoodsReceipt(IapiPostGoodsReceiptRequest request) const;
};
