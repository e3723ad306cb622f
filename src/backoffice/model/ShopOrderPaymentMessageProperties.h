/*
 * Spells out the field lists of the payment messages. Each function calls the visitor once per
 * field with the wire name and a pointer to the member, so one list serves both reading and
 * writing and the two cannot drift apart. The visitor must accept every member type used here,
 * from int and Money to lists and shared pointers. The lists are templates, so the header can be
 * included in several source files without clashing definitions.
 */
#pragma once

#include "backoffice/model/ShopOrderPaymentMessages.h"

// What each message of the family reads and writes, in order: only its reader and writer (the family's
// source file) and the field-list tests need it.
template <class Visit> void TapiShopOrderPaymentBankInfoDto::VisitProperties(Visit&& visit)
{
    using M = TapiShopOrderPaymentBankInfoDto;
    // The string is the wire name and the pointer picks the member. Renaming the member leaves the
    // wire alone, while changing the string changes the message.
    visit("Id", &M::Id);
    visit("CustomerId", &M::CustomerId);
    visit("PosPointId", &M::PosPointId);
    visit("PaymentId", &M::PaymentId);
    visit("OrderId", &M::OrderId);
    visit("CardIssuerId", &M::CardIssuerId);
    visit("CardData", &M::CardData);
    visit("Timestamp", &M::Timestamp);
    visit("LoyaltyInfo", &M::LoyaltyInfo);
    visit("ReconcileSessionId", &M::ReconcileSessionId);
    visit("TransactionId", &M::TransactionId);
    visit("Auth", &M::Auth);
}

// Visits the same five names as the Swish list, but through this struct's own member pointers, so
// the two lists cannot be swapped.
template <class Visit> void TapiShopOrderVippsPaymentDto::VisitProperties(Visit&& visit)
{
    using M = TapiShopOrderVippsPaymentDto;
    visit("PaymentId", &M::PaymentId);
    visit("CustomerId", &M::CustomerId);
    visit("PosPointId", &M::PosPointId);
    visit("Reference", &M::Reference);
    visit("OrderNumber", &M::OrderNumber);
}

// Klarna has a single KlarnaOrderId where the Vipps and Swish parts have Reference and
// OrderNumber.
template <class Visit> void TapiShopOrderKlarnaPaymentDto::VisitProperties(Visit&& visit)
{
    using M = TapiShopOrderKlarnaPaymentDto;
    visit("PaymentId", &M::PaymentId);
    visit("CustomerId", &M::CustomerId);
    visit("PosPointId", &M::PosPointId);
    visit("KlarnaOrderId", &M::KlarnaOrderId);
}

template <class Visit> void TapiShopOrderSwishPaymentDto::VisitProperties(Visit&& visit)
{
    using M = TapiShopOrderSwishPaymentDto;
    visit("PaymentId", &M::PaymentId);
    visit("CustomerId", &M::CustomerId);
    visit("PosPointId", &M::PosPointId);
    visit("Reference", &M::Reference);
    visit("OrderNumber", &M::OrderNumber);
}

template <class Visit> void TapiShopOrderPaymentDto::VisitProperties(Visit&& visit)
{
    using M = TapiShopOrderPaymentDto;
    visit("Id", &M::Id);
    visit("CustomerId", &M::CustomerId);
    visit("PosPointId", &M::PosPointId);
    visit("OrderId", &M::OrderId);
    visit("PaymentOptionId", &M::PaymentOptionId);
    visit("PaymentOptionName", &M::PaymentOptionName);
    visit("BasePaymentOptionId", &M::BasePaymentOptionId);
    visit("Amount", &M::Amount);
    visit("ExchangeRate", &M::ExchangeRate);
    visit("CardIssuerId", &M::CardIssuerId);
    visit("CardIssuerName", &M::CardIssuerName);
    visit("BankTransactionRef", &M::BankTransactionRef);
    visit("Info1", &M::Info1);
    visit("ExternalGiftcardOriginalAmount", &M::ExternalGiftcardOriginalAmount);
    visit("ExternalGiftcardNumber", &M::ExternalGiftcardNumber);
    // From here on the fields are nested messages or lists of them, each with a field list of its
    // own.
    visit("BankInfoCollection", &M::BankInfoCollection);
    visit("VippsPayment", &M::VippsPayment);
    visit("KlarnaPayment", &M::KlarnaPayment);
    visit("SwishPayment", &M::SwishPayment);
    visit("ShopPaymentSignatureDtos", &M::ShopPaymentSignatureDtos);
    visit("ShopReimbursementDto", &M::ShopReimbursementDto);
}
