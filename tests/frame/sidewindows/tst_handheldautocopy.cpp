/*
 * Runs the automatic copy between a folder-backed terminal and a local folder. One run fetches
 * data.txt from the terminal and sends vare.txt to it, and a file that has arrived is removed
 * where it came from. The tests plant files on either side, call Run and then look at both
 * folders, the progress texts, the log lines and the number of connections made. Each test gets
 * new folders, settings, logger and connections from init.
 */
#include "frame/config/IniDocument.h"
#include "frame/Exception.h"
#include "frame/log/Logger.h"
#include "frame/ProgramFolder.h"
#include "frame/sidewindows/FolderHandheldConnection.h"
#include "frame/sidewindows/HandheldAutoCopy.h"
#include "support/main/TestMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Keeps the log as text, so that a test can count the reported failures and look for paths in
// them; an empty list means that Run reported nothing.
class LineSink final : public ILogSink
{
public:
    QStringList lines;
    void Write(const ILogEntryPtr& entry) override { lines.append(entry->FormatTemplate()); }
    void SyncAndClose() override {}
};

// The folders above the file are made as needed, so a test can plant a file anywhere without
// preparing the path.
void writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// Gives empty bytes for a file that cannot be opened, so the tests compare with content that is
// not empty or ask whether the file exists.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestHandheldAutoCopy : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> work;
    QString device; // the terminal's file system
    QString local;  // "CEDevice"/"ExternalDataFilePath"
    IniDocument ini;
    std::shared_ptr<LineSink> sink;
    std::unique_ptr<TLogger> logger;
    std::unique_ptr<FolderHandheldConnections> connections;
    QStringList progress;
    // Counts the calls of the second callback, which the copy makes while it is sending.
    int eventRounds = 0;

    // Builds a new copier on each call, after the test has finished changing ini, so it makes no
    // difference when the settings are read. Both callbacks write to members of this class.
    HandheldAutoCopy autoCopy()
    {
        return HandheldAutoCopy(
            ini, *connections, *logger,
            {[this](const QString& text) { progress << text; }, [this] { ++eventRounds; }});
    }
    QString onDevice(const QString& relative) const
    {
        return device + QStringLiteral("/My Documents/") + relative;
    }

