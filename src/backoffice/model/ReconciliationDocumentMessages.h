#pragma once

#include "backoffice/model/ApiMessage.h"

// An extra-employee card registered in the settlement period.
struct TapiShopExtraEmployeeReconciliationDto final : TapiMessage<TapiShopExtraEmployeeReconciliationDto>
{
    int Id = 0;
    int DepartmentId = 0;
    TNullable<QString> CashPointId;
    TNullable<QString> EmployeeId;
    TNullable<int> ReconciliationId;
    TNullable<QString> IssuingEmployeeId;
    TNullable<QString> Name;
    QDateTime Date = ApiDateTime::zero();

    static const auto& Properties()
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
};
extern template class TapiMessage<TapiShopExtraEmployeeReconciliationDto>;
using IapiShopExtraEmployeeReconciliationDto = std::shared_ptr<TapiShopExtraEmployeeReconciliationDto>;

// One event of the till's journal in the settlement period; LogTypeId is its row in LOGGTYPE.
struct TapiShopLogDto final : TapiMessage<TapiShopLogDto>
{
    int Id = 0;
    int DepartmentId = 0;
    TNullable<QString> CashPointId;
    TNullable<QString> EmployeeId;
    int LogTypeId = 0;
    TNullable<int> ReconciliationId;
    QDateTime Date = ApiDateTime::zero();
    TNullable<QString> Remarks;

    static const auto& Properties()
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
};
extern template class TapiMessage<TapiShopLogDto>;
using IapiShopLogDto = std::shared_ptr<TapiShopLogDto>;

// A file attached to a settlement, its content as plain text (not Base64).
struct TapiShopAttachmentDto final : TapiMessage<TapiShopAttachmentDto>
{
    int Id = 0;
    int ReconciliationId = 0;
    int DepartmentId = 0;
    TNullable<QString> CashPointId;
    TNullable<QString> Filename;
    TNullable<QString> Content;

    static const auto& Properties()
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
};
extern template class TapiMessage<TapiShopAttachmentDto>;
using IapiShopAttachmentDto = std::shared_ptr<TapiShopAttachmentDto>;

// One line of a goods receipt.
struct TapiShopGoodsReceiptLineDto final : TapiMessage<TapiShopGoodsReceiptLineDto>
{
    int Id = 0;
    int ShopGoodsReceiptId = 0;
    int ReconciliationId = 0;
    int DepartmentId = 0;
    TNullable<QString> CashPointId;
    TNullable<QString> ProductItemId;
    TNullable<Quantity> Amount;
    TNullable<Money> Price;
    TNullable<Quantity> PackListAmount;

    static const auto& Properties()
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
};
extern template class TapiMessage<TapiShopGoodsReceiptLineDto>;
using IapiShopGoodsReceiptLineDto = std::shared_ptr<TapiShopGoodsReceiptLineDto>;

// A goods receipt of the settlement period; its keys follow this order, "employeeId" first.
struct TapiShopGoodsReceiptDto final : TapiMessage<TapiShopGoodsReceiptDto>
{
    int Id = 0;
    TNullable<QString> EmployeeId;
    int ReconciliationId = 0;
    int DepartmentId = 0;
    TNullable<QString> CashPointId;
    QDateTime Date = ApiDateTime::zero();
    TNullable<QString> Reference;
    TNullable<QDateTime> SetOffDate;
    TNullable<int> Status;
    TapiList<IapiShopGoodsReceiptLineDto> ShopGoodsReceiptLineDtos;

    static const auto& Properties()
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
};
extern template class TapiMessage<TapiShopGoodsReceiptDto>;
using IapiShopGoodsReceiptDto = std::shared_ptr<TapiShopGoodsReceiptDto>;

// One line of a purchase order.
struct TapiShopPurchaseOrderLineDto final : TapiMessage<TapiShopPurchaseOrderLineDto>
{
    int Id = 0;
    int DepartmentId = 0;
    TNullable<QString> CashPointId;
    TNullable<QString> ProductItemId;
    int ShopPurchaseOrderId = 0;
    TNullable<int> OrderId;
    TNullable<Quantity> Amount;

    static const auto& Properties()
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
};
extern template class TapiMessage<TapiShopPurchaseOrderLineDto>;
using IapiShopPurchaseOrderLineDto = std::shared_ptr<TapiShopPurchaseOrderLineDto>;

// A purchase order of the settlement period.
struct TapiShopPurchaseOrderDto final : TapiMessage<TapiShopPurchaseOrderDto>
{
    int Id = 0;
    int DepartmentId = 0;
    TNullable<QString> CashPointId;
    int ReconciliationId = 0;
    TNullable<QString> EmployeeId;
    TNullable<QDateTime> Date;
    TNullable<QString> Reference;
    TNullable<int> Status;
    TapiList<IapiShopPurchaseOrderLineDto> ShopPurchaseOrderLineDtos;

    static const auto& Properties()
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
};
extern template class TapiMessage<TapiShopPurchaseOrderDto>;
using IapiShopPurchaseOrderDto = std::shared_ptr<TapiShopPurchaseOrderDto>;

// Cash taken out of the till in the settlement period. Its department is InternalCustomerId, its settlement
// ReconcileId.
struct TapiPosCashWithdrawalDto final : TapiMessage<TapiPosCashWithdrawalDto>
{
    int Id = 0;
    int InternalCustomerId = 0;
    TNullable<QString> CashPointId;
    TNullable<int> ReconcileId;
    TNullable<QString> EmployeeId;
    QDateTime OrderDate = ApiDateTime::zero();
    Money Amount;

    static const auto& Properties()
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
};
extern template class TapiMessage<TapiPosCashWithdrawalDto>;
using IapiPosCashWithdrawalDto = std::shared_ptr<TapiPosCashWithdrawalDto>;
