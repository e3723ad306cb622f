/*
 * Builds the till's main window and ties together the timers, worker threads, devices and handlers
 * behind it. The constructor sets up what needs no shop database; SetDataModule then hands over
 * the data module, and DoAfterShow connects and starts the rest. Actions lead to handlers that are
 * mostly made on first use, since they need that database. Many of the later methods are host
 * interfaces through which the timer, idle, reconciliation and upgrade objects call back into the
 * window. A close passes closeEvent, and the destructor ends the workers before the members they
 * use go.
 */
#include "frame/mainwindow/Main.h"

#include "backoffice/client/ApiWrapper.h"
#include "frame/actionhandlers/BackOfficeStatus.h"
#include "frame/actionhandlers/DatabaseMaintenance.h"
#include "frame/actionhandlers/MainWindowActionHandlers.h"
#include "frame/actionhandlers/ReturnsWindows.h"
#include "frame/actionhandlers/ShopConnectionSwitch.h"
#include "frame/actions/ActionSwitches.h"
#include "frame/actions/BrowserEntries.h"
#include "frame/actions/CashWithdrawal.h"
#include "frame/actions/CommandButtons.h"
#include "frame/actions/KasseUttak.h"
#include "frame/actions/KeyboardLock.h"
#include "frame/actions/ReceiptPrinter.h"
#include "frame/actions/SalesOpener.h"
#include "frame/actions/SaleStartRules.h"
#include "frame/actions/ShopInShopOrderMessage.h"
#include "frame/actions/ShutdownChoices.h"
#include "frame/config/IniTemplate.h"
#include "frame/config/StoredIniFiles.h"
#include "frame/config/VerInfoRes.h"
#include "frame/config/WorkingFolders.h"
#include "frame/data/BinaryObjects.h"
#include "frame/data/Logg.h"
#include "frame/data/Lookups.h"
#include "frame/data/MainDataModule.h"
#include "frame/db/BackupJob.h"
#include "frame/db/DatabaseBackup.h"
#include "frame/db/SqlAgentScheduleFile.h"
#include "frame/Environment.h"
#include "frame/Exception.h"
#include "frame/fiscalsetup/PurseCardSale.h"
#include "frame/fiscalsetup/SagioStatus.h"
#include "frame/fiscalsetup/SignatureCapture.h"
#include "frame/fiscalsetup/SignaturePad.h"
#include "frame/fiscalsetup/SystemInformasjonDlg.h"
#include "frame/log/Logger.h"
#include "frame/login/CurrentUser.h"
#include "frame/login/Login.h"
#include "frame/login/SerialScanner.h"
#include "frame/mainwindow/AutoLogout.h"
#include "frame/mainwindow/CashLessMode.h"
#include "frame/mainwindow/CurrentUserWebLogin.h"
#include "frame/mainwindow/EventPause.h"
#include "frame/mainwindow/ExtraCardRegistrationWindow.h"
#include "frame/mainwindow/FunctionGroupBox.h"
#include "frame/mainwindow/LabelTemplates.h"
#include "frame/mainwindow/LoginWindows.h"
#include "frame/mainwindow/LumoraApplication.h"
#include "frame/mainwindow/LumoraWaitingIndicator.h"
#include "frame/mainwindow/MainLoginServices.h"
#include "frame/mainwindow/MainWindowActions.h"
#include "frame/mainwindow/MainWindowGeometry.h"
#include "frame/mainwindow/SalesEntryStandIns.h"
#include "frame/mainwindow/SideWindowLife.h"
#include "frame/mainwindow/StartScreenPanels.h"
#include "frame/mainwindow/StoredUpgradeSignature.h"
#include "frame/ProgramFolder.h"
#include "frame/routines/ResetDB.h"
#include "frame/salesentry/FindCustomerAction.h"
#include "frame/salesentry/QuoteOpener.h"
#include "frame/salesentry/UnParkAction.h"
#include "frame/salesentry/WindowActivationTrace.h"
#include "frame/sidewindows/Background.h"
#include "frame/sidewindows/MainStatusBar.h"
#include "frame/ui/ExceptionHandler.h"
#include "frame/ui/KeyboardLayoutDbSource.h"
#include "frame/ui/MainWindowLink.h"
#include "frame/ui/TastaturFull.h"
#include "frame/ui/WidgetPrompter.h"

#include <cmath>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QTimer>

namespace {

constexpr int mainTimerMs = 3000;
constexpr int autoNewOrderMs = 100;
constexpr int autoLogoutMs = 1000;
constexpr int idleCheckMs = 250;
constexpr int backupCheckMs = 30000;
constexpr int commandButtonCount = 5;
constexpr int daysToKeepFiles = 365;
const QSize designedSize(1024, 768);

const QString general = QStringLiteral("General");

// The program's own Exception carries its message as a QString and is read without a conversion.
// The text of other exceptions is taken as UTF-8, so bytes in another encoding come out as
// replacement characters.
QString textOf(const std::exception& error)
{
    const auto* known = dynamic_cast<const Exception*>(&error);
    return known ? known->message() : QString::fromUtf8(error.what());
}

// A format with one text argument: the first "%s" takes it.
QString formatWithOneText(QString format, const QString& text)
{
    const qsizetype hole = format.indexOf(QLatin1String("%s"));
    // Only the first "%s" is replaced, and a format without one comes back unchanged. The text is
    // put in as it stands, so a "%" inside it has no effect.
    if (hole >= 0)
        format.replace(hole, 2, text);
    return format;
}

// Makes a path from the ini file usable for Qt: " bilder\logo.png " is trimmed, becomes
// bilder/logo.png and is then looked for in the program folder. An absolute path keeps its place.
// An empty one stays empty, which loadPictures takes as no file set.
QString fromProgramFolder(QString path)
{
    path = path.trimmed();
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!path.isEmpty() && QDir::isRelativePath(path))
        path = ProgramFolder::filePath(path);
    return path;
}

// The family "BankTerminal"/"TerminalType" names; an unknown value is none.
TBankTerminalType configuredBankTerminal(const IniAccess& ini)
{
    const int type = ini.ReadInteger(QStringLiteral("BankTerminal"), QStringLiteral("TerminalType"), bttNone);
    // The range is tested before the cast, which relies on the enumerators running from bttNone up
    // to bttBaxiDotNet_1_13. A type added after the last one reads as none until the upper bound
    // here is moved.
    return type >= bttNone && type <= bttBaxiDotNet_1_13 ? TBankTerminalType(type) : bttNone;
}

} // namespace

