#pragma once

#include "devices/BankTerminalDriver.h"

#include <QString>

// Makes the BAXI or BoPos driver of the device manager's family, its control talking to the terminal
// gateway that "GatewayHost" and "GatewayPort" of section "BankTerminal" name (default 127.0.0.1:2050).
// The other families have no driver here yet.
BankTerminalFactory terminalDriverFactory(QString applicationTitle);
