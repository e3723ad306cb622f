/*
 * Runs the pieces the upload tests share: a log sink that keeps its lines, a back office peer with
 * a facade logged on to it, and a worker thread whose exception comes back as text. Log lines may
 * arrive from a worker while the test reads them, so the list is guarded by a mutex.
 */
#include "UploadRig.h"

#include "frame/Exception.h"
#include "support/HangGuard.h"

#include <memory>
#include <QJsonObject>
#include <QTest>
#include <QThread>

void RecordingLog::Write(const ILogEntryPtr& entry)
{
    const auto* event = dynamic_cast<const TLogEntry*>(entry.get());
    QString line = entry->FormatTemplate().section(QLatin1Char(' '), 1);
    // The exception's text ends the line after three characters of separator: for "Timeout", ten
    // characters go.
    if (event && !event->Exception().isEmpty())
        line.chop(event->Exception().size() + 3);
    // Called before the mutex is taken, so the callback may itself call lines(); the new line is
    // not among them yet.
    if (onLine)
        onLine(line);
    QMutexLocker lock(&mutex_);
    lines_.append(line);
}

QStringList RecordingLog::lines() const
{
    QMutexLocker lock(&mutex_);
    return lines_;
}

QStringList RecordingLog::lines(const QString& level) const
{
    QStringList found;
    for (const QString& line : lines())
        if (line.startsWith(level + QLatin1Char(' ')))
            found.append(line.mid(level.size() + 1));
    return found;
}

bool UploadBackOffice::start()
{
    if (!peer_.start(QStringLiteral("12_3"), QStringLiteral("hemmelig")))
        return false;
    TapiWrapperSettings settings;
    settings.BaseUrl = peer_.baseUrl();
    settings.DepartmentNumber = QStringLiteral("12");
    settings.TillNumber = QStringLiteral("3");
    settings.ApiPassword = QStringLiteral("hemmelig");
    settings.Log = [](const QString&) {};
    api_ = std::make_unique<TapiWrapper>(settings);
    return QTest::qWaitFor([this] { return api_->Available(); }, HangGuardMs);
}

QStringList UploadBackOffice::routes()
{
    QStringList found;
    for (const QJsonValue& request : peer_.requests())
        found.append(request.toObject().value(QStringLiteral("path")).toString().mid(1));
    return found;
}

QString runOnWorker(const std::function<void()>& work)
{
    QString raised;
    std::unique_ptr<QThread> worker(QThread::create([&] {
        try {
            work();
        } catch (const std::exception& error) {
            raised = QString::fromUtf8(error.what());
        }
    }));
    worker->start();
    if (!QTest::qWaitFor([&] { return worker->isFinished(); }, 120000)) {
        // Waits on without limit, because the thread uses this function's locals and a QThread
        // must not be destroyed while it runs.
        worker->wait();
        return QStringLiteral("the work did not end");
    }
    return raised;
}
