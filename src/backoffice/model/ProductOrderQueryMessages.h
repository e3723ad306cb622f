#pragma once

#include "backoffice/model/ProductOrderMessages.h"

// The body of "ProductOrder/Query": every filter that is set narrows the result.
struct TapiProductOrderQueryRequest final : TapiMessage<TapiProductOrderQueryRequest>
{
    TNullable<int> ProductOrderId;
    TapiList<int> ProductOrderIds;
    TNullable<QDateTime> OrderStartDate;
    TNullable<QDateTime> OrderEndDate;
    TNullable<int> CustomerId;
    TNullable<QString> CustomerNameContains;
    TNullable<bool> CustomerNameContainsIncludeAddress;
    TNullable<QString> InternalInfoContains;
    TNullable<QString> PickupDepartmentNumber;
    TNullable<int> PickupDepartmentCustomerId;
    TNullable<QString> OwnerDepartmentNumber;
    TNullable<int> CustomerFromId;
    TNullable<int> CustomerToId;
    TNullable<int> CustomerIdRegisteredAt;
    TNullable<int> CreditNotesForProductOrderId;
    bool IncludeCustomer = false;
    bool IncludeOrderLines = false;
    bool IncludeAddresses = false;
    bool IncludePayments = false;
    bool IncludeShippingPackages = false;
    TNullable<int> OrderTypeId;
    TNullable<bool> IsOrderStatusPickupListPrinted;
    TNullable<bool> IsOrderStatusPacked;
    TNullable<bool> IsOrderStatusEffected;
    TNullable<bool> IsOrderStatusInvoiced;
    TNullable<bool> IsOrderStatusJournaled;
    TNullable<bool> IsOrderStatusSentToAccounting;
    TNullable<bool> IsOrderStatusOffer;
    TapiList<int> TypeExIds;
    TapiList<int> ExcludeTypeExIds;
    TNullable<int> DtoVersion{4};

    static const auto& Properties()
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
};
extern template class TapiMessage<TapiProductOrderQueryRequest>;
using IapiProductOrderQueryRequest = std::shared_ptr<TapiProductOrderQueryRequest>;

// The reply of every order query.
struct TapiProductOrderQueryResponse final : TapiMessage<TapiProductOrderQueryResponse>
{
    TapiList<IapiProductOrderDto> Orders;

    static const auto& Properties()
    {
        using M = TapiProductOrderQueryResponse;
        static const auto properties = std::tuple{
            ApiProperty("Orders", &M::Orders),
        };
        return properties;
    }
};
extern template class TapiMessage<TapiProductOrderQueryResponse>;
using IapiProductOrderQueryResponse = std::shared_ptr<TapiProductOrderQueryResponse>;

// The body of "ProductOrder/ClickAndCollectOrderQuery".
struct TapiClickAndCollectOrderQueryRequest final : TapiMessage<TapiClickAndCollectOrderQueryRequest>
{
    TNullable<QString> DepartmentNumber;
    TNullable<QString> CashpointNumber;
    bool UnPaidOnly = false;
    bool IncludeCustomer = false;
    bool IncludeOrderLines = false;
    bool IncludeAddresses = false;
    bool IncludePayments = false;
    bool IncludeShippingPackages = false;
    TNullable<int> DtoVersion{0};

    static const auto& Properties()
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
};
extern template class TapiMessage<TapiClickAndCollectOrderQueryRequest>;
using IapiClickAndCollectOrderQueryRequest = std::shared_ptr<TapiClickAndCollectOrderQueryRequest>;

// The body of "ProductOrder/CustomerOrderQuery".
struct TapiCustomerOrderQueryRequest final : TapiMessage<TapiCustomerOrderQueryRequest>
{
    TNullable<int> ProductOrderId;
    TNullable<QString> CustomerNameContains;
    TNullable<QString> DepartmentNumber;
    TNullable<QString> CashpointNumber;
    bool IncludeCustomer = false;
    bool IncludeOrderLines = false;
    bool IncludeAddresses = false;
    bool IncludePayments = false;
    bool IncludeShippingPackages = false;
    TNullable<int> DtoVersion{0};

    static const auto& Properties()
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
};
extern template class TapiMessage<TapiCustomerOrderQueryRequest>;
using IapiCustomerOrderQueryRequest = std::shared_ptr<TapiCustomerOrderQueryRequest>;

// The body of "ProductOrder/ShopInShopUnpaidQuery"; it has no IncludePayments.
struct TapiShopInShopUnpaidOrderQueryRequest final : TapiMessage<TapiShopInShopUnpaidOrderQueryRequest>
{
    TNullable<int> ProductOrderId;
    TNullable<QString> DepartmentNumber;
    TNullable<QString> CashpointNumber;
    TNullable<QString> CustomerNameContains;
    bool IncludeCustomer = false;
    bool IncludeOrderLines = false;
    bool IncludeAddresses = false;
    bool IncludeShippingPackages = false;
    TNullable<int> DtoVersion{0};

