/*
 * Builds small archives with libzip, has Functions::ExtractZipFile unpack them into the folder
 * they lie in, and checks the files on disk and the messages given. init() provides an empty
 * program folder one level below the temporary root, so an entry that climbs out by one level
 * would land where the test can still look for it. A test announces an expected message to its
 * ScriptedPrompter before the call and wants an empty problems() after it.
 */
#include "frame/Environment.h"
#include "support/main/TestMain.h"
#include "support/ScriptedPrompter.h"

#include <zip.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The tests fill this by position, so the order of the fields matters.
struct Entry
{
    QString name;
    QByteArray data;       // ignored for a folder (a name ending in "/")
    zip_uint32_t mode = 0; // Unix permission bits, 0 for none
    bool stored = false;   // uncompressed, so a test can damage the data in place
};

// Builds the archive with libzip itself, names taken as they stand (also the ones an extractor must refuse).
bool writeArchive(const QString& path, const QList<Entry>& entries)
{
    int code = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive)
        return false;
    for (const Entry& entry : entries) {
        const QByteArray name = entry.name.toUtf8();
        zip_int64_t index = -1;
        if (entry.name.endsWith(QLatin1Char('/'))) {
            index = zip_dir_add(archive, name.constData(), ZIP_FL_ENC_UTF_8);
        } else {
            // The last argument 0 leaves the bytes with the caller. libzip reads them as late as
            // zip_close(), so entries has to stay alive and unchanged until then.
            zip_source_t* source = zip_source_buffer(archive, entry.data.constData(), entry.data.size(), 0);
            index = zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
            // zip_file_add() takes over the source only when it succeeds; after a failure it must
            // be freed here.
            if (index < 0)
                zip_source_free(source);
        }
        if (index < 0) {
            zip_discard(archive);
            return false;
        }
        if (entry.stored)
            zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_STORE, 0);
        // The upper 16 bits of the attributes carry the Unix mode, with 0100000 marking a regular
        // file. For 0755 that makes octal 0100755, or 0x81ED, shifted to 0x81ED0000.
        if (entry.mode)
            zip_file_set_external_attributes(archive, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX,
                                             (0100000u | entry.mode) << 16);
    }
    // The archive is written to disk only at this point, so a write error shows up in this result.
    return zip_close(archive) == 0;
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    // QVERIFY returns from this helper only: after a failed open the test counts as failed, but
    // the calling slot goes on.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(data);
}

QString libzipText(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    // The text belongs to the error object, so it is copied before zip_error_fini() releases it.
    const QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

} // namespace

class TestZipExtract : public QObject
{
    Q_OBJECT

    QTemporaryDir root_;
    QString folder_; // the program folder the package lies in
    QString package_;

private Q_SLOTS:
    // Qt Test calls this before each slot and each data row. root_ lives as long as the test
    // object, so what the run before left in the folder is cleared first; removeRecursively() also
    // succeeds when there is no folder yet.
    void init()
    {
        QVERIFY(root_.isValid());
        folder_ = root_.filePath(QStringLiteral("till"));
        QVERIFY(QDir(folder_).removeRecursively());
        QVERIFY(QDir().mkpath(folder_));
        package_ = folder_ + QStringLiteral("/LumoraPOS.zip");
    }

    void unpacksBesideTheArchive()
    {
        // Report and Sound have no entry of their own, so the extractor must make these folders
        // itself, while Label/ is a folder entry without files. Only LumoraPos has execute bits
        // (0755).
        QVERIFY(writeArchive(package_, {{"LumoraPos", "program", 0755},
                                        {"Report/Receipt.txt", "receipt template"},
                                        {"notes..txt", "dots inside a name"},
                                        {"Label/", {}},
                                        {"Sound/beep.wav", "wave", 0644}}));
        ScriptedPrompter prompter;
        QVERIFY(Functions::ExtractZipFile(package_, prompter));
        QCOMPARE(prompter.problems(), QString());

        const QDir till(folder_);
        QCOMPARE(readFile(till.filePath("LumoraPos")), QByteArray("program"));
        QCOMPARE(readFile(till.filePath("Report/Receipt.txt")), QByteArray("receipt template"));
        QCOMPARE(readFile(till.filePath("notes..txt")), QByteArray("dots inside a name"));
        QVERIFY(QFileInfo(till.filePath("Label")).isDir());
        QVERIFY(QFileInfo(till.filePath("LumoraPos")).isExecutable());
        QVERIFY(!QFileInfo(till.filePath("Sound/beep.wav")).isExecutable());
    }

