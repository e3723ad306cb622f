#pragma once

#include "backoffice/model/ShopReconciliationMessages.h"

// What each message of the family reads and writes, in order: only its reader and writer (the family's
// source file) and the field-list tests need it, and it is costly to compile.
inline const auto& TapiShopOrderIdDto::Properties()
{
    using M = TapiShopOrderIdDto;
    static const auto properties = std::tuple{
        ApiProperty("Id", &M::Id),
        ApiProperty("DepartmentId", &M::DepartmentId),
        ApiProperty("CashPointId", &M::CashPointId),
    };
    return properties;
}

inline const auto& TapiShopReconciliationPaymentDto::Properties()
{
    using M = TapiShopReconciliationPaymentDto;
    static const auto properties = std::tuple{
        ApiProperty("Id", &M::Id),
        ApiProperty("DepartmentId", &M::DepartmentId),
        ApiProperty("CashPointId", &M::CashPointId),
        ApiProperty("PaymentOptionId", &M::PaymentOptionId),
        ApiProperty("Amount", &M::Amount),
        ApiProperty("AmountCounted", &M::AmountCounted),
        ApiProperty("AmountInLocalCurrency", &M::AmountInLocalCurrency),
        ApiProperty("AmountCountedInLocalCurrency", &M::AmountCountedInLocalCurrency),
    };
    return properties;
}

inline const auto& TapiShopReconciliationLineDto::Properties()
{
    using M = TapiShopReconciliationLineDto;
    static const auto properties = std::tuple{
        ApiProperty("Id", &M::Id),
        ApiProperty("DepartmentId", &M::DepartmentId),
        ApiProperty("CashPointId", &M::CashPointId),
        ApiProperty("ReconciliationId", &M::ReconciliationId),
        ApiProperty("MonetaryUnitId", &M::MonetaryUnitId),
        ApiProperty("ChangeAmount", &M::ChangeAmount),
        ApiProperty("CountedAmount", &M::CountedAmount),
        ApiProperty("ActualAmount", &M::ActualAmount),
    };
    return properties;
}

inline const auto& TapiShopReconciliationSignatureDto::Properties()
{
    using M = TapiShopReconciliationSignatureDto;
    static const auto properties = std::tuple{
        ApiProperty("ReconciliationId", &M::ReconciliationId),
        ApiProperty("DepartmentId", &M::DepartmentId),
        ApiProperty("CashPointId", &M::CashPointId),
        ApiProperty("SignatureId", &M::SignatureId),
        ApiProperty("SignatureTypeId", &M::SignatureTypeId),
        ApiProperty("ShopSignature", &M::ShopSignature),
    };
    return properties;
}

inline const auto& TapiShopReconciliationDto::Properties()
{
    using M = TapiShopReconciliationDto;
    static const auto properties = std::tuple{
        ApiProperty("Id", &M::Id),
        ApiProperty("DepartmentId", &M::DepartmentId),
        ApiProperty("CashPointId", &M::CashPointId),
        ApiProperty("EmployeeId", &M::EmployeeId),
        ApiProperty("StartTime", &M::StartTime),
        ApiProperty("CollectedByLumoraTime", &M::CollectedByLumoraTime),
        ApiProperty("SynchronizedDate", &M::SynchronizedDate),
        ApiProperty("TypeOfReconciliation", &M::TypeOfReconciliation),
        ApiProperty("Status", &M::Status),
        ApiProperty("EndTime", &M::EndTime),
        ApiProperty("CustomerCount", &M::CustomerCount),
        ApiProperty("Comment", &M::Comment),
        ApiProperty("CashBagId", &M::CashBagId),
        ApiProperty("OrderIdList", &M::OrderIdList),
        ApiProperty("ReconciliationPayments", &M::ReconciliationPayments),
        ApiProperty("ReconciliationLines", &M::ReconciliationLines),
        ApiProperty("ShopExtraEmployeeReconciliationDtos", &M::ShopExtraEmployeeReconciliationDtos),
        ApiProperty("ShopLogDtos", &M::ShopLogDtos),
        ApiProperty("ShopAttachmentDtos", &M::ShopAttachmentDtos),
        ApiProperty("ShopReconciliationSignatureDtos", &M::ShopReconciliationSignatureDtos),
        ApiProperty("ShopGoodsReceiptDtos", &M::ShopGoodsReceiptDtos),
        ApiProperty("ShopPurchaseOrderDtos", &M::ShopPurchaseOrderDtos),
        ApiProperty("PosCashWitdrawalDtos", &M::PosCashWitdrawalDtos),
    };
    return properties;
}

inline const auto& TapiShopReconciliationQueryRequest::Properties()
{
    using M = TapiShopReconciliationQueryRequest;
    static const auto properties = std::tuple{
        ApiProperty("Id", &M::Id),
        ApiProperty("DepartmentId", &M::DepartmentId),
        ApiProperty("CashPointId", &M::CashPointId),
    };
    return properties;
}

inline const auto& TapiShopReconciliationQueryResponse::Properties()
{
    using M = TapiShopReconciliationQueryResponse;
    static const auto properties = std::tuple{
        ApiProperty("ShopReconciliations", &M::ShopReconciliations),
    };
    return properties;
}

inline const auto& TapiAccumulatePosDataResponse::Properties()
{
    static const std::tuple<> properties;
    return properties;
}
