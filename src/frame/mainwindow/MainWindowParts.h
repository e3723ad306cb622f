#pragma once

#include "frame/actions/SalesScreenHost.h"
#include "frame/Clock.h"
#include "frame/data/TerminationRequest.h"
#include "frame/fiscalsetup/SagioKort.h"
#include "frame/fiscalsetup/SignaturePad.h"
#include "frame/mainwindow/BrowserStandIns.h"
#include "frame/mainwindow/BrowserWindow.h"
#include "frame/mainwindow/FiscalRules.h"
#include "frame/mainwindow/Hardware.h"
#include "frame/mainwindow/LoggedInEmployee.h"
#include "frame/mainwindow/MainWindowBrowsers.h"
#include "frame/mainwindow/SalesScreenContext.h"
#include "frame/mainwindow/SalesScreens.h"
#include "frame/mainwindow/Settlement.h"
#include "frame/mainwindow/WaitingBookings.h"
#include "frame/mainwindow/WorkerThreads.h"
#include "frame/PowerControl.h"
#include "frame/salesentry/CustomerOrderChooser.h"
#include "frame/salesentry/CustomerSearch.h"
#include "frame/salesentry/ParkedSalesWindow.h"
#include "frame/salesentry/QuoteEditor.h"
#include "frame/ServiceControl.h"
#include "frame/sidewindows/NewOrderSound.h"
#include "frame/sidewindows/Reachability.h"
#include "frame/sidewindows/SideWindows.h"

#include <functional>
#include <memory>

class IApiFacade;
class ICustomerWindows;
class IFiscalWindows;
class IGoodsReceiptWindows;
class IMessagingWindows;
class IOrderWindows;
class IPaymentWindows;
class IReturnsWindows;
class ISalesWindows;
class IStockWindows;
class ISettlementWindows;
class ISlipTemplate;
class IStaffWindows;
class ITillDevices;
class IUserAuthenticator;
class Prompter;
class TLogger;

// What the main window owns of the subsystems around it, and the services it reaches. Each neighbour that
// is not part of the program yet has a stand-in with the least behaviour; tests put in their own. The parts
// a sale starts from are left null here: the main window gives them stand-ins that tell the user, through
// its prompter, that the function is not available.
struct MainWindowParts
{
    std::unique_ptr<IHardware> hardware = std::make_unique<NoHardware>();
    std::unique_ptr<IFiscalRules> fiscalRules = std::make_unique<NoFiscalRules>();
    std::unique_ptr<ISalesScreens> salesScreens = std::make_unique<ApplicationSalesScreens>();
    std::unique_ptr<ISalesScreenHost> salesScreenHost;
    // Makes the sales screens' host over what the main window lends them, when no host was given.
    std::function<std::unique_ptr<ISalesScreenHost>(std::function<SalesScreenContext()> context)>
        salesWindows;
    std::unique_ptr<ISettlement> settlement = std::make_unique<NoSettlement>();
    std::unique_ptr<IWorkerThreads> workerThreads = std::make_unique<NoWorkerThreads>();
    // The bookings that wait for the back office, shown in the status bar; none when null.
    WaitingBookingsFactory waitingBookings;
    // None: NoBrowserEngine.
    std::unique_ptr<IBrowserEngine> browserEngine;
    std::unique_ptr<IProgramLauncher> launcher = std::make_unique<ProcessLauncher>();
    std::unique_ptr<IdentityEmployee> employee = std::make_unique<IdentityEmployee>();
    std::unique_ptr<PowerControl> power = std::make_unique<SystemdPowerControl>();
    std::unique_ptr<ServiceControl> services = std::make_unique<SystemdServiceControl>();
    std::unique_ptr<IBackgroundBrowserFactory> backgroundBrowsers =
        std::make_unique<BlankBackgroundBrowsers>();
    std::unique_ptr<IReachabilityMonitorFactory> reachability =
        std::make_unique<UnansweredReachabilityFactory>();
    SideWindowParts sideWindows;
    std::unique_ptr<ISagioKortFactory> sagio = std::make_unique<NoSagioKortFactory>();
    std::unique_ptr<INewOrderSound> newOrderSound = std::make_unique<SilentNewOrderSound>();
    // The signature pad window, made on first use; a pad nobody can sign on when null.
    SignaturePadProperty::Factory signaturePad;
    std::unique_ptr<IParkedSalesWindow> parkedSales;
    // Makes the fetch window of parked sales over what the main window lends the sales screens, when none
    // was given.
    std::function<std::unique_ptr<IParkedSalesWindow>(std::function<SalesScreenContext()> context)>
        parkedSalesWindow;
    std::unique_ptr<ICustomerSearch> customerSearch;
    // Makes the customer search of "Kundesøk..." over what the main window lends, when none was given.
    std::function<std::unique_ptr<ICustomerSearch>(std::function<SalesScreenContext()> context)>
        customerSearchWindow;
    std::unique_ptr<ICustomerOrderChooser> customerOrderChooser;
    std::unique_ptr<IQuoteEditorHost> quoteEditors = std::make_unique<NoQuoteEditorHost>();
    // The quote editors over what the main window lends; when set, they take the place of quoteEditors.
    std::function<std::unique_ptr<IQuoteEditorHost>(std::function<SalesScreenContext()> context)>
        quoteEditorWindows;

