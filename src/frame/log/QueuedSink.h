#pragma once

#include "frame/log/LogSink.h"

#include <chrono>
#include <optional>
#include <QDeadlineTimer>
#include <QMutex>
#include <QQueue>
#include <QThread>
#include <QWaitCondition>

// A bounded queue of events between the logging threads and one writer. Adding waits while it is full,
// taking waits while it is empty; shutting down ends both waits.
class LogEntryQueue
{
public:
    explicit LogEntryQueue(int capacity);

    // Waits for room; false once the queue is shut down.
    bool push(const ILogEntryPtr& entry);
    // Adds only when there is room at once.
    bool tryPush(const ILogEntryPtr& entry);
    // The next entry, waiting for one; null once the queue is shut down and empty.
    ILogEntryPtr take();
    // The writer has finished the entry it took last.
    void markWritten();
    // Waits until every entry added has been written; false when the deadline came first.
    bool waitUntilWritten(QDeadlineTimer deadline = QDeadlineTimer(QDeadlineTimer::Forever));
    // Drops the entries not yet taken by the writer.
    void discardPending();
    void shutDown();

private:
    const int capacity_;
    QMutex mutex_;
    QWaitCondition notFull_;
    QWaitCondition notEmpty_;
    QWaitCondition allWritten_;
    QQueue<ILogEntryPtr> entries_;
    int inWriting_ = 0;
    bool shutDown_ = false;
};

// The writer thread of a queued sink: passes the queue's entries one at a time, in order, to the inner
// sink and ignores whatever the inner sink raises.
class TQueuedSinkThread final : public QThread
{
public:
    TQueuedSinkThread(LogEntryQueue& queue, ILogSinkPtr sink);

protected:
    void run() override;

private:
    LogEntryQueue& FQueue;
    ILogSinkPtr FSink;
};

// Decouples a sink from the logging threads: Write returns at once unless the queue is full, in which
// case the caller waits for the writer rather than losing the event. With a drain limit, finishing waits
// no longer than that: then the events still queued are dropped and the inner sink is abandoned, so a
// log server that hangs cannot hold the program's end.
class TQueuedSink final : public ILogSink
{
public:
    TQueuedSink(ILogSinkPtr sink, int queueSize,
                std::optional<std::chrono::milliseconds> drainLimit = std::nullopt);
    // Drains the queue, then stops the writer.
    ~TQueuedSink() override;
    TQueuedSink(const TQueuedSink&) = delete;
    TQueuedSink& operator=(const TQueuedSink&) = delete;

    void Write(const ILogEntryPtr& entry) override;
    // Waits until the writer has written every entry given so far.
    void SyncAndClose() override;

private:
    LogEntryQueue FQueue;
    ILogSinkPtr FSink;
    std::optional<std::chrono::milliseconds> drainLimit_;
    TQueuedSinkThread FSinkThread;
};
