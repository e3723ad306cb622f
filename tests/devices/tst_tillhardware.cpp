/*
 * Checks the till's hardware object before and after its serial ports are set. Beforehand it must
 * cope with calls although it has no devices; afterwards the printer it hands out must reach the
 * line on COM1.
 */
#include "DeviceRig.h"
#include "devices/TillHardware.h"
#include "frame/actions/ReceiptPrinter.h"
#include "PtyDevice.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"

#include <QTest>

class TestTillHardware : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void nothingIsThereBeforeThePortsAreSet();
    void slipsOfTheMainWindowPrint();
};

// With no ports set, the devices are null pointers, so callers must check them. DisplayText must
// still be callable, and OpenBankTerminal returns 1.
void TestTillHardware::nothingIsThereBeforeThePortsAreSet()
{
    DeviceRig rig;
    TillHardware hardware(rig.iniFileName(), rig.services());
    QCOMPARE(hardware.ReceiptPrinter(), nullptr);
    QCOMPARE(hardware.SerialScanner(), nullptr);
    hardware.DisplayText(QStringLiteral("a"), QStringLiteral("b"));
    QCOMPARE(hardware.OpenBankTerminal(), 1);
}

void TestTillHardware::slipsOfTheMainWindowPrint()
{
    DeviceRig rig;
    PtyDevice& printerLine = rig.plug(1);
    TillHardware hardware(rig.iniFileName(), rig.services());
    hardware.SetSerialPorts({QStringLiteral("COM1"), QStringLiteral("COM0"), QStringLiteral("COM0")});
    hardware.OpenDevices({}, false);
    const QByteArray select = QByteArray::fromHex("1b3d01");
    const QByteArray init =
        select + QByteArray::fromHex("1b40 1b7405") + select + QByteArray::fromHex("1b6101");
    // The opening bytes must have arrived in full before the buffer is cleared. Otherwise late
    // ones would mix with the slip compared below.
    QTRY_COMPARE_WITH_TIMEOUT(printerLine.Received(), init, HangGuardMs);
    printerLine.ClearReceived();
    IReceiptPrinter* printer = hardware.ReceiptPrinter();
    QVERIFY(printer);
    printer->OpenDrawer(1);
    printer->Print(QStringLiteral("Uttak kasse:"));
    // Print sends its text and its line feed as two pieces, each with the prefix, after the drawer
    // kick.
    QTRY_COMPARE_WITH_TIMEOUT(
        printerLine.Received(),
        select + QByteArray::fromHex("1b7030 3131") + select + "Uttak kasse:" + select + "\n", HangGuardMs);
    // The shipped ini has no serial scanner.
    QCOMPARE(hardware.SerialScanner(), nullptr);
    QCOMPARE(rig.prompter.problems(), QString());
}

LUMORA_TEST_MAIN(TestTillHardware)
#include "tst_tillhardware.moc"
