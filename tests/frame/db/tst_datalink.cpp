/*
 * Checks how a data link file or init string becomes a DataLink, how a link is written back, and
 * which messages refuse a bad file. Most file tests put raw bytes in a temporary folder through
 * writeBytes and pass the path to DataLink::read; the others parse a string with fromInitString or
 * build a link with postgres. The temporary folder also stands in as the program folder, against
 * which a relative SQLite path is resolved. The last test covers db::GetConnectionStringValue, a
 * plain text search with looser key matching than the link's own parsing.
 */
#include "frame/db/DataLink.h"
#include "frame/Exception.h"
#include "frame/ProgramFolder.h"
#include "support/main/TestMain.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

using db::DataLink;

class TestDataLink : public QObject
{
    Q_OBJECT

private:
    // One test object serves all the tests, so this folder and the files in it outlive a single
    // test and are removed when the object is destroyed.
    QTemporaryDir folder_;

    // Truncate lets each data row reuse the same file name without bytes left over from a longer
    // one. The QFile closes when the function returns, so the bytes are on disk before the caller
    // reads the path. A failed open aborts the program, since without the file the test could tell
    // nothing.
    QString writeBytes(const QByteArray& bytes)
    {
        const QString path = folder_.filePath(QStringLiteral("LumoraPOS.UDL"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            qFatal("cannot write %s", qPrintable(path));
        file.write(bytes);
        return path;
    }

    // The encoder writes no byte order mark by default, so the two bytes of the little-endian mark
    // are put in front by hand.
    static QByteArray utf16WithMark(const QString& text)
    {
        QStringEncoder encoder(QStringConverter::Utf16LE);
        return QByteArray("\xFF\xFE", 2) + QByteArray(encoder(text));
    }

private Q_SLOTS:
    // Set before each test and each data row, because the program folder is static state shared by
    // the whole process.
    void init() { ProgramFolder::setPath(folder_.path()); }
    void cleanup() { ProgramFolder::setPath(QString()); }

    void readsTheFileFormsOfADataLink_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QString text =
            QStringLiteral("[oledb]\r\n; Everything after this line is an OLE DB initstring\r\n"
                           "Provider=SQLite;Data Source=Data\\Butikk.db\r\n");
        QTest::newRow("UTF-16 with mark") << utf16WithMark(text);
        QTest::newRow("UTF-8 with mark") << QByteArray("\xEF\xBB\xBF") + text.toUtf8();
        // No mark and bare line feeds: the reader has to fall back to UTF-8 and must not depend on
        // carriage returns to split the lines.
        QTest::newRow("UTF-8, LF only")
            << QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).toUtf8();
    }

    void readsTheFileFormsOfADataLink()
    {
        QFETCH(QByteArray, bytes);
        const DataLink link = DataLink::read(writeBytes(bytes));
        QCOMPARE(link.engine(), db::Engine::SQLite);
        // The backslash of "Data\Butikk.db" has to become a forward slash, and the relative path
        // is joined to the program folder.
        QCOMPARE(link.sqliteFile(), QDir(folder_.path()).filePath(QStringLiteral("Data/Butikk.db")));
    }

    void absoluteSqliteFileStaysWhereItIs()
    {
        QCOMPARE(
            DataLink::fromInitString(QStringLiteral("Provider=SQLite;Data Source=/var/lib/kasse/butikk.db"))
                .sqliteFile(),
            QStringLiteral("/var/lib/kasse/butikk.db"));
    }

    void postgresLinkGivesServerDatabaseAndLogin()
    {
        // Inside double quotes a semicolon does not end the value and a doubled quote stands for
        // one, so "se;cr""et" gives se;cr"et. The blank after the first semicolon is not part of
        // the next key.
        const DataLink link = DataLink::fromInitString(
            QStringLiteral("Provider=PostgreSQL; Data Source=kasse-db.local:5433;Initial Catalog=Butikk 12;"
                           "User ID=kasse;Password=\"se;cr\"\"et\""));
        QCOMPARE(link.engine(), db::Engine::PostgreSQL);
        QCOMPARE(link.host(), QStringLiteral("kasse-db.local"));
        QCOMPARE(link.port(), 5433);
        QCOMPARE(link.database(), QStringLiteral("Butikk 12"));
        QCOMPARE(link.user(), QStringLiteral("kasse"));
        QCOMPARE(link.password(), QStringLiteral("se;cr\"et"));
        // Provider and key are matched without regard to case, and single quotes follow the same
        // doubling rule: 'it''s' gives it's.
        QCOMPARE(
            DataLink::fromInitString(QStringLiteral("Provider=postgresql;Data Source=db;password='it''s'"))
                .password(),
            QStringLiteral("it's"));
        // A server without a port gets PostgreSQL's standard one, 5432.
        QCOMPARE(DataLink::fromInitString(QStringLiteral("Provider=PostgreSQL;Data Source=db")).port(), 5432);
        // The brackets keep the colons of an IPv6 address apart from the colon before the port,
        // and are not part of the host.
        QCOMPARE(
            DataLink::fromInitString(QStringLiteral("Provider=PostgreSQL;Data Source=[::1]:6000")).host(),
            QStringLiteral("::1"));
    }