// Runs before any shop database is there, so members that need it get functions that call
// dataModule() or shopSettings() later. The order of the steps counts: the window's widgets come
// first, then the ini file and the settings, then the actions and panels, and last the objects
// that refer to all these. The parameter parts is moved from at once, so the body works on parts_
// alone.
TfrmMain::TfrmMain(MainWindowParts parts, QWidget* parent)
    : QMainWindow(parent)
    , parts_(std::move(parts))
    , textLog_(ProgramFolder::filePath(QStringLiteral("Log")), *parts_.clock)
    , panelInfo_([this] {
        // This callback exists before buildWindow has made the status bar, hence the test; a
        // message shown that early is dropped. The right panel below is tested for the same
        // reason.
        if (sbMain)
            sbMain->ShowInformation(panelInfo_.AMessage(), panelInfo_.APanelState());
    })
    , autoNewOrder_({[this] {
                         if (pnlRight)
                             pnlRight->setEnabled(true);
                     },
                     [this] { return MainWindowIsActive(); },
                     [this] { RunAction(QStringLiteral("actiEkspedere")); }})
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("LumoraPOS"));
    // A ready part given by the caller wins over its factory. The factories get the context as a
    // function, because salesScreenContext throws until DoAfterShow has made the journal; calling
    // it here would stop the construction.
    if (parts_.salesWindows && !parts_.salesScreenHost)
        parts_.salesScreenHost = parts_.salesWindows([this] { return salesScreenContext(); });
    if (parts_.parkedSalesWindow && !parts_.parkedSales)
        parts_.parkedSales = parts_.parkedSalesWindow([this] { return salesScreenContext(); });
    if (parts_.customerSearchWindow && !parts_.customerSearch)
        parts_.customerSearch = parts_.customerSearchWindow([this] { return salesScreenContext(); });
    // Unlike the three windows above, a factory for quote editors replaces editors that were
    // already given.
    if (parts_.quoteEditorWindows)
        parts_.quoteEditors = parts_.quoteEditorWindows([this] { return salesScreenContext(); });
    StandInForMissingSalesEntry(parts_, prompter());
    if (!parts_.pauseWithEvents)
        parts_.pauseWithEvents = &::PauseWithEvents;

    buildWindow();

    const QStringList missing = WorkingFolders::createMissing(ProgramFolder::path());
    // A folder that could not be made does not stop the start; it is only logged.
    for (const QString& folder : missing)
        logger().LogError(QStringLiteral("The working folder {Folder} could not be made"), {folder});
    LabelTemplates::WriteMissing(ProgramFolder::filePath(QStringLiteral("Label")));

    MainWindowLink::setFloatFormat(QStringLiteral("0.00"));

    // The template is written before the configuration is opened, so a till without an ini file
    // starts from the template's values. An ini file that exists is left alone.
    IniTemplate::writeIfMissing(TConfiguration::DefaultFileName());
    configuration_ = std::make_unique<TConfiguration>(TConfiguration::DefaultFileName());
    // The ini values in settings_ are read once at this point. The log level, the login services,
    // the font, the timers and the reconciliation further down take theirs from it, so it has to
    // be filled before them.
    settings_ = MainWindowSettings::read(*configuration_);
    textLog_.setLogLevel(settings_.LogLevel);
    loginServices_ = std::make_unique<MainLoginServices>(
        MainLoginServices::Parts{*parts_.clock, prompter(), *configuration_, *parts_.employee,
                                 parts_.userAuthenticator, settings_.DisableManualLogin});
    MainWindowLink::setButtonGeometry({settings_.StdButtonHeight, settings_.StdButtonWidth, 5, 5});

    QFont mainFont = font();
    mainFont.setPointSize(settings_.FontSize);
    mainFont.setBold(settings_.FontBold);
    setFont(mainFont);

    loadPictures();
    background_ = new Background(centralWidget(), Image1, *parts_.backgroundBrowsers, prompter());
    SetBackgroundURL(configuration_->ReadString(QStringLiteral("Undocumented"),
                                                QStringLiteral("BackgroundURL"), QString()));
    buildActions();
    scannerRouting_ = std::make_unique<ScannerRouting>(static_cast<IMainWindowServices&>(*this),
                                                       static_cast<IScanStartScreen&>(*this),
                                                       *parts_.salesScreenHost, textLog_, logger());
    // The panels get the actions and the flag for an own main image, so buildActions and
    // loadPictures must both have run.
    buildPanels();
    lastLogoutTime_ = parts_.clock->now();
    readVersion();

    // The side window factories are moved out of parts_ here. From now on those windows are
    // reached through sideWindows_ only.
    sideWindows_ = std::make_unique<SideWindowLife>(
        *configuration_, prompter(), logger(), *sbMain, *this,
        SideWindowLife::Parts{*parts_.reachability, *parts_.sagio, *parts_.newOrderSound,
                              std::move(parts_.sideWindows)},
        parts_.pauseWithEvents, [this](const QString& action) { RunAction(action); });
    sideWindows_->StartReachability();
    // The sales screen is looked up at the moment of the check, since screens open and close while
    // this object lives. Without an open screen the function gives null.
    sagioStatus_ = std::make_unique<SagioStatus>(
        sideWindows_->Sagio(),
        [this]() -> IPurseCardSale* {
            const QList<ISalesScreen*> screens = parts_.salesScreenHost->SalesScreens();
            // A sales screen that cannot take a purse card counts as none.
            return screens.isEmpty() ? nullptr : dynamic_cast<IPurseCardSale*>(screens.first());
        },
        *configuration_, logger(), *parts_.clock, parts_.pauseWithEvents);
    signaturePad_ = std::make_unique<SignaturePadProperty>(*configuration_, parts_.signaturePad);
    signatureCapture_ = std::make_unique<SignatureCapture>(
        *configuration_, *signaturePad_, [this]() -> TdmMainForm& { return dataModule(); }, textLog_);
    // The QPointer turns null once the status bar is deleted, so a printer state reported after
    // that is dropped instead of reaching a freed widget.
    parts_.hardware->SetOnPrinterState([bar = QPointer<MainStatusBar>(sbMain)](const QString& state) {
        if (bar)
            bar->SetPrinterState(state);
    });

    // The main timer and the idle work share pending_, and the timer, the close request and the
    // thread shutdown share threadList_. All of them must be given these same members, or one
    // would not see what another has noted.
    mainTimer_ = std::make_unique<TMainTimer>(settings_, static_cast<IMainTimerHost&>(*this),
                                              *parts_.workerThreads, threadList_, pending_, *parts_.clock);
    idleWork_ = std::make_unique<IdleWork>(pending_, static_cast<IIdleHost&>(*this));
    // Takes the reconciliation part of the main timer, so mainTimer_ has to be made before it and
    // must not be replaced while this object lives.
    reconciliation_ = std::make_unique<TAutomaticReconciliation>(
        mainTimer_->Reconciliation(), settings_.AllowCashCountWhenParkedOrdersExists,
        static_cast<IReconciliationHost&>(*this), *parts_.salesScreens, *parts_.settlement, *parts_.hardware,
        logger(), *parts_.clock);
    threadShutdown_ =
        std::make_unique<ThreadShutdown>(threadList_, panelInfo_, textLog_, logger(), parts_.pauseWithEvents);
    fraCurrentUser = new TfraCurrentUser(centralWidget(), &prompter());
    fraCurrentUser->setObjectName(QStringLiteral("fraCurrentUser"));
    fraCurrentUser->hide();
    // The back office facade is asked for on use and is null while there is no data module, which
    // lets the web login be made this early.
    webLogin_ =
        std::make_unique<CurrentUserWebLogin>(*fraCurrentUser, parts_.employee->CurrentIdentityItem(),
                                              [this] { return dataModule_ ? dataModule_->Api() : nullptr; });
    if (!parts_.browserEngine)
        parts_.browserEngine = std::make_unique<NoBrowserEngine>(prompter());
    // Made before the close request, which is given a reference to it. The chrome options are read
    // on use, because shopSettings() throws while no data module is set.
    browsers_ = std::make_unique<MainWindowBrowsers>(
        *parts_.browserEngine, [this] { return ChromeBrowserOptions::Read(*configuration_, shopSettings()); },
        [this] { return geometry(); });
    closeRequest_ = std::make_unique<CloseRequest>(*parts_.salesScreens, threadList_, *browsers_, prompter(),
                                                   logger(), settings_.AllowCashCountWhenParkedOrdersExists,
                                                   CloseRequest::Host{[this] { return ParkedOrderCount(); },
                                                                      parts_.pauseWithEvents,
                                                                      [this] { Clearthreads(); }});
    unhandledErrors_ = std::make_unique<UnhandledErrors>(
        logger(), [this] { return ReconciliationAutoMode(); },
        [](const QString& message) { TfraExceptionHandler::ShowError(message); });

    // The timers are only set up here. afterConnectChecks starts them once the shop database has
    // answered, and the one for new orders only when AutoNewOrder is on.
    timMain = new QTimer(this);
    timMain->setObjectName(QStringLiteral("timMain"));
    timMain->setInterval(mainTimerMs);
    connect(timMain, &QTimer::timeout, this, &TfrmMain::timMainTimer);
    timAutoNewOrder = new QTimer(this);
    timAutoNewOrder->setObjectName(QStringLiteral("timAutoNewOrder"));
    timAutoNewOrder->setInterval(autoNewOrderMs);
    connect(timAutoNewOrder, &QTimer::timeout, this, &TfrmMain::timAutoNewOrderTimer);
    // The work asked of an idle moment is looked at a few times a second.
    timIdle = new QTimer(this);
    timIdle->setInterval(idleCheckMs);
    connect(timIdle, &QTimer::timeout, this, &TfrmMain::ApplicationEvents1Idle);

    installEventFilter(new ShopInShopOrderReceiver(parts_.shopInShopPayment, this));

    // Set last, so that code reaching the window through the link finds it complete. The
    // destructor takes the link back.
    MainWindowLink::setWindow(this);
}

// Stops what could call into the window before its members go: first timers, then the worker
// threads, then the hooks held by the keyboard, the data module and the scanner. A normal close
// has done some of this already, so the steps must bear being repeated; removeKeyboardLock, for
// one, does nothing the second time.
TfrmMain::~TfrmMain()
{
    if (timMain)
        timMain->stop();
    if (fAutoLogoutTimer)
        fAutoLogoutTimer->stop();
    // A terminal driver that waits as it closes lets the event loop run while the members go.
    if (timIdle)
        timIdle->stop();
    // A window that goes without being closed still has its workers; they end while all they use is here.
    threadShutdown_->EndRemaining();
    // The frame watches the employee, which goes with the members, before Qt frees the child widgets.
    delete fraCurrentUser;
    fraCurrentUser = nullptr;
    MainWindowLink::setWindow(nullptr);
    // The keyboards were given bare pointers to configuration_ and keyboardLayouts_, which are
    // destroyed with this window. When DoAfterShow never got that far there is nothing to take
    // back.
    if (keyboardLayouts_)
        TfraTastaturFull::setDefaultServices(nullptr, nullptr);
    if (dataModule_)
        dataModule_->setExtraCardRegistration(nullptr);
    if (ISerialScanner* scanner = parts_.hardware->SerialScanner())
        scanner->SetBarcodeScanned({});
    // An exception that leaves a destructor ends the whole program, so a browser that fails to
    // close is only logged and the steps below still run.
    try {
        browsers_->CloseBrowser();
    } catch (const std::exception& error) {
        logger().LogError(error, QStringLiteral("FormDestroy"));
    }
    sideWindows_->Close();
    backupScheduler_.reset();
    removeKeyboardLock();
    journal_.reset();
    if (parts_.hardware) {
        parts_.hardware->SetJournal(nullptr);
        parts_.hardware->SetShopDatabase(nullptr);
    }
}

void TfrmMain::buildWindow()
{
    auto* pnlClient = new QWidget(this);
    pnlClient->setObjectName(QStringLiteral("pnlClient"));
    pnlClient->setAutoFillBackground(true);
    setCentralWidget(pnlClient);

    Image1 = new QLabel(pnlClient);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAlignment(Qt::AlignCenter);

    lblTimeAndInfo = new QLabel(pnlClient);
    lblTimeAndInfo->setObjectName(QStringLiteral("lblTimeAndInfo"));
    lblVersion = new QLabel(pnlClient);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblInventoryControl = new QLabel(ActionSwitches::InventoryControlCaption(), pnlClient);
    lblInventoryControl->setObjectName(QStringLiteral("lblInventoryControl"));
    lblInventoryControl->setAlignment(Qt::AlignCenter);
    lblInventoryControl->hide();

    pnlRight = new QWidget(pnlClient);
    pnlRight->setObjectName(QStringLiteral("pnlRight"));
    // Off until the start is through, so no sale can be begun from the panel on a half-started
    // till. afterConnectChecks turns it on, and so can the automatic new order.
    pnlRight->setEnabled(false);

    sbMain = new MainStatusBar(prompter(), this);
    setStatusBar(sbMain);
    resize(designedSize);
}

