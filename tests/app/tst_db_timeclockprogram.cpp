/*
 * Runs the time clock of the till program through its real windows and checks what ends up in the
 * TIMER table. A test seeds staff and shifts through TimeClockTill, starts the main window and
 * scripts the expected messages and questions. It then triggers the stamping action with handlers
 * waiting for the modal login and time clock screens. The rig's clock stands at 2026-03-05 10:00
 * until a test moves it, and the expected times rely on that. Seeding and settings come before
 * start(), and prompts are scripted before the click that raises them. Assertions on rows follow
 * once the screens have closed.
 */
#include "app/TimeClockBinding.h"
#include "frame/config/IniFile.h"
#include "frame/db/Connection.h"
#include "frame/login/Login.h"
#include "frame/mainwindow/Main.h"
#include "ProgramMainWindowRig.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"
#include "support/ScriptedPrompter.h"
#include "support/UpgradedSchema.h"
#include "support/WhenModal.h"
#include "timeclock/TfrmTimeOversikt.h"
#include "timeclock/TfrmTimereg.h"
#include "timeclock/TfrmTimeRegManuellTid.h"
#include "timeclock/TfrmVelgDatabase.h"

#include <functional>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

namespace {

// The text must match yyyy-MM-dd HH:mm, so the result has zero seconds and "2026-03-05 10:00"
// becomes 10:00:00. Text in another form gives an invalid QDateTime instead of an error.
QDateTime clockAt(const QString& text)
{
    return QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm"));
}

// Takes a plain QWidget so that the same helper serves the time clock screen and the dialogs
// opened from it. A missing or hidden button fails the test, so each click also checks that the
// right panel is showing: btnBekreft has to be visible after btnUt, for instance. A failed check
// skips the click and returns from this helper alone; the calling handler goes on with its next
// step.
void clickTimeClockButton(QWidget* window, const QString& button)
{
    auto* found = window->findChild<QPushButton*>(button);
    QVERIFY2(found && found->isVisible(), qPrintable(button));
    QTest::mouseClick(found, Qt::LeftButton);
}

void logInAs12(TfrmLogin* login)
{
    auto* number = login->findChild<QLineEdit*>(QStringLiteral("meAn_Id"));
    // Key clicks add to the text already in the field, so it is emptied first to leave exactly 12.
    number->clear();
    QTest::keyClicks(number, QStringLiteral("12"));
    QTest::mouseClick(login->findChild<QPushButton*>(QStringLiteral("OKBtn")), Qt::LeftButton);
}

// Writes a shift straight into the table, past the time clock's own checks, so a test can start
// from states such as an open shift from the day before. An empty clockOut means the shift is
// still open. The caller picks the id, which must not clash with another seeded row.
void insertShift(db::Connection& connection, int id, const QString& employee, const QString& clockIn,
                 const QString& clockOut = QString(), int status = 1)
{
    // An open shift binds a null that still has the QDateTime type, so TI_TIDUT is stored as NULL
    // and not as some date.
    connection.exec(
        QStringLiteral("INSERT INTO TIMER (TI_ID, TI_AN_ID, TI_TIDINN, TI_TIDUT, TI_INNMETODE, TI_STATUS, "
                       "TI_TREKKPAUSE) VALUES (?, ?, ?, ?, 0, ?, 0)"),
        {id, employee, clockAt(clockIn),
         clockOut.isEmpty() ? QVariant(QMetaType::fromType<QDateTime>()) : QVariant(clockAt(clockOut)),
         status});
}

// The shop's department and its two employees.
void addStaff(db::Connection& connection, const QString& department = QStringLiteral("1001"))
{
    // The settings row and both employees get the same department, so Per and Kari belong to the
    // shop whose database this is. The test with two databases passes 2002 for the other shop to
    // tell it from the default 1001.
    connection.exec(QStringLiteral("UPDATE INNSTILLINGER SET IN_AVDNR = ?"), {department});
    connection.exec(
        QStringLiteral("INSERT INTO ANSATT (AN_ID, AN_NAVN, AN_NIVAA, AN_AKTIV, AN_TP_ID, AN_AVDNR) VALUES "
                       "('12', 'Per Leder', 5, 1, 1, ?), ('13', 'Kari Nordmann', 1, 1, 1, ?)"),
        {department, department});
}

// The till program's main window with its time clock bound as the program binds it; Per (12) stamps.
struct TimeClockTill : ProgramMainWindowRig
{
    // Prepares the database and the ini file but opens no window, so a test can still add shifts,
    // change the profile or set the clock before start().
    explicit TimeClockTill(const std::function<void(IniFile&)>& settings = {})
    {
        addStaff(database.connection());
        IniFile ini(iniFileName());
        ini.WriteString(QStringLiteral("TimeLog"), QStringLiteral("Enabled"), QStringLiteral("1"));
        // Runs after the time clock has been enabled, so a test's own settings are added to that
        // one and could also replace it. An empty function, the default, is skipped.
        if (settings)
            settings(ini);
    }

