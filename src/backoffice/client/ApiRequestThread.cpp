/*
 * Runs one request on its own thread and brings the outcome back to its owner. The worker stores
 * its error and sets fCompleted under fCompletedLock, and callbacks are registered under the same
 * lock, so a registration either finds the request completed or is seen by the worker. Callbacks
 * reach the main thread through fHandOver, and a wait there must keep serving it, or a worker
 * delivering its callback would never end. An empty fError means success, and the first error
 * stored stays.
 */
#include "backoffice/client/ApiRequestThread.h"

#include "backoffice/client/ApiWaitDialog.h"
#include "frame/Exception.h"
#include "frame/Prompter.h"

#include <algorithm>
#include <chrono>

#include <QCoreApplication>
#include <QDeadlineTimer>

namespace {

quint32 steadyTicks()
{
    using namespace std::chrono;
    // The origin is set by the first call, so counting starts near 0; the 32-bit result wraps
    // after about 49.7 days.
    static const auto origin = steady_clock::now();
    return quint32(duration_cast<milliseconds>(steady_clock::now() - origin).count());
}

// What a failed wait on the worker reports; the platform's "wait failed" code.
constexpr int WaitFailedCode = -1;

} // namespace

TapiRequestThread::TapiRequestThread(const TapiClientSettings& settings)
    : fSettings(settings)
    , fHttp(settings)
    , fTicks(steadyTicks)
{}

TapiRequestThread::~TapiRequestThread()
{
    // Destroy has normally waited already; this only keeps QThread from being freed while it runs.
    if (isRunning()) {
        fHttp.CloseConnection();
        waitForWorker(-1);
    }
}

QString TapiRequestThread::Error() const
{
    const QMutexLocker lock(&fCompletedLock);
    return fError;
}

void TapiRequestThread::Destroy()
{
    // Comes before the wait, so a worker that completes meanwhile finds nothing to call.
    ClearCallbacks();
    // Waiting here would block both sides, so the call is queued and runs from the event loop
    // later.
    if (fHandOver->Serving() && TapiHandOver::OnMainThread() && QCoreApplication::instance()) {
        // Inside its own callback the worker waits for that callback to return.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [this] { Destroy(); }, Qt::QueuedConnection);
        return;
    }
    if (isRunning()) {
        fHttp.CloseConnection();
        waitForWorker(-1);
    }
    // The request must have been created with new, as StartApiRequest does, and nothing may touch
    // it after this.
    delete this;
}

void TapiRequestThread::run()
{
    bool failed = false;
    QString failure;
    // No exception may leave run, as that would end the program; each kind becomes an error text
    // instead.
    try {
        if (fSettings.BaseUrl.isEmpty())
            throw Exception(QStringLiteral("Finner ikke url til api service"));
        executeApiCall(fHttp);
    } catch (const Exception& e) {
        failed = true;
        failure = e.message();
    } catch (const std::exception& e) {
        failed = true;
        failure = QString::fromLocal8Bit(e.what());
    } catch (...) {
        failed = true;
    }
    // A failure without text would otherwise look like success, since an empty fError means no
    // error.
    if (failed && failure.isEmpty())
        failure = QStringLiteral("Unknown error");

    bool deliver = false;
    {
        const QMutexLocker lock(&fCompletedLock);
        // A cancellation's reason stays the error.
        if (failed && fError.isEmpty())
            fError = failure;
        // The release pairs with the acquire in Completed, so a thread that sees true also sees
        // the result written before it.
        fCompleted.store(true, std::memory_order_release);
        deliver = fSuccessCallback || fErrorCallback;
    }
    // Called after the lock is released, because DoCallback takes the same non-recursive mutex.
    if (deliver)
        DoCallback();
}

void TapiRequestThread::DoCallback()
{
    fHandOver->Run([this] {
        std::function<void()> onSuccess;
        TApiErrorCallback onError;
        QString error;
        {
            // The callbacks are copied when the hand-over runs, so a ClearCallbacks before that
            // still silences them. They are called without the lock, since they may call Error or
            // Destroy, which take it.
            const QMutexLocker lock(&fCompletedLock);
            onSuccess = fSuccessCallback;
            onError = fErrorCallback;
            error = fError;
        }
        if (!error.isEmpty()) {
            if (onError)
                onError(error);
        } else if (onSuccess) {
            onSuccess();
        }
    });
}

void TapiRequestThread::withCallback(std::function<void()> onSuccess, TApiErrorCallback onError)
{
    bool completed = false;
    {
        const QMutexLocker lock(&fCompletedLock);
        fSuccessCallback = std::move(onSuccess);
        fErrorCallback = std::move(onError);
        completed = Completed();
    }
    // The worker completed before these callbacks were registered and delivered nothing, so
    // delivery falls to this call.
    if (completed)
        DoCallback();
}

void TapiRequestThread::ClearCallbacks()
{
    const QMutexLocker lock(&fCompletedLock);
    fSuccessCallback = nullptr;
    fErrorCallback = nullptr;
}

