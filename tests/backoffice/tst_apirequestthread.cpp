/*
 * Runs real request threads against a test peer that is told how to reply, and checks what the
 * waiting side sees. A test usually sets the reply, begins a status request, then waits for it,
 * registers callbacks or destroys it. The results are compared with the request's own state, the
 * fixture's log lines and a shared callback record. Fixture and peer are started once and reset
 * before each test. Callback tests must keep the main event loop running, since callbacks for a
 * pending request are delivered there.
 */
#include "BackOfficeFixture.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"

#include "backoffice/client/StatusClient.h"
#include "backoffice/client/TestClient.h"

#include <atomic>
#include <optional>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QThread>
#include <QTimer>

namespace {

// Builds the instruction for the peer. The route "*" is fixed, so tests choose only the behaviour,
// the delay and the reply; told("hang") leaves the rest at the defaults.
QJsonObject told(const QString& action, int delayMs = 0, int status = 200, const QString& body = "{}")
{
    return QJsonObject{
        {"route", "*"}, {"action", action}, {"delayMs", delayMs}, {"status", status}, {"body", body}};
}

// A request that waits on itself from its own worker, which a wait can never do.
class SelfWaitingThread final : public TapiBaseThread<bool>
{
public:
    explicit SelfWaitingThread(const TapiClientSettings& settings)
        : TapiBaseThread(settings)
    {}

protected:
    // Runs on the worker, so the wait is for the very thread that makes it. The test expects this
    // to fail as an error, not to run into the 1000 ms time-out.
    bool ExecuteApiCall(TapiHttpClient&) override { return WaitForResult(1000); }
};

bool onMainThread()
{
    return QThread::currentThread() == QCoreApplication::instance()->thread();
}

// Held by shared pointer, because the callbacks keep a reference to it and a test may read it
// after the request has gone. Calls are counted instead of flagged so that a second call shows up.
struct CallbackRecord
{
    int successes = 0;
    int errors = 0;
    QString error;
    // Starts true and is only ever and-ed, so one call on a wrong thread sticks. It is also true
    // when nothing was called, so it means something only together with the counts.
    bool onMainThread = true;
};

// The success lambda takes any result type, so this works for requests with different results.
template <class Request> void recordCallbacks(Request& request, const std::shared_ptr<CallbackRecord>& record)
{
    request.WithCallback(
        [record](const auto&) {
            ++record->successes;
            record->onMainThread = record->onMainThread && onMainThread();
        },
        [record](const QString& error) {
            ++record->errors;
            record->error = error;
            record->onMainThread = record->onMainThread && onMainThread();
        });
}

} // namespace

// The request thread: its waits with their time-outs, callbacks on the main thread exactly once, and
// destruction while the worker still runs.
class TestApiRequestThread : public QObject
{
    Q_OBJECT

private:
    BackOfficeFixture fixture_;

    TapiThreadPtr<TapiStatusGetStatusThread> beginStatus(const TapiClientSettings& settings)
    {
        // The client is a temporary that is gone when this returns, so the request has to live on
        // without it.
        return TapiStatusClient(settings).BeginGetStatus();
    }
    TapiThreadPtr<TapiStatusGetStatusThread> beginStatus() { return beginStatus(fixture_.settings()); }

private Q_SLOTS:
    void initTestCase() { QVERIFY2(fixture_.start(false), qPrintable(fixture_.failure())); }
    void init()
    {
        // Replies and log lines would otherwise carry over, and several tests compare the complete
        // log.
        QVERIFY(fixture_.peer().reset());
        fixture_.clearLog();
    }

    void bothWaitsReturnTheResult_data()
    {
        QTest::addColumn<bool>("processEvents");
        QTest::newRow("blocking") << false;
        QTest::newRow("processing events") << true;
    }
    void bothWaitsReturnTheResult()
    {
        QFETCH(bool, processEvents);
        // The 100 ms delay lets the wait begin before the reply is there, so it really has to
        // wait.
        QVERIFY(fixture_.peer().setReply(told("answer", 100, 200, R"({"isAvailable":true})")));
        auto request = beginStatus();
        const IapiStatusDto status =
            processEvents ? request->WaitForResultWithProcessMessages(10000) : request->WaitForResult(10000);
        QVERIFY(status && status->IsAvailable);
        QVERIFY(request->Completed());
        QVERIFY(request->Error().isEmpty());
        // The result stays available on the request after the wait has returned it.
        QCOMPARE(request->ApiResult(), status);
    }

    void emptyReplyIsNoResultAndNoError()
    {
        // Status 200 with an empty body gives a null result and must not raise an exception.
        QVERIFY(fixture_.peer().setReply(told("answer", 0, 200, "")));
        QVERIFY(!beginStatus()->WaitForResult(10000));
        QCOMPARE(TapiTestClient(fixture_.settings()).BeginTest()->WaitForResultWithProcessMessages(10000),
                 TNullable<QString>());
    }

