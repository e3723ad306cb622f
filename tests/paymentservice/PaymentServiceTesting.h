#pragma once

#include "frame/Exception.h"
#include "paymentservice/PaymentClientSettings.h"

// The settings with which the tests reach the stand-in payment service.
inline paymentservice::TpaymentClientSettings PaymentSettingsFor(const QString& baseUrl)
{
    paymentservice::TpaymentClientSettings settings;
    settings.BaseUrl = baseUrl;
    settings.Username = QStringLiteral("till");
    settings.Password = QStringLiteral("secret");
    return settings;
}

// The error a wait raises; empty when it returns.
template <class Thread> QString PaymentFailureOf(Thread& thread, int timeoutMs = 10000)
{
    try {
        thread.WaitForResultWithProcessMessages(timeoutMs);
    } catch (const Exception& e) {
        return e.message();
    }
    return QString();
}
