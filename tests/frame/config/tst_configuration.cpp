/*
 * Checks that TConfiguration keeps an INI file on disk and its readers in step: a read reflects
 * the file as it is now, and a write is stored before the call returns. Before each test, init()
 * makes a fresh temporary folder and points ProgramFolder at it, so a default-constructed
 * TConfiguration finds its file there. Most tests put known bytes in place, act through
 * TConfiguration and compare the raw bytes afterwards, which also catches unwanted changes to
 * comments, spelling or line ends. The later tests cover the template that a first start writes,
 * and reading from several threads during writes.
 */
#include "frame/config/Configuration.h"
#include "frame/config/IniTemplate.h"
#include "frame/config/StoredIniFiles.h"
#include "frame/Exception.h"
#include "frame/ProgramFolder.h"
#include "support/main/TestMain.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

namespace {
// Returns an empty array when the file can't be opened, so a missing file and an empty one look
// the same here. A test that cares about the difference asks QFile::exists().
QByteArray readAll(const QString& fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces the whole file. It is opened without the Text flag, so CR LF reaches the disk unchanged
// on each platform. QVERIFY only leaves this helper: the test is marked as failed, but the calling
// function goes on.
void writeAll(const QString& fileName, const QByteArray& bytes)
{
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Holds a comment, a commented-out key and a blank line next to the real keys, so that byte
// comparisons show whether a write disturbs them. It is const, and tests that need a variant call
// replace() on a copy.
const QByteArray tillIni("; Settings of this till\r\n"
                         "[General]\r\n"
                         "MaxParkCount=3\r\n"
                         ";OrderLinesHeight=375\r\n"
                         "\r\n"
                         "[Logging]\r\n"
                         "SeqApiKey=secret\r\n");
} // namespace

class TestConfiguration : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QTest calls this before each test function and skips that function if a check here fails.
    // The program folder has to be set before any TConfiguration is made, because the tests pass
    // no path to it.
    void init()
    {
        folder_.reset(new QTemporaryDir);
        QVERIFY(folder_->isValid());
        ProgramFolder::setPath(folder_->path());
        fileName_ = folder_->filePath(QStringLiteral("LumoraPOS.ini"));
    }
    // Runs after each test function, failed ones included, so the path of a temporary folder does
    // not stay behind in the global ProgramFolder setting.
    void cleanup() { ProgramFolder::setPath(QString()); }

    void readsTheIniFileBesideTheProgram()
    {
        writeAll(fileName_, tillIni);
        const TConfiguration configuration;
        QCOMPARE(configuration.FileName(), fileName_);
        // Section and key are written in another case than in the file and must still match. The
        // default 0 differs from the stored 3, so a failed lookup would show.
        QCOMPARE(configuration.ReadInteger(QStringLiteral("general"), QStringLiteral("MAXPARKCOUNT"), 0), 3);
        QCOMPARE(configuration.ReadString(QStringLiteral("General"), QStringLiteral("Missing"),
                                          QStringLiteral("d")),
                 QStringLiteral("d"));
    }

    void readingLeavesTheFileAlone()
    {
        writeAll(fileName_, tillIni);
        const QDateTime modified = QFileInfo(fileName_).lastModified();
        TConfiguration configuration;
        configuration.ReadSections();
        // Writing the value that is already there counts as no change. The time stamp is compared
        // as well as the bytes, since rewriting identical content would go unnoticed otherwise.
        configuration.WriteInteger(QStringLiteral("General"), QStringLiteral("MaxParkCount"), 3);
        QCOMPARE(readAll(fileName_), tillIni);
        QCOMPARE(QFileInfo(fileName_).lastModified(), modified);
    }

    void aWriteIsStoredAtOnceAndChangesOneLine()
    {
        writeAll(fileName_, tillIni);
        TConfiguration configuration;
        // A bool is stored as 1, so the line goes from 3 to 1. The key keeps the spelling it has
        // in the file, not the lower case used in the call.
        configuration.WriteBool(QStringLiteral("GENERAL"), QStringLiteral("maxparkcount"), true);
        QCOMPARE(readAll(fileName_), QByteArray(tillIni).replace("MaxParkCount=3", "MaxParkCount=1"));
        // A second object has nothing in memory from the first, so it proves that the value came
        // from the disk.
        QCOMPARE(TConfiguration().ReadInteger(QStringLiteral("General"), QStringLiteral("MaxParkCount"), 0),
                 1);
    }

    void seesChangesThatOthersMakeToTheFile()
    {
        writeAll(fileName_, tillIni);
        TConfiguration configuration;
        QCOMPARE(configuration.ReadInteger(QStringLiteral("General"), QStringLiteral("MaxParkCount"), 0), 3);
        // Another program's edit is played by writing the file behind the object's back.
        writeAll(fileName_, QByteArray(tillIni).replace("MaxParkCount=3", "MaxParkCount=12"));
        QCOMPARE(configuration.ReadInteger(QStringLiteral("General"), QStringLiteral("MaxParkCount"), 0), 12);
        // The write must build on the current file. If it started from the content first read, it
        // would put MaxParkCount back to 3 and lose the other program's change.
        configuration.WriteString(QStringLiteral("General"), QStringLiteral("AutoNewOrder"),
                                  QStringLiteral("1"));
        QVERIFY(readAll(fileName_).contains("MaxParkCount=12"));
    }

    void aMissingFileReadsDefaultsAndTheFirstWriteMakesIt()
    {
        TConfiguration configuration;
        QCOMPARE(configuration.ReadBool(QStringLiteral("Database"),
                                        QStringLiteral("SkipSQLServerRunningTest"), false),
                 false);
        // Reading a default must not create the file; only the write below does.
        QVERIFY(!QFile::exists(fileName_));
        configuration.WriteString(QStringLiteral("Backup"), QStringLiteral("Load"), QStringLiteral("0"));
        // A file made from nothing starts with the UTF-8 byte order mark and uses CR LF.
        QCOMPARE(readAll(fileName_), QByteArray("\xEF\xBB\xBF[Backup]\r\nLoad=0\r\n"));
    }

    void eraseAndDeleteAreStored()
    {
        writeAll(fileName_, tillIni);
        TConfiguration configuration;
        configuration.DeleteKey(QStringLiteral("general"), QStringLiteral("maxparkcount"));
        configuration.EraseSection(QStringLiteral("LOGGING"));
        // The commented-out key and the blank line before [Logging] both survive, as they belong
        // to the section above the erased one.
        QCOMPARE(readAll(fileName_),
                 QByteArray("; Settings of this till\r\n[General]\r\n;OrderLinesHeight=375\r\n\r\n"));
        QVERIFY(!configuration.SectionExists(QStringLiteral("Logging")));
    }

    void refusedWriteLeavesTheFileAsItWas()
    {
        writeAll(fileName_, tillIni);
        TConfiguration configuration;
        // Stored as it stands, the line break would end the value and open a [Database] section in
        // the file.
        QVERIFY_THROWS_EXCEPTION(Exception,
                                 configuration.WriteString(QStringLiteral("General"), QStringLiteral("x"),
                                                           QStringLiteral("1\n[Database]")));
        QCOMPARE(readAll(fileName_), tillIni);
    }

    void errorsNameNoValue()
    {
        writeAll(fileName_, tillIni);
        TConfiguration configuration;
        try {
            configuration.WriteString(QStringLiteral("Logging"), QStringLiteral("SeqApiKey"),
                                      QStringLiteral("new-secret\n"));
            QFAIL("no exception");
        } catch (const Exception& e) {
            QVERIFY(e.message().contains(QStringLiteral("SeqApiKey")));
            // The word occurs in both the stored value and the refused one, so this one check
            // covers a leak of either. The message may name the key, as that helps to find the
            // setting.
            QVERIFY(!e.message().contains(QStringLiteral("secret")));
        }
    }

    void aFirstStartWritesTheTemplateAndReadsIt()
    {
        const std::unique_ptr<TConfiguration> configuration = TConfiguration::OpenBesideProgram();
        QCOMPARE(readAll(fileName_), IniTemplate::bytes());
        // Both defaults differ from the expected values, so these reads prove that the template
        // was loaded and not just written.
        QCOMPARE(configuration->ReadInteger(QStringLiteral("General"), QStringLiteral("MaxParkCount"), 0), 3);
        QCOMPARE(configuration->ReadBool(QStringLiteral("Database"),
                                         QStringLiteral("SkipSQLServerRunningTest"), false),
                 true);
    }

    void anExistingIniFileIsNotReplacedByTheTemplate()
    {
        writeAll(fileName_, tillIni);
        // The return value tells whether the template was written; false means that the file was
        // already there.
        QVERIFY(!IniTemplate::writeIfMissing(fileName_));
        TConfiguration::OpenBesideProgram();
        QCOMPARE(readAll(fileName_), tillIni);
    }

    void theTemplateIsAnsiTextWithCrLf()
    {
        const QByteArray bytes = IniTemplate::bytes();
        QVERIFY(bytes.size() > 4000);
        // Equal counts mean that no line feed stands without a carriage return before it.
        QCOMPARE(bytes.count("\n"), bytes.count("\r\n"));
        QVERIFY(bytes.endsWith("\r\n"));
        // A single byte F8 for ø shows that the template is not UTF-8, where ø takes two bytes.
        QVERIFY(bytes.contains("Caption=Zul interi\xF8rklubb\r\n"));
        QVERIFY(StoredIniFiles::isUsable(bytes));

        const IniDocument ini = IniDocument::fromBytes(bytes);
        QCOMPARE(ini.encoding(), IniDocument::Encoding::Ansi);
        QCOMPARE(ini.toBytes(), bytes);
        // These counts are tied to the template and have to be adjusted when a section or a
        // General key is added or removed.
        QCOMPARE(ini.ReadSections().size(), 21);
        QCOMPARE(ini.ReadSection(QStringLiteral("General")).size(), 85);
        QCOMPARE(ini.ReadString(QStringLiteral("Oculos"), QStringLiteral("Caption"), {}),
                 QStringLiteral("Zul interiørklubb"));
        // The key ends at the first equals sign; the later ones belong to the value.
        QCOMPARE(ini.ReadString(QStringLiteral("Oculos"), QStringLiteral("0"), {}),
                 QStringLiteral("Do not ask, 1=Ask before payment, 2=After payment"));
        QCOMPARE(ini.ReadString(QStringLiteral("WebBrowser"), QStringLiteral("Caption"), {}),
                 QStringLiteral("- - Intranett - -"));
        QCOMPARE(ini.ReadString(QStringLiteral("Display"), QStringLiteral("MoveToPosition"), {}),
                 QStringLiteral("#027#108%d%d"));
        // Backslashes are read verbatim, and the brackets inside the value do not start a section.
        QCOMPARE(ini.ReadString(QStringLiteral("Backup"), QStringLiteral("BackupPath"), {}),
                 QStringLiteral("\\\\[TWINCOMPUTER]\\d$\\LumoraPOS_Backup\\"));
        // The key exists without a value, which gives an empty string and not the default "x".
        QCOMPARE(
            ini.ReadString(QStringLiteral("TaxFree"), QStringLiteral("LogoFileName"), QStringLiteral("x")),
            QString());
        QCOMPARE(ini.ReadString(QStringLiteral("General"), QStringLiteral("KeyboardLayout"), {}),
                 QStringLiteral("ABC"));
        QVERIFY(!ini.ValueExists(QStringLiteral("General"), QStringLiteral("OrderLinesHeight")));
        QVERIFY(ini.ReadSection(QStringLiteral("Skin")).isEmpty());
    }

    void readsFromSeveralThreads()
    {
        writeAll(fileName_, tillIni);
        TConfiguration configuration;
        // The workers only count mismatches, and the main thread does the comparison once they
        // have finished. Four threads with 500 reads each make 2000 chances to catch a
        // half-updated state.
        std::atomic<int> wrong = 0;
        QList<QThread*> threads;
        for (int t = 0; t < 4; ++t) {
            threads.append(QThread::create([&] {
                for (int i = 0; i < 500; ++i) {
                    if (configuration.ReadInteger(QStringLiteral("General"), QStringLiteral("MaxParkCount"),
                                                  0) != 3)
                        ++wrong;
                }
            }));
            threads.last()->start();
        }
        // Each round writes a new value, so the content changes while the others read.
        // MaxParkCount is not touched and must read as 3 throughout.
        for (int i = 0; i < 50; ++i)
            configuration.WriteInteger(QStringLiteral("Other"), QStringLiteral("n"), i);
        for (QThread* thread : threads) {
            // The wait has to come first: a running QThread must not be destroyed, and the lambdas
            // hold references to local variables of this function.
            thread->wait();
            delete thread;
        }
        QCOMPARE(wrong.load(), 0);
    }

private:
    // Replaced by init() for each test; destroying the old QTemporaryDir deletes its folder with
    // all files in it.
    std::unique_ptr<QTemporaryDir> folder_;
    QString fileName_;
};

LUMORA_GUILESS_TEST_MAIN(TestConfiguration)
#include "tst_configuration.moc"
