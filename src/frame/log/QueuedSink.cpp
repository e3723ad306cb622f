/*
 * Moves the writing to a sink from the logging threads to a thread of its own. An entry goes from
 * Write through push into the queue, is fetched by the writer with take and reported with
 * markWritten once the inner sink has returned. One mutex guards the entries, the count in writing
 * and the shutdown flag. Every entry taken needs its markWritten, or a wait without a deadline
 * would not end.
 */
#include "frame/log/QueuedSink.h"

// A capacity of 0 or less becomes 1; otherwise the queue would count as full even when empty and
// push would block until shutdown.
LogEntryQueue::LogEntryQueue(int capacity)
    : capacity_(std::max(1, capacity))
{}

bool LogEntryQueue::push(const ILogEntryPtr& entry)
{
    QMutexLocker lock(&mutex_);
    // Tested again after each wake-up, because another thread may have filled the free place
    // first.
    while (!shutDown_ && entries_.size() >= capacity_)
        notFull_.wait(&mutex_);
    if (shutDown_)
        return false;
    entries_.enqueue(entry);
    notEmpty_.wakeOne();
    return true;
}

bool LogEntryQueue::tryPush(const ILogEntryPtr& entry)
{
    QMutexLocker lock(&mutex_);
    if (shutDown_ || entries_.size() >= capacity_)
        return false;
    entries_.enqueue(entry);
    notEmpty_.wakeOne();
    return true;
}

ILogEntryPtr LogEntryQueue::take()
{
    QMutexLocker lock(&mutex_);
    while (!shutDown_ && entries_.isEmpty())
        notEmpty_.wait(&mutex_);
    if (entries_.isEmpty())
        return {};
    // Counted under the same lock that removes the entry, so waitUntilWritten cannot miss one that
    // has left the queue but is not yet written.
    ++inWriting_;
    notFull_.wakeAll();
    return entries_.dequeue();
}

void LogEntryQueue::markWritten()
{
    QMutexLocker lock(&mutex_);
    --inWriting_;
    if (entries_.isEmpty() && inWriting_ == 0)
        allWritten_.wakeAll();
}

bool LogEntryQueue::waitUntilWritten(QDeadlineTimer deadline)
{
    QMutexLocker lock(&mutex_);
    while (!entries_.isEmpty() || inWriting_ > 0) {
        // The last entry may finish just as the deadline passes, so the state decides the result,
        // not the timeout.
        if (!allWritten_.wait(&mutex_, deadline))
            return entries_.isEmpty() && inWriting_ == 0;
    }
    return true;
}

void LogEntryQueue::discardPending()
{
    QMutexLocker lock(&mutex_);
    entries_.clear();
    notFull_.wakeAll();
    // With an entry still in hand, the waiters are woken by its markWritten instead.
    if (inWriting_ == 0)
        allWritten_.wakeAll();
}

void LogEntryQueue::shutDown()
{
    QMutexLocker lock(&mutex_);
    shutDown_ = true;
    notEmpty_.wakeAll();
    notFull_.wakeAll();
    allWritten_.wakeAll();
}

TQueuedSinkThread::TQueuedSinkThread(LogEntryQueue& queue, ILogSinkPtr sink)
    : FQueue(queue)
    , FSink(std::move(sink))
{
    setObjectName(QStringLiteral("log writer"));
}

void TQueuedSinkThread::run()
{
    while (const ILogEntryPtr entry = FQueue.take()) {
        try {
            FSink->Write(entry);
        } catch (...) {
            // The writer outlives any failure of its sink.
        }
        FQueue.markWritten();
    }
    try {
        FSink->SyncAndClose();
    } catch (...) {
    }
}

TQueuedSink::TQueuedSink(ILogSinkPtr sink, int queueSize, std::optional<std::chrono::milliseconds> drainLimit)
    : FQueue(queueSize)
    , FSink(sink)
    , drainLimit_(drainLimit)
    , FSinkThread(FQueue, std::move(sink))
{
    FSinkThread.start();
}

TQueuedSink::~TQueuedSink()
{
    SyncAndClose();
    // Ends the writer's wait in take. The thread must then be joined, because it uses FQueue and
    // FSink's object until run returns.
    FQueue.shutDown();
    FSinkThread.wait();
}

void TQueuedSink::Write(const ILogEntryPtr& entry)
{
    // A null entry would look to the writer like the end of the queue and stop it.
    if (!entry)
        return;
    // Something the inner sink logs on the writer thread cannot wait for that same writer.
    if (QThread::currentThread() == &FSinkThread) {
        // Dropped when the queue is full.
        FQueue.tryPush(entry);
        return;
    }
    FQueue.push(entry);
}

void TQueuedSink::SyncAndClose()
{
    if (QThread::currentThread() == &FSinkThread)
        return;
    if (!drainLimit_) {
        FQueue.waitUntilWritten();
        return;
    }
    if (FQueue.waitUntilWritten(QDeadlineTimer(*drainLimit_)))
        return;
    // Emptied before the sink is abandoned, so the writer does not go on to the old backlog after
    // the entry in hand.
    FQueue.discardPending();
    FSink->Abandon();
    // Only the entry in hand is left, and the abandoned sink lets it go at once.
    FQueue.waitUntilWritten();
}