void TfrmMain::buildActions()
{
    actions_ = std::make_unique<MainWindowActions>(*this);
    // The fiscal rules have not seen the shop's settings yet. setUpFiscalRules asks them again
    // after the connection and then hides the quote action if they forbid it.
    actions_->Apply(ActionSwitches::Read(*configuration_, parts_.fiscalRules->QuotesAllowed()));
    // close() passes closeEvent and can be refused there. AppRestart does not ask the close
    // request.
    shutdownChoices_ = std::make_unique<ShutdownChoices>(
        *configuration_, prompter(), *parts_.power, [this] { close(); }, [this] { AppRestart(); });
    actions_->OnTriggered(QStringLiteral("actiEkspedere"),
                          [this] { runGuarded([this] { actiEkspedereExecute(); }); });
    actions_->OnTriggered(QStringLiteral("actiWebBrowser"),
                          [this] { runGuarded([this] { intranet().actiWebBrowserExecute(); }); });
    // The number is captured by value, so each action keeps its own from 1 to 5. A reference would
    // point at a loop variable that is gone when the button is pressed.
    for (int number = 1; number <= commandButtonCount; ++number)
        actions_->OnTriggered(ActionSwitches::CommandActionName(number), [this, number] {
            runGuarded([this, number] { commandButtons().Execute(number); });
        });
    actions_->OnTriggered(QStringLiteral("actiShutdownWindows"),
                          [this] { runGuarded([this] { shutdownChoices_->actiShutdownWindowsExecute(); }); });
    // panels_ is made after this method has run. The lambda reads it only when the action is
    // triggered, so buildPanels has to follow before the window is used.
    actions_->OnTriggered(QStringLiteral("actiShowFunctionGroups"),
                          [this] { panels_->FunctionGroups().Show(); });
    actions_->OnTriggered(QStringLiteral("actiHideFunctionGroups"),
                          [this] { panels_->FunctionGroups().Hide(); });
    actions_->OnTriggered(QStringLiteral("actiKasseUttak"),
                          [this] { runGuarded([this] { actiKasseUttakExecute(); }); });
    bindActionHandlers();
}

// What the handlers reach through the data module, which exists only once the shop database is connected.
struct TfrmMain::ActionHandlerServices
{
    ActionHandlerServices(TdmMainForm& dataModule, const db::DatabaseBackup& backup,
                          const std::function<ActionHandlerHost(ActionHandlerServices&)>& host,
                          NeighbourWindows windows)
        : backOffice(dataModule)
        , maintenance(dataModule, backup)
        , connection(dataModule)
        , handlers(host(*this), std::move(windows))
    {}

    // These three must stay declared before handlers. Members are built in the order of their
    // declaration, and the host function called for handlers takes references to the three through
    // *this.
    DataModuleBackOffice backOffice;
    DataModuleMaintenance maintenance;
    DataModuleConnectionSwitch connection;
    MainWindowActionHandlers handlers;
};

void TfrmMain::bindActionHandlers()
{
    // Connecting the actions touches no database, because the handlers are looked up when an
    // action runs. A missing data module then throws inside runGuarded and is reported like other
    // errors.
    for (const QString& name : MainWindowActionHandlers::Actions())
        actions_->OnTriggered(
            name, [this, name] { runGuarded([this, name] { actionHandlers().handlers.Run(name); }); });
    actions_->OnTriggered(QStringLiteral("actiUnPark"),
                          [this] { runGuarded([this] { actiUnParkExecute(); }); });
    actions_->OnTriggered(QStringLiteral("actiFindCustomer"),
                          [this] { runGuarded([this] { actiFindCustomerExecute(); }); });
    actions_->OnTriggered(QStringLiteral("actiLumoraInternetOrderPayment"),
                          [this] { runGuarded([this] { actiLumoraInternetOrderPaymentExecute(); }); });
}

// Builds the handlers and the neighbour windows on first use and keeps them for the life of the
// window. dataModule() comes before anything is made, so a call without a data module throws and
// leaves nothing behind, and the next call starts afresh.
TfrmMain::ActionHandlerServices& TfrmMain::actionHandlers()
{
    if (actionHandlers_)
        return *actionHandlers_;
    TdmMainForm& dm = dataModule();
    // The result is not used, but the call makes parkedOrders_, which the host lambda below
    // dereferences.
    salesOpener(); // the parked receipts are counted on its connection
    // The handlers and the backup scheduler are given this same object. Whichever is set up first
    // makes it, and it must not be replaced afterwards.
    if (!databaseBackup_)
        databaseBackup_ = std::make_unique<db::DatabaseBackup>();
    auto host = [this](ActionHandlerServices& services) {
        return ActionHandlerHost{static_cast<IMainWindowServices&>(*this),
                                 static_cast<IMainWindowState&>(*this),
                                 *parts_.hardware,
                                 *parkedOrders_,
                                 *configuration_,
                                 shopSettings(),
                                 services.backOffice,
                                 services.maintenance,
                                 services.connection,
                                 prompter(),
                                 [this] { return parts_.employee->CurrentIdentityItem().An_Id(); },
                                 SettlementFollowUp{[this] { WorkOutCashLess(); },
                                                    [this] { dataModule().aqryInnstillinger().Refresh(); },
                                                    [this](bool on) { SetInventoryControlMode(on ? 1 : 0); }},
                                 [this] { return parts_.fiscalRules->QuotesAllowed(); },
                                 ProgramFolder::path(),
                                 programVersionOnly_};
    };
    NeighbourWindows windows = NeighbourWindows::Unavailable(
        prompter(), [this] { actiSystemInformasjonExecute(); }, configuredBankTerminal(*configuration_));
    if (parts_.settlementWindows)
        windows.settlement = parts_.settlementWindows(std::move(windows.settlement));
    if (parts_.paymentWindows)
        windows.payment = parts_.paymentWindows(std::move(windows.payment));
    if (parts_.orderWindows)
        windows.orders = parts_.orderWindows(std::move(windows.orders));
    if (parts_.returnsWindows)
        windows.returns = parts_.returnsWindows(std::move(windows.returns));
    if (parts_.customerWindows)
        windows.customers = parts_.customerWindows(std::move(windows.customers));
    if (parts_.fiscalWindows)
        windows.fiscal = parts_.fiscalWindows(std::move(windows.fiscal));
    if (parts_.tillDevices)
        windows.devices = parts_.tillDevices(std::move(windows.devices));
    if (parts_.staffWindows)
        windows.staff = parts_.staffWindows(std::move(windows.staff));
    if (parts_.messagingWindows)
        windows.messaging = parts_.messagingWindows(std::move(windows.messaging));
    if (parts_.goodsReceiptWindows)
        windows.goodsReceipt = parts_.goodsReceiptWindows(std::move(windows.goodsReceipt),
                                                          [this] { return salesScreenContext(); });
    // Builds on the returns group as returnsWindows left it, so this step must stay after that
    // one; the other way round, returnsWindows would be handed the group with the complaints
    // already in it.
    if (parts_.complaintWindows)
        windows.returns =
            parts_.complaintWindows(std::move(windows.returns), [this] { return salesScreenContext(); });
    if (parts_.stockWindows)
        windows.stock =
            parts_.stockWindows(std::move(windows.stock), [this] { return salesScreenContext(); });
    if (parts_.saleLookupWindows)
        windows.sales =
            parts_.saleLookupWindows(std::move(windows.sales), [this] { return salesScreenContext(); });
    actionHandlers_ = std::make_unique<ActionHandlerServices>(dm, *databaseBackup_, host, std::move(windows));
    return *actionHandlers_;
}

void TfrmMain::actiUnParkExecute()
{
    if (!unPark_)
        unPark_ = std::make_unique<UnParkAction>(
            *parts_.salesScreenHost, static_cast<IMainWindowServices&>(*this), *parts_.parkedSales);
    unPark_->actiUnParkExecute();
}

void TfrmMain::actiFindCustomerExecute()
{
    // Made on the first use rather than in the constructor, because salesOpener() needs the data
    // module. Later calls use the same object again.
    if (!findCustomer_)
        findCustomer_ =
            std::make_unique<FindCustomerAction>(salesOpener(), static_cast<IMainWindowServices&>(*this),
                                                 *parts_.customerSearch, prompter(), parts_.pauseWithEvents);
    findCustomer_->actiFindCustomerExecute();
}

void TfrmMain::actiLumoraInternetOrderPaymentExecute()
{
    // The availability of the back office is passed as a function, so it is asked for anew and not
    // fixed at the first press. The employee is likewise handed over at each call and not kept
    // from the first.
    if (!orderPayment_)
        orderPayment_ = std::make_unique<OrderPaymentAction>(
            salesOpener(), static_cast<IMainWindowServices&>(*this), static_cast<IMainFormEnabling&>(*this),
            *parts_.customerOrderChooser, shopSettings(),
            [this] { return dataModule().IsLumoraApiAvailable(); });
    orderPayment_->actiLumoraInternetOrderPaymentExecute(&parts_.employee->CurrentIdentityItem());
}

IQuoteEditor* TfrmMain::NewQuote(const QString& An_Id, const QString& An_Navn)
{
    return QuoteOpener(*parts_.quoteEditors, *parts_.clock).NewQuote(An_Id, An_Navn);
}

IEmployeeWindow* TfrmMain::GetVarebestilling()
{
    return actionHandlers().handlers.Documents().GetVarebestilling();
}

IHandheldLink* TfrmMain::frmActiveSync()
{
    return sideWindows_->Windows().ActiveSync();
}

IHandheldConnectionFactory& TfrmMain::HandheldConnections()
{
    return sideWindows_->Windows().HandheldConnections();
}

IComplaintWindow* TfrmMain::GetReklamasjon(ISalesScreen* AfrmOrdre, bool AllowCreateNew)
{
    return actionHandlers().handlers.Complaints().GetReklamasjon(AfrmOrdre, AllowCreateNew);
}

