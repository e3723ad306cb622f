#pragma once

#include "DeviceRig.h"
#include "devices/Hardware.h"
#include "devices/terminals/BaxiBankTerminal.h"
#include "devices/terminals/TerminalDriverFactory.h"
#include "frame/log/TextLog.h"
#include "support/HangGuard.h"
#include "TerminalSimulator.h"

#include <memory>
#include <QTest>

// A BAXI terminal's answer to a card call: its receipt text printed, then the call's end with the result
// ("0" approved, "2" declined).
inline TerminalSimulator::Reaction baxiPrintedReaction(const QString& receipt,
                                                       const QString& result = QStringLiteral("0"))
{
    return {1,
            {TerminalSimulator::prop(QStringLiteral("PrintText"), receipt),
             TerminalSimulator::event(QStringLiteral("PrinterText")),
             TerminalSimulator::event(QStringLiteral("LocalMode"), {result, QStringLiteral("3")})}};
}

// A BAXI terminal behind the ini's gateway as the program's devices open it; it approves every purchase
// unless the test gives its gateway another answer before opening.
struct BaxiTerminalRig
{
    TerminalSimulator sim;
    DeviceRig devices;
    // The drivers' text log, in the devices' folder.
    TextLog textLog{devices.folder()};
    // Where the drivers' messages and questions go; none: the devices' own prompter.
    Prompter* clerk = nullptr;
    std::unique_ptr<THardware> hardware;
    CardTerminals terminals;

    BaxiTerminalRig()
    {
        sim.on(QStringLiteral("Open"),
               {1,
                {TerminalSimulator::prop(QStringLiteral("Active"), QStringLiteral("1")),
                 TerminalSimulator::event(QStringLiteral("LocalMode"),
                                          {QStringLiteral("1"), QStringLiteral("0")})}});
        sim.on(QStringLiteral("Purchase"), baxiPrintedReaction(QStringLiteral("NETS KVITTERING\n")));
    }

    DeviceServices services()
    {
        DeviceServices services = devices.services();
        services.textLog = &textLog;
        if (clerk)
            services.prompter = clerk;
        return services;
    }

    bool open()
    {
        devices.setIni(QStringLiteral("General"), QStringLiteral("BankTerminalIsActive"),
                       QStringLiteral("1"));
        devices.setIni(QStringLiteral("BankTerminal"), QStringLiteral("TerminalType"),
                       QString::number(bttBaxi));
        devices.setIni(QStringLiteral("BankTerminal"), QStringLiteral("GatewayPort"),
                       QString::number(sim.port()));
        hardware = std::make_unique<THardware>(devices.iniFileName(), services());
        hardware->CreateBankTerminal(terminalDriverFactory(QStringLiteral("LumoraPos")));
        terminals = CardTerminalsOf(hardware.get());
        if (!terminals.fBaxiBankterminal)
            return false;
        terminals.fBaxiBankterminal->setResultPause(0);
        terminals.fBaxiBankterminal->setDisplayListFolder(devices.folder());
        return hardware->OpenBankTerminal() == 1 &&
               QTest::qWaitFor([this] { return terminals.fBaxiBankterminal->Initiated(); }, HangGuardMs);
    }
};
