#pragma once

#include "backoffice/model/ProductOrderCommandMessages.h"

// What each message of the family reads and writes, in order: only its reader and writer (the family's
// source file) and the field-list tests need it, and it is costly to compile.
inline const auto& TapiProductOrderUpdateStatusRequest::Properties()
{
    using M = TapiProductOrderUpdateStatusRequest;
    static const auto properties = std::tuple{
        ApiProperty("ProductOrderId", &M::ProductOrderId),
        ApiProperty("IsPickupListPrinted", &M::IsPickupListPrinted),
        ApiProperty("IsPacked", &M::IsPacked),
        ApiProperty("IsEffected", &M::IsEffected),
        ApiProperty("IsInvoiced", &M::IsInvoiced),
        ApiProperty("IsJournaled", &M::IsJournaled),
        ApiProperty("IsSentToAccounting", &M::IsSentToAccounting),
        ApiProperty("IsOffer", &M::IsOffer),
    };
    return properties;
}

inline const auto& TapiProductOrderUpdateStatusResponse::Properties()
{
    using M = TapiProductOrderUpdateStatusResponse;
    static const auto properties = std::tuple{
        ApiProperty("ProductOrderId", &M::ProductOrderId),
        ApiProperty("StatusId", &M::StatusId),
        ApiProperty("IsPickupListPrinted", &M::IsPickupListPrinted),
        ApiProperty("IsPacked", &M::IsPacked),
        ApiProperty("IsEffected", &M::IsEffected),
        ApiProperty("IsInvoiced", &M::IsInvoiced),
        ApiProperty("IsJournaled", &M::IsJournaled),
        ApiProperty("IsSentToAccounting", &M::IsSentToAccounting),
        ApiProperty("IsOffer", &M::IsOffer),
    };
    return properties;
}

inline const auto& TapiProductOrderPosPaymentRequest::Properties()
{
    using M = TapiProductOrderPosPaymentRequest;
    static const auto properties = std::tuple{
        ApiProperty("ProductOrderId", &M::ProductOrderId),
        ApiProperty("PosOrderId", &M::PosOrderId),
        ApiProperty("Amount", &M::Amount),
        ApiProperty("Notes", &M::Notes),
    };
    return properties;
}

inline const auto& TapiProductOrderPosPaymentResponse::Properties()
{
    using M = TapiProductOrderPosPaymentResponse;
    static const auto properties = std::tuple{
        ApiProperty("ProductOrderId", &M::ProductOrderId),
        ApiProperty("ProductOrderStatusId", &M::ProductOrderStatusId),
    };
    return properties;
}

inline const auto& TapiProductOrderCreditReferenceDto::Properties()
{
    using M = TapiProductOrderCreditReferenceDto;
    static const auto properties = std::tuple{
        ApiProperty("OrderId", &M::OrderId),
        ApiProperty("CreditOrderId", &M::CreditOrderId),
        ApiProperty("Info", &M::Info),
        ApiProperty("IsReturn", &M::IsReturn),
    };
    return properties;
}

inline const auto& TapiClickAndCollectCompleteCancellationRequest::Properties()
{
    using M = TapiClickAndCollectCompleteCancellationRequest;
    static const auto properties = std::tuple{
        ApiProperty("OrderId", &M::OrderId),
        ApiProperty("DepartmentEmployeeId", &M::DepartmentEmployeeId),
        ApiProperty("DepartmentNumber", &M::DepartmentNumber),
    };
    return properties;
}

inline const auto& TapiProductOrderProcessPaymentResponse::Properties()
{
    using M = TapiProductOrderProcessPaymentResponse;
    static const auto properties = std::tuple{
        ApiProperty("Success", &M::Success),
        ApiProperty("ErrorMessage", &M::ErrorMessage),
    };
    return properties;
}

inline const auto& TapiExportProductOrderPicklistResponse::Properties()
{
    using M = TapiExportProductOrderPicklistResponse;
    static const auto properties = std::tuple{
        ApiProperty("Success", &M::Success),
        ApiProperty("ErrorMessage", &M::ErrorMessage),
    };
    return properties;
}