    void passwordNeverShowsInTheDescription()
    {
        const DataLink link = DataLink::postgres(QStringLiteral("db"), 5432, QStringLiteral("Butikk"),
                                                 QStringLiteral("kasse"), QStringLiteral("hemmelig"));
        QVERIFY(!link.describe().contains(QStringLiteral("hemmelig")));
        QVERIFY(link.describe().contains(QStringLiteral("Password=*****")));
        // Unlike describe, initString carries the real password, so it must not be used where a
        // text is shown or logged.
        QVERIFY(link.initString().contains(QStringLiteral("hemmelig")));
    }

    void writtenFileReadsBackTheSame()
    {
        // The password has blanks at both ends, a semicolon and double quotes, so it survives only
        // if writing quotes the value and reading undoes the quoting.
        const DataLink link =
            DataLink::postgres(QStringLiteral("db"), 5432, QStringLiteral("Butikk"), QStringLiteral("kasse"),
                               QStringLiteral(" spaces; and \"quotes\" "));
        const QString path = folder_.filePath(QStringLiteral("written.udl"));
        link.write(path);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // Compares the raw start of the file, since reading it back through DataLink would not
        // show a missing mark or a wrong line ending.
        QVERIFY(bytes.startsWith(utf16WithMark(
            QStringLiteral("[oledb]\r\n; Everything after this line is an OLE DB initstring\r\n"))));
        const DataLink back = DataLink::read(path);
        QCOMPARE(back.password(), link.password());
        QCOMPARE(back.database(), QStringLiteral("Butikk"));
        QCOMPARE(back.initString(), link.initString());
    }

    void missingFileNamesTheFullPath()
    {
        const QString path = folder_.filePath(QStringLiteral("LumoraPOS.UDL"));
        // Earlier tests write a file of this very name in the shared folder, so it is removed
        // first.
        QFile::remove(path);
        try {
            DataLink::read(path);
            // Reached only when read returns without throwing; QFAIL then ends the test as failed.
            QFAIL("no error");
        } catch (const Exception& error) {
            QCOMPARE(error.message(),
                     QStringLiteral("Filen %1 finnes ikke. Kan ikke koble til databasen").arg(path));
        }
    }

    void badFilesAreRefusedWithAClearMessage_data()
    {
        // A message may hold %1 where the file's path belongs. The path is not known until the
        // test has written the file.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::newRow("other provider")
            << QByteArray(
                   "[oledb]\r\nProvider=SQLOLEDB.1;Integrated Security=SSPI;Initial Catalog=LumoraPOS\r\n")
            << "Databasetypen \"SQLOLEDB.1\" støttes ikke. Bruk Provider=SQLite eller Provider=PostgreSQL i "
               "datalinkfilen";
        QTest::newRow("no init string") << QByteArray("[oledb]\r\n; nothing here\r\n")
                                        << "Filen %1 har ingen koblingsstreng. Sjekk at filen er korrekt";
        // The init string itself is good here, but it counts only under an [oledb] heading.
        QTest::newRow("no oledb section") << QByteArray("Provider=SQLite;Data Source=x.db\r\n")
                                          << "Filen %1 har ingen koblingsstreng. Sjekk at filen er korrekt";
    }

    void badFilesAreRefusedWithAClearMessage()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        const QString path = writeBytes(bytes);
        try {
            DataLink::read(path);
            QFAIL("no error");
        } catch (const Exception& error) {
            // The provider message names no file, and calling arg on a text without a placeholder
            // would print a warning, so the path is filled in only where %1 stands.
            QCOMPARE(error.message(), message.contains(QStringLiteral("%1")) ? message.arg(path) : message);
        }
    }

    void connectionStringValue_data()
    {
        // The key is passed with its equals sign, as it is searched for in the text.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("connectionString");
        QTest::addColumn<QString>("expected");
        const QString string =
            QStringLiteral("SQLOLEDB.1;Integrated Security=SSPI;Persist Security Info=False;"
                           "Initial Catalog=Shop;Data Source=TILL1\\LumoraPOS");
        // The key is found as a piece of "Initial Catalog=Shop", so it need not start an entry;
        // the value runs on to the next semicolon.
        QTest::newRow("catalog inside Initial Catalog") << "Catalog=" << string << "Shop";
        QTest::newRow("last value without semicolon") << "Data Source=" << string << "TILL1\\LumoraPOS";
        QTest::newRow("missing key") << "User ID=" << string << "";
        QTest::newRow("case-sensitive") << "catalog=" << string << "";
        QTest::newRow("first occurrence") << "A="
                                          << "A=1;A=2"
                                          << "1";
        // An empty value and a missing key both give an empty text, so a caller cannot tell them
        // apart by the result.
        QTest::newRow("empty value") << "A="
                                     << "A=;B=2"
                                     << "";
    }

    void connectionStringValue()
    {
        QFETCH(QString, key);
        QFETCH(QString, connectionString);
        QFETCH(QString, expected);
        QCOMPARE(db::GetConnectionStringValue(key, connectionString), expected);
    }
};

LUMORA_GUILESS_TEST_MAIN(TestDataLink)
#include "tst_datalink.moc"
