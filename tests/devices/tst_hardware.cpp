/*
 * Exercises THardware and its peripherals over simulated serial lines and local TCP sockets, from
 * port names down to the bytes a device receives. A DeviceRig supplies the ini file, a clock the
 * test can move, recorded pauses and a prompter that collects messages, while a PtyDevice stands
 * at the far end of a COM port. A typical test sets ports, opens the lines with OpenSerials,
 * prints or asks for the drawer, then polls the far end, since bytes arrive only while the event
 * loop runs. The reconnect tests also depend on NewRequest, which marks where a new round of
 * attempts and messages begins.
 */
#include "DeviceRig.h"
#include "devices/ByteTransport.h"
#include "devices/CustomerDisplay.h"
#include "devices/Hardware.h"
#include "devices/PortMapping.h"
#include "devices/ReceiptPrinter.h"
#include "frame/Exception.h"
#include "frame/log/TextLog.h"
#include "PtyDevice.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QList>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

class TestDeviceManager : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Port names are matched without regard to case and turned into no device, a serial device, a
    // TCP address or an unknown target.
    void portNamesLeadToDevices_data();
    void portNamesLeadToDevices();
    void onlyFourPeripheralSetsAreValid_data();
    void onlyFourPeripheralSetsAreValid();
    void sharedLineSelectsEachPeripheral();
    void throttleWaitsOnceTheBurstIsFull_data();
    void throttleWaitsOnceTheBurstIsFull();
    void disabledPrinterKeepsItsJob();
    void jobIntoMissingFolderIsRefusedAndKept();
    void failingDisplayLeavesPrinterOpen();
    void networkPrinterGetsTheBytes();
    void serialPrinterComesBack_data();
    void serialPrinterComesBack();
    void deadPrinterLineRestsUntilPluggedIn_data();
    void deadPrinterLineRestsUntilPluggedIn();
    void networkPrinterComesBack_data();
    void networkPrinterComesBack();
    void missingIniFileIsNamed();
    void terminalFamilyFromVendorFiles_data();
    void terminalFamilyFromVendorFiles();
};

void TestDeviceManager::portNamesLeadToDevices_data()
{
    QTest::addColumn<QString>("port");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("where");
    // COM0 and an empty name both mean that no device is set up, which differs from a name that
    // cannot be understood.
    QTest::newRow("COM0") << QStringLiteral("COM0") << int(PortTarget::Kind::None) << QString();
    QTest::newRow("com0 lower case") << QStringLiteral("com0") << int(PortTarget::Kind::None) << QString();
    QTest::newRow("empty") << QString() << int(PortTarget::Kind::None) << QString();
    QTest::newRow("COM1") << QStringLiteral("COM1") << int(PortTarget::Kind::Serial)
                          << QStringLiteral("/dev/ttyS0");
    // COM ports count from 1 and the tty devices from 0, so com12 leads to ttyS11.
    QTest::newRow("com12") << QStringLiteral("com12") << int(PortTarget::Kind::Serial)
                           << QStringLiteral("/dev/ttyS11");
    QTest::newRow("network printer") << QStringLiteral("TCP:10.0.0.5:9100") << int(PortTarget::Kind::Tcp)
                                     << QStringLiteral("10.0.0.5:9100");
    // Port 0 is no usable TCP port, so the name is rejected although its form is right.
    QTest::newRow("port 0") << QStringLiteral("TCP:10.0.0.5:0") << int(PortTarget::Kind::Unknown)
                            << QString();
    QTest::newRow("LPT1") << QStringLiteral("LPT1") << int(PortTarget::Kind::Unknown) << QString();
    // A device path is not accepted as a port name, so settings cannot name a tty directly.
    QTest::newRow("a path") << QStringLiteral("/dev/ttyS0;rm") << int(PortTarget::Kind::Unknown) << QString();
}

void TestDeviceManager::portNamesLeadToDevices()
{
    QFETCH(QString, port);
    QFETCH(int, kind);
    QFETCH(QString, where);
    const PortTarget target = PortMapping().resolve(port);
    QCOMPARE(int(target.kind), kind);
    // The place is compared for serial and TCP targets. For the other kinds the kind alone is
    // tested, and the empty third column is not used.
    if (target.kind == PortTarget::Kind::Serial)
        QCOMPARE(target.device, where);
    if (target.kind == PortTarget::Kind::Tcp)
        QCOMPARE(QStringLiteral("%1:%2").arg(target.host).arg(target.port), where);
}

