/*
 * Runs one HTTP exchange on its own thread and brings its outcome to the caller through a blocking
 * wait, a local event loop, a dialog or callbacks. run() catches what the exchange throws, stores
 * it as text under fCompletedLock, sets the completed flag, takes the callbacks and wakes a
 * waiting loop, all in one locked step. The waits turn a stored error text back into an Exception
 * on the caller's side. An empty error text stands for success.
 */
#include "paymentservice/PaymentRequestThread.h"

#include "backoffice/client/ApiHandOver.h"
#include "backoffice/client/ApiWaitDialog.h"
#include "frame/Exception.h"
#include "frame/Prompter.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>

namespace paymentservice {

TapiRequestThread::TapiRequestThread(const TpaymentClientSettings& settings)
    : fSettings(settings)
    , fHandOver(std::make_shared<TapiHandOver>())
{}

TapiRequestThread::~TapiRequestThread()
{
    {
        // Callbacks not yet taken by the request are not run any more.
        const QMutexLocker lock(&fCompletedLock);
        fSuccessCallback = nullptr;
        fErrorCallback = nullptr;
    }
    // The request may be handing a taken callback to this thread: keep serving it until the body ends.
    if (isRunning() && TapiHandOver::OnMainThread() && QCoreApplication::instance()) {
        QEventLoop loop;
        QObject::connect(this, &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
        // Asked again after connecting: had the thread finished before the connection, no quit
        // would come and the loop would not end.
        if (isRunning())
            loop.exec();
    }
    wait();
}

QString TapiRequestThread::Error() const
{
    const QMutexLocker lock(&fCompletedLock);
    return fError;
}

int TapiRequestThread::HttpStatus() const
{
    const QMutexLocker lock(&fCompletedLock);
    return fHttpStatus;
}

void TapiRequestThread::run()
{
    QString failure;
    int httpStatus = 0;
    try {
        if (fSettings.BaseUrl.isEmpty())
            throw Exception(QStringLiteral("Finner ikke url til api service"));
        // The exchange gets the caller's wait plus the grace, so a wait of 30000 and a grace of
        // 5000 give it 35000 ms.
        TpaymentHttpClient http(fSettings, waitMs() + fSettings.GraceMs);
        executeApiCall(http);
    } catch (const EPaymentHttpStatus& e) {
        failure = e.message();
        httpStatus = e.status();
    } catch (const Exception& e) {
        // An empty text would read as success, so an exception without one gets a general text.
        failure = e.message().isEmpty() ? QStringLiteral("Ukjent feil") : e.message();
    } catch (const std::exception& e) {
        failure = QString::fromLocal8Bit(e.what());
    } catch (...) {
        failure = QStringLiteral("Ukjent feil");
    }

    std::function<void()> onSuccess;
    TApiErrorCallback onError;
    {
        const QMutexLocker lock(&fCompletedLock);
        fError = failure;
        fHttpStatus = httpStatus;
        // Set after the error, the status and the reply, with release order, so that a thread that
        // sees Completed() also sees those.
        fCompleted.store(true, std::memory_order_release);
        // Taken under the lock but run after it is released: DoCallback calls Error(), which locks
        // the same non-recursive mutex.
        onSuccess = std::exchange(fSuccessCallback, nullptr);
        onError = std::exchange(fErrorCallback, nullptr);
        // Only posts; the waiting loop is gone only after it has cleared this under the lock.
        if (fWake)
            fWake();
        fWake = nullptr;
    }
    DoCallback(std::move(onSuccess), std::move(onError));
}

void TapiRequestThread::DoCallback(std::function<void()> onSuccess, TApiErrorCallback onError)
{
    const QString error = Error();
    if (!error.isEmpty() && onError)
        fHandOver->Run([&] { onError(error); });
    else if (error.isEmpty() && onSuccess)
        fHandOver->Run(onSuccess);
}

void TapiRequestThread::withCallback(std::function<void()> onSuccess, TApiErrorCallback onError)
{
    {
        const QMutexLocker lock(&fCompletedLock);
        // Asked under the lock that run() holds while it completes, so the callbacks are either
        // stored in time for run() to take them or run from here, and are not lost in between. A
        // second call before completion replaces the first one's callbacks.
        if (!Completed()) {
            fSuccessCallback = std::move(onSuccess);
            fErrorCallback = std::move(onError);
            return;
        }
    }
    DoCallback(std::move(onSuccess), std::move(onError));
}

bool TapiRequestThread::runUntilCompleted(int timeoutMilliseconds)
{
    QEventLoop loop;
    {
        const QMutexLocker lock(&fCompletedLock);
        if (Completed())
            return true;
        // The quit is queued, so one that comes before exec() waits as an event and ends the loop
        // once it runs.
        fWake = [&loop] { QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection); };
    }
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    QElapsedTimer elapsed;
    elapsed.start();
    // An elapsed time equal to the limit is not yet past it.
    const auto remaining = [&] { return timeoutMilliseconds - elapsed.elapsed() + 1; };
    // With a limit of 1000, an elapsed 1000 leaves 1 ms and the loop goes on; 1001 leaves 0 and
    // ends it. Completion is asked anew after each quit.
    while (!Completed() && (timeoutMilliseconds < 0 || remaining() > 0)) {
        if (timeoutMilliseconds >= 0)
            deadline.start(int(remaining()));
        loop.exec(QEventLoop::AllEvents);
    }
    const QMutexLocker lock(&fCompletedLock);
    // fWake refers to the local loop, so it must be cleared before this method returns.
    fWake = nullptr;
    return Completed();
}

void TapiRequestThread::raiseIfFailed() const
{
    const QString error = Error();
    if (!error.isEmpty())
        throw Exception(error);
}

void TapiRequestThread::waitForResult(int timeoutMilliseconds)
{
    // A thread cannot wait for its own end, so that case counts as a time-out at once. The clamp
    // to 0 matters because a QDeadlineTimer of -1 never expires.
    if (QThread::currentThread() == this || !wait(QDeadlineTimer(qMax(timeoutMilliseconds, 0))))
        throw Exception(QStringLiteral("Timeout waiting for api call to complete"));
    raiseIfFailed();
}

void TapiRequestThread::waitForResultWithProcessMessages(int timeoutMilliseconds)
{
    // The clamp keeps a negative time-out from meaning no limit.
    if (!runUntilCompleted(qMax(timeoutMilliseconds, 0)))
        throw Exception(QStringLiteral("Timeout"));
    raiseIfFailed();
}

void TapiRequestThread::waitWithDialog(TfrmApiWaitDialog* callerDialog)
{
    std::unique_ptr<TfrmApiWaitDialog> ownDialog;
    TfrmApiWaitDialog* dialog = callerDialog;
    if (!dialog) {
        ownDialog = std::make_unique<TfrmApiWaitDialog>();
        dialog = ownDialog.get();
    }
    // The outcome a callback brought; it may arrive before the dialog is shown, or never.
    const auto outcome = std::make_shared<int>(0);
    QPointer<TfrmApiWaitDialog> target(dialog);
    const auto closeWith = [outcome, target](int result) {
        *outcome = result;
        if (target)
            target->CloseWith(result);
    };
    withCallback([closeWith] { closeWith(mrOk); }, [closeWith](const QString&) { closeWith(mrAbort); });
    int result = *outcome;
    // Not 0 here when the request had already completed and withCallback ran the callback at once;
    // the dialog is then not waited for.
    if (result == 0) {
        if (dialog->isVisible()) {
            QEventLoop loop;
            QObject::connect(dialog, &QDialog::finished, &loop, [&result, &loop](int code) {
                result = code;
                loop.quit();
            });
            loop.exec();
        } else {
            result = dialog->Execute();
        }
    }
    {
        // Callbacks still stored after the operator closed the dialog are dropped, so that a later
        // completion does not close a dialog whose wait is over.
        const QMutexLocker lock(&fCompletedLock);
        fSuccessCallback = nullptr;
        fErrorCallback = nullptr;
    }
    if (result == mrOk)
        return;
    // An abort with a stored error raises that error; one without, like any other result, counts
    // as given up by the operator.
    if (result == mrAbort)
        raiseIfFailed();
    throw Exception(QStringLiteral("Avbrutt av operatør"));
}

} // namespace paymentservice
