/*
 * Runs the program's own terminal driver against a simulated terminal. The constructor scripts the
 * simulator's answers; open() writes the ini, builds the hardware from it and waits until the
 * driver has initiated. On the way it takes services(), which lends the devices the rig's text log
 * and clerk, so a test's clerk must be set before open().
 */
#pragma once

#include "DeviceRig.h"
#include "devices/Hardware.h"
#include "devices/terminals/BaxiDotNetBankTerminal.h"
#include "devices/terminals/TerminalDriverFactory.h"
#include "frame/log/TextLog.h"
#include "support/HangGuard.h"
#include "TerminalSimulator.h"

#include <memory>
#include <QTest>

// A BAXI .NET terminal of either version behind the ini's gateway as the program's devices open it; it
// approves every purchase with issuer 3 and prints "NETS KVITTERING".
struct DotNetTerminalRig
{
    TerminalSimulator sim;
    DeviceRig devices;
    // The drivers' text log, in the devices' folder.
    TextLog textLog{devices.folder()};
    // Where the drivers' messages and questions go; none: the devices' own prompter.
    Prompter* clerk = nullptr;
    // Declared after the simulator, the devices and the text log it works with, so it is destroyed
    // before them.
    std::unique_ptr<THardware> hardware;
    CardTerminals terminals;

    static TerminalSimulator::Step localMode(int result)
    {
        // The result is the second of nine values and the issuer, 3, the fourth. Open is answered
        // with result 1, a purchase with 0.
        return TerminalSimulator::event(QStringLiteral("OnLocalMode"),
                                        {QString(), QString::number(result), QString(), QStringLiteral("3"),
                                         QStringLiteral("4925000012345678"), QStringLiteral("20260305143015"),
                                         QStringLiteral("0"), QString(), QStringLiteral("AUTH1")});
    }

    DotNetTerminalRig()
    {
        sim.on(QStringLiteral("Open"),
               {1, {TerminalSimulator::prop(QStringLiteral("IsOpen"), QStringLiteral("1")), localMode(1)}});
        sim.on(
            QStringLiteral("TransferAmount"),
            {1,
             {TerminalSimulator::event(QStringLiteral("OnPrintText"), {QStringLiteral("NETS KVITTERING\n")}),
              localMode(0)}});
    }

    DeviceServices services()
    {
        DeviceServices services = devices.services();
        services.textLog = &textLog;
        if (clerk)
            services.prompter = clerk;
        return services;
    }

    bool open(TBankTerminalType family)
    {
        devices.setIni(QStringLiteral("General"), QStringLiteral("BankTerminalIsActive"),
                       QStringLiteral("1"));
        devices.setIni(QStringLiteral("BankTerminal"), QStringLiteral("TerminalType"),
                       QString::number(family));
        devices.setIni(QStringLiteral("BankTerminal"), QStringLiteral("GatewayPort"),
                       QString::number(sim.port()));
        // Built from the ini's file name, so the keys above are written first.
        hardware = std::make_unique<THardware>(devices.iniFileName(), services());
        hardware->CreateBankTerminal(terminalDriverFactory(QStringLiteral("LumoraPos")));
        terminals = CardTerminalsOf(hardware.get());
        TBaxiDotNetBankTerminal* driver = terminals.dotNetDriver();
        // No .NET driver, or one of the other version, ends here before anything is opened.
        if (!driver || driver->family() != family)
            return false;
        driver->setResultPause(0);
        // The return value 1 is not enough: events run until the driver reports Initiated() or
        // HangGuardMs is up.
        return hardware->OpenBankTerminal() == 1 &&
               QTest::qWaitFor([driver] { return driver->Initiated(); }, HangGuardMs);
    }
};
