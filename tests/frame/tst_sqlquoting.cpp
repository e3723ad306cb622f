/*
 * Checks the helpers that turn texts, lists and moments into SQL literals. Tables cover the
 * doubling of apostrophes, quoting limited to the characters of Windows-1252, the two kinds of
 * list and the date format. One test goes through a whole range of code points instead and takes
 * its expected answers from glibc's iconv, so the quoting is measured against an independent
 * converter. Dates must come out the same under any user locale, which is tested by switching the
 * default for a moment.
 */
#include "frame/Functions.h"
#include "support/main/TestMain.h"

#include <iconv.h>
#include <optional>
#include <QDateTime>
#include <QLocale>
#include <QStringList>
#include <QTest>

namespace {

// glibc's own converter, as the reference for what the ANSI code page holds.
std::optional<QByteArray> iconvQuoted(const char* from, const char* to, QByteArray input)
{
    // iconv_open takes the target encoding first and the source second, the reverse of this
    // helper's parameters.
    iconv_t converter = iconv_open(to, from);
    // An unavailable converter gives the same empty result as a character that can't be converted.
    // The caller would then expect a question mark even for plain ASCII.
    if (converter == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    // Four output bytes for each input byte, and a few more, leave ample room. A full buffer would
    // otherwise be reported as a failed conversion.
    QByteArray output(input.size() * 4 + 4, '\0');
    char* in = input.data();
    std::size_t inLeft = std::size_t(input.size());
    char* out = output.data();
    std::size_t outLeft = std::size_t(output.size());
    // iconv moves both pointers and lowers both counters as it works. Afterwards inLeft tells
    // whether input remains, and outLeft is the unused part of the buffer, which is cut off below.
    const std::size_t done = iconv(converter, &in, &inLeft, &out, &outLeft);
    iconv_close(converter);
    if (done == std::size_t(-1) || inLeft != 0)
        return std::nullopt;
    output.truncate(output.size() - qsizetype(outLeft));
    return output;
}

} // namespace

class TestSqlQuoting : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Doubling is blind to what is already there: two apostrophes become four. Applying it twice
    // to the same text therefore changes the value that is stored. Both functions must give the
    // same result.
    void apostrophesAreDoubled_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("none") << "Kasse 1"
                              << "Kasse 1";
        QTest::newRow("one") << "O'Neil"
                             << "O''Neil";
        QTest::newRow("already doubled") << "''"
                                         << "''''";
        QTest::newRow("injection attempt") << "x'; drop table vare; --"
                                           << "x''; drop table vare; --";
    }
    void apostrophesAreDoubled()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(Functions::DuplicateApostrophes(text), expected);
        QCOMPARE(Functions::EscapeQuotes(text), expected);
    }

    void quoteSQLText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << QString() << "''";
        QTest::newRow("apostrophe") << "O'Neil"
                                    << "'O''Neil'";
        QTest::newRow("norwegian and euro") << "Blåbær 10 €"
                                            << "'Blåbær 10 €'";
        // Characters outside the code page become question marks, with no swap for a similar
        // letter: Ł doesn't turn into L, while ó exists in the code page and stays.
        QTest::newRow("outside the code page") << "Łódź"
                                               << "'?ód?'";
        // The emoji takes two UTF-16 units in a QString but must yield one question mark, so
        // replacement has to go by code point and not by unit.
        QTest::newRow("surrogate pair is one character")
            << QString::fromUtf8("a\xF0\x9F\x98\x80z") << "'a?z'";
    }
    void quoteSQLText()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(Functions::QuoteSQLText(text), expected);
    }

    void quoteSQLTextKeepsExactlyWhatWindows1252Holds()
    {
        // The range ends well past the highest character of Windows-1252, the trade mark sign at
        // U+2122, so it holds all printable ones and thousands that must be replaced. The
        // apostrophe is skipped because it is doubled, which the expected text below doesn't allow
        // for.
        for (char32_t codePoint = 0x20; codePoint < 0x2200; ++codePoint) {
            if (codePoint == U'\'' || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
                continue;
            const QString character = QString::fromUcs4(&codePoint, 1);
            // Windows keeps the five bytes the code page leaves unassigned as their C1 controls; glibc
            // leaves them out.
            const bool unassignedByte = codePoint == 0x81 || codePoint == 0x8D || codePoint == 0x8F ||
                                        codePoint == 0x90 || codePoint == 0x9D;
            // The five unassigned positions are settled first, because glibc would reject them.
            // Other control positions follow glibc: U+0080 becomes a question mark, since byte
            // 0x80 stands for the euro sign.
            const bool inCodePage =
                unassignedByte || iconvQuoted("UTF-8", "WINDOWS-1252", character.toUtf8()).has_value();
            const QString expected = QLatin1Char('\'') + (inCodePage ? character : QStringLiteral("?")) + "'";
            // The code point goes into the failure message, since one loop covers thousands of
            // characters and the text alone may be unprintable.
            QVERIFY2(Functions::QuoteSQLText(character) == expected,
                     qPrintable(QStringLiteral("U+%1").arg(uint(codePoint), 4, 16, QLatin1Char('0'))));
        }
    }

    // An empty list gives an empty text without parentheses, so a caller has to deal with that
    // case before writing IN in front of it. A list with one empty item is different and gives
    // ('').
    void stringsToSQLInList_data()
    {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty list") << QStringList() << QString();
        QTest::newRow("apostrophe") << QStringList{"O'Neil"} << "('O''Neil')";
        QTest::newRow("several") << QStringList{"1", "2", "Ø"} << "('1','2','Ø')";
        QTest::newRow("empty item") << QStringList{QString()} << "('')";
    }
    void stringsToSQLInList()
    {
        QFETCH(QStringList, items);
        QFETCH(QString, expected);
        QCOMPARE(Functions::StringsToSQLInList(items), expected);
    }

    // The text is split at the commas and nowhere else: blanks stay inside the quotes, and empty
    // items are kept, also after a final comma. An empty text counts as one empty item, not as
    // none.
    void quoteCommaList_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << QString() << "''";
        QTest::newRow("three") << "a,b,c"
                               << "'a','b','c'";
        QTest::newRow("blanks kept") << " a, b"
                                     << "' a',' b'";
        QTest::newRow("empty items kept") << "a,,b,"
                                          << "'a','','b',''";
        QTest::newRow("apostrophes untouched") << "O'Neil"
                                               << "'O'Neil'";
    }
    void quoteCommaList()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(Functions::QuoteCommaList(text), expected);
    }

    // Milliseconds are padded to three digits, so 42 is written as .042; without the zero it would
    // read as 420. The quotes are part of the result, and without the time part nothing after the
    // date remains.
    void sqlDateStr_data()
    {
        QTest::addColumn<QDateTime>("moment");
        QTest::addColumn<bool>("withTime");
        QTest::addColumn<QString>("expected");
        const QDateTime afternoon(QDate(2024, 3, 5), QTime(14, 7, 9, 42));
        QTest::newRow("with time") << afternoon << true << "'2024-03-05T14:07:09.042'";
        QTest::newRow("date only") << afternoon << false << "'2024-03-05'";
        QTest::newRow("midnight") << QDateTime(QDate(2024, 12, 31), QTime(0, 0)) << true
                                  << "'2024-12-31T00:00:00.000'";
        QTest::newRow("last millisecond")
            << QDateTime(QDate(2023, 1, 9), QTime(23, 59, 59, 999)) << true << "'2023-01-09T23:59:59.999'";
    }
    void sqlDateStr()
    {
        QFETCH(QDateTime, moment);
        QFETCH(bool, withTime);
        QFETCH(QString, expected);
        QCOMPARE(Functions::SQLDateStr(moment, withTime), expected);
    }

    void sqlDateStrIgnoresTheUsersLocale()
    {
        // Arabic as used in Egypt writes numbers with its own digits, so formatting through the
        // default locale would show up here at once. The default is set back before the
        // comparison, which returns early when it fails.
        QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));
        const QString text = Functions::SQLDateStr(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9, 42)), true);
        QLocale::setDefault(QLocale::c());
        QCOMPARE(text, QStringLiteral("'2024-03-05T14:07:09.042'"));
    }
};

LUMORA_GUILESS_TEST_MAIN(TestSqlQuoting)
#include "tst_sqlquoting.moc"
