#pragma once

#include "backoffice/client/ApiCallbacks.h"

#include <QString>

// What every request needs to reach the back office; copied into each client and each request, so that a
// request shares its settings with nothing.
struct TapiClientSettings
{
    // Longer than every caller's wait with its grace, so those waits keep their own "Timeout"; it bounds
    // the requests that nobody waits for and the wait behind the dialog.
    static constexpr int DefaultDeadlineMs = 120000;
    // Far above any reply the till asks for, far below what would exhaust a till's memory once parsed.
    static constexpr qint64 DefaultMaxReplyBytes = 8 * 1024 * 1024;

    // Used exactly as configured: a working address ends with "/".
    QString BaseUrl;
    // The till's own credentials, sent as HTTP basic authentication on every request.
    QString Username;
    QString Password;
    TApiLogCallback Log;
    // The whole exchange, from connecting to the last byte of the reply, ends by then.
    int DeadlineMs = DefaultDeadlineMs;
    // A longer reply body is refused as soon as it says so or grows past this.
    qint64 MaxReplyBytes = DefaultMaxReplyBytes;
};
