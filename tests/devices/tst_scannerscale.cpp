/*
 * Feeds bytes to the serial scanner and the scale over a plugged line and checks what they make of
 * them. Scanner tests send labels ended by a carriage return and read the codes back from a queue.
 * Scale tests script the answer to a one-byte request and read a weight in kilograms, with -1 for
 * failure. Both fixtures write their ini values before building the hardware, because the settings
 * are checked during that construction and a bad one throws.
 */
#include "DeviceRig.h"
#include "devices/ByteTransport.h"
#include "devices/Hardware.h"
#include "devices/SerialScanner.h"
#include "devices/Weight.h"
#include "frame/Exception.h"
#include "PtyDevice.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"

#include <QDateTime>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>

// The shipped scanner section (COM2, 9600, even parity, eight bits) with the scanner switched on.
struct ScannerOnTerminal
{
    DeviceRig rig;
    PtyDevice& line = rig.plug(2);
    std::unique_ptr<THardware> hardware;
    TSerialScanner* scanner = nullptr;

    ScannerOnTerminal()
    {
        // Has to come before hardware(), which reads the ini while it builds the devices.
        rig.setIni(QStringLiteral("Scanner"), QStringLiteral("SerialScanner"), QStringLiteral("1"));
        hardware = rig.hardware();
        scanner = hardware->SerialScanner();
    }
};

// A scale on COM3 with the given time-out.
struct ScaleOnTerminal
{
    DeviceRig rig;
    PtyDevice& line = rig.plug(3);
    std::unique_ptr<THardware> hardware;

    // Takes the time-out as ini text, so a test can pass a value below the accepted minimum.
    explicit ScaleOnTerminal(const QString& timeout = QStringLiteral("3000"))
    {
        // Every key is written before hardware() is called. A value set afterwards would come too
        // late for the scale built there.
        const QString scale = QStringLiteral("Scale");
        rig.setIni(scale, QStringLiteral("Enabled"), QStringLiteral("1"));
        rig.setIni(scale, QStringLiteral("Timeout"), timeout);
        rig.setIni(scale, QStringLiteral("Port"), QStringLiteral("3"));
        rig.setIni(scale, QStringLiteral("Baudrate"), QStringLiteral("9600"));
        rig.setIni(scale, QStringLiteral("Parity"), QStringLiteral("0"));
        rig.setIni(scale, QStringLiteral("Databits"), QStringLiteral("8"));
        rig.setIni(scale, QStringLiteral("Stopbits"), QStringLiteral("0"));
        hardware = rig.hardware();
    }
    // Dereferences the pointer unchecked, so it may be used only while the hardware has a scale.
    TWeight& weight() { return *hardware->Weight(); }
};

class TestScannerAndScale : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void scannedLabelsBecomeCodes_data();
    void scannedLabelsBecomeCodes();
    void codesScannedBeforeAFetchAreAllKept();
    void disabledScannerKeepsTheBytesForLater();
    void badPortSettingsAreShownAndStopTheDevice_data();
    void badPortSettingsAreShownAndStopTheDevice();
    void scaleAnswersInGrams_data();
    void scaleAnswersInGrams();
    void scaleTimeoutHasAFloor();
};

void TestScannerAndScale::scannedLabelsBecomeCodes_data()
{
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<QString>("listed");
    QTest::addColumn<QString>("fetched");
    // The leading F is dropped in both forms. The carriage return stays in the listed code and
    // goes only when the code is fetched.
    QTest::newRow("EAN-13 with F") << QByteArray("F5701234567892\r") << QStringLiteral("5701234567892\r")
                                   << QStringLiteral("5701234567892");
    // Here both asterisks are dropped, while the hyphen and the final digit belong to the code and
    // stay.
    QTest::newRow("Code 39 with asterisks")
        << QByteArray("*LUMORA-1*\r") << QStringLiteral("LUMORA-1\r") << QStringLiteral("LUMORA-1");
    // The tab survives in the listed code and becomes a space on fetching, so the two forms differ
    // in more than the line end.
    QTest::newRow("tab inside") << QByteArray("M12\t34\r") << QStringLiteral("12\t34\r")
                                << QStringLiteral("12 34");
}

