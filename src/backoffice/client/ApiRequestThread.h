#pragma once

#include "backoffice/client/ApiCallbacks.h"
#include "backoffice/client/ApiClientSettings.h"
#include "backoffice/client/ApiHandOver.h"
#include "backoffice/client/ApiHttpClient.h"

#include <atomic>
#include <functional>
#include <memory>

#include <QMutex>
#include <QThread>

// One back-office request on a worker thread of its own, started as soon as it is built. Its owner waits
// for the outcome in one of three ways or hands over callbacks, then destroys it (TapiThreadPtr does).
// The reply-typed part is TapiBaseThread<T> below.
class TapiRequestThread : public QThread
{
public:
    // The waits' fixed limits; tests shorten them.
    struct WaitLimits
    {
        int graceAfterCancelMs = 10000;
        int dialogFinishMs = 1000000;
    };
    // A 32-bit millisecond counter; it may wrap while a wait runs.
    using TickCounter = std::function<quint32()>;

    // The request has a result or an error; never turns back.
    bool Completed() const { return fCompleted.load(std::memory_order_acquire); }
    // The error text; empty when there is none.
    QString Error() const;

    // Frees the request: a worker that still runs has its connection closed and is waited for, while the
    // main thread keeps serving its hand-overs; registered callbacks are not called any more. Called from
    // inside the request's own callback, the request is freed as soon as that callback has returned.
    void Destroy();

    void SetWaitLimits(const WaitLimits& limits) { fLimits = limits; }
    void SetTickCounter(TickCounter counter) { fTicks = std::move(counter); }

protected:
    explicit TapiRequestThread(const TapiClientSettings& settings);
    ~TapiRequestThread() override;

    // The operation's exchange, on the worker; the reply-typed part stores the result.
    virtual void executeApiCall(TapiHttpClient& http) = 0;

    // The waits; each raises the request's error text.
    void waitForResult(int timeoutMilliseconds);
    void waitForResultWithProcessMessages(int timeoutMilliseconds);
    void waitForResultWithDialog(bool mustConfirmCancel, const QString& confirmMessage);
    void withCallback(std::function<void()> onSuccess, TApiErrorCallback onError);

    const TapiClientSettings fSettings;

private:
    void run() override;
    void DoCallback();
    void CancelRequest(const QString& reason);
    void ClearCallbacks();
    bool WaitForCompletion(int milliseconds);
    // Waits for the worker to end; on the main thread its hand-overs are served meanwhile.
    bool waitForWorker(int milliseconds);
    void raiseIfFailed() const;

    std::atomic<bool> fCompleted{false};
    QString fError;
    mutable QMutex fCompletedLock;
    std::function<void()> fSuccessCallback;
    TApiErrorCallback fErrorCallback;
    TapiHttpClient fHttp;
    const std::shared_ptr<TapiHandOver> fHandOver = std::make_shared<TapiHandOver>();
    WaitLimits fLimits;
    TickCounter fTicks;
};

struct TapiThreadDeleter
{
    void operator()(TapiRequestThread* thread) const { thread->Destroy(); }
};
// The owner's handle of a request; letting it go destroys the request as Destroy says.
template <class Thread> using TapiThreadPtr = std::unique_ptr<Thread, TapiThreadDeleter>;

// Builds an operation's request thread and starts it once it is fully constructed.
template <class Thread, class... Args> TapiThreadPtr<Thread> StartApiRequest(Args&&... args)
{
    TapiThreadPtr<Thread> thread(new Thread(std::forward<Args>(args)...));
    thread->start();
    return thread;
}

// A request whose reply is a T: a message (std::shared_ptr of it), bool, Money or TNullable<QString>. T's
// empty value (none, false, 0, no value) stands for an empty reply.
template <class T> class TapiBaseThread : public TapiRequestThread
{
public:
    T ApiResult() const { return fApiResult; }

    // Blocks without processing events. After the time-out the request is cancelled with "Timeout" and
    // given a grace of 10 seconds to end.
    T WaitForResult(int timeoutMilliseconds)
    {
        waitForResult(timeoutMilliseconds);
        return fApiResult;
    }
    // Main thread: keeps events flowing; cancels with "Timeout" after the time-out.
    T WaitForResultWithProcessMessages(int timeoutMilliseconds)
    {
        waitForResultWithProcessMessages(timeoutMilliseconds);
        return fApiResult;
    }
    // Main thread: waits behind the modal wait dialog; raises "Avbrutt av operatør" when the user gives up.
    T WaitForResultWithDialog(bool MustConfirmCancel = false, const QString& ConfirmMessage = QString())
    {
        waitForResultWithDialog(MustConfirmCancel, ConfirmMessage);
        return fApiResult;
    }
    // Exactly one of the two is called once, on the main thread: when the request completes, or at once
    // when it already has.
    void WithCallback(TApiSuccessCallback<T> onSuccess, TApiErrorCallback onError)
    {
        std::function<void()> success;
        if (onSuccess)
            success = [this, onSuccess] { onSuccess(fApiResult); };
        withCallback(std::move(success), std::move(onError));
    }

protected:
    using TapiRequestThread::TapiRequestThread;

    virtual T ExecuteApiCall(TapiHttpClient& http) = 0;

private:
    void executeApiCall(TapiHttpClient& http) final { fApiResult = ExecuteApiCall(http); }

    T fApiResult{};
};
