#pragma once

#include "backoffice/model/ProductOrderPaymentMessages.h"

// What each message of the family reads and writes, in order: only its reader and writer (the family's
// source file) and the field-list tests need it.
template <class Visit> void TapiProductOrderPaymentDto::VisitProperties(Visit&& visit)
{
    using M = TapiProductOrderPaymentDto;
    visit("Id", &M::Id);
    visit("OrderId", &M::OrderId);
    visit("Status", &M::Status);
    visit("Amount", &M::Amount);
    visit("ConfirmedAmount", &M::ConfirmedAmount);
    visit("Inserted", &M::Inserted);
    visit("Notes", &M::Notes);
}

template <class Visit> void TapiShippingPackageDto::VisitProperties(Visit&& visit)
{
    using M = TapiShippingPackageDto;
    visit("Id", &M::Id);
    visit("OrderId", &M::OrderId);
    visit("ShipmentId", &M::ShipmentId);
    visit("Inserted", &M::Inserted);
    visit("CarrierId", &M::CarrierId);
    visit("DtoVersion", &M::DtoVersion);
}

template <class Visit> void TapiProductOrderReturnFeeResponseDto::VisitProperties(Visit&& visit)
{
    using M = TapiProductOrderReturnFeeResponseDto;
    visit("ProductItemId", &M::ProductItemId);
    visit("Name", &M::Name);
    visit("CurrencyPriceExVat", &M::CurrencyPriceExVat);
    visit("CurrencyPriceIncVat", &M::CurrencyPriceIncVat);
    visit("Vat", &M::Vat);
}
