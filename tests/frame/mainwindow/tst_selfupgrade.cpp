/*
 * Checks how the program replaces itself from a signed zip package, using real files in a
 * temporary folder, real RSA keys and real archives. ProgramFolderFixture sets up a folder with an
 * installed program; a test packs a package, signs it and calls runUpgrade(), then reads the
 * folder, the text log and the counters of the fake host. Signing must come after packing, because
 * the signature covers the bytes of the package file. The cases cover a good upgrade, refused
 * packages, failures that must be undone, runs that were cut short, restarts and the source of the
 * public key.
 */
#include "frame/config/IniFile.h"
#include "frame/Environment.h"
#include "frame/Exception.h"
#include "frame/log/Logger.h"
#include "frame/log/TextLog.h"
#include "frame/mainwindow/SelfUpgrade.h"
#include "frame/mainwindow/UpgradeSignature.h"
#include "support/main/TestMain.h"
#include "support/ScriptedPrompter.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <zip.h>

namespace {

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;

// A new key on each call, so two keys never match each other. The unique_ptr frees it and needs
// the free function passed in, because its deleter is a plain function pointer.
Key generateKey()
{
    return Key(EVP_RSA_gen(2048), EVP_PKEY_free);
}

QByteArray publicPem(EVP_PKEY* key)
{
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_PUBKEY(bio, key);
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    // Copies the bytes, because data points into the memory of the BIO and is gone once that is
    // freed.
    QByteArray pem(data, int(size));
    BIO_free(bio);
    return pem;
}

// A file that can't be opened reads as empty, so tests that care whether a file exists ask for
// that separately.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Creates the folders on the way and replaces an existing file. A failed QVERIFY here leaves only
// this helper: the test is marked as failed but runs on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Signs the SHA-256 digest of the whole file and stores the raw signature bytes. The file must
// already have its final content.
void sign(const QString& file, EVP_PKEY* key, const QString& signatureFile)
{
    const QByteArray data = readFile(file);
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    size_t length = 0;
    EVP_DigestSignInit(context, nullptr, EVP_sha256(), nullptr, key);
    // Without a buffer this call only reports how much room the signature needs, which is 256
    // bytes for a 2048-bit RSA key. The second call writes it.
    EVP_DigestSign(context, nullptr, &length, reinterpret_cast<const unsigned char*>(data.constData()),
                   size_t(data.size()));
    QByteArray signature(int(length), '\0');
    EVP_DigestSign(context, reinterpret_cast<unsigned char*>(signature.data()), &length,
                   reinterpret_cast<const unsigned char*>(data.constData()), size_t(data.size()));
    EVP_MD_CTX_free(context);
    // The first length is an upper limit, so the array is cut to what was really written.
    signature.resize(int(length));
    writeFile(signatureFile, signature);
}

// A zip archive of the entries, stored uncompressed so its size is known.
void writeZip(const QString& path, const QList<QPair<QString, QByteArray>>& entries)
{
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    QVERIFY(archive);
    for (const auto& [name, bytes] : entries) {
        // The last argument, 0, leaves the bytes with the caller. libzip reads them only in
        // zip_close(), so entries must stay alive until then.
        zip_source_t* source = zip_source_buffer(archive, bytes.constData(), zip_uint64_t(bytes.size()), 0);
        const zip_int64_t index = zip_file_add(archive, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
        QVERIFY(index >= 0);
        // Stored as is: 3000 equal bytes would otherwise shrink to a few and bring the package
        // below the smallest size accepted.
        zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_STORE, 0);
    }
    // The archive is written to disk only here, so an error in any source shows up at this point.
    QCOMPARE(zip_close(archive), 0);
}

// Unpacks with the program's real function, so the checks on archive entries are tested too. The
// browser and the restart are only counted, and pauses take no time.
class FakeUpgradeHost final : public IUpgradeHost
{
public:
    explicit FakeUpgradeHost(Prompter& prompter)
        : prompter_(prompter)
    {}
    int restarts = 0;
    int browserCloses = 0;
    bool restartAccepted = true;