void TestScannerAndScale::scannedLabelsBecomeCodes()
{
    QFETCH(QByteArray, sent);
    QFETCH(QString, listed);
    QFETCH(QString, fetched);
    ScannerOnTerminal till;
    int announced = 0;
    till.scanner->SetBarcodeScanned([&announced] { ++announced; });
    till.line.Send(sent);
    QTRY_VERIFY_WITH_TIMEOUT(till.scanner->HasBarcodes(), HangGuardMs);
    // Read before GetNextBarcode, because fetching takes the code out of the queue.
    QCOMPARE(till.scanner->ScannedCodeList(), QStringList{listed});
    QCOMPARE(till.scanner->GetNextBarcode(), fetched);
    QVERIFY(!till.scanner->HasBarcodes());
    // Fetching from an empty queue gives an empty string, not an error.
    QCOMPARE(till.scanner->GetNextBarcode(), QString());
    // Only a lower bound, so the test leaves open how often the callback runs for one label.
    QVERIFY(announced >= 1);
    QCOMPARE(till.rig.prompter.problems(), QString());
}

void TestScannerAndScale::codesScannedBeforeAFetchAreAllKept()
{
    ScannerOnTerminal till;
    till.line.Send("F111\r");
    // The first code must be listed before more is sent, so that the next two arrive on top of a
    // waiting code. They share one write and have to be split at the carriage return.
    QTRY_COMPARE_WITH_TIMEOUT(till.scanner->ScannedCodeList().size(), 1, HangGuardMs);
    till.line.Send("F222\rF333\r");
    QTRY_COMPARE_WITH_TIMEOUT(till.scanner->ScannedCodeList().size(), 3, HangGuardMs);
    // Codes come out in the order they were scanned.
    QCOMPARE(till.scanner->GetNextBarcode(), QStringLiteral("111"));
    QCOMPARE(till.scanner->GetNextBarcode(), QStringLiteral("222"));
    QCOMPARE(till.scanner->GetNextBarcode(), QStringLiteral("333"));
}

void TestScannerAndScale::disabledScannerKeepsTheBytesForLater()
{
    ScannerOnTerminal till;
    int announced = 0;
    till.scanner->SetBarcodeScanned([&announced] { ++announced; });
    till.scanner->SetEnabled(false);
    // The spy shows that the bytes really arrived while the scanner was off. Without it, the
    // checks for no codes could pass merely because nothing had come in yet.
    QSignalSpy receptions(till.scanner->CommPortDriver(), &ByteTransport::DataReceived);
    till.line.Send("F123\r");
    QTRY_COMPARE_WITH_TIMEOUT(receptions.count(), 1, HangGuardMs);
    QVERIFY(!till.scanner->HasBarcodes());
    QCOMPARE(announced, 0);
    till.scanner->SetEnabled(true);
    // The old label is looked for only after a second one has been sent, so the test does not
    // settle whether enabling alone would deliver it. It does require both codes, oldest first.
    till.line.Send("F456\r");
    QTRY_VERIFY_WITH_TIMEOUT(till.scanner->HasBarcodes(), HangGuardMs);
    QCOMPARE(till.scanner->GetNextBarcode(), QStringLiteral("123"));
    QCOMPARE(till.scanner->GetNextBarcode(), QStringLiteral("456"));
}