void TestDeviceManager::onlyFourPeripheralSetsAreValid_data()
{
    // The number is an index into the sets array of the test function, so rows and array must be
    // kept in the same order.
    QTest::addColumn<int>("set");
    QTest::newRow("display and second printer") << 0;
    QTest::newRow("nothing") << 1;
    QTest::newRow("both printers") << 2;
}

void TestDeviceManager::onlyFourPeripheralSetsAreValid()
{
    QFETCH(int, set);
    const TPeripherals sets[] = {{perDisplay, perPrinter2}, {}, {perPrinter, perPrinter2}};
    DeviceRig rig;
    auto hardware = rig.hardware();
    // QFAIL returns from the test function, so a set that is accepted fails here instead of
    // passing for want of an exception.
    try {
        hardware->Enable(sets[set]);
        QFAIL("accepted");
    } catch (const Exception& error) {
        QCOMPARE(error.message(), QStringLiteral("Ugyldig verdi i Hardware.Enable"));
    }
}

// Printer and display can hang on one serial line. A selector sequence in front of the data tells
// which of them should listen.
void TestDeviceManager::sharedLineSelectsEachPeripheral()
{
    DeviceRig rig;
    PtyDevice& line = rig.plug(1);
    auto hardware = rig.hardware();
    hardware->ReceiptPrinter()->SetPort(QStringLiteral("COM1"));
    // The lower case spelling must still be seen as the printer's port; otherwise the line would
    // be opened twice.
    hardware->CustomerDisplay()->SetPort(QStringLiteral("com1"));
    hardware->PortChanged();
    hardware->OpenSerials();
    // Both peripherals hold the same transport, not two handles on one port.
    QCOMPARE(hardware->CustomerDisplay()->Serial(), hardware->ReceiptPrinter()->Serial());
    hardware->ReceiptPrinter()->OpenDrawer();
    hardware->CustomerDisplay()->ClearDisplay();
    hardware->Enable({perPrinter, perDisplay});
    hardware->SendToSerial("x");
    // The line shows each change of listener: 1b3d01 before the drawer bytes, 1b3d02 before the
    // display's 0c, and 1b3d03 before the x (78) meant for both. The last value is 1 and 2
    // combined.
    QTRY_COMPARE_WITH_TIMEOUT(line.Received().toHex(' '),
                              QByteArray::fromHex("1b3d01 1b7030 3131 1b3d02 0c 1b3d03 78").toHex(' '),
                              HangGuardMs);
    // Selector bytes are never part of a job.
    QCOMPARE(hardware->ReceiptPrinter()->CurrentJob(), QByteArray::fromHex("1b7030 3131 78"));
    // The x went to both devices, yet it is kept in the printer's job alone; the display's job
    // still holds just its clear byte.
    QCOMPARE(hardware->CustomerDisplay()->CurrentJob(), QByteArray::fromHex("0c"));
}

void TestDeviceManager::throttleWaitsOnceTheBurstIsFull_data()
{
    QTest::addColumn<int>("msBetweenWrites");
    QTest::addColumn<QList<int>>("pauses");
    // Writes up to and including 1000 ms apart count as one burst. At 1001 ms a new burst starts,
    // and as one write of 60 bytes stays below the limit of 100, no pause is expected.
    QTest::newRow("within a second") << 100 << QList<int>{5000};
    QTest::newRow("exactly a second apart") << 1000 << QList<int>{5000};
    QTest::newRow("more than a second apart") << 1001 << QList<int>{};
}