    void failureBeforeTheWaitIsRaisedByEveryWait()
    {
        const TapiClientSettings noAddress = fixture_.settings(QStringLiteral(""));
        QVERIFY_THROWS_EXCEPTION(Exception, beginStatus(noAddress)->WaitForResult(10000));
        try {
            beginStatus(noAddress)->WaitForResultWithProcessMessages(10000);
            QFAIL("no error");
        } catch (const Exception& e) {
            QCOMPARE(e.message(), QStringLiteral("Finner ikke url til api service"));
        }
        // Unlike a time-out, this failure leaves no cancel line in the log.
        QVERIFY(fixture_.logLines().isEmpty());
    }

    void blockingWaitTimesOut()
    {
        QVERIFY(fixture_.peer().setReply(told("hang")));
        auto request = beginStatus();
        QElapsedTimer elapsed;
        elapsed.start();
        try {
            request->WaitForResult(300);
            QFAIL("no time-out");
        } catch (const Exception& e) {
            QCOMPARE(e.message(), QStringLiteral("Timeout"));
        }
        // The lower bound shows that the wait did not give up early, the upper one that it did not
        // stay with the hanging reply.
        QVERIFY(elapsed.elapsed() >= 300);
        QVERIFY(elapsed.elapsed() < 3000);
        QCOMPARE(request->Error(), QStringLiteral("Timeout"));
        QCOMPARE(fixture_.logLines(), QStringList{QStringLiteral("Canceling API Request, Timeout")});
    }

    void blockingWaitOnAnotherThreadLogsOnTheMainThread()
    {
        QVERIFY(fixture_.peer().setReply(told("hang")));
        auto request = beginStatus();
        std::atomic<bool> done{false};
        QString error;
        // The catch is inside the thread function because an exception that leaves it would end
        // the program.
        std::unique_ptr<QThread> waiter(QThread::create([&] {
            try {
                request->WaitForResult(200);
            } catch (const Exception& e) {
                error = e.message();
            }
            done = true;
        }));
        waiter->start();
        // Keeps the main event loop turning while the other thread waits. Calling waiter->wait()
        // first would block the main thread, on which the log line must be written. The error text
        // is set before done, so it is complete once done is seen.
        QTRY_VERIFY_WITH_TIMEOUT(done, HangGuardMs);
        waiter->wait();
        QCOMPARE(error, QStringLiteral("Timeout"));
        QCOMPARE(fixture_.logLines(), QStringList{QStringLiteral("Canceling API Request, Timeout")});
        QVERIFY(fixture_.loggedOnMainThreadOnly());
    }

    void processingWaitTimesOutWhileEventsFlow()
    {
        QVERIFY(fixture_.peer().setReply(told("hang")));
        auto request = beginStatus();
        bool timerFired = false;
        // A zero timer still needs the event loop to fire, so it can only go off if the wait
        // processes events.
        QTimer::singleShot(0, this, [&] { timerFired = true; });
        try {
            request->WaitForResultWithProcessMessages(300);
            QFAIL("no time-out");
        } catch (const Exception& e) {
            QCOMPARE(e.message(), QStringLiteral("Timeout"));
        }
        QVERIFY(timerFired);
        QCOMPARE(fixture_.logLines(), QStringList{QStringLiteral("Canceling API Request, Timeout")});
    }

    void processingWaitEndsAcrossACounterWrap()
    {
        QVERIFY(fixture_.peer().setReply(told("hang")));
        auto request = beginStatus();
        QElapsedTimer elapsed;
        elapsed.start();
        // The counter wraps 256 ms into the wait.
        request->SetTickCounter([&elapsed] { return quint32(0xFFFFFF00u + quint32(elapsed.elapsed())); });
        QVERIFY_THROWS_EXCEPTION(Exception, request->WaitForResultWithProcessMessages(500));
        QVERIFY2(elapsed.elapsed() >= 500, qPrintable(QString::number(elapsed.elapsed())));
        QVERIFY(elapsed.elapsed() < 3000);
    }

    void aWaitOnItselfFails()
    {
        const auto request = StartApiRequest<SelfWaitingThread>(fixture_.settings());
        try {
            // The worker's own failure must reach this wait well before its 10 seconds are over.
            // One log line is expected, so passing the error on does not log it again.
            request->WaitForResultWithProcessMessages(10000);
            QFAIL("no error");
        } catch (const Exception& e) {
            QCOMPARE(e.message(), QStringLiteral("WaitForSingleObject returned -1"));
        }
        QCOMPARE(fixture_.logLines(),
                 QStringList{QStringLiteral("Canceling API Request, WaitForSingleObject returned -1")});
    }