    void overwritesWhatIsThere()
    {
        QVERIFY(QDir(folder_).mkpath("Report"));
        // The old text is longer, so a file overwritten from the start but not cut short would
        // keep a tail of it and fail the comparison.
        writeFile(folder_ + "/Report/Receipt.txt", "old template that is longer than the new one");
        QVERIFY(writeArchive(package_, {{"Report/Receipt.txt", "new template"}}));
        ScriptedPrompter prompter;
        QVERIFY(Functions::ExtractZipFile(package_, prompter));
        QCOMPARE(readFile(folder_ + "/Report/Receipt.txt"), QByteArray("new template"));
        QCOMPARE(prompter.problems(), QString());
    }

    void entriesOutsideTheFolderRefuseTheArchive_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("parent") << "../evil.txt";
        QTest::newRow("parent further in") << "Report/../../evil.txt";
        QTest::newRow("parent with backslashes") << "..\\evil.txt";
        QTest::newRow("only the parent") << "Report/..";
        // A _data slot runs before init(), so it can use root_ but must not count on folder_ or
        // package_.
        QTest::newRow("absolute") << QString(root_.filePath("absolute-evil.txt"));
        QTest::newRow("drive letter") << "C:/evil.txt";
        QTest::newRow("backslash root") << "\\evil.txt";
    }
    void entriesOutsideTheFolderRefuseTheArchive()
    {
        QFETCH(QString, name);
        // The good entry comes first: if names were checked one by one during unpacking, good.txt
        // would already be on disk when the bad one turned up.
        QVERIFY(writeArchive(package_, {{"good.txt", "fine"}, {name, "evil"}}));
        ScriptedPrompter prompter;
        prompter.expectMessage(
            QStringLiteral(
                "Feil ved utpakking av filen %1\nArkivet har en fil som ville havnet utenfor katalogen: %2")
                .arg(package_, name));
        QVERIFY(!Functions::ExtractZipFile(package_, prompter));
        QCOMPARE(prompter.problems(), QString());

        QVERIFY(!QFile::exists(root_.filePath("evil.txt")));
        QVERIFY(!QFile::exists(root_.filePath("absolute-evil.txt")));
        // Refused whole: not even the harmless entry was written.
        QCOMPARE(QDir(folder_).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{"LumoraPOS.zip"});
    }

    void unreadableArchiveIsReported_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<int>("libzipError");
        QTest::newRow("missing") << QByteArray() << false << int(ZIP_ER_NOENT);
        QTest::newRow("not a zip") << QByteArray("this is no archive, just text in a file") << true
                                   << int(ZIP_ER_NOZIP);
    }
    void unreadableArchiveIsReported()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, exists);
        QFETCH(int, libzipError);
        if (exists)
            writeFile(package_, content);
        ScriptedPrompter prompter;
        prompter.expectMessage(
            QStringLiteral("Feil ved utpakking av filen %1\n%2").arg(package_, libzipText(libzipError)));
        QVERIFY(!Functions::ExtractZipFile(package_, prompter));
        QCOMPARE(prompter.problems(), QString());
    }

    void damagedEntryKeepsTheOldFile()
    {
        writeFile(folder_ + "/LumoraPos", "the program that runs now");
        const QByteArray content = "the new program, byte for byte";
        // Stored without compression, so the content stands unchanged in the archive and indexOf()
        // can find it.
        QVERIFY(writeArchive(package_, {{"LumoraPos", content, 0755, true}}));
        QByteArray archive = readFile(package_);
        const qsizetype at = archive.indexOf(content);
        QVERIFY(at > 0);
        // Turns "the new" into "the Xew". The length stays the same, so the archive still opens,
        // but the data no longer matches its recorded CRC.
        archive[at + 4] = 'X';
        writeFile(package_, archive);

        ScriptedPrompter prompter;
        prompter.expectMessage(
            QStringLiteral("Feil ved utpakking av filen %1\n%2").arg(package_, libzipText(ZIP_ER_CRC)));
        QVERIFY(!Functions::ExtractZipFile(package_, prompter));
        QCOMPARE(prompter.problems(), QString());
        // A wrong CRC is certain only when the whole entry has been read, so the old program must
        // stay in place until then.
        QCOMPARE(readFile(folder_ + "/LumoraPos"), QByteArray("the program that runs now"));
        QCOMPARE(QDir(folder_).entryList(QDir::Files), (QStringList{"LumoraPos", "LumoraPOS.zip"}));
    }
};

LUMORA_GUILESS_TEST_MAIN(TestZipExtract)
#include "tst_zipextract.moc"
