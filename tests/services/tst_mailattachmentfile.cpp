/*
 * Checks what a received attachment name may influence: the path the attachment gets on disk, and
 * whether it may be opened or printed. Each test is a pair: the _data function fills a table, and
 * QTest runs the function of the same name once per row, fetching the columns by name.
 * MailAttachmentFile is asked through static calls, so the rows share no state and may stand in
 * any order.
 */
#include "services/MailAttachmentFile.h"
#include "support/main/TestMain.h"

#include <QTest>

// The sender names an attachment; the till alone decides where it lies and what may be opened.
class TestMailAttachmentFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The path is built from the folder and the id 12; at most an extension comes from the
    // received name, so "Prisliste.pdf" ends as "12.pdf".
    void theFileNameTakesOnlyASafeExtension_data()
    {
        QTest::addColumn<QString>("receivedName");
        QTest::addColumn<QString>("path");
        QTest::newRow("pdf") << QStringLiteral("Prisliste.pdf") << QStringLiteral("/a/Attachment/12.pdf");
        QTest::newRow("one letter") << QStringLiteral("x.c") << QStringLiteral("/a/Attachment/12.c");
        // Ten letters is the longest extension kept. The eleven-letter row below loses its
        // extension altogether instead of having it cut to ten.
        QTest::newRow("ten letters") << QStringLiteral("x.abcdefghij")
                                     << QStringLiteral("/a/Attachment/12.abcdefghij");
        QTest::newRow("eleven letters")
            << QStringLiteral("x.abcdefghijk") << QStringLiteral("/a/Attachment/12");
        QTest::newRow("no extension") << QStringLiteral("LESMEG") << QStringLiteral("/a/Attachment/12");
        QTest::newRow("ends in a dot") << QStringLiteral("x.") << QStringLiteral("/a/Attachment/12");
        // What follows the last dot here is "/LumoraPOS"; the slash makes the extension unusable,
        // so the bare id remains.
        QTest::newRow("path in the extension")
            << QStringLiteral("x./../../LumoraPOS") << QStringLiteral("/a/Attachment/12");
        // The last dot is the one before "sh", so the extension itself is acceptable and the
        // backslashes in front of it are dropped with the rest of the name.
        QTest::newRow("backslash path")
            << QStringLiteral("x.\\..\\..\\run.sh") << QStringLiteral("/a/Attachment/12.sh");
        // One unfit character discards the whole extension; it is not repaired to "pdf".
        QTest::newRow("blank in it") << QStringLiteral("x.p df") << QStringLiteral("/a/Attachment/12");
        QTest::newRow("non-ASCII letter") << QStringLiteral("x.pdæ") << QStringLiteral("/a/Attachment/12");
    }
    void theFileNameTakesOnlyASafeExtension()
    {
        QFETCH(QString, receivedName);
        QFETCH(QString, path);
        QCOMPARE(MailAttachmentFile::path(QStringLiteral("/a/Attachment"), 12, receivedName), path);
    }

    void onlyKnownKindsGoToTheViewer_data()
    {
        QTest::addColumn<QString>("receivedName");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<bool>("prints");
        // The upper-case extension shows that the kind is matched without regard to case.
        QTest::newRow("pdf") << QStringLiteral("a.PDF") << true << true;
        QTest::newRow("txt") << QStringLiteral("a.txt") << true << true;
        // Opening and printing are separate answers: spreadsheets and pictures may be opened but
        // not printed.
        QTest::newRow("xlsx") << QStringLiteral("a.xlsx") << true << false;
        QTest::newRow("jpeg") << QStringLiteral("a.jpeg") << true << false;
        QTest::newRow("desktop file") << QStringLiteral("a.desktop") << false << false;
        QTest::newRow("shell script") << QStringLiteral("a.sh") << false << false;
        QTest::newRow("none") << QStringLiteral("a") << false << false;
    }
    void onlyKnownKindsGoToTheViewer()
    {
        QFETCH(QString, receivedName);
        QFETCH(bool, opens);
        QFETCH(bool, prints);
        QCOMPARE(MailAttachmentFile::mayOpen(receivedName), opens);
        QCOMPARE(MailAttachmentFile::mayPrint(receivedName), prints);
    }
};

LUMORA_GUILESS_TEST_MAIN(TestMailAttachmentFile)
#include "tst_mailattachmentfile.moc"
