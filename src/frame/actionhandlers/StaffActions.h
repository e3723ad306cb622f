#pragma once

#include <QString>

class IMainWindowServices;
class IMainWindowState;
class IniAccess;
class IShopConnectionSwitch;
class IStaffWindows;
class Prompter;

// The staff actions: the time clock with its switch to another shop's database, the hours approval, the
// employee register and the staff sale.
class StaffActions
{
public:
    StaffActions(IMainWindowServices& window, IMainWindowState& windowState, IStaffWindows& staff,
                 IShopConnectionSwitch& connection, const IniAccess& ini, Prompter& prompter);

    // The time clock reads the scanner itself while it runs. Asked for another database, it runs a second
    // time for the employee chosen, on the database chosen, and the connection returns afterwards.
    void actiTimeregExecute();
    // The time-clock button shows exactly while the action is enabled.
    void actiTimeregUpdate();
    void actiTimeGodkjenningExecute();
    void actiAnsattExecute();
    void actiPersonalsalgExecute();

private:
    void runTimeClock();
    void runOnOtherDatabase(const QString& An_Id);

    IMainWindowServices& window_;
    IMainWindowState& windowState_;
    IStaffWindows& staff_;
    IShopConnectionSwitch& connection_;
    const IniAccess& ini_;
    Prompter& prompter_;
};
