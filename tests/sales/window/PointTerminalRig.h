#pragma once

#include "DeviceRig.h"
#include "devices/Hardware.h"
#include "devices/terminals/PointBankTerminal.h"
#include "devices/terminals/TerminalDriverFactory.h"
#include "FlexDriverSimulator.h"
#include "frame/log/TextLog.h"

#include <dlfcn.h>
#include <memory>

// A Point terminal as the program's devices make it, on the test library that plays the terminal: it opens
// and approves every purchase with its receipt, and names no issuer.
struct PointTerminalRig
{
    DeviceRig devices;
    // The drivers' text log, in the devices' folder.
    TextLog textLog{devices.folder()};
    // Where the drivers' messages and questions go; none: the devices' own prompter.
    Prompter* clerk = nullptr;
    std::unique_ptr<THardware> hardware;
    CardTerminals terminals;
    void* handle = nullptr;

    ~PointTerminalRig()
    {
        hardware.reset();
        if (handle)
            dlclose(handle);
    }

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
        devices.setIni(QStringLiteral("General"), QStringLiteral("BankTerminalIsActive"),
                       QStringLiteral("1"));
        devices.setIni(QStringLiteral("BankTerminal"), QStringLiteral("TerminalType"),
                       QString::number(bttPoint));
        devices.setIni(QStringLiteral("BankTerminal"), QStringLiteral("PointLibrary"),
                       QStringLiteral(LUMORA_FLEXDRIVER_PATH));
        DeviceServices services = this->services();
        services.shopDatabase = &shop;
        hardware = std::make_unique<THardware>(devices.iniFileName(), services);
        hardware->CreateBankTerminal(terminalDriverFactory(QStringLiteral("LumoraPos")));
        terminals = CardTerminalsOf(hardware.get());
        handle = dlopen(LUMORA_FLEXDRIVER_PATH, RTLD_NOW | RTLD_NOLOAD);
        if (!terminals.fPointBankTerminal || !handle)
            return false;
        reinterpret_cast<FlexsimReset>(dlsym(handle, "flexsimReset"))();
        on("open", 100);
        on("card", 0, u"POINT KVITTERING\nREF: 333333333333\nAUT KODE: 777777\n", u"4925000012345678");
        return hardware->OpenBankTerminal() == 1;
    }
    void on(const char* call, int result, const char16_t* receipt = nullptr,
            const char16_t* account = nullptr)
    {
        reinterpret_cast<FlexsimOn>(dlsym(handle, "flexsimOn"))(call, result, receipt, account);
    }
};
