/*
 * Sets up a card terminal test against a simulator instead of a real device. The constructor
 * scripts the simulator's answers; open() then writes the ini, builds the hardware from it and
 * connects the driver to the simulator's port. A test can set clerk or change the script between
 * the two steps.
 */
#pragma once

#include "DeviceRig.h"
#include "devices/Hardware.h"
#include "devices/terminals/BabsPaylinkBankTerminal.h"
#include "devices/terminals/TerminalDriverFactory.h"
#include "frame/log/TextLog.h"
#include "TerminalSimulator.h"

#include <memory>

// A Babs Paylink terminal on the ini's LAN address and port as the program's devices make it; it approves
// every purchase and sends its two receipts after the result.
struct BabsTerminalRig
{
    TerminalSimulator sim;
    // Stands before textLog, whose initialiser asks it for the folder.
    DeviceRig devices;
    // The drivers' text log, in the devices' folder.
    TextLog textLog{devices.folder()};
    // Where the drivers' messages and questions go; none: the devices' own prompter.
    Prompter* clerk = nullptr;
    // Declared after the simulator, the devices and the log, so it is destroyed before them while
    // it may still use them.
    std::unique_ptr<THardware> hardware;
    CardTerminals terminals;

    // Builds the event that delivers one receipt: resultType tells the two receipts apart and
    // value carries the text.
    static TerminalSimulator::Step receiptEnd(int resultType, const QString& value, int delayMs = 0)
    {
        return TerminalSimulator::event(QStringLiteral("resultDataEvent"),
                                        {QString::number(resultType), QStringLiteral("-1"), QString(), value},
                                        delayMs);
    }

    BabsTerminalRig()
    {
        sim.on(QStringLiteral("start"), {1, {}});
        sim.on(QStringLiteral("sendAmounts"),
               {1,
                {TerminalSimulator::event(QStringLiteral("txnResultEvent"),
                                          {QStringLiteral("4352"), QStringLiteral("0"), QString()})}});
        // The customer receipt comes without delay and the merchant receipt 200 ms later, so the
        // driver has to wait for the second.
        sim.on(QStringLiteral("customerReceipt"), {1, {receiptEnd(1, QStringLiteral("BABS KUNDE"))}});
        sim.on(QStringLiteral("merchantReceipt"),
               {1, {receiptEnd(2, QStringLiteral("BABS BRUKERSTED"), 200)}});
    }

    // Starts from the devices' own services and replaces only the log and, when set, the prompter.
    // open() reads clerk through this, so it must be set before that call.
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
                       QString::number(bttBabsPaylink));
        // The port is known only from the running simulator, and the ini must be complete before
        // THardware is given its name.
        devices.setIni(QStringLiteral("BankTerminal"), QStringLiteral("Port"), QString::number(sim.port()));
        hardware = std::make_unique<THardware>(devices.iniFileName(), services());
        hardware->CreateBankTerminal(terminalDriverFactory(QStringLiteral("LumoraPos")));
        terminals = CardTerminalsOf(hardware.get());
        // Stays null when the factory made no terminal of this type; the settings below need one.
        if (!terminals.fBabsPaylinkBankterminal)
            return false;
        terminals.fBabsPaylinkBankterminal->setClosePause(0);
        terminals.fBabsPaylinkBankterminal->setDisplayListFolder(devices.folder());
        // Success takes both sides: the driver reports 1, and the simulator has seen exactly one
        // open call, so a repeated attempt counts as failure.
        return hardware->OpenBankTerminal() == 1 && sim.callsOf(QStringLiteral("open")).size() == 1;
    }
};
