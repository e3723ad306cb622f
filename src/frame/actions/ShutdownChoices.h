#pragma once

#include <functional>

class IniAccess;
class PowerControl;
class Prompter;

// The "Slå av" button: closes the program, or with "General"/"ShutdownWindowsOnExit" offers a restart of the
// program and then the power-off of the till.
class ShutdownChoices
{
public:
    ShutdownChoices(const IniAccess& ini, Prompter& prompter, PowerControl& power,
                    std::function<void()> closeMainWindow, std::function<void()> restartProgram);

    void actiShutdownWindowsExecute();

private:
    const IniAccess& ini_;
    Prompter& prompter_;
    PowerControl& power_;
    std::function<void()> closeMainWindow_;
    std::function<void()> restartProgram_;
};
