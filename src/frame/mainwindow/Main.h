#pragma once

#include "frame/actionhandlers/MainWindowState.h"
#include "frame/actions/MainWindowServices.h"
#include "frame/actions/SalesScreenHost.h"
#include "frame/actions/ScannerRouting.h"
#include "frame/config/Configuration.h"
#include "frame/config/Registry.h"
#include "frame/data/SignatureLinks.h"
#include "frame/fiscalsetup/LumoraSMS.h"
#include "frame/log/TextLog.h"
#include "frame/mainwindow/AutomaticReconciliation.h"
#include "frame/mainwindow/AutoNewOrder.h"
#include "frame/mainwindow/CloseRequest.h"
#include "frame/mainwindow/IdleWork.h"
#include "frame/mainwindow/MainTimer.h"
#include "frame/mainwindow/MainWindowParts.h"
#include "frame/mainwindow/MainWindowSettings.h"
#include "frame/mainwindow/PanelInfo.h"
#include "frame/mainwindow/PendingWork.h"
#include "frame/mainwindow/SelfUpgrade.h"
#include "frame/mainwindow/StartOptions.h"
#include "frame/mainwindow/ThreadList.h"
#include "frame/mainwindow/ThreadShutdown.h"
#include "frame/mainwindow/TimeChangeWatch.h"
#include "frame/mainwindow/UnhandledErrors.h"
#include "frame/salesentry/OrderPaymentAction.h"

#include <functional>
#include <memory>
#include <QMainWindow>

class FindCustomerAction;
class TfraCurrentUser;
class IComplaintWindow;
class IEmployeeWindow;
class IHandheldConnectionFactory;
class IHandheldLink;
class IQuoteEditor;
class OrderPaymentAction;
class UnParkAction;
class WindowActivationTrace;
class Background;
class ISignaturePad;
class LumoraWaitingIndicator;
class MainStatusBar;
class SagioStatus;
class SideWindowLife;
class SignatureCapture;
class SignaturePadProperty;
class AutoLogoutRule;
class CommandButtonRunner;
class ExtraCardRegistrationWindow;
class MainLoginServices;
struct LoginServices;
class IntranetEntry;
class KeyboardLayoutDbSource;
class KeyboardLock;
class MainWindowActions;
class QuerySettingsRow;
class SalesOpener;
class ShopParkedOrders;
class ShutdownChoices;
class StartScreenPanels;
class QLabel;
class QTimer;
class TdmMainForm;
class TLogg;

namespace db {
class BackupJobStore;
class BackupScheduler;
class DatabaseBackup;
} // namespace db

