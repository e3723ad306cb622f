/*
 * Answers ProductOrder requests from orders kept in memory as JSON. answer() picks a branch by the
 * operation's name and works on orders_, partly through helpers that scan for an order's "id".
 * Credit notes are ordinary entries of orders_; credits_ holds only the references that tie them
 * to an order. Objects are copied out on reading, so a change counts only once replace() puts it
 * back.
 */
#include "ProductOrderBook.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QByteArray compact(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace

void ProductOrderBook::add(const QJsonArray& orders)
{
    held_ = true;
    for (const QJsonValue& order : orders)
        orders_.append(order);
}

QJsonObject ProductOrderBook::created(QJsonObject order)
{
    const int id = 60001 + created_++;
    order.insert(QStringLiteral("id"), id);
    QJsonArray lines = order.value(QStringLiteral("orderLines")).toArray();
    for (int i = 0; i < lines.size(); ++i) {
        QJsonObject line = lines.at(i).toObject();
        line.insert(QStringLiteral("id"), 700001 + createdLines_++);
        line.insert(QStringLiteral("orderId"), id);
        lines.replace(i, line);
    }
    order.insert(QStringLiteral("orderLines"), lines);
    orders_.append(order);
    return order;
}

// 0 means no filter. toInt() also yields 0 for a missing value, so a query without a number
// returns the whole book.
QJsonArray ProductOrderBook::found(int productOrderId) const
{
    QJsonArray found;
    for (const QJsonValue& order : orders_)
        if (productOrderId == 0 || order.toObject().value(QStringLiteral("id")).toInt() == productOrderId)
            found.append(order);
    return found;
}

// An undefined effected takes pending and effected notes alike. Otherwise status 4 to 63 counts as
// effected: 4 matches true, while 0 (also read from a missing statusId) and 64 match false.
QJsonArray ProductOrderBook::creditNotes(int productOrderId, const QJsonValue& effected) const
{
    QJsonArray notes;
    for (const QJsonValue& reference : credits_) {
        if (reference.toObject().value(QStringLiteral("orderId")).toInt() != productOrderId)
            continue;
        for (const QJsonValue& note :
             found(reference.toObject().value(QStringLiteral("creditOrderId")).toInt())) {
            const int status = note.toObject().value(QStringLiteral("statusId")).toInt();
            if (effected.isUndefined() || effected.toBool() == (status >= 4 && status < 64))
                notes.append(note);
        }
    }
    return notes;
}

// Changes each entry with the number and does nothing when there is none, so callers check found()
// first. The invoice number derives from the order's: 9001 gives 99001.
void ProductOrderBook::setStatus(int productOrderId, int statusId, bool invoice)
{
    for (int i = 0; i < orders_.size(); ++i) {
        QJsonObject order = orders_.at(i).toObject();
        if (order.value(QStringLiteral("id")).toInt() != productOrderId)
            continue;
        order.insert(QStringLiteral("statusId"), statusId);
        if (invoice) {
            order.insert(QStringLiteral("invoiceId"), 90000 + productOrderId);
            order.insert(QStringLiteral("invoiceDate"), QStringLiteral("2026-03-05T13:30:00Z"));
            order.insert(QStringLiteral("dueDate"), QStringLiteral("2026-03-19T00:00:00+01:00"));
        }
        orders_.replace(i, order);
    }
}

