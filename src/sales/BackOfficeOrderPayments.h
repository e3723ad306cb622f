#pragma once

#include "frame/Money.h"
#include "sales/BackOfficeOrderService.h"

#include <functional>
#include <QList>

class Ordre;

// The payments the sale books on back-office orders (the order payment data of the customer-order
// subsystem).
class ILumoraOrderPayments
{
public:
    virtual ~ILumoraOrderPayments() = default;
    virtual void AddPayment(int orderId, Money amount) = 0;
};

// The shop database's copy of a back-office customer.
class ILocalCustomers
{
public:
    virtual ~ILocalCustomers() = default;
    virtual void UpsertLocalCustomer(const IapiCustomerDto& customer) = 0;
};

struct BackOfficeOrderServices
{
    Ordre& ordre;
    IBackOfficeOrderService& api;
    ILumoraOrderPayments& payments;
    ILocalCustomers& customers;
    std::function<void(const QString& line)> log; // the structured log
};

// The receipt's back-office order: loading a shop-in-shop order for payment, its related orders, the
// amounts still owed and the payments booked against them.
class BackOfficeOrderPayments
{
public:
    explicit BackOfficeOrderPayments(BackOfficeOrderServices services);

    void ResumeShopInShopOrder(int Lumora_Or_Id);
    void LoadShopInShopOrder(int Lumora_Or_Id);

    IapiProductOrderDto GetApiOrder(int orderId);
    IapiCustomerDto GetApiCustomer(int customerId);
    IapiProductOrderQueryResponse QueryApiOrders(const QList<int>& orderIds);
    static Money GetApiOrderPaidAmount(const IapiProductOrderDto& order);
    IapiProductOrderQueryResponse GetRelatedOrders(int LumoraOr_Id);

    void AddLumoraOrderPayment(Money amount);
    // Before the payment: refuses an order with nothing to pay or whose amount differs from the receipt's,
    // and keeps what each related order still owes.
    void CheckRelatedOrderPayments();
    // After the payment: books what the check kept, once, so that a paid receipt is never refused here.
    void BookRelatedOrderPayments();
    void SetPosEmployeeIdOnResumeOrders(const QString& An_Id);
    // Before the payment: what each click-and-collect order collected into the sale still owes (its total
    // less what counts as paid), kept for after the payment; the back office's errors raise.
    void CheckClickAndCollectPayments();
    // After the payment: each kept amount that is not 0, booked once.
    void BookClickAndCollectPayments();

private:
    static QList<IapiProductOrderDto> ordersOf(const IapiProductOrderQueryResponse& reply);
    static Money outstandingOf(const IapiProductOrderDto& order);

    BackOfficeOrderServices s_;
    QList<std::pair<int, Money>> toBook_;
    QList<std::pair<int, Money>> collectedToBook_;
};