void TestDeviceManager::throttleWaitsOnceTheBurstIsFull()
{
    QFETCH(int, msBetweenWrites);
    QFETCH(QList<int>, pauses);
    DeviceRig rig;
    // With a limit of 100 bytes, two writes of 60 make 120 and fill the burst. The three writes
    // together must cause exactly one pause, of the 5000 ms set on the next line.
    rig.setIni(QStringLiteral("Printer"), QStringLiteral("MaxBuf"), QStringLiteral("100"));
    rig.setIni(QStringLiteral("Printer"), QStringLiteral("MaxBufWaitMSeconds"), QStringLiteral("5000"));
    PtyDevice& line = rig.plug(1);
    auto hardware = rig.hardware();
    TReceiptPrinter& printer = *hardware->ReceiptPrinter();
    printer.SetPort(QStringLiteral("COM1"));
    hardware->OpenSerials();
    hardware->Enable({perPrinter});
    for (int write = 0; write < 3; ++write) {
        QVERIFY(printer.WriteToPort(QByteArray(60, 'x')));
        // Moving the rig's clock sets the gap between writes exactly, so the border at 1000 ms can
        // be tested without real delays.
        rig.clock.advanceMSecs(msBetweenWrites);
    }
    QCOMPARE(rig.pauses, pauses);
    // The pause must lose nothing: all 180 bytes arrive, behind a single selector, since the
    // listener does not change between the writes.
    QTRY_COMPARE_WITH_TIMEOUT(line.Received(), QByteArray::fromHex("1b3d01") + QByteArray(180, 'x'),
                              HangGuardMs);
}

// Disabling the printer stops the output but not the collecting of the job, so a receipt can still
// be saved to a file.
void TestDeviceManager::disabledPrinterKeepsItsJob()
{
    DeviceRig rig;
    PtyDevice& line = rig.plug(1);
    auto hardware = rig.hardware();
    TReceiptPrinter& printer = *hardware->ReceiptPrinter();
    printer.SetPort(QStringLiteral("COM1"));
    hardware->OpenSerials();
    printer.SetDisabled(true);
    printer.Print(QStringLiteral("Kvittering"));
    const QString file = QDir(rig.folder()).filePath(QStringLiteral("receipt.txt"));
    printer.SaveJob(file, true);
    QFile saved(file);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    // The file holds the printed text with its line feed, followed by a further carriage return
    // and line feed.
    QCOMPARE(saved.readAll(), QByteArray("Kvittering\n\r\n"));
    QVERIFY(printer.CurrentJob().isEmpty());
    // Bytes waiting to be sent would go out in the event loop, so it runs once before the line is
    // checked for silence.
    QCoreApplication::processEvents();
    QCOMPARE(line.Received(), QByteArray());
}

// A save that fails must not cost the job: the missing folder is named in the exception and the
// text stays in memory for another try.
void TestDeviceManager::jobIntoMissingFolderIsRefusedAndKept()
{
    DeviceRig rig;
    auto hardware = rig.hardware();
    TReceiptPrinter& printer = *hardware->ReceiptPrinter();
    printer.Print(QStringLiteral("Z-rapport"));
    const QString folder = QDir(rig.folder()).filePath(QStringLiteral("Z"));
    try {
        printer.SaveJob(folder + QStringLiteral("/1.txt"), true);
        QFAIL("saved");
    } catch (const Exception& error) {
        QCOMPARE(error.message(),
                 QStringLiteral("Kan ikke opprette PrintJob fil. Katalogen %1 finnes ikke").arg(folder));
    }
    QCOMPARE(printer.CurrentJob(), QByteArray("Z-rapport\n"));
}

// COM5 has nothing plugged in. The failed display gives one message, and opening must still leave
// the printer on COM1 working.
void TestDeviceManager::failingDisplayLeavesPrinterOpen()
{
    DeviceRig rig;
    PtyDevice& printerLine = rig.plug(1);
    auto hardware = rig.hardware();
    hardware->ReceiptPrinter()->SetPort(QStringLiteral("COM1"));
    hardware->CustomerDisplay()->SetPort(QStringLiteral("COM5"));
    hardware->PortChanged();
    hardware->OpenSerials();
    QCOMPARE(rig.prompter.seen(),
             QStringList{QStringLiteral("Klarte ikke å åpne kundedisplay på serieport COM5")});
    hardware->ReceiptPrinter()->OpenDrawer();
    QTRY_COMPARE_WITH_TIMEOUT(printerLine.Received(), QByteArray::fromHex("1b3d01 1b7030 3131"), HangGuardMs);
}

