/*
 * Lists the fields of the back office's order-line record, one visitor call each, in the order in
 * which the struct declares them. In a record this wide a field is easily forgotten: a member
 * without a call here still compiles, but is neither read nor written through this list. Keeping
 * both orders the same makes the two easy to compare.
 */
#pragma once

#include "backoffice/model/ProductOrderLineRecordMessages.h"

// What each message of the family reads and writes, in order: only its reader and writer (the family's
// source file) and the field-list tests need it.
template <class Visit> void TapiProductOrderLineCrud::VisitProperties(Visit&& visit)
{
    using M = TapiProductOrderLineCrud;
    visit("Id", &M::Id);
    visit("ProductOrderId", &M::ProductOrderId);
    visit("ProductItemId", &M::ProductItemId);
    visit("ParentOrderLineId", &M::ParentOrderLineId);
    visit("Name", &M::Name);
    visit("OrderedQuantity", &M::OrderedQuantity);
    visit("DeliveredQuantity", &M::DeliveredQuantity);
    visit("PriceExVat", &M::PriceExVat);
    visit("DiscountPercentage", &M::DiscountPercentage);
    visit("CostPrice", &M::CostPrice);
    visit("OrderLineStatusId", &M::OrderLineStatusId);
    visit("CalculateVat", &M::CalculateVat);
    visit("InsertDate", &M::InsertDate);
    visit("InsertUserId", &M::InsertUserId);
    visit("UpdateDate", &M::UpdateDate);
    visit("UpdateUserId", &M::UpdateUserId);
    visit("Print", &M::Print);
    visit("VatRate", &M::VatRate);
    visit("PickedByUser", &M::PickedByUser);
    // Nullable Money, whereas PriceExVat and CostPrice are plain Money, so a visitor needs to
    // handle both forms.
    visit("Miljoavgift", &M::Miljoavgift);
    visit("PickedDate", &M::PickedDate);
    visit("MergeReferenceProductOrderId", &M::MergeReferenceProductOrderId);
    visit("DpakQuantity", &M::DpakQuantity);
    visit("Enhet", &M::Enhet);
    visit("CurrencyPriceExVat", &M::CurrencyPriceExVat);
    visit("Data", &M::Data);
    // The name is passed on with its underscores and mixed case. Renaming the member leaves the
    // string as it is, while tidying the string changes the name the visitor receives.
    visit("Samle_Ol_ID", &M::Samle_Ol_ID);
    visit("RequestedDeliveryDate", &M::RequestedDeliveryDate);
    visit("PickedQuantity", &M::PickedQuantity);
    visit("Frakt", &M::Frakt);
    visit("ExternalId", &M::ExternalId);
    visit("ConfirmedQuantity", &M::ConfirmedQuantity);
    visit("AccountingEntityCostPrice", &M::AccountingEntityCostPrice);
    visit("AccountingEntityShippingCost", &M::AccountingEntityShippingCost);
    visit("AccountingEntityCustomsCost", &M::AccountingEntityCustomsCost);
    visit("SalesAccount", &M::SalesAccount);
    visit("AccountingEntityCostpriceTPMarkup", &M::AccountingEntityCostpriceTPMarkup);
    // Spelled with a lower-case p, unlike the "CostPrice" in the next name; the two strings are
    // independent and should not be aligned casually.
    visit("ExternalCostprice", &M::ExternalCostprice);
    visit("ExternalCostPriceCurrencyId", &M::ExternalCostPriceCurrencyId);
    visit("ReceivedQuantity", &M::ReceivedQuantity);
}
