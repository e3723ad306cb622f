/*
 * Saves lines and loads them again, then loads files broken by hand. The format is a header line
 * followed by four fields per line separated by tabs, and Load throws when the header, a field or
 * a valid quantity is missing.
 */
#include "frame/Exception.h"
#include "stock/handheld/HandheldEditedLines.h"
#include "support/main/TestMain.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The workbench's saved lines come back as they were left, and a broken file is refused whole.
class TestHandheldEditedLines : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void linesComeBackAsSaved()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("terminaldata_edited.txt"));
        // The tab in the first name would split the field when read back, so the name returns with
        // a space in its place. The other lines cover empty texts, a negative quantity and a
        // quantity of zero.
        const QList<HandheldEditedLines::Line> saved{
            {"7038010000010", "1001", "Kaffe\t500 g", Quantity::fromDecimal(15, 1)},
            {"", "", "", Quantity::fromUnits(-3)},
            {"123", "123", "Blåbær", Quantity()}};
        HandheldEditedLines::Save(path, saved);
        const QList<HandheldEditedLines::Line> loaded = HandheldEditedLines::Load(path);
        QCOMPARE(loaded.size(), 3);
        QCOMPARE(loaded.at(0).Va_Navn, QStringLiteral("Kaffe 500 g"));
        QCOMPARE(loaded.at(0).Antall, Quantity::fromDecimal(15, 1));
        QCOMPARE(loaded.at(1).Terminal_Va_Id, QString());
        QCOMPARE(loaded.at(1).Antall, Quantity::fromUnits(-3));
        QCOMPARE(loaded.at(2).Va_Navn, QStringLiteral("Blåbær"));
    }

    // Each row breaks one thing: the first has four good fields but no header, the second has
    // three fields instead of four, and the third has "mange" where the number belongs.
    void brokenFileIsRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("no header") << QByteArray("1\t1\tKaffe\t1\n");
        QTest::newRow("field missing") << QByteArray("Terminal_Va_Id\tVa_Id\tVa_Navn\tAntall\n1\t1\t1\n");
        QTest::newRow("quantity not a number")
            << QByteArray("Terminal_Va_Id\tVa_Id\tVa_Navn\tAntall\n1\t1\tKaffe\tmange\n");
    }
    void brokenFileIsRefused()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("terminaldata_edited.txt"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // Closed before loading, so that Load finds the bytes on disk and not in this object's
        // buffer.
        file.close();
        QVERIFY_THROWS_EXCEPTION(Exception, HandheldEditedLines::Load(path));
    }
};

LUMORA_GUILESS_TEST_MAIN(TestHandheldEditedLines)
#include "tst_handheldeditedlines.moc"
