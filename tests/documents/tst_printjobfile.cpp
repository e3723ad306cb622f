/*
 * Saves a print job while a file size limit makes the write fail, then checks the message told and
 * that neither the print file nor any other file remains in its folder. The same job is then saved
 * again without the limit, so a failed attempt must leave both the job and the path usable.
 */
#include "documents/PrintJob.h"
#include "frame/Exception.h"
#include "support/FileSizeLimit.h"
#include "support/main/TestMain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// A print file is whole or absent: a copy never reprints a receipt cut short, nor an empty one.
class TestPrintJobFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aPrintFileTheDiskRefusesIsToldAndNotLeft()
    {
        QTemporaryDir folder;
        const QString fileName = folder.filePath(QStringLiteral("Receipt/0/24.txt"));
        PrintJob job;
        // Twenty lines of about forty characters come to some 800 bytes, well past the limit of
        // 200 set below.
        for (int line = 0; line < 20; ++line)
            job.print(QStringLiteral("Kaffe 500 g                         59,90"));
        QString told;
        {
            FileSizeLimit limit(200);
            try {
                job.save(fileName);
            } catch (const Exception& e) {
                told = e.message();
            }
        }
        QCOMPARE(told,
                 QStringLiteral("Kan ikke skrive PrintJob filen %1 (filen kan ikke skrives)").arg(fileName));
        QVERIFY(!QFile::exists(fileName));
        QVERIFY(QDir(folder.filePath(QStringLiteral("Receipt/0"))).entryList(QDir::Files).isEmpty());

        job.save(fileName);
        QFile file(fileName);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), job.fileText());
    }
};

LUMORA_GUILESS_TEST_MAIN(TestPrintJobFile)
#include "tst_printjobfile.moc"
