/*
 * Checks the INI parser and writer in memory, with no file involved: bytes go in through
 * fromBytes(), are read or changed by section and key, and come out through toBytes(). The main
 * promise is that an edit touches only its own line, so comments, blank lines, spacing, line ends
 * and encoding elsewhere stay as they were. Lookups ignore case and follow the Windows rules for
 * blanks and quotes, while typed reads fall back to the caller's default when the text does not
 * parse. Several tests also use revision(), which must move only when the content does.
 */
#include "frame/config/IniDocument.h"
#include "frame/Exception.h"
#include "support/main/TestMain.h"

#include <QStringList>
#include <QTest>

namespace {
// For text without zero bytes only: the QByteArray made from the pointer ends at the first one.
// UTF-16 samples therefore call fromBytes() with an explicit length.
IniDocument parse(const char* text)
{
    return IniDocument::fromBytes(QByteArray(text));
}

// Contains an indented key with blanks around its equals sign, a commented-out key and a blank
// line between the sections, each a place where a careless write would show.
const char* const documentTillIni = "; Till settings\r\n"
                                    "[General]\r\n"
                                    "MaxParkCount=3\r\n"
                                    "  PriceWarningLevel = 5000\r\n"
                                    ";OrderLinesHeight=375\r\n"
                                    "\r\n"
                                    "[Printer]\r\n"
                                    "CutPaper=#027#105\r\n";
} // namespace

