/*
 * Keeps one entry for each worker thread, from Add until SyncThreadDone or Remove. Entries are
 * found by id, and the thread pointer is cleared while the end callback runs. There is no lock, so
 * calls must not overlap between threads.
 */
#include "frame/mainwindow/ThreadList.h"

#include "frame/log/TextLog.h"

#include <algorithm>

namespace {

// The message checker runs every few seconds; its end is a trace, not an event.
constexpr int messageCheckTraceLevel = 2;

} // namespace

int TThreadList::Add(IWorkerThread* thread, std::function<void()> callback)
{
    // Ids start at 1 and are not reused after removal, so a late lookup can't hit a newer entry.
    items_.push_back({++lastId_, thread, std::move(callback)});
    return lastId_;
}

TThreadItem* TThreadList::FindById(int id)
{
    const auto found =
        std::find_if(items_.begin(), items_.end(), [id](const TThreadItem& item) { return item.id == id; });
    // The pointer stays valid while other entries come and go, as std::list doesn't move its
    // elements, but not after this entry is removed.
    return found == items_.end() ? nullptr : &*found;
}

QList<IWorkerThread*> TThreadList::Threads() const
{
    QList<IWorkerThread*> threads;
    for (const TThreadItem& item : items_)
        if (item.thread)
            threads.append(item.thread);
    return threads;
}

QList<IWorkerThread*> TThreadList::Running() const
{
    QList<IWorkerThread*> running = Threads();
    running.removeIf([](const IWorkerThread* thread) { return thread->HasEnded(); });
    return running;
}

void TThreadList::Remove(int id)
{
    items_.remove_if([id](const TThreadItem& item) { return item.id == id; });
}

void TThreadList::SyncThreadDone(IWorkerThread& thread, TextLog& textLog)
{
    for (const QString& error : thread.Errors())
        textLog.AddToLogFile(error);
    // A message check is reported from level 3 upwards; other threads are reported at any level.
    if (!thread.IsMessageCheck() || textLog.LogLevel() > messageCheckTraceLevel)
        textLog.AddToLogFile(QStringLiteral("Fullført: %1").arg(thread.Description()));

    const int id = thread.ThreadItemId();
    const auto found =
        std::find_if(items_.begin(), items_.end(), [id](const TThreadItem& item) { return item.id == id; });
    if (found == items_.end())
        return;
    // The callback may look at the list; the entry leaves it afterwards whatever the callback does.
    const std::function<void()> callback = found->callback;
    // Threads and Running now skip this entry, while Count and IsEmpty still include it until the
    // callback returns.
    found->thread = nullptr;
    if (callback)
        callback();
    // Searched again because the callback may have removed the entry, which would leave the first
    // iterator invalid.
    const auto again =
        std::find_if(items_.begin(), items_.end(), [id](const TThreadItem& item) { return item.id == id; });
    if (again != items_.end())
        items_.erase(again);
}