void TestDeviceManager::networkPrinterGetsTheBytes()
{
    QTcpServer server;
    // Without a port number the system picks a free one, which is then put into the printer's port
    // name.
    QVERIFY(server.listen(QHostAddress::LocalHost));
    DeviceRig rig;
    auto hardware = rig.hardware();
    hardware->ReceiptPrinter()->SetPort(QStringLiteral("TCP:127.0.0.1:%1").arg(server.serverPort()));
    hardware->OpenSerials();
    QTRY_VERIFY_WITH_TIMEOUT(server.hasPendingConnections(), HangGuardMs);
    QTcpSocket* printer = server.nextPendingConnection();
    hardware->ReceiptPrinter()->OpenDrawer();
    QByteArray received;
    // TCP may deliver the bytes in pieces, so each poll appends what has come and compares the
    // sum. The network printer gets the same selector and drawer bytes as a serial one.
    QTRY_COMPARE_WITH_TIMEOUT((received += printer->readAll()), QByteArray::fromHex("1b3d01 1b7030 3131"),
                              HangGuardMs);
    QCOMPARE(rig.prompter.problems(), QString());
}

void TestDeviceManager::serialPrinterComesBack_data()
{
    QTest::addColumn<bool>("offAtStart");
    QTest::newRow("off at start") << true;
    QTest::newRow("unplugged and plugged in again") << false;
}

// A printer that was missing at start or unplugged later must work again without a restart. Both
// rows arrive at the middle of the test with one message shown, then share the same recovery.
void TestDeviceManager::serialPrinterComesBack()
{
    QFETCH(bool, offAtStart);
    DeviceRig rig;
    auto hardware = rig.hardware();
    TReceiptPrinter& printer = *hardware->ReceiptPrinter();
    printer.SetPort(QStringLiteral("COM1"));
    hardware->PortChanged();
    if (offAtStart) {
        // Nothing is plugged into COM1 yet, so opening fails and shows the one message counted
        // below.
        hardware->OpenSerials();
    } else {
        PtyDevice& first = rig.plug(1);
        hardware->OpenSerials();
        printer.Print(QStringLiteral("Bong 1"));
        QTRY_VERIFY_WITH_TIMEOUT(first.Received().contains("Bong 1"), HangGuardMs);
        first.Close();
        // The new request comes after the line was closed, so the failed print is reported within
        // it.
        hardware->NewRequest();
        printer.Print(QStringLiteral("Tapt"));
        QVERIFY(printer.WriteFault());
        // The line and its feed both failed: one message.
        QCOMPARE(rig.prompter.seen().size(), 1);
        QVERIFY(rig.prompter.seen().first().startsWith(
            QStringLiteral("Klarte ikke å skrive til serieport COM1")));
    }
    const qsizetype messages = rig.prompter.seen().size();
    QCOMPARE(messages, 1);

    PtyDevice& again = rig.plug(1);
    // The hex escape ends before r, which is no hex digit, so the question is the three bytes 1d
    // 72 32. The answer 01 means that the drawer is closed.
    again.AnswerOn(QByteArray("\x1dr2"), QByteArray(1, '\x01'));
    // The write fault stays set until it is cleared, so without this the check for a fault after
    // Bong 2 would see the old one.
    printer.ClearWriteFault();
    // The drawer request opens the line again, so a save that needs the drawer shut is not refused.
    QCOMPARE(printer.GetDrawerState(), drawerStateClosed);
    printer.Print(QStringLiteral("Bong 2"));
    QTRY_VERIFY_WITH_TIMEOUT(again.Received().contains("Bong 2"), HangGuardMs);
    QVERIFY(!printer.WriteFault());
    // Coming back is silent: neither the drawer request nor the print may add a message.
    QCOMPARE(rig.prompter.seen().size(), messages);
}

void TestDeviceManager::deadPrinterLineRestsUntilPluggedIn_data()
{
    QTest::addColumn<bool>("idleWhenHungUp");
    QTest::newRow("hung up while idle") << true;
    QTest::newRow("hung up unseen until the next write") << false;
}

