/*
 * Places dated files in a backup folder and checks the number the next copy gets and which old
 * copies are deleted. Copy takes the source file, the name to number, the folder and the current
 * time, and returns the path of the copy. NextNumber both finds the number and clears out old
 * copies. The time is passed in, so the tests can set a file's age exactly.
 */
#include "stock/handheld/TerminalDataBackup.h"
#include "support/main/TestMain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The numbered backups of fetched data files: numbering on from the highest, old copies deleted but still
// counted, at least three digits.
class TestTerminalDataBackup : public QObject
{
    Q_OBJECT

private:
    // Makes a small file with a chosen change time, which is what the age of a backup is measured
    // by.
    static void makeFile(const QString& path, const QDateTime& changed)
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write the fixture");
        file.write("1,1\n");
        // Written out first, or closing the file would change its time again.
        file.flush();
        // Has to happen while the file is still open, as setFileTime works on an open file.
        if (!file.setFileTime(changed, QFileDevice::FileModificationTime))
            qFatal("cannot date the fixture");
    }

private Q_SLOTS:
    void nextCopyIsNumbered_data()
    {
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("copy");
        QTest::newRow("empty folder") << QStringList() << "terminaldata.txt"
                                      << "terminaldata.001.txt";
        // The number follows the highest one present, 12, and the gaps below it are not filled.
        QTest::newRow("after 012") << QStringList{"terminaldata.003.txt", "terminaldata.012.txt"}
                                   << "terminaldata.txt"
                                   << "terminaldata.013.txt";
        // The number is shared by the whole folder, so a copy made under another name moves it on
        // too.
        QTest::newRow("others' names count")
            << QStringList{"terminaldata_etikett.006.txt"} << "terminaldata.txt"
            << "terminaldata.007.txt";
        QTest::newRow("hidden and unnumbered skipped")
            << QStringList{".skjult.050.txt", "notat.txt", "liste.ab.txt"} << "terminaldata.txt"
            << "terminaldata.001.txt";
        // Three digits are the least, not the most: 999 is followed by 1000.
        QTest::newRow("past 999") << QStringList{"terminaldata_etikett.999.txt"} << "terminaldata_etikett.txt"
                                  << "terminaldata_etikett.1000.txt";
    }
    void nextCopyIsNumbered()
    {
        QFETCH(QStringList, present);
        QFETCH(QString, source);
        QFETCH(QString, copy);
        QTemporaryDir program;
        // The same time dates the files and is passed to Copy, so nothing present is old enough to
        // be deleted.
        const QDateTime now = QDateTime::currentDateTime();
        const QString backups = program.filePath(QStringLiteral("TerminalBackup"));
        QVERIFY(QDir().mkpath(backups));
        for (const QString& name : present)
            makeFile(backups + QLatin1Char('/') + name, now);
        makeFile(program.filePath(source), now);
        QCOMPARE(TerminalDataBackup::Copy(program.filePath(source), source, backups, now),
                 backups + QLatin1Char('/') + copy);
        QVERIFY(QFile::exists(backups + QLatin1Char('/') + copy));
    }

    // Age counts in whole days: 743 hours are still 30 days and the copy is kept, while 744 hours
    // make 31 and it is deleted.
    void oldCopyIsDeletedButStillCounts_data()
    {
        QTest::addColumn<int>("ageHours");
        QTest::addColumn<bool>("kept");
        QTest::newRow("30 days and 23 hours kept") << 30 * 24 + 23 << true;
        QTest::newRow("31 days deleted") << 31 * 24 << false;
    }
    void oldCopyIsDeletedButStillCounts()
    {
        QFETCH(int, ageHours);
        QFETCH(bool, kept);
        QTemporaryDir backups;
        // Read once and used for both the file's date and the call, so the time the test takes
        // cannot push the first row over the limit.
        const QDateTime now = QDateTime::currentDateTime();
        const QString old = backups.filePath(QStringLiteral("terminaldata.012.txt"));
        makeFile(old, now.addSecs(-qint64(ageHours) * 3600));
        // The answer is 13 in both rows. The number is taken from 012 even when that copy is
        // deleted in the same call, so a number just cleared out is not given again.
        QCOMPARE(TerminalDataBackup::NextNumber(backups.path(), now), 13);
        QCOMPARE(QFile::exists(old), kept);
    }
};

LUMORA_GUILESS_TEST_MAIN(TestTerminalDataBackup)
#include "tst_terminaldatabackup.moc"
