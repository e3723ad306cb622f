#pragma once

class IBackOfficeStatus;
class IDatabaseMaintenance;
class IMainWindowServices;
class IMainWindowState;
class IMessagingWindows;
class ISalesWindows;
class Prompter;

// Product search, upsell list, mail, backup and the program's close.
class SystemActions
{
public:
    SystemActions(IMainWindowServices& window, IMainWindowState& windowState, ISalesWindows& sales,
                  IMessagingWindows& messaging, IBackOfficeStatus& backOffice,
                  IDatabaseMaintenance& maintenance, Prompter& prompter);

    // Through the back office while it answers, else in the shop database.
    void actiVaresokExecute();
    void actiMersalgVareExecute();
    void actiMailExecute();
    void actiBackupExecute();
    void actiCloseApplicationExecute();

private:
    IMainWindowServices& window_;
    IMainWindowState& windowState_;
    ISalesWindows& sales_;
    IMessagingWindows& messaging_;
    IBackOfficeStatus& backOffice_;
    IDatabaseMaintenance& maintenance_;
    Prompter& prompter_;
};