// A line that has died must cost one message for each request, without repeated fault reports in
// between, and must recover when a device is plugged in. The rows differ in whether the event loop
// can notice the loss before the first write does.
void TestDeviceManager::deadPrinterLineRestsUntilPluggedIn()
{
    QFETCH(bool, idleWhenHungUp);
    DeviceRig rig;
    PtyDevice& first = rig.plug(1);
    auto hardware = rig.hardware();
    TReceiptPrinter& printer = *hardware->ReceiptPrinter();
    printer.SetPort(QStringLiteral("COM1"));
    hardware->PortChanged();
    hardware->OpenSerials();
    printer.Print(QStringLiteral("Bong 1"));
    QTRY_VERIFY_WITH_TIMEOUT(first.Received().contains("Bong 1"), HangGuardMs);
    const ByteTransport& line = *printer.Serial();

    first.Close();
    // A hundred passes give a port that keeps signalling its error ample chance to raise the fault
    // count.
    const auto runEventLoop = [] {
        for (int pass = 0; pass < 100; ++pass)
            QCoreApplication::processEvents();
    };
    if (idleWhenHungUp)
        runEventLoop();
    constexpr int requests = 3;
    // Print and CutPaper both fail in each round, yet the round may add just one message. After
    // round 2, for example, two messages have been seen and at most two port faults counted.
    for (int request = 1; request <= requests; ++request) {
        hardware->NewRequest();
        printer.Print(QStringLiteral("Tapt"));
        printer.CutPaper();
        runEventLoop();
        // One fault closes the line: a port that kept reporting would count on with every pass.
        QVERIFY2(line.PortFaults() <= request, qPrintable(QString::number(line.PortFaults())));
        QCOMPARE(rig.prompter.seen().size(), request);
    }
    // The list constructor makes three copies of the text, so the reason in brackets must be the
    // same in each round, however the loss was noticed.
    QCOMPARE(rig.prompter.seen(),
             QStringList(requests,
                         QStringLiteral("Klarte ikke å skrive til serieport COM1 (porten finnes ikke)")));

    PtyDevice& again = rig.plug(1);
    // NewRequest is enough to try the port again; ClearWriteFault is not called here.
    hardware->NewRequest();
    printer.Print(QStringLiteral("Bong 2"));
    QTRY_VERIFY_WITH_TIMEOUT(again.Received().contains("Bong 2"), HangGuardMs);
    // What the dead line still held is gone with it.
    QVERIFY(!again.Received().contains("Tapt"));
    QCOMPARE(rig.prompter.seen().size(), requests);
}

void TestDeviceManager::networkPrinterComesBack_data()
{
    QTest::addColumn<bool>("offAtStart");
    QTest::newRow("off at start") << true;
    QTest::newRow("restarted") << false;
}

// The TCP printer reconnects in the same way as the serial one, whether it was off when the till
// started or dropped the connection later.
void TestDeviceManager::networkPrinterComesBack()
{
    QFETCH(bool, offAtStart);
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    // The number is kept before the server closes, because the printer's port name is fixed and
    // the server must return on the same port.
    const quint16 port = server.serverPort();
    DeviceRig rig;
    auto hardware = rig.hardware();
    TReceiptPrinter& printer = *hardware->ReceiptPrinter();
    printer.SetPort(QStringLiteral("TCP:127.0.0.1:%1").arg(port));
    if (offAtStart) {
        server.close();
        hardware->OpenSerials();
        QCOMPARE(rig.prompter.seen().size(), 1);
        QVERIFY(server.listen(QHostAddress::LocalHost, port));
    } else {
        hardware->OpenSerials();
        QTRY_VERIFY_WITH_TIMEOUT(server.hasPendingConnections(), HangGuardMs);
        // Deleting the server's socket ends the connection. The printer learns of it through the
        // event loop, so the next line polls until it no longer counts as connected.
        delete server.nextPendingConnection();
        QTRY_VERIFY_WITH_TIMEOUT(!printer.Serial()->Connected(), HangGuardMs);
    }

    hardware->NewRequest();
    printer.Print(QStringLiteral("Bong 2"));
    QTRY_VERIFY_WITH_TIMEOUT(server.hasPendingConnections(), HangGuardMs);
    QTcpSocket* again = server.nextPendingConnection();
    QByteArray received;
    // Only the end of the text matters here, so control bytes in front of Bong 2 are allowed.
    QTRY_VERIFY_WITH_TIMEOUT((received += again->readAll()).contains("Bong 2"), HangGuardMs);
    QVERIFY(!printer.WriteFault());
    // In the restarted case the loss was noticed while idle and no write failed, so nothing is
    // shown. The off at start case keeps the single message from opening.
    QCOMPARE(rig.prompter.seen().size(), offAtStart ? 1 : 0);
}

