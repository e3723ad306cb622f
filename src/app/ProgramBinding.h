#pragma once

#include "app/SettlementBinding.h"
#include "devices/BankTerminalDriver.h"
#include "devices/TillHardware.h"

#include <QString>

class TextLog;
struct MainWindowParts;

// What the program gives every subsystem it binds into the main window.
struct ProgramServices
{
    QString iniFileName;
    Prompter& prompter;
    TLogger& logger;
    const Clock& clock;
    // The devices' text log; none: device traces are not written.
    TextLog* deviceLog = nullptr;
    // The advert screen for the customer; none: the till shows none.
    TillHardware::AdvertFactory advertWindow = {};
    // The drivers of the card-terminal families; none: no terminal is driven.
    BankTerminalFactory bankTerminals = {};
    // The settlement's pause between the card terminal's end-of-day commands.
    std::function<void(int milliseconds)> terminalWait = SettlementProgramServices::pauseThenProcessEvents;
};

// Binds every subsystem the till has into the main window's parts, as the till program runs them: the
// devices, the sales windows, the product lookup, the payment windows, the fiscal windows, the drawer and
// terminal actions, the parked sales, the country's rules and the settlement. The program adds what only a
// real till has (the signature pad, the background browser, the back-office login) to the devices it gives.
TillHardware& BindProgram(MainWindowParts& parts, const ProgramServices& services);
