/*
 * Checks the window that holds the operator back until a given moment. WaitUntil blocks in a modal
 * loop and takes its time from a manual clock, so the test decides when the wait ends.
 */
#include "payment/TerminalWait.h"
#include "support/main/TestMain.h"
#include "support/ManualClock.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

// The window "Terminal" between two cards at the terminal.
class TestTerminalWait : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theWindowStaysUntilTheMoment()
    {
        ManualClock clock(QDateTime(QDate(2026, 3, 5), QTime(14, 30)));
        TerminalWaitWindow wait(clock, nullptr);
        bool shown = false;
        // Queued before WaitUntil, which blocks; it runs once the window is up.
        QTimer::singleShot(0, [&] {
            auto* window = qobject_cast<TfrmTerminalWait*>(QApplication::activeModalWidget());
            QVERIFY(window);
            shown = true;
            QCOMPARE(window->windowTitle(), QString("Terminal"));
            QCOMPARE(window->findChild<QLabel*>("lblText")->text(),
                     QString("Venter på at terminal skal bli klar for neste kort..."));
            QVERIFY(window->findChildren<QPushButton*>().isEmpty());
            // Escape closes an ordinary dialog, but this one must stay until the time is reached.
            QTest::keyClick(window, Qt::Key_Escape);
            QVERIFY(window->isVisible());
            // Five seconds brings the clock exactly to the awaited moment, which lets WaitUntil
            // return.
            clock.advanceSecs(5);
        });
        wait.WaitUntil(clock.now().addSecs(5), "Venter på at terminal skal bli klar for neste kort...");
        // Catches a WaitUntil that returned without opening the window.
        QVERIFY(shown);
    }

    void noWindowWhenTheMomentHasCome()
    {
        ManualClock clock(QDateTime(QDate(2026, 3, 5), QTime(14, 30)));
        TerminalWaitWindow wait(clock, nullptr);
        wait.WaitUntil(clock.now(), "Venter");
        QVERIFY(!QApplication::activeModalWidget());
    }
};

LUMORA_TEST_MAIN(TestTerminalWait)
#include "tst_terminalwait.moc"
