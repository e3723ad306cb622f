#pragma once

#include "backoffice/model/ProductOrderQueryMessages.h"

// What each message of the family reads and writes, in order: only its reader and writer (the family's
// source file) and the field-list tests need it, and it is costly to compile.
inline const auto& TapiProductOrderQueryRequest::Properties()
{
    using M = TapiProductOrderQueryRequest;
    static const auto properties = std::tuple{
        ApiProperty("ProductOrderId", &M::ProductOrderId),
        ApiProperty("ProductOrderIds", &M::ProductOrderIds),
        ApiProperty("OrderStartDate", &M::OrderStartDate),
        ApiProperty("OrderEndDate", &M::OrderEndDate),
        ApiProperty("CustomerId", &M::CustomerId),
        ApiProperty("CustomerNameContains", &M::CustomerNameContains),
        ApiProperty("CustomerNameContainsIncludeAddress", &M::CustomerNameContainsIncludeAddress),
        ApiProperty("InternalInfoContains", &M::InternalInfoContains),
        ApiProperty("PickupDepartmentNumber", &M::PickupDepartmentNumber),
        ApiProperty("PickupDepartmentCustomerId", &M::PickupDepartmentCustomerId),
        ApiProperty("OwnerDepartmentNumber", &M::OwnerDepartmentNumber),
        ApiProperty("CustomerFromId", &M::CustomerFromId),
        ApiProperty("CustomerToId", &M::CustomerToId),
        ApiProperty("CustomerIdRegisteredAt", &M::CustomerIdRegisteredAt),
        ApiProperty("CreditNotesForProductOrderId", &M::CreditNotesForProductOrderId),
        ApiProperty("IncludeCustomer", &M::IncludeCustomer),
        ApiProperty("IncludeOrderLines", &M::IncludeOrderLines),
        ApiProperty("IncludeAddresses", &M::IncludeAddresses),
        ApiProperty("IncludePayments", &M::IncludePayments),
        ApiProperty("IncludeShippingPackages", &M::IncludeShippingPackages),
        ApiProperty("OrderTypeId", &M::OrderTypeId),
        ApiProperty("IsOrderStatusPickupListPrinted", &M::IsOrderStatusPickupListPrinted),
        ApiProperty("IsOrderStatusPacked", &M::IsOrderStatusPacked),
        ApiProperty("IsOrderStatusEffected", &M::IsOrderStatusEffected),
        ApiProperty("IsOrderStatusInvoiced", &M::IsOrderStatusInvoiced),
        ApiProperty("IsOrderStatusJournaled", &M::IsOrderStatusJournaled),
        ApiProperty("IsOrderStatusSentToAccounting", &M::IsOrderStatusSentToAccounting),
        ApiProperty("IsOrderStatusOffer", &M::IsOrderStatusOffer),
        ApiProperty("TypeExIds", &M::TypeExIds),
        ApiProperty("ExcludeTypeExIds", &M::ExcludeTypeExIds),
        ApiProperty("DtoVersion", &M::DtoVersion),
    };
    return properties;
}

inline const auto& TapiProductOrderQueryResponse::Properties()
{
    using M = TapiProductOrderQueryResponse;
    static const auto properties = std::tuple{
        ApiProperty("Orders", &M::Orders),
    };
    return properties;
}

inline const auto& TapiClickAndCollectOrderQueryRequest::Properties()
{
    using M = TapiClickAndCollectOrderQueryRequest;
    static const auto properties = std::tuple{
        ApiProperty("DepartmentNumber", &M::DepartmentNumber),
        ApiProperty("CashpointNumber", &M::CashpointNumber),
        ApiProperty("UnPaidOnly", &M::UnPaidOnly),
        ApiProperty("IncludeCustomer", &M::IncludeCustomer),
        ApiProperty("IncludeOrderLines", &M::IncludeOrderLines),
        ApiProperty("IncludeAddresses", &M::IncludeAddresses),
        ApiProperty("IncludePayments", &M::IncludePayments),
        ApiProperty("IncludeShippingPackages", &M::IncludeShippingPackages),
        ApiProperty("DtoVersion", &M::DtoVersion),
    };
    return properties;
}

