/*
 * Runs requests behind the modal wait dialog and checks when it appears, what it blocks and how
 * the wait ends. The test server delays or withholds its reply, while a timer-driven watcher looks
 * for the dialog from inside the event loop that the wait itself runs. The watcher must therefore
 * exist before the blocking call starts. Questions to the user go to a scripted prompter, which is
 * installed before each test and checked after it.
 */
#include "BackOfficeFixture.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"

#include "backoffice/client/ApiWaitDialog.h"
#include "backoffice/client/StatusClient.h"
#include "support/ScriptedPrompter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QSemaphore>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>

namespace {

QJsonObject toldByDialog(const QString& action, int delayMs = 0, int status = 200, const QString& body = "{}")
{
    return QJsonObject{
        {"route", "*"}, {"action", action}, {"delayMs", delayMs}, {"status", status}, {"body", body}};
}

// Watches the wait dialog while a wait runs: whether it was made and became visible, and presses its button
// once when toldByDialog to.
class WaitDialogWatcher : public QObject
{
public:
    // With the default of -1 the button is left alone and the watcher only observes.
    explicit WaitDialogWatcher(int pressAfterMs = -1)
        : pressAfterMs_(pressAfterMs)
    {
        // The time to the press is counted from here and not from the opening of the dialog, so
        // the watcher is created just before the wait.
        elapsed_.start();
        // The timer fires only while events are being processed. In these tests that is the loop
        // run by the wait, so nothing is noticed outside it.
        connect(&timer_, &QTimer::timeout, this, [this] { look(); });
        timer_.start(20);
    }

    // Set as soon as the dialog object exists, even if it has not been shown. The tests use this
    // to tell a hidden dialog from one that was not made.
    bool seen = false;
    bool visible = false;
    QSize visibleSize;
    int presses = 0;

private:
    void look()
    {
        // The dialog is created inside WaitForResultWithDialog and not handed out, so it has to be
        // found among the application's top-level windows.
        TfrmApiWaitDialog* dialog = nullptr;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* candidate = qobject_cast<TfrmApiWaitDialog*>(window))
                dialog = candidate;
        }
        if (!dialog)
            return;
        seen = true;
        // Keeps the size from the first look after the dialog appeared. Later looks leave it
        // alone.
        if (dialog->HasBeenVisible() && !visible) {
            visible = true;
            visibleSize = dialog->size();
        }
        if (pressAfterMs_ >= 0 && presses == 0 && elapsed_.elapsed() >= pressAfterMs_) {
            // Counted before the click, because click() runs its handlers at once. If events are
            // processed meanwhile, another tick finds the count already raised and does not press
            // again.
            ++presses;
            dialog->findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
        }
    }

    const int pressAfterMs_;
    QTimer timer_;
    QElapsedTimer elapsed_;
};

// A request whose worker ignores the closing of its connection until the test lets it go.
class StuckThread final : public TapiBaseThread<bool>
{
public:
    StuckThread(const TapiClientSettings& settings, QSemaphore* release)
        : TapiBaseThread(settings)
        , release_(release)
    {}

protected:
    bool ExecuteApiCall(TapiHttpClient&) override
    {
        // The connection is not used here, so closing it cannot wake this thread. Only the
        // semaphore can, and its owner must keep it alive until then.
        release_->acquire();
        return true;
    }

private:
    QSemaphore* release_;
};

// Takes a callable instead of a request because the waits under test are called with different
// arguments.
QString dialogFailureOf(const std::function<void()>& wait)
{
    try {
        wait();
    } catch (const Exception& e) {
        return e.message();
    }
    return QStringLiteral("<no error>");
}

} // namespace

// The wait dialog and the wait behind it: unseen for three seconds, closed by the request's outcome, or
// given up by the user with or without a question.
class TestApiWaitDialog : public QObject
{
    Q_OBJECT

private:
    BackOfficeFixture fixture_;
    ScriptedPrompter prompter_;

    TapiThreadPtr<TapiStatusGetStatusThread> beginStatus(const TapiClientSettings& settings)
    {
        return TapiStatusClient(settings).BeginGetStatus();
    }
    TapiThreadPtr<TapiStatusGetStatusThread> beginStatus() { return beginStatus(fixture_.settings()); }

private Q_SLOTS:
    // The tests here use plain HTTP addresses only, unlike the transport tests, which start the
    // fixture with true.
    void initTestCase() { QVERIFY2(fixture_.start(false), qPrintable(fixture_.failure())); }
    void init()
    {
        QVERIFY(fixture_.peer().reset());
        fixture_.clearLog();
        // Replaces the script with an empty one, so an expectation from the previous test cannot
        // satisfy a question in this one.
        prompter_ = ScriptedPrompter();
        TfrmApiWaitDialog::SetPrompter(&prompter_);
    }
    void cleanup()
    {
        // Withdrawn before the comparison, which returns early when it fails and would otherwise
        // leave the dialog class with the pointer.
        TfrmApiWaitDialog::SetPrompter(nullptr);
        // Makes a test fail on the prompter's account even when the checks in its own body have
        // passed.
        QCOMPARE(prompter_.problems(), QString());
    }

