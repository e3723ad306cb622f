/*
 * Tests the receipt printer, cash drawer and scanner when they are addressed by OPOS logical
 * names. A name from the Printer or Scanner section is looked up in the OPOS section, which gives
 * the COM port, and the calls made on THardware's devices are compared with the bytes on a
 * simulated line. OposTill builds the usual printer and drawer setup, with separate ports or one
 * shared by both. Answers from a device are registered with AnswerOn before the call that asks,
 * because the question is sent and read within that call or soon after it.
 */
#include "DeviceRig.h"
#include "devices/Hardware.h"
#include "devices/Opos.h"
#include "devices/ReceiptPrinter.h"
#include "devices/SerialScanner.h"
#include "PtyDevice.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTest>

const QByteArray drawerStateQuestion = QByteArray::fromHex("1d7232");
// A drawer opened by its OPOS name is kicked with these five bytes, and no selector sequence goes
// in front of them.
const QByteArray drawerKick = QByteArray::fromHex("1b7000 19fa");

// The receipt printer and its drawer as OPOS devices, the printer on COM4, the drawer on COM5 or on the
// printer's own port.
struct OposTill
{
    enum DrawerPort
    {
        OwnPort,
        PrintersPort
    };
    // Members are initialised in this order: the lines need the rig, and the drawer's line may
    // refer to the printer's. Hardware comes after them and is therefore destroyed before the rig.
    DeviceRig rig;
    PtyDevice& printerLine = rig.plug(4);
    PtyDevice& drawerLine;
    std::unique_ptr<THardware> hardware;
    TReceiptPrinter* printer = nullptr;

    explicit OposTill(DrawerPort drawerPort = OwnPort)
        : drawerLine(drawerPort == OwnPort ? rig.plug(5) : printerLine)
    {
        rig.setIni(QStringLiteral("OPOS"), QStringLiteral("Skriver"), QStringLiteral("COM4"));
        // The shared port is written in lower case here and in upper case for the printer, so
        // sharing must not depend on the spelling.
        rig.setIni(QStringLiteral("OPOS"), QStringLiteral("Skuff"),
                   drawerPort == OwnPort ? QStringLiteral("COM5") : QStringLiteral("com4"));
        // Skriver is a name and not a port; the OPOS section above leads it to COM4.
        rig.setIni(QStringLiteral("Printer"), QStringLiteral("OPosLogicalName"), QStringLiteral("Skriver"));
        rig.setIni(QStringLiteral("Printer"), QStringLiteral("DrawerOPosLogicalName"),
                   QStringLiteral("Skuff"));
        hardware = rig.hardware();
        printer = hardware->ReceiptPrinter();
        // The ports are opened at the end of construction, so a test starts with a till that is
        // ready to print.
        hardware->OpenSerials();
    }
};

class TestOposDevices : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void printerLinesBecomeEscPos();
    void cutLineCutsInsteadOfPrinting();
    void disabledPrinterPrintsNothingButKeepsTheJob();
    void drawerKickAndState_data();
    void drawerKickAndState();
    void drawerOnThePrintersPortSharesItsLine();
    void drawerThatDoesNotOpenIsShown_data();
    void drawerThatDoesNotOpenIsShown();
    void unknownLogicalNameIsReported();
    void scannerLabelsArriveOneByOne();
    void paperStatusReachesTheStatusWord();
};

void TestOposDevices::printerLinesBecomeEscPos()
{
    OposTill till;
    QCOMPARE(till.rig.prompter.problems(), QString());
    till.printer->SetBold(true);
    till.printer->Print(QStringLiteral("Brød"));
    // After the line feed the size and bold settings are reset, so bold from one line does not
    // carry over to the next.
    const QByteArray lineEnd = QByteArray::fromHex("0a 1b2100 1b4500");
    QTRY_COMPARE_WITH_TIMEOUT(
        till.printerLine.Received().toHex(' '),
        (QByteArray::fromHex("1b6101 1b4501") + "Br" + QByteArray::fromHex("9b") + "d" + lineEnd).toHex(' '),
        HangGuardMs);
    // The job keeps the OPOS escapes and ø as f8, while the line got printer commands and 9b from
    // the printer's own character set. The literal is split because the d after f8 would otherwise
    // be read as part of the hex number.
    QCOMPARE(till.printer->CurrentJob(), QByteArray("\x1b|cA\x1b|bCBr\xf8"
                                                    "d\n"));
}

