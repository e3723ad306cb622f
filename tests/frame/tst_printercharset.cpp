/*
 * Covers what is sent to a receipt printer and where till files are placed: mapping Windows-1252
 * bytes to code page 865, expanding #nnn codes in printer commands, and building receipt and
 * credit slip paths. Expected bytes for the letter mapping come from iconv, so the conversion is
 * checked against an independent source. The path cases change the program folder shared through
 * ProgramFolder and must set it back before they compare.
 */
#include "frame/Exception.h"
#include "frame/Functions.h"
#include "frame/ProgramFolder.h"
#include "support/main/TestMain.h"

#include <iconv.h>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Takes the input by value because iconv wants a non-const pointer. A failed conversion ends the
// whole run through qFatal, since no expected value could be trusted after it.
QByteArray iconvConvert(const char* from, const char* to, QByteArray input)
{
    iconv_t converter = iconv_open(to, from);
    if (converter == reinterpret_cast<iconv_t>(-1))
        qFatal("iconv cannot convert from %s to %s", from, to);
    // Leaves four output bytes for each input byte plus a few spare, so one iconv call is enough
    // for these encodings.
    QByteArray output(input.size() * 4 + 4, '\0');
    char* in = input.data();
    std::size_t inLeft = std::size_t(input.size());
    char* out = output.data();
    std::size_t outLeft = std::size_t(output.size());
    const std::size_t done = iconv(converter, &in, &inLeft, &out, &outLeft);
    iconv_close(converter);
    if (done == std::size_t(-1) || inLeft != 0)
        qFatal("iconv could not convert %s", input.constData());
    // iconv lowers outLeft as it writes, so the size minus what is left is the length actually
    // produced.
    output.truncate(output.size() - qsizetype(outLeft));
    return output;
}

// Building from numbers keeps zero bytes, which a C string literal would end at, and 255 keeps its
// bit pattern where char is signed.
QByteArray bytes(std::initializer_list<int> codes)
{
    QByteArray result;
    for (const int code : codes)
        result.append(char(code));
    return result;
}

// Catches only E and types derived from it; another exception type escapes to the caller. Without
// an exception the marker text is returned, so the comparison fails with a readable message.
template <typename E = Exception, typename F> QString charsetThrownMessage(F&& call)
{
    try {
        call();
    } catch (const E& e) {
        return e.message();
    }
    return QStringLiteral("<no exception>");
}

const QString MappedLetters = QStringLiteral("æøåÆØÅäöÄÖ");

} // namespace

