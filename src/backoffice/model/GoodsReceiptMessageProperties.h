#pragma once

#include "backoffice/model/GoodsReceiptMessages.h"

// What each message of the family reads and writes, in order: only its reader and writer (the family's
// source file) and the field-list tests need it, and it is costly to compile.
inline const auto& TapiQueryGoodsReceiptCandidatesRequest::Properties()
{
    using M = TapiQueryGoodsReceiptCandidatesRequest;
    static const auto properties = std::tuple{
        ApiProperty("InternalCustomerId", &M::InternalCustomerId),
        ApiProperty("SupplierId", &M::SupplierId),
        ApiProperty("PurchaseOrderId", &M::PurchaseOrderId),
    };
    return properties;
}

inline const auto& TapiPurchaseOrderGoodsReceiptCandidateCustomerOrder::Properties()
{
    using M = TapiPurchaseOrderGoodsReceiptCandidateCustomerOrder;
    static const auto properties = std::tuple{
        ApiProperty("ProductOrderId", &M::ProductOrderId),
        ApiProperty("ProductOrderDate", &M::ProductOrderDate),
        ApiProperty("ProductItemId", &M::ProductItemId),
        ApiProperty("OrderedCount", &M::OrderedCount),
        ApiProperty("DeliveredCount", &M::DeliveredCount),
        ApiProperty("CustomerId", &M::CustomerId),
        ApiProperty("CustomerName", &M::CustomerName),
    };
    return properties;
}

inline const auto& TapiPurchaseOrderGoodsReceiptCandidateLine::Properties()
{
    using M = TapiPurchaseOrderGoodsReceiptCandidateLine;
    static const auto properties = std::tuple{
        ApiProperty("PurchaseOrderLineId", &M::PurchaseOrderLineId),
        ApiProperty("PurchaseOrderGoodsReceiptLineId", &M::PurchaseOrderGoodsReceiptLineId),
        ApiProperty("ProductItemId", &M::ProductItemId),
        ApiProperty("ProductItemName", &M::ProductItemName),
        ApiProperty("ExpectedCount", &M::ExpectedCount),
        ApiProperty("ReceivedCount", &M::ReceivedCount),
        ApiProperty("CustomerOrders", &M::CustomerOrders),
    };
    return properties;
}

inline const auto& TapiPurchaseOrderGoodsReceiptCandidate::Properties()
{
    using M = TapiPurchaseOrderGoodsReceiptCandidate;
    static const auto properties = std::tuple{
        ApiProperty("PurchaseOrderId", &M::PurchaseOrderId),
        ApiProperty("PurchaseOrderGoodsReceiptId", &M::PurchaseOrderGoodsReceiptId),
        ApiProperty("DespatchAdviceNumber", &M::DespatchAdviceNumber),
        ApiProperty("PurchaseOrderDate", &M::PurchaseOrderDate),
        ApiProperty("ExpectedDeliveryDate", &M::ExpectedDeliveryDate),
        ApiProperty("ExpectedTotalCount", &M::ExpectedTotalCount),
        ApiProperty("Supplier", &M::Supplier),
        ApiProperty("Lines", &M::Lines),
    };
    return properties;
}

inline const auto& TapiGoodsReceiptCandidatesResponse::Properties()
{
    using M = TapiGoodsReceiptCandidatesResponse;
    static const auto properties = std::tuple{
        ApiProperty("PurchaseOrders", &M::PurchaseOrders),
        ApiProperty("GoodsReceipts", &M::GoodsReceipts),
        ApiProperty("AcceptAutomaticGoodsReceipt", &M::AcceptAutomaticGoodsReceipt),
    };
    return properties;
}

inline const auto& TapiPostGoodsReceiptLine::Properties()
{
    using M = TapiPostGoodsReceiptLine;
    static const auto properties = std::tuple{
        ApiProperty("PurchaseOrderId", &M::PurchaseOrderId),
        ApiProperty("PurchaseOrderLineId", &M::PurchaseOrderLineId),
        ApiProperty("PurchasOrderGoodsReceiptLineId", &M::PurchasOrderGoodsReceiptLineId),
        ApiProperty("ProductItemId", &M::ProductItemId),
        ApiProperty("ReceivedCount", &M::ReceivedCount),
        ApiProperty("ControlledCount", &M::ControlledCount),
        ApiProperty("Comment", &M::Comment),
    };
    return properties;
}

inline const auto& TapiPostGoodsReceiptRequest::Properties()
{
    static const auto properties = std::tuple{ApiProperty("Lines", &TapiPostGoodsReceiptRequest::Lines)};
    return properties;
}

inline const auto& TapiPostGoodsReceiptResponse::Properties()
{
    static const auto properties = std::tuple{ApiProperty("Success", &TapiPostGoodsReceiptResponse::Success)};
    return properties;
}
