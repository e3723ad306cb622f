/*
 * Gives each settlement message its field table: a static template function that hands a visitor
 * one pair per field, the key text and a pointer to the member. The visitor supplies the object,
 * so one table serves both reading and writing, and it must accept the type of each member it is
 * shown. The order of the calls is the order in which the visitor sees the fields. A field added
 * to a struct but not here still compiles, yet the visitor never meets it.
 */
#pragma once

#include "backoffice/model/ReconciliationDocumentMessages.h"

// What each message of the family reads and writes, in order: only its reader and writer (the family's
// source file) and the field-list tests need it.
template <class Visit> void TapiShopExtraEmployeeReconciliationDto::VisitProperties(Visit&& visit)
{
    using M = TapiShopExtraEmployeeReconciliationDto;
    // The key is separate text: renaming a member changes only the pointer part of its line, while
    // removing the member stops the line from compiling.
    visit("Id", &M::Id);
    visit("DepartmentId", &M::DepartmentId);
    visit("CashPointId", &M::CashPointId);
    visit("EmployeeId", &M::EmployeeId);
    visit("ReconciliationId", &M::ReconciliationId);
    visit("IssuingEmployeeId", &M::IssuingEmployeeId);
    visit("Name", &M::Name);
    visit("Date", &M::Date);
}

template <class Visit> void TapiShopLogDto::VisitProperties(Visit&& visit)
{
    using M = TapiShopLogDto;
    visit("Id", &M::Id);
    visit("DepartmentId", &M::DepartmentId);
    visit("CashPointId", &M::CashPointId);
    visit("EmployeeId", &M::EmployeeId);
    visit("LogTypeId", &M::LogTypeId);
    visit("ReconciliationId", &M::ReconciliationId);
    visit("Date", &M::Date);
    visit("Remarks", &M::Remarks);
}

template <class Visit> void TapiShopAttachmentDto::VisitProperties(Visit&& visit)
{
    using M = TapiShopAttachmentDto;
    visit("Id", &M::Id);
    visit("ReconciliationId", &M::ReconciliationId);
    visit("DepartmentId", &M::DepartmentId);
    visit("CashPointId", &M::CashPointId);
    visit("Filename", &M::Filename);
    visit("Content", &M::Content);
}

template <class Visit> void TapiShopGoodsReceiptLineDto::VisitProperties(Visit&& visit)
{
    using M = TapiShopGoodsReceiptLineDto;
    visit("Id", &M::Id);
    // The line names its receipt by id even though it also travels inside that receipt's list.
    visit("ShopGoodsReceiptId", &M::ShopGoodsReceiptId);
    visit("ReconciliationId", &M::ReconciliationId);
    visit("DepartmentId", &M::DepartmentId);
    visit("CashPointId", &M::CashPointId);
    visit("ProductItemId", &M::ProductItemId);
    visit("Amount", &M::Amount);
    visit("Price", &M::Price);
    visit("PackListAmount", &M::PackListAmount);
}

template <class Visit> void TapiShopGoodsReceiptDto::VisitProperties(Visit&& visit)
{
    using M = TapiShopGoodsReceiptDto;
    visit("Id", &M::Id);
    visit("EmployeeId", &M::EmployeeId);
    visit("ReconciliationId", &M::ReconciliationId);
    visit("DepartmentId", &M::DepartmentId);
    visit("CashPointId", &M::CashPointId);
    visit("Date", &M::Date);
    visit("Reference", &M::Reference);
    visit("SetOffDate", &M::SetOffDate);
    visit("Status", &M::Status);
    // The lines form one field, visited after the receipt's own; their contents are reached only
    // if the visitor goes on to each element's VisitProperties.
    visit("ShopGoodsReceiptLineDtos", &M::ShopGoodsReceiptLineDtos);
}

template <class Visit> void TapiShopPurchaseOrderLineDto::VisitProperties(Visit&& visit)
{
    using M = TapiShopPurchaseOrderLineDto;
    visit("Id", &M::Id);
    visit("DepartmentId", &M::DepartmentId);
    visit("CashPointId", &M::CashPointId);
    visit("ProductItemId", &M::ProductItemId);
    // This message has no ReconciliationId, so the settlement of a line has to be found on its
    // purchase order.
    visit("ShopPurchaseOrderId", &M::ShopPurchaseOrderId);
    visit("OrderId", &M::OrderId);
    visit("Amount", &M::Amount);
}

template <class Visit> void TapiShopPurchaseOrderDto::VisitProperties(Visit&& visit)
{
    using M = TapiShopPurchaseOrderDto;
    visit("Id", &M::Id);
    visit("DepartmentId", &M::DepartmentId);
    visit("CashPointId", &M::CashPointId);
    visit("ReconciliationId", &M::ReconciliationId);
    visit("EmployeeId", &M::EmployeeId);
    visit("Date", &M::Date);
    visit("Reference", &M::Reference);
    visit("Status", &M::Status);
    visit("ShopPurchaseOrderLineDtos", &M::ShopPurchaseOrderLineDtos);
}

template <class Visit> void TapiPosCashWithdrawalDto::VisitProperties(Visit&& visit)
{
    using M = TapiPosCashWithdrawalDto;
    visit("Id", &M::Id);
    visit("InternalCustomerId", &M::InternalCustomerId);
    visit("CashPointId", &M::CashPointId);
    // The keys ReconcileId and OrderDate stand where sibling messages have ReconciliationId and
    // Date, so code that matches on key text needs a separate case for withdrawals.
    visit("ReconcileId", &M::ReconcileId);
    visit("EmployeeId", &M::EmployeeId);
    visit("OrderDate", &M::OrderDate);
    visit("Amount", &M::Amount);
}
