#pragma once

#include "KlarnaServicePlay.h"

#include <QByteArray>
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QUrlQuery>

// What the stand-in payment service does with one request: the Vipps orders, Swish payments and Klarna
// orders it holds, and the reply envelope for each operation. Not thread-safe; the peer guards it.
class PaymentServicePlay
{
public:
    struct VippsOrder
    {
        int amount = 0;
        int polls = 0;
        bool reserved = false;
        bool cancelled = false;
        int captured = 0;
        int refunded = 0;
        QString transactionId;
    };
    struct SwishPayment
    {
        QString id;
        double amount = 0;
        QString phoneNumber;
        QString localOrderId;
        int polls = 0;
        bool cancelled = false;
        bool paid = false;
        QString paymentReference;
    };

    // An order whose customer has already approved it.
    static VippsOrder reservedOrder(int amount)
    {
        VippsOrder order;
        order.amount = amount;
        order.reserved = true;
        return order;
    }

    // How the customers answer: Vipps reserves after that many details polls (0: never), or the customer
    // declines at that poll; Swish is paid after that many polls, or declined.
    int vippsReserveAfterPolls = 1;
    int vippsDeclineAtPoll = 0;
    int swishPaidAfterPolls = 1;
    int swishDeclineAtPoll = 0;

    // The reply body of an operation ("vipps/v2/capturepayment"); an unknown path gives 404 in the
    // envelope's status.
    QByteArray answer(const QString& method, const QString& path, const QUrlQuery& query,
                      const QByteArray& body = {});

    QMap<QString, VippsOrder> vipps;
    QMap<QString, SwishPayment> swish;
    QMap<QString, QJsonObject> swishRefunds;
    KlarnaServicePlay klarna;

private:
    QByteArray vippsAnswer(const QString& operation, const QUrlQuery& query);
    QByteArray swishAnswer(const QString& operation, const QUrlQuery& query);
};
