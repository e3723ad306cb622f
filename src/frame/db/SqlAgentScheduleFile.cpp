/*
 * Rewrites the backup folder held in a schedule XML file while the service that uses the file is
 * stopped. The file is located, loaded whole into a DOM tree, and each matching value is replaced
 * there. The service is touched only once a match turns up, so a file without one leaves both
 * untouched. After the tree is written back, a service stopped here is started again; both changes
 * of state are awaited by polling.
 */
#include "frame/db/SqlAgentScheduleFile.h"
#include "frame/WholeFile.h"

#include "frame/Environment.h"
#include "frame/Exception.h"
#include "frame/ProgramFolder.h"
#include "frame/ServiceControl.h"

#include <QCoreApplication>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QThread>

namespace db {

namespace {

const QString kAgentService = QStringLiteral("SQLAgent");
constexpr int kSchedulePollMs = 500;
constexpr qint64 kWaitMs = 8000;

// Gives an empty path when neither file exists. An empty programFiles is ruled out explicitly,
// since QDir would then look relative to the current directory.
QString scheduleFile(const QString& programFiles)
{
    const QString installed = QDir(programFiles).filePath(QStringLiteral("SQL Agent/Schedules.xml"));
    if (!programFiles.isEmpty() && QFile::exists(installed))
        return installed;
    const QString beside = ProgramFolder::filePath(QStringLiteral("Schedules.xml"));
    return QFile::exists(beside) ? beside : QString();
}

// Returns without an error when the time runs out, so the wanted status is not guaranteed
// afterwards. With 500 ms a pause, 8000 ms allows about 16 polls.
void waitFor(ServiceControl& services, ServiceStatus wanted, const Clock& clock,
             const std::function<void(int)>& pause)
{
    const QDateTime started = clock.now();
    while (services.status(kAgentService) != wanted && started.msecsTo(clock.now()) < kWaitMs)
        pause(kSchedulePollMs);
}

// Events are handled first so that windows stay responsive; the sleep then makes the pause last
// the given time even when no events are waiting.
void pauseScheduleWithEvents(int milliseconds)
{
    QCoreApplication::processEvents(QEventLoop::AllEvents, milliseconds);
    QThread::msleep(milliseconds);
}

} // namespace

bool SetSQLAgentBackupFolder(const QString& folder, Prompter& prompter, ServiceControl& services,
                             const QString& programFiles, const Clock& clock,
                             const std::function<void(int)>& pause)
{
    const std::function<void(int)> wait = pause ? pause : std::function<void(int)>(&pauseScheduleWithEvents);
    const QString path = scheduleFile(programFiles);
    if (path.isEmpty())
        return false;
    QFile file(path);
    QDomDocument document;
    if (!file.open(QIODevice::ReadOnly) || !document.setContent(&file))
        throw Exception(QStringLiteral("Klarte ikke å lese %1").arg(QDir::toNativeSeparators(path)));
    file.close();

    bool changed = false;
    bool stopped = false;
    for (QDomElement schedule = document.documentElement().firstChildElement(QStringLiteral("Schedule"));
         !schedule.isNull(); schedule = schedule.nextSiblingElement()) {
        const QDomElement parameters = schedule.firstChildElement(QStringLiteral("ActionParameters"));
        for (QDomElement parameter = parameters.firstChildElement(QStringLiteral("ActionParameter"));
             !parameter.isNull();
             parameter = parameter.nextSiblingElement(QStringLiteral("ActionParameter"))) {
            // The first child element is read as the name and the next one as the value, whatever
            // their tags are.
            const QDomElement name = parameter.firstChildElement();
            QDomElement value = name.nextSiblingElement();
            if (name.text() != QLatin1String("Backup Folder") || value.isNull())
                continue;
            // A service that is not running is left as it is, and so is not started at the end
            // either.
            if (!stopped && services.status(kAgentService) == ServiceStatus::Running) {
                services.stop(kAgentService);
                waitFor(services, ServiceStatus::Stopped, clock, wait);
                stopped = true;
            }
            // The old child nodes have to go first, or the new path would be appended to the old
            // one.
            while (value.hasChildNodes())
                value.removeChild(value.firstChild());
            value.appendChild(document.createTextNode(Functions::ExpandTwinComputer(folder, prompter)));
            changed = true;
        }
    }
    if (changed) {
        WholeFile::Failure failure;
        if (!WholeFile::write(path, document.toByteArray(2), &failure))
            throw Exception(QStringLiteral("Klarte ikke å lagre %1: %2")
                                .arg(QDir::toNativeSeparators(path), failure.reason));
    }
    if (stopped && services.status(kAgentService) == ServiceStatus::Stopped) {
        services.start(kAgentService);
        waitFor(services, ServiceStatus::Running, clock, wait);
    }
    return changed;
}

} // namespace db