void TfrmMain::HandleSerialScannedCode()
{
    scannerRouting_->HandleSerialScannedCode();
}

void TfrmMain::SetTimeClockButtonVisible(bool visible)
{
    // The button is found by its object name, so renaming it would make this call do nothing. It
    // also does nothing while no such button exists.
    if (auto* button = findChild<QWidget*>(QStringLiteral("btnTimereg")))
        button->setVisible(visible);
}

bool TfrmMain::StartScreenShown() const
{
    return isActiveWindow() && pnlRight->isVisible() && !panels_->FunctionGroups().IsShown();
}

void TfrmMain::buildPanels()
{
    panels_ = std::make_unique<StartScreenPanels>(
        StartScreenPanels::Controls{*this, *centralWidget(), *pnlRight, *Image1, *lblInventoryControl,
                                    *lblTimeAndInfo, *lblVersion},
        *actions_, *configuration_, customApplicationMainImage_,
        [this](const QString& anId, const QString& caption) {
            // runGuarded calls its work before it returns, so the inner lambda may hold the id and
            // the caption by reference. The connected function around it could not do so.
            runGuarded([&] { NewOrder(anId, caption, false, false, false); });
        });
}

void TfrmMain::FormResize()
{
    // The window is already resized in buildWindow, before there are panels to lay out.
    if (panels_)
        panels_->Layout();
}

void TfrmMain::buildClerkButtons()
{
    panels_->BuildClerkButtons(dataModule().adoMain(), ActionEnabled(QStringLiteral("actiEkspedere")));
}

const QStringList& TfrmMain::AnsattLoginList() const
{
    return panels_->AnsattLoginList();
}

// Keeps exceptions from travelling out through Qt's signal delivery, which is not made for them.
// EAbort must be caught before std::exception, or a quiet stop would be reported as an error. What
// does not derive from std::exception still passes through.
void TfrmMain::runGuarded(const std::function<void()>& work)
{
    try {
        work();
    } catch (const EAbort&) {
        // Already told.
    } catch (const std::exception& error) {
        ApplicationEvents1Exception(error);
    }
}

void TfrmMain::loadPictures()
{
    const QString mainImage = fromProgramFolder(configuration_->ReadString(
        QStringLiteral("Undocumented"), QStringLiteral("ApplicationMainImage"), QString()));
    QPixmap picture;
    // The flag is set only when the picture has really been loaded. A wrong path or an unreadable
    // file thus leaves the window as if no image had been named, also for the panels and
    // PlaceWindow, which go by the flag.
    if (!mainImage.isEmpty() && QFileInfo(mainImage).isFile() && picture.load(mainImage)) {
        Image1->setPixmap(picture);
        customApplicationMainImage_ = true;
    }
    const QString logoFile = fromProgramFolder(
        configuration_->ReadString(general, QStringLiteral("CustomerLogoFileName"), QString()));
    QPixmap logo;
    if (!logoFile.isEmpty() && QFileInfo(logoFile).isFile() && logo.load(logoFile)) {
        imgCustomerLogo = new QLabel(centralWidget());
        imgCustomerLogo->setObjectName(QStringLiteral("imgCustomerLogo"));
        imgCustomerLogo->setPixmap(logo);
        // With an own main image the logo is not moved. Otherwise its place goes in whole steps: a
        // horizontal scale of 1.25 rounds to 1 and gives 345, while 1.5 and 2.5 both round to 2
        // and give 690. A scale of 0.5 rounds to 0 and puts it at the edge.
        if (!customApplicationMainImage_) {
            // Each scale rounded to a whole number first, halves to the even one.
            imgCustomerLogo->move(345 * int(std::nearbyint(HorizontalScale())),
                                  200 * int(std::nearbyint(VerticalScale())));
        }
    }
}

void TfrmMain::readVersion()
{
    // A version that cannot be read is no reason to stop: it becomes empty and the label shows
    // "Versjon" alone. This runs in the constructor, before SetDataModule passes the value on.
    try {
        programVersionOnly_ = TVerInfoRes(QCoreApplication::applicationFilePath()).FileVersion();
    } catch (const std::exception&) {
        programVersionOnly_.clear();
    }
    programVersion_ = programVersionOnly_;
    lblVersion->setText(QStringLiteral("Versjon %1").arg(programVersion_));
}

void TfrmMain::SetDataModule(TdmMainForm* dataModule)
{
    // The pointer is not owned. Since the destructor still calls through it, an owner that frees
    // the data module earlier must first pass null here. The fiscal rules handed over below stay
    // the property of this window.
    dataModule_ = dataModule;
    if (dataModule_) {
        dataModule_->setProgramVersion(programVersionOnly_);
        dataModule_->setCertificationSetup(parts_.fiscalRules.get());
        dataModule_->setLogger(logger());
    }
}

void TfrmMain::SetStartOptions(const StartOptions& options)
{
    options_ = options;
}

void TfrmMain::PlaceWindow(const QSize& screen)
{
    const MainWindowGeometry geometry = MainWindowGeometry::From(*configuration_, size(), screen);
    move(0, 0);
    resize(geometry.size);
    // Stretching needs both the geometry's wish for it and an image named in the ini file. Without
    // such an image the label's contents are not scaled.
    Image1->setScaledContents(geometry.stretchBackground && customApplicationMainImage_);
}

TdmMainForm& TfrmMain::dataModule()
{
    // Callers can use the result without a null test. That the data module is set does not mean it
    // is connected; DoAfterShow sees to that with ConnectToDB.
    if (!dataModule_)
        throw Exception(QStringLiteral("Databasen er ikke tilkoblet"));
    return *dataModule_;
}

Prompter& TfrmMain::prompter()
{
    return parts_.prompter ? *parts_.prompter : WidgetPrompter::instance();
}

TLogger& TfrmMain::logger()
{
    return parts_.logger ? *parts_.logger : Logger();
}

// Connects the till and brings up what needs the shop database; SetDataModule must have been
// called. The order carries the dependencies: the connection, the journal on it, the hardware with
// both, the fiscal rules with the hardware, then the login and the logout rule. The timers and
// worker threads start last, in afterConnectChecks.
void TfrmMain::DoAfterShow()
{
    TdmMainForm& dm = dataModule();
    if (!dm.ConnectToDB())
        throw EAbort(); // the data module has told why
    db::Connection& connection = dm.adoMain();
    // Every window's on-screen keyboard takes its layout name from the ini file and its keys from the shop
    // database.
    keyboardLayouts_ = std::make_unique<KeyboardLayoutDbSource>(connection);
    TfraTastaturFull::setDefaultServices(configuration_.get(), keyboardLayouts_.get());

    // A query that fails counts as no foreign currency, so the start goes on without it.
    try {
        foreignCurrencyInUse_ = Functions::HasForeignCurrencyBetalingform(connection);
    } catch (const std::exception&) {
        foreignCurrencyInUse_ = false;
    }

    journal_ = std::make_unique<TLogg>(connection, logger());
    extraCardRegistration_ = std::make_unique<ExtraCardRegistrationWindow>(
        *configuration_, connection, prompter(), [this] { return loginServices(); }, this);
    dm.setExtraCardRegistration(extraCardRegistration_.get());
    // Has to wait for journal_, because the lock writes its unlocking there.
    installKeyboardLock();
    // The start entry is written before the level from the ini file is applied to the journal.
    journal_->PosStart(QStringLiteral("Start"));
    journal_->setLogLevel(
        configuration_->ReadInteger(QStringLiteral("Debug"), QStringLiteral("LogLevel"), 1));

    parts_.hardware->SetShopDatabase(&connection);
    parts_.hardware->SetJournal(journal_.get());
    parts_.fiscalRules->SetHardware(parts_.hardware.get());
    // The ports must be known to the hardware before OpenDevices runs. The scanner is asked for
    // after it.
    openSerialPorts();
    parts_.hardware->OpenDevices(
        {configuration_->ReadString(QStringLiteral("Printer"), QStringLiteral("CutPaperOnThisText"),
                                    QString()),
         configuration_->ReadInteger(QStringLiteral("Printer"),
                                     QStringLiteral("CutPaperOnThisTextBlankLinesBefore"), 0),
         configuration_->ReadInteger(QStringLiteral("Printer"),
                                     QStringLiteral("CutPaperOnThisTextBlankLinesAfter"), 0)},
        configuration_->ReadBool(QStringLiteral("Debug"), QStringLiteral("DisplayVirtualReceiptPrinter"),
                                 false));
    if (configuration_->ReadBool(QStringLiteral("AdvertDisplay"), QStringLiteral("Active"), false))
        parts_.hardware->OpenAdvertDisplay();
    // No serial scanner gives null, and both steps are then left out. The callback holds this
    // window, so the destructor puts an empty one in its place.
    if (ISerialScanner* scanner = parts_.hardware->SerialScanner()) {
        scannerRouting_->SetScanner(scanner);
        scanner->SetBarcodeScanned([this] { HandleSerialScannedCode(); });
    }

    // Comes after SetHardware. It also makes settingsRow_ through shopSettings(), and
    // salesScreenContext refuses to work until that row is there.
    setUpFiscalRules();

    parts_.employee->IdentityCache().SetSecondsToLive(
        configuration_->ReadInteger(QStringLiteral("IdentityCache"), QStringLiteral("SecondsToLive"), -1));
    loginServices_->BindIdentity(dm.Api());
    placeCurrentUserFrame();
    // Without a time in use neither the rule nor its timer is made, so both pointers must be
    // tested where they are used.
    if (AutoLogoutRule::IsUsed(settings_.AutoLogoutMilliSeconds)) {
        autoLogout_ = std::make_unique<AutoLogoutRule>(settings_.AutoLogoutMilliSeconds, *parts_.employee,
                                                       *parts_.clock);
        fAutoLogoutTimer = new QTimer(this);
        fAutoLogoutTimer->setObjectName(QStringLiteral("fAutoLogoutTimer"));
        fAutoLogoutTimer->setInterval(autoLogoutMs);
        connect(fAutoLogoutTimer, &QTimer::timeout, this, &TfrmMain::AutoLogoutTick);
        fAutoLogoutTimer->start();
    }
    fStravikRetail = TStravikRetail::Create(*configuration_, shopSettings(), *browsers_, *webLogin_,
                                            parts_.employee->CurrentIdentityItem());
    SetCashLess(CashLessMode::WorkOut(*configuration_, connection));

    activeSurveyCount_ = 0;
    // Surveys are on unless the ini file says otherwise. The rows of the answer are counted, and a
    // query that fails is logged and leaves the count at 0.
    if (configuration_->ReadBool(QStringLiteral("Survey"), QStringLiteral("Enabled"), true)) {
        try {
            activeSurveyCount_ =
                connection.query(QStringLiteral("SELECT US_ID FROM UNDERSOKELSE WHERE US_AKTIV = 1")).size();
        } catch (const std::exception& error) {
            logger().LogError(error, QStringLiteral("SetActiveSurveyCount"));
        }
    }

    signaturePrintWidth_ =
        configuration_->ReadInteger(QStringLiteral("Printer"), QStringLiteral("SignaturePrintWidth"), 0);
    // The display's test line: every column of the first line lit, the second blank.
    parts_.hardware->DisplayText(QStringLiteral("12345678901234567890"), QString());

    // From here a failure ends the program: it is logged, shown unless it is an EAbort, and then
    // the program is asked to terminate. Steps in afterConnectChecks that may fail without this
    // result catch their errors themselves.
    try {
        afterConnectChecks();
    } catch (const std::exception& error) {
        logger().LogError(error, QStringLiteral("DoAfterShow"));
        if (!dynamic_cast<const EAbort*>(&error)) {
            // A message box that fails must not keep terminate below from being called.
            try {
                prompter().showMessage(textOf(error), TMsgDlgType::mtConfirmation);
            } catch (...) {
            }
        }
        if (parts_.terminate)
            parts_.terminate();
    }
}