class TestPrinterCharset : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void nordicLettersBecomeCodePage865_data()
    {
        QTest::addColumn<QString>("letter");
        // Each letter is a single UTF-16 unit, so walking by QChar does not split one. The row
        // name may point into a temporary because newRow copies it.
        for (const QChar letter : MappedLetters)
            QTest::newRow(QString(letter).toUtf8().constData()) << QString(letter);
    }
    void nordicLettersBecomeCodePage865()
    {
        QFETCH(QString, letter);
        const QByteArray ansi = iconvConvert("UTF-8", "WINDOWS-1252", letter.toUtf8());
        const QByteArray dos = iconvConvert("UTF-8", "CP865", letter.toUtf8());
        QCOMPARE(Functions::ToPrinterCharset(ansi), dos);
    }

    void everyOtherByteIsLeftAlone()
    {
        const QByteArray mapped = iconvConvert("UTF-8", "WINDOWS-1252", MappedLetters.toUtf8());
        for (int code = 0; code < 256; ++code) {
            const QByteArray single(1, char(code));
            // The bytes of the mapped letters are skipped here, as nordicLettersBecomeCodePage865
            // covers them.
            if (mapped.contains(char(code)))
                continue;
            QVERIFY2(Functions::ToPrinterCharset(single) == single, qPrintable(QString::number(code)));
        }
        // Code page 865 has its own code for é, yet the byte is expected to stay as it was: only
        // the listed letters are mapped.
        const QByteArray eAcute = iconvConvert("UTF-8", "WINDOWS-1252", QStringLiteral("é").toUtf8());
        QCOMPARE(Functions::ToPrinterCharset(eAcute), eAcute);
    }

    void wholeReceiptLine()
    {
        const QByteArray line =
            iconvConvert("UTF-8", "WINDOWS-1252", QByteArray("Rød saft, Ærlig pris: 12,50"));
        QCOMPARE(Functions::ToPrinterCharset(line),
                 iconvConvert("UTF-8", "CP865", "Rød saft, Ærlig pris: 12,50"));
    }

    void decodeCharCodes_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QByteArray>("decoded");
        QTest::newRow("initialise") << "#027#064" << bytes({27, 64});
        // Only the three digits after a hash form a code, so p011 stays as four plain characters.
        QTest::newRow("drawer kick") << "#027p011" << bytes({27, 'p', '0', '1', '1'});
        QTest::newRow("code page 865") << "#027#116#005" << bytes({27, 116, 5});
        QTest::newRow("zero byte") << "x#000y" << bytes({'x', 0, 'y'});
        QTest::newRow("highest byte") << "#255" << bytes({255});
        QTest::newRow("no codes") << "abc" << QByteArray("abc");
        QTest::newRow("empty") << QString() << QByteArray();
        // The euro sign must become 0x80, which tells Windows-1252 from Latin-1, where it does not
        // exist.
        QTest::newRow("letters as Windows-1252") << "Æ€#010" << bytes({0xC6, 0x80, 10});
        QTest::newRow("outside the code page") << "Ł" << QByteArray("?");
    }
    void decodeCharCodes()
    {
        QFETCH(QString, command);
        QFETCH(QByteArray, decoded);
        QCOMPARE(Functions::DecodeCharCodes(command), decoded);
    }

    void decodeCharCodesRefusesBrokenCodes_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("message");
        // 27 would be a valid number by itself; it is refused because a code needs exactly three
        // digits.
        QTest::newRow("two digits at the end") << "#027#27"
                                               << "'27' is not a valid integer value";
        QTest::newRow("lone hash") << "abc#"
                                   << "'' is not a valid integer value";
        QTest::newRow("letter among digits") << "#0a7"
                                             << "'0a7' is not a valid integer value";
        // An ordinary integer parser would accept -12, so this row requires digits only.
        QTest::newRow("sign") << "#-12"
                              << "'-12' is not a valid integer value";
        // Three proper digits but more than 255, hence the different message.
        QTest::newRow("above a byte") << "#300"
                                      << "'300' is not a valid character code";
    }
    void decodeCharCodesRefusesBrokenCodes()
    {
        QFETCH(QString, command);
        QFETCH(QString, message);
        QCOMPARE(charsetThrownMessage<EConvertError>([&command] { Functions::DecodeCharCodes(command); }),
                 message);
    }

    void tillFileNames_data()
    {
        QTest::addColumn<bool>("creditSlip");
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("relativePath");
        QTest::newRow("receipt 1000") << false << 1000 << "Receipt/3/1000.txt";
        QTest::newRow("receipt 254") << false << 254 << "Receipt/0/254.txt";
        // Fixes the folder number as id / 255: 254 gives 0, 255 gives 1, and 1000 gives 3.
        // Dividing by 256 would still pass the other rows but put 255 in folder 0.
        QTest::newRow("receipt 255") << false << 255 << "Receipt/1/255.txt";
        QTest::newRow("credit slip 1000") << true << 1000 << "Creditslip/3/1000.txt";
    }
    void tillFileNames()
    {
        QFETCH(bool, creditSlip);
        QFETCH(int, id);
        QFETCH(QString, relativePath);
        QTemporaryDir programFolder;
        QVERIFY(programFolder.isValid());
        ProgramFolder::setPath(programFolder.path());
        const QString path =
            creditSlip ? Functions::GetCreditslipFileName(id) : Functions::GetReceiptFileName(id);
        // Reset before the checks, because a failing QCOMPARE returns at once and would leave
        // later tests pointing at a temporary folder that is deleted with programFolder.
        ProgramFolder::setPath(QString());
        QCOMPARE(path, QDir(programFolder.path()).absoluteFilePath(relativePath));
        // The temporary folder starts empty, so asking for the name must itself have created the
        // subfolders, but not the file.
        QVERIFY(QFileInfo(path).dir().exists());
        QVERIFY(!QFileInfo::exists(path));
    }
};

LUMORA_GUILESS_TEST_MAIN(TestPrinterCharset)
#include "tst_printercharset.moc"
