#pragma once

#include "frame/actionhandlers/MainWindowState.h"

#include <functional>

class IHardware;
class IMainWindowServices;
class IniAccess;
class IParkedOrders;
class ISettingsRow;
class ISettlementWindows;
class IStockWindows;
class ReusedWindows;

// What the main window works out again after a settlement or a stock count.
struct SettlementFollowUp
{
    // The cash-less mode, after a completed settlement.
    std::function<void()> workOutCashLess;
    // The settings row read again from the database.
    std::function<void()> reloadSettingsRow;
    std::function<void(bool)> setInventoryControlMode;
};

// The till settlement and the stock count: both need every sale finished first.
class SettlementActions
{
public:
    SettlementActions(IMainWindowServices& window, ISettlementWindows& settlement, IStockWindows& stock,
                      IHardware& hardware, IParkedOrders& parked, ReusedWindows& windows,
                      const IniAccess& ini, const ISettingsRow& settings, EmployeeIdSource employee,
                      SettlementFollowUp followUp);

    void actiKasseoppgjorExecute();
    void actiVaretellingExecute();

    // Parked receipts block settlement, stock count and close unless
    // "General"/"AllowCashCountWhenParkedOrdersExists".
    static void RefuseWhileParkedOrders(IParkedOrders& parked, const IniAccess& ini);

private:
    void readInventoryControlMode();

    IMainWindowServices& window_;
    ISettlementWindows& settlement_;
    IStockWindows& stock_;
    IHardware& hardware_;
    IParkedOrders& parked_;
    ReusedWindows& windows_;
    const IniAccess& ini_;
    const ISettingsRow& settings_;
    EmployeeIdSource employee_;
    SettlementFollowUp followUp_;
};