// The exception must carry the full path, so that the user can see which file was looked for.
void TestDeviceManager::missingIniFileIsNamed()
{
    ConfigSection section;
    const QString missing = QStringLiteral("/nowhere/LumoraPOS.ini");
    try {
        THardware::LoadConfigurationFile(missing, QStringLiteral("Printer"), section);
        QFAIL("loaded");
    } catch (const Exception& error) {
        QCOMPARE(error.message(), QStringLiteral("Klarte ikke å finne konfigurasjonsfilen: %1").arg(missing));
    }
}

void TestDeviceManager::terminalFamilyFromVendorFiles_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<int>("family");
    QTest::newRow("nothing") << QStringList{} << int(bttNone);
    // Each entry describes one file as name, section and key line, separated by bars. BoPos needs
    // TPP=1 in its file; the row after this shows that the file alone is not enough.
    QTest::newRow("BoPos") << QStringList{QStringLiteral("bopos_data.ini|CONFIG|TPP=1")} << int(bttBopos);
    QTest::newRow("BoPos without TPP")
        << QStringList{QStringLiteral("bopos_data.ini|CONFIG|Other=1")} << int(bttNone);
    // Point is recognised when both files are there. Section X and a=1 are mere filler, and
    // without the library the result is no terminal.
    QTest::newRow("Point") << QStringList{QStringLiteral("flexRS.ini|X|a=1"),
                                          QStringLiteral("FlexIP_win32dll.dll|X|a=1")}
                           << int(bttPoint);
    QTest::newRow("Point without its library")
        << QStringList{QStringLiteral("flexRS.ini|X|a=1")} << int(bttNone);
    QTest::newRow("PayPoint") << QStringList{QStringLiteral("paypoint.ini|CONFIG|ComPort=3")}
                              << int(bttPayPoint);
    QTest::newRow("SteriaPAY") << QStringList{QStringLiteral("steriapay.ini|CONFIG|ComPort=3")}
                               << int(bttSteriaPAY);
    // The .NET library beside baxi.ini must not keep the terminal from being recognised.
    QTest::newRow("BAXI beside the .NET library")
        << QStringList{QStringLiteral("baxi.ini|CONFIG|ComPort=3"), QStringLiteral("baxi_dotnet.dll|X|a=1")}
        << int(bttBaxi);
}

void TestDeviceManager::terminalFamilyFromVendorFiles()
{
    QFETCH(QStringList, files);
    QFETCH(int, family);
    DeviceRig rig;
    for (const QString& file : files) {
        const QStringList parts = file.split(QLatin1Char('|'));
        QFile out(QDir(rig.folder()).filePath(parts[0]));
        QVERIFY(out.open(QIODevice::WriteOnly));
        // The entry for BoPos becomes a file with the section CONFIG and the line TPP=1, both
        // ended by carriage return and line feed.
        out.write(QStringLiteral("[%1]\r\n%2\r\n").arg(parts[1], parts[2]).toLatin1());
    }
    // The setting is 5 in every row while the expected family varies, so the files found have a
    // say in the choice.
    rig.setIni(QStringLiteral("BankTerminal"), QStringLiteral("TerminalType"), QStringLiteral("5"));
    QVERIFY(QDir(rig.folder()).mkdir(QStringLiteral("Log")));
    TextLog textLog(QDir(rig.folder()).filePath(QStringLiteral("Log")), rig.clock);
    DeviceServices services = rig.services();
    // The log goes into the services before THardware is constructed with them, so that the choice
    // of terminal can be written to it.
    services.textLog = &textLog;
    THardware hardware(rig.iniFileName(), services);
    QCOMPARE(int(hardware.BankTerminalType()), family);
    QFile log(textLog.LogFilename());
    QVERIFY(log.open(QIODevice::ReadOnly));
    QVERIFY(
        QString::fromUtf8(log.readAll()).contains(QStringLiteral("Selected bankterminal: %1").arg(family)));
}

LUMORA_GUILESS_TEST_MAIN(TestDeviceManager)
#include "tst_hardware.moc"