// The main window of the till, one for the program's life. It owns the configuration, the journal, the
// devices, the fiscal rules, the thread list and the timers; its rules live in the classes it wires
// together here.
class TfrmMain final : public QMainWindow,
                       private IMainTimerHost,
                       private IIdleHost,
                       private IReconciliationHost,
                       private IUpgradeHost,
                       private IMainWindowServices,
                       private IMainWindowState,
                       private IScanStartScreen,
                       private IMainFormEnabling
{
    Q_OBJECT

public:
    // FormCreate: the ini file (from the template when missing), the working folders and the settings;
    // no database yet.
    explicit TfrmMain(MainWindowParts parts = {}, QWidget* parent = nullptr);
    // FormDestroy.
    ~TfrmMain() override;

    // The data module exists from the program block's step after the database-server check.
    void SetDataModule(TdmMainForm* dataModule);
    TdmMainForm* DataModule() const { return dataModule_; }
    // What a login window of another subsystem is given; needs the open database.
    LoginServices LoginWindowServices();
    void SetStartOptions(const StartOptions& options);
    // Places and sizes the window from "Appearance".
    void PlaceWindow(const QSize& screen);

    // Connection, journal, devices, threads. An error before the connection is checked again reaches
    // the caller; later errors are shown here and end the program.
    void DoAfterShow();

    // Places the panels of the start screen for the window's size; runs on every resize of the client panel.
    void FormResize();
    // The employee ids of the clerk buttons, in button order.
    const QStringList& AnsattLoginList() const;

    // A new sale in a sales screen of its own; a refusal already shown ends with the silent abort.
    ISalesScreen* NewOrder(const QString& An_Id, const QString& An_Navn, bool Hidden, bool DoNotAssignOrderNo,
                           bool LumoraInternetOrderPaymentMode);
    int GetOrderCount();
    // The first sales screen that is not visible: the hidden spare sale; null without one.
    ISalesScreen* GetInvisibleOrder();
    // The sale action, "Ekspedere".
    void actiEkspedereExecute();
    // "Kasseuttak": a cash withdrawal or deposit, authorised by a login.
    void actiKasseUttakExecute();
    // "Hent parkert", "Kundesøk...", "Kundebest.".
    void actiUnParkExecute();
    void actiFindCustomerExecute();
    void actiLumoraInternetOrderPaymentExecute();
    // A quote editor, named and shown like a sales screen.
    IQuoteEditor* NewQuote(const QString& An_Id, const QString& An_Navn);
    // The open purchase-order window, or a new one owned by the main window, not shown yet.
    IEmployeeWindow* GetVarebestilling();
    // The handheld's link window (none without one) and its connections.
    IHandheldLink* frmActiveSync();
    IHandheldConnectionFactory& HandheldConnections();
    // The complaint window of the sales screen (none: of no sales screen), made when allowed.
    IComplaintWindow* GetReklamasjon(ISalesScreen* AfrmOrdre, bool AllowCreateNew);
    // Once per code event of the serial scanner.
    void HandleSerialScannedCode();
    // Set while the time clock reads the scanner itself.
    bool IgnoreScanner() const { return scannerRouting_->IgnoreScanner(); }
    void SetIgnoreScanner(bool ignore) override { scannerRouting_->SetIgnoreScanner(ignore); }
    // From the settings row after the connect; stock-count mode switches the sale actions off.
    void SetInventoryControlMode(int mode);

    // The next number of the named series.
    qint64 GetID(const QString& IdName);
    void AddToLogFile(const QString& AMessage);
    // The end of a worker thread, on the main thread.
    void SyncThreadDone(IWorkerThread& thread);
    void Clearthreads();
    // Writes the restart to the journal, stops the threads, and starts the program anew after this run.
    void AppRestart();

    // An error no screen handled.
    void ApplicationEvents1Exception(const std::exception& E);
    void ApplicationEvents1Idle();
    void ApplicationEvents1Activate();

    TConfiguration& Configuration() { return *configuration_; }
    const MainWindowSettings& Settings() const { return settings_; }
    TextLog& Log() { return textLog_; }
    TLogg* Journal() const { return journal_.get(); }
    IHardware& Hardware() { return *parts_.hardware; }
    IdentityEmployee& Identity() { return *parts_.employee; }
    TThreadList& ThreadList() { return threadList_; }
    TPanelInfo& APanelInfo() { return panelInfo_; }
    PendingWork& Pending() { return pending_; }
    TMainTimer& MainTimer() { return *mainTimer_; }
    AutoNewOrderRule& AutoNewOrder() { return autoNewOrder_; }
    AutoLogoutRule* AutoLogout() const { return autoLogout_.get(); }
    TAutomaticReconciliation& Reconciliation() { return *reconciliation_; }
    bool ReconciliationAutoMode() const { return reconciliation_->ReconciliationAutoMode(); }
    bool AppIsTerminating() override;
    bool ResetDB() const { return options_.ResetDB; }
    bool RemoveFiles() const { return options_.RemoveFiles; }
    bool CashLess() const { return fCashLess; }
    void SetCashLess(bool cashLess);
    bool ForeignCurrencyInUse() const { return foreignCurrencyInUse_; }
    bool MultipleVatRatesExists() const { return multipleVatRatesExists_; }
    int ActiveSurveyCount() const { return activeSurveyCount_; }
    int InventoryControlMode() const { return fInventoryControlMode; }
    QString ProgramVersion() const { return programVersion_; }
    QString ProgramVersionOnly() const { return programVersionOnly_; }
    QString Va_Id_Mask() const { return vaIdMask_; }
    qint64 RecentOr_Id() const { return fRecentOrId; }
    // A code scanned on the after-payment display, which the next sale's product field takes.
    const QString& ScanBuffer() const { return scanBuffer_; }
    QDateTime LastLogoutTime() const { return lastLogoutTime_; }
    double HorizontalScale() const { return width() / 800.0; }
    double VerticalScale() const { return height() / 600.0; }

    // The fiscal rules of the shop's country, set up from the settings row once connected.
    IFiscalRules& FiscalRules() { return *parts_.fiscalRules; }
    // The background picture shows exactly while the address is empty.
    QString BackgroundURL() const;
    void SetBackgroundURL(const QString& url);
    // Made on first use; each read follows "SignaturePad"/"EnableLog".
    ISignaturePad& SignaturePad();
    // Made on first use from the settings row.
    TLumoraSMS& LumoraSMS();
    // The id of the stored signature, linked to its record when asked; -1 when none was taken.
    qint64 GetAndSaveAndLinkSignature(TSignatureType SignatureType, qint64 ForeignKey, const QString& ATitle,
                                      bool SaveToTable);
    // Reads the purse card in the reader into the first open sale.
    void CheckSagioStatus(QString& CardNumber);
    // The embedded browser window, made on first use; none without the browser engine.
    IChromeBrowserFrm* ChromeBrowserFrm() { return browsers_->ChromeBrowserFrm(); }
    // The back office's order-page opener; none without "StravikRetail"/"BaseURL".
    TStravikRetail* StravikRetail() const { return fStravikRetail.get(); }
    // "Systeminformasjon", modal.
    void actiSystemInformasjonExecute();

public Q_SLOTS:
    // The back office's open click-and-collect orders and the time of the newest one.
    void ClickAndCollectInfo(int openOrders, const QDateTime& newestOrder);

public:
    // The timers' own events.
    void timMainTimer();
    void timAutoNewOrderTimer();
    void AutoLogoutTick();

Q_SIGNALS:
    // The window closed for good: the program ends.
    void Closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // The handlers of the actions that open other subsystems' windows, made with the first of them.
    struct ActionHandlerServices;

    // IMainTimerHost
    QString ClockText() const override;
    void ShowClock(const QString& text) override;
    bool SalesScreenExists() override;
    bool MainWindowIsActive() override;
    bool TimeClockActionVisible() override;
    bool ReplaceIniFileFromDatabase() override;
    void CloseForNewIniFile() override;
    void StartAutomaticReconciliation() override;
    void PauseWithEvents(int milliseconds) override;
    void LogError(const std::exception& error, const QString& context) override;
    db::DataLink ShopDataLink() override;
    void MessageCheckDone(IWorkerThread& thread) override;
    // IIdleHost
    bool RestartsBankTerminalOnReboot() override;
    void RestartBankTerminal() override;
    void CloseBrowser() override;
    bool RestartWindows() override;
    bool ApplyLumoraPosChangeIni() override;
    void RunUpgrade(bool changeIniMerged) override;
    // IReconciliationHost
    int ParkedOrderCount() override;
    void SetMainWindowEnabled(bool enabled) override;
    void WorkOutCashLess() override;
    // IUpgradeHost
    void SaveUpgradeFromDbToDisk() override;
    bool ExtractZipFile(const QString& path) override;
    // IMainWindowState
    void SetEnabled(bool enabled) override { setEnabled(enabled); }
    void SetTimeClockButtonVisible(bool visible) override;
    void Close() override { close(); }
    // IScanStartScreen
    bool StartScreenShown() const override;
    // IMainFormEnabling
    void SetMainFormEnabled(bool enabled) override { setEnabled(enabled); }
    // IMainWindowServices
    void HideFunctionGroups() override;
    void ResetLastLogoutTime() override;
    bool ActionEnabled(const QString& action) const override;
    bool ActionVisible(const QString& action) const override;
    void RunAction(const QString& action) override;

    void buildWindow();
    void buildActions();
    void buildPanels();
    void buildClerkButtons();
    // What the login windows are given; needs the open database.
    LoginServices loginServices();
    void setUpFiscalRules();
    void openSideWindows();
    void createMessagePanel();
    // Runs an action's work the way the event loop would not: a silent abort ends it, other errors are shown.
    void runGuarded(const std::function<void()>& work);
    const QuerySettingsRow& shopSettings();
    SalesOpener& salesOpener();
    void placeCurrentUserFrame();
    ActionHandlerServices& actionHandlers();
    void bindActionHandlers();
    IntranetEntry& intranet();
    CommandButtonRunner& commandButtons();
    void installKeyboardLock();
    void removeKeyboardLock();
    void readVersion();
    void loadPictures();
    void openSerialPorts();
    void afterConnectChecks();
    void checkSigningKey();
    void resetDatabase();
    void removeOldFiles();
    void scheduleBackups();
    void startLongRunningThreads();
    void lineTest();
    void FormClose();
    TdmMainForm& dataModule();
    SalesScreenContext salesScreenContext();
    Prompter& prompter();
    TLogger& logger();

    MainWindowParts parts_;
    std::unique_ptr<TConfiguration> configuration_;
    MainWindowSettings settings_;
    TextLog textLog_;
    Registry TheRegistry;
    TPanelInfo panelInfo_;
    TThreadList threadList_;
    PendingWork pending_;
    StartOptions options_;
    TdmMainForm* dataModule_ = nullptr;
    std::unique_ptr<TLogg> journal_;

    std::unique_ptr<TMainTimer> mainTimer_;
    AutoNewOrderRule autoNewOrder_;
    std::unique_ptr<AutoLogoutRule> autoLogout_;
    std::unique_ptr<IdleWork> idleWork_;
    std::unique_ptr<TAutomaticReconciliation> reconciliation_;
    // Before everything that opens pages in it, so it outlives them.
    std::unique_ptr<MainWindowBrowsers> browsers_;
    std::unique_ptr<IWebLogin> webLogin_;
    std::unique_ptr<CloseRequest> closeRequest_;
    std::unique_ptr<ThreadShutdown> threadShutdown_;
    std::unique_ptr<UnhandledErrors> unhandledErrors_;
    TimeChangeWatch timeChange_;
    IWorkerThread* posToLumoraThread_ = nullptr;
    IWorkerThread* lumoraApiThread_ = nullptr;

    std::unique_ptr<MainWindowActions> actions_;
    std::unique_ptr<ShopParkedOrders> parkedOrders_;
    std::unique_ptr<QuerySettingsRow> settingsRow_;
    std::unique_ptr<SalesOpener> salesOpener_;
    std::unique_ptr<IntranetEntry> intranet_;
    std::unique_ptr<CommandButtonRunner> commandButtons_;
    std::unique_ptr<KeyboardLock> keyboardLock_;
    std::unique_ptr<ShutdownChoices> shutdownChoices_;
    std::unique_ptr<TStravikRetail> fStravikRetail;
    std::unique_ptr<ActionHandlerServices> actionHandlers_;
    std::unique_ptr<UnParkAction> unPark_;
    std::unique_ptr<FindCustomerAction> findCustomer_;
    std::unique_ptr<OrderPaymentAction> orderPayment_;
    std::unique_ptr<ScannerRouting> scannerRouting_;
    std::unique_ptr<WindowActivationTrace> activationTrace_;
    std::unique_ptr<StartScreenPanels> panels_;
    std::unique_ptr<MainLoginServices> loginServices_;
    std::unique_ptr<ExtraCardRegistrationWindow> extraCardRegistration_;
    std::unique_ptr<KeyboardLayoutDbSource> keyboardLayouts_;

    std::unique_ptr<SideWindowLife> sideWindows_;
    std::unique_ptr<SagioStatus> sagioStatus_;
    std::unique_ptr<SignaturePadProperty> signaturePad_;
    std::unique_ptr<SignatureCapture> signatureCapture_;
    LumoraSMSProperty lumoraSMS_;

    std::unique_ptr<db::BackupJobStore> backupJobs_;
    std::unique_ptr<db::DatabaseBackup> databaseBackup_;
    std::unique_ptr<db::BackupScheduler> backupScheduler_;

    QTimer* timMain = nullptr;
    QTimer* timAutoNewOrder = nullptr;
    QTimer* fAutoLogoutTimer = nullptr;
    QTimer* timIdle = nullptr;
    QTimer* timBackup = nullptr;

    QLabel* Image1 = nullptr;
    QLabel* imgCustomerLogo = nullptr;
    QLabel* lblTimeAndInfo = nullptr;
    QLabel* lblVersion = nullptr;
    TfraCurrentUser* fraCurrentUser = nullptr;
    QLabel* lblInventoryControl = nullptr;
    QWidget* pnlRight = nullptr;
    MainStatusBar* sbMain = nullptr;
    // The status bar's "Lumora: %d venter", once the database is open.
    LumoraWaitingIndicator* waitingIndicator_ = nullptr;
    Background* background_ = nullptr;

    QString programVersion_;
    QString programVersionOnly_;
    QString vaIdMask_;
    bool customApplicationMainImage_ = false;
    bool foreignCurrencyInUse_ = false;
    bool multipleVatRatesExists_ = false;
    bool multipleDatabaseSupport_ = false;
    bool fCashLess = false;
    int fInventoryControlMode = 0;
    int activeSurveyCount_ = 0;
    int signaturePrintWidth_ = 0;
    qint64 fRecentOrId = -1;
    QDateTime lastLogoutTime_;
    bool closing_ = false;
    QString scanBuffer_;
};
