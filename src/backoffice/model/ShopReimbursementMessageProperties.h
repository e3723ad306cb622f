#pragma once

#include "backoffice/model/ShopReimbursementMessages.h"

// What each message of the family reads and writes, in order: only its reader and writer (the family's
// source file) and the field-list tests need it.
template <class Visit> void TapiShopReimbursementDto::VisitProperties(Visit&& visit)
{
    using M = TapiShopReimbursementDto;
    visit("Id", &M::Id);
    visit("DepartmentId", &M::DepartmentId);
    visit("CashPointId", &M::CashPointId);
    visit("ShipmentNumber", &M::ShipmentNumber);
    visit("BatchNumber", &M::BatchNumber);
    visit("CustomerName", &M::CustomerName);
    visit("AccountNumber", &M::AccountNumber);
    visit("VoucherNumber", &M::VoucherNumber);
    visit("PhoneNumber", &M::PhoneNumber);
    visit("Email", &M::Email);
    visit("Address", &M::Address);
    visit("Status", &M::Status);
    visit("TransactionNumber", &M::TransactionNumber);
    visit("ReimbursementDate", &M::ReimbursementDate);
}
