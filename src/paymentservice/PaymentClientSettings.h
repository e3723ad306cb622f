#pragma once

#include <QString>

namespace paymentservice {

// Where and as whom the payment service is reached; copied into every client and request.
struct TpaymentClientSettings
{
    // The service's root exactly as configured: the paths are appended to it, so it ends with "/".
    QString BaseUrl;
    QString Username;
    QString Password;
    // Bounds of every exchange, so that a request whose wait gave up still ends: reaching the service and
    // sending the request, then each silence while the reply is read.
    int ConnectTimeoutMs = 15000;
    int ReadTimeoutMs = 30000;
};

} // namespace paymentservice
