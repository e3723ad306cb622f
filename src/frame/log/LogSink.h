#pragma once

#include "frame/log/LogEntry.h"

#include <memory>

// A destination of log events.
class ILogSink
{
public:
    virtual ~ILogSink() = default;
    virtual void Write(const ILogEntryPtr& entry) = 0;
    // Lets the sink finish what it was given.
    virtual void SyncAndClose() = 0;
    // Gives up what the sink is doing now and everything it is given from now on; any thread may call it.
    virtual void Abandon() {}
};

using ILogSinkPtr = std::shared_ptr<ILogSink>;
