#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QUrlQuery>

// What the stand-in payment service does with a Klarna request: the orders created, the hosted-payment-page
// sessions on them and how their state moves on, captures and refunds. Not thread-safe; the peer guards it.
class KlarnaServicePlay
{
public:
    struct Order
    {
        QJsonObject posted; // the checkout order as the till sent it
        int amount = 0;
        int captured = 0;
        int refunded = 0;
        bool cancelled = false;
    };
    struct Session
    {
        QString orderId;
        int polls = 0;
        bool disabled = false;
    };

    // The session's state at each poll, the last one kept from then on.
    QList<int> sessionStates{0, 2, 4};

    // The reply body of an operation below "klarna/v3/" or "klarnahostedpaymentpage/v1/".
    QByteArray answer(const QString& path, const QUrlQuery& query, const QByteArray& body);

    // A created order the customer has paid, for a refund.
    void addCapturedOrder(const QString& orderId, int amount);

    QMap<QString, Order> orders;     // by Klarna's order id
    QMap<QString, Session> sessions; // by session id

private:
    QByteArray orderAnswer(const QString& operation, const QUrlQuery& query, const QByteArray& body);
    QByteArray sessionAnswer(const QString& operation, const QUrlQuery& query);
};
