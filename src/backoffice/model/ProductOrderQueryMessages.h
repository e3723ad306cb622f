/*
 * Defines the requests and replies for looking up orders, their relations and the
 * click-and-collect status. A caller fills a request, and the order queries share one reply type
 * that holds full order messages, which is why the order header is included. Nullable fields are
 * filters that can stay unset, while plain bools and ints have a value from the start. Each type
 * only declares its VisitProperties; the matching properties header holds the field list, and a
 * new member has to be added there too.
 */
#pragma once

#include "backoffice/model/ProductOrderMessages.h"

// The body of "ProductOrder/Query": every filter that is set narrows the result.
struct TapiProductOrderQueryRequest final : TapiMessage<TapiProductOrderQueryRequest>
{
    // Nullable, so that no id at all can be told apart from an id of 0.
    TNullable<int> ProductOrderId;
    TapiList<int> ProductOrderIds;
    TNullable<QDateTime> OrderStartDate;
    TNullable<QDateTime> OrderEndDate;
    TNullable<int> CustomerId;
    TNullable<QString> CustomerNameContains;
    // Being nullable, it keeps "not stated" apart from an explicit no.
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
    // The choice matters to the payment sums: PaidAmount and ConfirmedPaidAmount give zero for an
    // order without a Payments list, and AmountLeftToPay then gives the whole total, even if the
    // customer has paid.
    bool IncludePayments = false;
    bool IncludeShippingPackages = false;
    TNullable<int> OrderTypeId;
    // Each status filter has three states. Unset does not filter, whereas false is a set filter
    // and narrows the result just as true does, so do not assign false to mean "no matter".
    TNullable<bool> IsOrderStatusPickupListPrinted;
    TNullable<bool> IsOrderStatusPacked;
    TNullable<bool> IsOrderStatusEffected;
    TNullable<bool> IsOrderStatusInvoiced;
    TNullable<bool> IsOrderStatusJournaled;
    TNullable<bool> IsOrderStatusSentToAccounting;
    TNullable<bool> IsOrderStatusOffer;
    TapiList<int> TypeExIds;
    // A separate list from TypeExIds, so types can be ruled out without naming all the wanted
    // ones.
    TapiList<int> ExcludeTypeExIds;
    // Preset to 4, so a request made in the usual way carries its version without help from the
    // caller; the other requests in this header that have a version start at 0.
    TNullable<int> DtoVersion{4};

    template <class Visit> static void VisitProperties(Visit&& visit);
};
// Stops including files from generating this class themselves. One source file must hold the
// matching template line without extern, or the program may fail to link.
extern template class TapiMessage<TapiProductOrderQueryRequest>;
using IapiProductOrderQueryRequest = std::shared_ptr<TapiProductOrderQueryRequest>;

// The reply of every order query.
struct TapiProductOrderQueryResponse final : TapiMessage<TapiProductOrderQueryResponse>
{
    // The list and its entries are both pointer-like, so check each level before reading an order,
    // as the payment sums do with their list.
    TapiList<IapiProductOrderDto> Orders;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiProductOrderQueryResponse>;
using IapiProductOrderQueryResponse = std::shared_ptr<TapiProductOrderQueryResponse>;

// The body of "ProductOrder/ClickAndCollectOrderQuery".
struct TapiClickAndCollectOrderQueryRequest final : TapiMessage<TapiClickAndCollectOrderQueryRequest>
{
    TNullable<QString> DepartmentNumber;
    TNullable<QString> CashpointNumber;
    // A plain bool that starts as false: a caller who wants only unpaid orders has to ask for it.
    bool UnPaidOnly = false;
    bool IncludeCustomer = false;
    bool IncludeOrderLines = false;
    bool IncludeAddresses = false;
    bool IncludePayments = false;
    bool IncludeShippingPackages = false;
    TNullable<int> DtoVersion{0};

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiClickAndCollectOrderQueryRequest>;
using IapiClickAndCollectOrderQueryRequest = std::shared_ptr<TapiClickAndCollectOrderQueryRequest>;

// The body of "ProductOrder/CustomerOrderQuery".
struct TapiCustomerOrderQueryRequest final : TapiMessage<TapiCustomerOrderQueryRequest>
{
    // With the name, department and cashpoint below, one of four nullable filters; nothing in this
    // type requires any of them to be set.
    TNullable<int> ProductOrderId;
    TNullable<QString> CustomerNameContains;
    TNullable<QString> DepartmentNumber;
    TNullable<QString> CashpointNumber;
    bool IncludeCustomer = false;
    bool IncludeOrderLines = false;
    bool IncludeAddresses = false;
    // As with the general query, orders that come without payments look wholly unpaid to
    // AmountLeftToPay.
    bool IncludePayments = false;
    bool IncludeShippingPackages = false;
    TNullable<int> DtoVersion{0};