    // Call this once, after the seeding. The time clock is bound to the parts before open() takes
    // them over by move; binding afterwards would work on a moved-from object.
    void start()
    {
        // The local variable hides the method of the same name, so the call has to go through
        // this.
        MainWindowParts parts = this->parts();
        BindTimeClock(parts);
        open(std::move(parts));
    }

    // "Stemple inn/ut" as Per, with the screen handed to the test.
    void timeClock(std::function<void(TfrmTimereg*)> atScreen)
    {
        // Both handlers are set up before the trigger, because the action opens modal windows and
        // returns after they have closed. When this method returns, the stamping is over and the
        // rows can be read.
        whenModal<TfrmLogin>(logInAs12);
        whenModal<TfrmTimereg>(std::move(atScreen));
        window->findChild<QAction*>(QStringLiteral("actiTimereg"))->trigger();
    }

    // Sorted by TI_ID, so row numbers in the tests are predictable: with shifts 1 and 50 seeded,
    // shift 1 is row 0.
    db::Rows shifts()
    {
        return database.connection().query(QStringLiteral(
            "SELECT TI_ID, TI_TIDINN, TI_TIDUT, TI_UTMETODE, TI_INNMETODE, TI_STATUS FROM TIMER "
            "ORDER BY TI_ID"));
    }
    // Counts the hour rows that belong to one shift. Tests use it to see that a confirmed
    // clock-out also produced hours and that a cancelled one did not. The id is a QVariant, so a
    // literal or a value taken from shifts() will do.
    int hoursRowsOf(const QVariant& id)
    {
        return database.connection()
            .query(QStringLiteral("SELECT COUNT(*) FROM TIMERPRKODE WHERE TPK_TI_ID = ?"), {id})
            .value(0, 0)
            .toInt();
    }
};

} // namespace

