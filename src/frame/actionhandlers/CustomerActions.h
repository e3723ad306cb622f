/*
 * Declares the handler that turns the customer group's actions into windows. Everything it works
 * with is passed to the constructor, so it can run against substitutes for the screens, the
 * settings and the back office. It keeps no state between actions beyond these collaborators.
 */
#pragma once

#include "frame/actionhandlers/MainWindowState.h"

#include <functional>
#include <QString>

class ComplaintWindows;
class IBackOfficeStatus;
class ICustomerWindows;
class IMainWindowServices;
class IMainWindowState;
class IniAccess;
class IOrderWindows;
class IPaymentWindows;
class IReturnsWindows;
class ISalesWindows;
class ISettingsRow;
class ReusedWindows;

// The customer group's actions: quotes, complaints and repairs, web-order returns, orders, the loyalty
// club and the stopped payouts.
class CustomerActions
{
public:
    // quotesAllowed: the fiscal rules' say on quotes; programFolder holds "Lumora.UDL".
    CustomerActions(IMainWindowServices& window, IMainWindowState& windowState, ISalesWindows& sales,
                    IReturnsWindows& returns, IOrderWindows& orders, ICustomerWindows& customers,
                    IPaymentWindows& payment, IBackOfficeStatus& backOffice, ReusedWindows& windows,
                    ComplaintWindows& complaints, const IniAccess& ini, const ISettingsRow& settings,
                    EmployeeIdSource employee, std::function<bool()> quotesAllowed, QString programFolder);

    void actiTilbudExecute();
    void actiReklamasjonExecute();
    void actiReparasjonExecute();
    void actiInternettReturExecute();
    void actiLumoraOrdreExecute();
    void actiKundeklubbExecute();
    void actiStoppUtbetalingExecute();

private:
    // Shared by the complaint and repair actions. True opens the window for a repair without a
    // clerk, false opens it for the current employee.
    void runComplaintWindow(bool repairOnly);

    // The references are borrowed: the objects behind them must outlive this one.
    IMainWindowServices& window_;
    IMainWindowState& windowState_;
    ISalesWindows& sales_;
    IReturnsWindows& returns_;
    IOrderWindows& orders_;
    ICustomerWindows& customers_;
    IPaymentWindows& payment_;
    IBackOfficeStatus& backOffice_;
    ReusedWindows& windows_;
    ComplaintWindows& complaints_;
    const IniAccess& ini_;
    const ISettingsRow& settings_;
    // Called when an action needs the employee, so a change of clerk between two actions is picked
    // up.
    EmployeeIdSource employee_;
    // Asked at each quote action, not once at construction.
    std::function<bool()> quotesAllowed_;
    QString programFolder_;
};