    template <class Visit> static void VisitProperties(Visit&& visit);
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
    // Since payments cannot be asked for here, do not take a missing Payments list in the reply as
    // proof that nothing was paid; AmountLeftToPay would give the full total for such an order.
    bool IncludeShippingPackages = false;
    TNullable<int> DtoVersion{0};

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiShopInShopUnpaidOrderQueryRequest>;
using IapiShopInShopUnpaidOrderQueryRequest = std::shared_ptr<TapiShopInShopUnpaidOrderQueryRequest>;

// The body of "ProductOrder/GetRelatedOrders".
struct TapiProductOrderRelationQueryRequest final : TapiMessage<TapiProductOrderRelationQueryRequest>
{
    // Not nullable, unlike the id in the other queries: a caller who forgets it sends 0 rather
    // than no id.
    int ProductOrderId = 0;
    TNullable<int> DtoVersion{0};

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiProductOrderRelationQueryRequest>;
using IapiProductOrderRelationQueryRequest = std::shared_ptr<TapiProductOrderRelationQueryRequest>;

// One relation between two orders.
struct TapiProductOrderRelationDto final : TapiMessage<TapiProductOrderRelationDto>
{
    int TypeId = 0;
    TNullable<QString> TypeName;
    // The relation names its two orders by id only, so their contents have to be fetched with an
    // order query, for example through ProductOrderIds.
    int OrderId1 = 0;
    int OrderId2 = 0;
    // The relation has its own version, 1, independent of the 0 in the request that asks for it.
    TNullable<int> DtoVersion{1};

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiProductOrderRelationDto>;
using IapiProductOrderRelationDto = std::shared_ptr<TapiProductOrderRelationDto>;

// The reply of "ProductOrder/GetRelatedOrders".
struct TapiProductOrderRelationQueryResponse final : TapiMessage<TapiProductOrderRelationQueryResponse>
{
    // Holds relations rather than orders, so it cannot stand in for TapiProductOrderQueryResponse.
    TapiList<IapiProductOrderRelationDto> OrderRelations;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiProductOrderRelationQueryResponse>;
using IapiProductOrderRelationQueryResponse = std::shared_ptr<TapiProductOrderRelationQueryResponse>;

// The body of "ProductOrder/ClickAndCollectStatusQuery".
struct TapiClickAndCollectStatusQueryRequest final : TapiMessage<TapiClickAndCollectStatusQueryRequest>
{
    // Starts at 0 and has no unset state, so the caller must assign it before sending.
    int CustomerPickupId = 0;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiClickAndCollectStatusQueryRequest>;
using IapiClickAndCollectStatusQueryRequest = std::shared_ptr<TapiClickAndCollectStatusQueryRequest>;

// The reply of "ProductOrder/ClickAndCollectStatusQuery".
struct TapiClickAndCollectStatusQueryResponse final : TapiMessage<TapiClickAndCollectStatusQueryResponse>
{
    int OrderCount = 0;
    // Can be unset while the count beside it always has a value; test it before use, also when
    // OrderCount is above 0.
    TNullable<QDateTime> LastOrderDate;
    int DepartmentCustomerId = 0;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiClickAndCollectStatusQueryResponse>;
using IapiClickAndCollectStatusQueryResponse = std::shared_ptr<TapiClickAndCollectStatusQueryResponse>;

// Bodies that the back office defines and the till never fills.
using IapiClickAndCollectCompleteCancellationQueryRequest =
    std::shared_ptr<TapiOpaqueRequest<struct TapiClickAndCollectCompleteCancellationQueryRequestTag>>;
using IapiCollectInShopOrderQueryRequest =
    std::shared_ptr<TapiOpaqueRequest<struct TapiCollectInShopOrderQueryRequestTag>>;
