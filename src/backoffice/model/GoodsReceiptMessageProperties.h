/*
 * Gives each goods-receipt message its field list: a static template that calls the visitor with a
 * field's name and a pointer to the member, so one list serves reading and writing alike. The walk
 * needs no message object; the visitor applies the pointer to the object it handles. The lists
 * cover two exchanges: a query whose reply nests candidates, lines and customer orders, and a post
 * of received lines answered by a success flag. A field left out of its list never reaches the
 * visitor.
 */
#pragma once

#include "backoffice/model/GoodsReceiptMessages.h"

// What each message of the family reads and writes, in order: only its reader and writer (the family's
// source file) and the field-list tests need it.
template <class Visit> void TapiQueryGoodsReceiptCandidatesRequest::VisitProperties(Visit&& visit)
{
    using M = TapiQueryGoodsReceiptCandidatesRequest;
    // The one field of this request that cannot be null; supplier and purchase order may both stay
    // unset.
    visit("InternalCustomerId", &M::InternalCustomerId);
    visit("SupplierId", &M::SupplierId);
    visit("PurchaseOrderId", &M::PurchaseOrderId);
}

template <class Visit>
void TapiPurchaseOrderGoodsReceiptCandidateCustomerOrder::VisitProperties(Visit&& visit)
{
    using M = TapiPurchaseOrderGoodsReceiptCandidateCustomerOrder;
    visit("ProductOrderId", &M::ProductOrderId);
    visit("ProductOrderDate", &M::ProductOrderDate);
    visit("ProductItemId", &M::ProductItemId);
    visit("OrderedCount", &M::OrderedCount);
    visit("DeliveredCount", &M::DeliveredCount);
    visit("CustomerId", &M::CustomerId);
    visit("CustomerName", &M::CustomerName);
}

template <class Visit> void TapiPurchaseOrderGoodsReceiptCandidateLine::VisitProperties(Visit&& visit)
{
    using M = TapiPurchaseOrderGoodsReceiptCandidateLine;
    visit("PurchaseOrderLineId", &M::PurchaseOrderLineId);
    visit("PurchaseOrderGoodsReceiptLineId", &M::PurchaseOrderGoodsReceiptLineId);
    visit("ProductItemId", &M::ProductItemId);
    visit("ProductItemName", &M::ProductItemName);
    visit("ExpectedCount", &M::ExpectedCount);
    visit("ReceivedCount", &M::ReceivedCount);
    // The innermost level of the reply. The member is a list of messages, so the visitor must
    // accept lists as well as single values.
    visit("CustomerOrders", &M::CustomerOrders);
}

template <class Visit> void TapiPurchaseOrderGoodsReceiptCandidate::VisitProperties(Visit&& visit)
{
    using M = TapiPurchaseOrderGoodsReceiptCandidate;
    visit("PurchaseOrderId", &M::PurchaseOrderId);
    visit("PurchaseOrderGoodsReceiptId", &M::PurchaseOrderGoodsReceiptId);
    visit("DespatchAdviceNumber", &M::DespatchAdviceNumber);
    visit("PurchaseOrderDate", &M::PurchaseOrderDate);
    visit("ExpectedDeliveryDate", &M::ExpectedDeliveryDate);
    visit("ExpectedTotalCount", &M::ExpectedTotalCount);
    visit("Supplier", &M::Supplier);
    visit("Lines", &M::Lines);
}

template <class Visit> void TapiGoodsReceiptCandidatesResponse::VisitProperties(Visit&& visit)
{
    using M = TapiGoodsReceiptCandidatesResponse;
    // Both lists hold the same candidate type, so the list a candidate sits in is what tells an
    // order from an announced delivery.
    visit("PurchaseOrders", &M::PurchaseOrders);
    visit("GoodsReceipts", &M::GoodsReceipts);
    visit("AcceptAutomaticGoodsReceipt", &M::AcceptAutomaticGoodsReceipt);
}

template <class Visit> void TapiPostGoodsReceiptLine::VisitProperties(Visit&& visit)
{
    using M = TapiPostGoodsReceiptLine;
    visit("PurchaseOrderId", &M::PurchaseOrderId);
    visit("PurchaseOrderLineId", &M::PurchaseOrderLineId);
    // The name repeats the member's spelling without the "e". Correcting the text here would
    // change the name on the wire.
    visit("PurchasOrderGoodsReceiptLineId", &M::PurchasOrderGoodsReceiptLineId);
    visit("ProductItemId", &M::ProductItemId);
    visit("ReceivedCount", &M::ReceivedCount);
    visit("ControlledCount", &M::ControlledCount);
    visit("Comment", &M::Comment);
}

template <class Visit> void TapiPostGoodsReceiptRequest::VisitProperties(Visit&& visit)
{
    using M = TapiPostGoodsReceiptRequest;
    // Each line carries its own purchase order id, so the format lets one post hold lines of
    // several orders.
    visit("Lines", &M::Lines);
}

template <class Visit> void TapiPostGoodsReceiptResponse::VisitProperties(Visit&& visit)
{
    using M = TapiPostGoodsReceiptResponse;
    visit("Success", &M::Success);
}
