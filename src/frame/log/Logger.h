#pragma once

#include "frame/Clock.h"
#include "frame/log/LogSink.h"

#include <QList>
#include <QMutex>

// The structured logger: turns each call into an event, adds the properties given once and hands the event
// to every sink in the order the sinks were added. Any thread may log while start-up adds sinks and
// properties; one lock keeps both lists consistent.
class TLogger
{
public:
    explicit TLogger(const Clock& clock = SystemClock::instance());
    ~TLogger();
    TLogger(const TLogger&) = delete;
    TLogger& operator=(const TLogger&) = delete;

    void AddSink(const ILogSinkPtr& sink);
    // Lets every sink finish, then releases them all.
    void ClearSinks();

    // Adds a property to every later event, or replaces in place the value of the one with this exact name.
    TLogger& WithProperty(const QString& name, const TJsonValue& value);
    TLogger& WithProperty(const QString& name, const QVariant& value);
    TLogger& WithProperty(const QString& name, const QObject* value);
    template <PlainLogValue T> TLogger& WithProperty(const QString& name, const T& value)
    {
        return WithProperty(name, TLogValue(value).json());
    }

    void Log(const ILogEntryPtr& entry);
    void Log(TLogLevel level, const std::exception* E, const QString& Template, const TLogValues& args = {});

    void LogDebug(const QString& Template);
    void LogDebug(const QString& Template, const TLogValues& args);
    void LogDebug(const std::exception& E, const QString& Template, const TLogValues& args);
    void LogDebug(const std::exception& E, const QString& Template);
    void LogInformation(const QString& Template);
    void LogInformation(const QString& Template, const TLogValues& args);
    void LogInformation(const std::exception& E, const QString& Template, const TLogValues& args);
    void LogInformation(const std::exception& E, const QString& Template);
    void LogWarning(const QString& Template);
    void LogWarning(const QString& Template, const TLogValues& args);
    void LogWarning(const std::exception& E, const QString& Template, const TLogValues& args);
    void LogWarning(const std::exception& E, const QString& Template);
    void LogError(const QString& Template);
    void LogError(const QString& Template, const TLogValues& args);
    void LogError(const std::exception& E, const QString& Template, const TLogValues& args);
    void LogError(const std::exception& E, const QString& Template);

    // Lets every sink finish what it was given, in the order the sinks were added.
    void SyncAndClose();

private:
    QList<ILogSinkPtr> currentSinks() const;

    const Clock& clock_;
    mutable QMutex FLock;
    QList<ILogSinkPtr> FSinks;
    QList<TLogArgument> FArguments;
};

// The one logger of the process: made before the program's own code runs, destroyed last, draining its
// sinks.
TLogger& Logger();
