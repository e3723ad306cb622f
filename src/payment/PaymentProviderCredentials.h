#pragma once

#include "backoffice/client/ApiClientSettings.h"

#include <optional>
#include <QString>

// The user name and password the back office keeps for one payment provider.
struct PaymentProviderCredentials
{
    QString Username;
    QString Password;

    // Asked of the back office with the events running; none when no reply came within the time or the
    // reply names no provider, so that the till's own settings stay in use.
    static std::optional<PaymentProviderCredentials> Fetch(const TapiClientSettings& settings, int providerId,
                                                           int timeoutMs = 30000);
};
