#pragma once

#include <QString>
#include <QtGlobal>

namespace paymentservice {

// Where and as whom the payment service is reached, and how long the till waits for it; copied into every
// client and request.
struct TpaymentClientSettings
{
    // Far above any reply the service sends, far below what would exhaust a till's memory once parsed.
    static constexpr qint64 DefaultMaxReplyBytes = 8 * 1024 * 1024;

    // The service's root exactly as configured: the paths are appended to it, so it ends with "/".
    QString BaseUrl;
    QString Username;
    QString Password;
    // What the callers wait for an answer: most operations, and the Klarna capture and refund.
    int WaitMs = 10000;
    int MoneyWaitMs = 30000;
    // How long an exchange may outlast the wait for it. Each exchange, from connecting to the last byte of
    // the reply, ends by its wait plus this: the wait's own "Timeout" comes first, and freeing a request
    // after it is short.
    int GraceMs = 5000;
    // A longer reply body is refused as soon as it says so or grows past this.
    qint64 MaxReplyBytes = DefaultMaxReplyBytes;
};

} // namespace paymentservice