void TestScannerAndScale::badPortSettingsAreShownAndStopTheDevice_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    // Text that is not a number gives the Norwegian hint, then a second line quoting the bad
    // value.
    QTest::newRow("port")
        << QStringLiteral("Port") << QStringLiteral("x")
        << QStringLiteral("Port verdien for Scanner må være 1,2,3...n\n'x' is not a valid integer value");
    // 1234 is a number but not an accepted rate, so the message differs from the one for text and
    // has no second line.
    QTest::newRow("baud rate not fixed")
        << QStringLiteral("Baudrate") << QStringLiteral("1234")
        << QStringLiteral("Du må oppgi en gyldig baudrate som f.eks. 2400,4800 eller lignende");
    QTest::newRow("baud rate not a number")
        << QStringLiteral("Baudrate") << QStringLiteral("fast")
        << QStringLiteral("Baudrate verdien for Scanner må være 2400,4800,9600...n\n'fast' is not a valid "
                          "integer value");
    // 5 is the first value above the listed range 0 to 4.
    QTest::newRow("parity 5")
        << QStringLiteral("Parity") << QStringLiteral("5")
        << QStringLiteral(
               "Gyldige Parity verdier er 0=NONE 1=ODD 2=EVEN 3=MARK 4=SPACE\n'5' is not a valid parity");
    // 3 is the first value above the listed range 0 to 2.
    QTest::newRow("stop bits 3") << QStringLiteral("Stopbits") << QStringLiteral("3")
                                 << QStringLiteral("Gyldige Stopbits verdier er 0=1 bit 1=halv bit 2=2 "
                                                   "bits\n'3' is not a valid number of stop bits");
}

void TestScannerAndScale::badPortSettingsAreShownAndStopTheDevice()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QString, message);
    DeviceRig rig;
    rig.setIni(QStringLiteral("Scanner"), QStringLiteral("SerialScanner"), QStringLiteral("1"));
    rig.setIni(QStringLiteral("Scanner"), key, value);
    // Registered before hardware() runs, since the message appears during that call. The call must
    // both show the message and throw.
    rig.prompter.expectMessage(message);
    QVERIFY_THROWS_EXCEPTION(Exception, rig.hardware());
    QCOMPARE(rig.prompter.problems(), QString());
}

void TestScannerAndScale::scaleAnswersInGrams_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<double>("kilograms");
    // The scale sends whole grams ended by the byte 1e, so 1250 becomes 1250 / 1000 = 1.25.
    QTest::newRow("1250 g") << QByteArray("1250\x1e") << 1.25;
    QTest::newRow("no answer") << QByteArray() << -1.0;
    QTest::newRow("garbled") << QByteArray("12a5\x1e") << -1.0;
    // Digits without the end byte are not accepted as a weight, since 125 may be the start of
    // 1250.
    QTest::newRow("cut off before RS") << QByteArray("125") << -1.0;
}

void TestScannerAndScale::scaleAnswersInGrams()
{
    QFETCH(QByteArray, answer);
    QFETCH(double, kilograms);
    ScaleOnTerminal till;
    if (!answer.isEmpty())
        till.line.AnswerOn(QByteArray(1, 5), answer);
    const QDateTime asked = till.rig.clock.now();
    QCOMPARE(till.weight().PerformWeight(), kilograms);
    // The request is the single byte 05, sent once even when the answer is missing or garbled.
    QCOMPARE(till.line.Received(), QByteArray(1, 5));
    // Only the empty and the cut-off answers have to wait out the fixture's 3000 ms. The garbled
    // row ends with 1e, so no waiting time is demanded of it.
    if (!answer.endsWith('\x1e'))
        QVERIFY(asked.msecsTo(till.rig.clock.now()) >= 3000);
}

void TestScannerAndScale::scaleTimeoutHasAFloor()
{
    ScaleOnTerminal till(QStringLiteral("50"));
    // The configured 50 is raised to 100, and the call below must really wait that long.
    QCOMPARE(till.weight().TimeOut(), 100);
    const QDateTime asked = till.rig.clock.now();
    QCOMPARE(till.weight().PerformWeight(), -1.0);
    QVERIFY(asked.msecsTo(till.rig.clock.now()) >= 100);
}

LUMORA_GUILESS_TEST_MAIN(TestScannerAndScale)
#include "tst_scannerscale.moc"
