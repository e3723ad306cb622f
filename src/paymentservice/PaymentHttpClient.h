#pragma once

#include "frame/Exception.h"
#include "paymentservice/PaymentClientSettings.h"

#include <QByteArray>
#include <QString>

namespace paymentservice {

// A reply refused for its HTTP status: the caller may want the number.
class EPaymentHttpStatus : public Exception
{
public:
    EPaymentHttpStatus(int status, const QString& reason);
    int status() const { return status_; }

private:
    int status_;
};

// The HTTP side of one payment-service request, on the request's own thread: basic authentication sent
// with the request itself, JSON headers, TLS 1.2 or later with the server's chain and host name verified,
// one connection per exchange, one deadline from connecting to the last byte of the reply and a limit on
// its size, so that every exchange ends and none can fill the memory. A plain http address is refused
// unless it names this machine, as the password would travel in clear. It speaks HTTP/1.1 over its own
// socket because a request that may move money must go out once: a connection lost before the reply is an
// error here, never a silent second attempt.
class TpaymentHttpClient
{
public:
    TpaymentHttpClient(const TpaymentClientSettings& settings, int deadlineMs);

    // The reply body as UTF-8 (empty for an empty reply). Only an HTTP/1.x reply with a status of 200-299
    // is one; anything else raises with a text of the till's own (the transport's own text goes to the
    // log): no connection, a lost connection, the deadline, a body past its limit, another status
    // (EPaymentHttpStatus) or bytes that are no HTTP.
    QByteArray Get(const QString& url);
    QByteArray Post(const QString& url, const QByteArray& body);
    QByteArray Put(const QString& url, const QByteArray& body);

    // Raises "Url til api service må begynne med https" for a plain address off this machine.
    static void CheckScheme(const QString& url);

private:
    enum class Verb
    {
        Get,
        Post,
        Put
    };
    QByteArray send(Verb verb, const QString& url, const QByteArray& body);

    const TpaymentClientSettings settings_;
    const int deadlineMs_;
};

} // namespace paymentservice
