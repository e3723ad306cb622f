/*
 * Lists, for each replenishment message, the fields a visitor is shown, as key text plus member
 * pointer. Control runs one way: the reader or writer calls VisitProperties with its visitor,
 * which is called back once per field in the written order. A list or a single nested message
 * counts as one field, so going down into order lines, parcels and parcel lines is up to the
 * visitor. No object is passed in and no state is kept here. Key text repeats the member's exact
 * spelling, and the initial letter is lower case in some requests and upper case elsewhere.
 */
#pragma once

#include "backoffice/model/ReplenishmentMessages.h"

// What each message of the family reads and writes, in order: only its reader and writer (the family's
// source file) and the field-list tests need it.
template <class Visit> void TapiGetReplenishmentRequest::VisitProperties(Visit&& visit)
{
    using M = TapiGetReplenishmentRequest;
    // Nullable here but a plain int in TapiReplenishmentRequest, because only this request can go
    // without an order number and select by status.
    visit("productOrderId", &M::productOrderId);
    visit("internalCustomerId", &M::internalCustomerId);
    // The filter has its own ordinals, which must not be mixed with the order state: received is 1
    // in the filter but 3 in TapiPosReplenishmentOrderStatus, where 1 means picking.
    visit("status", &M::status);
}

template <class Visit> void TapiReplenishmentRequest::VisitProperties(Visit&& visit)
{
    using M = TapiReplenishmentRequest;
    visit("productOrderId", &M::productOrderId);
    visit("internalCustomerId", &M::internalCustomerId);
}

template <class Visit> void TapiReplenishmentParcel::VisitProperties(Visit&& visit)
{
    using M = TapiReplenishmentParcel;
    visit("WmsParcelId", &M::WmsParcelId);
    visit("ShipmentNumber", &M::ShipmentNumber);
    visit("TrackingNumber", &M::TrackingNumber);
    visit("ShippedDate", &M::ShippedDate);
    visit("ReceivedDate", &M::ReceivedDate);
    // The flags are visited as values of their own; nothing here derives them from ShippedDate or
    // ReceivedDate, so a flag and its date can disagree.
    visit("IsShipped", &M::IsShipped);
    visit("IsReceived", &M::IsReceived);
}

template <class Visit> void TapiReplenishment::VisitProperties(Visit&& visit)
{
    using M = TapiReplenishment;
    visit("ProductOrderId", &M::ProductOrderId);
    visit("Status", &M::Status);
    // OrderDate precedes InvoiceDate here, the reverse of the detail reply, so the two sequences
    // cannot be swapped or merged.
    visit("OrderDate", &M::OrderDate);
    visit("InvoiceDate", &M::InvoiceDate);
    visit("FromDepartmentCustomerId", &M::FromDepartmentCustomerId);
    visit("FromDepartmentNo", &M::FromDepartmentNo);
    visit("FromDepartmentName", &M::FromDepartmentName);
    // Both counts are carried, not computed from Parcels: a ShippedParcelCount of 3 can stand
    // beside an empty list.
    visit("ShippedParcelCount", &M::ShippedParcelCount);
    visit("ReceivedParcelCount", &M::ReceivedParcelCount);
    visit("Parcels", &M::Parcels);
}

template <class Visit> void TapiReplenishmentResponse::VisitProperties(Visit&& visit)
{
    using M = TapiReplenishmentResponse;
    visit("PosReplenishments", &M::PosReplenishments);
}

template <class Visit> void TapiPosReplenishmentOrderLineViewModel::VisitProperties(Visit&& visit)
{
    using M = TapiPosReplenishmentOrderLineViewModel;
    // The three nested records come before the flat fields, so a visitor working in order passes
    // through them before it reaches the line's own ids and quantities.
    visit("ProductOrderLine", &M::ProductOrderLine);
    visit("ProductItem", &M::ProductItem);
    visit("AliasModel", &M::AliasModel);
    visit("ProductOrderLineId", &M::ProductOrderLineId);
    visit("ProductOrderId", &M::ProductOrderId);
    visit("ProductItemId", &M::ProductItemId);
    visit("ProductItemAlias", &M::ProductItemAlias);
    visit("ProductItemName", &M::ProductItemName);
    visit("OrderedQuantity", &M::OrderedQuantity);
    visit("PackedQuantity", &M::PackedQuantity);
    visit("ReceivedQuantity", &M::ReceivedQuantity);
    visit("InnerUnitQuantity", &M::InnerUnitQuantity);
    visit("CartonQuantity", &M::CartonQuantity);
    visit("ReceivedAsDelivered", &M::ReceivedAsDelivered);
}

template <class Visit> void TapiPosReplenishmentOrderDiscrepancy::VisitProperties(Visit&& visit)
{
    using M = TapiPosReplenishmentOrderDiscrepancy;
    // The nested line model has its own item id, alias, name and quantities, so those values exist
    // at two levels and are filled independently.
    visit("OrderLine", &M::OrderLine);
    visit("ProductItemId", &M::ProductItemId);
    visit("ProductItemAlias", &M::ProductItemAlias);
    visit("ProductItemName", &M::ProductItemName);
    visit("PackedQuantity", &M::PackedQuantity);
    visit("ReceivedQuantity", &M::ReceivedQuantity);
    // Carried as a value and not worked out from the two quantities before it: setting packed to
    // 10 and received to 8 leaves this field as it was.
    visit("DiscrepancyQuantity", &M::DiscrepancyQuantity);
}

