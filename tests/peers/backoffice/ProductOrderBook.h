#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QUrlQuery>

// The product orders the stand-in back office holds, in the back office's shape: "ProductOrder/Query" finds
// them by one number or a list of them, "ProductOrder/UpdateStatus" effects one, "ProductOrder/Invoice"
// invoices it, "ProductOrder/CreateFromPOS" numbers a new one (60001 on, its lines 700001 on) and keeps it
// and "ProductOrder/UpdateFromPOS" replaces it, so that what the till reads after a change shows the change.
// "ProductOrder/Create" adds an order with the book's next number (9001 on);
// "ProductOrder/CreateCreditReference" ties a credit note to its order, which the query of an order's credit
// notes then finds, effected or pending.
class ProductOrderBook
{
public:
    // From the first add on, even of none, the book answers.
    void add(const QJsonArray& orders);
    void clear()
    {
        orders_ = QJsonArray();
        held_ = false;
        created_ = 0;
        createdLines_ = 0;
        credits_ = QJsonArray();
        createdOrders_ = 0;
    }
    bool isHeld() const { return held_; }
    const QJsonArray& orders() const { return orders_; }
    bool isEmpty() const { return orders_.isEmpty(); }

    // The reply body for the operation; false for an operation the book does not answer.
    bool answer(const QString& operation, const QUrlQuery& query, const QByteArray& body, QByteArray* reply);

private:
    QJsonArray found(int productOrderId) const;
    QJsonArray creditNotes(int productOrderId, const QJsonValue& effected) const;
    void setStatus(int productOrderId, int statusId, bool invoice);

    QJsonObject created(QJsonObject order);

    QJsonArray orders_;
    bool held_ = false;
    int created_ = 0;
    int createdLines_ = 0;
    QJsonArray credits_;
    int createdOrders_ = 0;
};
