/*
 * Lets a test script the Point driver's library and count the calls made to it. The driver opens
 * the library first, and the rig then takes a second handle to the same loaded copy, so both share
 * one script.
 */
#pragma once

#include "devices/terminals/PointBankTerminal.h"
#include "FlexDriverSimulator.h"
#include "support/ScriptedPrompter.h"

#include <dlfcn.h>
#include <memory>

// The Point driver on the test library that plays the terminal, loaded through the real dlopen path; the
// script is reached on the handle the driver opened.
struct PointRig
{
    explicit PointRig(db::Connection* shop = nullptr, TextLog* textLog = nullptr)
    {
        DeviceServices services;
        services.prompter = &prompter;
        services.shopDatabase = shop;
        services.textLog = textLog;
        driver = std::make_unique<TPointBankTerminal>(
            services, std::make_unique<FlexLibrary>(QStringLiteral(LUMORA_FLEXDRIVER_PATH)), [](int) {});
        // RTLD_NOLOAD gives a handle only if the library is already loaded, so this must come
        // after the driver has opened it. The handle counts as a reference of its own, which the
        // destructor gives back.
        handle = dlopen(LUMORA_FLEXDRIVER_PATH, RTLD_NOW | RTLD_NOLOAD);
        reinterpret_cast<FlexsimReset>(dlsym(handle, "flexsimReset"))();
    }
    ~PointRig()
    {
        // The driver goes first, while the rig's reference still keeps the library's code loaded.
        driver.reset();
        dlclose(handle);
    }
    void on(const char* call, int result, const char16_t* receipt = nullptr,
            const char16_t* account = nullptr)
    {
        reinterpret_cast<FlexsimOn>(dlsym(handle, "flexsimOn"))(call, result, receipt, account);
    }
    int count(const char* call) const
    {
        return reinterpret_cast<FlexsimCount>(dlsym(handle, "flexsimCount"))(call);
    }
    QList<int> lastCard() const
    {
        int values[4] = {};
        reinterpret_cast<FlexsimLastCard>(dlsym(handle, "flexsimLastCard"))(values);
        return {values[0], values[1], values[2], values[3]};
    }

    ScriptedPrompter prompter;
    std::unique_ptr<TPointBankTerminal> driver;
    void* handle = nullptr;
};
