/*
 * Checks StaffActions, mainly the time clock run that may move to another shop's database and must
 * come back. The clock, the connection and the window state write to one Journal, so a row's
 * expected list gives the exact order of scanner, clock, chooser and connection steps. Whatever
 * happens in between, the scanner must be read again and the shop's own connection restored at the
 * end. The remaining tests cover the button's visibility, the unavailable staff sale and the two
 * staff windows.
 */
#include "frame/actionhandlers/ShopConnectionSwitch.h"
#include "frame/actionhandlers/StaffActions.h"
#include "frame/actionhandlers/StaffWindows.h"
#include "frame/actions/FakeMainWindow.h"
#include "frame/config/IniDocument.h"
#include "RecordingNeighbours.h"
#include "support/main/TestMain.h"
#include "support/ScriptedPrompter.h"

#include <QList>
#include <QStringList>
#include <QTest>

namespace {

// The time clock answers each run with the next result; a run may fail.
class RecordingTimeClock final : public IStaffWindows
{
public:
    RecordingTimeClock(Journal& journal, const FakeWindowState& window)
        : journal_(journal)
        , window_(window)
    {}

    TimeClockResult ExecuteTimereg(const QString& AAn_Id, bool changeDatabaseEnabled) override
    {
        // Reads the scanner flag at the moment of the run, so the journal shows whether it was
        // already being ignored when the clock opened.
        journal_ << QStringLiteral("Timereg(%1, %2, scanner %3)")
                        .arg(AAn_Id, changeDatabaseEnabled ? "switch on" : "switch off",
                             window_.ignoreScanner ? "ignored" : "read");
        // A failing run is scripted by giving too few results: one result makes the second run
        // throw, and an empty list makes the first one throw.
        if (runs.isEmpty())
            throw Exception(QStringLiteral("Stemplingen feilet"));
        return runs.takeFirst();
    }
    std::optional<QString> ExecuteVelgDatabase(const QString& caption) override
    {
        journal_ << "VelgDatabase(" + caption + ")";
        // An empty optional is a cancelled chooser.
        return chosen;
    }
    void ExecuteTimeGodkjenning() override { journal_ << "TimeGodkjenning"; }
    void ExecuteAnsatt() override { journal_ << "Ansatt"; }

    QList<TimeClockResult> runs;
    std::optional<QString> chosen;

private:
    Journal& journal_;
    const FakeWindowState& window_;
};

// A connection that takes the new string on close, then fails to open the ones listed.
class FakeConnection final : public IShopConnectionSwitch
{
public:
    explicit FakeConnection(Journal& journal)
        : journal_(journal)
    {}

    QString ConnectionString() const override { return current; }
    void Reconnect(const QString& connectionString) override
    {
        journal_ << "connect " + connectionString;
        // Changed before the throw, so after a failed connect current already names the database
        // that could not be opened, and the handler has to reconnect to get back.
        current = connectionString;
        if (failing.contains(connectionString))
            throw Exception(QStringLiteral("Kan ikke koble til databasen"));
    }

    QString current = QStringLiteral("Provider=SQLite;Data Source=shop.db");
    // Full connection strings, compared exactly, so the FILE NAME= prefix has to be part of the
    // entry.
    QStringList failing;

private:
    Journal& journal_;
};

// windowState is declared before staff, which keeps a reference to it, and both need journal to
// exist first.
struct StaffFixture
{
    Journal journal;
    FakeMainWindow window;
    FakeWindowState windowState{journal};
    RecordingTimeClock staff{journal, windowState};
    FakeConnection connection{journal};
    IniDocument ini;
    ScriptedPrompter prompter;
    StaffActions actions{window, windowState, staff, connection, ini, prompter};
};

const TimeClockResult stamped{true, false, QString()};
// Asks for a change of database for id 42, which comes back as the first argument of the second
// run, Timereg(42, ...).
const TimeClockResult changeFor42{false, true, QStringLiteral("42")};
// Must equal the starting value of FakeConnection::current, since the tests compare the two after
// the run.
const QString shopDb = QStringLiteral("Provider=SQLite;Data Source=shop.db");

} // namespace

// Makes the type known to Qt's meta-type system for use in a test data column. The macro
// specialises a Qt template and so has to stand at global scope, outside the anonymous namespace.
Q_DECLARE_METATYPE(TimeClockResult)

