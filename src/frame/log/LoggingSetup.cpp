/*
 * Builds a logger's sinks from the ini settings and logs the first event. The settings are read
 * and tidied, the old sinks drained and replaced, the properties set, and only then is the start
 * event logged, so it carries the properties and goes to the new sinks. Each sink added here sits
 * behind a queue with its own writer thread. The overload without a logger does all this for the
 * global one and ties the release of its sinks to the end of the application object.
 */
#include "frame/log/LoggingSetup.h"

#include "frame/log/QueuedSink.h"
#include "frame/log/RollingFileSink.h"
#include "frame/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QSysInfo>

namespace {

constexpr int queueSize = 100;

QString fromProgramFolder(QString path)
{
    // Trimmed before the test, so a name of blanks alone counts as empty and switches the file log
    // off instead of being joined to the program folder.
    path = path.trimmed();
    if (path.isEmpty())
        return path;
    // Ini files written for Windows tills name their folders with backslashes.
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (QDir::isRelativePath(path))
        path = ProgramFolder::filePath(path);
    // Resolves the dots: with the program folder C:/Pos/Bin, "..\Log\a.log" has become
    // "C:/Pos/Bin/../Log/a.log" by now and is returned as "C:/Pos/Log/a.log".
    return QDir::cleanPath(path);
}

QString environmentValue(const char* name, const char* fallbackName)
{
    const QString value = qEnvironmentVariable(name);
    // A variable that is set but empty counts as missing and gives way to the fallback.
    return value.isEmpty() ? qEnvironmentVariable(fallbackName) : value;
}

QString machineName()
{
    const QString name = qEnvironmentVariable("COMPUTERNAME");
    return name.isEmpty() ? QSysInfo::machineHostName() : name;
}

} // namespace

LoggingSettings LoggingSettings::read(const IniReader& readIni, const QString& DefaultFileName,
                                      const QString& DefaultSeqUrl)
{
    LoggingSettings settings;
    // Calling an empty std::function would throw, so the defaults are then assigned directly.
    if (readIni) {
        const QString section = QStringLiteral("Logging");
        settings.SeqUrl = readIni(section, QStringLiteral("SeqUrl"), DefaultSeqUrl);
        settings.SeqApiKey = readIni(section, QStringLiteral("SeqApiKey"), QString());
        settings.Filename = readIni(section, QStringLiteral("Filename"), DefaultFileName);
        settings.Tenant = readIni(section, QStringLiteral("Tenant"), QString());
        settings.Environment = readIni(section, QStringLiteral("Environment"), QString());
    } else {
        settings.SeqUrl = DefaultSeqUrl;
        settings.Filename = DefaultFileName;
    }
    // An address of blanks alone becomes empty, which AddSeqSink takes as no log server.
    settings.SeqUrl = settings.SeqUrl.trimmed();
    settings.Filename = fromProgramFolder(settings.Filename);
    return settings;
}

TLogger& AddSeqSink(TLogger& logger, const QString& url, const QString& apiKey, SeqTimeouts timeouts,
                    std::chrono::milliseconds drainLimit)
{
    // The posts run on the queue's writer thread; the drain limit keeps a slow server from holding
    // up SyncAndClose without end.
    if (!url.isEmpty())
        logger.AddSink(std::make_shared<TQueuedSink>(std::make_shared<TSeqSink>(url, apiKey, timeouts),
                                                     queueSize, drainLimit));
    return logger;
}

TLogger& AddRollingFileSink(TLogger& logger, const QString& filename, const Clock& clock)
{
    // No drain limit is passed, so finishing this sink waits until every queued event has been
    // handed to the file.
    if (!filename.isEmpty())
        logger.AddSink(
            std::make_shared<TQueuedSink>(std::make_shared<TRollingFileSink>(filename, clock), queueSize));
    return logger;
}

void ConfigureLogging(TLogger& logger, const QString& AppName, const LoggingSettings& settings,
                      const QString& ProgramVersion)
{
    // Without this, a second call would add its sinks beside the old ones and events would go to
    // both sets. Properties are not cleared; those set below replace their earlier values by name.
    logger.ClearSinks();
    AddSeqSink(logger, settings.SeqUrl, settings.SeqApiKey);
    AddRollingFileSink(logger, settings.Filename);

    logger.WithProperty(QStringLiteral("Application"), AppName);
    if (!settings.Tenant.isEmpty())
        logger.WithProperty(QStringLiteral("Tenant"), settings.Tenant);
    if (!settings.Environment.isEmpty())
        logger.WithProperty(QStringLiteral("Environment"), settings.Environment);

    // Qt knows the program's path only while an application object exists; without one the event
    // carries an empty path.
    const QString path = QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
    const QString version = ProgramVersion.isEmpty() ? QStringLiteral("0.0.0") : ProgramVersion;

    logger.LogInformation(QStringLiteral("Started logging from {ApplicationPath} version "
                                         "{ApplicationVersion}, running as {User} on {MachineName}"),
                          {path, version, environmentValue("USERNAME", "USER"), machineName()});
}

void ConfigureLogging(const QString& AppName, const IniReader& readIni, const QString& DefaultFileName,
                      const QString& DefaultSeqUrl, const QString& ProgramVersion)
{
    // Each call registers one more routine below; after the first has run, the others find no
    // sinks and do nothing.
    ConfigureLogging(Logger(), AppName, LoggingSettings::read(readIni, DefaultFileName, DefaultSeqUrl),
                     ProgramVersion);
    // The queues drain while the application object still stands: the log server needs Qt's network stack.
    qAddPostRoutine([] { Logger().ClearSinks(); });
}
