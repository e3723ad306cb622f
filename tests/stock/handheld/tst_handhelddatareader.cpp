/*
 * Feeds text to Parse and files to Read and checks the lines, warnings and progress that come out.
 * Parse is used where only the text matters; Read is used where the bytes do, as it decodes the
 * file as well. A line without a comma is skipped or fails the file depending on how the reader
 * was made, an implausible quantity becomes 0 with a warning, and a quantity that is no number
 * throws.
 */
#include "frame/Exception.h"
#include "stock/handheld/HandheldDataReader.h"
#include "support/main/TestMain.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The handheld's data file: the lines kept and skipped, the nine-digit codes, the implausible quantities and
// the code page with its byte-order marks.
class TestHandheldDataReader : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir folder_;

    // Uses qFatal because the QVERIFY macros return without a value and cannot stand in a function
    // that returns one. The file is closed when it goes out of scope, so the bytes are on disk
    // before the caller opens the path. The same name is reused, and Truncate clears what an
    // earlier row wrote.
    QString writeFile(const QByteArray& bytes)
    {
        const QString path = folder_.filePath(QStringLiteral("data.txt"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            qFatal("cannot write the fixture");
        file.write(bytes);
        return path;
    }

private Q_SLOTS:
    void linesAreRead_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("convert");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("warning");
        // The code is 10, the nine digits 123456789, a 0 and the EAN-13 check digit. With weights
        // 1 and 3 in turn the first twelve digits sum to 86, and 4 brings that to 90.
        QTest::newRow("nine digits from their ean13") << "1012345678904,3" << true << "123456789"
                                                      << "3" << QString();
        QTest::newRow("ean13 kept without conversion") << "1012345678904,3" << false << "1012345678904"
                                                       << "3" << QString();
        QTest::newRow("decimal point whatever the locale") << "12345,2.5" << false << "12345"
                                                           << "2.5" << QString();
        // A comma is enough for a line to be kept, even with nothing in front of it.
        QTest::newRow("empty number before the comma") << ",4" << false << QString() << "4" << QString();
        // The limit goes by size whatever the sign: 999999 is still accepted, also as a negative
        // quantity.
        QTest::newRow("largest quantity kept") << "123,-999999" << false << "123"
                                               << "-999999" << QString();
        // The line stays in the result with quantity 0, so the scan is not lost, and the warning
        // gives the quantity that was read.
        QTest::newRow("past the largest is 0")
            << "123,1000000" << false << "123"
            << "0"
            << "Varenr 123 med antall 1000000 er muligens feil, og vil settes til 0";
    }
    void linesAreRead()
    {
        QFETCH(QString, line);
        QFETCH(bool, convert);
        QFETCH(QString, number);
        QFETCH(QString, quantity);
        QFETCH(QString, warning);
        QStringList warnings;
        const QList<HandheldDataReader::Line> lines =
            HandheldDataReader(HandheldCodePage(), convert).Parse(line, [&](const QString& text) {
                warnings.append(text);
            });
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines.at(0).Terminal_Va_Id, number);
        // The result of tryParse is dereferenced unchecked, so the quantity column must hold a
        // number written with a decimal point.
        QCOMPARE(lines.at(0).Antall, *Quantity::tryParse(quantity, QLocale::c()));
        // An empty warning column means that no warning at all may come, not that an empty one is
        // expected.
        QCOMPARE(warnings, warning.isEmpty() ? QStringList() : QStringList{warning});
    }

    // Of 20 lines the one at index 10 has no comma, so 19 remain. Progress is told at index 0 and
    // index 10, and 10 of 20 gives 50, so the skipped line still counts. The closing line break
    // adds no line: 10 of 21 would give 47.
    void lineWithoutCommaIsSkippedButCountsForProgress()
    {
        QList<int> steps;
        QStringList text;
        for (int index = 0; index < 20; ++index)
            text.append(index == 10 ? QStringLiteral("ingen komma") : QStringLiteral("1,1"));
        const QList<HandheldDataReader::Line> lines =
            HandheldDataReader(HandheldCodePage(), false)
                .Parse(text.join(QLatin1String("\r\n")) + QLatin1String("\r\n"), {},
                       [&](int percent) { steps.append(percent); });
        QCOMPARE(lines.size(), 19);
        QCOMPARE(steps, (QList<int>{0, 50}));
    }

    // The third constructor argument makes the reader strict; the tests that leave it out get the
    // skipping. Catching by hand lets the message be compared, which ends with the offending line
    // as it stood in the file.
    void lineWithoutCommaFailsTheWholeFileWhereTold()
    {
        try {
            HandheldDataReader(HandheldCodePage(), false, HandheldDataReader::LineWithoutComma::Fails)
                .Parse(QStringLiteral("1,1\r\n1001 4\r\n3,3\r\n"), {});
            QFAIL("the line without a comma was taken");
        } catch (const Exception& error) {
            QCOMPARE(error.message(), QStringLiteral("Feil i filen. Avbryter innlesing. Innhold: 1001 4"));
        }
    }
    // The bad quantity stands between two good lines, and neither of them is returned.
    void quantityThatIsNoNumberFailsTheWholeRead()
    {
        const QString path = writeFile("1,1\r\n2,to\r\n3,3\r\n");
        QVERIFY_THROWS_EXCEPTION(Exception, HandheldDataReader(HandheldCodePage(), false).Read(path, {}));
    }

    // The rows spell the same three letters in different encodings, so one expected value serves
    // them all. A byte-order mark wins over the code page set and does not become part of the
    // number.
    void codePageOrByteOrderMark_data()
    {
        QTest::addColumn<QString>("codePage");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("windows-1252 by default")
            << HandheldCodePage::defaultName() << QByteArray("\xe6\xf8\xe5,1");
        QTest::newRow("utf-8 mark over the setting")
            << HandheldCodePage::defaultName() << QByteArray("\xef\xbb\xbf\xc3\xa6\xc3\xb8\xc3\xa5,1");
        // The length is given because the text contains zero bytes, and QByteArray would otherwise
        // stop at the first. It counts two bytes of mark and five characters of two bytes, 12 in
        // all. The "1" has its own literal, since \0 followed by a digit would be read as one
        // octal escape.
        QTest::newRow("utf-16 mark over the setting") << HandheldCodePage::defaultName()
                                                      << QByteArray("\xff\xfe\xe6\0\xf8\0\xe5\0,\0"
                                                                    "1\0",
                                                                    12);
        QTest::newRow("utf-8 set") << "UTF-8" << QByteArray("\xc3\xa6\xc3\xb8\xc3\xa5,1");
    }
    void codePageOrByteOrderMark()
    {
        QFETCH(QString, codePage);
        QFETCH(QByteArray, bytes);
        const QList<HandheldDataReader::Line> lines =
            HandheldDataReader(HandheldCodePage(codePage), false).Read(writeFile(bytes), {});
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines.at(0).Terminal_Va_Id, QStringLiteral("æøå"));
    }

    // The name is checked when the code page is made, before any file is opened.
    void unknownCodePageIsRefused()
    {
        QVERIFY_THROWS_EXCEPTION(Exception, HandheldCodePage(QStringLiteral("EBCDIC-9999")));
    }

    // A missing file throws, so it cannot be mistaken for a file without lines.
    void missingFileIsAnError()
    {
        QVERIFY_THROWS_EXCEPTION(Exception, HandheldDataReader(HandheldCodePage(), false)
                                                .Read(folder_.filePath(QStringLiteral("borte.txt")), {}));
    }
};

LUMORA_GUILESS_TEST_MAIN(TestHandheldDataReader)
#include "tst_handhelddatareader.moc"