// A body that is not a JSON object is read as an empty one. False also comes back when a change
// names an order that is not held.
bool ProductOrderBook::answer(const QString& operation, const QUrlQuery& query, const QByteArray& body,
                              QByteArray* reply)
{
    const QJsonObject request = QJsonDocument::fromJson(body).object();
    if (operation == QLatin1String("ProductOrder/Query")) {
        // The credit-note filter wins over the list, and the list over the single number. An empty
        // list finds nothing, whereas a request with none of the three finds all orders.
        const QJsonValue creditsOf = request.value(QStringLiteral("creditNotesForProductOrderId"));
        const QJsonValue ids = request.value(QStringLiteral("productOrderIds"));
        QJsonArray orders;
        if (!creditsOf.isUndefined())
            orders = creditNotes(creditsOf.toInt(), request.value(QStringLiteral("isOrderStatusEffected")));
        else if (ids.isArray())
            for (const QJsonValue& id : ids.toArray())
                for (const QJsonValue& order : found(id.toInt()))
                    orders.append(order);
        else
            orders = found(request.value(QStringLiteral("productOrderId")).toInt());
        *reply = compact({{QStringLiteral("orders"), orders}});
        return true;
    }
    if (operation == QLatin1String("ProductOrder/Create")) {
        // A new order gets the next number of the book, and each of its lines a number of its own.
        QJsonObject created = request;
        const int id = 9001 + createdOrders_++;
        created.insert(QStringLiteral("id"), id);
        QJsonArray lines = created.value(QStringLiteral("orderLines")).toArray();
        for (int i = 0; i < lines.size(); ++i) {
            // Line numbers derive from the order's: 9001 gives 90010, 90011 and so on. Up to ten
            // lines an order, they cannot meet those of 9002, which start at 90020.
            QJsonObject line = lines.at(i).toObject();
            line.insert(QStringLiteral("id"), id * 10 + i);
            line.insert(QStringLiteral("orderId"), id);
            lines.replace(i, line);
        }
        created.insert(QStringLiteral("orderLines"), lines);
        orders_.append(created);
        *reply = compact(created);
        return true;
    }
    if (operation == QLatin1String("ProductOrder/CreateCreditReference")) {
        // Stored unchecked; creditNotes() resolves both numbers at query time, so the note itself
        // may be added later.
        credits_.append(request);
        *reply = body;
        return true;
    }
    if (operation == QLatin1String("ProductOrder/UpdateStatus")) {
        const int id = request.value(QStringLiteral("productOrderId")).toInt();
        const QJsonArray orders = found(id);
        if (orders.isEmpty())
            return false;
        int status = orders.first().toObject().value(QStringLiteral("statusId")).toInt();
        // Effecting only raises a status: 0 becomes 4, but 8 stays 8. In the reply 4 counts as
        // effected only, 8 as effected and invoiced, 64 as neither.
        if (request.value(QStringLiteral("isEffected")).toBool() && status < 4)
            status = 4;
        setStatus(id, status, false);
        *reply = compact({{QStringLiteral("productOrderId"), id},
                          {QStringLiteral("statusId"), status},
                          {QStringLiteral("isEffected"), status >= 4 && status < 64},
                          {QStringLiteral("isInvoiced"), status >= 8 && status < 64}});
        return true;
    }
    if (operation == QLatin1String("ProductOrder/CreateFromPOS")) {
        *reply = compact(created(request));
        return true;
    }
    if (operation == QLatin1String("ProductOrder/UpdateFromPOS")) {
        const int id = request.value(QStringLiteral("id")).toInt();
        // The request replaces the stored order whole, so fields it leaves out are gone.
        for (int i = 0; i < orders_.size(); ++i)
            if (orders_.at(i).toObject().value(QStringLiteral("id")).toInt() == id)
                orders_.replace(i, request);
        *reply = body;
        return !found(id).isEmpty();
    }
    if (operation == QLatin1String("ProductOrder/AddPosPayment")) {
        const int id = request.value(QStringLiteral("productOrderId")).toInt();
        for (int i = 0; i < orders_.size(); ++i) {
            QJsonObject order = orders_.at(i).toObject();
            if (order.value(QStringLiteral("id")).toInt() != id)
                continue;
            // The count before appending numbers the payment within its order: the first gets
            // 70000, the second 70001.
            QJsonArray payments = order.value(QStringLiteral("payments")).toArray();
            payments.append(
                QJsonObject{{QStringLiteral("id"), 70000 + int(payments.size())},
                            {QStringLiteral("orderId"), id},
                            {QStringLiteral("status"), 1},
                            {QStringLiteral("amount"), request.value(QStringLiteral("amount"))},
                            {QStringLiteral("confirmedAmount"), request.value(QStringLiteral("amount"))},
                            {QStringLiteral("inserted"), QStringLiteral("2026-03-05T10:00:00Z")},
                            {QStringLiteral("notes"), request.value(QStringLiteral("notes"))}});
            order.insert(QStringLiteral("payments"), payments);
            orders_.replace(i, order);
            *reply =
                compact({{QStringLiteral("productOrderId"), id},
                         {QStringLiteral("productOrderStatusId"), order.value(QStringLiteral("statusId"))}});
            return true;
        }
        return false;
    }
    if (operation == QLatin1String("ProductOrder/Invoice")) {
        const int id = query.queryItemValue(QStringLiteral("orderId")).toInt();
        if (found(id).isEmpty())
            return false;
        // Must come before the reply is built, so that found() returns the order with its new
        // status and invoice fields.
        setStatus(id, 8, true);
        *reply = compact({{QStringLiteral("orders"), found(id)}});
        return true;
    }
    return false;
}
