/*
 * Declares one wide order-line record as a message, with a shared-pointer alias to pass it around.
 * Plain and nullable members are mixed, which decides for each field whether a missing value can
 * be told from zero or false.
 */
#pragma once

#include "backoffice/model/ApiMessage.h"

// The back office's full record of a product-order line, carried unread inside a discrepancy's order line.
// Not the line that product orders carry.
struct TapiProductOrderLineCrud final : TapiMessage<TapiProductOrderLineCrud>
{
    int Id = 0;
    int ProductOrderId = 0;
    TNullable<QString> ProductItemId;
    // Nullable, so a line without a parent can be told from one whose parent id is 0.
    TNullable<int> ParentOrderLineId;
    TNullable<QString> Name;
    // Ordered, delivered and confirmed quantities are plain doubles starting at 0.0, while the
    // picked, received and Dpak quantities are nullable. A picked quantity can therefore be
    // absent, but a delivered quantity that was not filled in reads as 0.0.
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
    // A bare number, unlike the Money costs around it and the Percent rates above, so the type
    // does not tell its unit.
    TNullable<double> AccountingEntityCostpriceTPMarkup;
    TNullable<Money> ExternalCostprice;
    TNullable<QString> ExternalCostPriceCurrencyId;
    TNullable<double> ReceivedQuantity;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiProductOrderLineCrud>;
using IapiProductOrderLineCrud = std::shared_ptr<TapiProductOrderLineCrud>;
