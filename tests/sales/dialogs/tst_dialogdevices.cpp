/*
 * Runs the quantity and weight dialogs against real device objects whose serial lines end in
 * pseudo-terminals. Each test plugs in a line, writes the ini settings, and only then builds the
 * hardware from the rig. The test plays the device by sending or answering bytes on the line,
 * while a modal handler presses the dialog's buttons.
 */
#include "DeviceRig.h"
#include "devices/Hardware.h"
#include "devices/SerialScanner.h"
#include "devices/Weight.h"
#include "PtyDevice.h"
#include "sales/dialogs/EndreAntall.h"
#include "sales/dialogs/OppgiVekt.h"
#include "sales/dialogs/WeightEntry.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"
#include "support/ModalDriver.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <memory>

// The dialogs with the till's own scanner and scale on pseudo-terminals.
class TestDialogDevices : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void quantityDialogHoldsTheScannerBack()
    {
        DeviceRig rig;
        PtyDevice& line = rig.plug(2);
        rig.setIni(QStringLiteral("Scanner"), QStringLiteral("SerialScanner"), QStringLiteral("1"));
        const std::unique_ptr<THardware> hardware = rig.hardware();
        TSerialScanner* scanner = hardware->SerialScanner();
        int announced = 0;
        scanner->SetBarcodeScanned([&announced] { ++announced; });

        TfrmEndreAntall window(scanner);
        bool heldWhileOpen = false;
        ModalDriver::onNextModal([&](QWidget* shown) {
            // An empty callback shows that the dialog has taken the scanner's handler away while
            // it is open.
            heldWhileOpen = !scanner->BarcodeScanned();
            line.Send(QByteArray("F5701234567892\r"));
            // The barcode must have arrived before the dialog closes, otherwise a count of 0
            // afterwards would prove nothing.
            QTRY_VERIFY_WITH_TIMEOUT(scanner->HasBarcodes(), HangGuardMs);
            ModalDriver::click(shown, "CancelBtn");
        });
        QVERIFY(!window.Execute(Quantity::fromUnits(1)));
        QVERIFY(heldWhileOpen);
        QCOMPARE(announced, 0);
        QCOMPARE(window.edAntall->text(), QStringLiteral("1"));

        // A scan after closing must raise the count to 1, which shows that the callback was put
        // back.
        line.Send(QByteArray("F5701234567892\r"));
        QTRY_COMPARE_WITH_TIMEOUT(announced, 1, HangGuardMs);
    }

    void weightDialogAsksTheScale()
    {
        DeviceRig rig;
        PtyDevice& line = rig.plug(3);
        const QString section = QStringLiteral("Scale");
        rig.setIni(section, QStringLiteral("Enabled"), QStringLiteral("1"));
        rig.setIni(section, QStringLiteral("Port"), QStringLiteral("3"));
        rig.setIni(section, QStringLiteral("Baudrate"), QStringLiteral("9600"));
        rig.setIni(section, QStringLiteral("Parity"), QStringLiteral("0"));
        rig.setIni(section, QStringLiteral("Databits"), QStringLiteral("8"));
        rig.setIni(section, QStringLiteral("Stopbits"), QStringLiteral("0"));
        const std::unique_ptr<THardware> hardware = rig.hardware();
        // The line answers the single byte 5 with 1250 and a closing 0x1e, which the dialog must
        // return as 1250 thousandths.
        line.AnswerOn(QByteArray(1, 5), QByteArray("1250\x1e"));
        TillScale scale(*hardware->Weight());

        TfrmOppgiVekt window(&scale);
        ModalDriver::onNextModal([](QWidget* shown) { ModalDriver::click(shown, "OKBtn"); });
        QCOMPARE(window.Execute(Quantity::fromUnits(1)), Quantity::fromThousandths(1250));
        // One byte received means that the scale was asked exactly once.
        QCOMPARE(line.Received(), QByteArray(1, 5));
        QVERIFY(!window.lblVenter->isVisible());
    }
};

LUMORA_TEST_MAIN(TestDialogDevices)
#include "tst_dialogdevices.moc"
