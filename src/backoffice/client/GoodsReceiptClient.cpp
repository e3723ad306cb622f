/*
 * Implements the two goods receipt calls by moving each request into Begin, where the thread type
 * named as template argument fixes the endpoint and the reply type.
 */
#include "backoffice/client/GoodsReceiptClient.h"

TapiThreadPtr<TapiGoodsReceiptQueryGoodsReceiptCandidatesThread>
TapiGoodsReceiptClient::BeginQueryGoodsReceiptCandidates(IapiQueryGoodsReceiptCandidatesRequest request) const
{
    return Begin<TapiGoodsReceiptQueryGoodsReceiptCandidatesThread>(std::move(request));
}

TapiThreadPtr<TapiGoodsReceiptPostGoodsReceiptThread>
TapiGoodsReceiptClient::BeginPostGoodsReceipt(IapiPostGoodsReceiptRequest request) const
{
    return Begin<TapiGoodsReceiptPostGoodsReceiptThread>(std::move(request));
}
