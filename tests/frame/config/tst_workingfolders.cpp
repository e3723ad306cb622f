/*
 * Checks that the till's working folders are made under a given root without touching what is
 * already there, and that a folder which cannot be made is reported by its full path. Each test
 * works in a temporary directory of its own, deleted when the test ends.
 */
#include "frame/config/WorkingFolders.h"
#include "support/main/TestMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

class TestWorkingFolders : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void makesTheMissingFoldersAndKeepsTheOthers()
    {
        QTemporaryDir folder;
        QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("Receipt/3")));
        QFile kept(folder.filePath(QStringLiteral("Receipt/3/765.txt")));
        QVERIFY(kept.open(QIODevice::WriteOnly));
        kept.close();

        QCOMPARE(WorkingFolders::createMissing(folder.path()), QStringList());
        // Written out by hand rather than read from names(), so a dropped or renamed folder fails
        // here; the size check below catches an added one.
        for (const char* name : {"Attachment", "TerminalBackup", "Log", "Receipt", "Bank", "Creditslip",
                                 "Returnslip", "Z", "X", "Report", "Timelog", "Label", "Quote", "TaxFree"})
            QVERIFY2(QFileInfo(folder.filePath(QLatin1String(name))).isDir(), name);
        QCOMPARE(WorkingFolders::names().size(), 14);
        QVERIFY(kept.exists());
    }

    void tellsWhichFoldersCouldNotBeMade()
    {
        QTemporaryDir folder;
        // A plain file occupies the folder's path, which makes creating the directory fail; the
        // folders after it must still be made.
        QFile blocking(folder.filePath(QStringLiteral("Log")));
        QVERIFY(blocking.open(QIODevice::WriteOnly));
        blocking.close();
        QCOMPARE(WorkingFolders::createMissing(folder.path()),
                 QStringList{folder.filePath(QStringLiteral("Log"))});
        QVERIFY(QFileInfo(folder.filePath(QStringLiteral("Receipt"))).isDir());
    }
};

LUMORA_GUILESS_TEST_MAIN(TestWorkingFolders)
#include "tst_workingfolders.moc"
