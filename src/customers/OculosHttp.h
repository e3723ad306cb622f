#pragma once

#include <memory>
#include <QByteArray>
#include <QString>

class QNetworkAccessManager;

// The coupon service's HTTP client: TLS 1.2 or later with the server's certificate checked against the
// system's roots, the connect and read time-outs of the ini file, and cookies kept for its life.
class OculosHttp
{
public:
    struct Reply
    {
        int status = 0;
        QByteArray body;
    };

    OculosHttp(int connectTimeoutMs, int readTimeoutMs);
    ~OculosHttp();

    // Raises for a transport failure or an HTTP error status.
    void Get(const QString& address);
    // Raises for a transport failure only: a SOAP fault comes with an error status and is read.
    Reply PostSoap(const QString& address, const QByteArray& envelope, const QString& soapAction);

private:
    int waitMs_;
    std::unique_ptr<QNetworkAccessManager> network_;
};