void TfrmMain::setUpFiscalRules()
{
    parts_.fiscalRules->SetUp(shopSettings());
    if (parts_.fiscalRules->QuotesAllowed())
        return;
    // The states are a copy, which takes effect only through Apply. When the quote action is
    // hidden already, the method leaves before that call.
    ActionStates states = actions_->States();
    ActionState& quotes = states[QStringLiteral("actiTilbud")];
    if (!quotes.visible)
        return;
    quotes.visible = false;
    actions_->Apply(states);
}

void TfrmMain::openSideWindows()
{
    const MifareCardSetting mifare{
        &dataModule().adoMain(), [this]() -> IMifareCardSale* {
            const QList<ISalesScreen*> screens = parts_.salesScreenHost->SalesScreens();
            // A sales screen that cannot take a card counts as none.
            return screens.isEmpty() ? nullptr : dynamic_cast<IMifareCardSale*>(screens.first());
        }};
    sideWindows_->OpenSideWindows(parts_.hardware->VirtualReceiptPrinterText(), mifare);
}

void TfrmMain::createMessagePanel()
{
    try {
        if (TfraInstantMessageDisplay* display = sideWindows_->Messages().CreateOnce(
                centralWidget(), customApplicationMainImage_, HorizontalScale(), VerticalScale()))
            display->SetMessageSource(&dataModule().adoMain(), parts_.clock);
    } catch (const std::exception&) {
        // The till works without its message panel.
    }
}

void TfrmMain::openSerialPorts()
{
    const QString hardwareKey = QStringLiteral("\\Software\\Stravik\\LumoraPos\\Hardware\\");
    // A device without a port gets COM0 written to the registry, so the entry is there to be
    // changed. When the key cannot be opened or the registry throws, COM0 is used for this run
    // only.
    const auto port = [this, &hardwareKey](const QString& device) {
        try {
            if (!TheRegistry.OpenKey(hardwareKey + device, true))
                return QStringLiteral("COM0");
            if (!TheRegistry.ValueExists(QStringLiteral("Port")))
                TheRegistry.WriteString(QStringLiteral("Port"), QStringLiteral("COM0"));
            const QString value = TheRegistry.ReadString(QStringLiteral("Port"));
            TheRegistry.CloseKey();
            return value;
        } catch (const std::exception&) {
            return QStringLiteral("COM0");
        }
    };
    parts_.hardware->SetSerialPorts({port(QStringLiteral("Printer")), port(QStringLiteral("CustomerDisplay")),
                                     port(QStringLiteral("Printer2"))});
}

// The second half of the start, whose exceptions DoAfterShow turns into the end of the program.
// What the clerk may ask to clear away comes first, then the devices and timers, then the screen,
// and last the threads and the idle work.
void TfrmMain::afterConnectChecks()
{
    TdmMainForm& dm = dataModule();
    if (!dm.ConnectToDB())
        throw Exception(
            QStringLiteral("Ta kontakt med brukerstøtte for å finne ut hvorfor serveren ikke kjører"));
    db::Connection& connection = dm.adoMain();

    // Stands before the timers, the terminal and the threads. A confirmed reset leaves by an
    // exception, so nothing below runs on the emptied database; a refused one lets the start go
    // on.
    if (options_.ResetDB)
        resetDatabase();
    if (options_.RemoveFiles)
        removeOldFiles();

    TMyQuery& settingsRow = dm.aqryInnstillinger();
    const QString department = settingsRow.FieldByName(QStringLiteral("IN_AVDNR")).toString().trimmed();
    const QString till = settingsRow.FieldByName(QStringLiteral("IN_KASSENR")).toString().trimmed();
    // The till's place in the shop goes into the file name: department "01" and till "02" turn
    // "kurs%s.txt" into "kurs0102.txt". A name without "%s" is used as it stands.
    mainTimer_->SetUpdateCurrency(
        configuration_->ReadTime(general, QStringLiteral("UpdateCurrencyTime"), QTime()),
        formatWithOneText(
            configuration_->ReadString(general, QStringLiteral("UpdateCurrencyFileName"), QString()),
            department + till));

    parts_.hardware->ClearDisplay();
    timMain->start();
    if (settings_.AutoNewOrder)
        timAutoNewOrder->start();

    // A card terminal that is off does not keep the till closed: cash sales go on, and the next card
    // payment tries the terminal again.
    if (const int result = parts_.hardware->OpenBankTerminal(); result != 1)
        prompter().showMessage(QStringLiteral("Klarte ikke å åpne bankterminalen. Feilkode %1").arg(result),
                               TMsgDlgType::mtError);
    checkSigningKey();

    // An empty mask in the settings row leaves vaIdMask_ with the value it had.
    if (const QString mask = settingsRow.FieldByName(QStringLiteral("IN_VA_ID_MASK")).toString().trimmed();
        !mask.isEmpty())
        vaIdMask_ = mask;
    parts_.hardware->DisplayWelcomeText();
    multipleVatRatesExists_ = Functions::HasMultipleVatRates(connection);

    scheduleBackups();

    pnlRight->setEnabled(true);
    // The button for parked receipts is shown only when there are some. Sales screens get a
    // function in their context that sets the same state later on.
    ActionStates states = actions_->States();
    states[QStringLiteral("actiUnPark")].visible = ParkedOrderCount() > 0;
    actions_->Apply(states);
    if (settings_.DisplayClerkButtons)
        buildClerkButtons();
    openSideWindows();
    // A null or a text that is no number becomes 0 here, which is the mode switched off.
    SetInventoryControlMode(settingsRow.FieldByName(QStringLiteral("IN_VARETELLING_MODUS")).toInt());
    parts_.hardware->ShowDefaultAdvert(department);

    startLongRunningThreads();
    createMessagePanel();

    // The start goes on when this fails. Without the inner catch the error would reach DoAfterShow
    // and end the program.
    try {
        dm.LoadIniFileToBinaryObjectTable();
    } catch (const std::exception& error) {
        logger().LogError(error, QStringLiteral("LoadIniFileToBinaryObjectTable"));
    }
    if (configuration_->ReadBool(QStringLiteral("Bankterminal"), QStringLiteral("LineTestOnStartup"), false))
        lineTest();
    multipleDatabaseSupport_ =
        configuration_->ReadBool(QStringLiteral("Timelog"), QStringLiteral("MultipleDatabaseSupport"), false);
    // The layout is worked out now, so that FormResize places the panels by the sizes the window
    // really has.
    if (QLayout* windowLayout = layout())
        windowLayout->activate();
    FormResize();
    activationTrace_ = WindowActivationTrace::Install(settings_.LogLevel, logger(), this);
    // Started last, because the idle work can restart Windows or run an upgrade through its host
    // methods, and that should not happen in the middle of the start.
    timIdle->start();
}

void TfrmMain::checkSigningKey()
{
    if (!parts_.checkSigningKey)
        return;
    // Told at once, so the key is put in place before the first sale; the sale refuses payment without it.
    try {
        parts_.checkSigningKey();
    } catch (const Exception& error) {
        // A failed check is told and the start goes on. Only the program's own Exception is
        // caught; other errors go on to DoAfterShow and end the program.
        logger().LogError(error, QStringLiteral("CheckSigningKey"));
        prompter().showMessage(error.message(), TMsgDlgType::mtError);
    }
}

