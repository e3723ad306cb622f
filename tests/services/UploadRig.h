#pragma once

#include "backoffice/client/ApiWrapper.h"
#include "frame/log/Logger.h"
#include "frame/log/LogSink.h"
#include "peers/backoffice/BackOfficePeer.h"
#include "services/WorkerClock.h"

#include <atomic>
#include <functional>
#include <memory>
#include <QMutex>
#include <QStringList>

// The log lines of the upload as "<level code> <text>", without time stamp or exception.
class RecordingLog final : public ILogSink
{
public:
    void Write(const ILogEntryPtr& entry) override;
    void SyncAndClose() override {}
    QStringList lines() const;
    // The lines that begin with the level code ("WRN", "ERR", ...).
    QStringList lines(const QString& level) const;
    // Sees each line as it is written, on the thread that logs it.
    std::function<void(const QString& line)> onLine;

private:
    mutable QMutex mutex_;
    QStringList lines_;
};

// A worker clock that moves only when the worker sleeps; onSleep sees each new time on the worker.
class SteppedWorkerClock final : public TWorkerClock
{
public:
    qint64 ElapsedMs() const override { return now_.load(); }
    void Sleep(int milliseconds) override
    {
        now_ += milliseconds;
        if (onSleep)
            onSleep(now_.load());
    }
    std::function<void(qint64 nowMs)> onSleep;

private:
    std::atomic<qint64> now_{0};
};

// Runs work on a thread of its own, as a worker would, and waits for it; the text of what it raised, empty
// when nothing.
QString runOnWorker(const std::function<void()>& work);

// The stand-in back office with the till's facade on it: department 12, till 3, internal customer 5012.
class UploadBackOffice
{
public:
    static constexpr int DepartmentId = 5012;
    static QString cashPointId() { return QStringLiteral("3"); }

    // False when the peer did not start or the facade did not find it available.
    bool start();
    BackOfficePeer& peer() { return peer_; }
    TapiWrapper& api() { return *api_; }
    // The routes asked for since the last reset, "ShopOrder/Create" and so on, in order.
    QStringList routes();

private:
    BackOfficePeer peer_;
    std::unique_ptr<TapiWrapper> api_;
};
