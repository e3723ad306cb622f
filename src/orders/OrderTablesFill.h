#pragma once

#include "backoffice/model/ProductOrderHistoryMessages.h"
#include "backoffice/model/ProductOrderQueryMessages.h"
#include "orders/OrderListTables.h"

#include <functional>
#include <QDate>

// What decides which orders a list type shows.
struct OrderListSettings
{
    bool ShowCustomerOrders = true;
    // Days a handed-out order of types 2 and 3 stays listed.
    int ShowCustomerOrdersDays = 31;
    // The shop's orders go through the web department: a hand-out is its history entry.
    bool PosCustomerOrderViaInternetDepartment = false;
};

// Turns a query's reply and the orders' history into the order list's tables.
class OrderTablesFill
{
public:
    // The unit the currency's rate is given per (1 when unknown).
    using CurrencyUnit = std::function<int(const QString& currencyId)>;

    // Appends the reply's listed orders, in reply order. A missing required value raises; what was
    // appended before it stays.
    static void Fill(OrderListTables& tables, const TapiProductOrderQueryResponse& reply,
                     const QList<IapiProductOrderHistoryDto>& history, int listType,
                     const OrderListSettings& settings, QDate today, const CurrencyUnit& currencyUnit);

    static bool IsOrderShown(const TapiProductOrderDto& order,
                             const QList<IapiProductOrderHistoryDto>& history, int listType,
                             const OrderListSettings& settings, QDate today);
    // The order's notification times and pick mark from the history.
    static void ApplyOrderHistory(ListedOrder& row, const QList<IapiProductOrderHistoryDto>& history);
    // The lines at their currency prices, VAT and discount included.
    static Money CalculateOrderTotal(const TapiProductOrderDto& order);

private:
    static ListedOrder orderRow(const TapiProductOrderDto& order, int listType);
    static ListedOrderLine lineRow(const TapiProductOrderDto& order, const TapiProductOrderLineDto& line,
                                   int currencyUnit);
};
