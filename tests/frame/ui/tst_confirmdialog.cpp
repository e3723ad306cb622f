/*
 * Checks the confirm and message dialogs: automatic answers, button captions, sizes and the values
 * returned to the caller. Opening a dialog blocks, so each test first registers an action with
 * ModalDriver, which runs inside the dialog's event loop and notes what it sees in local
 * variables. The results are compared after the dialog has returned. Time comes from a manual
 * clock, which lets ten minutes or an hour pass without waiting, while the countdown itself ticks
 * every millisecond.
 */
#include "frame/ui/ConfirmDialog.h"
#include "frame/ui/DialogFunctions.h"
#include "frame/ui/MainWindowLink.h"
#include "frame/ui/WidgetPrompter.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"
#include "support/ManualClock.h"
#include "support/ModalDriver.h"

#include <QDateTime>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QWidget>

class TestConfirmDialog : public QObject
{
    Q_OBJECT

    ManualClock clock;

    // The label must exist in the window, as the lookup result is used directly.
    static QString countdownText(QWidget* window)
    {
        return window->findChild<QLabel*>(QStringLiteral("lblAutoTimeoutMsg"))->text();
    }

    // Waits until the countdown, ticking at the clock's present time, shows the text; what it showed is
    // checked afterwards.
    static void waitForCountdown(QWidget* window, const QString& text)
    {
        if (!QTest::qWaitFor([&] { return countdownText(window) == text; }, HangGuardMs))
            qWarning("the countdown still shows \"%s\"", qPrintable(countdownText(window)));
    }

    // Lets the dialog's countdown tick a few times at the clock's present time, for a check that nothing
    // happens then.
    static void letTick() { QTest::qWait(30); }

private Q_SLOTS:
    // Runs before each test and each data row, so every one starts at noon whatever an earlier one
    // did to the clock.
    void init()
    {
        clock.set(QDateTime(QDate(2026, 3, 5), QTime(12, 0)));
        TfrmConfirmDialog::setCountdownClock(&clock);
        TfrmConfirmDialog::setCountdownInterval(1);
    }

    // The clock and interval are static to the dialog class and would outlive the test, so the
    // dialog is detached from this object's clock and set back to a tick each second.
    void cleanup()
    {
        TfrmConfirmDialog::setCountdownClock(nullptr);
        TfrmConfirmDialog::setCountdownInterval(1000);
    }

    void automaticYesCountsDownAndAnswersAfterTenMinutes()
    {
        const QDateTime start = clock.now();
        // Seconds since the start paired with the text expected then: the number shown is 600
        // minus the seconds passed, so 599 leaves 1 and 600 leaves 0.
        const QList<QPair<int, QString>> steps{{0, QStringLiteral("Svarer automatisk Ja om 600 sekunder")},
                                               {1, QStringLiteral("Svarer automatisk Ja om 599 sekunder")},
                                               {2, QStringLiteral("Svarer automatisk Ja om 598 sekunder")},
                                               {300, QStringLiteral("Svarer automatisk Ja om 300 sekunder")},
                                               {599, QStringLiteral("Svarer automatisk Ja om 1 sekunder")},
                                               {600, QStringLiteral("Svarer automatisk Ja om 0 sekunder")}};
        QStringList seen;
        bool openAtDeadline = false;
        ModalDriver::onNextModal([&](QWidget* window) {
            for (const auto& [second, text] : steps) {
                // Set from the fixed start rather than advanced, so each step is exact and no
                // rounding or drift adds up.
                clock.set(start.addSecs(second));
                waitForCountdown(window, text);
                // Reads the label again instead of trusting the wait, so a wrong text ends up in
                // the comparison below.
                seen << countdownText(window);
            }
            // At exactly 600 seconds the countdown shows 0 but the dialog must still be open; one
            // second later it answers by itself.
            openAtDeadline = window->isVisible();
            clock.set(start.addSecs(601));
            // A failure here leaves only the lambda. The driver then closes the dialog, so Execute
            // still returns and the test can go on to its own checks.
            QTRY_VERIFY_WITH_TIMEOUT(!window->isVisible(), HangGuardMs);
        });

        TfrmConfirmDialog dialog;
        const bool result =
            dialog.Execute(QStringLiteral("Aksept"), QStringLiteral("Vil du akseptere oppgjøret ?"), mrOk,
                           TMsgDlgType::mtConfirmation, true);

        QVERIFY(result);
        QVERIFY(dialog.DidTimeOut());
        QVERIFY(openAtDeadline);
        QStringList expected;
        for (const auto& step : steps)
            expected << step.second;
        QCOMPARE(seen, expected);
    }

