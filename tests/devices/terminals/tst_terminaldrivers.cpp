/*
 * Makes bank terminal drivers through terminalDriverFactory and a THardware, and checks which
 * driver comes out for the configured settings and which calls reach the gateway meanwhile. A test
 * writes its settings with setIni first, then takes the hardware from the rig, then calls
 * CreateBankTerminal, since the factory's choice follows those settings. TerminalSimulator plays
 * the gateway on a port of its own and records the calls by method name. Messages to the operator
 * are announced to the prompter before the call that raises them, and an empty problems() at the
 * end means they came as announced.
 */
#include "DeviceRig.h"
#include "devices/Hardware.h"
#include "devices/terminals/BaxiBankTerminal.h"
#include "devices/terminals/BoposBankTerminal.h"
#include "devices/terminals/TerminalDriverFactory.h"
#include "devices/terminals/VerifoneBankTerminal.h"
#include "support/main/TestMain.h"
#include "TerminalSimulator.h"

#include <QDir>
#include <QTest>

// Qt Test runs a slot once for each row of the slot with the same name plus _data. Simulator and
// rig are locals of the test functions, so no row sees the settings or calls of the row before.
class TestTerminalDrivers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void driverOfTheFamily_data();
    void driverOfTheFamily();
    void aSteriaPayRefusalAtTheOpeningIsToldAndTheDriverStays();
    void aPointLibraryThatCannotBeLoadedLeavesNoTerminal();
    void aVerifoneLogsOnWithTheShopsNumbersOrIsDropped_data();
    void aVerifoneLogsOnWithTheShopsNumbersOrIsDropped();
};

void TestTerminalDrivers::driverOfTheFamily_data()
{
    QTest::addColumn<QString>("active");
    QTest::addColumn<int>("family");
    QTest::addColumn<QString>("driver");
    // Counts calls named "Open", with a capital. Babs Paylink, SteriaPAY and PayPoint have 0 here
    // because their opening goes out as "open" or "spOpen", which the test counts separately.
    QTest::addColumn<int>("opens");
    QTest::newRow("BAXI") << QStringLiteral("1") << int(bttBaxi) << QStringLiteral("TBaxiBankTerminal") << 1;
    QTest::newRow("BoPos") << QStringLiteral("1") << int(bttBopos) << QStringLiteral("TBankTerminal") << 1;
    QTest::newRow("BAXI .NET") << QStringLiteral("1") << int(bttBaxiDotNet)
                               << QStringLiteral("TBaxiDotNetBankTerminal") << 1;
    QTest::newRow("BAXI .NET 1.13") << QStringLiteral("1") << int(bttBaxiDotNet_1_13)
                                    << QStringLiteral("TBaxiDotNetBankTerminal_1_13") << 1;
    QTest::newRow("Babs Paylink") << QStringLiteral("1") << int(bttBabsPaylink)
                                  << QStringLiteral("TBabsPaylinkBankTerminal") << 0;
    QTest::newRow("SteriaPAY") << QStringLiteral("1") << int(bttSteriaPAY)
                               << QStringLiteral("TSteriaPAYBankTerminal") << 0;
    QTest::newRow("PayPoint") << QStringLiteral("1") << int(bttPayPoint)
                              << QStringLiteral("TPaypointBankTerminal") << 0;
    // The family is the same as in the first row, so it is the active flag that leaves this row
    // without a driver and without a call.
    QTest::newRow("terminal not active") << QStringLiteral("0") << int(bttBaxi) << QString() << 0;
}

void TestTerminalDrivers::driverOfTheFamily()
{
    QFETCH(QString, active);
    QFETCH(int, family);
    QFETCH(QString, driver);
    QFETCH(int, opens);
    TerminalSimulator sim;
    DeviceRig devices;
    devices.setIni(QStringLiteral("General"), QStringLiteral("BankTerminalIsActive"), active);
    devices.setIni(QStringLiteral("BankTerminal"), QStringLiteral("TerminalType"), QString::number(family));
    // Both port keys get the simulator's port, so one setup serves all rows whichever key a driver
    // reads.
    devices.setIni(QStringLiteral("BankTerminal"), QStringLiteral("GatewayPort"),
                   QString::number(sim.port()));
    devices.setIni(QStringLiteral("BankTerminal"), QStringLiteral("Port"), QString::number(sim.port()));
    const QString working = QDir::currentPath();
    QDir::setCurrent(devices.folder()); // where the driver leaves its display list
    {
        // The inner block destroys the hardware, and the driver with it, before the current
        // directory is set back and while the simulator still listens.
        std::unique_ptr<THardware> hardware = devices.hardware();
        hardware->CreateBankTerminal(terminalDriverFactory(QStringLiteral("LumoraPos")));
        // With no driver the cast gives null and the name becomes an empty string, which is what
        // the inactive row expects. className() comes from the meta-object, so a driver class
        // needs its own Q_OBJECT to report its own name instead of its base's.
        auto* made = dynamic_cast<QObject*>(hardware->BankTerminal());
        QCOMPARE(made ? QString::fromLatin1(made->metaObject()->className()) : QString(), driver);
        // The result is 1 in the inactive row too: having no terminal to open counts as success.
        QCOMPARE(hardware->OpenBankTerminal(), 1);
        QCOMPARE(sim.callsOf(QStringLiteral("Open")).size(), opens);
        // Babs, SteriaPAY and PayPoint are opened as they are made.
        const bool openedAsMade = family == bttBabsPaylink || family == bttPayPoint;
        // One call, although OpenBankTerminal has run as well: for a driver opened as it was made,
        // the later opening sends no second one.
        QCOMPARE(sim.callsOf(QStringLiteral("open")).size(), openedAsMade ? 1 : 0);
        QCOMPARE(sim.callsOf(QStringLiteral("spOpen")).size(), family == bttSteriaPAY ? 1 : 0);
    }
    QDir::setCurrent(working);
}

