/*
 * Scripts a simulated gateway, writes an ini that points at it and builds the real THardware from
 * that ini, so the driver runs as in the program. The one entry is open(), which returns true once
 * the terminal is open; clerk must be set before it, because the services are handed over there.
 * The simulator, devices and text log are declared before the hardware, and so are destroyed after
 * it.
 */
#pragma once

#include "DeviceRig.h"
#include "devices/Hardware.h"
#include "devices/terminals/SteriaPayTerminal.h"
#include "devices/terminals/TerminalDriverFactory.h"
#include "frame/log/TextLog.h"
#include "TerminalSimulator.h"

#include <memory>

// A SteriaPAY or PayPoint terminal behind the ini's gateway as the program's devices make it; it approves
// every purchase with issuer 4 and its transaction id and authorisation code.
struct SteriaPayTerminalRig
{
    TerminalSimulator sim;
    DeviceRig devices;
    // The drivers' text log, in the devices' folder.
    TextLog textLog{devices.folder()};
    // Where the drivers' messages and questions go; none: the devices' own prompter.
    Prompter* clerk = nullptr;
    std::unique_ptr<THardware> hardware;
    CardTerminals terminals;

    DeviceServices services()
    {
        DeviceServices services = devices.services();
        services.textLog = &textLog;
        if (clerk)
            services.prompter = clerk;
        return services;
    }

    // The family picks the spelling of the script: PayPoint is opened with "open" and answers with
    // issuerId and OnReturn, the other with "spOpen", issuer and OnSteriaReturn.
    bool open(TBankTerminalType family)
    {
        const bool payPoint = family == bttPayPoint;
        sim.on(payPoint ? QStringLiteral("open") : QStringLiteral("spOpen"), {0, {}});
        sim.on(
            QStringLiteral("startTransaction"),
            {0,
             {TerminalSimulator::prop(QStringLiteral("printNormal"), QStringLiteral("STERIA KVITTERING\n")),
              TerminalSimulator::prop(QStringLiteral("result"), QStringLiteral("32")),
              TerminalSimulator::prop(payPoint ? QStringLiteral("issuerId") : QStringLiteral("issuer"),
                                      QStringLiteral("4")),
              TerminalSimulator::prop(QStringLiteral("localModeData"),
                                      QStringLiteral("4925000012345678;20260305143015;0;x;TR1;AU1")),
              TerminalSimulator::event(payPoint ? QStringLiteral("OnReturn")
                                                : QStringLiteral("OnSteriaReturn"))}});
        devices.setIni(QStringLiteral("General"), QStringLiteral("BankTerminalIsActive"),
                       QStringLiteral("1"));
        devices.setIni(QStringLiteral("BankTerminal"), QStringLiteral("TerminalType"),
                       QString::number(family));
        // The simulator's own port goes into the ini, so it must be written before THardware is
        // built from that file.
        devices.setIni(QStringLiteral("BankTerminal"), QStringLiteral("GatewayPort"),
                       QString::number(sim.port()));
        hardware = std::make_unique<THardware>(devices.iniFileName(), services());
        hardware->CreateBankTerminal(terminalDriverFactory(QStringLiteral("LumoraPos")));
        terminals = CardTerminalsOf(hardware.get());
        SteriaPayTerminal* driver = terminals.steriaPayDriver();
        // Fails early when the factory made no such driver or one of the other family, before
        // anything is sent.
        if (!driver || driver->family() != family)
            return false;
        // The pauses can be set only now that CreateBankTerminal has made the driver, and they are
        // 0 before the terminal opens.
        driver->setResultPause(0);
        driver->setClosePause(0);
        return hardware->OpenBankTerminal() == 1;
    }
};
