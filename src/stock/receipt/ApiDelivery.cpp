/*
 * Turns the back office's candidates reply into one plain ApiDelivery value. Both entry points
 * pass their matching candidates through addLines, which sets the purchase order and appends the
 * converted lines. They differ in how a candidate is chosen and in when the received quantities
 * are prefilled. Without a match, VM_ID stays 0 and the list of lines empty.
 */
#include "stock/receipt/ApiDelivery.h"

namespace {

// Raises the optional-value error for a line without product number or name, or a waiting order without
// customer name.
ApiDelivery::Line deliveryLine(const TapiPurchaseOrderGoodsReceiptCandidateLine& candidate, bool received,
                               bool despatchAdviceLine)
{
    ApiDelivery::Line line;
    line.VML_ID = candidate.PurchaseOrderLineId;
    line.VML_VA_ID = candidate.ProductItemId.GetValue();
    line.VML_VA_NAVN = candidate.ProductItemName.GetValue();
    line.expected = candidate.ExpectedCount;
    // Left empty rather than zero otherwise, so that Fill can leave VML_ANTALL unset for a line
    // nobody has counted.
    if (received)
        line.received = candidate.ExpectedCount;
    // Kept only for a despatch advice; PostRequest sends this id back for the lines that have one.
    if (despatchAdviceLine)
        line.VML_PAKKSEDDEL_ID = candidate.PurchaseOrderGoodsReceiptLineId;
    for (const IapiPurchaseOrderGoodsReceiptCandidateCustomerOrder& order :
         candidate.CustomerOrders.value_or(QList<IapiPurchaseOrderGoodsReceiptCandidateCustomerOrder>())) {
        line.customerOrders.append({order->ProductOrderId, order->ProductOrderDate,
                                    order->CustomerName.GetValue(), order->OrderedCount,
                                    order->DeliveredCount});
    }
    return line;
}

void addLines(ApiDelivery& delivery, const TapiPurchaseOrderGoodsReceiptCandidate& candidate, bool received,
              bool despatchAdviceLines)
{
    delivery.VM_ID = candidate.PurchaseOrderId;
    for (const IapiPurchaseOrderGoodsReceiptCandidateLine& line :
         candidate.Lines.value_or(QList<IapiPurchaseOrderGoodsReceiptCandidateLine>()))
        delivery.lines.append(deliveryLine(*line, received, despatchAdviceLines));
}

} // namespace

ApiDelivery ApiDelivery::ByDespatchAdvice(const IapiGoodsReceiptCandidatesResponse& reply,
                                          const QString& number)
{
    ApiDelivery delivery;
    delivery.VM_BRUK_PAKKSEDDEL = true;
    if (!reply)
        return delivery;
    for (const IapiPurchaseOrderGoodsReceiptCandidate& candidate :
         reply->GoodsReceipts.value_or(QList<IapiPurchaseOrderGoodsReceiptCandidate>())) {
        // A candidate without a despatch advice number compares by its default value instead of
        // raising, so it does not stop the search.
        if (candidate->DespatchAdviceNumber.GetValueOrDefault() == number)
            addLines(delivery, *candidate, true, true);
    }
    return delivery;
}

ApiDelivery ApiDelivery::ByPurchaseOrder(const IapiGoodsReceiptCandidatesResponse& reply, int purchaseOrderId)
{
    ApiDelivery delivery;
    // The reply's automatic-receipt flag is read only once a candidate has been found in it.
    if (const IapiPurchaseOrderGoodsReceiptCandidate candidate =
            FindPurchaseOrderCandidate(reply, purchaseOrderId))
        addLines(delivery, *candidate, reply->AcceptAutomaticGoodsReceipt, false);
    return delivery;
}
