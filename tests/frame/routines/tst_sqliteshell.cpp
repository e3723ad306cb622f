/*
 * Creates a database with the program's schema in a temporary folder and then queries it through
 * separate sqlite3 processes. One test shows that a text comparison fails in the plain shell; the
 * table-driven one loads the extension first and expects the answers listed. initTestCase must
 * succeed before the rest, since the runs share the file it fills.
 */
#include "frame/db/Connection.h"
#include "frame/db/DataLink.h"
#include "support/main/TestMain.h"
#include "support/UpgradedSchema.h"

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

// The standard sqlite3 shell reads a shop database the program made once the program's extension is loaded.
class TestSqliteShell : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir folder_;
    QString file_;

    struct ShellResult
    {
        // Stays -1 when the shell could not be started or did not finish in time, so such a run
        // cannot pass for a successful one.
        int exitCode = -1;
        QString output;
        QString errors;
    };

    ShellResult runShell(const QStringList& commands) const
    {
        QProcess shell;
        // The shell carries out the arguments after the file name in order, each as one SQL text
        // or dot command.
        shell.start(QStringLiteral("sqlite3"), QStringList{QStringLiteral("-batch"), file_} + commands);
        // After 60 seconds, or when the program cannot be started, the caller gets the default
        // result with empty texts.
        if (!shell.waitForFinished(60000))
            return {};
        return {shell.exitCode(), QString::fromUtf8(shell.readAllStandardOutput()).trimmed(),
                QString::fromUtf8(shell.readAllStandardError()).trimmed()};
    }

    static QString loadCommand()
    {
        // An extension is loaded for one shell process only, so this command has to come first in
        // each run that needs it.
        return QStringLiteral(".load %1").arg(QStringLiteral(LUMORA_SQLITE_EXTENSION));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(folder_.isValid());
        file_ = folder_.filePath(QStringLiteral("LumoraPOS.db"));
        // The connection is local to this function, so it is gone before a shell opens the file.
        db::Connection connection(db::DataLink::sqlite(file_), nullptr, db::Connection::Missing::Create);
        upgradeToProgramSchema(connection);
        QCOMPARE(connection.query(QStringLiteral("SELECT IN_DBVERSION FROM INNSTILLINGER"))
                     .value(0, QStringLiteral("IN_DBVERSION"))
                     .toInt(),
                 285);
        // The group goes in before the item that refers to it. The item name has å, æ and ø, which
        // the case tests below depend on.
        connection.execBatch(
            QStringLiteral("INSERT INTO VAREGRP (VGR_ID, VGR_NAVN) VALUES ('DAGL', 'Dagligvarer');"
                           "INSERT INTO VARE (VA_ID, VA_NAVN, VA_VGR_ID) "
                           "VALUES ('1001', 'Blåbærsyltetøy', 'DAGL')"));
    }

    void withoutTheExtensionTheShellCannotCompareTexts()
    {
        const ShellResult result = runShell({QStringLiteral("SELECT VA_ID FROM VARE WHERE VA_ID = '1001'")});
        QVERIFY(result.exitCode != 0);
        // The exit code alone would also be nonzero for a shell that never ran; the collation name
        // in the error text proves that the query was really tried.
        QVERIFY2(result.errors.contains(QStringLiteral("NORWEGIAN_NOCASE")), qPrintable(result.errors));
    }

    void queriesRunAsInTheProgram_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("expected");
        QTest::newRow("integrity") << "PRAGMA integrity_check"
                                   << "ok";
        QTest::newRow("key") << "SELECT VA_ID FROM VARE WHERE VA_ID = '1001'"
                             << "1001";
        // An exact byte comparison would find no row here, so the match shows that the column's
        // collation ignores trailing blanks.
        QTest::newRow("key with trailing blanks") << "SELECT VA_ID FROM VARE WHERE VA_ID = '1001  '"
                                                  << "1001";
        // SQLite's own LIKE and upper fold only ASCII letters, so this row and the next fail
        // unless the extension replaces them.
        QTest::newRow("like without case") << "SELECT count(*) FROM VARE WHERE VA_NAVN LIKE 'BLÅBÆR%'"
                                           << "1";
        QTest::newRow("upper") << "SELECT upper(VA_NAVN) FROM VARE"
                               << "BLÅBÆRSYLTETØY";
        // 1 January 2027 is a Friday, so it still belongs to week 53 of 2026.
        QTest::newRow("iso week") << "SELECT ISOweek('2027-01-01 12:00:00.000')"
                                  << "53";
    }

    void queriesRunAsInTheProgram()
    {
        QFETCH(QString, sql);
        QFETCH(QString, expected);
        const ShellResult result = runShell({loadCommand(), sql});
        QVERIFY2(result.exitCode == 0, qPrintable(result.errors));
        QCOMPARE(result.output, expected);
    }
};

LUMORA_GUILESS_TEST_MAIN(TestSqliteShell)
#include "tst_sqliteshell.moc"
