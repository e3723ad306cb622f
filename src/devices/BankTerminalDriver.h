#pragma once

#include <functional>
#include <memory>

class THardware;

// The card-terminal driver of the till's family as the device manager holds it. The drivers sit above
// the devices, so the program hands the device manager a factory for them.
class IBankTerminalDriver
{
public:
    virtual ~IBankTerminalDriver() = default;
    // The vendor's result: 1 when the terminal opened.
    virtual int OpenTerminal() = 0;
    // The family's test of the line to the terminal; true for a family that has none.
    virtual bool LineTestPasses() { return true; }
    // The restart of the terminal before the program restarts itself; only the Point terminal has one.
    virtual void RestartBeforeProgramRestart() {}
};

// The driver of the device manager's family; null for a family without one.
using BankTerminalFactory = std::function<std::unique_ptr<IBankTerminalDriver>(THardware& owner)>;