    Prompter* prompter = nullptr; // the program's own dialogs when null
    const Clock* clock = &SystemClock::instance();
    TLogger* logger = nullptr; // the global logger when null
    TerminationRequest terminate = RequestApplicationTermination;
    // Starts the payment of a shop-in-shop order the browser hands over (message 8C01).
    std::function<void(qint64 orderNumber)> shopInShopPayment;
    // Starts the program again once this run has let go of the till (the restart).
    std::function<void()> restartProgram;
    // The back office's user authentication for the login windows, once its facade exists; without it the
    // login windows log in against the shop database only.
    std::function<std::unique_ptr<IUserAuthenticator>(IApiFacade& api)> userAuthenticator;
    // The receipt-printer template of a slip ("Report\<name>.txt"); a slip without a head when null.
    std::function<std::unique_ptr<ISlipTemplate>(const QString& fileName)> slipTemplate;
    // The settlement's windows over the stand-in of those not in the till yet; the stand-in alone when null.
    std::function<std::unique_ptr<ISettlementWindows>(std::unique_ptr<ISettlementWindows> standIn)>
        settlementWindows;
    // The payment windows of the main window ("Stopp utbet") over the stand-in; the stand-in alone when null.
    std::function<std::unique_ptr<IPaymentWindows>(std::unique_ptr<IPaymentWindows> standIn)> paymentWindows;
    // The order windows of the main window ("Ordrer") over the stand-in; the stand-in alone when null.
    std::function<std::unique_ptr<IOrderWindows>(std::unique_ptr<IOrderWindows> standIn)> orderWindows;
    // The return windows of the main window ("Internettretur") over the stand-in; the stand-in alone when
    // null.
    std::function<std::unique_ptr<IReturnsWindows>(std::unique_ptr<IReturnsWindows> standIn)> returnsWindows;
    // The loyalty club of the main window ("Kundeklubb") over the stand-in; the stand-in alone when null.
    std::function<std::unique_ptr<ICustomerWindows>(std::unique_ptr<ICustomerWindows> standIn)>
        customerWindows;
    // The fiscal windows of the main window ("SAF-T") over the stand-in; the stand-in alone when null.
    std::function<std::unique_ptr<IFiscalWindows>(std::unique_ptr<IFiscalWindows> standIn)> fiscalWindows;
    // The drawer and the bank terminal of the main window ("Åpne skuff...", "Saldo") over the stand-in;
    // the stand-in alone when null.
    std::function<std::unique_ptr<ITillDevices>(std::unique_ptr<ITillDevices> standIn)> tillDevices;
    // Reads the receipt-signing key; raises with the text the clerk is to see when it cannot be used.
    // No key to check when null.
    std::function<void()> checkSigningKey;
    // The time clock of the main window ("Stemple inn/ut") over the stand-in; the stand-in alone when null.
    std::function<std::unique_ptr<IStaffWindows>(std::unique_ptr<IStaffWindows> standIn)> staffWindows;
    // The mailbox of the main window ("Post") over the stand-in; the stand-in alone when null.
    std::function<std::unique_ptr<IMessagingWindows>(std::unique_ptr<IMessagingWindows> standIn)>
        messagingWindows;
    // The sale's windows of the main window ("Mersalg") over the stand-in; the stand-in alone when null.
    std::function<std::unique_ptr<ISalesWindows>(std::unique_ptr<ISalesWindows> standIn,
                                                 std::function<SalesScreenContext()> context)>
        saleLookupWindows;
    // The goods-receipt windows of the main window ("Varemottak") over the stand-in; the stand-in alone when
    // null.
    std::function<std::unique_ptr<IGoodsReceiptWindows>(std::unique_ptr<IGoodsReceiptWindows> standIn,
                                                        std::function<SalesScreenContext()> context)>
        goodsReceiptWindows;
    // The complaint windows of the main window ("Reklamasjon", "Reparasjon") over the return windows; those
    // alone when null.
    std::function<std::unique_ptr<IReturnsWindows>(std::unique_ptr<IReturnsWindows> returns,
                                                   std::function<SalesScreenContext()> context)>
        complaintWindows;
    // The stock and handheld windows of the main window ("Håndterminal") over the stand-in; the stand-in
    // alone when null.
    std::function<std::unique_ptr<IStockWindows>(std::unique_ptr<IStockWindows> standIn,
                                                 std::function<SalesScreenContext()> context)>
        stockWindows;
    // Waits while the event loop runs; tests move their clock instead.
    std::function<void(int milliseconds)> pauseWithEvents;
};