inline const auto& TapiCustomerOrderQueryRequest::Properties()
{
    using M = TapiCustomerOrderQueryRequest;
    static const auto properties = std::tuple{
        ApiProperty("ProductOrderId", &M::ProductOrderId),
        ApiProperty("CustomerNameContains", &M::CustomerNameContains),
        ApiProperty("DepartmentNumber", &M::DepartmentNumber),
        ApiProperty("CashpointNumber", &M::CashpointNumber),
        ApiProperty("IncludeCustomer", &M::IncludeCustomer),
        ApiProperty("IncludeOrderLines", &M::IncludeOrderLines),
        ApiProperty("IncludeAddresses", &M::IncludeAddresses),
        ApiProperty("IncludePayments", &M::IncludePayments),
        ApiProperty("IncludeShippingPackages", &M::IncludeShippingPackages),
        ApiProperty("DtoVersion", &M::DtoVersion),
    };
    return properties;
}

inline const auto& TapiShopInShopUnpaidOrderQueryRequest::Properties()
{
    using M = TapiShopInShopUnpaidOrderQueryRequest;
    static const auto properties = std::tuple{
        ApiProperty("ProductOrderId", &M::ProductOrderId),
        ApiProperty("DepartmentNumber", &M::DepartmentNumber),
        ApiProperty("CashpointNumber", &M::CashpointNumber),
        ApiProperty("CustomerNameContains", &M::CustomerNameContains),
        ApiProperty("IncludeCustomer", &M::IncludeCustomer),
        ApiProperty("IncludeOrderLines", &M::IncludeOrderLines),
        ApiProperty("IncludeAddresses", &M::IncludeAddresses),
        ApiProperty("IncludeShippingPackages", &M::IncludeShippingPackages),
        ApiProperty("DtoVersion", &M::DtoVersion),
    };
    return properties;
}

inline const auto& TapiProductOrderRelationQueryRequest::Properties()
{
    using M = TapiProductOrderRelationQueryRequest;
    static const auto properties = std::tuple{
        ApiProperty("ProductOrderId", &M::ProductOrderId),
        ApiProperty("DtoVersion", &M::DtoVersion),
    };
    return properties;
}

inline const auto& TapiProductOrderRelationDto::Properties()
{
    using M = TapiProductOrderRelationDto;
    static const auto properties = std::tuple{
        ApiProperty("TypeId", &M::TypeId),         ApiProperty("TypeName", &M::TypeName),
        ApiProperty("OrderId1", &M::OrderId1),     ApiProperty("OrderId2", &M::OrderId2),
        ApiProperty("DtoVersion", &M::DtoVersion),
    };
    return properties;
}

inline const auto& TapiProductOrderRelationQueryResponse::Properties()
{
    using M = TapiProductOrderRelationQueryResponse;
    static const auto properties = std::tuple{
        ApiProperty("OrderRelations", &M::OrderRelations),
    };
    return properties;
}

inline const auto& TapiClickAndCollectStatusQueryRequest::Properties()
{
    using M = TapiClickAndCollectStatusQueryRequest;
    static const auto properties = std::tuple{
        ApiProperty("CustomerPickupId", &M::CustomerPickupId),
    };
    return properties;
}

inline const auto& TapiClickAndCollectStatusQueryResponse::Properties()
{
    using M = TapiClickAndCollectStatusQueryResponse;
    static const auto properties = std::tuple{
        ApiProperty("OrderCount", &M::OrderCount),
        ApiProperty("LastOrderDate", &M::LastOrderDate),
        ApiProperty("DepartmentCustomerId", &M::DepartmentCustomerId),
    };
    return properties;
}
