/*
 * Spells out the field lists of the settlement messages, from the single receipt key up to the
 * query reply. Reading or writing a reply walks down a tree: its settlements, then each
 * settlement's own fields, then the lists inside it, each element using its own list. A member
 * that is left out of its list still compiles but is neither read nor written, so a new field must
 * be added here as well as in the struct.
 */
#pragma once

#include "backoffice/model/ShopReconciliationMessages.h"

// What each message of the family reads and writes, in order: only its reader and writer (the family's
// source file) and the field-list tests need it.
template <class Visit> void TapiShopOrderIdDto::VisitProperties(Visit&& visit)
{
    using M = TapiShopOrderIdDto;
    visit("Id", &M::Id);
    visit("DepartmentId", &M::DepartmentId);
    visit("CashPointId", &M::CashPointId);
}

template <class Visit> void TapiShopReconciliationPaymentDto::VisitProperties(Visit&& visit)
{
    using M = TapiShopReconciliationPaymentDto;
    // Carries the settlement's number; together with PaymentOptionId it tells one tender's total
    // from another's.
    visit("Id", &M::Id);
    visit("DepartmentId", &M::DepartmentId);
    visit("CashPointId", &M::CashPointId);
    visit("PaymentOptionId", &M::PaymentOptionId);
    visit("Amount", &M::Amount);
    visit("AmountCounted", &M::AmountCounted);
    // Only the two local-currency amounts are nullable; Amount and AmountCounted always hold a
    // value.
    visit("AmountInLocalCurrency", &M::AmountInLocalCurrency);
    visit("AmountCountedInLocalCurrency", &M::AmountCountedInLocalCurrency);
}

template <class Visit> void TapiShopReconciliationLineDto::VisitProperties(Visit&& visit)
{
    using M = TapiShopReconciliationLineDto;
    visit("Id", &M::Id);
    visit("DepartmentId", &M::DepartmentId);
    visit("CashPointId", &M::CashPointId);
    // Unlike a payment total, whose Id is already the settlement's number, a line carries that
    // number separately from its Id.
    visit("ReconciliationId", &M::ReconciliationId);
    visit("MonetaryUnitId", &M::MonetaryUnitId);
    visit("ChangeAmount", &M::ChangeAmount);
    visit("CountedAmount", &M::CountedAmount);
    visit("ActualAmount", &M::ActualAmount);
}

template <class Visit> void TapiShopReconciliationSignatureDto::VisitProperties(Visit&& visit)
{
    using M = TapiShopReconciliationSignatureDto;
    visit("ReconciliationId", &M::ReconciliationId);
    visit("DepartmentId", &M::DepartmentId);
    visit("CashPointId", &M::CashPointId);
    visit("SignatureId", &M::SignatureId);
    visit("SignatureTypeId", &M::SignatureTypeId);
    // A nested message holding the image itself, while SignatureId above is only its number. The
    // pointer can be null.
    visit("ShopSignature", &M::ShopSignature);
}

template <class Visit> void TapiShopReconciliationDto::VisitProperties(Visit&& visit)
{
    using M = TapiShopReconciliationDto;
    visit("Id", &M::Id);
    visit("DepartmentId", &M::DepartmentId);
    visit("CashPointId", &M::CashPointId);
    visit("EmployeeId", &M::EmployeeId);
    visit("StartTime", &M::StartTime);
    visit("CollectedByLumoraTime", &M::CollectedByLumoraTime);
    visit("SynchronizedDate", &M::SynchronizedDate);
    visit("TypeOfReconciliation", &M::TypeOfReconciliation);
    visit("Status", &M::Status);
    visit("EndTime", &M::EndTime);
    visit("CustomerCount", &M::CustomerCount);
    visit("Comment", &M::Comment);
    visit("CashBagId", &M::CashBagId);
    // Receipts appear as small key records of id, department and cash point, not as full orders.
    visit("OrderIdList", &M::OrderIdList);
    visit("ReconciliationPayments", &M::ReconciliationPayments);
    visit("ReconciliationLines", &M::ReconciliationLines);
    visit("ShopExtraEmployeeReconciliationDtos", &M::ShopExtraEmployeeReconciliationDtos);
    visit("ShopLogDtos", &M::ShopLogDtos);
    visit("ShopAttachmentDtos", &M::ShopAttachmentDtos);
    visit("ShopReconciliationSignatureDtos", &M::ShopReconciliationSignatureDtos);
    visit("ShopGoodsReceiptDtos", &M::ShopGoodsReceiptDtos);
    visit("ShopPurchaseOrderDtos", &M::ShopPurchaseOrderDtos);
    // The wire name is spelled Witdrawal, without the h, although the element type has it.
    // Correcting the string would change the message.
    visit("PosCashWitdrawalDtos", &M::PosCashWitdrawalDtos);
}

template <class Visit> void TapiShopReconciliationQueryRequest::VisitProperties(Visit&& visit)
{
    using M = TapiShopReconciliationQueryRequest;
    visit("Id", &M::Id);
    visit("DepartmentId", &M::DepartmentId);
    visit("CashPointId", &M::CashPointId);
}

template <class Visit> void TapiShopReconciliationQueryResponse::VisitProperties(Visit&& visit)
{
    using M = TapiShopReconciliationQueryResponse;
    visit("ShopReconciliations", &M::ShopReconciliations);
}

// The list is empty because the reply has no fields, but the body must exist: the base is
// instantiated for this type too and its reader and writer need a list to call.
template <class Visit> void TapiAccumulatePosDataResponse::VisitProperties(Visit&&) {}
