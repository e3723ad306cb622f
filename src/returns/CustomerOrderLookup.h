#pragma once

#include "backoffice/model/ProductOrderMessages.h"
#include "returns/CustomerOrderReturnLines.h"

#include <QList>

class TapiWrapper;
namespace db {
class Connection;
}

// A customer order being returned, with the orders related to it, as the back office gives them.
struct LoadedCustomerOrder
{
    QList<IapiProductOrderDto> Orders;
    IapiProductOrderDto origin;
    QString Ku_Navn;
    CustomerOrderReturnLines lines;
};

// Finds a customer order and its related orders in the back office, and the credit notes effected and
// pending on them. A missing value the return cannot do without raises; each call waits 30 seconds at most.
class CustomerOrderLookup
{
public:
    CustomerOrderLookup(const TapiWrapper& api, db::Connection& shop);

    // None when the order is not found.
    std::optional<LoadedCustomerOrder> find(int orderId) const;
    // The rows of the order's lines, nothing counted or returned yet.
    static QList<OrderReturnRow> rowsOf(const TapiProductOrderDto& order);
    // The order's effected credit notes deducted and its pending ones announced, on the rows of rowsOrderId
    // (0: the first row of the product, whatever its order).
    void applyCreditNotes(int orderId, int rowsOrderId, CustomerOrderReturnLines& lines) const;

private:
    QList<int> relatedIds(int orderId) const;
    QList<IapiProductOrderDto> creditNotes(int orderId, bool effected) const;
    QString reasonName(int reasonId) const;

    const TapiWrapper& api_;
    db::Connection& shop_;
};
