#pragma once

#include <functional>
#include <list>
#include <QList>
#include <QString>
#include <QStringList>

class TextLog;

// A worker thread as the main window sees it: what it is called, what went wrong, and how it is stopped.
class IWorkerThread
{
public:
    virtual ~IWorkerThread() = default;

    virtual QString Description() const = 0;
    virtual QStringList Errors() const = 0;
    // The id of its entry in the main window's thread list.
    virtual int ThreadItemId() const = 0;
    // The upload and back-office API threads run until they are cancelled.
    virtual bool IsLongRunning() const = 0;
    virtual void Cancel() = 0;
    virtual bool Suspended() const = 0;
    virtual void Resume() = 0;
    // Its work has returned; the handling of its end on the main thread may still be under way.
    virtual bool HasEnded() const = 0;
    // The new-message checker's thread: its end is written only at the higher log levels.
    virtual bool IsMessageCheck() const { return false; }
};

// One entry of the thread list: the running thread and what to call when it has ended.
struct TThreadItem
{
    int id = 0;
    IWorkerThread* thread = nullptr;
    std::function<void()> callback;
};

// The main window's list of the worker threads that run. A thread joins it when it is made and leaves it
// in SyncThreadDone, on the main thread, when it has ended.
class TThreadList
{
public:
    // The new entry's id.
    int Add(IWorkerThread* thread, std::function<void()> callback = {});
    TThreadItem* FindById(int id);
    int Count() const { return int(items_.size()); }
    bool IsEmpty() const { return items_.empty(); }
    // The threads of the entries, oldest first; an ending thread has left already.
    QList<IWorkerThread*> Threads() const;
    // The threads whose work has not returned yet, oldest first. An ended thread whose end handler is
    // still on the stack (it may process events) is no longer one to wait for.
    QList<IWorkerThread*> Running() const;
    // For a list of a window's own: the entry goes without a word in a log.
    void Remove(int id);

    // The end of a worker thread: its errors and "Fullført: <description>" to the text log, then its
    // entry's callback, then the entry goes. The thread frees itself.
    void SyncThreadDone(IWorkerThread& thread, TextLog& textLog);

private:
    std::list<TThreadItem> items_;
    int lastId_ = 0;
};
