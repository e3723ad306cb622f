/*
 * Writes six kinds of file into the folder of a fresh TestDatabase, twice in a row, and after both
 * writes compares their permission bits with read and write for the owner alone. The data method
 * supplies the kind as a string and the test method branches on it to the writer concerned,
 * collecting in files the paths to inspect. Two rounds are needed because a rewrite may take
 * another path than the creation, or put a new file with default bits in place of the old one.
 */
#include "frame/config/IniFile.h"
#include "frame/config/IniTemplate.h"
#include "frame/config/StoredIniFiles.h"
#include "frame/db/Connection.h"
#include "frame/db/DatabaseBackup.h"
#include "frame/db/DataLink.h"
#include "support/main/TestMain.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTest>

namespace {

const QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner;

// The mode bits (Qt mirrors the owner's bits as the current user's).
QFile::Permissions modeOf(const QString& path)
{
    // For a file of mode 0600 Qt returns 0x6600; clearing the user bits leaves 0x6000, which
    // equals ownerOnly.
    return QFile::permissions(path) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
}

} // namespace

// Files with secrets or personal data are the till's user's alone, from their first write on.
class TestPrivateFiles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void writtenAndRewrittenForTheUserAlone_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("data-link file") << "data link";
        QTest::newRow("ini file") << "ini";
        QTest::newRow("ini file from the template") << "template";
        QTest::newRow("ini file from the database") << "stored ini";
        QTest::newRow("shop database") << "database";
        QTest::newRow("backup") << "backup";
    }
    void writtenAndRewrittenForTheUserAlone()
    {
        QFETCH(QString, kind);
        TestDatabase database;
        const QDir folder(database.folder());
        QStringList files;
        // Both rounds share the folder, so round 2 meets the file from round 1. For the data link,
        // the content goes from Butikk1.db to Butikk2.db.
        for (int round = 1; round <= 2; ++round) {
            if (kind == QLatin1String("data link")) {
                files = {folder.filePath(QStringLiteral("LumoraPOS.UDL"))};
                db::DataLink::sqlite(QStringLiteral("Butikk%1.db").arg(round)).write(files.first());
            } else if (kind == QLatin1String("ini")) {
                files = {folder.filePath(QStringLiteral("LumoraPOS.ini"))};
                IniFile(files.first())
                    .WriteString(QStringLiteral("LumoraApi"), QStringLiteral("Password"),
                                 QString::number(round));
            } else if (kind == QLatin1String("template")) {
                files = {folder.filePath(QStringLiteral("LumoraPOS.ini"))};
                // The template is for a missing file, so round 2 changes the existing one through
                // IniFile.
                if (round == 1)
                    QVERIFY(IniTemplate::writeIfMissing(files.first()));
                else
                    IniFile(files.first()).WriteString(QStringLiteral("General"), QStringLiteral("A"), "1");
            } else if (kind == QLatin1String("stored ini")) {
                const StoredIniFiles stored(folder.path());
                files = {stored.iniFile()};
                // A previous file is expected once there is an earlier version to keep; in round 1
                // its permissions would read as 0 and fail the comparison.
                if (round == 2)
                    files.append(stored.previousIniFile());
                QVERIFY(stored.replaceIniFile(
                    QStringLiteral("[Database]\r\nSkipSQLServerRunningTest=%1\r\n").arg(round).toUtf8()));
            } else if (kind == QLatin1String("database")) {
                const QString file = folder.filePath(QStringLiteral("Ny.db"));
                files = {file};
                // The connection has to stay open until the journal is checked, since SQLite
                // normally removes the -wal file when the last connection closes. It closes at the
                // end of this branch, before the main file is checked.
                db::Connection created(db::DataLink::sqlite(file), nullptr, db::Connection::Missing::Create);
                created.execBatch(QStringLiteral("CREATE TABLE IF NOT EXISTS T (T_ID int)"));
                created.exec(QStringLiteral("INSERT INTO T VALUES (?)"), {round});
                QCOMPARE(modeOf(file + QStringLiteral("-wal")), ownerOnly); // the journal, while open
            } else {
                db::BackupPlan plan;
                plan.file = folder.filePath(QStringLiteral("Butikk.bak"));
                files = {plan.file};
                database.connection().execBatch(QStringLiteral("CREATE TABLE IF NOT EXISTS T (T_ID int)"));
                db::DatabaseBackup().write(plan, database.dataLink());
            }
            // The mode is printed in hexadecimal: 6000 is the wanted value, while a file of mode
            // 0644 would show 6044.
            for (const QString& file : std::as_const(files))
                QVERIFY2(modeOf(file) == ownerOnly, qPrintable(QStringLiteral("%1 after write %2: %3")
                                                                   .arg(file)
                                                                   .arg(round)
                                                                   .arg(int(modeOf(file)), 0, 16)));
        }
    }
};

LUMORA_GUILESS_TEST_MAIN(TestPrivateFiles)
#include "tst_privatefiles.moc"
