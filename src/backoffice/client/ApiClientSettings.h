#pragma once

#include "backoffice/client/ApiCallbacks.h"

#include <QString>

// What every request needs to reach the back office; copied into each client and each request, so that a
// request shares its settings with nothing.
struct TapiClientSettings
{
    // A transfer in which nothing arrives for this long fails, so a back office that stops answering does
    // not hold its request thread for ever.
    static constexpr int DefaultTransferTimeoutMs = 120000;

    // Used exactly as configured: a working address ends with "/".
    QString BaseUrl;
    // The till's own credentials, sent as HTTP basic authentication on every request.
    QString Username;
    QString Password;
    TApiLogCallback Log;
    int TransferTimeoutMs = DefaultTransferTimeoutMs;
};