void TfrmMain::resetDatabase()
{
    if (!prompter().confirm(QStringLiteral("Nullstille database"),
                            QStringLiteral("Skal alle data (bonger osv.) slettes?")))
        return;
    TdmMainForm& dm = dataModule();
    db::Connection& connection = dm.adoMain();
    // A copy of what is about to go, so a reset by mistake can be undone.
    db::BackupPlan plan;
    plan.setName = QStringLiteral("Før nullstilling av %1").arg(db::GetDatabaseName(connection));
    // completeBaseName drops folders and the last suffix, so a database called C:/Data/Butikk.mdf
    // gives a file starting with Butikk_resetdb_. The time down to the second keeps a later copy
    // from taking the name of an earlier one.
    plan.file =
        ProgramFolder::filePath(QStringLiteral("%1_resetdb_%2.bak")
                                    .arg(QFileInfo(db::GetDatabaseName(connection)).completeBaseName(),
                                         parts_.clock->now().toString(QStringLiteral("yyyyMMdd_HHmmss"))));
    // An exception from the copy leaves the method here, so the reset below is not reached without
    // a written backup.
    db::DatabaseBackup().write(plan, connection.dataLink());
    logger().LogInformation(QStringLiteral("The database was saved to {BackupFile} before the reset"),
                            {plan.file});
    routines::ResetDB(connection);
    // Success is told by an exception too: DoAfterShow shows this text and ends the program. A
    // plain return would let the start go on with the emptied database.
    throw Exception(QStringLiteral("Databasen er nullstilt. Start LumoraPOS på nytt."));
}

void TfrmMain::removeOldFiles()
{
    if (!prompter().confirm(QStringLiteral("Slette filer"),
                            QStringLiteral("Vil du slette gamle bong filer osv. som er eldre enn 1 år?)")))
        return;
    // In each of these folders only names that match *.txt are considered. The age of 365 days is
    // counted from the clock of the parts, not from the system's directly.
    for (const char* folder : {"Receipt", "Bank", "Creditslip", "Returnslip", "Attachment", "Log", "Z", "X"})
        Functions::DeleteFilesOlderThan(
            ProgramFolder::filePath(QString::fromLatin1(folder) + QLatin1Char('/')), QStringLiteral("*.txt"),
            true, daysToKeepFiles, *parts_.clock);
}

void TfrmMain::scheduleBackups()
{
    db::Connection& connection = dataModule().adoMain();
    backupJobs_ =
        std::make_unique<db::BackupJobStore>(ProgramFolder::filePath(QStringLiteral("BackupJobs.json")));
    // The action handlers may already hold the one made for them.
    if (!databaseBackup_)
        databaseBackup_ = std::make_unique<db::DatabaseBackup>();
    // Load is a request that holds once: 1 has the schedule built from the ini file, and the flag
    // goes back to 0 only when that is done. If a step throws, it stays 1 and the next start tries
    // again.
    if (configuration_->ReadInteger(QStringLiteral("Backup"), QStringLiteral("Load"), 0) == 1) {
        const QString folder = Functions::ExpandTwinComputer(
            configuration_->ReadString(QStringLiteral("Backup"), QStringLiteral("BackupPath"),
                                       QStringLiteral("c:\\")),
            prompter());
        db::SetSQLAgentBackupFolder(folder, prompter(), *parts_.services);
        db::CreateJobSchedule(1, *configuration_, connection, *backupJobs_, prompter(), *parts_.clock);
        configuration_->WriteInteger(QStringLiteral("Backup"), QStringLiteral("Load"), 0);
    }
    // The second job follows the same rule with a flag of its own, but sets no folder for the SQL
    // Agent. The two can be asked for separately or in the same start.
    if (configuration_->ReadInteger(QStringLiteral("Backup2"), QStringLiteral("Load"), 0) == 1) {
        db::CreateJobSchedule(2, *configuration_, connection, *backupJobs_, prompter(), *parts_.clock);
        configuration_->WriteInteger(QStringLiteral("Backup2"), QStringLiteral("Load"), 0);
    }
    // The scheduler works on the store and the backup made above, so both have to exist before it,
    // whether or not a new schedule was loaded in this start.
    backupScheduler_ = std::make_unique<db::BackupScheduler>(*backupJobs_, *databaseBackup_,
                                                             connection.dataLink(), logger(), *parts_.clock);
    timBackup = new QTimer(this);
    timBackup->setObjectName(QStringLiteral("timBackup"));
    timBackup->setInterval(backupCheckMs);
    connect(timBackup, &QTimer::timeout, this, [this] { backupScheduler_->tick(); });
    timBackup->start();
}

void TfrmMain::startLongRunningThreads()
{
    TdmMainForm& dm = dataModule();
    // Placed before the test for the back office, since the item needs only the shop database and
    // is shown on tills without a facade too. The test of waitingIndicator_ keeps a second call
    // from adding another item.
    if (parts_.waitingBookings && !waitingIndicator_) {
        waitingIndicator_ = new LumoraWaitingIndicator(
            parts_.waitingBookings(dm.adoMain()),
            [this] {
                // Whether someone is logged in is read again after the login action, so a login
                // that was given up answers false and the decision is not carried out.
                if (!fraCurrentUser->IsLoggedIn())
                    fraCurrentUser->actiLogin->trigger();
                return fraCurrentUser->IsLoggedIn();
            },
            sbMain);
        sbMain->addPermanentWidget(waitingIndicator_);
        waitingIndicator_->Refresh();
    }
    // Both worker threads talk to the back office, so without a facade neither is started.
    if (!dm.Api())
        return;
    const db::DataLink link = dm.adoMain().dataLink();
    // Each thread reports its end through SyncThreadDone, which clears the matching pointer. The
    // threads are handed the data link, not the window's open connection.
    const auto threadDone = [this](IWorkerThread& thread) { SyncThreadDone(thread); };
    if (configuration_->ReadBool(general, QStringLiteral("LiveStockUpdate"), false)) {
        TMyQuery& settingsRow = dm.aqryInnstillinger();
        const UploadThreadTill till{settingsRow.FieldByName(QStringLiteral("IN_KASSENR")).toString(),
                                    settingsRow.FieldByName(QStringLiteral("IN_AVDNR")).toString().trimmed()};
        posToLumoraThread_ = parts_.workerThreads->StartUploadThread(
            threadList_, link,
            configuration_->ReadInteger(general, QStringLiteral("LiveStockUpdateCheckSeconds"), 60),
            *dm.Api(), till, threadDone);
    }
    lumoraApiThread_ = parts_.workerThreads->StartApiThread(
        threadList_, link,
        configuration_->ReadInteger(QStringLiteral("LumoraApi"), QStringLiteral("CheckIntervalSeconds"), 60),
        *dm.Api(), threadDone, [this](int openOrders, const QDateTime& newestOrder) {
            ClickAndCollectInfo(openOrders, newestOrder);
        });
}

void TfrmMain::lineTest()
{
    if (!parts_.hardware->BankTerminalLineFails())
        return;
    // A yes restarts the whole program, which then opens the terminal and tests the line again.
    // Any other answer lets the till go on with the line down.
    if (prompter().confirm(QStringLiteral("Linjefeil"),
                           QStringLiteral("Linjefeil på bankterminalen. Prøve igjen?"), mrNo))
        AppRestart();
}

void TfrmMain::installKeyboardLock()
{
    // An earlier lock is taken off first, so there are never two filters. On qApp the filter sees
    // the events of all windows, not only of this one.
    removeKeyboardLock();
    keyboardLock_ = std::make_unique<KeyboardLock>(KeyboardLock::UnlockSequence(*configuration_),
                                                   KeyboardLock::JournalUnlock(*journal_));
    qApp->installEventFilter(keyboardLock_.get());
}

void TfrmMain::removeKeyboardLock()
{
    if (keyboardLock_)
        qApp->removeEventFilter(keyboardLock_.get());
    keyboardLock_.reset();
}

const QuerySettingsRow& TfrmMain::shopSettings()
{
    // Made on first use, since it needs the data module, and kept so that references given out
    // stay valid. That it exists is also what salesScreenContext takes as the sign that the shop's
    // settings are there.
    if (!settingsRow_)
        settingsRow_ = std::make_unique<QuerySettingsRow>(dataModule().aqryInnstillinger());
    return *settingsRow_;
}

IntranetEntry& TfrmMain::intranet()
{
    if (!intranet_)
        intranet_ = std::make_unique<IntranetEntry>(*configuration_, shopSettings(), *browsers_, *webLogin_,
                                                    textLog_);
    return *intranet_;
}

CommandButtonRunner& TfrmMain::commandButtons()
{
    if (!commandButtons_)
        commandButtons_ = std::make_unique<CommandButtonRunner>(*configuration_, shopSettings(), *browsers_,
                                                                *webLogin_, intranet(), *parts_.launcher);
    return *commandButtons_;
}

void TfrmMain::placeCurrentUserFrame()
{
    fraCurrentUser->SetCurrentIdentityItem(&parts_.employee->CurrentIdentityItem());
    // A factory instead of a finished window: each login builds its services anew and so gets the
    // journal and the scanner as they are then. It is set before Initialize, so the frame is
    // complete when that runs.
    fraCurrentUser->SetLoginWindowFactory(
        [this](QWidget* owner) { return std::make_unique<TfrmLogin>(loginServices(), owner); });
    fraCurrentUser->Initialize();
    fraCurrentUser->move(
        configuration_->ReadInteger(QStringLiteral("CurrentUser"), QStringLiteral("Left"), 10),
        configuration_->ReadInteger(QStringLiteral("CurrentUser"), QStringLiteral("Top"), 80));
    // The frame stays hidden unless users log in through the back office. It exists all the same,
    // because the web login and the waiting bookings use it.
    fraCurrentUser->setVisible(
        configuration_->ReadBool(general, QStringLiteral("AuthenticateUserThroughApi"), false));
}

