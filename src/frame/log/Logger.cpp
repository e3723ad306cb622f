/*
 * Sends log events to the registered sinks on the calling thread. The calls named after a level
 * meet in the Log overload that builds an entry with the logger's clock, and that one passes it to
 * the overload that adds the shared properties and writes to the sinks. FLock guards the sink and
 * property lists and is held only while they are read or changed. Sinks are called through copies
 * of the list, after the lock is let go.
 */
#include "frame/log/Logger.h"

#include "frame/log/LogValue.h"

#include <nlohmann/json.hpp>

TLogger::TLogger(const Clock& clock)
    : clock_(clock)
{}

TLogger::~TLogger()
{
    // Done in the body because the lock and both lists are destroyed only after it has run.
    ClearSinks();
}

void TLogger::AddSink(const ILogSinkPtr& sink)
{
    // Null is turned away here, so the loops over the sinks can call through each pointer
    // unchecked.
    if (!sink)
        return;
    QMutexLocker lock(&FLock);
    FSinks.append(sink);
}

void TLogger::ClearSinks()
{
    // Must come before the swap: SyncAndClose walks FSinks and would find nothing to finish
    // afterwards.
    SyncAndClose();
    QList<ILogSinkPtr> released;
    {
        QMutexLocker lock(&FLock);
        released.swap(FSinks);
    }
    // A queued sink stops its writer when released; that happens outside the lock, so loggers on other
    // threads are not held up meanwhile.
    released.clear();
}

TLogger& TLogger::WithProperty(const QString& name, const TJsonValue& value)
{
    QMutexLocker lock(&FLock);
    // Setting "Tenant" to "A" and later to "B" leaves one property, in its first place, with the
    // value "B". The search and the append share one lock, so two threads cannot both add the same
    // name.
    for (TLogArgument& property : FArguments) {
        if (property.Name == name) {
            property.Value = TLogValue(value);
            return *this;
        }
    }
    FArguments.append({name, TLogValue(value), -1, 0});
    return *this;
}

TLogger& TLogger::WithProperty(const QString& name, const QVariant& value)
{
    return WithProperty(name, LogJson::fromVariant(value));
}

TLogger& TLogger::WithProperty(const QString& name, const QObject* value)
{
    return WithProperty(name, LogJson::fromObject(value));
}

QList<ILogSinkPtr> TLogger::currentSinks() const
{
    QMutexLocker lock(&FLock);
    // The copy shares ownership, so a sink that ClearSinks removes meanwhile lives on until the
    // caller's list is gone.
    return FSinks;
}

void TLogger::Log(const ILogEntryPtr& entry)
{
    if (!entry)
        return;
    QList<ILogSinkPtr> sinks;
    QList<TLogArgument> properties;
    {
        // Both lists are copied in one go. The lock is not recursive: a sink that logged through
        // this logger from its Write would block for ever if it were still held.
        QMutexLocker lock(&FLock);
        sinks = FSinks;
        properties = FArguments;
    }
    // Added once, before the first sink, because all sinks receive the same entry object.
    for (const TLogArgument& property : properties)
        entry->AddArgument(property);
    for (const ILogSinkPtr& sink : sinks) {
        try {
            sink->Write(entry);
        } catch (...) {
            // A failing sink must neither reach the caller nor keep the event from the next sink.
        }
    }
}

// E is null for an event without an exception, as the overloads that take no exception pass it.
void TLogger::Log(TLogLevel level, const std::exception* E, const QString& Template, const TLogValues& args)
{
    Log(TLogEntry::Create(level, E, Template, args, clock_));
}

void TLogger::LogDebug(const QString& Template)
{
    Log(llDebug, nullptr, Template);
}
void TLogger::LogDebug(const QString& Template, const TLogValues& args)
{
    Log(llDebug, nullptr, Template, args);
}
void TLogger::LogDebug(const std::exception& E, const QString& Template, const TLogValues& args)
{
    Log(llDebug, &E, Template, args);
}
void TLogger::LogDebug(const std::exception& E, const QString& Template)
{
    Log(llDebug, &E, Template);
}

void TLogger::LogInformation(const QString& Template)
{
    Log(llInformation, nullptr, Template);
}
void TLogger::LogInformation(const QString& Template, const TLogValues& args)
{
    Log(llInformation, nullptr, Template, args);
}
void TLogger::LogInformation(const std::exception& E, const QString& Template, const TLogValues& args)
{
    Log(llInformation, &E, Template, args);
}
void TLogger::LogInformation(const std::exception& E, const QString& Template)
{
    Log(llInformation, &E, Template);
}

void TLogger::LogWarning(const QString& Template)
{
    Log(llWarning, nullptr, Template);
}
void TLogger::LogWarning(const QString& Template, const TLogValues& args)
{
    Log(llWarning, nullptr, Template, args);
}
void TLogger::LogWarning(const std::exception& E, const QString& Template, const TLogValues& args)
{
    Log(llWarning, &E, Template, args);
}
void TLogger::LogWarning(const std::exception& E, const QString& Template)
{
    Log(llWarning, &E, Template);
}

void TLogger::LogError(const QString& Template)
{
    Log(llError, nullptr, Template);
}
void TLogger::LogError(const QString& Template, const TLogValues& args)
{
    Log(llError, nullptr, Template, args);
}
void TLogger::LogError(const std::exception& E, const QString& Template, const TLogValues& args)
{
    Log(llError, &E, Template, args);
}
void TLogger::LogError(const std::exception& E, const QString& Template)
{
    Log(llError, &E, Template);
}

void TLogger::SyncAndClose()
{
    // Goes through a copy with the lock free, since a queued sink may wait here for its writer
    // while other threads go on logging.
    for (const ILogSinkPtr& sink : currentSinks()) {
        try {
            sink->SyncAndClose();
        } catch (...) {
            // Shutting down goes on for the other sinks.
        }
    }
}

namespace {
// Made during static initialisation, before main, and so destroyed after everything made later.
[[maybe_unused]] TLogger& createdBeforeMain = Logger();
} // namespace

TLogger& Logger()
{
    // Built at the first call, and once only even when threads race for it, as the language
    // guarantees for a local static. Static initialisers in other files can therefore call this
    // whatever their order.
    static TLogger logger;
    return logger;
}