    void controls()
    {
        TfrmApiWaitDialog dialog;
        QCOMPARE(dialog.objectName(), QStringLiteral("frmApiWaitDialog"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Kontakter Lumora"));
        QCOMPARE(dialog.size(), QSize(425, 70));
        const auto* label = dialog.findChild<QLabel*>(QStringLiteral("Label1"));
        QVERIFY(label);
        QCOMPARE(label->text(), QStringLiteral("Venter på svar fra Lumora"));
        QCOMPARE(label->pos(), QPoint(16, 16));
        const auto* button = dialog.findChild<QPushButton*>(QStringLiteral("OKBtn"));
        QVERIFY(button);
        QCOMPARE(button->text(), QStringLiteral("Avbryt"));
        QCOMPARE(button->geometry(), QRect(304, 8, 103, 41));
        QVERIFY(button->isDefault());
        const auto* timer = dialog.findChild<QTimer*>(QStringLiteral("timVisibilityDelay"));
        QVERIFY(timer);
        QCOMPARE(timer->interval(), 3000);
        // The delay has not begun, because the dialog has been constructed but not executed.
        QVERIFY(!timer->isActive());
        QVERIFY(!dialog.MustConfirmCancel());
        QCOMPARE(dialog.ConfirmMessage(), QStringLiteral("Vil du virkelig avbryte?"));
    }

    void unseenWaitBlocksInputThenShowsTheWindow()
    {
        QPushButton other(QStringLiteral("Salg"));
        other.show();
        int otherClicks = 0;
        connect(&other, &QPushButton::clicked, this, [&] { ++otherClicks; });
        TfrmApiWaitDialog dialog;
        bool visibleAfterDelay = false;
        QSize visibleSize;
        // At 100 ms the dialog is still within its delay of 3000 ms and cannot be seen, yet the
        // other window must already be cut off from mouse and keyboard.
        QTimer::singleShot(100, &dialog, [&] {
            QTest::mouseClick(&other, Qt::LeftButton);
            QTest::keyClick(&other, Qt::Key_Space);
        });
        // The window shows once its own delay has passed, and Escape does not end the wait then.
        QTimer shown;
        connect(&shown, &QTimer::timeout, &dialog, [&] {
            if (!dialog.isVisible() || !dialog.HasBeenVisible())
                return;
            // Stopped first, so that the steps below run a single time although the timer repeats.
            shown.stop();
            visibleAfterDelay = true;
            visibleSize = dialog.size();
            // Escape closes an ordinary QDialog. If it did so here, Execute would not return the
            // mrOk that is given afterwards.
            QTest::keyClick(&dialog, Qt::Key_Escape);
            QTimer::singleShot(0, &dialog, [&] { dialog.CloseWith(mrOk); });
        });
        shown.start(10);
        // Ends the wait if the window does not appear. The result is then mrCancel, so the test
        // fails on the next line instead of hanging.
        QTimer::singleShot(HangGuardMs, &dialog, [&] { dialog.CloseWith(mrCancel); });
        QCOMPARE(dialog.Execute(), int(mrOk));
        QCOMPARE(otherClicks, 0);
        QVERIFY(visibleAfterDelay);
        QCOMPARE(visibleSize, QSize(425, 70));
        // The same click now gets through, which shows that the zero above came from the blocking
        // and not from a click that could not work.
        QTest::mouseClick(&other, Qt::LeftButton);
        QCOMPARE(otherClicks, 1);
    }

    void resultGivenBeforeTheWaitEndsItAtOnce()
    {
        TfrmApiWaitDialog dialog;
        // A request can finish before the dialog is executed. The result is kept, and Execute
        // returns it at once instead of waiting for a call that has already been made.
        dialog.CloseWith(mrAbort);
        QElapsedTimer elapsed;
        elapsed.start();
        QCOMPARE(dialog.Execute(), int(mrAbort));
        QVERIFY(elapsed.elapsed() < 1000);
        QVERIFY(!dialog.HasBeenVisible());
    }

    void quickAnswerNeverShowsTheDialog()
    {
        // The answer comes after 300 ms, a tenth of the delay. The dialog is created and blocks
        // input but closes again unseen.
        QVERIFY(fixture_.peer().setReply(toldByDialog("answer", 300, 200, R"({"isAvailable":true})")));
        auto request = beginStatus();
        WaitDialogWatcher watcher;
        const IapiStatusDto status = request->WaitForResultWithDialog();
        QVERIFY(status && status->IsAvailable);
        QVERIFY(watcher.seen);
        QVERIFY(!watcher.visible);
    }

    void slowAnswerShowsTheDialogAfterThreeSeconds()
    {
        // The answer comes 600 ms after the dialog appears, which leaves the watcher, looking
        // every 20 ms, ample time to see it.
        QVERIFY(fixture_.peer().setReply(toldByDialog("answer", 3600, 200, R"({"isAvailable":true})")));
        auto request = beginStatus();
        WaitDialogWatcher watcher;
        QElapsedTimer elapsed;
        elapsed.start();
        const IapiStatusDto status = request->WaitForResultWithDialog();
        QVERIFY(status && status->IsAvailable);
        QVERIFY(elapsed.elapsed() >= 3000);
        QVERIFY(watcher.visible);
        QCOMPARE(watcher.visibleSize, QSize(425, 70));
    }

    void completedRequestShowsNoDialog()
    {
        auto request = beginStatus();
        // The first wait completes the request. The second returns the same outcome without making
        // a dialog, so a result can be fetched more than once.
        request->WaitForResult(10000);
        WaitDialogWatcher watcher;
        QVERIFY(request->WaitForResultWithDialog());
        QVERIFY(!watcher.seen);
    }

    void failureBeforeTheWaitShowsNothing()
    {
        auto request = beginStatus(fixture_.settings(QStringLiteral("")));
        WaitDialogWatcher watcher;
        QCOMPARE(dialogFailureOf([&] { request->WaitForResultWithDialog(); }),
                 QStringLiteral("Finner ikke url til api service"));
        // Only visibility is checked, since the dialog may or may not have been created by the
        // time the failure is known.
        QVERIFY(!watcher.visible);
    }

    void failureBehindTheDialog()
    {
        QVERIFY(fixture_.peer().setReply(toldByDialog("answer", 100, 500, "")));
        auto request = beginStatus();
        QCOMPARE(dialogFailureOf([&] { request->WaitForResultWithDialog(); }),
                 QStringLiteral("HTTP 500 Internal Server Error"));
    }

    void userGivesUpWithoutAQuestion()
    {
        QVERIFY(fixture_.peer().setReply(toldByDialog("hang")));
        auto request = beginStatus();
        // The server does not answer, so the press after 200 ms is what ends this wait.
        WaitDialogWatcher watcher(200);
        QCOMPARE(dialogFailureOf([&] { request->WaitForResultWithDialog(); }),
                 QStringLiteral("Avbrutt av operatør"));
        QCOMPARE(watcher.presses, 1);
        // Giving up leaves exactly one log line, which contains the same reason that the caller
        // gets as the error.
        QCOMPARE(fixture_.logLines(),
                 QStringList{QStringLiteral("Canceling API Request, Avbrutt av operatør")});
    }

    void cancelQuestion_data()
    {
        QTest::addColumn<QString>("callerMessage");
        QTest::addColumn<QString>("question");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QString>("outcome");
        // An empty caller message selects the dialog's default question. Answering no brings the
        // user back to the same wait.
        QTest::newRow("Nei keeps waiting") << ""
                                           << "Vil du virkelig avbryte?" << false << "<no error>";
        QTest::newRow("Ja gives up") << ""
                                     << "Vil du virkelig avbryte?" << true << "Avbrutt av operatør";
        QTest::newRow("caller's own question")
            << "Vil du avbryte bestillingen?"
            << "Vil du avbryte bestillingen?" << true << "Avbrutt av operatør";
    }
    void cancelQuestion()
    {
        QFETCH(QString, callerMessage);
        QFETCH(QString, question);
        QFETCH(bool, answer);
        QFETCH(QString, outcome);
        // The press comes at 200 ms and the answer at 900 ms, so the question is put while the
        // request is still running. After a no, the wait goes on until that answer arrives.
        QVERIFY(fixture_.peer().setReply(toldByDialog("answer", 900, 200, R"({"isAvailable":true})")));
        prompter_.expectQuestion(question, answer);
        auto request = beginStatus();
        WaitDialogWatcher watcher(200);
        QCOMPARE(dialogFailureOf([&] { request->WaitForResultWithDialog(true, callerMessage); }), outcome);
        QCOMPARE(watcher.presses, 1);
        // After a no the request must have completed as if nothing had been pressed, with its
        // result available.
        if (!answer)
            QVERIFY(request->ApiResult() && request->ApiResult()->IsAvailable);
    }

    void workerThatNeverEnds()
    {
        QSemaphore release;
        auto request = StartApiRequest<StuckThread>(fixture_.settings(), &release);
        // Shortened so that the test need not sit through the normal limits before the stuck
        // worker is reported.
        request->SetWaitLimits({10000, 200});
        WaitDialogWatcher watcher(100);
        QCOMPARE(dialogFailureOf([&] { request->WaitForResultWithDialog(); }),
                 QStringLiteral("Api call thread never finished"));
        // The worker still holds a pointer to the semaphore, so it is released before the request
        // is dropped, while both objects exist.
        release.release();
        request.reset();
    }
};

// Unlike the two other test programs this one uses the variant without GUILESS in its name, since
// widgets need a QApplication.
LUMORA_TEST_MAIN(TestApiWaitDialog)
#include "tst_apiwaitdialog.moc"
