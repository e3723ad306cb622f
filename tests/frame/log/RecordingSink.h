#pragma once

#include "frame/log/LogSink.h"

#include <QMutex>
#include <QSemaphore>
#include <QStringList>
#include <QThread>
#include <QWaitCondition>
#include <stdexcept>

// A sink that keeps the text line of every event it is given and the thread it was given it on. It can
// be told to fail, or to hold each write until the test lets it through.
class RecordingSink final : public ILogSink
{
public:
    void Write(const ILogEntryPtr& entry) override
    {
        if (gated_)
            gate_.acquire();
        QMutexLocker lock(&mutex_);
        lines_.append(entry->FormatTemplate());
        threads_.append(QThread::currentThread());
        if (failing_)
            throw std::runtime_error("sink failed");
    }
    void SyncAndClose() override
    {
        QMutexLocker lock(&mutex_);
        ++syncs_;
    }

    void setFailing(bool failing) { failing_ = failing; }
    void setGated(bool gated) { gated_ = gated; }
    void release(int writes = 1) { gate_.release(writes); }

    QStringList lines() const
    {
        QMutexLocker lock(&mutex_);
        return lines_;
    }
    QList<QThread*> threads() const
    {
        QMutexLocker lock(&mutex_);
        return threads_;
    }
    int syncs() const
    {
        QMutexLocker lock(&mutex_);
        return syncs_;
    }

private:
    mutable QMutex mutex_;
    QStringList lines_;
    QList<QThread*> threads_;
    QSemaphore gate_;
    std::atomic<bool> gated_ = false;
    std::atomic<bool> failing_ = false;
    int syncs_ = 0;
};
