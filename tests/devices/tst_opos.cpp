#include "DeviceRig.h"
#include "devices/Hardware.h"
#include "devices/Opos.h"
#include "devices/ReceiptPrinter.h"
#include "devices/SerialScanner.h"
#include "PtyDevice.h"
#include "support/main/TestMain.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTest>

// The receipt printer and its drawer as OPOS devices on COM4 and COM5.
struct OposTill
{
    DeviceRig rig;
    PtyDevice& printerLine = rig.plug(4);
    PtyDevice& drawerLine = rig.plug(5);
    std::unique_ptr<THardware> hardware;
    TReceiptPrinter* printer = nullptr;

    explicit OposTill(const QString& drawerName = QStringLiteral("Skuff"))
    {
        rig.setIni(QStringLiteral("OPOS"), QStringLiteral("Skriver"), QStringLiteral("COM4"));
        rig.setIni(QStringLiteral("OPOS"), QStringLiteral("Skuff"), QStringLiteral("COM5"));
        rig.setIni(QStringLiteral("Printer"), QStringLiteral("OPosLogicalName"), QStringLiteral("Skriver"));
        rig.setIni(QStringLiteral("Printer"), QStringLiteral("DrawerOPosLogicalName"), drawerName);
        hardware = rig.hardware();
        printer = hardware->ReceiptPrinter();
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
    const QByteArray lineEnd = QByteArray::fromHex("0a 1b2100 1b4500");
    QTRY_COMPARE(
        till.printerLine.Received().toHex(' '),
        (QByteArray::fromHex("1b6101 1b4501") + "Br" + QByteArray::fromHex("9b") + "d" + lineEnd).toHex(' '));
    QCOMPARE(till.printer->CurrentJob(), QByteArray("\x1b|cA\x1b|bCBr\xf8"
                                                    "d\n"));
}

void TestOposDevices::cutLineCutsInsteadOfPrinting()
{
    OposTill till;
    till.printer->SetCutPaperOnThisText(QStringLiteral("--KUTT--"), 0, 0);
    till.printer->Print(QStringLiteral("  --KUTT--  "));
    QTRY_VERIFY(till.printerLine.Received().contains(QByteArray::fromHex("1d5601")));
    QVERIFY(!till.printerLine.Received().contains("KUTT"));
}

void TestOposDevices::disabledPrinterPrintsNothingButKeepsTheJob()
{
    OposTill till;
    till.printer->SetDisabled(true);
    till.printer->Print(QStringLiteral("Kopi"));
    till.printer->PrintBarcode(QStringLiteral("5701234567892"), true, 80, QChar(0));
    QCoreApplication::processEvents();
    QCOMPARE(till.printerLine.Received(), QByteArray());
    QVERIFY(till.printer->CurrentJob().contains("Kopi"));
}

void TestOposDevices::drawerKickAndState_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<int>("state");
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
    till.printer->OpenDrawer();
    QTRY_COMPARE(till.drawerLine.Received(), QByteArray::fromHex("1b7000 19fa"));
    if (!answer.isEmpty())
        till.drawerLine.AnswerOn(QByteArray::fromHex("1d7232"), answer);
    QCOMPARE(int(till.printer->GetDrawerState()), state);
}

void TestOposDevices::unknownLogicalNameIsReported()
{
    DeviceRig rig;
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
    line.Send("A5701234567892\rA123\r");
    QTRY_COMPARE(scanner.ScannedCodeList(),
                 QStringList({QStringLiteral("5701234567892"), QStringLiteral("123")}));
    QCOMPARE(rig.prompter.problems(), QString());
}

void TestOposDevices::paperStatusReachesTheStatusWord()
{
    OposTill till;
    QStringList words;
    till.printer->SetOnStatusWord([&words](const QString& word) { words << word; });
    till.printerLine.AnswerOn(QByteArray::fromHex("100404"), QByteArray::fromHex("7e"));
    till.printer->CutPaper();
    QTRY_COMPARE(words, QStringList{QStringLiteral("Skriver tom for papir")});
}

LUMORA_GUILESS_TEST_MAIN(TestOposDevices)
#include "tst_opos.moc"
