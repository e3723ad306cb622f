#pragma once

#include "frame/actions/SalesScreenHost.h"
#include "frame/Money.h"
#include "orders/OrderListTables.h"

#include <functional>
#include <optional>
#include <QList>
#include <QString>

class ISaleOrderEntry;
class Prompter;

// The sales the order list opens, as the main window keeps them.
struct OrdersIntoSaleParts
{
    // A numbered, shown sale for the employee (TfrmMain.NewOrder); null when refused.
    std::function<ISalesScreen*(const QString& An_Id, const QString& An_Navn, bool orderPaymentMode)>
        newOrder;
    // The same for the employee logged in at the main window.
    std::function<ISalesScreen*(bool orderPaymentMode)> newOrderForLoggedIn;
    // The main window's hidden spare sale; null without one.
    std::function<ISalesScreen*()> spareSale;
    // The order's customer in the shop database's kunde table.
    std::function<void(int Ku_Id, const QString& Ku_Navn)> saveLocalCustomer;
    // IN_BETALING_VA_ID: the product of payments on back-office orders.
    QString paymentProduct;
};

// What the order list hands to a sale: collected click-and-collect orders, a payment or refund on an
// order, and an unpaid shop-in-shop order to finish.
class OrdersIntoSale
{
public:
    OrdersIntoSale(OrdersIntoSaleParts parts, Prompter& prompter);

    // "Hent": the selected orders, in list order, into the sale worked for, or a new one; none when the
    // clerk gave up. The refusals raise.
    ISalesScreen* Collect(ISalesScreen* current, const ListedOrder& focused,
                          const QList<ListedOrder>& selected, const OrderListTables& tables,
                          const QString& An_Id, const QString& An_Navn);
    // "Betaling": a line of the payment product for the amount (below or at 0 a refund) on the order.
    ISalesScreen* AddOrderPaymentLine(ISalesScreen* current, const ListedOrder& order, Money amount,
                                      const QString& An_Id, const QString& An_Navn);
    // "Fullfør ordre": true when a sale with a clerk took the order up.
    bool FinishOrder(int Or_Id);

    // The payment product's line for the amount on the order.
    static ReceiptHeadValues PaymentLine(const QString& paymentProduct, int Or_Id, Money amount);
    // What was paid ahead on a collected order, taken off the sale, so that the sale charges what the
    // back office is told is still owed.
    static ReceiptHeadValues PaidAheadLine(const QString& paymentProduct, int Or_Id, Money paid);
    // The line of a collected order: picked quantity once picked, at the order's price, set by hand.
    static ReceiptHeadValues CollectedLine(const ListedOrder& order, const ListedOrderLine& line,
                                           std::optional<Money> veilPris, std::optional<Money> gjeldendePris);
    // Ends the collection quietly when the clerk does not go on; refuses orders of different customers.
    bool ConfirmSeveralOrders(const QList<ListedOrder>& selected);

private:
    static ISaleOrderEntry& entryOf(ISalesScreen& sale);
    // Refuses while the settings row names no payment product.
    void checkPaymentProduct() const;
    ISalesScreen& saleFor(ISalesScreen* current, const QString& An_Id, const QString& An_Navn);

    OrdersIntoSaleParts parts_;
    Prompter& prompter_;
};
