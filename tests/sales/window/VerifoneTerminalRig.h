#pragma once

#include "DeviceRig.h"
#include "devices/Hardware.h"
#include "devices/terminals/TerminalDriverFactory.h"
#include "devices/terminals/VerifoneBankTerminal.h"
#include "TerminalSimulator.h"

#include <memory>

// A Verifone terminal behind the ini's gateway as the program's devices make it: it logs on at once and
// approves every purchase with a VISA card, its two receipts printed before the result.
struct VerifoneTerminalRig
{
    TerminalSimulator sim;
    DeviceRig devices;
    std::unique_ptr<THardware> hardware;
    CardTerminals terminals;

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
        DeviceServices services = devices.services();
        services.shopDatabase = &shop;
        hardware = std::make_unique<THardware>(devices.iniFileName(), services);
        hardware->CreateBankTerminal(terminalDriverFactory(QStringLiteral("LumoraPos")));
        terminals = CardTerminalsOf(hardware.get());
        return terminals.fVerifoneBankTerminal && hardware->OpenBankTerminal() == 1;
    }
};
