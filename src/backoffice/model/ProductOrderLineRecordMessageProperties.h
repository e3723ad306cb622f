#pragma once

#include "backoffice/model/ProductOrderLineRecordMessages.h"

// What each message of the family reads and writes, in order: only its reader and writer (the family's
// source file) and the field-list tests need it, and it is costly to compile.
inline const auto& TapiProductOrderLineCrud::Properties()
{
    using M = TapiProductOrderLineCrud;
    static const auto properties = std::tuple{
        ApiProperty("Id", &M::Id),
        ApiProperty("ProductOrderId", &M::ProductOrderId),
        ApiProperty("ProductItemId", &M::ProductItemId),
        ApiProperty("ParentOrderLineId", &M::ParentOrderLineId),
        ApiProperty("Name", &M::Name),
        ApiProperty("OrderedQuantity", &M::OrderedQuantity),
        ApiProperty("DeliveredQuantity", &M::DeliveredQuantity),
        ApiProperty("PriceExVat", &M::PriceExVat),
        ApiProperty("DiscountPercentage", &M::DiscountPercentage),
        ApiProperty("CostPrice", &M::CostPrice),
        ApiProperty("OrderLineStatusId", &M::OrderLineStatusId),
        ApiProperty("CalculateVat", &M::CalculateVat),
        ApiProperty("InsertDate", &M::InsertDate),
        ApiProperty("InsertUserId", &M::InsertUserId),
        ApiProperty("UpdateDate", &M::UpdateDate),
        ApiProperty("UpdateUserId", &M::UpdateUserId),
        ApiProperty("Print", &M::Print),
        ApiProperty("VatRate", &M::VatRate),
        ApiProperty("PickedByUser", &M::PickedByUser),
        ApiProperty("Miljoavgift", &M::Miljoavgift),
        ApiProperty("PickedDate", &M::PickedDate),
        ApiProperty("MergeReferenceProductOrderId", &M::MergeReferenceProductOrderId),
        ApiProperty("DpakQuantity", &M::DpakQuantity),
        ApiProperty("Enhet", &M::Enhet),
        ApiProperty("CurrencyPriceExVat", &M::CurrencyPriceExVat),
        ApiProperty("Data", &M::Data),
        ApiProperty("Samle_Ol_ID", &M::Samle_Ol_ID),
        ApiProperty("RequestedDeliveryDate", &M::RequestedDeliveryDate),
        ApiProperty("PickedQuantity", &M::PickedQuantity),
        ApiProperty("Frakt", &M::Frakt),
        ApiProperty("ExternalId", &M::ExternalId),
        ApiProperty("ConfirmedQuantity", &M::ConfirmedQuantity),
        ApiProperty("AccountingEntityCostPrice", &M::AccountingEntityCostPrice),
        ApiProperty("AccountingEntityShippingCost", &M::AccountingEntityShippingCost),
        ApiProperty("AccountingEntityCustomsCost", &M::AccountingEntityCustomsCost),
        ApiProperty("SalesAccount", &M::SalesAccount),
        ApiProperty("AccountingEntityCostpriceTPMarkup", &M::AccountingEntityCostpriceTPMarkup),
        ApiProperty("ExternalCostprice", &M::ExternalCostprice),
        ApiProperty("ExternalCostPriceCurrencyId", &M::ExternalCostPriceCurrencyId),
        ApiProperty("ReceivedQuantity", &M::ReceivedQuantity),
    };
    return properties;
}
