/*
 * Starts the built till program as a separate process and judges it from outside: by its log file,
 * its exit code, the files in its folder and the rows it leaves in LOGG. The process runs on its
 * own, so the tests wait for a known log text before they look at files or the database, or ask
 * the program to stop. The log is also the way to see a start that is held up by a message on the
 * offscreen screen.
 */
#include "frame/config/IniTemplate.h"
#include "frame/config/WorkingFolders.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The till program started as a process in a program folder of its own, offscreen.
class TillProcess
{
public:
    // The variables must be in place before start(), because a process takes its environment when
    // it is launched. They are added to a copy of the system environment, so the program still
    // finds its libraries and search path.
    TillProcess(const QString& folder, const QString& configFolder)
        : folder_(folder)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("LUMORA_PROGRAM_FOLDER"), folder);
        environment.insert(QStringLiteral("LUMORA_NO_POWER_CONTROL"), QStringLiteral("1"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configFolder);
        process_.setProcessEnvironment(environment);
        // The program's error output goes straight to the test's own, where a failed start can be
        // read.
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    }
    // A failing QVERIFY returns from the test at once, so the process may still be running here.
    // Waiting after kill() ensures it has ended before the temporary folders, declared earlier in
    // the tests, are removed.
    ~TillProcess()
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished();
        }
    }

    void start() { process_.start(QStringLiteral(LUMORA_PROGRAM_PATH), {}); }
    QProcess& process() { return process_; }
    // Asks the program to end as the system does at shut-down.
    void stop() { process_.terminate(); }

private:
    QString folder_;
    QProcess process_;
};

// Reads today's log whole, for example Log/LumoraPOS_20260305.log on 5 March 2026. A file that
// cannot be opened gives an empty text, so a log not yet written simply counts as no match.
QString logText(const QString& folder)
{
    QFile file(QDir(folder).filePath(QStringLiteral("Log/LumoraPOS_%1.log")
                                         .arg(QDate::currentDate().toString(QStringLiteral("yyyyMMdd")))));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Rereads the whole log about every 50 ms until the text occurs at least count times, or gives
// false after two minutes. Occurrences from earlier programs in the same folder count too, so a
// text that two programs write needs a higher count.
bool waitForLog(const QString& folder, const QString& text, int count = 1, int timeoutMs = 120000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        if (logText(folder).count(text) >= count)
            return true;
        QTest::qWait(50);
    }
    return false;
}

// Gives the journal rows in LO_ID order as short texts such as "15 Start", so one comparison
// checks number, remark and order, and shows up extra rows.
QStringList journal(TestDatabase& database)
{
    QStringList events;
    const db::Rows rows =
        database.connect()->query(QStringLiteral("SELECT LO_LT_ID, LO_MERKNADER FROM LOGG ORDER BY LO_ID"));
    for (int row = 0; row < rows.size(); ++row)
        events.append(QStringLiteral("%1 %2")
                          .arg(rows.value(row, QStringLiteral("LO_LT_ID")).toInt())
                          .arg(rows.value(row, QStringLiteral("LO_MERKNADER")).toString()));
    return events;
}

} // namespace

class TestProgram : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aFreshFolderStartsOnceAndStopsCleanly()
    {
        TestDatabase database;
        database.writeDataLinkFile();
        const QString folder = database.folder();
        QTemporaryDir config;
        // The installation puts the receipt-signing key beside the program; without it the till says so.
        QVERIFY(QProcess::execute(QStringLiteral("openssl"),
                                  {QStringLiteral("genpkey"), QStringLiteral("-algorithm"),
                                   QStringLiteral("RSA"), QStringLiteral("-pkeyopt"),
                                   QStringLiteral("rsa_keygen_bits:1024"), QStringLiteral("-out"),
                                   QDir(folder).filePath(QStringLiteral("ReceiptSigningKey.pem"))}) == 0);

        TillProcess first(folder, config.path());
        first.start();
        QVERIFY2(waitForLog(folder, QStringLiteral("Main window shown")), qPrintable(logText(folder)));

        QFile ini(QDir(folder).filePath(QStringLiteral("LumoraPOS.ini")));
        QVERIFY(ini.open(QIODevice::ReadOnly));
        QCOMPARE(ini.readAll(), IniTemplate::bytes());
        // Qt reports the current user's rights beside the owner's, so the user bits are masked out
        // first. What is left must be reading and writing for the owner, with nothing for group or
        // others.
        QCOMPARE(ini.permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
                 QFile::ReadOwner | QFile::WriteOwner);
        for (const QString& name : WorkingFolders::names())
            QVERIFY2(QFileInfo(QDir(folder).filePath(name)).isDir(), qPrintable(name));
        QCOMPARE(database.connect()
                     ->query(QStringLiteral("SELECT IN_DBVERSION FROM INNSTILLINGER"))
                     .first(QStringLiteral("IN_DBVERSION"))
                     .toInt(),
                 285);
        QCOMPARE(journal(database), QStringList{QStringLiteral("15 Start")});

        TillProcess second(folder, config.path());
        second.start();
        QVERIFY(waitForLog(folder, QStringLiteral("LumoraPOS programmet kan ikke startes mer enn en gang")));
        second.stop(); // its message waits for an answer nobody gives
        QVERIFY(second.process().waitForFinished(HangGuardMs));
        QCOMPARE(second.process().exitCode(), 1);
        // The refused second start must neither end the first program nor add a row to the
        // journal.
        QCOMPARE(first.process().state(), QProcess::Running);
        QCOMPARE(journal(database), QStringList{QStringLiteral("15 Start")});

        first.stop();
        QVERIFY(first.process().waitForFinished(HangGuardMs));
        QCOMPARE(first.process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(first.process().exitCode(), 0);
        // The extra parentheses keep the comma inside the braces from being taken as a separator
        // of macro arguments.
        QCOMPARE(journal(database), (QStringList{QStringLiteral("15 Start"), QStringLiteral("16 AVSLUTT")}));
        // Both programs write to the same log, so a single hit could come from the second one; two
        // hits show that the first has logged its end as well.
        QVERIFY(waitForLog(folder, QStringLiteral("LumoraPOS avsluttet"), 2));
        QVERIFY(!QFile::exists(QDir(folder).filePath(QStringLiteral("LumoraPos.lock"))));
    }

    void withoutADataLinkFileTheStartEndsWithItsMessage()
    {
        QTemporaryDir folder;
        QTemporaryDir config;
        TillProcess till(folder.path(), config.path());
        till.start();
        QVERIFY(waitForLog(folder.path(), QStringLiteral("LumoraPOS starter opp")));
        // The message waits for an answer; the stop ends it.
        till.stop();
        QVERIFY(till.process().waitForFinished(HangGuardMs));
        QCOMPARE(till.process().exitCode(), 1);
        QVERIFY(waitForLog(folder.path(), QStringLiteral("LumoraPOS avsluttet")));
        // A start that ends this early must not leave a settings file behind.
        QVERIFY(!QFile::exists(QDir(folder.path()).filePath(QStringLiteral("LumoraPOS.ini"))));
    }
};

LUMORA_GUILESS_TEST_MAIN(TestProgram)
#include "tst_db_program.moc"
