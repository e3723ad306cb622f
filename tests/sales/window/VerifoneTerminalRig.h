#pragma once

#include "DeviceRig.h"
#include "devices/Hardware.h"
#include "devices/terminals/TerminalDriverFactory.h"
#include "devices/terminals/VerifoneBankTerminal.h"
#include "frame/log/TextLog.h"
#include "TerminalSimulator.h"

#include <memory>

// A Verifone terminal behind the ini's gateway as the program's devices make it: it logs on at once and
// approves every purchase with a VISA card, its two receipts printed before the result.
struct VerifoneTerminalRig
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

    bool open(db::Connection& shop)
    {
        sim.on(QStringLiteral("Initialize"),
               {1, {TerminalSimulator::event(QStringLiteral("OnLoginSuccess"))}});
        sim.on(
            QStringLiteral("Purchase"),
            {1,
             {TerminalSimulator::event(QStringLiteral("OnPrintRequest"),
                                       {QStringLiteral("VERIFONE KUNDE\n")}),
              TerminalSimulator::event(QStringLiteral("OnTransactionSuccess"),
                                       {QStringLiteral("VERIFONE BRUKERSTED\n"),
                                        QStringLiteral("4925000012345678"), QStringLiteral("VISA"),
                                        QStringLiteral("2026-03-05T14:30:15"), QStringLiteral("VF-77")})}});
        devices.setIni(QStringLiteral("General"), QStringLiteral("BankTerminalIsActive"),
                       QStringLiteral("1"));
        devices.setIni(QStringLiteral("BankTerminal"), QStringLiteral("TerminalType"),
                       QString::number(bttVerifone));
        devices.setIni(QStringLiteral("BankTerminal"), QStringLiteral("GatewayPort"),
                       QString::number(sim.port()));
        DeviceServices services = this->services();
        services.shopDatabase = &shop;
        hardware = std::make_unique<THardware>(devices.iniFileName(), services);
        hardware->CreateBankTerminal(terminalDriverFactory(QStringLiteral("LumoraPos")));
        terminals = CardTerminalsOf(hardware.get());
        return terminals.fVerifoneBankTerminal && hardware->OpenBankTerminal() == 1;
    }
};
