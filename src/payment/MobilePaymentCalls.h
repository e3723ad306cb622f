#pragma once

#include "frame/Exception.h"
#include "paymentservice/PaymentClientSettings.h"

#include <QString>

class IniAccess;

// The payment service as a provider's ini section gives it: "URL", "Username", "Password", and the waits
// "WaitMilliseconds", "CaptureWaitMilliseconds" and "GraceMilliseconds", which a till on a slow line (or a
// test) may set; where a key is missing the default stands.
paymentservice::TpaymentClientSettings MobilePaymentSettings(const IniAccess& ini, const QString& section);

// The reply of one call, or, when the wait gave none, why.
template <class Reply> struct ServiceAnswer
{
    Reply reply;
    QString cause;
    // Of a reply refused for its HTTP status; 0 for an envelope or no reply at all.
    int httpStatus = 0;

    // The service answered with its envelope (whatever its status).
    bool answered() const { return bool(reply); }
    int statusCode() const { return reply ? reply->StatusCode : 0; }
    bool succeeded() const { return reply && reply->StatusCode == 200; }
};

// Waits for the request; a wait that raised (time-out, transport, a reply that was not one) gives its text
// instead of the reply. The caller frees the thread afterwards, before any further call about the same
// payment, so that a late reply is finished with before the service is asked again.
template <class Thread>
auto AwaitServiceAnswer(Thread& thread, int timeoutMs) -> ServiceAnswer<decltype(thread.ApiResult())>
{
    try {
        auto reply = thread.WaitForResultWithProcessMessages(timeoutMs);
        if (reply)
            return {reply, QString(), 0};
    } catch (const Exception& e) {
        return {{}, e.message(), thread.HttpStatus()};
    }
    return {{}, QStringLiteral("Ukjent feil"), 0};
}

// The service could not tell whether the money moved: the clerk is to look at the customer's payment.
[[noreturn]] void RaiseUnknownPaymentState(const QString& orderId);
