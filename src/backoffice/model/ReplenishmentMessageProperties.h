#pragma once

#include "backoffice/model/ReplenishmentMessages.h"

// What each message of the family reads and writes, in order: only its reader and writer (the family's
// source file) and the field-list tests need it, and it is costly to compile.
inline const auto& TapiGetReplenishmentRequest::Properties()
{
    using M = TapiGetReplenishmentRequest;
    static const auto properties = std::tuple{
        ApiProperty("productOrderId", &M::productOrderId),
        ApiProperty("internalCustomerId", &M::internalCustomerId),
        ApiProperty("status", &M::status),
    };
    return properties;
}

inline const auto& TapiReplenishmentRequest::Properties()
{
    using M = TapiReplenishmentRequest;
    static const auto properties = std::tuple{
        ApiProperty("productOrderId", &M::productOrderId),
        ApiProperty("internalCustomerId", &M::internalCustomerId),
    };
    return properties;
}

inline const auto& TapiReplenishmentParcel::Properties()
{
    using M = TapiReplenishmentParcel;
    static const auto properties = std::tuple{
        ApiProperty("WmsParcelId", &M::WmsParcelId),       ApiProperty("ShipmentNumber", &M::ShipmentNumber),
        ApiProperty("TrackingNumber", &M::TrackingNumber), ApiProperty("ShippedDate", &M::ShippedDate),
        ApiProperty("ReceivedDate", &M::ReceivedDate),     ApiProperty("IsShipped", &M::IsShipped),
        ApiProperty("IsReceived", &M::IsReceived),
    };
    return properties;
}

inline const auto& TapiReplenishment::Properties()
{
    using M = TapiReplenishment;
    static const auto properties = std::tuple{
        ApiProperty("ProductOrderId", &M::ProductOrderId),
        ApiProperty("Status", &M::Status),
        ApiProperty("OrderDate", &M::OrderDate),
        ApiProperty("InvoiceDate", &M::InvoiceDate),
        ApiProperty("FromDepartmentCustomerId", &M::FromDepartmentCustomerId),
        ApiProperty("FromDepartmentNo", &M::FromDepartmentNo),
        ApiProperty("FromDepartmentName", &M::FromDepartmentName),
        ApiProperty("ShippedParcelCount", &M::ShippedParcelCount),
        ApiProperty("ReceivedParcelCount", &M::ReceivedParcelCount),
        ApiProperty("Parcels", &M::Parcels),
    };
    return properties;
}

inline const auto& TapiReplenishmentResponse::Properties()
{
    using M = TapiReplenishmentResponse;
    static const auto properties = std::tuple{
        ApiProperty("PosReplenishments", &M::PosReplenishments),
    };
    return properties;
}

inline const auto& TapiPosReplenishmentOrderLineViewModel::Properties()
{
    using M = TapiPosReplenishmentOrderLineViewModel;
    static const auto properties = std::tuple{
        ApiProperty("ProductOrderLine", &M::ProductOrderLine),
        ApiProperty("ProductItem", &M::ProductItem),
        ApiProperty("AliasModel", &M::AliasModel),
        ApiProperty("ProductOrderLineId", &M::ProductOrderLineId),
        ApiProperty("ProductOrderId", &M::ProductOrderId),
        ApiProperty("ProductItemId", &M::ProductItemId),
        ApiProperty("ProductItemAlias", &M::ProductItemAlias),
        ApiProperty("ProductItemName", &M::ProductItemName),
        ApiProperty("OrderedQuantity", &M::OrderedQuantity),
        ApiProperty("PackedQuantity", &M::PackedQuantity),
        ApiProperty("ReceivedQuantity", &M::ReceivedQuantity),
        ApiProperty("InnerUnitQuantity", &M::InnerUnitQuantity),
        ApiProperty("CartonQuantity", &M::CartonQuantity),
        ApiProperty("ReceivedAsDelivered", &M::ReceivedAsDelivered),
    };
    return properties;
}

inline const auto& TapiPosReplenishmentOrderDiscrepancy::Properties()
{
    using M = TapiPosReplenishmentOrderDiscrepancy;
    static const auto properties = std::tuple{
        ApiProperty("OrderLine", &M::OrderLine),
        ApiProperty("ProductItemId", &M::ProductItemId),
        ApiProperty("ProductItemAlias", &M::ProductItemAlias),
        ApiProperty("ProductItemName", &M::ProductItemName),
        ApiProperty("PackedQuantity", &M::PackedQuantity),
        ApiProperty("ReceivedQuantity", &M::ReceivedQuantity),
        ApiProperty("DiscrepancyQuantity", &M::DiscrepancyQuantity),
    };
    return properties;
}

inline const auto& TapiReplenishmentDiscrepanciesResponse::Properties()
{
    using M = TapiReplenishmentDiscrepanciesResponse;
    static const auto properties = std::tuple{
        ApiProperty("PosReplenishmentOrderDiscrepancies", &M::PosReplenishmentOrderDiscrepancies),
        ApiProperty("UseReceivedQuantity", &M::UseReceivedQuantity),
    };
    return properties;
}

