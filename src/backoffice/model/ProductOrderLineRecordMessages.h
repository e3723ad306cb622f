#pragma once

#include "backoffice/model/ApiMessage.h"

// The back office's full record of a product-order line, carried unread inside a discrepancy's order line.
// Not the line that product orders carry.
struct TapiProductOrderLineCrud final : TapiMessage<TapiProductOrderLineCrud>
{
    int Id = 0;
    int ProductOrderId = 0;
    TNullable<QString> ProductItemId;
    TNullable<int> ParentOrderLineId;
    TNullable<QString> Name;
    double OrderedQuantity = 0.0;
    double DeliveredQuantity = 0.0;
    Money PriceExVat;
    Percent DiscountPercentage;
    Money CostPrice;
    TNullable<int> OrderLineStatusId;
    bool CalculateVat = false;
    TNullable<QDateTime> InsertDate;
    TNullable<QString> InsertUserId;
    TNullable<QDateTime> UpdateDate;
    TNullable<QString> UpdateUserId;
    bool Print = false;
    Percent VatRate;
    TNullable<QString> PickedByUser;
    TNullable<Money> Miljoavgift;
    TNullable<QDateTime> PickedDate;
    TNullable<int> MergeReferenceProductOrderId;
    TNullable<double> DpakQuantity;
    TNullable<QString> Enhet;
    TNullable<Money> CurrencyPriceExVat;
    TNullable<QString> Data;
    TNullable<int> Samle_Ol_ID;
    TNullable<QDateTime> RequestedDeliveryDate;
    TNullable<double> PickedQuantity;
    bool Frakt = false;
    TNullable<QString> ExternalId;
    double ConfirmedQuantity = 0.0;
    TNullable<Money> AccountingEntityCostPrice;
    TNullable<Money> AccountingEntityShippingCost;
    TNullable<Money> AccountingEntityCustomsCost;
    TNullable<QString> SalesAccount;
    TNullable<double> AccountingEntityCostpriceTPMarkup;
    TNullable<Money> ExternalCostprice;
    TNullable<QString> ExternalCostPriceCurrencyId;
    TNullable<double> ReceivedQuantity;

    static const auto& Properties()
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
};
extern template class TapiMessage<TapiProductOrderLineCrud>;
using IapiProductOrderLineCrud = std::shared_ptr<TapiProductOrderLineCrud>;
