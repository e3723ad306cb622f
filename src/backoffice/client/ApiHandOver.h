#pragma once

#include <functional>
#include <memory>

#include <QList>
#include <QMutex>
#include <QWaitCondition>

// The synchronous hand-over of one request to the main thread: a closure runs there while the thread that
// handed it waits. Whoever waits for the request on the main thread can serve its closures directly, so
// that a worker and its waiting owner never block each other.
class TapiHandOver : public std::enable_shared_from_this<TapiHandOver>
{
public:
    static bool OnMainThread();

    // Runs the closure on the main thread and returns once it has run; directly when already there.
    void Run(const std::function<void()>& closure);
    // Main thread: runs the closures that are waiting.
    void ServePending();
    // Main thread: whether a closure of this hand-over is running right now.
    bool Serving() const { return serving_; }

private:
    struct Job
    {
        std::function<void()> closure;
        bool done = false;
    };
    void runGuarded(const std::function<void()>& closure);

    QMutex mutex_;
    QWaitCondition finished_;
    QList<std::shared_ptr<Job>> pending_;
    bool serving_ = false;
};
