#pragma once

#include "backoffice/model/ApiMessage.h"
#include "backoffice/model/SupplierMessages.h"

// The body of "GoodsReceipt/QueryGoodsReceiptCandidates".
struct TapiQueryGoodsReceiptCandidatesRequest final : TapiMessage<TapiQueryGoodsReceiptCandidatesRequest>
{
    int InternalCustomerId = 0; // the till's department
    TNullable<int> SupplierId;
    TNullable<int> PurchaseOrderId;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiQueryGoodsReceiptCandidatesRequest>;
using IapiQueryGoodsReceiptCandidatesRequest = std::shared_ptr<TapiQueryGoodsReceiptCandidatesRequest>;

// A customer order that waits for a candidate line.
struct TapiPurchaseOrderGoodsReceiptCandidateCustomerOrder final
    : TapiMessage<TapiPurchaseOrderGoodsReceiptCandidateCustomerOrder>
{
    int ProductOrderId = 0;
    QDateTime ProductOrderDate = ApiDateTime::zero();
    TNullable<QString> ProductItemId;
    Quantity OrderedCount;
    Quantity DeliveredCount;
    int CustomerId = 0;
    TNullable<QString> CustomerName;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiPurchaseOrderGoodsReceiptCandidateCustomerOrder>;
using IapiPurchaseOrderGoodsReceiptCandidateCustomerOrder =
    std::shared_ptr<TapiPurchaseOrderGoodsReceiptCandidateCustomerOrder>;

// One line of a purchase order or announced delivery.
struct TapiPurchaseOrderGoodsReceiptCandidateLine final
    : TapiMessage<TapiPurchaseOrderGoodsReceiptCandidateLine>
{
    int PurchaseOrderLineId = 0;
    TNullable<int> PurchaseOrderGoodsReceiptLineId;
    TNullable<QString> ProductItemId;
    TNullable<QString> ProductItemName;
    Quantity ExpectedCount;
    Quantity ReceivedCount;
    TapiList<IapiPurchaseOrderGoodsReceiptCandidateCustomerOrder> CustomerOrders;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiPurchaseOrderGoodsReceiptCandidateLine>;
using IapiPurchaseOrderGoodsReceiptCandidateLine =
    std::shared_ptr<TapiPurchaseOrderGoodsReceiptCandidateLine>;

// A purchase order that the shop can receive, or an announced delivery of one.
struct TapiPurchaseOrderGoodsReceiptCandidate final : TapiMessage<TapiPurchaseOrderGoodsReceiptCandidate>
{
    int PurchaseOrderId = 0;
    TNullable<int> PurchaseOrderGoodsReceiptId;
    TNullable<QString> DespatchAdviceNumber;
    QDateTime PurchaseOrderDate = ApiDateTime::zero();
    TNullable<QDateTime> ExpectedDeliveryDate;
    Quantity ExpectedTotalCount;
    IapiSupplierDto Supplier;
    TapiList<IapiPurchaseOrderGoodsReceiptCandidateLine> Lines;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiPurchaseOrderGoodsReceiptCandidate>;
using IapiPurchaseOrderGoodsReceiptCandidate = std::shared_ptr<TapiPurchaseOrderGoodsReceiptCandidate>;

// The reply of "GoodsReceipt/QueryGoodsReceiptCandidates".
struct TapiGoodsReceiptCandidatesResponse final : TapiMessage<TapiGoodsReceiptCandidatesResponse>
{
    TapiList<IapiPurchaseOrderGoodsReceiptCandidate> PurchaseOrders;
    TapiList<IapiPurchaseOrderGoodsReceiptCandidate> GoodsReceipts; // announced deliveries
    bool AcceptAutomaticGoodsReceipt = false;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiGoodsReceiptCandidatesResponse>;
using IapiGoodsReceiptCandidatesResponse = std::shared_ptr<TapiGoodsReceiptCandidatesResponse>;

// One received line. "purchasOrderGoodsReceiptLineId" lacks its "e" on the wire.
struct TapiPostGoodsReceiptLine final : TapiMessage<TapiPostGoodsReceiptLine>
{
    int PurchaseOrderId = 0;
    TNullable<int> PurchaseOrderLineId;
    TNullable<int> PurchasOrderGoodsReceiptLineId;
    TNullable<QString> ProductItemId;
    Quantity ReceivedCount;
    Quantity ControlledCount;
    TNullable<QString> Comment;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiPostGoodsReceiptLine>;
using IapiPostGoodsReceiptLine = std::shared_ptr<TapiPostGoodsReceiptLine>;

// The body of "GoodsReceipt/PostGoodsReceipt".
struct TapiPostGoodsReceiptRequest final : TapiMessage<TapiPostGoodsReceiptRequest>
{
    TapiList<IapiPostGoodsReceiptLine> Lines;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiPostGoodsReceiptRequest>;
using IapiPostGoodsReceiptRequest = std::shared_ptr<TapiPostGoodsReceiptRequest>;

// The reply of "GoodsReceipt/PostGoodsReceipt".
struct TapiPostGoodsReceiptResponse final : TapiMessage<TapiPostGoodsReceiptResponse>
{
    bool Success = false;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiPostGoodsReceiptResponse>;
using IapiPostGoodsReceiptResponse = std::shared_ptr<TapiPostGoodsReceiptResponse>;

// The announced delivery of a despatch-advice number: its number and the one typed are both set and
// equal as text, or both unset. None when no delivery matches.
IapiPurchaseOrderGoodsReceiptCandidate
FindDespatchAdviceCandidate(const IapiGoodsReceiptCandidatesResponse& reply,
                            const TNullable<QString>& despatchAdviceNumber);

// The purchase order chosen from the list; none when the reply does not hold it.
IapiPurchaseOrderGoodsReceiptCandidate
FindPurchaseOrderCandidate(const IapiGoodsReceiptCandidatesResponse& reply, int purchaseOrderId);