class TestIniDocument : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void roundTripsByteForByte_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("CR LF") << QByteArray(documentTillIni);
        // A file without a final line end must not gain one.
        QTest::newRow("LF, no line end at the end") << QByteArray("[A]\nx=1\n\n[B]\ny = 2");
        // Line ends are kept line by line; a single style for the whole document would change one
        // of these.
        QTest::newRow("mixed line ends") << QByteArray("[A]\r\nx=1\ny=2\r\n\r\n");
        QTest::newRow("stray CR") << QByteArray("[A]\rx=1\r\r\n");
        QTest::newRow("ANSI with ø and €") << QByteArray("[Oculos]\r\nCaption=Zul interi\xF8rklubb \x80\r\n");
        // The literal is split because "b" is a hexadecimal digit and would be taken into the
        // escape \xA5.
        QTest::newRow("UTF-8 with BOM") << QByteArray("\xEF\xBB\xBF[A]\r\nName=Bl\xC3\xA5"
                                                      "b\xC3\xA6r\r\n");
        // C3 28 and FF are not valid UTF-8. Decoding alone would replace them and lose the
        // original bytes, yet they must come back unchanged.
        QTest::newRow("UTF-8 with BOM, broken bytes") << QByteArray("\xEF\xBB\xBF[A]\r\nx=\xC3\x28\xFF\r\n");
        QTest::newRow("UTF-8 without BOM") << QByteArray("[A]\nName=Gr\xC3\xB8nn\n");
        // The length of 18 is two bytes for the mark plus eight characters of two bytes. It must
        // be given, as the literal contains zero bytes.
        QTest::newRow("UTF-16 with BOM") << QByteArray("\xFF\xFE[\0A\0]\0\r\0\n\0x\0=\0\xF8\0", 18);
        // Nine bytes leave half a character at the end, and this odd byte has to survive too.
        QTest::newRow("UTF-16 cut short") << QByteArray("\xFF\xFE[\0A\0]\0\n", 9);
        // A key before the first header, a line without a key and an unclosed header mean nothing
        // to the reader but are still written back.
        QTest::newRow("no sections, odd lines") << QByteArray("key before=1\r\n=orphan\r\n[broken\r\n");
    }
    void roundTripsByteForByte()
    {
        QFETCH(QByteArray, bytes);
        QCOMPARE(IniDocument::fromBytes(bytes).toBytes(), bytes);
    }

    void readsValuesAsWindowsDoes_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        // Must be the same text as the default passed in readsValuesAsWindowsDoes(), since rows
        // that expect a failed lookup compare against it.
        const QString dflt = QStringLiteral("<default>");
        QTest::newRow("any case") << QByteArray("[General]\nMaxParkCount=3\n") << "GENERAL"
                                  << "maxparkcount"
                                  << "3";
        // Byte F8 has to be decoded to ø before the comparison, and ignoring case has to work
        // beyond the plain ASCII letters.
        QTest::newRow("ø in any case")
            << QByteArray("[S]\nN\xF8kkel=1\n") << "s" << QStringLiteral("NØKKEL") << "1";
        QTest::newRow("blanks around") << QByteArray("[S]\n  k  =  a b  \t\n") << "S"
                                       << "k"
                                       << "a b";
        // Blanks outside the quotes are dropped and those inside are kept, so quoting is how a
        // value holds on to its outer blanks.
        QTest::newRow("double quotes") << QByteArray("[S]\nk=\" a b \"\n") << "S"
                                       << "k"
                                       << " a b ";
        QTest::newRow("single quotes") << QByteArray("[S]\nk='x'\n") << "S"
                                       << "k"
                                       << "x";
        // Only a matching pair is removed; a lone quote, or two different ones as in the next row,
        // belongs to the value.
        QTest::newRow("one quote") << QByteArray("[S]\nk=\"x\n") << "S"
                                   << "k"
                                   << "\"x";
        QTest::newRow("mixed quotes") << QByteArray("[S]\nk=\"x'\n") << "S"
                                      << "k"
                                      << "\"x'";
        // A semicolon or # inside a value does not start a comment, and quotes in the middle stay.
        QTest::newRow("verbatim") << QByteArray("[S]\nk=a,b;c %s \"d\" #013\n") << "S"
                                  << "k"
                                  << "a,b;c %s \"d\" #013";
        QTest::newRow("equals in value")
            << QByteArray("[Oculos]\n0=Do not ask, 1=Ask before payment\n") << "Oculos"
            << "0"
            << "Do not ask, 1=Ask before payment";
        QTest::newRow("empty value") << QByteArray("[S]\nk=\n") << "S"
                                     << "k"
                                     << "";
        // A bare name counts as a key with an empty value, so the result is empty and not the
        // default.
        QTest::newRow("no equals") << QByteArray("[S]\nk\n") << "S"
                                   << "k"
                                   << "";
        QTest::newRow("missing") << QByteArray("[S]\nk=1\n") << "S"
                                 << "other" << dflt;
        QTest::newRow("other section") << QByteArray("[S]\nk=1\n[T]\n") << "T"
                                       << "k" << dflt;
        // The lookup uses ";k" itself, to show that a commented line can't be reached even under
        // its full text.
        QTest::newRow("comment ;") << QByteArray("[S]\n;k=1\n") << "S"
                                   << ";k" << dflt;
        QTest::newRow("comment #") << QByteArray("[S]\n# k=1\n") << "S"
                                   << "# k" << dflt;
        // An empty section name does not give access to lines above the first header.
        QTest::newRow("before any section") << QByteArray("k=1\n[S]\n") << ""
                                            << "k" << dflt;
        QTest::newRow("first of two") << QByteArray("[S]\nk=1\nk=2\n") << "S"
                                      << "k"
                                      << "1";
        // Blocks with the same name, in any case, act as one section: k is found in the second
        // block although [S] comes first.
        QTest::newRow("section twice") << QByteArray("[S]\na=1\n[T]\n[s]\nk=2\n") << "S"
                                       << "k"
                                       << "2";
        QTest::newRow("blanks in header") << QByteArray("  [ General ]  \nk=1\n") << "General"
                                          << "k"
                                          << "1";
    }
    void readsValuesAsWindowsDoes()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        QCOMPARE(IniDocument::fromBytes(file).ReadString(section, key, QStringLiteral("<default>")),
                 expected);
    }

    void writeChangesOnlyThatLine()
    {
        IniDocument document = parse(documentTillIni);
        document.WriteString(QStringLiteral("general"), QStringLiteral("pricewarninglevel"),
                             QStringLiteral("7000"));
        // The indentation, the blanks around the equals sign and the spelling of the key all come
        // from the file; only 5000 is replaced.
        QCOMPARE(document.toBytes(), QByteArray(documentTillIni).replace("= 5000", "= 7000"));
    }

    void writeChangesTheLineOnlyWhenTheValueDiffers_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("after");
        // The comparison uses the value as read, without its quotes, so writing a plain a over a
        // quoted one leaves the line alone.
        QTest::newRow("the same value")
            << QByteArray("[S]\nk = \"a\"\n") << "a" << QByteArray("[S]\nk = \"a\"\n");
        // Names ignore case but values do not, so com3 to COM3 is a real change.
        QTest::newRow("only the case differs")
            << QByteArray("[S]\nk=com3\n") << "COM3" << QByteArray("[S]\nk=COM3\n");
    }
    void writeChangesTheLineOnlyWhenTheValueDiffers()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, value);
        QFETCH(QByteArray, after);
        IniDocument document = IniDocument::fromBytes(before);
        const quint64 revision = document.revision();
        document.WriteString(QStringLiteral("S"), QStringLiteral("K"), value);
        // The revision must move exactly when the bytes do: a change it misses would go unnoticed
        // by code that watches it, and a false one would look like an edit.
        QCOMPARE(document.revision() != revision, before != after);
        QCOMPARE(document.toBytes(), after);
    }

    void newKeyGoesToTheEndOfItsSection()
    {
        IniDocument document = parse(documentTillIni);
        document.WriteString(QStringLiteral("General"), QStringLiteral("AutoNewOrder"), QStringLiteral("1"));
        // The new line goes after the last line with content, here a comment, and before the blank
        // line that separates the sections.
        QCOMPARE(document.toBytes(),
                 QByteArray(documentTillIni)
                     .replace(";OrderLinesHeight=375\r\n", ";OrderLinesHeight=375\r\nAutoNewOrder=1\r\n"));
    }

    void newSectionGoesToTheEndOfTheFile_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        // A blank line is put before the new header, with the line end that the file already uses.
        QTest::newRow("ends with line end")
            << QByteArray("[A]\nx=1\n") << QByteArray("[A]\nx=1\n\n[New]\nk=v\n");
        // The missing final line end moves along: x=1 gets one so that text can follow, and the
        // new last line has none.
        QTest::newRow("no line end at the end")
            << QByteArray("[A]\r\nx=1") << QByteArray("[A]\r\nx=1\r\n\r\n[New]\r\nk=v");
        // A blank line is already there, so no second one is added.
        QTest::newRow("ends with blank line")
            << QByteArray("[A]\nx=1\n\n") << QByteArray("[A]\nx=1\n\n[New]\nk=v\n");
        // With no line ends to copy, CR LF is used. No byte order mark appears here, unlike in a
        // document that was never read from bytes, as writesTypedValuesAsWindowsDoes() shows.
        QTest::newRow("empty file") << QByteArray() << QByteArray("[New]\r\nk=v\r\n");
    }
    void newSectionGoesToTheEndOfTheFile()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        IniDocument document = IniDocument::fromBytes(before);
        document.WriteString(QStringLiteral("New"), QStringLiteral("k"), QStringLiteral("v"));
        QCOMPARE(document.toBytes(), after);
    }

    void newKeyInLastSectionWithoutLineEnd()
    {
        IniDocument document = parse("[A]\nx=1");
        document.WriteString(QStringLiteral("A"), QStringLiteral("y"), QStringLiteral("2"));
        // x=1 receives the line end it lacked, since y=2 would otherwise run on in the same line.
        // The document still ends without one.
        QCOMPARE(document.toBytes(), QByteArray("[A]\nx=1\ny=2"));
    }

    void writtenValueReadsBackExactly_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("plain") << "COM3";
        QTest::newRow("empty") << "";
        // The reader strips outer blanks, so the writer has to protect them for the value to
        // survive.
        QTest::newRow("leading and trailing blanks") << "  - - Intranett - -  ";
        // The reader removes one matching pair of quotes, so a value with its own pair would lose
        // it if it were stored as it stands.
        QTest::newRow("quoted") << "\"quoted\"";
        QTest::newRow("single quoted") << "'x'";
        // A single character must not be taken for both the opening and the closing quote.
        QTest::newRow("one quote") << "\"";
        QTest::newRow("format and commas") << "vaid=%s&avdid=%s, #027#105";
        // These letters do not fit the ANSI code page, so the value survives only if the document
        // changes its encoding.
        QTest::newRow("outside code page") << QStringLiteral("Łódź ✓");
    }
    void writtenValueReadsBackExactly()
    {
        QFETCH(QString, value);
        IniDocument document = parse(documentTillIni);
        // One write replaces an existing line and the other adds a section and a key, so both ways
        // of storing a value are covered.
        document.WriteString(QStringLiteral("General"), QStringLiteral("MaxParkCount"), value);
        document.WriteString(QStringLiteral("Fresh"), QStringLiteral("Key"), value);
        // Parsing the bytes again keeps the check independent of anything the first document holds
        // in memory.
        const IniDocument reread = IniDocument::fromBytes(document.toBytes());
        QCOMPARE(reread.ReadString(QStringLiteral("General"), QStringLiteral("MaxParkCount"), QString()),
                 value);
        QCOMPARE(reread.ReadString(QStringLiteral("Fresh"), QStringLiteral("Key"), QString()), value);
    }

    void refusesWhatWouldBreakTheFile_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        // This value would add a section with a setting of its own to the file.
        QTest::newRow("line break in value") << "General"
                                             << "k"
                                             << "1\r\n[Database]\r\nSkipSQLServerRunningTest=1";
        QTest::newRow("line break in key") << "General"
                                           << "a\nb"
                                           << "1";
        // On the next read the line a=b=1 would give key "a" with value "b=1", so the key could
        // never be found again.
        QTest::newRow("equals in key") << "General"
                                       << "a=b"
                                       << "1";
        // The line would be read as a comment, and the value would be lost.
        QTest::newRow("comment key") << "General"
                                     << ";a"
                                     << "1";
        QTest::newRow("empty key") << "General"
                                   << ""
                                   << "1";
        QTest::newRow("empty section") << ""
                                       << "k"
                                       << "1";
        // This name would close its header early and open a second one.
        QTest::newRow("line break in section") << "A]\n[B"
                                               << "k"
                                               << "1";
    }
    void refusesWhatWouldBreakTheFile()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        IniDocument document = parse(documentTillIni);
        QVERIFY_THROWS_EXCEPTION(Exception, document.WriteString(section, key, value));
        // The refusal has to come before the first change, so that a caller who catches the
        // exception keeps an intact document.
        QCOMPARE(document.toBytes(), QByteArray(documentTillIni));
    }

    void readsTypedValues_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("integer");
        QTest::addColumn<bool>("boolean");
        QTest::addColumn<double>("number");
        // Defaults: integer -1, boolean true, number -1.5.
        QTest::newRow("one") << "1" << 1 << true << 1.0;
        // A bool is read as a number, and this row is the one that gives false.
        QTest::newRow("zero") << "0" << 0 << false << 0.0;
        QTest::newRow("other integer") << "2" << 2 << true << 2.0;
        QTest::newRow("negative") << "-7" << -7 << true << -7.0;
        // Hexadecimal, with 0x or with $, works for integers only: 0x1F is 15 + 16 = 31, while
        // reading it as a float gives the default.
        QTest::newRow("hexadecimal 0x") << "0x1F" << 31 << true << -1.5;
        QTest::newRow("hexadecimal $") << "$10" << 16 << true << -1.5;
        QTest::newRow("text") << "true" << -1 << true << -1.5;
        // The word is not a number, so the default true wins. A setting can be turned off with 0,
        // not with false.
        QTest::newRow("false as text keeps the default") << "false" << -1 << true << -1.5;
        // Digits at the start are not enough; the whole text has to parse, so the result is the
        // default and not 12.
        QTest::newRow("trailing letters") << "12abc" << -1 << true << -1.5;
        // The value does not fit an int and gives the default instead of a wrapped number, but a
        // double can hold it.
        QTest::newRow("too large") << "99999999999" << -1 << true << 99999999999.0;
        // An empty value gives the default for typed reads, whereas ReadString() returns the empty
        // text.
        QTest::newRow("empty") << "" << -1 << true << -1.5;
        QTest::newRow("decimal point") << "2.5" << -1 << true << 2.5;
        // A comma works as the decimal sign, but thousands separators do not: "1.000,5" in the
        // next row gives the default.
        QTest::newRow("decimal comma") << "2,5" << -1 << true << 2.5;
        QTest::newRow("both separators") << "1.000,5" << -1 << true << -1.5;
    }
    void readsTypedValues()
    {
        QFETCH(QString, text);
        QFETCH(int, integer);
        QFETCH(bool, boolean);
        QFETCH(double, number);
        IniDocument document;
        document.WriteString(QStringLiteral("S"), QStringLiteral("k"), text);
        QCOMPARE(document.ReadInteger(QStringLiteral("s"), QStringLiteral("K"), -1), integer);
        QCOMPARE(document.ReadBool(QStringLiteral("s"), QStringLiteral("K"), true), boolean);
        QCOMPARE(document.ReadFloat(QStringLiteral("s"), QStringLiteral("K"), -1.5), number);
    }

    void missingKeysGiveTheDefault()
    {
        // The section exists and only the key is missing, so these reads get past the section
        // lookup.
        const IniDocument document = parse("[S]\nother=1\n");
        QCOMPARE(document.ReadInteger(QStringLiteral("S"), QStringLiteral("k"), 42), 42);
        QCOMPARE(document.ReadBool(QStringLiteral("S"), QStringLiteral("k"), true), true);
        QCOMPARE(document.ReadFloat(QStringLiteral("S"), QStringLiteral("k"), 0.25), 0.25);
        QCOMPARE(document.ReadTime(QStringLiteral("S"), QStringLiteral("k"), QTime(1, 2)), QTime(1, 2));
    }

    void readsTimesAndDates()
    {
        const IniDocument document = parse("[General]\nCheckForUpgradeTime=08:00:00\nRebootTime=0:45\n"
                                           "AutoSignoutTime=25:00\nChangeProductDaysDate=01.01.2017\n"
                                           "IsoDate=2017-01-31\nBadDate=31.02.2017\n");
        const QString g = QStringLiteral("General");
        // The empty default makes an invalid time, so a failed parse can't pass for the expected
        // value. The hour may have one digit and the seconds may be left out, as RebootTime shows.
        QCOMPARE(document.ReadTime(g, QStringLiteral("CheckForUpgradeTime"), {}), QTime(8, 0));
        QCOMPARE(document.ReadTime(g, QStringLiteral("RebootTime"), {}), QTime(0, 45));
        // Hour 25 is out of range and gives the default; it is not wrapped to 01:00.
        QCOMPARE(document.ReadTime(g, QStringLiteral("AutoSignoutTime"), QTime(23, 0)), QTime(23, 0));
        QCOMPARE(document.ReadDate(g, QStringLiteral("ChangeProductDaysDate"), {}), QDate(2017, 1, 1));
        QCOMPARE(document.ReadDate(g, QStringLiteral("IsoDate"), {}), QDate(2017, 1, 31));
        // February has no 31st day, so the default comes back and the date does not roll over into
        // March.
        QCOMPARE(document.ReadDate(g, QStringLiteral("BadDate"), QDate(2000, 1, 1)), QDate(2000, 1, 1));
    }

    void writesTypedValuesAsWindowsDoes()
    {
        IniDocument document;
        document.WriteBool(QStringLiteral("S"), QStringLiteral("on"), true);
        document.WriteBool(QStringLiteral("S"), QStringLiteral("off"), false);
        document.WriteInteger(QStringLiteral("S"), QStringLiteral("n"), -12);
        document.WriteFloat(QStringLiteral("S"), QStringLiteral("f"), 0.1);
        // A new document starts with the UTF-8 byte order mark and uses CR LF. Booleans are stored
        // as 1 and 0, and 0.1 is written in its short form with a decimal point.
        QCOMPARE(document.toBytes(), QByteArray("\xEF\xBB\xBF[S]\r\non=1\r\noff=0\r\nn=-12\r\nf=0.1\r\n"));
    }

    void keepsTheEncodingItRead()
    {
        // Pure ASCII without a byte order mark counts as ANSI, so å is stored as the single byte
        // E5. The b is written as \x62 because a plain b would extend the escape before it.
        IniDocument ansi = parse("[A]\r\nx=1\r\n");
        ansi.WriteString(QStringLiteral("A"), QStringLiteral("x"), QStringLiteral("blåbær"));
        QCOMPARE(ansi.encoding(), IniDocument::Encoding::Ansi);
        QCOMPARE(ansi.toBytes(), QByteArray("[A]\r\nx=bl\xE5\x62\xE6r\r\n"));

        // Valid two-byte sequences mark this file as UTF-8 even without a byte order mark. The new
        // ø is written the same way, and no mark is added.
        IniDocument utf8 = parse("[A]\nName=Gr\xC3\xB8nn\n");
        utf8.WriteString(QStringLiteral("A"), QStringLiteral("y"), QStringLiteral("ø"));
        QCOMPARE(utf8.toBytes(), QByteArray("[A]\nName=Gr\xC3\xB8nn\ny=\xC3\xB8\n"));

        // The ten bytes are the mark and four characters. The new line adds four more characters,
        // line feed included, which gives 18.
        IniDocument utf16 = IniDocument::fromBytes(QByteArray("\xFF\xFE[\0A\0]\0\n\0", 10));
        utf16.WriteString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("ø"));
        QCOMPARE(utf16.toBytes(), QByteArray("\xFF\xFE[\0A\0]\0\n\0k\0=\0\xF8\0\n\0", 18));
    }

    void textOutsideTheAnsiCodePageTurnsTheFileIntoUtf8()
    {
        // ø fits the ANSI code page but Ł and ź do not, and a file can have only one encoding. The
        // whole text is therefore converted: the old F8 becomes C3 B8, and a byte order mark is
        // added so that the next reader recognises it.
        IniDocument document = parse("[Oculos]\r\nCaption=Zul interi\xF8rklubb\r\n");
        document.WriteString(QStringLiteral("Oculos"), QStringLiteral("Shop"), QStringLiteral("Łódź"));
        QCOMPARE(document.encoding(), IniDocument::Encoding::Utf8WithBom);
        QCOMPARE(document.toBytes(), QByteArray("\xEF\xBB\xBF[Oculos]\r\nCaption=Zul interi\xC3\xB8rklubb\r\n"
                                                "Shop=\xC5\x81\xC3\xB3\x64\xC5\xBA\r\n"));
    }

    void listsSectionsAndKeysOnce()
    {
        const IniDocument document = parse("[A]\nx=1\n;c=2\nX=3\ny\n[B]\n[a]\nz=4\n");
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(document.ReadSections(), (QStringList{"A", "B"}));
        // The keys of [A] and [a] are merged in file order. X=3 repeats x and is dropped under its
        // first spelling, and the commented c is not listed.
        QCOMPARE(document.ReadSection(QStringLiteral("a")), (QStringList{"x", "y", "z"}));
        QCOMPARE(document.ReadSection(QStringLiteral("missing")), QStringList());
        QVERIFY(document.SectionExists(QStringLiteral("b")));
        QVERIFY(!document.SectionExists(QStringLiteral("c")));
        QVERIFY(document.ValueExists(QStringLiteral("A"), QStringLiteral("Y")));
        QVERIFY(!document.ValueExists(QStringLiteral("A"), QStringLiteral("c")));
    }

    void deleteKeyRemovesEveryCopy()
    {
        IniDocument document = parse("[A]\nx=1\ny=2\nX=3\n[B]\nx=4");
        document.DeleteKey(QStringLiteral("a"), QStringLiteral("x"));
        // Both x=1 and X=3 must go. The first copy is the one that is read, so removing just that
        // one would bring the value 3 to light.
        QCOMPARE(document.toBytes(), QByteArray("[A]\ny=2\n[B]\nx=4"));
        document.DeleteKey(QStringLiteral("B"), QStringLiteral("x"));
        // When the last line goes, the line end before it goes too, so a file without a final line
        // end stays that way.
        QCOMPARE(document.toBytes(), QByteArray("[A]\ny=2\n[B]"));
    }

    void eraseSectionKeepsTheOthers()
    {
        IniDocument document = parse("; head\n[A]\nx=1\n\n[B]\n;c\ny=2\n\n[C]\nz=3\n");
        document.EraseSection(QStringLiteral("b"));
        // The comment inside [B] and the blank line after its keys go with it, while the blank
        // line above its header belongs to [A] and stays.
        QCOMPARE(document.toBytes(), QByteArray("; head\n[A]\nx=1\n\n[C]\nz=3\n"));
        const quint64 revision = document.revision();
        // Erasing a section that does not exist does nothing and must not count as a change.
        document.EraseSection(QStringLiteral("missing"));
        QCOMPARE(document.revision(), revision);
    }
};

LUMORA_GUILESS_TEST_MAIN(TestIniDocument)
#include "tst_inidocument.moc"