class TestStaffActions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void timeClock_data()
    {
        QTest::addColumn<QList<TimeClockResult>>("runs");
        QTest::addColumn<bool>("multipleDatabases");
        QTest::addColumn<std::optional<QString>>("chosen");
        QTest::addColumn<QStringList>("failing");
        QTest::addColumn<QStringList>("journal");
        QTest::addColumn<bool>("fails");

        // The first run has an empty id and offers the change of database; the second carries the
        // id from the first and no longer offers it, so there is at most one change.
        const QString first = "Timereg(, switch on, scanner ignored)";
        const QString second = "Timereg(42, switch off, scanner ignored)";
        const QString chooser = "VelgDatabase(Velg avdeling)";
        // The chooser returns a bare path, and the handler puts FILE NAME= in front of it to form
        // the connection string.
        const QString other = "connect FILE NAME=/till/Butikk2.UDL";
        const QString back = "connect " + shopDb;
        const std::optional<QString> none;
        const std::optional<QString> udl = QString("/till/Butikk2.UDL");

        QTest::newRow("stamped") << QList<TimeClockResult>{stamped} << true << udl << QStringList{}
                                 << QStringList{"IgnoreScanner on", first, "IgnoreScanner off"} << false;
        QTest::newRow("closed without change")
            << QList<TimeClockResult>{TimeClockResult{}} << true << udl << QStringList{}
            << QStringList{"IgnoreScanner on", first, "IgnoreScanner off"} << false;
        // Without support for several databases the chooser is skipped and the second run follows
        // on the same connection, although chosen holds a path.
        QTest::newRow("change, one database")
            << QList<TimeClockResult>{changeFor42, stamped} << false << udl << QStringList{}
            << QStringList{"IgnoreScanner on", first, second, "IgnoreScanner off"} << false;
        // Cancelling ends the whole action: the second result stays unused and nothing is
        // reconnected.
        QTest::newRow("change, chooser cancelled")
            << QList<TimeClockResult>{changeFor42, stamped} << true << none << QStringList{}
            << QStringList{"IgnoreScanner on", first, chooser, "IgnoreScanner off"} << false;
        QTest::newRow("change, other database")
            << QList<TimeClockResult>{changeFor42, stamped} << true << udl << QStringList{}
            << QStringList{"IgnoreScanner on", first, chooser, other, second, back, "IgnoreScanner off"}
            << false;
        // The single result is used up by the first run, so the second throws. The way back and
        // the scanner reset are still expected before the exception leaves the action.
        QTest::newRow("second run fails")
            << QList<TimeClockResult>{changeFor42} << true << udl << QStringList{}
            << QStringList{"IgnoreScanner on", first, chooser, other, second, back, "IgnoreScanner off"}
            << true;
        // The connect to the other database throws, so there is no second run, but the shop's own
        // connection is still opened again.
        QTest::newRow("other database cannot open")
            << QList<TimeClockResult>{changeFor42, stamped} << true << udl
            << QStringList{"FILE NAME=/till/Butikk2.UDL"}
            << QStringList{"IgnoreScanner on", first, chooser, other, back, "IgnoreScanner off"} << true;
        QTest::newRow("first run fails")
            << QList<TimeClockResult>{} << true << udl << QStringList{}
            << QStringList{"IgnoreScanner on", first, "IgnoreScanner off"} << true;
    }
    void timeClock()
    {
        QFETCH(QList<TimeClockResult>, runs);
        QFETCH(bool, multipleDatabases);
        QFETCH(std::optional<QString>, chosen);
        QFETCH(QStringList, failing);
        QFETCH(QStringList, journal);
        QFETCH(bool, fails);
        StaffFixture f;
        f.staff.runs = runs;
        f.staff.chosen = chosen;
        f.connection.failing = failing;
        f.ini.WriteInteger("Timelog", "MultipleDatabaseSupport", multipleDatabases ? 1 : 0);
        try {
            f.actions.actiTimeregExecute();
            QVERIFY(!fails);
        } catch (const Exception&) {
            QVERIFY(fails);
        }
        QCOMPARE(f.journal, journal);
        // Holds for every row, failures included: the till ends on its own database with the
        // scanner being read.
        QCOMPARE(f.connection.current, shopDb);
        QVERIFY(!f.windowState.ignoreScanner);
    }

    void timeClockButtonFollowsTheAction()
    {
        StaffFixture f;
        f.actions.actiTimeregUpdate();
        QVERIFY(f.windowState.timeClockButtonVisible);
        // Naming the action as disabled is enough: the next update must hide the button that the
        // first update had shown.
        f.window.disabled << "actiTimereg";
        f.actions.actiTimeregUpdate();
        QVERIFY(!f.windowState.timeClockButtonVisible);
    }

    void staffSaleIsNotAvailable()
    {
        StaffFixture f;
        f.prompter.expectMessage("Denne funksjonen er ikke tilgjengelig");
        f.actions.actiPersonalsalgExecute();
        QCOMPARE(f.prompter.problems(), QString());
    }

    void staffWindowsCloseTheGroupsFirst()
    {
        StaffFixture f;
        f.actions.actiTimeGodkjenningExecute();
        f.actions.actiAnsattExecute();
        QCOMPARE(f.journal, (QStringList{"TimeGodkjenning", "Ansatt"}));
        // One hide for each of the two actions.
        QCOMPARE(f.window.groupsHidden, 2);
    }
};

LUMORA_GUILESS_TEST_MAIN(TestStaffActions)
#include "tst_staffactions.moc"