    void automaticAnswer_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QString>("countdown");
        QTest::newRow("OK") << int(mrOk) << true << "Svarer automatisk Ja om 600 sekunder";
        QTest::newRow("Cancel") << int(mrCancel) << false << "Svarer automatisk Nei om 600 sekunder";
        // With mrNo as the automatic answer the text has no word for it, which leaves two spaces
        // in a row; the result is still false.
        QTest::newRow("No") << int(mrNo) << false << "Svarer automatisk  om 600 sekunder";
    }

    void automaticAnswer()
    {
        QFETCH(int, answer);
        QFETCH(bool, result);
        QFETCH(QString, countdown);
        QString firstLine;
        ModalDriver::onNextModal([&](QWidget* window) {
            // The full 600 must be seen before the clock moves, or the first line would show a
            // later count.
            waitForCountdown(window, countdown);
            firstLine = countdownText(window);
            clock.advanceSecs(601);
            QTRY_VERIFY_WITH_TIMEOUT(!window->isVisible(), HangGuardMs);
        });

        bool timedOut = false;
        // The local variables captured by reference are still alive when the action runs, because
        // this call does not return before the dialog closes.
        QCOMPARE(Functions::ShowConfirmDialogTimeout(
                     QStringLiteral("Linjefeil"), QStringLiteral("Linjefeil på bankterminalen. Prøve igjen?"),
                     timedOut, TModalResult(answer)),
                 result);
        QVERIFY(timedOut);
        QCOMPARE(firstLine, countdown);
    }

    void withoutAutomaticAnswerWaitsForTheUser_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("result");
        QTest::newRow("Ja") << "OKBtn" << true;
        QTest::newRow("Nei") << "CancelBtn" << false;
    }

    void withoutAutomaticAnswerWaitsForTheUser()
    {
        QFETCH(QString, button);
        QFETCH(bool, result);
        // The starting values differ from the expected ones, so an action that never ran cannot
        // pass: the countdown should end up empty, not "unread".
        bool openAfterAnHour = false;
        QString countdown = QStringLiteral("unread");
        QStringList captions;
        ModalDriver::onNextModal([&](QWidget* window) {
            // An hour is six times the ten minutes after which an automatic answer would come.
            clock.advanceSecs(3600);
            letTick();
            openAfterAnHour = window->isVisible();
            countdown = countdownText(window);
            captions << window->windowTitle()
                     << window->findChild<QPushButton*>(QStringLiteral("OKBtn"))->text()
                     << window->findChild<QPushButton*>(QStringLiteral("CancelBtn"))->text();
            ModalDriver::click(window, button.toLatin1().constData());
        });

        TfrmConfirmDialog dialog;
        // mrNone means no automatic answer, even though the remaining arguments match those of the
        // countdown test. The empty title is replaced by "Bekreftelse".
        QCOMPARE(dialog.Execute(QString(), QStringLiteral("Slette linjen?"), mrNone,
                                TMsgDlgType::mtConfirmation, true),
                 result);
        QVERIFY(!dialog.DidTimeOut());
        QVERIFY(openAfterAnHour);
        QCOMPARE(countdown, QString());
        QCOMPARE(captions, QStringList({"Bekreftelse", "Ja", "Nei"}));
    }

    // Only a yes gives true, so leaving the question with the Escape key has to come back as
    // false.
    void escapeAnswersNo()
    {
        ModalDriver::onNextModal([](QWidget* window) { QTest::keyClick(window, Qt::Key_Escape); });
        QVERIFY(!Functions::ShowConfirmDialog(QStringLiteral("Avbryte"),
                                              QStringLiteral("Vil du virkelig avbryte?")));
    }

    void messageHasOneOkButton()
    {
        QStringList seen;
        ModalDriver::onNextModal([&](QWidget* window) {
            seen << window->windowTitle();
            // The search also finds hidden buttons, so the expected list allows exactly one push
            // button in the window, shown or not.
            for (auto* button : window->findChildren<QPushButton*>())
                seen << button->text();
            seen << window->findChild<QLabel*>(QStringLiteral("lblMessage"))->text();
            ModalDriver::click(window, "OKBtn");
        });
        QVERIFY(Functions::ShowMessageDialog(QStringLiteral("Organisasjonsnummer mangler")));
        QCOMPARE(seen, QStringList({"Melding", "OK", "Organisasjonsnummer mangler"}));
    }

    void messageWidth_data()
    {
        QTest::addColumn<int>("characters");
        QTest::addColumn<int>("minWidth");
        QTest::addColumn<int>("maxWidth");
        // Equal limits demand an exact width. The count is of words, not letters: 5 gives 20
        // characters and 400 gives 1600, as each becomes "ord " with its space.
        QTest::newRow("short keeps design width") << 5 << 414 << 414;
        QTest::newRow("very long at most 542") << 400 << 542 << 542;
    }

    void messageWidth()
    {
        QFETCH(int, characters);
        QFETCH(int, minWidth);
        QFETCH(int, maxWidth);
        int width = 0;
        bool textFits = false;
        ModalDriver::onNextModal([&](QWidget* window) {
            width = window->width();
            const auto* label = window->findChild<QLabel*>(QStringLiteral("lblMessage"));
            // A wrapping label needs more height the narrower it is, so the height it needs is
            // asked for at the width it actually got.
            textFits = label->height() >= label->heightForWidth(label->width());
            ModalDriver::click(window, "OKBtn");
        });
        Functions::ShowMessageDialog(QString(characters, QLatin1Char('x')).replace(QLatin1Char('x'), "ord "));
        QVERIFY2(width >= minWidth && width <= maxWidth, qPrintable(QString::number(width)));
        QVERIFY(textFits);
    }

    void longQuestionWidensToItsTextUpToTheMainWindow()
    {
        QWidget mainWindow;
        // The window is never shown; its size of 800 is what limits the dialog's width.
        mainWindow.resize(800, 600);
        MainWindowLink::setWindow(&mainWindow);
        int width = 0;
        int gapLeft = 0;
        int gapRight = 0;
        ModalDriver::onNextModal([&](QWidget* window) {
            width = window->width();
            const auto* yes = window->findChild<QPushButton*>(QStringLiteral("OKBtn"));
            const auto* no = window->findChild<QPushButton*>(QStringLiteral("CancelBtn"));
            // The right edge of a QRect is its last pixel, x + width - 1, hence the extra 1. In a
            // dialog 800 wide, a Yes button ending at pixel 359 gives 400 - 359 - 1 = 40.
            gapLeft = width / 2 - yes->geometry().right() - 1;
            gapRight = no->x() - width / 2;
            ModalDriver::click(window, "OKBtn");
        });
        // The 300 letters have no space to wrap at, so the text asks for more width than the main
        // window has.
        Functions::ShowConfirmDialog(QStringLiteral("Spørsmål"), QString(300, QLatin1Char('m')));
        // Cleared before the comparisons, since a failing one returns at once and would leave the
        // link pointing at a destroyed window.
        MainWindowLink::setWindow(nullptr);
        QCOMPARE(width, 800);
        QCOMPARE(gapLeft, 40);
        QCOMPARE(gapRight, 40);
    }

    // Follows the same timeout through the prompter interface, where the caller learns of it
    // through a pointer.
    void widgetPrompterReportsTheTimeOut()
    {
        ModalDriver::onNextModal([&](QWidget* window) {
            clock.advanceSecs(601);
            QTRY_VERIFY_WITH_TIMEOUT(!window->isVisible(), HangGuardMs);
        });
        WidgetPrompter prompter;
        bool timedOut = false;
        QVERIFY(prompter.confirm(QStringLiteral("Aksept"), QStringLiteral("Vil du akseptere oppgjøret ?"),
                                 mrOk, TMsgDlgType::mtConfirmation, &timedOut));
        QVERIFY(timedOut);
    }
};

LUMORA_TEST_MAIN(TestConfirmDialog)
#include "tst_confirmdialog.moc"