SalesOpener& TfrmMain::salesOpener()
{
    // The parked orders and the opener are made together, in this order, since the opener gets a
    // reference to the first. The test of salesOpener_ thus answers for both.
    if (!salesOpener_) {
        TdmMainForm& dm = dataModule();
        parkedOrders_ = std::make_unique<ShopParkedOrders>(dm.adoMain());
        salesOpener_ = std::make_unique<SalesOpener>(
            *parts_.salesScreenHost, static_cast<IMainWindowServices&>(*this), *parts_.fiscalRules,
            *parkedOrders_, shopSettings(), *configuration_, prompter(), *parts_.clock);
    }
    return *salesOpener_;
}

ISalesScreen* TfrmMain::NewOrder(const QString& An_Id, const QString& An_Navn, bool Hidden,
                                 bool DoNotAssignOrderNo, bool LumoraInternetOrderPaymentMode)
{
    return salesOpener().NewOrder(An_Id, An_Navn, Hidden, DoNotAssignOrderNo, LumoraInternetOrderPaymentMode);
}

ISalesScreen* TfrmMain::GetInvisibleOrder()
{
    return salesOpener().GetInvisibleOrder();
}

int TfrmMain::GetOrderCount()
{
    return salesOpener().GetOrderCount();
}

void TfrmMain::actiEkspedereExecute()
{
    salesOpener().actiEkspedereExecute(&parts_.employee->CurrentIdentityItem());
}

void TfrmMain::actiKasseUttakExecute()
{
    HideFunctionGroups();
    TdmMainForm& dm = dataModule();
    WithdrawalLoginWindow login([this] { return loginServices(); }, this);
    ShopCashWithdrawalStore store(dm.adoMain());
    // Used when there is no slip template or its factory gives null. The withdrawal gets its
    // address, so it must be declared before the withdrawal and live as long; the same holds for
    // the login and the store.
    NoSlipTemplate withoutHead;
    std::unique_ptr<ISlipTemplate> slipTemplate;
    if (parts_.slipTemplate)
        slipTemplate = parts_.slipTemplate(ProgramFolder::filePath(QStringLiteral("Report/Withdrawal.txt")));
    CashWithdrawal withdrawal(
        *configuration_, shopSettings(), login, store,
        {parts_.hardware->ReceiptPrinter(), slipTemplate ? slipTemplate.get() : &withoutHead}, prompter(),
        *parts_.clock, QLocale(), QStringLiteral("dd MMM yyyy hh:mm:ss"));
    TfrmKasseUttak window(withdrawal, this);
    window.Execute();
}

// Collects what a sales screen needs from the window. Some entries are values of this moment, such
// as the cashless mode, the mask and the last logout; others are functions that read or change the
// window when called. A context built earlier therefore does not follow later changes of the
// values. The list is filled by position, so its order must match SalesScreenContext.
SalesScreenContext TfrmMain::salesScreenContext()
{
    // DoAfterShow makes both of these, so the test tells whether it has come that far. The
    // functions below dereference settingsRow_ without asking again.
    if (!journal_ || !settingsRow_)
        throw Exception(QStringLiteral("Databasen er ikke tilkoblet"));
    // Null when there is no such window. The context then says there is none, gives both ports as
    // 0 and gets a null purse card window.
    ISagioKort* sagio = sideWindows_->Sagio().AfrmSagioKort();
    SalesScreenContext context{dataModule().adoMain(),
                               *configuration_,
                               prompter(),
                               *journal_,
                               *parts_.employee,
                               *parts_.clock,
                               this,
                               LastLogoutTime(),
                               [this](const QString& column) { return settingsRow_->Trimmed(column); },
                               loginServices(),
                               [this] { RunAction(QStringLiteral("actiEkspedere")); },
                               dataModule().Api(),
                               [this](const QString& line) { AddToLogFile(line); },
                               actions_->States()[QStringLiteral("actiTimereg")].enabled &&
                                   actions_->States()[QStringLiteral("actiTimereg")].visible,
                               [this](bool visible) {
                                   // Copies the states, changes the one entry and applies the
                                   // whole set, so the other actions keep what they had.
                                   ActionStates states = actions_->States();
                                   states[QStringLiteral("actiUnPark")].visible = visible;
                                   actions_->Apply(states);
                               },
                               &threadList_,
                               [this](IWorkerThread& thread) { SyncThreadDone(thread); },
                               ForeignCurrencyInUse(),
                               Va_Id_Mask(),
                               [this](const QString& An_Id, const QString& An_Navn) {
                                   // Opens a visible order with DoNotAssignOrderNo set, where a
                                   // clerk button on the start screen passes false for it.
                                   return NewOrder(An_Id, An_Navn, false, true, false);
                               },
                               fCashLess,
                               [this](const QDateTime& moment) { lastLogoutTime_ = moment; },
                               fInventoryControlMode != 0,
                               sagio != nullptr,
                               sagio ? sagio->Sagio1Port() : 0,
                               sagio ? sagio->Sagio2Port() : 0,
                               sideWindows_->Windows().MifareKort() != nullptr,
                               MultipleVatRatesExists()};
    // Writes back into the window, so the order noted last is known after the sales screen is
    // gone. Like the other functions here it holds this window and must not be called after it.
    context.setRecentOrId = [this](qint64 Or_Id) { fRecentOrId = Or_Id; };
    context.activeSurveyCount = ActiveSurveyCount();
    // All contexts point at the window's one scan buffer, so a code read into it is seen by each
    // screen whenever its context was built.
    context.scanBuffer = &scanBuffer_;
    context.handheldLink = sideWindows_->Windows().ActiveSync();
    context.handheldConnections = &sideWindows_->Windows().HandheldConnections();
    context.complaintWindow = [this](ISalesScreen* sale, bool allowCreateNew) {
        return GetReklamasjon(sale, allowCreateNew);
    };
    context.lumoraSMS = [this]() -> ISmsSender* { return &LumoraSMS(); };
    context.purseCardWindow = sagio;
    // Without such a window mifareWindow keeps the value the context was made with.
    if (IMifareCardWindow* mifare = sideWindows_->Windows().MifareKort())
        context.mifareWindow = mifare->PaymentWindow();
    context.checkSagioStatus = [this](QString& CardNumber) { CheckSagioStatus(CardNumber); };
    context.openProductPage = [this](const QString& address) { browsers_->OpenProductPage(address); };
    context.showWebPage = [this](const QString& address) { browsers_->RunSystemBrowserAt(address); };
    return context;
}

LoginServices TfrmMain::loginServices()
{
    // Put together anew for each request: the journal is null until DoAfterShow has made it, and
    // without a data module the call throws.
    return loginServices_->Make(dataModule(), journal_.get(), parts_.hardware->SerialScanner());
}

LoginServices TfrmMain::LoginWindowServices()
{
    return loginServices();
}

void TfrmMain::SetInventoryControlMode(int mode)
{
    // Any mode other than 0 counts as on for the label, the actions and new sales contexts. A
    // context made before the change keeps the old answer, as it was given a plain value.
    fInventoryControlMode = mode;
    lblInventoryControl->setVisible(mode != 0);
    ActionStates states = actions_->States();
    ActionSwitches::ApplyInventoryControlMode(states, *configuration_, mode != 0);
    actions_->Apply(states);
}

qint64 TfrmMain::GetID(const QString& IdName)
{
    TdmMainForm& dm = dataModule();
    const qint64 id = dm.GetID(IdName);
    // 0 means that no number was given and is asked about once more. The second answer is returned
    // whatever it is, so callers can still get 0.
    return id != 0 ? id : dm.GetID(IdName);
}

void TfrmMain::AddToLogFile(const QString& AMessage)
{
    textLog_.AddToLogFile(AMessage);
}

// The pointers to the two long-running threads are cleared before the list deals with the thread,
// so that a later Clearthreads is not handed one that has ended. Other threads match neither and
// only go to the list.
void TfrmMain::SyncThreadDone(IWorkerThread& thread)
{
    if (&thread == posToLumoraThread_)
        posToLumoraThread_ = nullptr;
    if (&thread == lumoraApiThread_)
        lumoraApiThread_ = nullptr;
    threadList_.SyncThreadDone(thread, textLog_);
}

void TfrmMain::Clearthreads()
{
    threadShutdown_->Clearthreads(posToLumoraThread_, lumoraApiThread_);
}

void TfrmMain::AppRestart()
{
    // The entry is written first, while the database is still in use, and a failure does not stop
    // the restart. The threads end next, and the program is asked to start again before it is
    // asked to terminate. closeEvent is not called from here.
    try {
        if (journal_)
            journal_->PosQuit(QStringLiteral("RESTART"));
    } catch (const std::exception& error) {
        logger().LogError(error, QStringLiteral("AppRestart"));
    }
    Clearthreads();
    if (parts_.restartProgram)
        parts_.restartProgram();
    if (parts_.terminate)
        parts_.terminate();
}

void TfrmMain::closeEvent(QCloseEvent* event)
{
    // A close that comes after an accepted one is let through without a new question, a second
    // journal entry or a second Closed signal.
    if (closing_) {
        event->accept();
        return;
    }
    if (!closeRequest_->FormCloseQuery()) {
        event->ignore();
        return;
    }
    // Set before FormClose, so a close event that arrives while that runs takes the short way
    // above.
    closing_ = true;
    FormClose();
    event->accept();
    Q_EMIT Closed();
}

void TfrmMain::FormClose()
{
    // The lock writes to the journal, so it goes before the journal gets its last entry. The
    // destructor calls this again without effect.
    removeKeyboardLock();
    try {
        if (journal_)
            journal_->PosQuit(QStringLiteral("AVSLUTT"));
    } catch (const std::exception&) {
        // The program ends anyway.
    }
    parts_.hardware->DisplayCloseText();
}

bool TfrmMain::AppIsTerminating()
{
    return closeRequest_->AppIsTerminating();
}

QString TfrmMain::BackgroundURL() const
{
    return background_->BackgroundURL();
}

void TfrmMain::SetBackgroundURL(const QString& url)
{
    background_->SetBackgroundURL(url);
}

