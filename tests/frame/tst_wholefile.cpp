/*
 * Puts two file writers, WholeFile and PrivateFile, through refused and accepted writes in
 * temporary folders. writeWith() picks the writer by a name from the test row, so both face the
 * same demands, and a FileSizeLimit of 100 plays the disk that takes no more. That object lives in
 * an inner block, so it is gone before the results on disk are checked.
 */
#include "frame/PrivateFile.h"
#include "frame/WholeFile.h"
#include "support/FileSizeLimit.h"
#include "support/main/TestMain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Writes through the named writer; the reason of a failure in error.
bool writeWith(const QString& writer, const QString& path, const QByteArray& bytes, QString& error)
{
    // Any name but "private" ends up at WholeFile, so a misspelt row would quietly test that
    // writer.
    if (writer == QLatin1String("private"))
        return PrivateFile::write(path, bytes, &error);
    WholeFile::Failure failure;
    const bool written = WholeFile::write(path, bytes, &failure);
    error = failure.reason;
    return written;
}

QByteArray contentsOf(const QString& path)
{
    // A file that cannot be opened gives a marker text, which tells it apart from an empty one.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

} // namespace

// A file is whole or as it was: a disk that refuses part of it leaves no empty or short file in its place.
class TestWholeFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aRefusedWriteLeavesTheFileAsItWas_data()
    {
        QTest::addColumn<QString>("writer");
        QTest::addColumn<bool>("existing");
        for (const char* writer : {"whole", "private"}) {
            QTest::addRow("%s, new file", writer) << QString::fromLatin1(writer) << false;
            QTest::addRow("%s, replacing a file", writer) << QString::fromLatin1(writer) << true;
        }
    }
    void aRefusedWriteLeavesTheFileAsItWas()
    {
        QFETCH(QString, writer);
        QFETCH(bool, existing);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("1.txt"));
        if (existing) {
            QString error;
            // These nine bytes are written before the limit begins, so there is a whole file to
            // lose.
            QVERIFY(writeWith(writer, path, "earlier\r\n", error));
        }
        const QByteArray text(700, 'x');
        QString error;
        {
            FileSizeLimit limit(100);
            QVERIFY(!writeWith(writer, path, text, error));
        }
        QCOMPARE(error, QStringLiteral("filen kan ikke skrives"));
        if (existing)
            QCOMPARE(contentsOf(path), QByteArray("earlier\r\n"));
        else
            QVERIFY(!QFile::exists(path));
        // Nothing of the refused write is left beside it either.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files).size(), existing ? 1 : 0);
    }

    void aFileWithinTheLimitIsWrittenWhole_data()
    {
        QTest::addColumn<QString>("writer");
        QTest::newRow("whole") << "whole";
        QTest::newRow("private") << "private";
    }
    void aFileWithinTheLimitIsWrittenWhole()
    {
        QFETCH(QString, writer);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("1.txt"));
        // Exactly as many bytes as the limit: 100 must pass, where the 700 of the other test must
        // not.
        const QByteArray text(100, 'x');
        QString error;
        {
            FileSizeLimit limit(100);
            QVERIFY2(writeWith(writer, path, text, error), qPrintable(error));
        }
        QCOMPARE(contentsOf(path), text);
    }

    void aFolderThatIsNotThereIsToldInTheTillsWords()
    {
        QTemporaryDir folder;
        WholeFile::Failure failure;
        // The folder "mangler" is not made first, so the file cannot be created, which has its own
        // reason text, distinct from that of a refused write. The detail only has to hold
        // something; its wording is left open.
        QVERIFY(!WholeFile::write(folder.filePath(QStringLiteral("mangler/1.txt")), "x", &failure));
        QCOMPARE(failure.reason, QStringLiteral("filen kan ikke opprettes"));
        QVERIFY(!failure.detail.isEmpty());
    }
};

LUMORA_GUILESS_TEST_MAIN(TestWholeFile)
#include "tst_wholefile.moc"
