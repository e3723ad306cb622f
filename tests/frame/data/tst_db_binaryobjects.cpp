/*
 * Tests how files travel between a till's folder and the BINARYOBJECT table: the till's ini file
 * goes in as a row with direction 1, and rows with direction 0 are written to the folder and
 * removed. One upgraded shop database serves the whole class, while init() empties the table and
 * gives each test a new folder with a known ini file. Since objects() builds a new BinaryObjects
 * for each call, what one call leaves for the next is found in the table and the folder. The last
 * two tests go through StartupIniFiles, which reaches the database by the data link file in the
 * folder.
 */
#include "frame/config/IniDocument.h"
#include "frame/data/BinaryObjects.h"
#include "frame/db/Connection.h"
#include "frame/db/NumberSeries.h"
#include "support/main/TestMain.h"
#include "support/ScriptedPrompter.h"
#include "support/UpgradedShop.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Holds a comment line, ordinary keys, filled secret keys and an empty one, so that a copy can be
// checked for what it keeps and what it blanks. The tests compare the file byte for byte, so line
// ends and order count too.
const QByteArray kIni("[Database]\r\nSkipSQLServerRunningTest=1\r\n[General]\r\nMaxParkCount=3\r\n"
                      "; kept as it is\r\n[Logging]\r\nSeqUrl=https://seq.example\r\nSeqApiKey=abc123\r\n"
                      "[StickyStreet]\r\nuser_id=shop7\r\nuser_password=pw\r\n[InTouch]\r\nPassword=\r\n");

// A file that is missing or cannot be opened gives the same empty array as an empty file.
// Comparing with expected bytes that are not empty therefore also proves that the file exists.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces what the file held, as WriteOnly truncates. A failing QVERIFY leaves only this helper:
// the test is marked as failed, but the calling function goes on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class TestBinaryObjects : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<UpgradedShop> shop_;
    std::unique_ptr<QTemporaryDir> folder_;
    // Used for the paths of the files in folder_, so it must be made anew whenever the folder is.
    std::unique_ptr<StoredIniFiles> files_;

    db::Connection& connection() { return shop_->connection(); }
    BinaryObjects objects() { return BinaryObjects(connection(), folder_->path()); }
    // Plays the back office: direction 0 marks a row meant for the till. The id comes from the
    // same BO_ID series the program draws on, so it does not collide with the till's own rows.
    void placeForTill(const QString& kind, const QByteArray& bytes, int status = 0)
    {
        const qint64 id = db::NumberSeries(connection()).GetID(QStringLiteral("BO_ID"));
        shop_->exec(
            QStringLiteral("INSERT INTO BINARYOBJECT (BO_ID, BO_TYPE, BO_OBJECT, BO_DIRECTION, BO_STATUS) "
                           "VALUES (?, ?, ?, 0, ?)"),
            {id, kind, bytes, status});
    }
    int rows(const QString& kind, int direction)
    {
        return shop_->count(QStringLiteral("BINARYOBJECT"),
                            QStringLiteral("BO_TYPE = ? AND BO_DIRECTION = ?"), {kind, direction});
    }

