/*
 * Checks three rules of the main window without opening a window: logout after idle time, opening
 * the next sale by itself, and the handling of errors nobody caught. Each test builds the rule
 * from in-memory parts (a hand-driven clock, a fake employee, counting lambdas, a recording log
 * sink), calls its entry point directly in place of a timer or event, and then compares what the
 * parts recorded. No test waits for real time to pass. The table-driven tests get fresh parts for
 * each row, so the rows share no state.
 */
#include "frame/Exception.h"
#include "frame/log/Logger.h"
#include "frame/mainwindow/AutoLogout.h"
#include "frame/mainwindow/AutoNewOrder.h"
#include "frame/mainwindow/LoggedInEmployee.h"
#include "frame/mainwindow/UnhandledErrors.h"
#include "support/main/TestMain.h"
#include "support/ManualClock.h"

#include <QDateTime>
#include <QStringList>
#include <QTest>

namespace {

// Starts out logged in. Logouts are counted as well as flagged, so a rule that logs out twice in
// one tick would show up.
class FakeEmployee final : public ILoggedInEmployee
{
public:
    bool loggedIn = true;
    QDateTime lastActivity;
    int logouts = 0;

    bool IsLoggedIn() const override { return loggedIn; }
    QDateTime LastActivityTime() const override { return lastActivity; }
    void SetLastActivityTime(const QDateTime& moment) override { lastActivity = moment; }
    void Logout() override
    {
        loggedIn = false;
        ++logouts;
    }
};

// Keeps the formatted text of each entry in the order written. The test holds its own shared
// pointer beside the logger's, so it can read the lines afterwards.
class SessionRecordingSink final : public ILogSink
{
public:
    QStringList lines;
    void Write(const ILogEntryPtr& entry) override { lines.append(entry->FormatTemplate()); }
    void SyncAndClose() override {}
};

} // namespace

class TestSessionRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void autoLogoutAfterTheIdleTime_data()
    {
        QTest::addColumn<int>("milliSeconds");
        QTest::addColumn<int>("idleSeconds");
        QTest::addColumn<bool>("otherFormVisible");
        QTest::addColumn<bool>("loggedOut");
        // 1 s of idle time is 1000 ms, past a limit of 0.
        QTest::newRow("0: at once") << 0 << 1 << false << true;
        // 59 s is 59000 ms, just short of the 60000 ms limit; the next row's 61 s is just past it.
        // Exactly 60 s is left open by the table.
        QTest::newRow("60000: not before a minute") << 60000 << 59 << false << false;
        QTest::newRow("60000: after a minute") << 60000 << 61 << false << true;
        // With a limit of 0 the 120 idle seconds would be enough for a logout, so the visible
        // window alone must prevent it.
        QTest::newRow("another window counts as activity") << 0 << 120 << true << false;
        QTest::newRow("-1: never") << -1 << 3600 << false << false;
    }
    void autoLogoutAfterTheIdleTime()
    {
        QFETCH(int, milliSeconds);
        QFETCH(int, idleSeconds);
        QFETCH(bool, otherFormVisible);
        QFETCH(bool, loggedOut);
        ManualClock clock;
        FakeEmployee employee;
        // Set before the clock moves, so that idleSeconds is the whole idle time when the rule
        // ticks.
        employee.lastActivity = clock.now();
        AutoLogoutRule rule(milliSeconds, employee, clock);
        clock.advanceSecs(idleSeconds);
        rule.Tick(otherFormVisible);
        QCOMPARE(employee.logouts, loggedOut ? 1 : 0);
        // A visible other window does more than hold back the logout: it moves the last activity
        // to now, so the idle time starts again from zero.
        if (otherFormVisible)
            QCOMPARE(employee.lastActivity, clock.now());
    }

    void noLogoutTimerForNegativeTimes()
    {
        // The sign decides: 0 is a real limit that logs out at once, while a negative value
        // switches the rule off.
        QVERIFY(!AutoLogoutRule::IsUsed(-1));
        QVERIFY(AutoLogoutRule::IsUsed(0));
    }

    void autoNewOrderOpensTheNextSaleOnceWhenTheMainWindowIsActive_data()
    {
        QTest::addColumn<bool>("active");
        QTest::addColumn<int>("sales");
        QTest::newRow("main window active") << true << 1;
        QTest::newRow("another window active") << false << 0;
    }
    void autoNewOrderOpensTheNextSaleOnceWhenTheMainWindowIsActive()
    {
        QFETCH(bool, active);
        QFETCH(int, sales);
        int panelEnabled = 0;
        int saleActions = 0;
        AutoNewOrderRule rule({[&] { ++panelEnabled; }, [&] { return active; }, [&] { ++saleActions; }});
        // A tick without a request must do nothing, or sales would open by themselves.
        rule.timAutoNewOrderTimer();
        QCOMPARE(saleActions, 0);
        rule.SetAutoNewOrderRequested(true);
        // Two ticks follow one request. The first uses it up, so the second changes nothing: the
        // panel is enabled once in both rows, and the request is gone even when another window was
        // active and no sale was opened.
        rule.timAutoNewOrderTimer();
        rule.timAutoNewOrderTimer();
        QCOMPARE(saleActions, sales);
        QCOMPARE(panelEnabled, 1);
        QVERIFY(!rule.AutoNewOrderRequested());
    }

    void unhandledErrorsAreLoggedAndShown_data()
    {
        QTest::addColumn<bool>("autoSettlement");
        QTest::addColumn<QString>("activeWindow");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("logged");
        QTest::newRow("shown in the error window")
            << false << "TfrmOrdre" << QStringList{"Varen finnes ikke"}
            << QStringList{"LumoraPOS Exception Handler, \"TfrmOrdre\""};
        // An empty window name is logged as "Unknown".
        QTest::newRow("no active window") << false << "" << QStringList{"Varen finnes ikke"}
                                          << QStringList{"LumoraPOS Exception Handler, \"Unknown\""};
        // In the automatic settlement the message moves from the error window to a second log
        // entry, so the text is still kept although nobody is asked to respond.
        QTest::newRow("only logged during the automatic settlement")
            << true << "TfrmKasseoppgjor" << QStringList{}
            << QStringList{"LumoraPOS Exception Handler, \"TfrmKasseoppgjor\"",
                           "Silent exception because ReconciliationAutoMode is on. \"Varen finnes ikke\""};
    }
    void unhandledErrorsAreLoggedAndShown()
    {
        QFETCH(bool, autoSettlement);
        QFETCH(QString, activeWindow);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, logged);
        TLogger logger;
        const auto sink = std::make_shared<SessionRecordingSink>();
        logger.AddSink(sink);
        QStringList windows;
        UnhandledErrors errors(
            logger, [&] { return autoSettlement; }, [&](const QString& message) { windows.append(message); });
        errors.ApplicationEvents1Exception(Exception(QStringLiteral("Varen finnes ikke")), activeWindow);
        QCOMPARE(windows, shown);
        // Comparing the sizes first keeps the index below in range, because a failed QCOMPARE
        // leaves the test function.
        QCOMPARE(sink->lines.size(), logged.size());
        for (int i = 0; i < logged.size(); ++i)
            QVERIFY2(sink->lines[i].contains(logged[i]), qPrintable(sink->lines[i]));
    }

    void theSilentAbortIsNeitherShownNorLogged()
    {
        TLogger logger;
        const auto sink = std::make_shared<SessionRecordingSink>();
        logger.AddSink(sink);
        int windows = 0;
        // The settlement flag is false here, so the silence can only come from the EAbort type.
        UnhandledErrors errors(
            logger, [] { return false; }, [&](const QString&) { ++windows; });
        errors.ApplicationEvents1Exception(EAbort(), QStringLiteral("TfrmMain"));
        QCOMPARE(windows, 0);
        QVERIFY(sink->lines.isEmpty());
    }
};

LUMORA_GUILESS_TEST_MAIN(TestSessionRules)
#include "tst_sessionrules.moc"
