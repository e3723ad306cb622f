#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QString>
#include <QUrlQuery>

// The product orders the stand-in back office holds, in the back office's shape: "ProductOrder/Query" finds
// them by one number or a list of them, "ProductOrder/UpdateStatus" effects one, "ProductOrder/Invoice"
// invoices it and "ProductOrder/UpdateFromPOS" replaces it, so that what the till reads after a change shows
// the change. "ProductOrder/Create" adds an order with the book's next number (9001 on);
// "ProductOrder/CreateCreditReference" ties a credit note to its order, which the query of an order's credit
// notes then finds, effected or pending.
class ProductOrderBook
{
public:
    void add(const QJsonArray& orders);
    void clear()
    {
        orders_ = QJsonArray();
        credits_ = QJsonArray();
        created_ = 0;
    }
    bool isEmpty() const { return orders_.isEmpty(); }

    // The reply body for the operation; false for an operation the book does not answer.
    bool answer(const QString& operation, const QUrlQuery& query, const QByteArray& body, QByteArray* reply);

private:
    QJsonArray found(int productOrderId) const;
    QJsonArray creditNotes(int productOrderId, const QJsonValue& effected) const;
    void setStatus(int productOrderId, int statusId, bool invoice);

    QJsonArray orders_;
    QJsonArray credits_;
    int created_ = 0;
};