void TestTerminalDrivers::aSteriaPayRefusalAtTheOpeningIsToldAndTheDriverStays()
{
    TerminalSimulator sim;
    // The call itself is answered with 101 and no event follows, so the refusal has to be read
    // from the return value.
    sim.on(QStringLiteral("spOpen"), {101, {}});
    DeviceRig devices;
    devices.setIni(QStringLiteral("General"), QStringLiteral("BankTerminalIsActive"), QStringLiteral("1"));
    devices.setIni(QStringLiteral("BankTerminal"), QStringLiteral("TerminalType"),
                   QString::number(bttSteriaPAY));
    devices.setIni(QStringLiteral("BankTerminal"), QStringLiteral("GatewayPort"),
                   QString::number(sim.port()));
    // The expected text is the returned number, two spaces and the words for it; the comparison
    // includes both spaces.
    devices.prompter.expectMessage(QStringLiteral("101  Error during open of com port"));
    std::unique_ptr<THardware> hardware = devices.hardware();
    hardware->CreateBankTerminal(terminalDriverFactory(QStringLiteral("LumoraPos")));
    // A refused opening is reported but keeps the driver, unlike a refused Verifone login, which
    // leaves none.
    QVERIFY(hardware->BankTerminal());
    QCOMPARE(devices.prompter.problems(), QString());
}

void TestTerminalDrivers::aPointLibraryThatCannotBeLoadedLeavesNoTerminal()
{
    DeviceRig devices;
    // Nothing creates this file in the rig's folder, so loading fails before any gateway matters;
    // that is why no simulator is started here.
    const QString missing = QDir(devices.folder()).filePath(QStringLiteral("finnes-ikke.so"));
    devices.setIni(QStringLiteral("General"), QStringLiteral("BankTerminalIsActive"), QStringLiteral("1"));
    devices.setIni(QStringLiteral("BankTerminal"), QStringLiteral("TerminalType"), QString::number(bttPoint));
    devices.setIni(QStringLiteral("BankTerminal"), QStringLiteral("PointLibrary"), missing);
    // Just the beginning is compared, up to the path and the colon, because the reason that
    // follows is not fixed by this test.
    devices.prompter.expectMessageStartingWith(
        QStringLiteral("Feil ved etablering av bankterminal objekt: %1: ").arg(missing));
    std::unique_ptr<THardware> hardware = devices.hardware();
    hardware->CreateBankTerminal(terminalDriverFactory(QStringLiteral("LumoraPos")));
    QVERIFY(!hardware->BankTerminal());
    QCOMPARE(hardware->OpenBankTerminal(), 1);
    QCOMPARE(devices.prompter.problems(), QString());
}

void TestTerminalDrivers::aVerifoneLogsOnWithTheShopsNumbersOrIsDropped_data()
{
    QTest::addColumn<QString>("answer");
    QTest::newRow("logged on") << QStringLiteral("OnLoginSuccess");
    QTest::newRow("refused") << QStringLiteral("OnLoginFailure");
}

void TestTerminalDrivers::aVerifoneLogsOnWithTheShopsNumbersOrIsDropped()
{
    QFETCH(QString, answer);
    const bool loggedOn = answer == QLatin1String("OnLoginSuccess");
    TerminalSimulator sim;
    // Initialize returns 1 in both rows, so the event that follows decides the login. The text
    // goes along with the success too, but a message is expected for the refusal alone.
    sim.on(QStringLiteral("Initialize"),
           {1, {TerminalSimulator::event(answer, {QStringLiteral("Feil passord")})}});
    DeviceRig devices;
    devices.setIni(QStringLiteral("General"), QStringLiteral("BankTerminalIsActive"), QStringLiteral("1"));
    devices.setIni(QStringLiteral("BankTerminal"), QStringLiteral("TerminalType"),
                   QString::number(bttVerifone));
    devices.setIni(QStringLiteral("BankTerminal"), QStringLiteral("GatewayPort"),
                   QString::number(sim.port()));
    // A refusal gives two messages: first the reason taken from the event, then the notice that
    // terminal support is switched off.
    if (!loggedOn) {
        devices.prompter.expectMessage(QStringLiteral("Kunne ikke koble til banktemrinal, Feil passord"));
        devices.prompter.expectMessage(
            QStringLiteral("Kunne ikke koble til bankterminal. Slår av bankterminalstøtte"));
    }
    std::unique_ptr<THardware> hardware = devices.hardware();
    hardware->CreateBankTerminal(terminalDriverFactory(QStringLiteral("LumoraPos")));
    QCOMPARE(dynamic_cast<TVerifoneBankTerminal*>(hardware->BankTerminal()) != nullptr, loggedOn);
    // A refused login is not tried again: there is one Initialize in either row.
    QCOMPARE(sim.callsOf(QStringLiteral("Initialize")).size(), 1);
    QCOMPARE(devices.prompter.problems(), QString());
}

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// here for the test to link.
LUMORA_TEST_MAIN(TestTerminalDrivers)
#include "tst_terminaldrivers.moc"
