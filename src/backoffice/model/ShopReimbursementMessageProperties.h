#pragma once

#include "backoffice/model/ShopReimbursementMessages.h"

// What each message of the family reads and writes, in order: only its reader and writer (the family's
// source file) and the field-list tests need it, and it is costly to compile.
inline const auto& TapiShopReimbursementDto::Properties()
{
    using M = TapiShopReimbursementDto;
    static const auto properties = std::tuple{
        ApiProperty("Id", &M::Id),
        ApiProperty("DepartmentId", &M::DepartmentId),
        ApiProperty("CashPointId", &M::CashPointId),
        ApiProperty("ShipmentNumber", &M::ShipmentNumber),
        ApiProperty("BatchNumber", &M::BatchNumber),
        ApiProperty("CustomerName", &M::CustomerName),
        ApiProperty("AccountNumber", &M::AccountNumber),
        ApiProperty("VoucherNumber", &M::VoucherNumber),
        ApiProperty("PhoneNumber", &M::PhoneNumber),
        ApiProperty("Email", &M::Email),
        ApiProperty("Address", &M::Address),
        ApiProperty("Status", &M::Status),
        ApiProperty("TransactionNumber", &M::TransactionNumber),
        ApiProperty("ReimbursementDate", &M::ReimbursementDate),
    };
    return properties;
}
