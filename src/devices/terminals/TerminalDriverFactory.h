#pragma once

#include "devices/BankTerminalDriver.h"

#include <functional>
#include <QString>

// Makes the BAXI, BAXI .NET (both versions) or BoPos driver of the device manager's family, its control
// talking to the terminal gateway that "GatewayHost" and "GatewayPort" of section "BankTerminal" name
// (default 127.0.0.1:2050), or the Babs Paylink driver, which talks to the terminal's "LanAddress" and
// "Port" and is initialised at once, or the SteriaPAY or PayPoint driver, opened at once on the gateway
// line. The other families have no driver here yet. chainIsVardun is asked as a
// BAXI .NET driver is made.
BankTerminalFactory terminalDriverFactory(QString applicationTitle, std::function<bool()> chainIsVardun = {});
