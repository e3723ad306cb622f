#include "frame/config/IniTemplate.h"
#include "frame/config/WorkingFolders.h"
#include "frame/data/MainDataModule.h"
#include "frame/db/BackupJob.h"
#include "frame/log/Logger.h"
#include "frame/mainwindow/Main.h"
#include "frame/mainwindow/StoredUpgradeSignature.h"
#include "frame/ProgramFolder.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabase.h"

#include <QtTest>

namespace {

class CountingPower final : public PowerControl
{
public:
    int restarts = 0;
    bool ShutDownWindows() override { return false; }
    bool RestartWindows() override
    {
        ++restarts;
        return false;
    }
};

// A till in a fresh program folder on a fresh shop database of the engine under test.
struct Till
{
    explicit Till(const QByteArray& ini = {})
    {
        ProgramFolder::setPath(database.folder());
        database.writeDataLinkFile();
        if (!ini.isEmpty()) {
            QFile file(QDir(database.folder()).filePath(QStringLiteral("LumoraPOS.ini")));
            if (file.open(QIODevice::WriteOnly))
                file.write(ini);
        }
    }
    ~Till()
    {
        window.reset();
        dataModule.reset();
        ProgramFolder::setPath({});
    }

    void create(const StartOptions& options = {})
    {
        MainWindowParts parts;
        parts.prompter = &prompter;
        parts.logger = &logger;
        parts.power = std::make_unique<CountingPower>();
        parts.terminate = [this] { ++terminations; };
        parts.restartProgram = [this] { ++restarts; };
        parts.pauseWithEvents = [](int) {};
        window = std::make_unique<TfrmMain>(std::move(parts));
        window->SetStartOptions(options);
        dataModule = std::make_unique<TdmMainForm>(window->Configuration(), prompter, window->Log(),
                                                   database.folder(), [this] { ++terminations; });
        window->SetDataModule(dataModule.get());
    }
    void start(const StartOptions& options = {})
    {
        create(options);
        window->DoAfterShow();
    }

    QStringList journal()
    {
        QStringList events;
        const db::Rows rows = database.connection().query(
            QStringLiteral("SELECT LO_LT_ID, LO_MERKNADER FROM LOGG ORDER BY LO_ID"));
        for (int row = 0; row < rows.size(); ++row)
            events.append(QStringLiteral("%1 %2")
                              .arg(rows.value(row, QStringLiteral("LO_LT_ID")).toInt())
                              .arg(rows.value(row, QStringLiteral("LO_MERKNADER")).toString()));
        return events;
    }
    QString file(const QString& name) const { return QDir(database.folder()).filePath(name); }

    TestDatabase database;
    ScriptedPrompter prompter;
    TLogger logger;
    int terminations = 0;
    int restarts = 0;
    std::unique_ptr<TfrmMain> window;
    std::unique_ptr<TdmMainForm> dataModule;
};

const QString startEvent = QStringLiteral("15 Start");

QByteArray iniWith(const QByteArray& extra)
{
    return "[Database]\r\nSkipSQLServerRunningTest=1\r\n" + extra;
}

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void aFirstStartWritesTheIniTemplateAndTheFolders()
    {
        Till till;
        till.create();
        QFile ini(till.file(QStringLiteral("LumoraPOS.ini")));
        QVERIFY(ini.open(QIODevice::ReadOnly));
        QCOMPARE(ini.readAll(), IniTemplate::bytes());
        for (const QString& folder : WorkingFolders::names())
            QVERIFY2(QFileInfo(till.file(folder)).isDir(), qPrintable(folder));
        QCOMPARE(till.window->Settings().MaxParkCount, 3);
    }

