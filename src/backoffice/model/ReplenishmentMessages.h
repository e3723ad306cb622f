#pragma once

#include "backoffice/model/ProductItemRecordMessages.h"
#include "backoffice/model/ProductOrderLineRecordMessages.h"

// The state of a replenishment order. Ordinals the back office adds later are kept as read.
enum TapiPosReplenishmentOrderStatus : quint8
{
    TapiPosReplenishmentOrderStatus_Registered = 0,
    TapiPosReplenishmentOrderStatus_Picking = 1,
    TapiPosReplenishmentOrderStatus_InTransit = 2,
    TapiPosReplenishmentOrderStatus_Received = 3
};

// Which replenishment orders the order list asks for.
enum TapiPosReplenishmentOrderStatusFilter : quint8
{
    TapiPosReplenishmentOrderStatusFilter_NotReceived = 0,
    TapiPosReplenishmentOrderStatusFilter_Received = 1,
    TapiPosReplenishmentOrderStatusFilter_Transit = 2
};

// The status as the screens show it; "Ukjent" for an ordinal that names no state.
QString ReplenishmentOrderStatusText(TapiPosReplenishmentOrderStatus status);

// The body of "Replenishment/GetReplenishmentOrders": one order by number, or the shop's orders by status.
// The back office spells these keys in lower case, as the properties are named.
struct TapiGetReplenishmentRequest final : TapiMessage<TapiGetReplenishmentRequest>
{
    TNullable<int> productOrderId;
    int internalCustomerId = 0;
    TapiPosReplenishmentOrderStatusFilter status = TapiPosReplenishmentOrderStatusFilter(0);

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiGetReplenishmentRequest>;
using IapiGetReplenishmentRequest = std::shared_ptr<TapiGetReplenishmentRequest>;

// Names one replenishment order of the shop: the body of the discrepancy, detail and all-lines-received
// operations.
struct TapiReplenishmentRequest final : TapiMessage<TapiReplenishmentRequest>
{
    int productOrderId = 0;
    int internalCustomerId = 0;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiReplenishmentRequest>;
using IapiReplenishmentRequest = std::shared_ptr<TapiReplenishmentRequest>;

// One parcel of an order in the list.
struct TapiReplenishmentParcel final : TapiMessage<TapiReplenishmentParcel>
{
    int WmsParcelId = 0;
    TNullable<QString> ShipmentNumber;
    TNullable<QString> TrackingNumber;
    TNullable<QDateTime> ShippedDate;
    TNullable<QDateTime> ReceivedDate;
    bool IsShipped = false;
    bool IsReceived = false;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiReplenishmentParcel>;
using IapiReplenishmentParcel = std::shared_ptr<TapiReplenishmentParcel>;

// One replenishment order as the order list shows it.
struct TapiReplenishment final : TapiMessage<TapiReplenishment>
{
    int ProductOrderId = 0;
    TapiPosReplenishmentOrderStatus Status = TapiPosReplenishmentOrderStatus(0);
    QDateTime OrderDate = ApiDateTime::zero();
    TNullable<QDateTime> InvoiceDate;
    int FromDepartmentCustomerId = 0;
    TNullable<QString> FromDepartmentNo;
    TNullable<QString> FromDepartmentName;
    int ShippedParcelCount = 0;
    int ReceivedParcelCount = 0;
    TapiList<IapiReplenishmentParcel> Parcels;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiReplenishment>;
using IapiReplenishment = std::shared_ptr<TapiReplenishment>;

// The reply of "Replenishment/GetReplenishmentOrders".
struct TapiReplenishmentResponse final : TapiMessage<TapiReplenishmentResponse>
{
    TapiList<IapiReplenishment> PosReplenishments;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiReplenishmentResponse>;
using IapiReplenishmentResponse = std::shared_ptr<TapiReplenishmentResponse>;

// One order line with the back office's full records of line, product item and alias, carried unread.
struct TapiPosReplenishmentOrderLineViewModel final : TapiMessage<TapiPosReplenishmentOrderLineViewModel>
{
    IapiProductOrderLineCrud ProductOrderLine;
    IapiProductItemCrud ProductItem;
    IapiProductItemAliasCrud AliasModel;
    int ProductOrderLineId = 0;
    int ProductOrderId = 0;
    TNullable<QString> ProductItemId;
    TNullable<QString> ProductItemAlias;
    TNullable<QString> ProductItemName;
    double OrderedQuantity = 0.0;
    double PackedQuantity = 0.0;
    double ReceivedQuantity = 0.0;
    double InnerUnitQuantity = 0.0;
    double CartonQuantity = 0.0;
    bool ReceivedAsDelivered = false;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiPosReplenishmentOrderLineViewModel>;
using IapiPosReplenishmentOrderLineViewModel = std::shared_ptr<TapiPosReplenishmentOrderLineViewModel>;

// Packed against received quantity of one order line.
struct TapiPosReplenishmentOrderDiscrepancy final : TapiMessage<TapiPosReplenishmentOrderDiscrepancy>
{
    IapiPosReplenishmentOrderLineViewModel OrderLine;
    TNullable<QString> ProductItemId;
    TNullable<QString> ProductItemAlias;
    TNullable<QString> ProductItemName;
    double PackedQuantity = 0.0;
    double ReceivedQuantity = 0.0;
    double DiscrepancyQuantity = 0.0;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiPosReplenishmentOrderDiscrepancy>;
using IapiPosReplenishmentOrderDiscrepancy = std::shared_ptr<TapiPosReplenishmentOrderDiscrepancy>;

// The reply of "Replenishment/GetOrderDiscrepancies"; UseReceivedQuantity decides whether the receipt is
// completed line by line or for the whole order.
struct TapiReplenishmentDiscrepanciesResponse final : TapiMessage<TapiReplenishmentDiscrepanciesResponse>
{
    TapiList<IapiPosReplenishmentOrderDiscrepancy> PosReplenishmentOrderDiscrepancies;
    bool UseReceivedQuantity = false;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiReplenishmentDiscrepanciesResponse>;
using IapiReplenishmentDiscrepanciesResponse = std::shared_ptr<TapiReplenishmentDiscrepanciesResponse>;

// The answer of every receiving report.
struct TapiReplenishmentSuccessResponse final : TapiMessage<TapiReplenishmentSuccessResponse>
{
    bool Success = false;
    TNullable<QString> ErrorMessage;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiReplenishmentSuccessResponse>;
using IapiReplenishmentSuccessResponse = std::shared_ptr<TapiReplenishmentSuccessResponse>;

// The body of "Replenishment/UpdateOrderReceived": completes the receipt of a whole order.
struct TapiUpdateOrderReceivedRequest final : TapiMessage<TapiUpdateOrderReceivedRequest>
{
    int productOrderId = 0;
    bool correctionOrder = false;
    int authenticatedUserId = 0;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiUpdateOrderReceivedRequest>;
using IapiUpdateOrderReceivedRequest = std::shared_ptr<TapiUpdateOrderReceivedRequest>;

// One product line of a received parcel.
struct TapiReceivedParcel final : TapiMessage<TapiReceivedParcel>
{
    int WmsParcelId = 0;
    TNullable<QString> ProductItemId;
    double Quantity = 0.0;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiReceivedParcel>;
using IapiReceivedParcel = std::shared_ptr<TapiReceivedParcel>;

// The body of "Replenishment/UpdateOrderReceivedParcel": one entry per product line of each received parcel.
struct TapiUpdateOrderReceivedParcelRequest final : TapiMessage<TapiUpdateOrderReceivedParcelRequest>
{
    int ProductOrderId = 0;
    int InternalCustomerId = 0;
    TapiList<IapiReceivedParcel> Parcels;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiUpdateOrderReceivedParcelRequest>;
using IapiUpdateOrderReceivedParcelRequest = std::shared_ptr<TapiUpdateOrderReceivedParcelRequest>;

// The body of "Replenishment/UpdateReceivedQuantity": the received quantity of one order line.
struct TapiUpdateReceivedQuanityRequest final : TapiMessage<TapiUpdateReceivedQuanityRequest>
{
    int productOrderId = 0;
    int internalCustomerId = 0;
    int productOrderLineId = 0;
    double ConfirmedQuantity = 0.0;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiUpdateReceivedQuanityRequest>;
using IapiUpdateReceivedQuanityRequest = std::shared_ptr<TapiUpdateReceivedQuanityRequest>;

// One line of an order's detail.
struct TapiReplenishmentDetailOrderLine final : TapiMessage<TapiReplenishmentDetailOrderLine>
{
    int ProductOrderLineId = 0;
    int ProductOrderId = 0;
    TNullable<QString> ProductItemId;
    TNullable<QString> ProductItemAlias;
    TNullable<QString> ProductItemName;
    double OrderedQuantity = 0.0;
    double PackedQuantity = 0.0;
    double ReceivedQuantity = 0.0;
    double InnerUnitQuantity = 0.0;
    double CartonQuantity = 0.0;
    bool ReceivedAsDelivered = false;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiReplenishmentDetailOrderLine>;
using IapiReplenishmentDetailOrderLine = std::shared_ptr<TapiReplenishmentDetailOrderLine>;

// One product in a parcel.
struct TapiReplenishmentDetailParcelLine final : TapiMessage<TapiReplenishmentDetailParcelLine>
{
    TNullable<QString> ProductItemId;
    TNullable<QString> ProductItemAlias;
    TNullable<QString> ProductItemName;
    double Quantity = 0.0;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiReplenishmentDetailParcelLine>;
using IapiReplenishmentDetailParcelLine = std::shared_ptr<TapiReplenishmentDetailParcelLine>;

// One parcel with its contents and the carrier's tracking state.
struct TapiReplenishmentDetailParcel final : TapiMessage<TapiReplenishmentDetailParcel>
{
    int WmsParcelId = 0;
    TNullable<int> ProductOrderParcelIndex;
    TNullable<QString> ShipmentNumber;
    TNullable<QString> TrackingNumber;
    TNullable<QDateTime> ShippedDate;
    TNullable<QDateTime> ReceivedDate;
    TNullable<QString> CarrierStatusMessage;
    TNullable<QDateTime> CarrierStatusDate;
    TNullable<QDateTime> CarrierDeliveredDate;
    TapiList<IapiReplenishmentDetailParcelLine> ParcelLines;
    bool IsShipped = false;
    bool IsReceived = false;
    bool IsCarrierDeliveredDate = false;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiReplenishmentDetailParcel>;
using IapiReplenishmentDetailParcel = std::shared_ptr<TapiReplenishmentDetailParcel>;

// The reply of "Replenishment/GetReplenishmentOrderDetail"; InvoiceDate comes before OrderDate on the wire.
struct TapiReplenishmentDetailReponse final : TapiMessage<TapiReplenishmentDetailReponse>
{
    int ProductOrderId = 0;
    TapiPosReplenishmentOrderStatus Status = TapiPosReplenishmentOrderStatus(0);
    TNullable<QDateTime> InvoiceDate;
    QDateTime OrderDate = ApiDateTime::zero();
    TapiList<IapiReplenishmentDetailOrderLine> OrderLines;
    TapiList<IapiReplenishmentDetailParcel> Parcels;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiReplenishmentDetailReponse>;
using IapiReplenishmentDetailReponse = std::shared_ptr<TapiReplenishmentDetailReponse>;

// A line whose received quantity differs from the packed one.
bool HasDiscrepancy(const TapiPosReplenishmentOrderDiscrepancy& line);