inline const auto& TapiReplenishmentSuccessResponse::Properties()
{
    using M = TapiReplenishmentSuccessResponse;
    static const auto properties = std::tuple{
        ApiProperty("Success", &M::Success),
        ApiProperty("ErrorMessage", &M::ErrorMessage),
    };
    return properties;
}

inline const auto& TapiUpdateOrderReceivedRequest::Properties()
{
    using M = TapiUpdateOrderReceivedRequest;
    static const auto properties = std::tuple{
        ApiProperty("productOrderId", &M::productOrderId),
        ApiProperty("correctionOrder", &M::correctionOrder),
        ApiProperty("authenticatedUserId", &M::authenticatedUserId),
    };
    return properties;
}

inline const auto& TapiReceivedParcel::Properties()
{
    using M = TapiReceivedParcel;
    static const auto properties = std::tuple{
        ApiProperty("WmsParcelId", &M::WmsParcelId),
        ApiProperty("ProductItemId", &M::ProductItemId),
        ApiProperty("Quantity", &M::Quantity),
    };
    return properties;
}

inline const auto& TapiUpdateOrderReceivedParcelRequest::Properties()
{
    using M = TapiUpdateOrderReceivedParcelRequest;
    static const auto properties = std::tuple{
        ApiProperty("ProductOrderId", &M::ProductOrderId),
        ApiProperty("InternalCustomerId", &M::InternalCustomerId),
        ApiProperty("Parcels", &M::Parcels),
    };
    return properties;
}

inline const auto& TapiUpdateReceivedQuanityRequest::Properties()
{
    using M = TapiUpdateReceivedQuanityRequest;
    static const auto properties = std::tuple{
        ApiProperty("productOrderId", &M::productOrderId),
        ApiProperty("internalCustomerId", &M::internalCustomerId),
        ApiProperty("productOrderLineId", &M::productOrderLineId),
        ApiProperty("ConfirmedQuantity", &M::ConfirmedQuantity),
    };
    return properties;
}

inline const auto& TapiReplenishmentDetailOrderLine::Properties()
{
    using M = TapiReplenishmentDetailOrderLine;
    static const auto properties = std::tuple{
        ApiProperty("ProductOrderLineId", &M::ProductOrderLineId),
        ApiProperty("ProductOrderId", &M::ProductOrderId),
        ApiProperty("ProductItemId", &M::ProductItemId),
        ApiProperty("ProductItemAlias", &M::ProductItemAlias),
        ApiProperty("ProductItemName", &M::ProductItemName),
        ApiProperty("OrderedQuantity", &M::OrderedQuantity),
        ApiProperty("PackedQuantity", &M::PackedQuantity),
        ApiProperty("ReceivedQuantity", &M::ReceivedQuantity),
        ApiProperty("InnerUnitQuantity", &M::InnerUnitQuantity),
        ApiProperty("CartonQuantity", &M::CartonQuantity),
        ApiProperty("ReceivedAsDelivered", &M::ReceivedAsDelivered),
    };
    return properties;
}

inline const auto& TapiReplenishmentDetailParcelLine::Properties()
{
    using M = TapiReplenishmentDetailParcelLine;
    static const auto properties = std::tuple{
        ApiProperty("ProductItemId", &M::ProductItemId),
        ApiProperty("ProductItemAlias", &M::ProductItemAlias),
        ApiProperty("ProductItemName", &M::ProductItemName),
        ApiProperty("Quantity", &M::Quantity),
    };
    return properties;
}

inline const auto& TapiReplenishmentDetailParcel::Properties()
{
    using M = TapiReplenishmentDetailParcel;
    static const auto properties = std::tuple{
        ApiProperty("WmsParcelId", &M::WmsParcelId),
        ApiProperty("ProductOrderParcelIndex", &M::ProductOrderParcelIndex),
        ApiProperty("ShipmentNumber", &M::ShipmentNumber),
        ApiProperty("TrackingNumber", &M::TrackingNumber),
        ApiProperty("ShippedDate", &M::ShippedDate),
        ApiProperty("ReceivedDate", &M::ReceivedDate),
        ApiProperty("CarrierStatusMessage", &M::CarrierStatusMessage),
        ApiProperty("CarrierStatusDate", &M::CarrierStatusDate),
        ApiProperty("CarrierDeliveredDate", &M::CarrierDeliveredDate),
        ApiProperty("ParcelLines", &M::ParcelLines),
        ApiProperty("IsShipped", &M::IsShipped),
        ApiProperty("IsReceived", &M::IsReceived),
        ApiProperty("IsCarrierDeliveredDate", &M::IsCarrierDeliveredDate),
    };
    return properties;
}

inline const auto& TapiReplenishmentDetailReponse::Properties()
{
    using M = TapiReplenishmentDetailReponse;
    static const auto properties = std::tuple{
        ApiProperty("ProductOrderId", &M::ProductOrderId), ApiProperty("Status", &M::Status),
        ApiProperty("InvoiceDate", &M::InvoiceDate),       ApiProperty("OrderDate", &M::OrderDate),
        ApiProperty("OrderLines", &M::OrderLines),         ApiProperty("Parcels", &M::Parcels),
    };
    return properties;
}