// "Stemple inn/ut" of the main window: the time clock over the shop database, through its real windows.
class TestDbTimeClockProgram : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The two rows sit on either side of the limit, one minute apart. From 21:00 to 10:00 the next
    // day is 13 hours, which asks. From 21:01 it is 12 hours 59 minutes, which counts as 12 whole
    // hours and does not ask.
    void aClockOutPastTwelveWholeHoursAsks_data()
    {
        QTest::addColumn<QString>("clockIn");
        QTest::addColumn<bool>("asks");
        QTest::newRow("13 hours") << "2026-03-04 21:00" << true;
        QTest::newRow("12 hours 59 minutes") << "2026-03-04 21:01" << false;
    }
    void aClockOutPastTwelveWholeHoursAsks()
    {
        QFETCH(QString, clockIn);
        QFETCH(bool, asks);
        TimeClockTill till;
        insertShift(till.database.connection(), 1, QStringLiteral("12"), clockIn);
        till.start();
        // Scripted for the 13-hour row alone; in the other row the clock-out has to go through
        // without a question.
        if (asks)
            till.prompter.expectQuestion(
                QStringLiteral("Registrert arbeidstid er 13 timer. Er dette korrekt ?"), true);
        till.timeClock([](TfrmTimereg* screen) {
            clickTimeClockButton(screen, QStringLiteral("btnUt"));
            clickTimeClockButton(screen, QStringLiteral("btnBekreft"));
        });
        const db::Rows shifts = till.shifts();
        QCOMPARE(shifts.size(), 1);
        QCOMPARE(shifts.dateTime(0, QStringLiteral("TI_TIDUT")), clockAt(QStringLiteral("2026-03-05 10:00")));
        QCOMPARE(shifts.value(0, QStringLiteral("TI_UTMETODE")).toInt(), 0);
        // A confirmed clock-out writes hour rows for the shift besides filling in TI_TIDUT.
        QVERIFY(till.hoursRowsOf(1) > 0);
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    // From 20:00 to 10:00 is 14 hours, so the question comes as soon as btnUt is clicked.
    // Answering no must leave the screen open without the report panel, so the clerk can cancel
    // and the shift stays open.
    void aLongShiftDeniedIsNotWritten()
    {
        TimeClockTill till;
        insertShift(till.database.connection(), 1, QStringLiteral("12"), QStringLiteral("2026-03-04 20:00"));
        till.start();
        till.prompter.expectQuestion(QStringLiteral("Registrert arbeidstid er 14 timer. Er dette korrekt ?"),
                                     false);
        // Leaving by btnAvbryt raises a question of its own, so this test scripts two prompts, in
        // the order they appear.
        till.prompter.expectQuestion(QStringLiteral("Vil du avbryte timeregistreringen"), true);
        till.timeClock([](TfrmTimereg* screen) {
            clickTimeClockButton(screen, QStringLiteral("btnUt"));
            // The panel is looked up as a child widget and tested for visibility, since it exists
            // on the screen whether or not it is shown.
            QVERIFY(!screen->findChild<QWidget*>(QStringLiteral("pnlRapport"))->isVisible());
            clickTimeClockButton(screen, QStringLiteral("btnAvbryt"));
        });
        QVERIFY(!till.shifts().dateTime(0, QStringLiteral("TI_TIDUT")).isValid());
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    // Stamps in and out at 10:00, is refused a second clock-in at 10:00, and gets it a minute
    // later. The clock stands still between the screens, so the first three attempts all fall in
    // the same minute.
    void aSecondClockInInTheSameMinuteIsRefused()
    {
        TimeClockTill till;
        till.start();
        // Returns a handler that remembers its button by value. The inner lambda runs later, from
        // within the modal screen, when the outer call's argument is gone.
        const auto stampAndConfirm = [](const QString& button) {
            return [button](TfrmTimereg* screen) {
                clickTimeClockButton(screen, button);
                clickTimeClockButton(screen, QStringLiteral("btnBekreft"));
            };
        };
        till.timeClock(stampAndConfirm(QStringLiteral("btnInn")));
        till.timeClock(stampAndConfirm(QStringLiteral("btnUt")));
        till.prompter.expectMessage(
            QStringLiteral("Du kan ikke stemple inn 2 ganger kl. torsdag 5. mar. 10:00"));
        till.prompter.expectQuestion(QStringLiteral("Vil du avbryte timeregistreringen"), true);
        till.timeClock([](TfrmTimereg* screen) {
            clickTimeClockButton(screen, QStringLiteral("btnInn"));
            clickTimeClockButton(screen, QStringLiteral("btnAvbryt"));
        });
        // The refused clock-in must not leave a row behind; the one row is the shift that was
        // opened and closed at 10:00.
        QCOMPARE(till.shifts().size(), 1);

        // Sixty seconds take the clock from 10:00 to 10:01, the smallest step that gives a new
        // minute.
        till.clock.advanceSecs(60);
        till.timeClock(stampAndConfirm(QStringLiteral("btnInn")));
        const db::Rows shifts = till.shifts();
        QCOMPARE(shifts.size(), 2);
        QCOMPARE(shifts.dateTime(0, QStringLiteral("TI_TIDINN")),
                 clockAt(QStringLiteral("2026-03-05 10:00")));
        // A shift may start and end in the same minute; the refusal concerns a second clock-in,
        // not a clock-out.
        QCOMPARE(shifts.dateTime(0, QStringLiteral("TI_TIDUT")), clockAt(QStringLiteral("2026-03-05 10:00")));
        QCOMPARE(shifts.dateTime(1, QStringLiteral("TI_TIDINN")),
                 clockAt(QStringLiteral("2026-03-05 10:01")));
        QVERIFY(!shifts.dateTime(1, QStringLiteral("TI_TIDUT")).isValid());
        QCOMPARE(shifts.value(1, QStringLiteral("TI_STATUS")).toInt(), 1);
        QCOMPARE(shifts.value(1, QStringLiteral("TI_INNMETODE")).toInt(), 0);
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    // Two rows count as open here because neither has TI_TIDUT, even though the first already
    // carries a corrected clock-in and clock-out. One stamp at 10:00 has to close both and write
    // hours for each, so the correction alone does not make a shift closed.
    void oneClockOutClosesBothOpenRows()
    {
        TimeClockTill till;
        db::Connection& c = till.database.connection();
        // A shift a manager corrected while it was left open, and the shift begun since.
        c.exec(QStringLiteral(
                   "INSERT INTO TIMER (TI_ID, TI_AN_ID, TI_TIDINN, TI_KORRIGERTTIDINN, TI_KORRIGERTTIDUT, "
                   "TI_INNMETODE, TI_STATUS, TI_TREKKPAUSE) VALUES (1, '12', ?, ?, ?, 0, 1, 0)"),
               {clockAt(QStringLiteral("2026-03-05 06:00")), clockAt(QStringLiteral("2026-03-05 06:00")),
                clockAt(QStringLiteral("2026-03-05 07:00"))});
        insertShift(c, 2, QStringLiteral("12"), QStringLiteral("2026-03-05 07:30"));
        till.start();
        till.timeClock([](TfrmTimereg* screen) {
            clickTimeClockButton(screen, QStringLiteral("btnUt"));
            clickTimeClockButton(screen, QStringLiteral("btnBekreft"));
        });
        const db::Rows shifts = till.shifts();
        for (int row = 0; row < 2; ++row) {
            QCOMPARE(shifts.dateTime(row, QStringLiteral("TI_TIDUT")),
                     clockAt(QStringLiteral("2026-03-05 10:00")));
            QVERIFY(till.hoursRowsOf(shifts.value(row, QStringLiteral("TI_ID"))) > 0);
        }
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    // Goes as far as the report and then back out. Neither the clock-out time nor the hour rows
    // may reach the database before btnBekreft, so both are checked.
    void aCancelledScreenChangesNoRow()
    {
        TimeClockTill till;
        insertShift(till.database.connection(), 1, QStringLiteral("12"), QStringLiteral("2026-03-05 08:00"));
        till.start();
        till.prompter.expectQuestion(QStringLiteral("Vil du avbryte timeregistreringen"), true);
        till.timeClock([](TfrmTimereg* screen) {
            // btnTilbake leads from the report back to the stamping buttons, where btnAvbryt can
            // be clicked; the click helper needs it to be visible.
            clickTimeClockButton(screen, QStringLiteral("btnUt"));
            clickTimeClockButton(screen, QStringLiteral("btnTilbake"));
            clickTimeClockButton(screen, QStringLiteral("btnAvbryt"));
        });
        QVERIFY(!till.shifts().dateTime(0, QStringLiteral("TI_TIDUT")).isValid());
        QCOMPARE(till.hoursRowsOf(1), 0);
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    // The seeded shift has status 17, which the time clock refuses to change. The refusal comes
    // when the clerk confirms, and the screen then has to close by itself with the result of a
    // cancelled dialog, so its caller does not take the stamp as done.
    void aRefusedWriteClosesTheScreenAsCancelled()
    {
        TimeClockTill till;
        insertShift(till.database.connection(), 1, QStringLiteral("12"), QStringLiteral("2026-03-05 08:00"),
                    QString(), 17);
        till.start();
        till.prompter.expectMessage(QStringLiteral("Du kan ikke endre timer som er oppdatert/lønnskjørt"));
        // Noted inside the handler, right after the click, while the screen object is still at
        // hand, and checked once the modal call is over.
        bool closed = false;
        till.timeClock([&closed](TfrmTimereg* screen) {
            clickTimeClockButton(screen, QStringLiteral("btnUt"));
            clickTimeClockButton(screen, QStringLiteral("btnBekreft"));
            closed = !screen->isVisible() && screen->result() == QDialog::Rejected;
        });
        QVERIFY(closed);
        QVERIFY(!till.shifts().dateTime(0, QStringLiteral("TI_TIDUT")).isValid());
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    // While the clerk looks at the report, another connection must be able to write to the same
    // tables. A transaction held open over the panel would block or fail these statements, so the
    // screen may not keep one while waiting for the clerk.
    void theReportPanelHoldsNoLock()
    {
        TimeClockTill till;
        db::Connection& c = till.database.connection();
        insertShift(c, 1, QStringLiteral("12"), QStringLiteral("2026-03-05 08:00"));
        // Kari's finished shift gives the other connection a row in TIMER to update that is not
        // the one Per is stamping.
        insertShift(c, 50, QStringLiteral("13"), QStringLiteral("2026-03-04 08:00"),
                    QStringLiteral("2026-03-04 16:00"), 2);
        till.start();
        // A separate connection is needed, because statements on the till's own connection would
        // not be held up by that connection's locks.
        std::unique_ptr<db::Connection> upload = till.database.connect();
        QString failure;
        till.timeClock([&](TfrmTimereg* screen) {
            clickTimeClockButton(screen, QStringLiteral("btnUt"));
            // The exception is caught here so that it does not pass through Qt's event loop and
            // the screen can still be confirmed and closed. Its text is checked after the modal
            // call.
            try {
                upload->exec(QStringLiteral("UPDATE TIMER SET TI_STATUS = 18 WHERE TI_ID = 50"));
                upload->exec(QStringLiteral("INSERT INTO ORDRE (OR_ID, OR_STATUS) VALUES (9001, 1)"));
            } catch (const std::exception& error) {
                failure = QString::fromUtf8(error.what());
            }
            clickTimeClockButton(screen, QStringLiteral("btnBekreft"));
        });
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(till.shifts().dateTime(0, QStringLiteral("TI_TIDUT")),
                 clockAt(QStringLiteral("2026-03-05 10:00")));
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    // Starting a new clock-in while a shift is open lets the clerk type the clock-out that was
    // forgotten. The open shift began at 08:00, so 08:00 itself is refused and 08:01 is the
    // earliest time accepted.
    void aForgottenClockOutIsTypedWithinItsBounds()
    {
        TimeClockTill till;
        insertShift(till.database.connection(), 1, QStringLiteral("12"), QStringLiteral("2026-03-05 08:00"));
        till.start();
        till.prompter.expectMessage(QStringLiteral("Første gyldige tidspunkt er 05 03 26 kl. 08:01"));
        till.timeClock([](TfrmTimereg* screen) {
            clickTimeClockButton(screen, QStringLiteral("btnInn"));
            // Set up before btnGlemtUt is clicked, since that click opens the dialog and does not
            // return until it has closed.
            whenModal<TfrmTimeRegManuellTid>([](TfrmTimeRegManuellTid* manual) {
                auto* time = manual->findChild<QLineEdit*>(QStringLiteral("edTid"));
                QTest::keyClicks(time, QStringLiteral("0800"));
                clickTimeClockButton(manual, QStringLiteral("OKBtn"));
                // A refused time must keep the dialog open for another try; the second entry below
                // depends on it.
                QVERIFY(manual->isVisible());
                time->clear();
                QTest::keyClicks(time, QStringLiteral("0801"));
                clickTimeClockButton(manual, QStringLiteral("OKBtn"));
            });
            clickTimeClockButton(screen, QStringLiteral("btnGlemtUt"));
            clickTimeClockButton(screen, QStringLiteral("btnBekreft"));
        });
        const db::Rows shifts = till.shifts();
        QCOMPARE(shifts.dateTime(0, QStringLiteral("TI_TIDUT")), clockAt(QStringLiteral("2026-03-05 08:01")));
        // A typed clock-out is stored as method 1, whereas the stamped one in
        // aClockOutPastTwelveWholeHoursAsks is stored as 0.
        QCOMPARE(shifts.value(0, QStringLiteral("TI_UTMETODE")).toInt(), 1);
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    // The reminder needs both conditions: today is a Tuesday and last week has a shift not yet
    // approved. 2026-03-10 is a Tuesday and the seeded shift is from 2026-03-03, the week before.
    // The other two rows break one condition each, by status 2 or by moving to Wednesday the 11th.
    void theApprovalReminderComesOnTuesdays_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("lastWeeksStatus");
        QTest::addColumn<bool>("reminds");
        QTest::newRow("Tuesday, registered last week") << clockAt("2026-03-10 10:00") << "1" << true;
        QTest::newRow("Tuesday, approved last week") << clockAt("2026-03-10 10:00") << "2" << false;
        QTest::newRow("Wednesday, registered last week") << clockAt("2026-03-11 10:00") << "1" << false;
    }
    void theApprovalReminderComesOnTuesdays()
    {
        QFETCH(QDateTime, now);
        QFETCH(QString, lastWeeksStatus);
        QFETCH(bool, reminds);
        TimeClockTill till;
        // Set before start(), so the window opens on the day under test and not on the rig's usual
        // Thursday.
        till.clock.set(now);
        // The unapproved shift is Kari's, while Per is the one who stamps and gets the reminder.
        insertShift(till.database.connection(), 50, QStringLiteral("13"), QStringLiteral("2026-03-03 08:00"),
                    QStringLiteral("2026-03-03 16:00"), lastWeeksStatus.toInt());
        till.start();
        if (reminds)
            till.prompter.expectMessage(QStringLiteral("Husk å godkjenn stemplede timer for forrige uke"));
        till.timeClock([](TfrmTimereg* screen) {
            clickTimeClockButton(screen, QStringLiteral("btnInn"));
            clickTimeClockButton(screen, QStringLiteral("btnBekreft"));
        });
        // The stamp is written in all three cases, beside the seeded shift; the reminder does not
        // hold it back.
        QCOMPARE(till.shifts().size(), 2);
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    // With a ten-second timeout set, a report nobody touches is accepted by itself. The stamp is
    // written as usual, but no reminder is scripted, although the day and last week's shift would
    // bring one if a clerk confirmed.
    void anUntouchedReportConfirmsItselfWithoutTheReminder()
    {
        TimeClockTill till([](IniFile& ini) {
            ini.WriteString(QStringLiteral("Timelog"), QStringLiteral("AutoTimeoutResultSeconds"),
                            QStringLiteral("10"));
        });
        // A Tuesday with last week unapproved: only a clerk who confirms is reminded.
        till.clock.set(clockAt(QStringLiteral("2026-03-10 10:00")));
        insertShift(till.database.connection(), 50, QStringLiteral("13"), QStringLiteral("2026-03-03 08:00"),
                    QStringLiteral("2026-03-03 16:00"));
        till.start();
        QString countdown;
        till.timeClock([&](TfrmTimereg* screen) {
            clickTimeClockButton(screen, QStringLiteral("btnInn"));
            auto* label = screen->findChild<QLabel*>(QStringLiteral("lblNedtelling"));
            // The countdown text is filled in after the report appears, so the test waits for it
            // while events run. HangGuardMs limits the wait if it does not come.
            QTRY_VERIFY_WITH_TIMEOUT(!label->text().isEmpty(), HangGuardMs);
            countdown = label->text();
            QVERIFY(screen->isVisible());
            // Eleven seconds on the till's clock pass the ten-second limit without waiting in real
            // time; the screen then has to close of its own accord.
            till.clock.advanceSecs(11);
            QTRY_VERIFY_WITH_TIMEOUT(!screen->isVisible(), HangGuardMs);
            QCOMPARE(screen->result(), int(QDialog::Accepted));
        });
        // Until the clock is moved no till time has passed, so the first text shows the full ten
        // seconds.
        QCOMPARE(countdown, QStringLiteral("Bekrefter automatisk om 10 sekunder"));
        QCOMPARE(till.shifts().size(), 2);
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    // Of the four shifts two are left out: the one of 27 February, as the clock stands in March,
    // and the one of 3 March, as it is Kari's. Per's remaining shifts must come with 4 March ahead
    // of 2 March, the reverse of the order they were inserted in.
    void theOverviewListsThisMonthNewestFirst()
    {
        TimeClockTill till;
        db::Connection& c = till.database.connection();
        insertShift(c, 1, QStringLiteral("12"), QStringLiteral("2026-02-27 08:00"),
                    QStringLiteral("2026-02-27 16:00"));
        insertShift(c, 2, QStringLiteral("12"), QStringLiteral("2026-03-02 08:00"),
                    QStringLiteral("2026-03-02 16:00"));
        insertShift(c, 3, QStringLiteral("12"), QStringLiteral("2026-03-04 09:00"),
                    QStringLiteral("2026-03-04 17:00"));
        insertShift(c, 4, QStringLiteral("13"), QStringLiteral("2026-03-03 09:00"),
                    QStringLiteral("2026-03-03 17:00"));
        till.start();
        QStringList listed;
        till.timeClock([&listed](TfrmTimereg* screen) {
            // The status line uses Per's latest clock-out, 4 March 17:00. Kari's row has a higher
            // id, so picking the last row of the table would give the wrong time.
            QCOMPARE(screen->findChild<QLabel*>(QStringLiteral("lblStatus"))->text(),
                     QStringLiteral("Du stemplet sist UT, onsdag 4. mar. 17:00"));
            whenModal<TfrmTimeOversikt>([&listed](TfrmTimeOversikt* overview) {
                // The cell texts are copied into strings while the dialog exists, because the grid
                // is not available after the modal call.
                auto* grid = overview->findChild<QTableWidget*>(QStringLiteral("grdStemplinger"));
                for (int row = 0; row < grid->rowCount(); ++row)
                    listed.append(grid->item(row, 0)->text() + QStringLiteral(" - ") +
                                  grid->item(row, 1)->text());
            });
            clickTimeClockButton(screen, QStringLiteral("btnOversikt"));
        });
        QCOMPARE(listed, (QStringList{QStringLiteral("04.03.2026 09:00 - 04.03.2026 17:00"),
                                      QStringLiteral("02.03.2026 08:00 - 02.03.2026 16:00")}));
    }

    // Per is moved to a profile whose stamping rule is 1. After login he must get the message, and
    // the time clock screen must not open at all.
    void anEmployeeWhoseProfileForbidsStampingIsTurnedAway()
    {
        TimeClockTill till;
        db::Connection& c = till.database.connection();
        c.exec(QStringLiteral(
            "INSERT INTO TIMEPROFIL (TP_ID, TP_NAVN, TP_STEMPLINGSREGEL) VALUES (21, 'FAST', 1)"));
        c.exec(QStringLiteral("UPDATE ANSATT SET AN_TP_ID = 21 WHERE AN_ID = '12'"));
        till.start();
        till.prompter.expectMessage(QStringLiteral("Du har ikke lov å stemple inn/ut"));
        bool screenShown = false;
        // A watch of this test's own, gone with it, so no later test's screen is taken.
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&screenShown] {
            // Timer events are also delivered in the event loop of a modal window, so this runs
            // even while trigger() is waiting. If the screen did open, rejecting it lets trigger()
            // return and the test fails on screenShown instead of hanging.
            if (auto* screen = qobject_cast<TfrmTimereg*>(QApplication::activeModalWidget())) {
                screenShown = true;
                screen->reject();
            }
        });
        watch.start(5);
        whenModal<TfrmLogin>(logInAs12);
        till.window->findChild<QAction*>(QStringLiteral("actiTimereg"))->trigger();
        QVERIFY(!screenShown);
        QCOMPARE(till.shifts().size(), 0);
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    void aClockInElsewhereClocksOutOfTheOtherDatabaseOnlyOnceConfirmed_data()
    {
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<int>("otherStatus");
        QTest::addColumn<bool>("otherClosed");
        QTest::addColumn<QString>("message");
        QTest::newRow("confirmed") << true << 1 << true << QString();
        QTest::newRow("cancelled") << false << 1 << false << QString();
        // The stamp here stands; the clerk is told the other shop's row stays open.
        QTest::newRow("refused in the other database") << true << 17 << false
                                                       << "Kunne ikke stemple ut i de andre avdelingene: Du "
                                                          "kan ikke endre timer som er oppdatert/lønnskjørt";
    }
    // Per has an open shift in the other shop's database and clocks in at this one. The chain of
    // windows is login, the screen for the other shop, the database chooser, a second login and
    // the screen for this shop. The open shift elsewhere may be closed only after the new clock-in
    // is confirmed, and a refusal there must not undo the stamp made here.
    void aClockInElsewhereClocksOutOfTheOtherDatabaseOnlyOnceConfirmed()
    {
        QFETCH(bool, confirmed);
        QFETCH(int, otherStatus);
        QFETCH(bool, otherClosed);
        QFETCH(QString, message);
        // Declared before the till, so it is destroyed after the window whose time clock connects
        // to it.
        TestDatabase other;
        upgradeToProgramSchema(other);
        addStaff(other.connection(), QStringLiteral("2002"));
        insertShift(other.connection(), 7, QStringLiteral("12"), QStringLiteral("2026-03-05 08:00"),
                    QString(), otherStatus);
        TimeClockTill till([](IniFile& ini) {
            ini.WriteString(QStringLiteral("Timelog"), QStringLiteral("MultipleDatabaseSupport"),
                            QStringLiteral("1"));
            ini.WriteString(QStringLiteral("Timelog"), QStringLiteral("MultipleDatabaseUDLFiles"),
                            QStringLiteral("butikk2.udl"));
        });
        // The data link file has to lie in the till's database folder under the name the setting
        // lists. The setting is in lower case and the file in upper case, so the lookup must not
        // depend on case. The copy is checked because QFile::copy reports failure through its
        // return value.
        QVERIFY(QFile::copy(other.writeDataLinkFile(QStringLiteral("BUTIKK2.UDL")),
                            QDir(till.database.folder()).filePath(QStringLiteral("BUTIKK2.UDL"))));
        till.start();
        if (!confirmed)
            till.prompter.expectQuestion(QStringLiteral("Vil du avbryte timeregistreringen"), true);
        if (!message.isEmpty())
            till.prompter.expectMessage(message);

        // Per is stamped in at the other shop, so the clock opens there; "Avd." takes him to this one.
        whenModal<TfrmLogin>(logInAs12);
        whenModal<TfrmTimereg>([confirmed](TfrmTimereg* first) {
            QCOMPARE(first->IsIn(), true);
            // A QPointer turns null when the screen is destroyed, so the later comparison does not
            // work with the address of a deleted object.
            const QPointer<TfrmTimereg> firstScreen(first);
            whenModal<TfrmVelgDatabase>([](TfrmVelgDatabase* chooser) {
                clickTimeClockButton(chooser, QStringLiteral("btnDatabase0"));
            });
            whenModalWhere<TfrmLogin>([](TfrmLogin*) { return true; }, logInAs12);
            // Two screens of the same class are involved, and the first still exists when this
            // handler is set up. The condition skips it, so the handler acts on the screen for
            // this shop.
            whenModalWhere<TfrmTimereg>([firstScreen](TfrmTimereg* screen) { return screen != firstScreen; },
                                        [confirmed](TfrmTimereg* second) {
                                            // There is no shift for Per in this database, so the
                                            // new screen must offer a clock-in even though he is
                                            // stamped in at the other shop.
                                            QCOMPARE(second->IsIn(), false);
                                            clickTimeClockButton(second, QStringLiteral("btnInn"));
                                            if (confirmed) {
                                                clickTimeClockButton(second, QStringLiteral("btnBekreft"));
                                            } else {
                                                clickTimeClockButton(second, QStringLiteral("btnTilbake"));
                                                clickTimeClockButton(second, QStringLiteral("btnAvbryt"));
                                            }
                                        });
            clickTimeClockButton(first, QStringLiteral("btnAvd"));
        });
        till.window->findChild<QAction*>(QStringLiteral("actiTimereg"))->trigger();

        const db::Rows elsewhere =
            other.connection().query(QStringLiteral("SELECT TI_TIDUT, TI_UTMETODE FROM TIMER"));
        // The shift elsewhere gets its clock-out in the confirmed case alone. When cancelled, or
        // when status 17 makes that database refuse, it stays open.
        QCOMPARE(elsewhere.dateTime(0, QStringLiteral("TI_TIDUT")).isValid(), otherClosed);
        if (otherClosed)
            QCOMPARE(elsewhere.value(0, QStringLiteral("TI_UTMETODE")).toInt(), 1);
        // The refused case also expects one row here: the local clock-in is kept when the other
        // database turns its part down.
        QCOMPARE(till.shifts().size(), confirmed ? 1 : 0);
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }
};

LUMORA_TEST_MAIN(TestDbTimeClockProgram)
#include "tst_db_timeclockprogram.moc"