private Q_SLOTS:
    void init()
    {
        work = std::make_unique<QTemporaryDir>();
        device = work->filePath(QStringLiteral("terminal"));
        local = work->filePath(QStringLiteral("lokal"));
        QDir().mkpath(device + QStringLiteral("/My Documents"));
        QDir().mkpath(local);
        // The program folder is set through a static call and would outlast a test, so it is
        // pointed into the new temporary folder each time.
        ProgramFolder::setPath(work->filePath(QStringLiteral("program")));
        QDir().mkpath(ProgramFolder::path());
        // Tests write their own settings, which must not reach the next test.
        ini = IniDocument();
        ini.WriteString(QStringLiteral("CEDevice"), QStringLiteral("ExternalDataFilePath"), local);
        sink = std::make_shared<LineSink>();
        logger = std::make_unique<TLogger>();
        logger->AddSink(sink);
        // Pieces of 4 bytes let a file of 10 bytes show several steps of progress.
        connections = std::make_unique<FolderHandheldConnections>(device, 4);
        progress.clear();
        eventRounds = 0;
    }

    void dataFileLandsInTheFolder_data()
    {
        // The same folder written with and without a closing separator must lead to the same file.
        QTest::addColumn<QString>("folderSuffix");
        QTest::newRow("no separator") << "";
        QTest::newRow("backslash") << "\\";
        QTest::newRow("slash") << "/";
    }
    void dataFileLandsInTheFolder()
    {
        QFETCH(QString, folderSuffix);
        ini.WriteString(QStringLiteral("CEDevice"), QStringLiteral("ExternalDataFilePath"),
                        local + folderSuffix);
        writeFile(onDevice(QStringLiteral("data.txt")), "1234;2\r\n");
        autoCopy().Run();
        QCOMPARE(readFile(local + QStringLiteral("/data.txt")), QByteArray("1234;2\r\n"));
        // The terminal's file is removed once its content is safely in the local folder.
        QVERIFY(!QFileInfo::exists(onDevice(QStringLiteral("data.txt"))));
        // Fetching reports no progress; the texts belong to the copy to the terminal.
        QVERIFY(progress.isEmpty());
        QVERIFY(sink->lines.isEmpty());
        // One connection serves the whole run, both directions included.
        QCOMPARE(connections->Created(), 1);
    }

    void relativeFolderLiesInTheProgramFolder()
    {
        ini.WriteString(QStringLiteral("CEDevice"), QStringLiteral("ExternalDataFilePath"),
                        QStringLiteral("Hand\\"));
        // The folder is made beforehand, because a copy into a folder that does not exist fails
        // and leaves the data on the terminal.
        QDir().mkpath(ProgramFolder::filePath(QStringLiteral("Hand")));
        writeFile(onDevice(QStringLiteral("data.txt")), "x");
        autoCopy().Run();
        QCOMPARE(readFile(ProgramFolder::filePath(QStringLiteral("Hand/data.txt"))), QByteArray("x"));
    }

    // Copying a missing file straight through the connection leaves an empty local file, so Run
    // has to avoid or remove that. An empty data.txt here would look like a delivery with nothing
    // in it.
    void missingDataFileIsIgnored()
    {
        autoCopy().Run();
        QVERIFY(!QFileInfo::exists(local + QStringLiteral("/data.txt")));
        QVERIFY(sink->lines.isEmpty());
    }

    // The local folder does not exist, so the file cannot be stored. The delete on the terminal
    // must depend on a finished copy, or the scanned data would be lost; the log stays empty even
    // so.
    void dataFileStaysOnTheTerminalWhenItCannotBeKept()
    {
        ini.WriteString(QStringLiteral("CEDevice"), QStringLiteral("ExternalDataFilePath"),
                        work->filePath(QStringLiteral("missing/folder")));
        writeFile(onDevice(QStringLiteral("data.txt")), "scanned");
        autoCopy().Run();
        QCOMPARE(readFile(onDevice(QStringLiteral("data.txt"))), QByteArray("scanned"));
        QVERIFY(sink->lines.isEmpty());
    }

    void productFileGoesToTheTerminalWithProgress()
    {
        writeFile(local + QStringLiteral("/vare.txt"), "0123456789");
        // The old register has its name in capitals, so the copy must find and replace it
        // regardless of case.
        writeFile(onDevice(QStringLiteral("VARE.TXT")), "old register");
        autoCopy().Run();
        // 10 bytes go as 4, 4 and 2, so 4, 8 and 10 of 10 give 40, 80 and 100 percent. The closing
        // text follows the last piece.
        QCOMPARE(progress, (QStringList{QStringLiteral("40 prosent kopiert til terminal..."),
                                        QStringLiteral("80 prosent kopiert til terminal..."),
                                        QStringLiteral("100 prosent kopiert til terminal..."),
                                        QStringLiteral("Vareregisteret er kopiert til håndterminalen")}));
        // One round for each of the three pieces.
        QCOMPARE(eventRounds, 3);
        QCOMPARE(readFile(onDevice(QStringLiteral("vare.txt"))), QByteArray("0123456789"));
        // Where the disk tells case apart, the old register would otherwise remain beside the new
        // one.
        QVERIFY(!QFileInfo::exists(onDevice(QStringLiteral("VARE.TXT"))));
        // The local file is gone after a successful copy, so the next run does not send it again.
        QVERIFY(!QFileInfo::exists(local + QStringLiteral("/vare.txt")));
        QVERIFY(sink->lines.isEmpty());
    }

    void productFileErrorIsLoggedAndTheFileKept()
    {
        writeFile(local + QStringLiteral("/vare.txt"), "0123456789");
        // init makes no folder but My Documents on the terminal, so there is nowhere to put this
        // file.
        ini.WriteString(QStringLiteral("CEDevice"), QStringLiteral("RemoteVareFileName"),
                        QStringLiteral("\\Programs\\vare.txt"));
        autoCopy().Run();
        QCOMPARE(sink->lines.size(), 1);
        // The one log line has to name both the local and the terminal path, so that a reader can
        // tell which copy failed.
        QVERIFY2(sink->lines.first().contains(QStringLiteral("ActiveSync ")) &&
                     sink->lines.first().contains(local + QStringLiteral("/vare.txt")) &&
                     sink->lines.first().contains(QStringLiteral("\\Programs\\vare.txt")),
                 qPrintable(sink->lines.first()));
        // The file stays for a later run to try again.
        QVERIFY(QFileInfo::exists(local + QStringLiteral("/vare.txt")));
        QVERIFY(!progress.contains(QStringLiteral("Vareregisteret er kopiert til håndterminalen")));
    }

    // A failed connection ends the run before either direction starts: one line in the log, and
    // both files where they were.
    void noTerminalIsLoggedAndTouchesNothing()
    {
        connections->SetReachable(false);
        writeFile(onDevice(QStringLiteral("data.txt")), "x");
        writeFile(local + QStringLiteral("/vare.txt"), "y");
        autoCopy().Run();
        QCOMPARE(sink->lines.size(), 1);
        QVERIFY(sink->lines.first().contains(QStringLiteral("Klarte ikke å koble til terminalen")));
        QVERIFY(QFileInfo::exists(onDevice(QStringLiteral("data.txt"))));
        QVERIFY(QFileInfo::exists(local + QStringLiteral("/vare.txt")));
    }

    void aCopyInProgressLetsANewEventPass()
    {
        writeFile(local + QStringLiteral("/vare.txt"), "0123456789");
        // The callback needs the address of an object that is still being constructed, so it goes
        // through this pointer, which is null until the copier exists.
        HandheldAutoCopy* running = nullptr;
        HandheldAutoCopy copy(ini, *connections, *logger, {{}, [&running] {
                                                               if (running)
                                                                   running->Run();
                                                           }});
        running = &copy;
        // While the file is being sent, the callback calls Run on the same copier. That inner call
        // must return at once; otherwise it would open a second connection and start on a file
        // already under way.
        copy.Run();
        QCOMPARE(connections->Created(), 1);
        QVERIFY(!QFileInfo::exists(local + QStringLiteral("/vare.txt")));
    }

    // The first path climbs one level to the terminal's root and a second level out of it, the
    // next names a drive, and the last names no file at all. LocalPath must throw for all three.
    void devicePathsStayInsideTheTerminal_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("parent") << "\\My Documents\\..\\..\\secret.txt";
        QTest::newRow("drive") << "C:\\secret.txt";
        QTest::newRow("empty") << "\\";
    }
    void devicePathsStayInsideTheTerminal()
    {
        QFETCH(QString, path);
        FolderHandheldConnection connection(device);
        QVERIFY_THROWS_EXCEPTION(Exception, connection.LocalPath(path));
    }

    void devicePathsIgnoreCase()
    {
        writeFile(onDevice(QStringLiteral("Data.txt")), "x");
        FolderHandheldConnection connection(device);
        connection.Connect();
        // Folder and pattern both differ in case from My Documents and Data.txt and must still
        // match. The csv pattern on the next line shows that the pattern is really applied.
        QVERIFY(connection.FileExistsOnTerminal(QStringLiteral("\\MY DOCUMENTS\\*.TXT")));
        QVERIFY(!connection.FileExistsOnTerminal(QStringLiteral("\\My Documents\\*.csv")));
        connection.CopyFileFromTerminal(QStringLiteral("\\my documents\\DATA.TXT"),
                                        local + QStringLiteral("/d"));
        QCOMPARE(readFile(local + QStringLiteral("/d")), QByteArray("x"));
    }
};

LUMORA_GUILESS_TEST_MAIN(TestHandheldAutoCopy)
#include "tst_handheldautocopy.moc"
