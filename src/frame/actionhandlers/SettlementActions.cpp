/*
 * Puts the till settlement and the stock count behind the check that sales are finished, opens
 * their windows and passes the outcome to the main window through the SettlementFollowUp
 * callbacks. A refusal is thrown as an Exception, so the guarded window never opens.
 */
#include "frame/actionhandlers/SettlementActions.h"

#include "frame/actionhandlers/GoodsReceiptWindows.h"
#include "frame/actionhandlers/SettlementWindows.h"
#include "frame/actionhandlers/StockWindows.h"
#include "frame/actions/MainWindowServices.h"
#include "frame/actions/SaleStartRules.h"
#include "frame/config/IniAccess.h"
#include "frame/Exception.h"

SettlementActions::SettlementActions(IMainWindowServices& window, ISettlementWindows& settlement,
                                     IStockWindows& stock, IHardware& hardware, IParkedOrders& parked,
                                     ReusedWindows& windows, const IniAccess& ini,
                                     const ISettingsRow& settings, EmployeeIdSource employee,
                                     SettlementFollowUp followUp)
    : window_(window)
    , settlement_(settlement)
    , stock_(stock)
    , hardware_(hardware)
    , parked_(parked)
    , windows_(windows)
    , ini_(ini)
    , settings_(settings)
    , employee_(std::move(employee))
    , followUp_(std::move(followUp))
{}

void SettlementActions::RefuseWhileParkedOrders(IParkedOrders& parked, const IniAccess& ini)
{
    // The ini key is consulted only when something is parked. With one parked order and no key in
    // the file, the default false makes this throw.
    if (parked.ParkedOrderCount() > 0 &&
        !ini.ReadBool(QStringLiteral("General"), QStringLiteral("AllowCashCountWhenParkedOrdersExists"),
                      false))
        throw Exception(QStringLiteral("Du må først avslutte alle salg (også parkerte)"));
}

void SettlementActions::actiKasseoppgjorExecute()
{
    RefuseWhileParkedOrders(parked_, ini_);
    if (IsGoodsReceiptOpen(windows_))
        throw Exception(QStringLiteral("Du må først avslutte påbegynte varemottak"));
    // A false result means that nothing was committed, so the cash-less mode is left as it was.
    if (settlement_.ExecuteKasseoppgjor(hardware_, employee_(), false))
        followUp_.workOutCashLess();
}

void SettlementActions::actiVaretellingExecute()
{
    // Runs before the check, so the function groups are hidden even when the count is then
    // refused.
    window_.HideFunctionGroups();
    RefuseWhileParkedOrders(parked_, ini_);
    // The count may have switched the mode before it failed, so the mode is read again either way.
    try {
        stock_.ExecuteVaretelling(hardware_);
    } catch (...) {
        readInventoryControlMode();
        throw;
    }
    readInventoryControlMode();
}

void SettlementActions::readInventoryControlMode()
{
    // The reload has to come first: settings_ would otherwise still give the mode from before the
    // count.
    followUp_.reloadSettingsRow();
    followUp_.setInventoryControlMode(settings_.Value(QStringLiteral("IN_VARETELLING_MODUS")).toInt() != 0);
}
