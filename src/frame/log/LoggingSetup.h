#pragma once

#include "frame/log/Logger.h"
#include "frame/log/SeqSink.h"

#include <functional>
#include <QString>

// Reads one value of the ini file: (section, key, default) -> value.
using IniReader =
    std::function<QString(const QString& section, const QString& key, const QString& defaultValue)>;

// Section "Logging" of the ini file, read once at start.
struct LoggingSettings
{
    QString SeqUrl;
    QString SeqApiKey;
    QString Filename;
    QString Tenant;
    QString Environment;

    // readIni is empty when there is no ini file: then only the address and the file name take their
    // defaults. A relative file name is taken from the program folder.
    static LoggingSettings read(const IniReader& readIni, const QString& DefaultFileName,
                                const QString& DefaultSeqUrl);
};

// How long the end of the program waits for the log server to take what is still queued; the rest is
// dropped (the log file keeps its own copy).
inline constexpr std::chrono::milliseconds SeqDrainLimit{10000};

// When url is set: a log-server sink behind a queue of 100 events that drains within the limit.
TLogger& AddSeqSink(TLogger& logger, const QString& url, const QString& apiKey, SeqTimeouts timeouts = {},
                    std::chrono::milliseconds drainLimit = SeqDrainLimit);
// When filename is set: a daily file sink behind a queue of 100 events.
TLogger& AddRollingFileSink(TLogger& logger, const QString& filename,
                            const Clock& clock = SystemClock::instance());

// Replaces the logger's sinks by those the settings name (log server first, then the daily file), adds the
// properties "Application", "Tenant" and "Environment" and logs the start event with the program's file
// version ("0.0.0" when it could not be read).
void ConfigureLogging(TLogger& logger, const QString& AppName, const LoggingSettings& settings,
                      const QString& ProgramVersion = {});

// The program start: the global logger from the ini file that readIni reads (empty when it is missing).
// When the application object is destroyed, the global logger drains and releases its sinks.
void ConfigureLogging(const QString& AppName, const IniReader& readIni, const QString& DefaultFileName,
                      const QString& DefaultSeqUrl, const QString& ProgramVersion = {});
