#pragma once

#include "backoffice/client/ApiClientSettings.h"
#include "backoffice/client/ApiRequestThread.h"

// The base of the controller clients: each Begin method starts its operation's request with a copy of the
// settings and hands it, running, to the caller. A client holds nothing else and may be used from any
// thread. The Begin methods are defined out of line, so that only the client's own file instantiates the
// request threads and their message readers.
class TapiBaseClient
{
public:
    explicit TapiBaseClient(const TapiClientSettings& settings)
        : fSettings(settings)
    {}

protected:
    template <class Thread, class... Args> TapiThreadPtr<Thread> Begin(Args&&... args) const
    {
        return StartApiRequest<Thread>(fSettings, std::forward<Args>(args)...);
    }

    const TapiClientSettings fSettings;
};