void TapiRequestThread::CancelRequest(const QString& reason)
{
    if (Completed())
        return;
    if (fSettings.Log) {
        const QString line = QStringLiteral("Canceling API Request, ") + reason;
        fHandOver->Run([log = fSettings.Log, line] { log(line); });
    }
    {
        const QMutexLocker lock(&fCompletedLock);
        // Tested again under the lock: the request may have completed since the first test, and a
        // finished result must not turn into an error.
        if (!Completed() && fError.isEmpty())
            fError = reason;
    }
    // Closed only after the reason is stored, so the failure this causes on the worker cannot
    // replace it.
    fHttp.CloseConnection();
}

bool TapiRequestThread::WaitForCompletion(int milliseconds)
{
    return Completed() || waitForWorker(milliseconds);
}

bool TapiRequestThread::waitForWorker(int milliseconds)
{
    // The worker cannot wait for its own end, so this counts as a failed wait.
    if (QThread::currentThread() == this)
        return false;
    if (!TapiHandOver::OnMainThread())
        return milliseconds < 0 ? wait() : wait(QDeadlineTimer(milliseconds));

    const QDeadlineTimer deadline =
        milliseconds < 0 ? QDeadlineTimer(QDeadlineTimer::Forever) : QDeadlineTimer(milliseconds);
    for (;;) {
        fHandOver->ServePending();
        // Slices of at most 10 ms keep the hand-overs served. A wait of 25 ms is cut into about
        // 10, 10 and 5; a wait of 0 still serves once and checks the worker once.
        const qint64 slice = deadline.isForever() ? 10 : std::min<qint64>(10, deadline.remainingTime());
        if (wait(QDeadlineTimer(std::max<qint64>(slice, 0)))) {
            fHandOver->ServePending();
            return true;
        }
        if (deadline.hasExpired())
            return false;
    }
}

void TapiRequestThread::raiseIfFailed() const
{
    const QString error = Error();
    if (!error.isEmpty())
        throw Exception(error);
}

void TapiRequestThread::waitForResult(int timeoutMilliseconds)
{
    QString reason = QStringLiteral("Timeout");
    if (QThread::currentThread() == this) {
        // Gives "WaitForSingleObject returned -1" as the reason.
        reason = QStringLiteral("WaitForSingleObject returned %1").arg(WaitFailedCode);
    } else if (waitForWorker(std::max(timeoutMilliseconds, 0))) {
        raiseIfFailed();
        return;
    }
    CancelRequest(reason);
    WaitForCompletion(fLimits.graceAfterCancelMs);
    const QString error = Error();
    // The request may have completed just before the cancellation; its result then stands and
    // nothing is raised.
    if (Completed() && error.isEmpty())
        return;
    throw Exception(error.isEmpty() ? reason : error);
}

void TapiRequestThread::waitForResultWithProcessMessages(int timeoutMilliseconds)
{
    // With a start of 4294967290 and a later reading of 10, the elapsed time comes out as 16 ms.
    const quint32 start = fTicks();
    bool cancelled = false;
    while (!Completed()) {
        // The difference of the wrapping counter is the time that passed, also across a wrap.
        if (!cancelled && quint32(fTicks() - start) > quint32(std::max(timeoutMilliseconds, 0))) {
            // Cancelling does not leave the loop, which runs on until the worker has completed.
            CancelRequest(QStringLiteral("Timeout"));
            cancelled = true;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (!Completed())
            waitForWorker(1);
    }
    raiseIfFailed();
}

void TapiRequestThread::waitForResultWithDialog(bool mustConfirmCancel, const QString& confirmMessage)
{
    if (!TapiHandOver::OnMainThread())
        throw Exception(QStringLiteral("The wait dialog can only be shown on the main thread"));

    TfrmApiWaitDialog dialog;
    dialog.SetMustConfirmCancel(mustConfirmCancel);
    if (!confirmMessage.isEmpty())
        dialog.SetConfirmMessage(confirmMessage);

    // The callbacks refer to the dialog on this stack frame, so they must be cleared on each way
    // out, an exception included.
    struct CallbacksClearedOnExit
    {
        TapiRequestThread& request;
        ~CallbacksClearedOnExit() { request.ClearCallbacks(); }
    };
    int result = mrOk; // also when the request completed before the dialog could be shown
    {
        const CallbacksClearedOnExit clearCallbacks{*this};
        withCallback([&dialog] { dialog.CloseWith(mrOk); },
                     [&dialog](const QString&) { dialog.CloseWith(mrAbort); });
        if (!Completed())
            result = dialog.Execute();
    }
    // mrOk and mrAbort come from a completed request, so only the user's cancel has anything to
    // stop; raiseIfFailed then tells failure from success.
    if (result == mrCancel)
        CancelRequest(QStringLiteral("Avbrutt av operatør"));
    if (!WaitForCompletion(fLimits.dialogFinishMs))
        throw Exception(QStringLiteral("Api call thread never finished"));
    raiseIfFailed();
}