void TestOposDevices::cutLineCutsInsteadOfPrinting()
{
    OposTill till;
    till.printer->SetCutPaperOnThisText(QStringLiteral("--KUTT--"), 0, 0);
    // The spaces around the text must not prevent the match with the cut text.
    till.printer->Print(QStringLiteral("  --KUTT--  "));
    QTRY_VERIFY_WITH_TIMEOUT(till.printerLine.Received().contains(QByteArray::fromHex("1d5601")),
                             HangGuardMs);
    // The cut text is a command, so none of it may appear on the paper.
    QVERIFY(!till.printerLine.Received().contains("KUTT"));
}

void TestOposDevices::disabledPrinterPrintsNothingButKeepsTheJob()
{
    OposTill till;
    till.printer->SetDisabled(true);
    till.printer->Print(QStringLiteral("Kopi"));
    till.printer->PrintBarcode(QStringLiteral("5701234567892"), true, 80, QChar(0));
    // Output still waiting would leave in the event loop, so it runs before the line is checked.
    QCoreApplication::processEvents();
    QCOMPARE(till.printerLine.Received(), QByteArray());
    QVERIFY(till.printer->CurrentJob().contains("Kopi"));
}

void TestOposDevices::drawerKickAndState_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<int>("state");
    // The drawer answers with one byte: 0 is open and 1 is closed. Another byte, such as the
    // question mark, gives unknown and not a guess.
    QTest::newRow("open") << QByteArray(1, 0) << int(drawerStateOpen);
    QTest::newRow("closed") << QByteArray(1, 1) << int(drawerStateClosed);
    QTest::newRow("no answer") << QByteArray() << int(drawerStateUnknown);
    QTest::newRow("garbled") << QByteArray("?") << int(drawerStateUnknown);
}

void TestOposDevices::drawerKickAndState()
{
    QFETCH(QByteArray, answer);
    QFETCH(int, state);
    OposTill till;
    QVERIFY(till.printer->OpenDrawer());
    // The kick is checked before the state is asked for, because the question would be added to
    // the same received bytes.
    QTRY_COMPARE_WITH_TIMEOUT(till.drawerLine.Received(), drawerKick, HangGuardMs);
    // Without a registered answer the question stays unanswered, and GetDrawerState must still
    // return, with unknown.
    if (!answer.isEmpty())
        till.drawerLine.AnswerOn(drawerStateQuestion, answer);
    QCOMPARE(int(till.printer->GetDrawerState()), state);
}

// Printer and drawer on one port must open it once and sort the incoming bytes between them, with
// no message shown and no printing disturbed.
void TestOposDevices::drawerOnThePrintersPortSharesItsLine()
{
    OposTill till(OposTill::PrintersPort);
    QCOMPARE(till.rig.prompter.problems(), QString());
    QCOMPARE(till.rig.prompter.seen(), QStringList());
    QStringList words;
    till.printer->SetOnStatusWord([&words](const QString& word) { words << word; });

    till.printer->Print(QStringLiteral("Bong 1"));
    QVERIFY(till.printer->OpenDrawer());
    QTRY_VERIFY_WITH_TIMEOUT(till.printerLine.Received().endsWith(drawerKick), HangGuardMs);
    // The printer's paper status passes on the line just before the drawer's answer.
    till.printerLine.AnswerOn(drawerStateQuestion, QByteArray::fromHex("12 00"));
    // Of the two bytes, 12 is the printer's paper status and goes to the status word; the 00 after
    // it is the drawer's answer and means open.
    QCOMPARE(till.printer->GetDrawerState(), drawerStateOpen);
    till.printerLine.AnswerOn(drawerStateQuestion, QByteArray(1, 1));
    QCOMPARE(till.printer->GetDrawerState(), drawerStateClosed);
    till.printer->Print(QStringLiteral("Bong 2"));

    QTRY_VERIFY_WITH_TIMEOUT(till.printerLine.Received().contains("Bong 2"), HangGuardMs);
    QVERIFY(till.printerLine.Received().contains("Bong 1"));
    // The single OK comes from the byte 12. The drawer's own answers, 00 and 01, must not reach
    // the status word.
    QCOMPARE(words, QStringList{QStringLiteral("OK")});
    QCOMPARE(till.rig.prompter.seen(), QStringList());
}

void TestOposDevices::drawerThatDoesNotOpenIsShown_data()
{
    QTest::addColumn<bool>("pluggedAtStart");
    QTest::newRow("off at start") << false;
    QTest::newRow("unplugged") << true;
}

