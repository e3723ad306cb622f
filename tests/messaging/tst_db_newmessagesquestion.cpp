/*
 * Runs TCheckForNewMessages against the rig's database and follows it to its end step, once with
 * the real question on screen and once with an end step that throws. The check gets two callbacks
 * that matter here: one receives the finished thread, counts a panel refresh and passes the thread
 * on to SyncThreadDone, and the other receives the message count. The tests wait with qWaitFor,
 * which keeps the event loop running so that the check can deliver its results and the dialog can
 * live. Modal handlers must be registered before the check is created.
 */
#include "frame/db/Connection.h"
#include "frame/Exception.h"
#include "frame/ui/AutoAnswerCountdown.h"
#include "frame/ui/ConfirmDialog.h"
#include "frame/ui/WidgetPrompter.h"
#include "MailboxRig.h"
#include "messaging/NewMessagesQuestion.h"
#include "messaging/NyeMeldinger.h"
#include "services/CheckForNewMessages.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"
#include "support/WhenModal.h"

#include <QLabel>
#include <QTest>

// The new-message check: the count of what the pop-up would list, the question that answers no by itself,
// and the end handler that refreshes the panel in every case.
class TestDbNewMessagesQuestion : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The countdown clock is shared by all confirm dialogs and points into the rig of one test. Qt
    // Test calls cleanup after every test function, failed ones too, so the pointer does not
    // outlive that rig.
    void cleanup() { TfrmConfirmDialog::setCountdownClock(nullptr); }

    void theQuestionLeftUnansweredClosesAndTheCheckEnds()
    {
        MailboxRig rig;
        for (int i = 0; i < 3; ++i)
            rig.message(3, QStringLiteral("Butikk 1"), QStringLiteral("Melding %1").arg(i));
        // The message with the highest id gets a display option and drops out of the count, so
        // three unread messages give a question about 2.
        rig.database.connection().exec(QStringLiteral(
            "UPDATE MELDING SET ME_VISNINGSVALG = 1 WHERE ME_ID = (SELECT MAX(ME_ID) FROM MELDING)"));
        TfrmConfirmDialog::setCountdownClock(&rig.clock);
        // A real prompter takes the place of the rig's scripted one, so that an actual dialog
        // opens and its countdown can run.
        WidgetPrompter prompter;
        const MailboxServices services = rig.services(prompter);
        QString question;
        bool closedByItself = false;
        whenModalWhere<QDialog>(
            [](QDialog* dialog) { return qobject_cast<TfrmConfirmDialog*>(dialog) != nullptr; },
            [&](QDialog* dialog) {
                for (QLabel* label : dialog->findChildren<QLabel*>())
                    question += label->text() + QLatin1Char('|');
                // Ten minutes and a second without a touch.
                rig.clock.advanceSecs(AutoAnswerCountdown::DelaySeconds + 1);
                // Moving the clock does not close anything by itself; the wait lets the dialog's
                // own events run until it notices that the time is up.
                closedByItself = QTest::qWaitFor([dialog] { return !dialog->isVisible(); }, HangGuardMs);
            });
        bool listShown = false;
        // Registered only to catch a list that should not open: an unanswered question counts as
        // no.
        whenModal<TfrmNyeMeldinger>([&](TfrmNyeMeldinger*) { listShown = true; });
        int panelRefreshes = 0;
        TCheckForNewMessages checker(
            rig.database.dataLink(),
            [&](IWorkerThread& thread) {
                ++panelRefreshes;
                rig.threads.SyncThreadDone(thread, rig.textLog);
            },
            rig.threads, [&](int count) { AskToShowNewMessages(services, count, nullptr); },
            [](const QString& text) { QFAIL(qPrintable(text)); });
        QVERIFY(QTest::qWaitFor([&] { return checker.Done(); }, HangGuardMs));
        QVERIFY2(question.contains(QStringLiteral("Det er 2 nye meldinger. Vil du se disse nå?")),
                 qPrintable(question));
        QVERIFY(closedByItself);
        QVERIFY(!listShown);
        QCOMPARE(panelRefreshes, 1);
        // Closing without an answer must not mark anything as read.
        QCOMPARE(rig.database.connection()
                     .query(QStringLiteral("SELECT COUNT(*) AS N FROM MELDING WHERE ME_LEST = 1"))
                     .first("N")
                     .toInt(),
                 0);
    }

    void anErrorInTheEndStepStillEndsTheCheck()
    {
        MailboxRig rig;
        rig.message(3, QStringLiteral("Butikk 1"), QStringLiteral("Ulest"));
        // Collects what the check reports, so the text of the thrown exception can be compared and
        // seen to come exactly once.
        QStringList shown;
        int panelRefreshes = 0;
        TCheckForNewMessages checker(
            rig.database.dataLink(),
            [&](IWorkerThread& thread) {
                ++panelRefreshes;
                rig.threads.SyncThreadDone(thread, rig.textLog);
            },
            rig.threads, [](int) { throw Exception(QStringLiteral("Skriveren svarer ikke")); },
            [&](const QString& text) { shown << text; });
        QVERIFY(QTest::qWaitFor([&] { return checker.Done(); }, HangGuardMs));
        QCOMPARE(shown, QStringList{QStringLiteral("Skriveren svarer ikke")});
        QCOMPARE(panelRefreshes, 1);
        // The thread must have left the rig's list although the end step threw; that happens
        // through the same callback that counts the refresh.
        QVERIFY(rig.threads.IsEmpty());
    }
};

LUMORA_TEST_MAIN(TestDbNewMessagesQuestion)
#include "tst_db_newmessagesquestion.moc"
