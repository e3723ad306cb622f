/*
 * Lets a worker thread run a closure on the main thread and wait until it is done. Run queues a
 * job, posts a wake-up to the main event loop and sleeps. ServePending, reached through that
 * wake-up or called directly by a waiting owner, runs the jobs in order and wakes the sleepers.
 */
#include "backoffice/client/ApiHandOver.h"

#include <exception>

#include <QCoreApplication>
#include <QtDebug>
#include <QThread>

bool TapiHandOver::OnMainThread()
{
    const QCoreApplication* application = QCoreApplication::instance();
    return !application || QThread::currentThread() == application->thread();
}

void TapiHandOver::Run(const std::function<void()>& closure)
{
    if (OnMainThread()) {
        runGuarded(closure);
        return;
    }
    auto job = std::make_shared<Job>(Job{closure, false});
    {
        const QMutexLocker lock(&mutex_);
        pending_.append(job);
    }
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [weak = weak_from_this()] {
            if (const auto self = weak.lock())
                self->ServePending();
        },
        Qt::QueuedConnection);
    QMutexLocker lock(&mutex_);
    // Waking reaches every waiting worker, so each checks its own job again.
    while (!job->done)
        finished_.wait(&mutex_);
}

void TapiHandOver::ServePending()
{
    for (;;) {
        std::shared_ptr<Job> job;
        {
            const QMutexLocker lock(&mutex_);
            if (pending_.isEmpty())
                return;
            job = pending_.takeFirst();
        }
        // Run without the lock, so a closure may serve further jobs without deadlock.
        runGuarded(job->closure);
        const QMutexLocker lock(&mutex_);
        job->done = true;
        finished_.wakeAll();
    }
}

void TapiHandOver::runGuarded(const std::function<void()>& closure)
{
    // A callback that raises must not unwind through the event loop nor leave its worker waiting.
    const bool wasServing = serving_;
    serving_ = true;
    try {
        closure();
    } catch (const std::exception& e) {
        qWarning("A back-office callback raised: %s", e.what());
    } catch (...) {
        qWarning("A back-office callback raised");
    }
    // Restores the earlier value, so a nested closure does not clear the outer one's mark.
    serving_ = wasServing;
}