private Q_SLOTS:
    void initTestCase() { shop_ = std::make_unique<UpgradedShop>(); }
    void cleanupTestCase() { shop_.reset(); }
    void init()
    {
        // The database outlives the single test, so leftover rows would be taken for waiting files
        // or upset the counts. The number series is not reset here, so ids go on from test to
        // test.
        shop_->exec(QStringLiteral("DELETE FROM BINARYOBJECT"));
        folder_ = std::make_unique<QTemporaryDir>();
        files_ = std::make_unique<StoredIniFiles>(folder_->path());
        writeFile(files_->iniFile(), kIni);
    }

    void twoStartsLeaveOneCopyOfTheIniFile()
    {
        objects().LoadIniFileToBinaryObjectTable();
        // The second start must replace the first copy instead of adding a row.
        objects().LoadIniFileToBinaryObjectTable();
        QCOMPARE(rows(BinaryObjects::IniKind(), 1), 1);
        QCOMPARE(shop_->scalar(QStringLiteral("SELECT BO_STATUS FROM BINARYOBJECT")).toInt(), 0);
        QVERIFY(!shop_->scalar(QStringLiteral("SELECT BO_DATETIME FROM BINARYOBJECT")).isNull());
    }

    void tillsCopyKeepsEveryKeyButNoSecret()
    {
        objects().LoadIniFileToBinaryObjectTable();
        const IniDocument copy = IniDocument::fromBytes(
            shop_->scalar(QStringLiteral("SELECT BO_OBJECT FROM BINARYOBJECT")).toByteArray());
        QCOMPARE(copy.ReadString(QStringLiteral("General"), QStringLiteral("MaxParkCount"), {}),
                 QStringLiteral("3"));
        QCOMPARE(copy.ReadString(QStringLiteral("Logging"), QStringLiteral("SeqUrl"), {}),
                 QStringLiteral("https://seq.example"));
        // Presence is checked apart from the value: a blanked key must still be there. The default
        // "x" below serves the same end, since a missing key would give "x" and not the empty
        // string.
        QVERIFY(copy.ValueExists(QStringLiteral("Logging"), QStringLiteral("SeqApiKey")));
        QCOMPARE(copy.ReadString(QStringLiteral("Logging"), QStringLiteral("SeqApiKey"), QStringLiteral("x")),
                 QString());
        QCOMPARE(copy.ReadString(QStringLiteral("StickyStreet"), QStringLiteral("user_password"),
                                 QStringLiteral("x")),
                 QString());
        QCOMPARE(copy.ReadString(QStringLiteral("StickyStreet"), QStringLiteral("user_id"), {}),
                 QStringLiteral("shop7"));
        QVERIFY(copy.toBytes().contains("; kept as it is"));
        // Secrets are blanked only in the stored copy; the till's own file must stay as it was.
        QCOMPARE(readFile(files_->iniFile()), kIni);
    }

    void tillsCopyLeavesTheBackOfficesRowsAndTakesFreshIds()
    {
        placeForTill(BinaryObjects::IniKind(), kIni);
        // A row the back office numbered itself, past the series.
        shop_->exec(
            QStringLiteral(
                "INSERT INTO BINARYOBJECT (BO_ID, BO_TYPE, BO_OBJECT, BO_DIRECTION) VALUES (5000, ?, ?, 0)"),
            {BinaryObjects::UpgradeKind(), QByteArray("zip")});
        objects().LoadIniFileToBinaryObjectTable();
        QCOMPARE(rows(BinaryObjects::IniKind(), 0), 1);
        QCOMPARE(rows(BinaryObjects::IniKind(), 1), 1);
        // The new id must lie past the highest one in the table, not just follow the series: 5000
        // is taken, so the copy gets 5001. The next start deletes that copy and takes 5002 rather
        // than using 5001 again. The query can expect a single value because only one row with
        // direction 1 remains.
        QCOMPARE(shop_->scalar(QStringLiteral("SELECT BO_ID FROM BINARYOBJECT WHERE BO_DIRECTION = 1"))
                     .toLongLong(),
                 5001);
        objects().LoadIniFileToBinaryObjectTable();
        QCOMPARE(shop_->scalar(QStringLiteral("SELECT BO_ID FROM BINARYOBJECT WHERE BO_DIRECTION = 1"))
                     .toLongLong(),
                 5002);
    }

    void changeFileAddsKeysButKeepsTheTillsValues()
    {
        // Stands for the backup of an earlier merge. It must be overwritten, so that the backup
        // afterwards holds the ini file as it was just before this merge.
        writeFile(files_->iniBeforeMerge(), "[Old]\r\nA=1\r\n");
        placeForTill(BinaryObjects::ChangeKind(), "[General]\r\nMaxParkCount=5\r\nNewKey=ja\r\n");
        QVERIFY(objects().ApplyLumoraPosChangeIni());
        const IniDocument merged = IniDocument::fromBytes(readFile(files_->iniFile()));
        // The change file says 5 and the till 3: a key the till already has keeps its value, and
        // only NewKey is added.
        QCOMPARE(merged.ReadString(QStringLiteral("General"), QStringLiteral("MaxParkCount"), {}),
                 QStringLiteral("3"));
        QCOMPARE(merged.ReadString(QStringLiteral("General"), QStringLiteral("NewKey"), {}),
                 QStringLiteral("ja"));
        QCOMPARE(readFile(files_->iniBeforeMerge()), kIni);
        // Both the file and the row are used up by the merge, so a second call finds nothing to do
        // and returns false.
        QVERIFY(!QFile::exists(files_->changeFile()));
        QCOMPARE(shop_->count(QStringLiteral("BINARYOBJECT")), 0);
        QVERIFY(!objects().ApplyLumoraPosChangeIni());
    }

    void changeFileWithoutAnIniFileIsLeftWaitingInTheFolder()
    {
        // With no ini file to merge into, the change is still brought from the table to the folder
        // but stays there, and no ini file is made out of it.
        QFile::remove(files_->iniFile());
        placeForTill(BinaryObjects::ChangeKind(), "[General]\r\nNewKey=ja\r\n");
        QVERIFY(!objects().ApplyLumoraPosChangeIni());
        QVERIFY(QFile::exists(files_->changeFile()));
        QVERIFY(!QFile::exists(files_->iniFile()));
    }

    void newIniFileReplacesTheIniFile()
    {
        const QByteArray replacement(
            "[Database]\r\nSkipSQLServerRunningTest=0\r\n[General]\r\nMaxParkCount=9\r\n");
        placeForTill(BinaryObjects::IniKind(), replacement);
        // Stores the till's own copy first, to show that taking in the replacement removes the row
        // with direction 0 and leaves the one with direction 1.
        objects().LoadIniFileToBinaryObjectTable();
        QVERIFY(objects().SaveLumoraPOSiniFromDbToDisk());
        QCOMPARE(readFile(files_->iniFile()), replacement);
        QCOMPARE(readFile(files_->previousIniFile()), kIni);
        QCOMPARE(rows(BinaryObjects::IniKind(), 0), 0);
        QCOMPARE(rows(BinaryObjects::IniKind(), 1), 1);
        QVERIFY(!objects().SaveLumoraPOSiniFromDbToDisk());
    }

    void unusableIniFileIsSetAside()
    {
        // Lacks the [Database] section that the accepted replacements in the other tests have.
        placeForTill(BinaryObjects::IniKind(), "[General]\r\nMaxParkCount=9\r\n");
        // True here means that a waiting file was taken from the table, not that it was put to
        // use: the ini file is unchanged, the rejected bytes lie in the file for invalid ones, and
        // the row is gone so that it is not tried again.
        QVERIFY(objects().SaveLumoraPOSiniFromDbToDisk());
        QCOMPARE(readFile(files_->iniFile()), kIni);
        QCOMPARE(readFile(files_->invalidIniFile()), QByteArray("[General]\r\nMaxParkCount=9\r\n"));
        QCOMPARE(rows(BinaryObjects::IniKind(), 0), 0);
    }

    // A row with status 1 waits for the next start, while one with status 2 may also be taken
    // while the till runs. The two flags say which call is able to take the file.
    void timerTakesOnlyFilesMarkedForTheRunningTill_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("atStart");
        QTest::addColumn<bool>("byTimer");
        QTest::newRow("status 1") << 1 << true << false;
        QTest::newRow("status 2") << 2 << true << true;
    }
    void timerTakesOnlyFilesMarkedForTheRunningTill()
    {
        QFETCH(int, status);
        QFETCH(bool, atStart);
        QFETCH(bool, byTimer);
        const QByteArray replacement(
            "[Database]\r\nSkipSQLServerRunningTest=1\r\n[General]\r\nMaxParkCount=4\r\n");
        placeForTill(BinaryObjects::IniKind(), replacement, status);
        QCOMPARE(objects().CheckForLumoraPosIniReplace(true), byTimer);
        // The timer's call comes first and uses up the row when it takes it. With status 2 the
        // start therefore finds nothing (true && !true is false); with status 1 the file is still
        // waiting (true && !false is true).
        QCOMPARE(objects().CheckForLumoraPosIniReplace(false), atStart && !byTimer);
        QCOMPARE(readFile(files_->iniFile()), replacement);
    }

    void upgradePackageIsWrittenOnceAndRemoved()
    {
        placeForTill(BinaryObjects::UpgradeKind(), "PK\x03\x04 zip bytes");
        QVERIFY(objects().SaveUpgradeFromDbToDisk());
        QCOMPARE(readFile(files_->upgradePackage()), QByteArray("PK\x03\x04 zip bytes"));
        QCOMPARE(shop_->count(QStringLiteral("BINARYOBJECT")), 0);
        QVERIFY(!objects().SaveUpgradeFromDbToDisk());
    }

    void databaseWithoutTheTableGetsIt()
    {
        // A database without the upgrade to the program's schema, so BINARYOBJECT does not exist
        // yet. The call returns false as nothing is waiting, but must leave the table behind.
        TestDatabase bare;
        BinaryObjects fresh(bare.connection(), folder_->path());
        QVERIFY(!fresh.SaveUpgradeFromDbToDisk());
        QVERIFY(!bare.connection()
                     .query(bare.connection().dialect().tableExistsQuery(), {QStringLiteral("BINARYOBJECT")})
                     .isEmpty());
    }

    void olderTableIsCompletedColumnByColumn()
    {
        TestDatabase bare;
        db::Connection& old = bare.connection();
        // Only two of the columns exist, so the four others must be added to the table. The type
        // of BO_OBJECT is asked of the dialect because engines name their binary type differently.
        old.exec(QStringLiteral("CREATE TABLE BINARYOBJECT (BO_ID int NOT NULL, BO_OBJECT %1 NULL)")
                     .arg(old.dialect().blobType()));
        BinaryObjects(old, folder_->path()).CreateBinaryObjectTable();
        for (const QString& column : {QStringLiteral("BO_TYPE"), QStringLiteral("BO_DATETIME"),
                                      QStringLiteral("BO_DIRECTION"), QStringLiteral("BO_STATUS")})
            QVERIFY2(!old.query(old.dialect().columnExistsQuery(), {QStringLiteral("BINARYOBJECT"), column})
                          .isEmpty(),
                     qPrintable(column));
    }

    void startupRoutinesNeedTheDataLinkFile()
    {
        ScriptedPrompter prompter;
        int terminations = 0;
        const QString path =
            QDir::toNativeSeparators(QDir(folder_->path()).filePath(QStringLiteral("LumoraPOS.UDL")));
        // The folder has no data link file, so the routine must show this message, call the
        // termination callback once and return false. The message is scripted before the call that
        // shows it.
        prompter.expectMessage(
            QStringLiteral("Filen %1 finnes ikke. Kan ikke koble til databasen").arg(path));
        StartupIniFiles startup(
            prompter, [&terminations] { ++terminations; }, folder_->path());
        QVERIFY(!startup.CheckForLumoraPosIniReplace(false));
        QCOMPARE(prompter.problems(), QString());
        QCOMPARE(terminations, 1);
    }

    void startupRoutinesUseTheirOwnConnection()
    {
        const QByteArray replacement(
            "[Database]\r\nSkipSQLServerRunningTest=1\r\n[General]\r\nMaxParkCount=6\r\n");
        placeForTill(BinaryObjects::IniKind(), replacement);
        // Points the startup routines at the same database the test writes to, so they find the
        // rows placed through the shop's connection.
        shop_->database().dataLink().write(QDir(folder_->path()).filePath(QStringLiteral("LumoraPOS.UDL")));
        ScriptedPrompter prompter;
        // QFAIL returns only from the lambda, but still marks the test as failed if the routines
        // ask to end the program.
        StartupIniFiles startup(
            prompter, [] { QFAIL("no reason to end"); }, folder_->path());
        QVERIFY(startup.CheckForLumoraPosIniReplace(false));
        QCOMPARE(readFile(files_->iniFile()), replacement);
        // The call before has already used up the waiting ini file.
        QVERIFY(!startup.SaveLumoraPOSiniFromDbToDisk());
        placeForTill(BinaryObjects::ChangeKind(), "[General]\r\nNewKey=ja\r\n");
        QVERIFY(startup.ApplyLumoraPosChangeIni());
        QCOMPARE(IniDocument::fromBytes(readFile(files_->iniFile()))
                     .ReadString(QStringLiteral("General"), QStringLiteral("NewKey"), {}),
                 QStringLiteral("ja"));
        QCOMPARE(prompter.problems(), QString());
    }
};

LUMORA_GUILESS_TEST_MAIN(TestBinaryObjects)
#include "tst_db_binaryobjects.moc"