    void SaveUpgradeFromDbToDisk() override {}
    bool ExtractZipFile(const QString& path) override { return Functions::ExtractZipFile(path, prompter_); }
    void CloseBrowser() override { ++browserCloses; }
    void PauseWithEvents(int) override {}
    bool RestartWindows() override
    {
        ++restarts;
        // The attempt is counted even when it is refused.
        return restartAccepted;
    }

private:
    Prompter& prompter_;
};

// A program folder with the program in it and the key its upgrades are signed with.
struct ProgramFolderFixture
{
    // The members are built in the order they are declared: the folder first, as the paths and the
    // log are made from it, and the prompter before the host that refers to it.
    ProgramFolderFixture()
        : key(generateKey())
        , files{folder.path() + QLatin1Char('/'), QStringLiteral("LumoraPos")}
        , textLog(folder.filePath(QStringLiteral("Log")))
        , host(prompter)
    {
        // The log needs its folder before the first line is written.
        QDir(folder.path()).mkpath(QStringLiteral("Log"));
        writeFile(files.program(), "old program");
    }

    void package(const QList<QPair<QString, QByteArray>>& entries) { writeZip(files.package(), entries); }
    // Signs the package as it is on disk now. A change made afterwards no longer matches the
    // signature, which one test relies on.
    void signPackage() { sign(files.package(), key.get(), files.signature()); }
    void runUpgrade(bool changeIniMerged = false)
    {
        // A new TSelfUpgrade for each run, as after a new start of the program, so a second run
        // learns of the first only through the files it left.
        TSelfUpgrade(files, publicPem(key.get()), host, textLog, logger).RunUpgrade(changeIniMerged);
    }
    // Gives the log without what stands before the first "  : " on each line, so the tests can
    // compare whole texts. That separator may occur again in the text, since everything after the
    // first one is kept. Without a log file the list is empty.
    QStringList logLines() const
    {
        QStringList lines;
        for (const QString& line : QString::fromUtf8(readFile(textLog.LogFilename()))
                                       .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            lines.append(line.section(QStringLiteral("  : "), 1));
        return lines;
    }

    QTemporaryDir folder;
    Key key;
    UpgradeFiles files;
    TextLog textLog;
    TLogger logger;
    ScriptedPrompter prompter;
    FakeUpgradeHost host;
};

// Lifts a package over the 2000 bytes below which it is deleted as too small.
const QByteArray padding(3000, 'x');

} // namespace

class TestSelfUpgrade : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aSignedPackageReplacesTheProgramAndRestarts()
    {
        ProgramFolderFixture f;
        // An earlier upgrade has left its old program. It must make way for the one replaced now,
        // which explains the "Sletter filen" line below.
        writeFile(f.files.oldProgram(), "older program");
        f.package({{QStringLiteral("LumoraPos"), "new program"},
                   {QStringLiteral("Report/Receipt.txt"), "[REPORTHEADER]"},
                   {QStringLiteral("readme.txt"), padding}});
        f.signPackage();
        f.runUpgrade();

        QCOMPARE(readFile(f.files.program()), QByteArray("new program"));
        QCOMPARE(readFile(f.files.oldProgram()), QByteArray("old program"));
        QCOMPARE(readFile(f.folder.filePath(QStringLiteral("Report/Receipt.txt"))),
                 QByteArray("[REPORTHEADER]"));
        // writeZip() sets no permissions on its entries, so the upgrade has to make the program
        // executable itself.
        QVERIFY(QFileInfo(f.files.program()).isExecutable());
        QVERIFY(!QFile::exists(f.files.package()));
        // The package and its signature are renamed, not deleted, so the next start finds no
        // package and doesn't upgrade again.
        QVERIFY(QFile::exists(f.files.oldPackage()));
        QVERIFY(QFile::exists(f.files.oldSignature()));
        QVERIFY(!QFileInfo::exists(f.files.staging()));
        QCOMPARE(f.host.restarts, 1);
        QCOMPARE(f.host.browserCloses, 1);
        const QString package = QDir::toNativeSeparators(f.files.package());
        // The whole log in order: the old program is moved away before the package is renamed, and
        // the restart comes only after both.
        QCOMPARE(f.logLines(), (QStringList{"Starter oppgradering",
                                            "Sletter filen " + QDir::toNativeSeparators(f.files.oldProgram()),
                                            "Endret navn på LumoraPos til LumoraPos.OLD",
                                            "Endrer navn på filen " + package + " til " +
                                                QDir::toNativeSeparators(f.files.oldPackage()),
                                            "Fullført oppgradering, starter reboot...", "Reboot OK"}));
    }

