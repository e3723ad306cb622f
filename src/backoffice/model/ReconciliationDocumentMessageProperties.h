#pragma once

#include "backoffice/model/ReconciliationDocumentMessages.h"

// What each message of the family reads and writes, in order: only its reader and writer (the family's
// source file) and the field-list tests need it, and it is costly to compile.
inline const auto& TapiShopExtraEmployeeReconciliationDto::Properties()
{
    using M = TapiShopExtraEmployeeReconciliationDto;
    static const auto properties = std::tuple{
        ApiProperty("Id", &M::Id),
        ApiProperty("DepartmentId", &M::DepartmentId),
        ApiProperty("CashPointId", &M::CashPointId),
        ApiProperty("EmployeeId", &M::EmployeeId),
        ApiProperty("ReconciliationId", &M::ReconciliationId),
        ApiProperty("IssuingEmployeeId", &M::IssuingEmployeeId),
        ApiProperty("Name", &M::Name),
        ApiProperty("Date", &M::Date),
    };
    return properties;
}

inline const auto& TapiShopLogDto::Properties()
{
    using M = TapiShopLogDto;
    static const auto properties = std::tuple{
        ApiProperty("Id", &M::Id),
        ApiProperty("DepartmentId", &M::DepartmentId),
        ApiProperty("CashPointId", &M::CashPointId),
        ApiProperty("EmployeeId", &M::EmployeeId),
        ApiProperty("LogTypeId", &M::LogTypeId),
        ApiProperty("ReconciliationId", &M::ReconciliationId),
        ApiProperty("Date", &M::Date),
        ApiProperty("Remarks", &M::Remarks),
    };
    return properties;
}

inline const auto& TapiShopAttachmentDto::Properties()
{
    using M = TapiShopAttachmentDto;
    static const auto properties = std::tuple{
        ApiProperty("Id", &M::Id),
        ApiProperty("ReconciliationId", &M::ReconciliationId),
        ApiProperty("DepartmentId", &M::DepartmentId),
        ApiProperty("CashPointId", &M::CashPointId),
        ApiProperty("Filename", &M::Filename),
        ApiProperty("Content", &M::Content),
    };
    return properties;
}

inline const auto& TapiShopGoodsReceiptLineDto::Properties()
{
    using M = TapiShopGoodsReceiptLineDto;
    static const auto properties = std::tuple{
        ApiProperty("Id", &M::Id),
        ApiProperty("ShopGoodsReceiptId", &M::ShopGoodsReceiptId),
        ApiProperty("ReconciliationId", &M::ReconciliationId),
        ApiProperty("DepartmentId", &M::DepartmentId),
        ApiProperty("CashPointId", &M::CashPointId),
        ApiProperty("ProductItemId", &M::ProductItemId),
        ApiProperty("Amount", &M::Amount),
        ApiProperty("Price", &M::Price),
        ApiProperty("PackListAmount", &M::PackListAmount),
    };
    return properties;
}

inline const auto& TapiShopGoodsReceiptDto::Properties()
{
    using M = TapiShopGoodsReceiptDto;
    static const auto properties = std::tuple{
        ApiProperty("Id", &M::Id),
        ApiProperty("EmployeeId", &M::EmployeeId),
        ApiProperty("ReconciliationId", &M::ReconciliationId),
        ApiProperty("DepartmentId", &M::DepartmentId),
        ApiProperty("CashPointId", &M::CashPointId),
        ApiProperty("Date", &M::Date),
        ApiProperty("Reference", &M::Reference),
        ApiProperty("SetOffDate", &M::SetOffDate),
        ApiProperty("Status", &M::Status),
        ApiProperty("ShopGoodsReceiptLineDtos", &M::ShopGoodsReceiptLineDtos),
    };
    return properties;
}

inline const auto& TapiShopPurchaseOrderLineDto::Properties()
{
    using M = TapiShopPurchaseOrderLineDto;
    static const auto properties = std::tuple{
        ApiProperty("Id", &M::Id),
        ApiProperty("DepartmentId", &M::DepartmentId),
        ApiProperty("CashPointId", &M::CashPointId),
        ApiProperty("ProductItemId", &M::ProductItemId),
        ApiProperty("ShopPurchaseOrderId", &M::ShopPurchaseOrderId),
        ApiProperty("OrderId", &M::OrderId),
        ApiProperty("Amount", &M::Amount),
    };
    return properties;
}

inline const auto& TapiShopPurchaseOrderDto::Properties()
{
    using M = TapiShopPurchaseOrderDto;
    static const auto properties = std::tuple{
        ApiProperty("Id", &M::Id),
        ApiProperty("DepartmentId", &M::DepartmentId),
        ApiProperty("CashPointId", &M::CashPointId),
        ApiProperty("ReconciliationId", &M::ReconciliationId),
        ApiProperty("EmployeeId", &M::EmployeeId),
        ApiProperty("Date", &M::Date),
        ApiProperty("Reference", &M::Reference),
        ApiProperty("Status", &M::Status),
        ApiProperty("ShopPurchaseOrderLineDtos", &M::ShopPurchaseOrderLineDtos),
    };
    return properties;
}

inline const auto& TapiPosCashWithdrawalDto::Properties()
{
    using M = TapiPosCashWithdrawalDto;
    static const auto properties = std::tuple{
        ApiProperty("Id", &M::Id),
        ApiProperty("InternalCustomerId", &M::InternalCustomerId),
        ApiProperty("CashPointId", &M::CashPointId),
        ApiProperty("ReconcileId", &M::ReconcileId),
        ApiProperty("EmployeeId", &M::EmployeeId),
        ApiProperty("OrderDate", &M::OrderDate),
        ApiProperty("Amount", &M::Amount),
    };
    return properties;
}
