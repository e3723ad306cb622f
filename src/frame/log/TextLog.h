#pragma once

#include "frame/Clock.h"

#include <QMutex>
#include <QString>

// The main window's text log for device traces, worker-thread errors and upgrade steps: one file named after
// the day it was made ("20250314.txt" in the log folder), kept for the whole run, one line
// "dd.mm.yyyy hh:mm:ss  : text" per call. It never raises.
class TextLog
{
public:
    TextLog(const QString& logFolder, const Clock& clock = SystemClock::instance());

    // Below 0 the text log writes nothing; higher levels let callers add their traces.
    int LogLevel() const;
    void setLogLevel(int level);

    QString LogFilename() const { return logFilename_; }

    void AddToLogFile(const QString& AMessage);
    // The same line whatever the level: the steps of a self-upgrade are always kept.
    void AddToLogFileAlways(const QString& AMessage);

private:
    void append(const QString& AMessage);

    const Clock& clock_;
    const QString logFilename_;
    mutable QMutex mutex_;
    int logLevel_ = 0;
};
