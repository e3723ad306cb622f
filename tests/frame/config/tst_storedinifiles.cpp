/*
 * Checks how the till's ini file is merged with a change file, replaced by a new one and judged
 * usable. Each test lays out files in an empty temporary folder, calls StoredIniFiles or
 * Functions::MergeIniFiles, and compares the resulting bytes, so line endings, comments and key
 * order count as well as values. The files beside the ini file carry the state between steps: a
 * waiting change file, the copy made before a merge, the previous ini file and a rejected one.
 */
#include "frame/config/StoredIniFiles.h"
#include "support/main/TestMain.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Gives an empty array for a file that is missing or cannot be opened, so it cannot tell those
// from an empty file; tests that need absence ask QFile::exists().
QByteArray readStored(const QString& fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeStored(const QString& fileName, const QByteArray& bytes)
{
    // Opened without the Text flag, so the \r\n pairs in the test data reach the disk unchanged on
    // each platform.
    QFile file(fileName);
    // On failure QVERIFY returns from this helper only; the calling test is marked failed but runs
    // on.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

IniDocument ini(const char* text)
{
    return IniDocument::fromBytes(QByteArray(text));
}

// Has the [Database] entry that makes it usable, plus a comment line that merging must preserve.
// [General] comes last and ends with RoundMethod, so a key added to that section lands at the very
// end of the text.
const QByteArray storedTillIni("[Database]\r\n"
                               "SkipSQLServerRunningTest=1\r\n"
                               "\r\n"
                               "[General]\r\n"
                               "; parked receipts\r\n"
                               "MaxParkCount=3\r\n"
                               "RoundMethod=100\r\n");
} // namespace

class TestStoredIniFiles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        folder_.reset(new QTemporaryDir);
        QVERIFY(folder_->isValid());
        // Built after the folder because it is given that folder's path; no ini file exists until
        // a test writes one.
        files_.reset(new StoredIniFiles(folder_->path()));
    }

    void namesTheFilesBesideTheProgram()
    {
        QCOMPARE(QFileInfo(files_->iniFile()).fileName(), QStringLiteral("LumoraPOS.ini"));
        QCOMPARE(QFileInfo(files_->previousIniFile()).fileName(), QStringLiteral("LumoraPOS.ini.old"));
        QCOMPARE(QFileInfo(files_->invalidIniFile()).fileName(), QStringLiteral("LumoraPOS.ini.invalid"));
        QCOMPARE(QFileInfo(files_->changeFile()).fileName(), QStringLiteral("LUMORAPOS_CHANGE.INI"));
        QCOMPARE(QFileInfo(files_->iniBeforeMerge()).fileName(), QStringLiteral("LumoraPOS_old.ini"));
        QCOMPARE(QFileInfo(files_->upgradePackage()).fileName(), QStringLiteral("LumoraPOS.zip"));
        QCOMPARE(QFileInfo(files_->iniFile()).absolutePath(), QDir(folder_->path()).absolutePath());
    }

    void aChangeFileAddsKeysButKeepsExistingValues()
    {
        writeStored(files_->iniFile(), storedTillIni);
        files_->saveChangeFile(
            "[General]\r\nMaxParkCount=5\r\nAutoNewOrder=1\r\n\r\n[Ping]\r\nEnabled=0\r\n");
        QVERIFY(files_->applyChangeFile());
        // MaxParkCount stays 3 although the change file says 5. AutoNewOrder is missing and goes
        // in after the section's last key, and the unknown [Ping] section is appended after a
        // blank line. The change file is then removed, so it is not applied twice.
        QCOMPARE(readStored(files_->iniFile()),
                 QByteArray(storedTillIni)
                         .replace("RoundMethod=100\r\n", "RoundMethod=100\r\nAutoNewOrder=1\r\n") +
                     "\r\n[Ping]\r\nEnabled=0\r\n");
        QVERIFY(!QFile::exists(files_->changeFile()));
    }

    void mergingKeepsTheIniFileAsItWasReplacingAnOlderCopy()
    {
        writeStored(files_->iniFile(), storedTillIni);
        writeStored(files_->iniBeforeMerge(), "[Old]\r\nCopy=1\r\n");
        files_->saveChangeFile("[General]\r\nAutoNewOrder=1\r\n");
        QVERIFY(files_->applyChangeFile());
        // The copy holds the text from before AutoNewOrder was added, and the [Old] copy from an
        // earlier merge is gone.
        QCOMPARE(readStored(files_->iniBeforeMerge()), storedTillIni);
    }

    void aChangeFileWithoutIniFileWaits()
    {
        files_->saveChangeFile("[General]\r\nMaxParkCount=5\r\n");
        // With no ini file to merge into, the result is false and the change file is left
        // untouched for a later call; it is not turned into an ini file itself.
        QVERIFY(!files_->applyChangeFile());
        QCOMPARE(readStored(files_->changeFile()), QByteArray("[General]\r\nMaxParkCount=5\r\n"));
        QVERIFY(!QFile::exists(files_->iniFile()));
        QVERIFY(!QFile::exists(files_->iniBeforeMerge()));
    }

    void withoutChangeFileNothingHappens()
    {
        writeStored(files_->iniFile(), storedTillIni);
        QVERIFY(!files_->applyChangeFile());
        QCOMPARE(readStored(files_->iniFile()), storedTillIni);
        QVERIFY(!QFile::exists(files_->iniBeforeMerge()));
    }

    void mergeWritesTheFirstFileThenTheSecond_data()
    {
        QTest::addColumn<bool>("overwrite");
        QTest::addColumn<QString>("shared");
        QTest::addColumn<QString>("targetOnly");
        // first: shared=first, target: shared=target, targetOnly=target; second: shared=second,
        // targetOnly=second, secondOnly=second.
        QTest::newRow("overwrite") << true << "second"
                                   << "second";
        // The flag governs only the second file. The first is written over the target even here,
        // so shared goes from target to first; the second then adds only keys still missing, which
        // leaves targetOnly=target and brings in secondOnly.
        QTest::newRow("keep") << false << "first"
                              << "target";
    }
    void mergeWritesTheFirstFileThenTheSecond()
    {
        QFETCH(bool, overwrite);
        QFETCH(QString, shared);
        QFETCH(QString, targetOnly);
        // Argument order is first, second, target, overwrite; the merged result is returned as a
        // document.
        const IniDocument merged =
            Functions::MergeIniFiles(ini("[S]\nshared=first\nfirstOnly=first\n"),
                                     ini("[S]\nshared=second\ntargetOnly=second\nsecondOnly=second\n"),
                                     ini("[S]\nshared=target\ntargetOnly=target\n"), overwrite);
        const QString s = QStringLiteral("S");
        QCOMPARE(merged.ReadString(s, QStringLiteral("shared"), {}), shared);
        QCOMPARE(merged.ReadString(s, QStringLiteral("targetOnly"), {}), targetOnly);
        QCOMPARE(merged.ReadString(s, QStringLiteral("firstOnly"), {}), QStringLiteral("first"));
        QCOMPARE(merged.ReadString(s, QStringLiteral("secondOnly"), {}), QStringLiteral("second"));
    }

    void mergeMatchesNamesWhateverTheirCaseAndCopiesValuesVerbatim()
    {
        const IniDocument merged =
            Functions::MergeIniFiles(ini("[GENERAL]\nmaxparkcount=5\nCaption=\" padded \"\n"), IniDocument(),
                                     ini("[General]\r\nMaxParkCount=3\r\n"), false);
        // The target's spelling of section and key wins while the value comes from the first file,
        // so 3 becomes 5 even with overwrite off. The quotes around the padded caption are copied
        // as text, and the added line takes the target's \r\n instead of the source's \n.
        QCOMPARE(merged.toBytes(), QByteArray("[General]\r\nMaxParkCount=5\r\nCaption=\" padded \"\r\n"));
    }

    void mergeOverFilesLeavesAnUnchangedTargetAlone()
    {
        const QString target = folder_->filePath(QStringLiteral("target.ini"));
        writeStored(target, storedTillIni);
        const QDateTime modified = QFileInfo(target).lastModified();
        // A missing first file contributes nothing, and the second is the target itself, so there
        // is no change to save. The timestamp check catches a rewrite with identical bytes, which
        // comparing contents would miss.
        Functions::MergeIniFiles(folder_->filePath(QStringLiteral("missing.ini")), target, target, false);
        QCOMPARE(readStored(target), storedTillIni);
        QCOMPARE(QFileInfo(target).lastModified(), modified);
    }

    // Usable means that section Database holds SkipSQLServerRunningTest with a non-empty value, in
    // any letter case. The value itself does not matter: 0 passes as well as 1.
    void anIniFileIsUsableWhenItNamesTheServerTest_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("usable");
        QTest::newRow("set to 1") << storedTillIni << true;
        QTest::newRow("set to 0") << QByteArray("[database]\nskipsqlserverrunningtest=0\n") << true;
        QTest::newRow("empty value") << QByteArray("[Database]\nSkipSQLServerRunningTest=\n") << false;
        QTest::newRow("commented out") << QByteArray("[Database]\n;SkipSQLServerRunningTest=1\n") << false;
        QTest::newRow("other section") << QByteArray("[General]\nSkipSQLServerRunningTest=1\n") << false;
        // The explicit length is needed because the fifth byte is NUL; without it the array would
        // stop after four bytes.
        QTest::newRow("not an ini file") << QByteArray("PK\x03\x04\x00\x01\xFF", 7) << false;
        QTest::newRow("empty") << QByteArray() << false;
    }
    void anIniFileIsUsableWhenItNamesTheServerTest()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, usable);
        QCOMPARE(StoredIniFiles::isUsable(bytes), usable);
    }

    void aNewIniFileReplacesTheCurrentOneWhichIsKept()
    {
        // Only MaxParkCount differs, so the [Database] entry is still there and the new text
        // counts as usable.
        const QByteArray newIni = QByteArray(storedTillIni).replace("MaxParkCount=3", "MaxParkCount=9");
        writeStored(files_->iniFile(), storedTillIni);
        writeStored(files_->previousIniFile(), "[Older]\r\n");
        QVERIFY(files_->replaceIniFile(newIni));
        QCOMPARE(readStored(files_->iniFile()), newIni);
        QCOMPARE(readStored(files_->previousIniFile()), storedTillIni);
        QVERIFY(!QFile::exists(files_->invalidIniFile()));
    }

    void anUnusableIniFileIsSetAsideAndTheCurrentOneStays()
    {
        writeStored(files_->iniFile(), storedTillIni);
        writeStored(files_->previousIniFile(), "[Older]\r\n");
        writeStored(files_->invalidIniFile(), "[Rejected before]\r\n");
        // No [Database] section, so the text is refused: it goes to the invalid file, overwriting
        // the one rejected before, and the current ini file keeps its contents. The older previous
        // file does not survive the refusal.
        QVERIFY(!files_->replaceIniFile("[General]\r\nMaxParkCount=9\r\n"));
        QCOMPARE(readStored(files_->iniFile()), storedTillIni);
        QCOMPARE(readStored(files_->invalidIniFile()), QByteArray("[General]\r\nMaxParkCount=9\r\n"));
        QVERIFY(!QFile::exists(files_->previousIniFile()));
    }

    void anUnusableIniFileStaysWhenThereWasNone()
    {
        // The same text that is refused when an ini file exists is installed here and reported as
        // success, since there is no current file to keep.
        QVERIFY(files_->replaceIniFile("[General]\r\nMaxParkCount=9\r\n"));
        QCOMPARE(readStored(files_->iniFile()), QByteArray("[General]\r\nMaxParkCount=9\r\n"));
        QVERIFY(!QFile::exists(files_->previousIniFile()));
        QVERIFY(!QFile::exists(files_->invalidIniFile()));
    }

private:
    std::unique_ptr<QTemporaryDir> folder_;
    // Declared after folder_, so it is destroyed first, while the folder still exists.
    std::unique_ptr<StoredIniFiles> files_;
};

LUMORA_GUILESS_TEST_MAIN(TestStoredIniFiles)
#include "tst_storedinifiles.moc"