ISignaturePad& TfrmMain::SignaturePad()
{
    return signaturePad_->SignaturePad();
}

TLumoraSMS& TfrmMain::LumoraSMS()
{
    // The cast gives null both for no facade and for one that is not a TapiWrapper, and default
    // client settings are used in either case. The shop's own settings are still needed and
    // require the data module.
    const auto* backOffice = dynamic_cast<const TapiWrapper*>(dataModule_ ? dataModule_->Api() : nullptr);
    return lumoraSMS_.LumoraSMS(shopSettings(),
                                backOffice ? backOffice->ClientSettings() : TapiClientSettings());
}

qint64 TfrmMain::GetAndSaveAndLinkSignature(TSignatureType SignatureType, qint64 ForeignKey,
                                            const QString& ATitle, bool SaveToTable)
{
    return signatureCapture_->GetAndSaveAndLinkSignature(SignatureType, ForeignKey, ATitle, SaveToTable);
}

void TfrmMain::CheckSagioStatus(QString& CardNumber)
{
    sagioStatus_->CheckSagioStatus(CardNumber);
}

void TfrmMain::actiSystemInformasjonExecute()
{
    TfrmSystemInformasjonDlg dialog(this);
    dialog.Execute(*parts_.fiscalRules, ProgramVersion());
}

void TfrmMain::ClickAndCollectInfo(int openOrders, const QDateTime& newestOrder)
{
    sideWindows_->Messages().ClickAndCollectInfo(openOrders, newestOrder);
}

void TfrmMain::SetCashLess(bool cashLess)
{
    // The mode is held twice, here for new sales contexts and in the fiscal rules. Changing it
    // through this method keeps the two the same.
    fCashLess = cashLess;
    parts_.fiscalRules->SetCashLess(cashLess);
}

void TfrmMain::timMainTimer()
{
    // A changed date or clock is logged before the tick's work, which goes by the time, so the log
    // shows the change ahead of what follows from it.
    if (timeChange_.Changed())
        AddToLogFile(QStringLiteral("Dato eller klokke er endret"));
    mainTimer_->timMainTimer();
}

void TfrmMain::timAutoNewOrderTimer()
{
    autoNewOrder_.timAutoNewOrderTimer();
}

void TfrmMain::AutoLogoutTick()
{
    if (!autoLogout_)
        return;
    // The timer rests while the rule runs. If the rule lets the event loop run, the next timeout
    // would otherwise enter it a second time.
    fAutoLogoutTimer->stop();
    bool otherFormVisible = false;
    // Every visible top-level window besides this one counts, sales screens and dialogs alike;
    // tool tips do not, as they come and go with the mouse.
    for (const QWidget* window : QApplication::topLevelWidgets())
        otherFormVisible = otherFormVisible || (window != this && window->isVisible() && window->isWindow() &&
                                                window->windowType() != Qt::ToolTip);
    try {
        autoLogout_->Tick(otherFormVisible);
    } catch (...) {
        // Restarted on this way out too, otherwise one exception would end the automatic logout
        // for the rest of the run.
        fAutoLogoutTimer->start();
        throw;
    }
    fAutoLogoutTimer->start();
}

void TfrmMain::ApplicationEvents1Exception(const std::exception& E)
{
    unhandledErrors_->ApplicationEvents1Exception(E, LumoraApplication::ActiveWindowClassName());
}

void TfrmMain::ApplicationEvents1Idle()
{
    idleWork_->ApplicationEvents1Idle();
}

void TfrmMain::ApplicationEvents1Activate()
{
    const QWidget* active = QApplication::activeWindow();
    // A browser window that has become active is left in front; raising the main window would
    // cover it. It is known by its class name, so renaming that class would break the test.
    if (active && QLatin1String(active->metaObject()->className()) == QLatin1String("TChromeBrowserFrm"))
        return;
    raise();
    // An open modal dialog is activated again after the raise, since it could otherwise lie behind
    // a window that takes no input.
    if (QWidget* popup = QApplication::activeModalWidget())
        popup->activateWindow();
}

// ---- IMainTimerHost

QString TfrmMain::ClockText() const
{
    return sbMain->PanelText(MainStatusBar::ClockPanel);
}

void TfrmMain::ShowClock(const QString& text)
{
    sbMain->SetPanelText(MainStatusBar::ClockPanel, text);
    lblTimeAndInfo->setText(text);
}

bool TfrmMain::SalesScreenExists()
{
    return parts_.salesScreens->GetOrderCount() > 0;
}

bool TfrmMain::MainWindowIsActive()
{
    return isActiveWindow();
}

bool TfrmMain::TimeClockActionVisible()
{
    // Answered from the setting read at the start, not from the present state of the action.
    return settings_.TimeLogEnabled;
}

bool TfrmMain::ReplaceIniFileFromDatabase()
{
    return BinaryObjects(dataModule().adoMain()).CheckForLumoraPosIniReplace(true);
}

void TfrmMain::CloseForNewIniFile()
{
    prompter().showMessage(
        QStringLiteral(
            "LumoraPOS lukker for å aktivere endringer i ini filen. Du må starte programmet igjen selv"),
        TMsgDlgType::mtConfirmation);
    // Goes through closeEvent, so the close can still be refused after the message has been shown.
    close();
}

void TfrmMain::StartAutomaticReconciliation()
{
    reconciliation_->StartAutomaticReconciliation();
}

void TfrmMain::PauseWithEvents(int milliseconds)
{
    parts_.pauseWithEvents(milliseconds);
}

void TfrmMain::LogError(const std::exception& error, const QString& context)
{
    logger().LogError(error, context);
}

db::DataLink TfrmMain::ShopDataLink()
{
    return dataModule().adoMain().dataLink();
}

void TfrmMain::MessageCheckDone(IWorkerThread& thread)
{
    sideWindows_->Messages().MessagesChecked();
    update();
    // Lets waiting events run, such as the repaint asked for by update(). The thread is handed to
    // SyncThreadDone last, because it may not be used after that.
    parts_.pauseWithEvents(0);
    SyncThreadDone(thread);
}

// ---- IIdleHost

bool TfrmMain::RestartsBankTerminalOnReboot()
{
    return parts_.hardware->HasPointTerminal() &&
           configuration_->ReadBool(QStringLiteral("BankTerminal"), QStringLiteral("RebootOnLumoraPOSReboot"),
                                    false);
}

void TfrmMain::RestartBankTerminal()
{
    parts_.hardware->RestartPointTerminal();
}

void TfrmMain::CloseBrowser()
{
    browsers_->CloseBrowser();
}

bool TfrmMain::RestartWindows()
{
    return parts_.power->RestartWindows();
}

bool TfrmMain::ApplyLumoraPosChangeIni()
{
    return BinaryObjects(dataModule().adoMain()).ApplyLumoraPosChangeIni();
}

void TfrmMain::RunUpgrade(bool changeIniMerged)
{
    // The program's name is taken from the file that runs now, so a renamed program is upgraded
    // under its present name. The window is the host of the upgrade, which fetches and unpacks the
    // package through SaveUpgradeFromDbToDisk and ExtractZipFile.
    UpgradeFiles files{ProgramFolder::path(), QFileInfo(QCoreApplication::applicationFilePath()).fileName()};
    TSelfUpgrade upgrade(files, TSelfUpgrade::PublicKey(*configuration_, ProgramFolder::path()),
                         static_cast<IUpgradeHost&>(*this), textLog_, logger());
    upgrade.RunUpgrade(changeIniMerged);
}

// ---- IReconciliationHost

int TfrmMain::ParkedOrderCount()
{
    return Functions::GetParkedOrderCount(dataModule().adoMain());
}

void TfrmMain::SetMainWindowEnabled(bool enabled)
{
    setEnabled(enabled);
}

void TfrmMain::WorkOutCashLess()
{
    SetCashLess(CashLessMode::WorkOut(*configuration_, dataModule().adoMain()));
}

// ---- IUpgradeHost

void TfrmMain::SaveUpgradeFromDbToDisk()
{
    TdmMainForm& dm = dataModule();
    const UpgradeFiles files{ProgramFolder::path(),
                             QFileInfo(QCoreApplication::applicationFilePath()).fileName()};
    // A new package never goes with the signature of an earlier one.
    if (dm.SaveUpgradeFromDbToDisk())
        QFile::remove(files.signature());
    // Must come after the removal above; the other way round the signature just saved would be
    // deleted.
    StoredUpgradeSignature::SaveToDisk(dm.adoMain(), files.signature());
}

bool TfrmMain::ExtractZipFile(const QString& path)
{
    return Functions::ExtractZipFile(path, prompter());
}

// ---- IMainWindowServices

void TfrmMain::HideFunctionGroups()
{
    if (panels_)
        panels_->FunctionGroups().Hide();
}

void TfrmMain::ResetLastLogoutTime()
{
    // A null time stands for no logout at all, not for one at this moment. Sales contexts built
    // from now on carry it.
    lastLogoutTime_ = QDateTime();
}

// From the switches, since Qt also greys an action it hides.
bool TfrmMain::ActionEnabled(const QString& action) const
{
    // A name without a state answers false. The iterator is compared with the end from a second
    // call, so States() has to return the same map by reference; a copy would make the comparison
    // meaningless.
    const auto state = actions_->States().constFind(action);
    return state != actions_->States().cend() && state->enabled;
}

bool TfrmMain::ActionVisible(const QString& action) const
{
    const auto state = actions_->States().constFind(action);
    return state != actions_->States().cend() && state->visible;
}

void TfrmMain::RunAction(const QString& action)
{
    // Triggers the QAction itself, so a call by name reaches the same handler as a press on the
    // button. An unknown name is ignored without a word.
    if (QAction* found = actions_->Find(action))
        found->trigger();
}

#include "moc_Main.cpp"
