/*
 * Checks what the main window decides at start and on its timers: settings and their limits,
 * window size, command line, language module, label file names, clock changes and the log line of
 * a finished message check. Input comes from ini text written to a temporary folder or from plain
 * arguments, and the results are compared as values. The language module test is the one that
 * depends on order, since its three checks share one registry and each builds on what the previous
 * one left there.
 */
#include "frame/config/IniFile.h"
#include "frame/config/Registry.h"
#include "frame/log/TextLog.h"
#include "frame/mainwindow/LabelTemplates.h"
#include "frame/mainwindow/LanguageModuleCheck.h"
#include "frame/mainwindow/MainWindowGeometry.h"
#include "frame/mainwindow/MainWindowSettings.h"
#include "frame/mainwindow/StartOptions.h"
#include "frame/mainwindow/ThreadList.h"
#include "frame/mainwindow/TimeChangeWatch.h"
#include "support/main/TestMain.h"
#include "support/ScriptedPrompter.h"

#include <QDateTime>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

namespace {

// An ini file in a folder of its own.
struct Ini
{
    // The folder member already exists when this body runs, so path() can be used here. The file
    // is closed, and its text flushed, when the constructor ends, before a test reads it.
    explicit Ini(const QByteArray& text)
    {
        QFile file(path());
        if (file.open(QIODevice::WriteOnly))
            file.write(text);
    }
    QString path() const { return folder.filePath(QStringLiteral("LumoraPOS.ini")); }
    IniFile file() const { return IniFile(path()); }

    // Deletes the directory with its contents when the Ini goes away, so an Ini must outlive
    // whatever reads from its folder.
    QTemporaryDir folder;
};

// A worker that has already ended without errors and reports itself as the message check. Its id
// is filled in by the test from what the thread list returns.
class MessageCheckThread final : public IWorkerThread
{
public:
    QString Description() const override { return QStringLiteral("Meldinger"); }
    QStringList Errors() const override { return {}; }
    int ThreadItemId() const override { return id; }
    bool IsLongRunning() const override { return false; }
    void Cancel() override {}
    bool Suspended() const override { return false; }
    bool HasEnded() const override { return true; }
    void Resume() override {}
    bool IsMessageCheck() const override { return true; }
    int id = 0;
};

} // namespace

class TestStartRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void settingsAreKeptWithinTheirLimits_data()
    {
        QTest::addColumn<QByteArray>("general");
        QTest::addColumn<int>("priceWarningLevel");
        QTest::addColumn<int>("messageCheckMs");
        // With nothing set, the price warning level is 5000000, the same number that serves as its
        // floor in the rows below.
        QTest::newRow("defaults") << QByteArray() << 5000000 << 0;
        QTest::newRow("a price warning level above the floor stays")
            << QByteArray("PriceWarningLevel=7000000") << 7000000 << 0;
        QTest::newRow("10000 is raised to the floor")
            << QByteArray("PriceWarningLevel=10000") << 5000000 << 0;
        // Values between off and the minimum are raised: 500 becomes 1000. The next row shows that
        // 0 is exempt, because raising it would switch on a check that was meant to be off.
        QTest::newRow("a message check of 500 ms becomes 1000")
            << QByteArray("CheckForInstantMessagesMilliSeconds=500") << 5000000 << 1000;
        QTest::newRow("0 keeps the message check off")
            << QByteArray("CheckForInstantMessagesMilliSeconds=0") << 5000000 << 0;
    }
    void settingsAreKeptWithinTheirLimits()
    {
        QFETCH(QByteArray, general);
        QFETCH(int, priceWarningLevel);
        QFETCH(int, messageCheckMs);
        // An empty row leaves the section header alone, which is how the defaults are reached.
        const Ini ini("[General]\r\n" + general + "\r\n");
        const MainWindowSettings settings = MainWindowSettings::read(ini.file());
        QCOMPARE(settings.PriceWarningLevel, priceWarningLevel);
        QCOMPARE(settings.CheckForInstantMessagesMilliSeconds, messageCheckMs);
    }

    void timesOfDayAreRead()
    {
        // The upgrade time has a one-digit hour and no seconds, so both ways of writing a time
        // must be accepted. The sign-out time is read from a section of its own.
        const Ini ini("[General]\r\nRebootTime=03:00:00\r\nCheckForUpgradeTime=8:00\r\n[TimeLog]"
                      "\r\nAutoSignoutTime=23:00:00\r\n");
        const MainWindowSettings settings = MainWindowSettings::read(ini.file());
        QCOMPARE(settings.RebootTime, QTime(3, 0));
        QCOMPARE(settings.CheckForUpgradeTime, QTime(8, 0));
        QCOMPARE(settings.AutoSignoutTime, QTime(23, 0));
        // A time that is not set must be invalid rather than midnight, since 00:00 is a valid time
        // of day.
        QVERIFY(!settings.AutomaticReconciliationTime.isValid());
    }

    void windowSizeFromAppearance_data()
    {
        QTest::addColumn<QByteArray>("appearance");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("stretch");
        // Width and height are judged separately: 799 is below 800 and becomes the screen's 1920,
        // while the height of 700 stays as given.
        QTest::newRow("799 wide takes the screen's width")
            << QByteArray("ApplicationWidth=799\r\nApplicationHeight=700") << QSize(1920, 700) << true;
        QTest::newRow("800 wide stays and stretches")
            << QByteArray("ApplicationWidth=800\r\nApplicationHeight=600") << QSize(800, 600) << true;
        // The same for the height, where the limit is 600: 599 becomes 1080 and the width of 1024
        // is kept.
        QTest::newRow("599 high takes the screen's height")
            << QByteArray("ApplicationWidth=1024\r\nApplicationHeight=599") << QSize(1024, 1080) << true;
        // A missing value is not treated as a size that is too small; it falls back to the
        // designed 1024 x 768 and not to the screen.
        QTest::newRow("nothing set keeps the designed size") << QByteArray() << QSize(1024, 768) << true;
    }
    void windowSizeFromAppearance()
    {
        QFETCH(QByteArray, appearance);
        QFETCH(QSize, size);
        QFETCH(bool, stretch);
        const Ini ini("[Appearance]\r\n" + appearance + "\r\n");
        const MainWindowGeometry geometry =
            MainWindowGeometry::From(ini.file(), QSize(1024, 768), QSize(1920, 1080));
        QCOMPARE(geometry.size, size);
        QCOMPARE(geometry.stretchBackground, stretch);
    }

    void commandLineInAnyCase_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("resetDb");
        QTest::addColumn<bool>("removeFiles");
        QTest::newRow("none") << QStringList{} << false << false;
        QTest::newRow("capitals") << QStringList{"RESETDB"} << true << false;
        QTest::newRow("both, mixed case") << QStringList{"RemoveFiles", "resetDB"} << true << true;
        // Only whole words count: "resetdbx" begins with a known argument and still has no effect.
        QTest::newRow("unknown arguments change nothing")
            << QStringList{"-reset", "resetdbx", "files"} << false << false;
    }
    void commandLineInAnyCase()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, resetDb);
        QFETCH(bool, removeFiles);
        const StartOptions options = StartOptions::Parse(arguments);
        QCOMPARE(options.ResetDB, resetDb);
        QCOMPARE(options.RemoveFiles, removeFiles);
    }

    void theLanguageModuleIsRegisteredForTheNextStart()
    {
        const Ini ini("[Locale]\r\nLanguage=se\r\n");
        const QString module = ini.folder.filePath(QStringLiteral("LumoraPOS.SE"));
        // Creates an empty file; the temporary QFile closes it at the end of the statement. The
        // check has only the file's presence to go by, as there is nothing in it.
        QFile(module).open(QIODevice::WriteOnly);
        // Lives in the same folder as the ini file and is passed to all three checks, so what one
        // check registers is seen by the next.
        Registry registry(ini.folder.filePath(QStringLiteral("registry.ini")));
        const QString program = QStringLiteral("/opt/lumora/LumoraPos");
        const QString restart = QStringLiteral("Du må omstarte LumoraPOS (You must restart LumoraPOS");

        // First check: the module is there but not registered. It must register "SE" under the
        // program's path, ask for a restart and return true.
        ScriptedPrompter first;
        first.expectMessage(restart);
        QVERIFY(
            LanguageModuleCheck(ini.folder.path(), program, registry, first).CheckLanguageResourceModule());
        QVERIFY(registry.OpenKey(QStringLiteral("\\Software\\Embarcadero\\Locales"), false));
        QCOMPARE(registry.ReadString(program), QStringLiteral("SE"));
        // The key is closed again before the same registry object goes to the next check.
        registry.CloseKey();
        QVERIFY2(first.problems().isEmpty(), qPrintable(first.problems()));

        // Second check: the registration already matches, so the result is false and no message is
        // expected. Otherwise each start would ask for another restart.
        ScriptedPrompter again;
        QVERIFY(
            !LanguageModuleCheck(ini.folder.path(), program, registry, again).CheckLanguageResourceModule());
        QVERIFY2(again.problems().isEmpty(), qPrintable(again.problems()));

        // Third check: the ini file still names the language, but its module is gone. The stale
        // registration must be removed, and that again needs a restart.
        QFile::remove(module);
        ScriptedPrompter removed;
        removed.expectMessage(restart);
        QVERIFY(
            LanguageModuleCheck(ini.folder.path(), program, registry, removed).CheckLanguageResourceModule());
        QVERIFY(registry.OpenKey(QStringLiteral("\\Software\\Embarcadero\\Locales"), true));
        QVERIFY(!registry.ValueExists(program));
        QVERIFY2(removed.problems().isEmpty(), qPrintable(removed.problems()));
    }

    void aSetClockIsNoticedButTimePassingIsNot()
    {
        // UTC has no daylight saving, so the wall clock moves by exactly the seconds added here.
        QDateTime wall(QDate(2026, 3, 5), QTime(12, 0), Qt::UTC);
        qint64 elapsed = 0;
        // Both clocks are captured by reference, so the assignments below are what the watch sees
        // at its next call.
        TimeChangeWatch watch([&] { return wall; }, [&] { return elapsed; });
        // Wall clock and elapsed time both move 3 s, so there is no change to report.
        wall = wall.addSecs(3);
        elapsed += 3000;
        QVERIFY(!watch.Changed());
        wall = wall.addSecs(3600); // set an hour ahead between two ticks
        elapsed += 3000;
        QVERIFY(watch.Changed());
        // The wall clock is still an hour ahead of where the test began. That this tick reports
        // nothing shows that a change is reported once and the comparison then goes on from the
        // new time.
        wall = wall.addSecs(3);
        elapsed += 3000;
        QVERIFY(!watch.Changed());
    }

    void labelTemplateNames_data()
    {
        QTest::addColumn<QString>("resource");
        QTest::addColumn<QString>("file");
        // A known resource name gives a file name that cannot be built from it, with the label
        // size or paper format spelled out.
        QTest::newRow("shelf edge") << "hylleforkant"
                                    << "Hylleforkant 78x38 mm.QR2";
        QTest::newRow("poster") << "PLAKATA3"
                                << "Plakat A3.QR2";
        QTest::newRow("any other") << "KAVELETIKETT"
                                   << "KAVELETIKETTQR2";
    }
    void labelTemplateNames()
    {
        QFETCH(QString, resource);
        QFETCH(QString, file);
        QCOMPARE(LabelTemplates::FileNameOf(resource), file);
    }

    void theMessageCheckersEndIsATraceOfTheHigherLevels_data()
    {
        QTest::addColumn<int>("logLevel");
        QTest::addColumn<bool>("written");
        // The line is left out at level 2 and written from level 3. The callback and the removal
        // from the list must happen at both levels.
        QTest::newRow("level 2") << 2 << false;
        QTest::newRow("level 3") << 3 << true;
    }
    void theMessageCheckersEndIsATraceOfTheHigherLevels()
    {
        QFETCH(int, logLevel);
        QFETCH(bool, written);
        QTemporaryDir folder;
        TextLog textLog(folder.path());
        textLog.setLogLevel(logLevel);
        TThreadList threads;
        MessageCheckThread thread;
        int callbacks = 0;
        // The id must be stored before SyncThreadDone is called, because the list finds the entry
        // by the id the thread reports.
        thread.id = threads.Add(&thread, [&] { ++callbacks; });
        threads.SyncThreadDone(thread, textLog);
        QCOMPARE(callbacks, 1);
        QVERIFY(threads.IsEmpty());
        QFile log(textLog.LogFilename());
        // The result of open is not needed: if no log file was made, readAll returns nothing and
        // the line counts as not written.
        log.open(QIODevice::ReadOnly);
        QCOMPARE(log.readAll().contains("Fullført: Meldinger"), written);
    }
};

LUMORA_GUILESS_TEST_MAIN(TestStartRules)
#include "tst_startrules.moc"