    void aPackageThatIsNotSignedRightIsRefusedAndLeftAlone_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("reason");
        // This row matches no branch in the test, so the package is left without a signature file.
        // That gives a reason of its own, while the other rows do have a file and it is found
        // invalid.
        QTest::newRow("no signature") << "none"
                                      << "er ikke signert";
        QTest::newRow("signed with another key") << "other key"
                                                 << "er ugyldig";
        QTest::newRow("changed after signing") << "changed"
                                               << "er ugyldig";
        QTest::newRow("an empty signature") << "empty"
                                            << "er ugyldig";
    }
    void aPackageThatIsNotSignedRightIsRefusedAndLeftAlone()
    {
        QFETCH(QString, how);
        QFETCH(QString, reason);
        ProgramFolderFixture f;
        f.package({{QStringLiteral("LumoraPos"), "new program"}, {QStringLiteral("readme.txt"), padding}});
        if (how == QLatin1String("other key")) {
            const Key other = generateKey();
            sign(f.files.package(), other.get(), f.files.signature());
        } else if (how == QLatin1String("changed")) {
            f.signPackage();
            // The file is closed at the end of this branch, so the added bytes are on disk before
            // the package is read again below.
            QFile package(f.files.package());
            QVERIFY(package.open(QIODevice::Append));
            package.write("more");
        } else if (how == QLatin1String("empty")) {
            writeFile(f.files.signature(), {});
        }
        // Read after the tampering, so the comparison shows whether the upgrade itself touched the
        // package.
        const QByteArray packageBefore = readFile(f.files.package());
        // A refusal is only logged. It raises no error, unlike a signed package that can't be
        // applied.
        f.runUpgrade();

        QCOMPARE(readFile(f.files.program()), QByteArray("old program"));
        QCOMPARE(readFile(f.files.package()), packageBefore);
        QVERIFY(!QFile::exists(f.files.oldProgram()));
        QCOMPARE(f.host.restarts, 0);
        const QStringList lines = f.logLines();
        QVERIFY(!lines.isEmpty());
        QVERIFY2(lines.last().contains(reason), qPrintable(lines.last()));
    }

    // The package is read in pieces of 64 KiB; the signature covers all of them.
    void theSignatureCoversTheWholePackage_data()
    {
        // The sizes lie around the limits of a piece: exactly 65536 bytes, one more, and three
        // pieces with 100 bytes left over, which makes 196708.
        QTest::addColumn<int>("bytes");
        QTest::addColumn<int>("changedAt"); // -1: as signed
        QTest::addColumn<bool>("valid");
        const int piece = 64 * 1024;
        QTest::newRow("64 KiB") << piece << -1 << true;
        QTest::newRow("over 64 KiB") << piece + 1 << -1 << true;
        QTest::newRow("several pieces") << 3 * piece + 100 << -1 << true;
        // Changes the very last byte, at 196707. A check that skipped the short last piece would
        // still call the package valid.
        QTest::newRow("changed in the last piece") << 3 * piece + 100 << 3 * piece + 99 << false;
    }
    void theSignatureCoversTheWholePackage()
    {
        QFETCH(int, bytes);
        QFETCH(int, changedAt);
        QFETCH(bool, valid);
        QTemporaryDir folder;
        const QString package = folder.filePath(QStringLiteral("LumoraPOS.zip"));
        const QString signature = folder.filePath(QStringLiteral("LumoraPOS.zip.sig"));
        QByteArray content(bytes, Qt::Uninitialized);
        // The values repeat every 251 bytes, which doesn't divide 65536, so the pieces differ: the
        // first starts with 0, the second with 22. A piece read twice or in the wrong order would
        // change the digest.
        for (int at = 0; at < bytes; ++at)
            content[at] = char(at * 31 % 251);
        writeFile(package, content);
        const Key key = generateKey();
        sign(package, key.get(), signature);
        if (changedAt >= 0) {
            // Flips one bit and keeps the length. The signature file stays that of the content
            // before the change.
            content[changedAt] = char(content[changedAt] ^ 1);
            writeFile(package, content);
        }
        // Compares only valid with not valid, so a row doesn't fix which of the other results is
        // given.
        QCOMPARE(UpgradeSignature::Verify(package, signature, publicPem(key.get())) ==
                     UpgradeSignature::Result::Valid,
                 valid);
    }

    void aPackageEscapingTheFolderChangesNothing_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::newRow("parent folder") << "../LumoraPos";
        QTest::newRow("absolute path") << "/tmp/LumoraPos";
    }
    void aPackageEscapingTheFolderChangesNothing()
    {
        QFETCH(QString, entry);
        ProgramFolderFixture f;
        // The bad entry stands between two good ones and the package is signed correctly, so
        // neither the signature nor the first entry gives it away.
        f.package({{QStringLiteral("LumoraPos"), "new program"},
                   {entry, "escaped"},
                   {QStringLiteral("readme.txt"), padding}});
        f.signPackage();
        // The path is that of a copy of the package in the staging folder, where it is unpacked.
        // The message is shown by the real unpacking function through the host.
        f.prompter.expectMessage(
            QStringLiteral("Feil ved utpakking av filen %1\nArkivet har en fil som ville havnet "
                           "utenfor katalogen: %2")
                .arg(f.files.staging() + QStringLiteral("/LumoraPOS.zip"), entry));
        QVERIFY_THROWS_EXCEPTION(Exception, f.runUpgrade());
        // Nothing in the program folder may have been touched, because unpacking fails before any
        // file is replaced. The staging folder is removed on this path as well.
        QCOMPARE(readFile(f.files.program()), QByteArray("old program"));
        QVERIFY(!QFile::exists(f.files.oldProgram()));
        QVERIFY(!QFileInfo::exists(f.files.staging()));
        QVERIFY(QFile::exists(f.files.package()));
        QCOMPARE(f.host.restarts, 0);
        QVERIFY2(f.prompter.problems().isEmpty(), qPrintable(f.prompter.problems()));
    }

    void aFileThatCannotBeReplacedLeavesEveryFileAsItWas()
    {
        ProgramFolderFixture f;
        writeFile(f.files.oldProgram(), "older program");
        writeFile(f.folder.filePath(QStringLiteral("Report/Receipt.txt")), "old receipt");
        // A folder where the package has a file: replaced only after the files sorted before it.
        writeFile(f.folder.filePath(QStringLiteral("zebra.txt/inside.txt")), "kept");
        f.package({{QStringLiteral("LumoraPos"), "new program"},
                   {QStringLiteral("Report/Receipt.txt"), "new receipt"},
                   {QStringLiteral("readme.txt"), padding},
                   {QStringLiteral("zebra.txt"), "zebra"}});
        f.signPackage();
        const QByteArray package = readFile(f.files.package());
        try {
            f.runUpgrade();
            // Fails the test if no error was raised, which would otherwise go unnoticed.
            QFAIL("the upgrade went on past the folder");
        } catch (const Exception& error) {
            // The folder is not empty and can't be deleted like a file, so the upgrade stops at it
            // with the other files already replaced.
            QCOMPARE(error.message(),
                     QStringLiteral("Klarte ikke å slette filen %1")
                         .arg(QDir::toNativeSeparators(f.folder.filePath(QStringLiteral("zebra.txt")))));
        }
        QCOMPARE(readFile(f.files.program()), QByteArray("old program"));
        // The old program of the upgrade before is restored too, not just the files from the
        // package.
        QCOMPARE(readFile(f.files.oldProgram()), QByteArray("older program"));
        QCOMPARE(readFile(f.folder.filePath(QStringLiteral("Report/Receipt.txt"))),
                 QByteArray("old receipt"));
        // This file didn't exist before the upgrade, so undoing means deleting it, not putting
        // something back.
        QVERIFY(!QFileInfo::exists(f.folder.filePath(QStringLiteral("readme.txt"))));
        QCOMPARE(readFile(f.folder.filePath(QStringLiteral("zebra.txt/inside.txt"))), QByteArray("kept"));
        // The package and its signature stay in place, so the same package can be tried again
        // below without signing it anew.
        QCOMPARE(readFile(f.files.package()), package);
        QVERIFY(QFile::exists(f.files.signature()));
        QVERIFY(!QFileInfo::exists(f.files.staging()));
        QVERIFY(!QFileInfo::exists(f.files.kept()));
        QCOMPARE(f.host.restarts, 0);

        // The next try, with the folder gone, replaces everything and keeps the program it replaced.
        QVERIFY(QDir(f.folder.filePath(QStringLiteral("zebra.txt"))).removeRecursively());
        f.runUpgrade();
        QCOMPARE(readFile(f.files.program()), QByteArray("new program"));
        // The program replaced by this second try. Were the first try not fully undone, "new
        // program" could stand here.
        QCOMPARE(readFile(f.files.oldProgram()), QByteArray("old program"));
        QCOMPARE(readFile(f.folder.filePath(QStringLiteral("Report/Receipt.txt"))),
                 QByteArray("new receipt"));
        QCOMPARE(readFile(f.folder.filePath(QStringLiteral("zebra.txt"))), QByteArray("zebra"));
        QVERIFY(QFile::exists(f.files.oldPackage()));
        QVERIFY(!QFileInfo::exists(f.files.kept()));
        QVERIFY(!QFileInfo::exists(f.files.applied()));
        // One restart for both tries: the failed one must not cause any.
        QCOMPARE(f.host.restarts, 1);
    }

    void aRunCutShortIsFinishedOrUndoneByTheNext_data()
    {
        QTest::addColumn<bool>("allFilesStood");
        QTest::addColumn<QByteArray>("program");
        QTest::addColumn<QByteArray>("oldProgram");
        QTest::addColumn<QByteArray>("receipt");
        // The folder in which the replaced files lie tells how far the run came: in kept() it was
        // cut short and is undone, in applied() all new files stood and it is only finished.
        QTest::newRow("before every new file stood")
            << false << QByteArray("old program") << QByteArray("older program") << QByteArray("old receipt");
        QTest::newRow("after every new file stood")
            << true << QByteArray("new program") << QByteArray("old program") << QByteArray("new receipt");
    }
    void aRunCutShortIsFinishedOrUndoneByTheNext()
    {
        QFETCH(bool, allFilesStood);
        QFETCH(QByteArray, program);
        QFETCH(QByteArray, oldProgram);
        QFETCH(QByteArray, receipt);
        ProgramFolderFixture f;
        // As a power cut left them: the new files in place, the ones they replaced kept, and the package
        // still beside the program once all of them stood.
        const QString kept = allFilesStood ? f.files.applied() : f.files.kept();
        // The replaced files are kept under their paths relative to the program folder, with the
        // former LumoraPos.OLD among them. The program folder itself is given none, so what is
        // read there later must come from here: "older program" after undoing, "old program" after
        // finishing.
        writeFile(QDir(kept).filePath(QStringLiteral("LumoraPos")), "old program");
        writeFile(QDir(kept).filePath(QStringLiteral("LumoraPos.OLD")), "older program");
        writeFile(QDir(kept).filePath(QStringLiteral("Report/Receipt.txt")), "old receipt");
        writeFile(f.files.program(), "new program");
        writeFile(f.folder.filePath(QStringLiteral("Report/Receipt.txt")), "new receipt");
        // The row that is undone gets no package, as the same run could otherwise go on to apply
        // it and hide what undoing did.
        if (allFilesStood) {
            f.package(
                {{QStringLiteral("LumoraPos"), "new program"}, {QStringLiteral("readme.txt"), padding}});
            f.signPackage();
        }
        f.runUpgrade();
        QCOMPARE(readFile(f.files.program()), program);
        QCOMPARE(readFile(f.files.oldProgram()), oldProgram);
        QCOMPARE(readFile(f.folder.filePath(QStringLiteral("Report/Receipt.txt"))), receipt);
        // Finishing includes renaming the package that the cut run had left beside the program.
        QCOMPARE(QFile::exists(f.files.oldPackage()), allFilesStood);
        QVERIFY(!QFile::exists(f.files.package()));
        QVERIFY(!QFileInfo::exists(f.files.kept()));
        QVERIFY(!QFileInfo::exists(f.files.applied()));
        QCOMPARE(f.host.restarts, 0); // nothing was applied afresh
    }

    void aPackageWithoutTheProgramChangesNothing()
    {
        ProgramFolderFixture f;
        f.package({{QStringLiteral("Report/Receipt.txt"), "[REPORTHEADER]"},
                   {QStringLiteral("readme.txt"), padding}});
        // Signed correctly, so the refusal comes from the content: without LumoraPos in it nothing
        // may be replaced, and the receipt must not appear either.
        f.signPackage();
        try {
            f.runUpgrade();
            QFAIL("the upgrade went on without a program");
        } catch (const Exception& error) {
            QCOMPARE(error.message(),
                     QStringLiteral("Klarer ikke oppgradere, fordi LumoraPos ikke finnes etter utpakking"));
        }
        QCOMPARE(readFile(f.files.program()), QByteArray("old program"));
        QVERIFY(!QFile::exists(f.folder.filePath(QStringLiteral("Report/Receipt.txt"))));
        QCOMPARE(f.host.restarts, 0);
    }

    void aPackageTooSmallToBeAProgramIsDeleted_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("deleted");
        // The limit itself is accepted: 1999 bytes are deleted, 2000 are kept.
        QTest::newRow("1999 bytes") << 1999 << true;
        QTest::newRow("2000 bytes") << 2000 << false;
    }
    void aPackageTooSmallToBeAProgramIsDeleted()
    {
        QFETCH(int, size);
        QFETCH(bool, deleted);
        ProgramFolderFixture f;
        // Not an archive and not signed, so even the package that is large enough changes nothing
        // in the program.
        writeFile(f.files.package(), QByteArray(size, 'z'));
        f.runUpgrade();
        QCOMPARE(QFile::exists(f.files.package()), !deleted);
        const QString sizeLine =
            QStringLiteral("Filen %1 slettes fordi størrelsen er for liten til å være en programfil "
                           "(%2,2000)")
                .arg(QDir::toNativeSeparators(f.files.package()))
                .arg(size);
        // The line must be there when the package is deleted and must be missing when it is kept.
        QCOMPARE(f.logLines().contains(sizeLine), deleted);
        QCOMPARE(readFile(f.files.program()), QByteArray("old program"));
        QCOMPARE(f.host.restarts, 0);
    }

    void withoutAPackageOnlyAMergedIniFileRestarts_data()
    {
        QTest::addColumn<bool>("merged");
        QTest::addColumn<bool>("restartAccepted");
        QTest::addColumn<QString>("lastLine");
        QTest::newRow("nothing merged") << false << true << "finnes ikke";
        // A merged change of the ini file needs a restart to take effect, even when there is no
        // package.
        QTest::newRow("a change file merged") << true << true << "Reboot OK";
        QTest::newRow("the restart refused") << true << false << "Reboot IKKE OK";
    }
    void withoutAPackageOnlyAMergedIniFileRestarts()
    {
        QFETCH(bool, merged);
        QFETCH(bool, restartAccepted);
        QFETCH(QString, lastLine);
        ProgramFolderFixture f;
        f.host.restartAccepted = restartAccepted;
        f.runUpgrade(merged);
        // A refused restart counts as one attempt, so it is not tried again.
        QCOMPARE(f.host.restarts, merged ? 1 : 0);
        QVERIFY(f.logLines().contains(
            QStringLiteral("Filen %1 finnes ikke").arg(QDir::toNativeSeparators(f.files.package()))));
        QVERIFY(!f.logLines().isEmpty());
        // "Reboot IKKE OK" does not end with "Reboot OK", so the two outcomes can't be mistaken
        // for each other.
        QVERIFY(f.logLines().last().endsWith(lastLine));
    }

    void theKeyComesFromTheSettingOrTheProgram()
    {
        QTemporaryDir folder;
        const Key key = generateKey();
        writeFile(folder.filePath(QStringLiteral("keys/upgrade.pem")), publicPem(key.get()));
        const auto iniFile = folder.filePath(QStringLiteral("LumoraPOS.ini"));
        // The ini file holds a relative path with one backslash. It has to be found as
        // keys/upgrade.pem below the given folder.
        writeFile(iniFile, "[Upgrade]\r\nPublicKeyFile=keys\\upgrade.pem\r\n");
        QCOMPARE(TSelfUpgrade::PublicKey(IniFile(iniFile), folder.path()), publicPem(key.get()));
        writeFile(iniFile, "[General]\r\n");
        // Without the setting the key comes from the program itself. Only its PEM header is
        // checked, so the key can be exchanged without touching this test.
        QVERIFY(TSelfUpgrade::PublicKey(IniFile(iniFile), folder.path())
                    .startsWith("-----BEGIN PUBLIC KEY-----"));
    }
};

LUMORA_GUILESS_TEST_MAIN(TestSelfUpgrade)
#include "tst_selfupgrade.moc"
