#pragma once

#include "paymentservice/PaymentClientSettings.h"

#include <QByteArray>
#include <QString>

namespace paymentservice {

// The HTTP side of one payment-service request, on the request's own thread: basic authentication sent
// with the request itself, JSON headers, TLS 1.2 or later with the server's chain and host name verified,
// one connection per exchange, and a connect and a read time-out so that every exchange ends. A plain
// http address is refused unless it names this machine, as the password would travel in clear. It speaks
// HTTP/1.1 over its own socket because a request that may move money must go out once: a connection lost
// before the reply is an error here, never a silent second attempt.
class TpaymentHttpClient
{
public:
    explicit TpaymentHttpClient(const TpaymentClientSettings& settings);

    // The reply body as UTF-8 (empty for an empty reply). A connection or TLS failure, an HTTP status of
    // 400 or above, or a time-out raises with its text.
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
};

} // namespace paymentservice