    void callbackAfterCompletionRunsAtOnce()
    {
        auto request = beginStatus();
        request->WaitForResult(10000);
        const auto record = std::make_shared<CallbackRecord>();
        recordCallbacks(*request, record);
        // No events are processed between registering and this check, so the callback must have
        // run inside WithCallback.
        QCOMPARE(record->successes, 1);
        QCOMPARE(record->errors, 0);
        QVERIFY(record->onMainThread);
    }

    void callbackBeforeCompletionRunsOnceOnTheMainThread()
    {
        QVERIFY(fixture_.peer().setReply(told("answer", 200)));
        auto request = beginStatus();
        const auto record = std::make_shared<CallbackRecord>();
        recordCallbacks(*request, record);
        // The 200 ms delay keeps the request pending here, so registering alone must not call
        // anything.
        QCOMPARE(record->successes, 0);
        QTRY_COMPARE_WITH_TIMEOUT(record->successes, 1, HangGuardMs);
        // Goes on processing events after the first call, so that a repeated one would be counted.
        QTest::qWait(300);
        QCOMPARE(record->successes, 1);
        QCOMPARE(record->errors, 0);
        QVERIFY(record->onMainThread);
    }

    void errorCallbackGetsTheErrorText()
    {
        QVERIFY(fixture_.peer().setReply(told("answer", 100, 500, "")));
        auto request = beginStatus();
        const auto record = std::make_shared<CallbackRecord>();
        recordCallbacks(*request, record);
        QTRY_COMPARE_WITH_TIMEOUT(record->errors, 1, HangGuardMs);
        QTest::qWait(200);
        QCOMPARE(record->errors, 1);
        QCOMPARE(record->successes, 0);
        QCOMPARE(record->error, QStringLiteral("HTTP 500 Internal Server Error"));
    }

    void callbacksRegisteredOnAnotherThreadRunOnTheMainThread()
    {
        QVERIFY(fixture_.peer().setReply(told("answer", 200)));
        auto request = beginStatus();
        const auto record = std::make_shared<CallbackRecord>();
        std::unique_ptr<QThread> registrar(QThread::create([&] { recordCallbacks(*request, record); }));
        registrar->start();
        QTRY_COMPARE_WITH_TIMEOUT(record->successes, 1, HangGuardMs);
        // The thread must have finished before its QThread object is destroyed.
        registrar->wait();
        QVERIFY(record->onMainThread);
    }

    void destroyingAWaitingRequestClosesItsConnection()
    {
        QVERIFY(fixture_.peer().setReply(told("hang")));
        auto request = beginStatus();
        const auto record = std::make_shared<CallbackRecord>();
        recordCallbacks(*request, record);
        // Waits until the peer has received the request, so that the destruction meets a worker in
        // the middle of its call and not one that is still starting.
        QTRY_COMPARE_WITH_TIMEOUT(fixture_.peer().requests().size(), 1, HangGuardMs);
        QPointer<QThread> alive(request.get());
        QElapsedTimer elapsed;
        elapsed.start();
        request.reset();
        QVERIFY(elapsed.elapsed() < 3000);
        // Checked without processing events: the thread object must be gone when reset() returns.
        QVERIFY(!alive);
        // Gives a callback that was already queued the chance to arrive, which would then be
        // counted as an error.
        QTest::qWait(100);
        QCOMPARE(record->successes + record->errors, 0);
    }

    void destroyingAtOnceAfterTheStart()
    {
        // Repeated because the worker may have got differently far each time. Dropping a request
        // must not log a cancel line.
        for (int i = 0; i < 20; ++i)
            beginStatus().reset();
        QVERIFY(fixture_.logLines().isEmpty());
    }

    void destroyingARequestInsideItsOwnCallback()
    {
        // The optional lets the callback destroy the request that is calling it. Both callbacks do
        // the same, so the test does not depend on how the call ends.
        std::optional<TapiThreadPtr<TapiStatusGetStatusThread>> request = beginStatus();
        QPointer<QThread> alive(request->get());
        bool called = false;
        (*request)->WithCallback(
            [&](const IapiStatusDto&) {
                // Set before the reset, so that nothing captured is needed once the request has
                // been let go.
                called = true;
                request.reset();
            },
            [&](const QString&) {
                called = true;
                request.reset();
            });
        QTRY_VERIFY_WITH_TIMEOUT(called, HangGuardMs);
        // Polled, unlike in destroyingAWaitingRequestClosesItsConnection, so the thread object may
        // be deleted some time after the callback has returned.
        QTRY_VERIFY_WITH_TIMEOUT(!alive, HangGuardMs);
    }
};

// The moc include that follows is needed because the Q_OBJECT class is defined in a source file,
// not in a header.
LUMORA_GUILESS_TEST_MAIN(TestApiRequestThread)
#include "tst_apirequestthread.moc"
