/*
 * Lists the named fields of credit notes, gift cards and the reason query with its reply, each
 * name beside the member that holds it. The reply nests two levels: it holds reasons, and each
 * reason holds its translations. The lists of credit note and gift card run nearly in parallel,
 * but they differ in the field that points back to the sale.
 */
#pragma once

#include "backoffice/model/VoucherMessages.h"

// What each message of the family reads and writes, in order: only its reader and writer (the family's
// source file) and the field-list tests need it.
template <class Visit> void TapiPosVoucherDto::VisitProperties(Visit&& visit)
{
    using M = TapiPosVoucherDto;
    visit("Id", &M::Id);
    visit("DepartmentId", &M::DepartmentId);
    visit("PosNumber", &M::PosNumber);
    visit("InternalCustomerEmployeeId", &M::InternalCustomerEmployeeId);
    visit("ShopOrderId", &M::ShopOrderId);
    visit("Amount", &M::Amount);
    visit("ValidThrough", &M::ValidThrough);
    visit("PaymentDepartmentId", &M::PaymentDepartmentId);
    visit("PaymentPosNumber", &M::PaymentPosNumber);
    visit("PaymentInternalCustomerEmployeeId", &M::PaymentInternalCustomerEmployeeId);
    visit("ShopOrderPaymentId", &M::ShopOrderPaymentId);
    // The gift card's list uses the same spelling; the text goes to the visitor as it stands, so
    // changing it changes the message's field name and not only the code.
    visit("SynchonizationDate", &M::SynchonizationDate);
}

template <class Visit> void TapiPosGiftcardDto::VisitProperties(Visit&& visit)
{
    using M = TapiPosGiftcardDto;
    visit("Id", &M::Id);
    visit("DepartmentId", &M::DepartmentId);
    visit("PosNumber", &M::PosNumber);
    visit("InternalCustomerEmployeeId", &M::InternalCustomerEmployeeId);
    // A gift card points to a receipt line, where the credit note's ShopOrderId points to a whole
    // receipt. Note the small "l", unlike ProductOrderLineId further down.
    visit("ShopOrderlineId", &M::ShopOrderlineId);
    visit("Amount", &M::Amount);
    visit("ValidThrough", &M::ValidThrough);
    visit("PaymentDepartmentId", &M::PaymentDepartmentId);
    visit("PaymentPosNumber", &M::PaymentPosNumber);
    visit("PaymentInternalCustomerEmployeeId", &M::PaymentInternalCustomerEmployeeId);
    visit("ShopOrderPaymentId", &M::ShopOrderPaymentId);
    visit("SynchonizationDate", &M::SynchonizationDate);
    visit("Password", &M::Password);
    visit("HasTransactions", &M::HasTransactions);
    visit("CurrencyId", &M::CurrencyId);
    // Nullable, while Amount is not; SetGiftcardShopCurrency fills it together with CurrencyId.
    visit("CurrencyAmount", &M::CurrencyAmount);
    visit("ProductOrderLineId", &M::ProductOrderLineId);
    visit("RecipientName", &M::RecipientName);
    visit("RecipientEmail", &M::RecipientEmail);
    visit("SenderName", &M::SenderName);
    visit("TextOnCard", &M::TextOnCard);
}

template <class Visit> void TapiPosReasonQueryRequest::VisitProperties(Visit&& visit)
{
    using M = TapiPosReasonQueryRequest;
    visit("PosReasonTypeIds", &M::PosReasonTypeIds);
    // Written with a capital "C" and nullable here; the reason itself has IsActiveEcommerce as an
    // integer, so neither name nor type can be copied across.
    visit("IsActiveECommerce", &M::IsActiveECommerce);
    visit("IsActivePos", &M::IsActivePos);
    visit("IncludeTranslations", &M::IncludeTranslations);
}

template <class Visit> void TapiPosReasonTranslationDto::VisitProperties(Visit&& visit)
{
    using M = TapiPosReasonTranslationDto;
    visit("PosReasonId", &M::PosReasonId);
    visit("LanguageId", &M::LanguageId);
    visit("Name", &M::Name);
}

template <class Visit> void TapiPosReasonDto::VisitProperties(Visit&& visit)
{
    using M = TapiPosReasonDto;
    visit("Id", &M::Id);
    visit("PosReasonTypeId", &M::PosReasonTypeId);
    visit("Name", &M::Name);
    visit("IsActivePos", &M::IsActivePos);
    visit("IsActiveEcommerce", &M::IsActiveEcommerce);
    visit("Translations", &M::Translations);
}

template <class Visit> void TapiPosReasonQueryResponse::VisitProperties(Visit&& visit)
{
    using M = TapiPosReasonQueryResponse;
    visit("Reasons", &M::Reasons);
}
