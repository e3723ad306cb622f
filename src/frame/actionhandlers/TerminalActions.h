#pragma once

class IMainWindowServices;
class IMainWindowState;
class ITillDevices;

// The cash drawer and the bank terminal's own functions.
class TerminalActions
{
public:
    TerminalActions(IMainWindowServices& window, IMainWindowState& windowState, ITillDevices& devices);

    void actiOpenDrawerExecute();
    void actiBankTerminalFunksjonerExecute();
    // The balance enquiry in the way of the terminal's family; families without one do nothing.
    void actiBalanceExecute();

private:
    IMainWindowServices& window_;
    IMainWindowState& windowState_;
    ITillDevices& devices_;
};
