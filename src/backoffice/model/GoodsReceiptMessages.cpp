/*
 * Finds one announced delivery or one purchase order in a candidates reply, and instantiates the
 * message templates of the family. Both searches check the reply first, then give their list and a
 * test to a shared helper that returns the first match or a null pointer. The result shares
 * ownership with the list, so a change made through it also shows in the reply.
 */
#include "backoffice/model/GoodsReceiptMessageProperties.h"

namespace {

template <class Matches>
IapiPurchaseOrderGoodsReceiptCandidate
firstCandidate(const TapiList<IapiPurchaseOrderGoodsReceiptCandidate>& list, Matches matches)
{
    // The list itself can be null, which gives the same result as an empty one.
    if (!list)
        return nullptr;
    for (const IapiPurchaseOrderGoodsReceiptCandidate& candidate : *list) {
        if (matches(*candidate))
            return candidate;
    }
    return nullptr;
}

} // namespace

IapiPurchaseOrderGoodsReceiptCandidate
FindDespatchAdviceCandidate(const IapiGoodsReceiptCandidatesResponse& reply,
                            const TNullable<QString>& despatchAdviceNumber)
{
    if (!reply)
        return nullptr;
    return firstCandidate(reply->GoodsReceipts, [&](const TapiPurchaseOrderGoodsReceiptCandidate& candidate) {
        return candidate.DespatchAdviceNumber == despatchAdviceNumber;
    });
}

IapiPurchaseOrderGoodsReceiptCandidate
FindPurchaseOrderCandidate(const IapiGoodsReceiptCandidatesResponse& reply, int purchaseOrderId)
{
    if (!reply)
        return nullptr;
    return firstCandidate(reply->PurchaseOrders,
                          [&](const TapiPurchaseOrderGoodsReceiptCandidate& candidate) {
                              return candidate.PurchaseOrderId == purchaseOrderId;
                          });
}

// Matches the extern declarations in the messages header, so the templates are instantiated here.
template class TapiMessage<TapiQueryGoodsReceiptCandidatesRequest>;
template class TapiMessage<TapiPurchaseOrderGoodsReceiptCandidateCustomerOrder>;
template class TapiMessage<TapiPurchaseOrderGoodsReceiptCandidateLine>;
template class TapiMessage<TapiPurchaseOrderGoodsReceiptCandidate>;
template class TapiMessage<TapiGoodsReceiptCandidatesResponse>;
template class TapiMessage<TapiPostGoodsReceiptLine>;
template class TapiMessage<TapiPostGoodsReceiptRequest>;
template class TapiMessage<TapiPostGoodsReceiptResponse>;