    void doAfterShowConnectsAndJournalsTheStart()
    {
        Till till;
        till.start();
        QCOMPARE(till.journal(), QStringList{startEvent});
        QCOMPARE(till.database.connection()
                     .query(QStringLiteral("SELECT IN_DBVERSION FROM INNSTILLINGER"))
                     .first(QStringLiteral("IN_DBVERSION"))
                     .toInt(),
                 284);
        QCOMPARE(till.terminations, 0);
        QVERIFY(till.window->findChild<QWidget*>(QStringLiteral("pnlRight"))->isEnabled());
        QVERIFY(till.window->findChild<QTimer*>(QStringLiteral("timMain"))->isActive());
        QVERIFY(!till.window->findChild<QTimer*>(QStringLiteral("timAutoNewOrder"))->isActive());
        QVERIFY(till.window->findChild<QTimer*>(QStringLiteral("fAutoLogoutTimer"))); // the template's 0
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    void aNormalCloseJournalsTheQuit()
    {
        Till till;
        till.start();
        QSignalSpy closed(till.window.get(), &TfrmMain::Closed);
        till.window->show();
        QVERIFY(till.window->close());
        QCOMPARE(closed.size(), 1);
        QCOMPARE(till.journal(), (QStringList{startEvent, QStringLiteral("16 AVSLUTT")}));
    }

    void aParkedReceiptKeepsTheWindowOpen()
    {
        Till till;
        till.start();
        till.database.connection().exec(
            QStringLiteral("INSERT INTO PARKERTORDRE (POR_OR_ID, POR_TABELLNAVN, POR_AN_ID, POR_BINOBJEKT) "
                           "VALUES (1, 'memOrdre', '1', ?)"),
            {QByteArray("parkert")});
        till.prompter.expectMessage(QStringLiteral("Du må først avslutte alle salg (også parkerte)"));
        till.window->show();
        QVERIFY(!till.window->close());
        QVERIFY(till.window->AppIsTerminating());
        QCOMPARE(till.journal(), QStringList{startEvent});
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    void aRestartJournalsItAndStartsTheProgramAgain()
    {
        Till till;
        till.start();
        till.window->AppRestart();
        QCOMPARE(till.journal(), (QStringList{startEvent, QStringLiteral("16 RESTART")}));
        QCOMPARE(till.restarts, 1);
        QCOMPARE(till.terminations, 1);
    }

    void getIdTakesTheSeriesNextNumber()
    {
        Till till;
        till.start();
        const qint64 first = till.window->GetID(QStringLiteral("TEST_SERIES"));
        QVERIFY(first > 0);
        QCOMPARE(till.window->GetID(QStringLiteral("TEST_SERIES")), first + 1);
    }

    void resetDbAsksThenKeepsACopyAndEmptiesTheDatabase_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void resetDbAsksThenKeepsACopyAndEmptiesTheDatabase()
    {
        QFETCH(bool, answer);
        Till till;
        till.prompter.expectQuestion(QStringLiteral("Skal alle data (bonger osv.) slettes?"), answer);
        if (answer)
            till.prompter.expectMessage(QStringLiteral("Databasen er nullstilt. Start LumoraPOS på nytt."));
        StartOptions options;
        options.ResetDB = true;
        till.start(options);
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
        const QStringList copies =
            QDir(till.database.folder()).entryList({QStringLiteral("*_resetdb_*.bak")}, QDir::Files);
        QCOMPARE(till.terminations, answer ? 1 : 0);
        QCOMPARE(copies.size(), answer ? 1 : 0);
        QCOMPARE(till.journal(), answer ? QStringList() : QStringList{startEvent});
        if (answer)
            QVERIFY(QFileInfo(till.file(copies.first())).size() > 0);
    }

    void removeFilesDeletesTextFilesOlderThanAYear()
    {
        Till till;
        till.create();
        const QString old = till.file(QStringLiteral("Receipt/3/765.txt"));
        const QString recent = till.file(QStringLiteral("Receipt/3/766.txt"));
        for (const QString& path : {old, recent}) {
            QDir().mkpath(QFileInfo(path).path());
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("kvittering");
        }
        QFile oldFile(old);
        QVERIFY(oldFile.open(QIODevice::ReadWrite));
        QVERIFY(oldFile.setFileTime(QDateTime::currentDateTime().addDays(-400),
                                    QFileDevice::FileModificationTime));
        oldFile.close();
        till.prompter.expectQuestion(
            QStringLiteral("Vil du slette gamle bong filer osv. som er eldre enn 1 år?)"), true);
        StartOptions options;
        options.RemoveFiles = true;
        till.window->SetStartOptions(options);
        till.window->DoAfterShow();
        QVERIFY(!QFile::exists(old));
        QVERIFY(QFile::exists(recent));
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    void backupLoadCreatesTheJobOnce()
    {
        QTemporaryDir backups;
        Till till(iniWith("[Backup]\r\nLoad=1\r\nBackupPath=" + QFile::encodeName(backups.path()) +
                          "\r\nStartTime=230000\r\n"));
        till.start();
        const QList<db::BackupJob> jobs =
            db::BackupJobStore(till.file(QStringLiteral("BackupJobs.json"))).jobs();
        QCOMPARE(jobs.size(), 1);
        QVERIFY(jobs.first().name.startsWith(QStringLiteral("Sikkerhetskopi av LumoraPOS database ")));
        QCOMPARE(
            till.window->Configuration().ReadInteger(QStringLiteral("Backup"), QStringLiteral("Load"), -1),
            0);
        QVERIFY(till.window->findChild<QTimer*>(QStringLiteral("timBackup"))->isActive());
    }

    void aBankTerminalThatDoesNotOpenEndsTheStart()
    {
        class ClosedTerminal final : public NoHardware
        {
        public:
            int OpenBankTerminal() override { return 3; }
        };
        Till till;
        MainWindowParts parts;
        parts.hardware = std::make_unique<ClosedTerminal>();
        parts.prompter = &till.prompter;
        parts.logger = &till.logger;
        parts.terminate = [&] { ++till.terminations; };
        parts.pauseWithEvents = [](int) {};
        till.window = std::make_unique<TfrmMain>(std::move(parts));
        till.dataModule = std::make_unique<TdmMainForm>(till.window->Configuration(), till.prompter,
                                                        till.window->Log(), till.database.folder());
        till.window->SetDataModule(till.dataModule.get());
        till.prompter.expectMessage(QStringLiteral("Klarte ikke å åpne bankterminalen. Feilkode 3"));
        till.window->DoAfterShow();
        QCOMPARE(till.terminations, 1);
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    void aStoredUpgradeSignatureIsWrittenBesideThePackage()
    {
        Till till;
        till.start();
        db::Connection& connection = till.database.connection();
        connection.exec(
            QStringLiteral(
                "INSERT INTO BINARYOBJECT (BO_ID, BO_TYPE, BO_OBJECT, BO_DIRECTION) VALUES (?, ?, ?, 0)"),
            {77, StoredUpgradeSignature::Kind(), QByteArray("\x01\x02signature", 11)});
        const QString signature = till.file(QStringLiteral("LumoraPOS.zip.sig"));
        QVERIFY(StoredUpgradeSignature::SaveToDisk(connection, signature));
        QFile file(signature);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("\x01\x02signature", 11));
        QVERIFY(!StoredUpgradeSignature::SaveToDisk(connection, signature));
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_db_mainwindow.moc"
