#pragma once

#include "paymentservice/PaymentClientSettings.h"
#include "paymentservice/PaymentHttpClient.h"

#include <atomic>
#include <functional>
#include <memory>

#include <QMutex>
#include <QThread>

class TapiHandOver;
class TfrmApiWaitDialog;

namespace paymentservice {

template <class Result> using TApiSuccessCallback = std::function<void(const Result& result)>;
using TApiErrorCallback = std::function<void(const QString& error)>;

// One payment-service request on a thread of its own, begun by a client and owned by its caller, who
// waits for it (or hands it callbacks) and then frees it. Freeing waits for the request's end, which the
// exchange's deadline (its wait and the grace of the settings) bounds, while the events of the calling
// thread keep flowing. The reply-typed part is TapiBaseThread<T>.
class TapiRequestThread : public QThread
{
public:
    ~TapiRequestThread() override;

    // Set once, when the request has its reply or its error.
    bool Completed() const { return fCompleted.load(std::memory_order_acquire); }
    // The error text; empty when there is none.
    QString Error() const;
    // The HTTP status of a reply refused for it (302, 500); 0 when the request failed otherwise or not.
    int HttpStatus() const;

protected:
    explicit TapiRequestThread(const TpaymentClientSettings& settings);

    // The operation's exchange; the reply-typed part keeps the reply. Raises on any failure.
    virtual void executeApiCall(TpaymentHttpClient& http) = 0;
    // What the caller waits for this operation's answer; the exchange ends by then and the grace.
    virtual int waitMs() const { return fSettings.WaitMs; }

    // Blocks without events; "Timeout waiting for api call to complete" after the time-out.
    void waitForResult(int timeoutMilliseconds);
    // Runs a local event loop until completion or "Timeout" once more than the time-out has passed.
    void waitForResultWithProcessMessages(int timeoutMilliseconds);
    // Behind the wait dialog; "Avbrutt av operatør" when the operator gives up.
    void waitWithDialog(TfrmApiWaitDialog* dialog);
    void withCallback(std::function<void()> onSuccess, TApiErrorCallback onError);

    const TpaymentClientSettings fSettings;

private:
    void run() override;
    // Runs the callback that fits the outcome, handed to the main thread.
    void DoCallback(std::function<void()> onSuccess, TApiErrorCallback onError);
    // Runs a local event loop until completion or until the time (negative: none) has passed.
    bool runUntilCompleted(int timeoutMilliseconds);
    void raiseIfFailed() const;

    std::atomic<bool> fCompleted{false};
    QString fError;
    int fHttpStatus = 0;
    mutable QMutex fCompletedLock;
    std::function<void()> fSuccessCallback;
    TApiErrorCallback fErrorCallback;
    // Wakes the local event loop of a wait in progress.
    std::function<void()> fWake;
    const std::shared_ptr<TapiHandOver> fHandOver;
};

// A request whose reply is a T: a reply message (a shared pointer) or TNullable<QString>. The reply stays
// empty when the request fails.
template <class T> class TapiBaseThread : public TapiRequestThread
{
public:
    T ApiResult() const { return fApiResult; }

    T WaitForResult(int timeoutMilliseconds)
    {
        waitForResult(timeoutMilliseconds);
        return fApiResult;
    }
    T WaitForResultWithProcessMessages(int timeoutMilliseconds)
    {
        waitForResultWithProcessMessages(timeoutMilliseconds);
        return fApiResult;
    }
    T WaitWithDialog()
    {
        waitWithDialog(nullptr);
        return fApiResult;
    }
    // With a dialog the caller owns and frees.
    T WaitWithDialog(TfrmApiWaitDialog& dialog)
    {
        waitWithDialog(&dialog);
        return fApiResult;
    }
    // Exactly one of the two fitting callbacks runs once on the main thread: at completion, or at once on
    // the calling thread when the request has already completed.
    void WithCallback(TApiSuccessCallback<T> onSuccess, TApiErrorCallback onError)
    {
        std::function<void()> success;
        if (onSuccess)
            success = [this, onSuccess] { onSuccess(fApiResult); };
        withCallback(std::move(success), std::move(onError));
    }

protected:
    using TapiRequestThread::TapiRequestThread;

    virtual T ExecuteApiCall(TpaymentHttpClient& http) = 0;

private:
    void executeApiCall(TpaymentHttpClient& http) final { fApiResult = ExecuteApiCall(http); }

    T fApiResult{};
};

// Builds an operation's request thread and starts it once it is fully constructed.
template <class Thread, class... Args> std::unique_ptr<Thread> StartPaymentRequest(Args&&... args)
{
    std::unique_ptr<Thread> thread(new Thread(std::forward<Args>(args)...));
    thread->start();
    return thread;
}

} // namespace paymentservice
