#pragma once

#include "backoffice/client/ApiClientSettings.h"
#include "backoffice/client/ApiUrl.h"

#include <QByteArray>
#include <QMutex>

class QNetworkReply;

// The HTTP side of one request: basic authentication with the till's credentials, JSON headers, TLS 1.2
// with the server's certificate and host name verified for https addresses, one connection per exchange.
// The exchanges run on the request's worker, which waits in an event loop of its own; only
// CloseConnection comes from other threads.
class TapiHttpClient
{
public:
    explicit TapiHttpClient(const TapiClientSettings& settings);
    TapiHttpClient(const TapiHttpClient&) = delete;
    TapiHttpClient& operator=(const TapiHttpClient&) = delete;

    // The reply body as UTF-8; empty for an empty reply. A failure of the connection, of TLS, an HTTP status
    // outside 200-299, an exchange past its deadline or a body past its size raises with its text.
    QByteArray Get(const TapiUrl& url);
    QByteArray Post(const TapiUrl& url, const QByteArray& body);
    QByteArray Put(const TapiUrl& url, const QByteArray& body);
    QByteArray Delete(const TapiUrl& url);

    // Any thread: ends the exchange in flight at once and makes every later one fail before it starts.
    void CloseConnection();

private:
    enum class Verb
    {
        Get,
        Post,
        Put,
        Delete
    };
    // Why the exchange itself stopped a reply.
    enum class Stop
    {
        None,
        Deadline,
        TooLarge
    };
    QByteArray send(Verb verb, const TapiUrl& url, const QByteArray& body);
    QByteArray replyBody(QNetworkReply& reply, Stop stop, QByteArray body) const;
    bool closed() const;

    const QString username_;
    const QString password_;
    const int deadlineMs_;
    const qint64 maxReplyBytes_;

    mutable QMutex mutex_;
    QNetworkReply* reply_ = nullptr;
    bool closed_ = false;
};