void TestOposDevices::drawerThatDoesNotOpenIsShown()
{
    QFETCH(bool, pluggedAtStart);
    DeviceRig rig;
    rig.setIni(QStringLiteral("OPOS"), QStringLiteral("Skuff"), QStringLiteral("COM5"));
    rig.setIni(QStringLiteral("Printer"), QStringLiteral("DrawerOPosLogicalName"), QStringLiteral("Skuff"));
    // Null stands for a drawer that is off at start, and then there is nothing to close later.
    PtyDevice* atStart = pluggedAtStart ? &rig.plug(5) : nullptr;
    auto hardware = rig.hardware();
    TReceiptPrinter& printer = *hardware->ReceiptPrinter();
    hardware->OpenSerials();
    // A drawer that is not there at start is not reported until it is asked for.
    QCOMPARE(rig.prompter.seen(), QStringList());
    if (atStart)
        atStart->Close();

    // The expected message is registered first, since OpenDrawer shows it during the call. Code
    // 111 belongs to a port that cannot be opened.
    rig.prompter.expectMessage(QStringLiteral("Klarte ikke å åpne kasseskuffen (Navn:Skuff, feilkode:111)"));
    QVERIFY(!printer.OpenDrawer());
    QCOMPARE(rig.prompter.problems(), QString());
    // Asking for the state of a drawer that is away gives unknown without a further message; the
    // count of one at the end confirms it.
    QCOMPARE(printer.GetDrawerState(), drawerStateUnknown);

    // Plugged in: the next request opens it.
    PtyDevice& again = rig.plug(5);
    again.AnswerOn(drawerStateQuestion, QByteArray(1, 1));
    QVERIFY(printer.OpenDrawer());
    QTRY_COMPARE_WITH_TIMEOUT(again.Received(), drawerKick, HangGuardMs);
    QCOMPARE(printer.GetDrawerState(), drawerStateClosed);
    QCOMPARE(rig.prompter.seen().size(), 1);
}

void TestOposDevices::unknownLogicalNameIsReported()
{
    DeviceRig rig;
    // Finnes has no entry in the OPOS section, so no port can be found for it. That gives code
    // 109, unlike the 111 for a port that does not open.
    rig.setIni(QStringLiteral("Printer"), QStringLiteral("OPosLogicalName"), QStringLiteral("Finnes"));
    rig.prompter.expectMessage(
        QStringLiteral("En feil oppstod ved åpning av OPOS driver (Navn:Finnes, feilkode:109)"));
    auto hardware = rig.hardware();
    hardware->OpenSerials();
    QCOMPARE(rig.prompter.problems(), QString());
}

void TestOposDevices::scannerLabelsArriveOneByOne()
{
    DeviceRig rig;
    PtyDevice& line = rig.plug(6);
    rig.setIni(QStringLiteral("OPOS"), QStringLiteral("Skanner"), QStringLiteral("COM6"));
    rig.setIni(QStringLiteral("Scanner"), QStringLiteral("SerialScanner"), QStringLiteral("1"));
    rig.setIni(QStringLiteral("Scanner"), QStringLiteral("OPosLogicalName"), QStringLiteral("Skanner"));
    auto hardware = rig.hardware();
    TSerialScanner& scanner = *hardware->SerialScanner();
    // Both labels come in one write. The carriage return ends each of them and the leading A is
    // dropped, so A123 becomes 123. OpenSerials is not called: the scanner already listens.
    line.Send("A5701234567892\rA123\r");
    QTRY_COMPARE_WITH_TIMEOUT(scanner.ScannedCodeList(),
                              QStringList({QStringLiteral("5701234567892"), QStringLiteral("123")}),
                              HangGuardMs);
    QCOMPARE(rig.prompter.problems(), QString());
}

void TestOposDevices::paperStatusReachesTheStatusWord()
{
    OposTill till;
    QStringList words;
    till.printer->SetOnStatusWord([&words](const QString& word) { words << word; });
    // The answer 7e to this status question is what becomes the text about missing paper. It is in
    // place before the cut, which sets off the exchange.
    till.printerLine.AnswerOn(QByteArray::fromHex("100404"), QByteArray::fromHex("7e"));
    till.printer->CutPaper();
    // The word arrives through the event loop, so the list is polled. It must hold this one word,
    // with no OK before it.
    QTRY_COMPARE_WITH_TIMEOUT(words, QStringList{QStringLiteral("Skriver tom for papir")}, HangGuardMs);
}

LUMORA_GUILESS_TEST_MAIN(TestOposDevices)
#include "tst_opos.moc"
