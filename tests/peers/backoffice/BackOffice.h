#pragma once

#include "ProductOrderBook.h"

#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QString>

#include <memory>
#include <vector>

class QHttpServerRequest;
class QHttpServerResponder;

// The stand-in back office behind every listener: checks basic authentication, records each request and
// answers from the fixture files (<fixtures>/<Controller>/<Action>.json) or from a reply it was told to
// give for a route. Told to keep orders, it stores every receipt of "ShopOrder/Create" and answers
// "ShopOrder/Query" and "ShopOrder/QueryReturns" (the returns that name a receipt) from what it holds;
// settlements, hours, gift cards and credit notes are then saved as sent and answered back, and the queries
// of settlements and hours find them by number. A told reply of a route still comes first.
class BackOffice : public QObject
{
public:
    // A route's told reply: its status and body after a delay, a connection closed without an answer, no
    // answer at all, or a body that comes slowly or without end:
    //   Trickle: the body with its length, one byte every delayMs;
    //   Stream: the body without a length, ended by closing the connection;
    //   Endless: the body without a length, again and again for as long as the client reads;
    //   Keep: the request is taken as if nothing were told (a booking is made) and its answer never comes.
    struct Reply
    {
        enum class Action
        {
            Answer,
            Drop,
            Hang,
            Trickle,
            Stream,
            Endless,
            Keep
        };
        Action action = Action::Answer;
        int status = 200;
        QByteArray body;
        QByteArray contentType = "application/json; charset=utf-8";
        int delayMs = 0;
    };

    BackOffice(QString fixturesDir, QString user, QString password);

    void handleService(const QHttpServerRequest& request, QHttpServerResponder&& responder,
                       const QString& listener);

    QJsonArray records() const { return records_; }
    // The body bytes that streamed and endless replies have handed to their connections since the reset.
    qint64 streamedBytes() const { return streamedBytes_; }
    void reset();
    // route "*" stands for every route without a reply of its own.
    void setReply(const QString& route, const Reply& reply) { replies_.insert(route, reply); }
    static bool parseReply(const QJsonObject& json, QString* route, Reply* reply);

    // The order book: on or off, receipts put in as if created, and what it holds, in order of arrival.
    void keepOrders(bool keep) { keepOrders_ = keep; }
    void addOrders(const QJsonArray& orders);
    QJsonArray orders() const { return orders_; }
    // The product orders the queries, status updates and invoicing of "ProductOrder" work on.
    ProductOrderBook& productOrders() { return productOrders_; }

private:
    bool authorized(const QHttpServerRequest& request) const;
    Reply replyFor(const QString& route) const;
    void record(const QHttpServerRequest& request, const QString& listener);
    void trickle(QHttpServerResponder&& responder, const Reply& reply);
    void stream(QHttpServerResponder&& responder, const Reply& reply);
    // The order book's answer to the route, when it has one.
    // evenWhenTold: also for a route told to keep its booking.
    bool answerFromOrders(const QString& operation, const QByteArray& body, Reply* reply, bool evenWhenTold);

    const QString fixturesDir_;
    const QByteArray expectedAuthorization_;
    QHash<QString, Reply> replies_;
    QJsonArray records_;
    qint64 streamedBytes_ = 0;
    bool keepOrders_ = false;
    QJsonArray orders_;
    // What the other saves have stored, by controller.
    QHash<QString, QJsonArray> saved_;
    ProductOrderBook productOrders_;
    // Requests whose answer never ends or is still under way; their connections stay open until the client
    // gives up.
    std::vector<std::shared_ptr<QHttpServerResponder>> waiting_;
};