template <class Visit> void TapiReplenishmentDiscrepanciesResponse::VisitProperties(Visit&& visit)
{
    using M = TapiReplenishmentDiscrepanciesResponse;
    visit("PosReplenishmentOrderDiscrepancies", &M::PosReplenishmentOrderDiscrepancies);
    // Visited after the list, so a visitor working in order meets the discrepancies before it
    // knows this flag.
    visit("UseReceivedQuantity", &M::UseReceivedQuantity);
}

template <class Visit> void TapiReplenishmentSuccessResponse::VisitProperties(Visit&& visit)
{
    using M = TapiReplenishmentSuccessResponse;
    // Success starts as false, so a response in which it was never filled in reads as a failure.
    visit("Success", &M::Success);
    visit("ErrorMessage", &M::ErrorMessage);
}

template <class Visit> void TapiUpdateOrderReceivedRequest::VisitProperties(Visit&& visit)
{
    using M = TapiUpdateOrderReceivedRequest;
    visit("productOrderId", &M::productOrderId);
    visit("correctionOrder", &M::correctionOrder);
    // This request names a user but no internalCustomerId, unlike the parcel and quantity
    // requests.
    visit("authenticatedUserId", &M::authenticatedUserId);
}

template <class Visit> void TapiReceivedParcel::VisitProperties(Visit&& visit)
{
    using M = TapiReceivedParcel;
    // The parcel id is repeated on each entry: parcel 7 with two products gives two entries, both
    // with WmsParcelId 7.
    visit("WmsParcelId", &M::WmsParcelId);
    visit("ProductItemId", &M::ProductItemId);
    visit("Quantity", &M::Quantity);
}

template <class Visit> void TapiUpdateOrderReceivedParcelRequest::VisitProperties(Visit&& visit)
{
    using M = TapiUpdateOrderReceivedParcelRequest;
    visit("ProductOrderId", &M::ProductOrderId);
    visit("InternalCustomerId", &M::InternalCustomerId);
    visit("Parcels", &M::Parcels);
}

template <class Visit> void TapiUpdateReceivedQuanityRequest::VisitProperties(Visit&& visit)
{
    using M = TapiUpdateReceivedQuanityRequest;
    visit("productOrderId", &M::productOrderId);
    visit("internalCustomerId", &M::internalCustomerId);
    visit("productOrderLineId", &M::productOrderLineId);
    // The only key of this request with an upper-case initial; it follows the member's spelling
    // like the others.
    visit("ConfirmedQuantity", &M::ConfirmedQuantity);
}

template <class Visit> void TapiReplenishmentDetailOrderLine::VisitProperties(Visit&& visit)
{
    using M = TapiReplenishmentDetailOrderLine;
    // These are the same fields, in the same order, as the flat part of
    // TapiPosReplenishmentOrderLineViewModel, without its three nested records.
    visit("ProductOrderLineId", &M::ProductOrderLineId);
    visit("ProductOrderId", &M::ProductOrderId);
    visit("ProductItemId", &M::ProductItemId);
    visit("ProductItemAlias", &M::ProductItemAlias);
    visit("ProductItemName", &M::ProductItemName);
    visit("OrderedQuantity", &M::OrderedQuantity);
    visit("PackedQuantity", &M::PackedQuantity);
    visit("ReceivedQuantity", &M::ReceivedQuantity);
    visit("InnerUnitQuantity", &M::InnerUnitQuantity);
    visit("CartonQuantity", &M::CartonQuantity);
    visit("ReceivedAsDelivered", &M::ReceivedAsDelivered);
}

template <class Visit> void TapiReplenishmentDetailParcelLine::VisitProperties(Visit&& visit)
{
    using M = TapiReplenishmentDetailParcelLine;
    // No parcel id is listed: a line belongs to the parcel whose ParcelLines holds it, unlike
    // TapiReceivedParcel, which names its parcel itself.
    visit("ProductItemId", &M::ProductItemId);
    visit("ProductItemAlias", &M::ProductItemAlias);
    visit("ProductItemName", &M::ProductItemName);
    visit("Quantity", &M::Quantity);
}

template <class Visit> void TapiReplenishmentDetailParcel::VisitProperties(Visit&& visit)
{
    using M = TapiReplenishmentDetailParcel;
    visit("WmsParcelId", &M::WmsParcelId);
    visit("ProductOrderParcelIndex", &M::ProductOrderParcelIndex);
    visit("ShipmentNumber", &M::ShipmentNumber);
    visit("TrackingNumber", &M::TrackingNumber);
    visit("ShippedDate", &M::ShippedDate);
    visit("ReceivedDate", &M::ReceivedDate);
    visit("CarrierStatusMessage", &M::CarrierStatusMessage);
    visit("CarrierStatusDate", &M::CarrierStatusDate);
    visit("CarrierDeliveredDate", &M::CarrierDeliveredDate);
    visit("ParcelLines", &M::ParcelLines);
    visit("IsShipped", &M::IsShipped);
    visit("IsReceived", &M::IsReceived);
    // A bool despite its name; the date itself is the nullable CarrierDeliveredDate.
    visit("IsCarrierDeliveredDate", &M::IsCarrierDeliveredDate);
}

template <class Visit> void TapiReplenishmentDetailReponse::VisitProperties(Visit&& visit)
{
    using M = TapiReplenishmentDetailReponse;
    visit("ProductOrderId", &M::ProductOrderId);
    visit("Status", &M::Status);
    visit("InvoiceDate", &M::InvoiceDate);
    visit("OrderDate", &M::OrderDate);
    // Order lines and parcels are separate lists. Parcel lines have no ProductOrderLineId, so the
    // two are matched by product, not by line.
    visit("OrderLines", &M::OrderLines);
    visit("Parcels", &M::Parcels);
}