    static const auto& Properties()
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
};
extern template class TapiMessage<TapiShopInShopUnpaidOrderQueryRequest>;
using IapiShopInShopUnpaidOrderQueryRequest = std::shared_ptr<TapiShopInShopUnpaidOrderQueryRequest>;

// The body of "ProductOrder/GetRelatedOrders".
struct TapiProductOrderRelationQueryRequest final : TapiMessage<TapiProductOrderRelationQueryRequest>
{
    int ProductOrderId = 0;
    TNullable<int> DtoVersion{0};

    static const auto& Properties()
    {
        using M = TapiProductOrderRelationQueryRequest;
        static const auto properties = std::tuple{
            ApiProperty("ProductOrderId", &M::ProductOrderId),
            ApiProperty("DtoVersion", &M::DtoVersion),
        };
        return properties;
    }
};
extern template class TapiMessage<TapiProductOrderRelationQueryRequest>;
using IapiProductOrderRelationQueryRequest = std::shared_ptr<TapiProductOrderRelationQueryRequest>;

// One relation between two orders.
struct TapiProductOrderRelationDto final : TapiMessage<TapiProductOrderRelationDto>
{
    int TypeId = 0;
    TNullable<QString> TypeName;
    int OrderId1 = 0;
    int OrderId2 = 0;
    TNullable<int> DtoVersion{1};

    static const auto& Properties()
    {
        using M = TapiProductOrderRelationDto;
        static const auto properties = std::tuple{
            ApiProperty("TypeId", &M::TypeId),         ApiProperty("TypeName", &M::TypeName),
            ApiProperty("OrderId1", &M::OrderId1),     ApiProperty("OrderId2", &M::OrderId2),
            ApiProperty("DtoVersion", &M::DtoVersion),
        };
        return properties;
    }
};
extern template class TapiMessage<TapiProductOrderRelationDto>;
using IapiProductOrderRelationDto = std::shared_ptr<TapiProductOrderRelationDto>;

// The reply of "ProductOrder/GetRelatedOrders".
struct TapiProductOrderRelationQueryResponse final : TapiMessage<TapiProductOrderRelationQueryResponse>
{
    TapiList<IapiProductOrderRelationDto> OrderRelations;

    static const auto& Properties()
    {
        using M = TapiProductOrderRelationQueryResponse;
        static const auto properties = std::tuple{
            ApiProperty("OrderRelations", &M::OrderRelations),
        };
        return properties;
    }
};
extern template class TapiMessage<TapiProductOrderRelationQueryResponse>;
using IapiProductOrderRelationQueryResponse = std::shared_ptr<TapiProductOrderRelationQueryResponse>;

// The body of "ProductOrder/ClickAndCollectStatusQuery".
struct TapiClickAndCollectStatusQueryRequest final : TapiMessage<TapiClickAndCollectStatusQueryRequest>
{
    int CustomerPickupId = 0;

    static const auto& Properties()
    {
        using M = TapiClickAndCollectStatusQueryRequest;
        static const auto properties = std::tuple{
            ApiProperty("CustomerPickupId", &M::CustomerPickupId),
        };
        return properties;
    }
};
extern template class TapiMessage<TapiClickAndCollectStatusQueryRequest>;
using IapiClickAndCollectStatusQueryRequest = std::shared_ptr<TapiClickAndCollectStatusQueryRequest>;

// The reply of "ProductOrder/ClickAndCollectStatusQuery".
struct TapiClickAndCollectStatusQueryResponse final : TapiMessage<TapiClickAndCollectStatusQueryResponse>
{
    int OrderCount = 0;
    TNullable<QDateTime> LastOrderDate;
    int DepartmentCustomerId = 0;

    static const auto& Properties()
    {
        using M = TapiClickAndCollectStatusQueryResponse;
        static const auto properties = std::tuple{
            ApiProperty("OrderCount", &M::OrderCount),
            ApiProperty("LastOrderDate", &M::LastOrderDate),
            ApiProperty("DepartmentCustomerId", &M::DepartmentCustomerId),
        };
        return properties;
    }
};
extern template class TapiMessage<TapiClickAndCollectStatusQueryResponse>;
using IapiClickAndCollectStatusQueryResponse = std::shared_ptr<TapiClickAndCollectStatusQueryResponse>;

// Bodies that the back office defines and the till never fills.
using IapiClickAndCollectCompleteCancellationQueryRequest =
    std::shared_ptr<TapiOpaqueRequest<struct TapiClickAndCollectCompleteCancellationQueryRequestTag>>;
using IapiCollectInShopOrderQueryRequest =
    std::shared_ptr<TapiOpaqueRequest<struct TapiCollectInShopOrderQueryRequestTag>>;
