/*
 * Checks printing in two steps: TranslatePrintTags replaces tags in the list of lines in place,
 * then PrintJobOf turns those lines into a job. The first test compares single translated lines;
 * the second plays a whole file on PrinterOnPty and compares the bytes that came out.
 */
#include "PrinterOnPty.h"
#include "returns/taxfree/GlobalBluePrint.h"
#include "support/main/TestMain.h"

#include <QTest>

namespace {

// fromHex skips the blanks, which lets the expected bytes be grouped by command.
QByteArray hex(const char* text)
{
    return QByteArray::fromHex(text);
}

} // namespace

// The component's print file on the receipt printer: tags to ESC/POS, breaks to feeds and cuts.
class TestGlobalBluePrint : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void translatePrintTags_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QByteArray>("translated");
        // The text around the image tag is dropped, and the left prefix 1b6130 is followed by the
        // centring 1b6131.
        QTest::newRow("an image, whatever else") << "Logo <IMG> here" << hex("1b6130 1b6131 1c700130");
        QTest::newRow("bold") << "Total <BOLD>100</BOLD>"
                              << hex("1b6130") + "Total " + hex("1b4731") + "100" + hex("1b4730");
        QTest::newRow("centred, no left prefix")
            << "<CENTER>Global Blue</CENTER>" << hex("1b6131") + "Global Blue";
        QTest::newRow("inverse") << "<INVERSE>X</INVERSE>" << hex("1b6130 1d4231") + "X" + hex("1d4230");
        QTest::newRow("small letters stay text") << "<center>x" << hex("1b6130") + "<center>x";
        // Barcode and break tags pass through here because PrintJobOf acts on them later; the
        // barcode line does not even get the left prefix.
        QTest::newRow("a barcode keeps its tags") << "<BC>123456</BC>" << QByteArray("<BC>123456</BC>");
        QTest::newRow("a break keeps its tag") << "<TEAROFF>" << hex("1b6130") + "<TEAROFF>";
    }
    void translatePrintTags()
    {
        QFETCH(QString, line);
        QFETCH(QByteArray, translated);
        QStringList lines{line};
        GlobalBluePrint::TranslatePrintTags(lines);
        QCOMPARE(lines.first().toLatin1(), translated);
    }

    void theFilePrintsItsLinesBreaksAndBarcodeThenSixLinesAndACut()
    {
        PrinterOnPty till;
        QStringList lines{QStringLiteral("<IMG>"), QStringLiteral("Part one"),
                          QStringLiteral("x <tearoff> y"), QStringLiteral("<BC>123456</BC>"),
                          QStringLiteral("<SHOPCOPY>")};
        GlobalBluePrint::TranslatePrintTags(lines);
        till.play()(GlobalBluePrint::PrintJobOf(lines));
        const QByteArray cut = till.hardware->ReceiptPrinter()->GetCutPaperCommandString();
        // The printer is selected before each write.
        const QByteArray printed = QByteArray(till.printed()).replace(hex("1b3d01"), "");
        // The break line yields four feeds, a line end and a cut, and its x and y are lost; its
        // tag is found in small letters too.
        const QByteArray expected = hex("1b6130 1b6131 1c700130 0a") + hex("1b6130") + "Part one\n" +
                                    QByteArray(4, '\n') + "\n" + cut + hex("1b6131 0a") +
                                    hex("1d6864 1d7702 1d6b05") + "123456" + hex("00 0a") + "\n" +
                                    QByteArray(6, '\n') + "\n" + cut;
        // Comparing the end leaves room for bytes sent before the job's own.
        QVERIFY2(printed.endsWith(expected), printed.toHex(' ').constData());
        QVERIFY(!printed.contains(" y"));
    }
};

LUMORA_TEST_MAIN(TestGlobalBluePrint)
#include "tst_globalblueprint.moc"
