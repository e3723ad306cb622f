#pragma once

#include "frame/actionhandlers/ComplaintWindows.h"
#include "frame/actionhandlers/CustomerActions.h"
#include "frame/actionhandlers/CustomerWindows.h"
#include "frame/actionhandlers/DocumentActions.h"
#include "frame/actionhandlers/FiscalWindows.h"
#include "frame/actionhandlers/GoodsReceiptWindows.h"
#include "frame/actionhandlers/MainWindowState.h"
#include "frame/actionhandlers/MessagingWindows.h"
#include "frame/actionhandlers/OrderWindows.h"
#include "frame/actionhandlers/PaymentWindows.h"
#include "frame/actionhandlers/ReportActions.h"
#include "frame/actionhandlers/ReturnsWindows.h"
#include "frame/actionhandlers/ReusedWindows.h"
#include "frame/actionhandlers/SalesWindows.h"
#include "frame/actionhandlers/SettlementActions.h"
#include "frame/actionhandlers/SettlementWindows.h"
#include "frame/actionhandlers/StaffActions.h"
#include "frame/actionhandlers/StaffWindows.h"
#include "frame/actionhandlers/StockWindows.h"
#include "frame/actionhandlers/SystemActions.h"
#include "frame/actionhandlers/TerminalActions.h"
#include "frame/actionhandlers/TillDevices.h"

#include <functional>
#include <memory>
#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

class IBackOfficeStatus;
class IDatabaseMaintenance;
class IHardware;
class IMainWindowServices;
class IniAccess;
class IParkedOrders;
class IShopConnectionSwitch;
class ISettingsRow;
class Prompter;

// The windows of the subsystems around the main window. Each one not yet in the till is a stand-in that
// tells the user the function is not available.
struct NeighbourWindows
{
    std::unique_ptr<ISalesWindows> sales;
    std::unique_ptr<IPaymentWindows> payment;
    std::unique_ptr<ITillDevices> devices;
    std::unique_ptr<IFiscalWindows> fiscal;
    std::unique_ptr<ISettlementWindows> settlement;
    std::unique_ptr<IOrderWindows> orders;
    std::unique_ptr<IReturnsWindows> returns;
    std::unique_ptr<ICustomerWindows> customers;
    std::unique_ptr<IGoodsReceiptWindows> goodsReceipt;
    std::unique_ptr<IStockWindows> stock;
    std::unique_ptr<IMessagingWindows> messaging;
    std::unique_ptr<IStaffWindows> staff;

    // Every window a stand-in; the system information comes from the main window itself, and the bank
    // terminal's family is the configured one, so a balance enquiry tells the user.
    static NeighbourWindows Unavailable(Prompter& prompter, std::function<void()> systemInformation,
                                        TBankTerminalType bankTerminal = bttNone);
};

// What the action handlers use of the main window, its data module and its settings. The references must
// outlive the handlers.
struct ActionHandlerHost
{
    IMainWindowServices& window;
    IMainWindowState& state;
    IHardware& hardware;
    IParkedOrders& parked;
    const IniAccess& ini;
    const ISettingsRow& settings;
    IBackOfficeStatus& backOffice;
    IDatabaseMaintenance& maintenance;
    IShopConnectionSwitch& connection;
    Prompter& prompter;
    EmployeeIdSource employee;
    SettlementFollowUp settlementFollowUp;
    std::function<bool()> quotesAllowed;
    QString programFolder;
    QString programVersionOnly;
};

// The main window's actions that open the windows of other subsystems, by action name.
class MainWindowActionHandlers
{
public:
    MainWindowActionHandlers(ActionHandlerHost host, NeighbourWindows windows);

    // The names of the actions Run handles.
    static QStringList Actions();
    // Runs the handler of the action; errors reach the caller.
    void Run(const QString& action);

    ComplaintWindows& Complaints() { return complaints_; }
    DocumentActions& Documents() { return documents_; }
    // The time-clock button follows the action's enabled state.
    void actiTimeregUpdate() { staff_.actiTimeregUpdate(); }

private:
    using Entry = std::pair<QString, void (*)(MainWindowActionHandlers&)>;
    static const QList<Entry>& Table();

    NeighbourWindows windows_;
    ReusedWindows reused_;
    ComplaintWindows complaints_;
    SettlementActions settlement_;
    ReportActions reports_;
    DocumentActions documents_;
    CustomerActions customers_;
    StaffActions staff_;
    TerminalActions terminal_;
    SystemActions system_;
};
