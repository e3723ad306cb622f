/*
 * Holds the bodies of the static field lists that the order command structs declare. Each list
 * calls the visitor once per field with the field's name and a member pointer, so no message
 * object is needed to walk it and one list can serve reading as well as writing. The visitor is
 * called as an lvalue each time, so any state it holds carries on from one field to the next. A
 * member that gets no call here still compiles but stays out of whatever walks the list.
 */
#pragma once

#include "backoffice/model/ProductOrderCommandMessages.h"

// What each message of the family reads and writes, in order: only its reader and writer (the family's
// source file) and the field-list tests need it.
template <class Visit> void TapiProductOrderUpdateStatusRequest::VisitProperties(Visit&& visit)
{
    using M = TapiProductOrderUpdateStatusRequest;
    visit("ProductOrderId", &M::ProductOrderId);
    // The seven flags are nullable members here, while the reply below has plain bool members
    // under the same names, so a visitor has to accept both types.
    visit("IsPickupListPrinted", &M::IsPickupListPrinted);
    visit("IsPacked", &M::IsPacked);
    visit("IsEffected", &M::IsEffected);
    visit("IsInvoiced", &M::IsInvoiced);
    visit("IsJournaled", &M::IsJournaled);
    visit("IsSentToAccounting", &M::IsSentToAccounting);
    visit("IsOffer", &M::IsOffer);
}

template <class Visit> void TapiProductOrderUpdateStatusResponse::VisitProperties(Visit&& visit)
{
    using M = TapiProductOrderUpdateStatusResponse;
    visit("ProductOrderId", &M::ProductOrderId);
    visit("StatusId", &M::StatusId);
    visit("IsPickupListPrinted", &M::IsPickupListPrinted);
    visit("IsPacked", &M::IsPacked);
    visit("IsEffected", &M::IsEffected);
    visit("IsInvoiced", &M::IsInvoiced);
    visit("IsJournaled", &M::IsJournaled);
    visit("IsSentToAccounting", &M::IsSentToAccounting);
    visit("IsOffer", &M::IsOffer);
}

template <class Visit> void TapiProductOrderPosPaymentRequest::VisitProperties(Visit&& visit)
{
    using M = TapiProductOrderPosPaymentRequest;
    visit("ProductOrderId", &M::ProductOrderId);
    visit("PosOrderId", &M::PosOrderId);
    // Amount is Money, the ids before it are int and Notes is nullable text: a visitor needs a
    // generic call operator to take a mixed list like this one.
    visit("Amount", &M::Amount);
    visit("Notes", &M::Notes);
}

template <class Visit> void TapiProductOrderPosPaymentResponse::VisitProperties(Visit&& visit)
{
    using M = TapiProductOrderPosPaymentResponse;
    visit("ProductOrderId", &M::ProductOrderId);
    visit("ProductOrderStatusId", &M::ProductOrderStatusId);
}

template <class Visit> void TapiProductOrderCreditReferenceDto::VisitProperties(Visit&& visit)
{
    using M = TapiProductOrderCreditReferenceDto;
    visit("OrderId", &M::OrderId);
    visit("CreditOrderId", &M::CreditOrderId);
    visit("Info", &M::Info);
    visit("IsReturn", &M::IsReturn);
}

template <class Visit> void TapiClickAndCollectCompleteCancellationRequest::VisitProperties(Visit&& visit)
{
    using M = TapiClickAndCollectCompleteCancellationRequest;
    visit("OrderId", &M::OrderId);
    visit("DepartmentEmployeeId", &M::DepartmentEmployeeId);
    visit("DepartmentNumber", &M::DepartmentNumber);
}

template <class Visit> void TapiProductOrderProcessPaymentResponse::VisitProperties(Visit&& visit)
{
    using M = TapiProductOrderProcessPaymentResponse;
    visit("Success", &M::Success);
    visit("ErrorMessage", &M::ErrorMessage);
}

template <class Visit> void TapiExportProductOrderPicklistResponse::VisitProperties(Visit&& visit)
{
    using M = TapiExportProductOrderPicklistResponse;
    visit("Success", &M::Success);
    visit("ErrorMessage", &M::ErrorMessage);
}
