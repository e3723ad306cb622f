/*
 * Lists the fields of the messages that tie a receipt or payment to something else: a signature, a
 * reason, the receipt of a return, or a back-office order. A visitor gets each name with its
 * member pointer, and the compiler checks neither that the two belong together nor that the list
 * is complete.
 */
#pragma once

#include "backoffice/model/ShopOrderLinkMessages.h"

// What each message of the family reads and writes, in order: only its reader and writer (the family's
// source file) and the field-list tests need it.
template <class Visit> void TapiShopOrderSignatureDto::VisitProperties(Visit&& visit)
{
    using M = TapiShopOrderSignatureDto;
    visit("OrderId", &M::OrderId);
    visit("DepartmentId", &M::DepartmentId);
    visit("CashPointId", &M::CashPointId);
    visit("SignatureId", &M::SignatureId);
    visit("SignatureTypeId", &M::SignatureTypeId);
    visit("ShopSignature", &M::ShopSignature);
}

// Same fields as the receipt's signature except the first, PaymentId in place of OrderId; a change
// to the shared part belongs in both lists.
template <class Visit> void TapiShopPaymentSignatureDto::VisitProperties(Visit&& visit)
{
    using M = TapiShopPaymentSignatureDto;
    visit("PaymentId", &M::PaymentId);
    visit("DepartmentId", &M::DepartmentId);
    visit("CashPointId", &M::CashPointId);
    visit("SignatureId", &M::SignatureId);
    visit("SignatureTypeId", &M::SignatureTypeId);
    visit("ShopSignature", &M::ShopSignature);
}

template <class Visit> void TapiShopOrderReturnDto::VisitProperties(Visit&& visit)
{
    using M = TapiShopOrderReturnDto;
    visit("Id", &M::Id);
    visit("ReturnOrderId", &M::ReturnOrderId);
    visit("ReturnDepartmentId", &M::ReturnDepartmentId);
    visit("ReturnCashPointId", &M::ReturnCashPointId);
    visit("OriginalOrderId", &M::OriginalOrderId);
    // Text that can be unset, whereas ReturnDepartmentId is an int, so the two sides of a return
    // need different handling.
    visit("OriginalDepartmentNumber", &M::OriginalDepartmentNumber);
    visit("OriginalCashPointId", &M::OriginalCashPointId);
}

template <class Visit> void TapiShopOrderReasonDto::VisitProperties(Visit&& visit)
{
    using M = TapiShopOrderReasonDto;
    visit("Id", &M::Id);
    visit("OrderId", &M::OrderId);
    visit("DepartmentId", &M::DepartmentId);
    visit("CashPointId", &M::CashPointId);
}

template <class Visit> void TapiShopOrderConnectionDto::VisitProperties(Visit&& visit)
{
    using M = TapiShopOrderConnectionDto;
    visit("PosOrderId", &M::PosOrderId);
    visit("InternalCustomerId", &M::InternalCustomerId);
    visit("PosPointId", &M::PosPointId);
    // Both order ids in this message are ints, so mixing it up with PosOrderId compiles and links
    // the wrong orders.
    visit("LumoraOrderId", &M::LumoraOrderId);
    // The underscore is part of the name the visitor gets, not just of the member.
    visit("Type_", &M::Type_);
}
