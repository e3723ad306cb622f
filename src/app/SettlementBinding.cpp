/*
 * Builds the till settlement and connects it to the main window, shop database, receipt printer,
 * bank terminal and login. BindTillSettlement creates one BoundTillSettlement, in which
 * SettlementBinding supplies the callbacks and owns the adapters they hand out as bare pointers.
 * The printer has to be asked for before the report, because the report prints through the adapter
 * kept from that step. While the settlement dialog is open the binding points to it, so that the
 * report can read its fields. Reprints take a path of their own through printCopy, with objects
 * that live for that one call.
 */
#include "app/SettlementBinding.h"

#include "returns/taxfree/TaxFreeReceiptFiles.h"

#include "app/SettlementTerminal.h"
#include "backoffice/client/ApiWrapper.h"
#include "backoffice/client/ControlUnitApiClient.h"
#include "customers/OculosCouponRedeemer.h"
#include "customers/OculosHttp.h"
#include "devices/DeviceServices.h"
#include "devices/Hardware.h"
#include "devices/ReceiptPrinter.h"
#include "devices/TillHardware.h"
#include "documents/A4SaleForms.h"
#include "documents/PrintJob.h"
#include "documents/StoredReceiptA4.h"
#include "documents/TfrmChangeProductDays.h"
#include "fiscal/GreenGate.h"
#include "frame/config/IniFile.h"
#include "frame/data/MainDataModule.h"
#include "frame/log/Logger.h"
#include "frame/login/Login.h"
#include "frame/mainwindow/Main.h"
#include "frame/mainwindow/MainWindowParts.h"
#include "frame/ProgramFolder.h"
#include "frame/ui/MainWindowLink.h"
#include "settlement/ArbeiderWaitNotice.h"
#include "settlement/CopyChangeProductSlips.h"
#include "settlement/JobPrinter.h"
#include "settlement/KasseoppgjorWindow.h"
#include "settlement/PrintCopyWindow.h"
#include "settlement/ReceiptCopyRule.h"
#include "settlement/TillSettlement.h"
#include "settlement/XZReport.h"

#include <memory>
#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>

namespace {

// Looked up at each call and not stored, so a callback finds the window that exists when it runs;
// null when there is none or it is of another class.
TfrmMain* mainWindow()
{
    return qobject_cast<TfrmMain*>(MainWindowLink::window());
}

db::Connection* shopConnection()
{
    TfrmMain* window = mainWindow();
    TdmMainForm* dataModule = window ? window->DataModule() : nullptr;
    if (!dataModule)
        return nullptr;
    // adoMain throws while there is no connection. Turning that into null lets the callers choose:
    // printCopy returns quietly, SendTaxFree throws.
    try {
        return &dataModule->adoMain();
    } catch (const std::exception&) {
        return nullptr; // not connected yet
    }
}

// The receipt printer of the device manager; none before the devices are made or on other hardware.
TReceiptPrinter* receiptPrinterOf(IHardware& hardware)
{
    auto* till = dynamic_cast<TillHardware*>(&hardware);
    THardware* devices = till ? till->Devices() : nullptr;
    return devices ? devices->ReceiptPrinter() : nullptr;
}

// Lets the settlement print through ISettlementPrinter without knowing the device class. The
// reference is not owned; SettlementBinding::printer replaces the adapter when the device changes.
class SettlementReceiptPrinter final : public ISettlementPrinter
{
public:
    explicit SettlementReceiptPrinter(TReceiptPrinter& printer)
        : printer_(printer)
    {}
    // The binding compares this device with the current one and builds the report's player from
    // it.
    TReceiptPrinter& printer() const { return printer_; }

    void Print(const QString& line) override { printer_.Print(line); }
    void FlushBuffer() override { printer_.FlushBuffer(); }
    void CutPaper() override { printer_.CutPaper(); }
    void ClearJob() override { printer_.ClearJob(); }
    void OpenDrawer() override { printer_.OpenDrawer(); }

private:
    TReceiptPrinter& printer_;
};

// The settlement login through the main window's login window.
class MainWindowSettlementLogin final : public ISettlementLogin
{
public:
    bool Login(int level, const QString& Default_An_Id, QString& An_Id, QString& An_Navn) override
    {
        TfrmMain* window = mainWindow();
        if (!window)
            return false;
        TfrmLogin login(window->LoginWindowServices(), window);
        // An_Id and An_Navn are written only after an accepted login; on false they keep the
        // caller's values.
        if (!login.Login(level, Default_An_Id))
            return false;
        An_Id = login.CurrentAn_Id();
        An_Navn = login.CurrentAn_Navn();
        return true;
    }
};

// The signature through the main window's pad, and the tax-free receipt files and the coupon backlog of its
// shop database.
class MainWindowSettlementPartners final : public ISettlementPartners
{
public:
    MainWindowSettlementPartners(const Clock& clock, std::function<void(int)> pause)
        : clock_(clock)
        , pause_(std::move(pause))
    {}

    std::optional<qint64> CaptureSignature() override
    {
        TfrmMain* window = mainWindow();
        if (!window)
            return std::nullopt;
        const qint64 id = window->GetAndSaveAndLinkSignature(
            sitSalesRepSignedCashCount, 0, QStringLiteral("Vennligst signer kasseoppgjør"), false);
        // The id -1 stands for no signature and becomes nullopt; other ids pass unchanged.
        return id == -1 ? std::nullopt : std::optional<qint64>(id);
    }
    void SendTaxFree() override
    {
        TfrmMain* window = mainWindow();
        db::Connection* connection = shopConnection();
        // The method has no result that could say that nothing was sent, so a missing window or
        // database is raised as an exception.
        if (!window || !connection)
            throw Exception(QStringLiteral("Databasen er ikke tilkoblet"));
        TaxFreeReceiptFiles files({*connection, window->Configuration(), clock_,
                                   [window](const QString& line) { window->AddToLogFile(line); }, pause_});
        // The order matters: a file has to exist before it can be sent.
        files.CreateXMLFile();
        files.SendXMLFiles();
    }
    void RedeemCouponBacklog(const QString& departmentNumber) override
    {
        TfrmMain* window = mainWindow();
        db::Connection* connection = shopConnection();
        if (!window || !connection)
            throw Exception(QStringLiteral("Databasen er ikke tilkoblet"));
        const OculosSettings settings = OculosSettings::read(window->Configuration());
        // Has to live until RedeemBacklog returns, since the redeemer works through it; the
        // redeemer itself is a temporary that ends with its statement.
        OculosHttp http(settings.ConnectTimeout, settings.ReadTimeout);
        OculosCouponRedeemer({*connection, http, settings, departmentNumber,
                              [window](const QString& line) { window->AddToLogFile(line); }, window})
            .RedeemBacklog();
    }

private:
    const Clock& clock_;
    std::function<void(int)> pause_;
};

// What one program's settlement keeps between its parts: the ini, the printer adapter and the open dialog
// whose fields the report prints.
class SettlementBinding
{
public:
    // The services are copied, so callbacks added to the caller's struct afterwards have no effect
    // here. That is why the report buttons have to be bound first.
    explicit SettlementBinding(const SettlementProgramServices& services)
        : services_(services)
        , ini_(services.iniFileName)
    {}

    // The values are matched to the members of TillSettlementParts by position. Several callbacks
    // capture this, so the binding must stay at its address and outlive the settlement made from
    // them.
    TillSettlementParts parts()
    {
        return TillSettlementParts{
            &shopConnection,
            ini_,
            services_.prompter,
            services_.logger,
            services_.clock,
            [this](TfrmKasseoppgjor& rules) { return report(rules); },
            [this](IHardware& hardware) { return printer(hardware); },
            [this](IHardware& hardware) { return terminal(hardware); },
            []() -> const TapiCashHandlingClient* {
                // Null without a main window, a data module or an API of class TapiWrapper. The
                // pointer belongs to the API object, so the caller must not delete it.
                TfrmMain* window = mainWindow();
                TdmMainForm* dataModule = window ? window->DataModule() : nullptr;
                const auto* api = dataModule ? dynamic_cast<const TapiWrapper*>(dataModule->Api()) : nullptr;
                return api ? &api->CashHandling() : nullptr;
            },
            [] { return std::make_unique<MainWindowSettlementLogin>(); },
            [this] {
                // The wait given for the terminal doubles as the pause of the tax-free files.
                return std::make_unique<MainWindowSettlementPartners>(services_.clock,
                                                                      services_.terminalWait);
            },
            [](const QString& line) {
                if (TfrmMain* window = mainWindow())
                    window->AddToLogFile(line);
            },
            ProgramFolder::path(),
            [] {
                TfrmMain* window = mainWindow();
                if (!window)
                    return;
                IFiscalRules& rules = window->FiscalRules();
                // The availability check runs only when the rules need it and no Swedish POS id is
                // set; with an id present it is skipped.
                if (rules.IsGreenGateNeeded() && rules.TaxSwedenPosId().isEmpty())
                    rules.CheckGreenGateAvailable(false);
            },
            [] {
                TfrmMain* window = mainWindow();
                // The action is found by its object name, so renaming it in the main window would
                // turn this answer to false without an error. It counts only when it is both
                // enabled and visible.
                auto* action = window ? window->findChild<QAction*>(QStringLiteral("actiTimereg")) : nullptr;
                return action && action->isEnabled() && action->isVisible();
            },
            [] {
                TfrmMain* window = mainWindow();
                return window && window->CashLess();
            },
            [] {
                if (TfrmMain* window = mainWindow())
                    window->SetCashLess(false);
            },
            [this](TfrmKasseoppgjor& rules) { return showDialog(rules); },
            [this](TPrintType type) { printCopy(type); }};
    }

private:
    // Null means that there is no shop connection, so the caller has to test the result before
    // using the report.
    std::unique_ptr<IXZReport> report(TfrmKasseoppgjor& rules)
    {
        db::Connection* connection = shopConnection();
        if (!connection)
            return nullptr;
        TfrmMain* window = mainWindow();
        std::optional<QString> taxSwedenPosId;
        // An empty id is turned into nullopt, so the report sees either a real id or none.
        if (const QString posId = window ? window->FiscalRules().TaxSwedenPosId() : QString();
            !posId.isEmpty())
            taxSwedenPosId = posId;
        // The player is built from the adapter that printer() left behind; with no adapter the
        // report gets a null printer. The report keeps a bare pointer to the player, so making
        // another report leaves an earlier one with a dangling pointer.
        reportPrinter_.reset();
        if (printer_)
            reportPrinter_ = std::make_unique<ReceiptPrinterPlayer>(printer_->printer());
        return std::make_unique<XZReport>(
            XZReportServices{*connection, ini_, services_.prompter, services_.clock, services_.logger,
                             reportPrinter_.get(), taxSwedenPosId, ProgramFolder::path(), QLocale(),
                             [this, &rules, connection](bool) {
                                 // Runs when the report asks for its inputs, so the dialog's
                                 // fields are read at that moment. The rules are captured by
                                 // reference and have to outlive the report.
                                 return XZReportInputsFrom(rules, *connection, ini_, windowFields());
                             },
                             [](const QString& line) {
                                 if (TfrmMain* w = mainWindow())
                                     w->AddToLogFile(line);
                             },
                             &waitNotice_});
    }

    // One adapter per receipt printer; the settlement asks before it makes its report.
    ISettlementPrinter* printer(IHardware& hardware)
    {
        // The device can differ from one call to the next. The same address keeps the adapter, a
        // new one replaces it, and none clears it, which also leaves the next report without a
        // printer.
        TReceiptPrinter* device = receiptPrinterOf(hardware);
        if (!device) {
            printer_.reset();
            return nullptr;
        }
        if (!printer_ || &printer_->printer() != device)
            printer_ = std::make_unique<SettlementReceiptPrinter>(*device);
        return printer_.get();
    }

    // Made anew for each settlement, so it never outlives a driver the devices replaced.
    ISettlementTerminal* terminal(IHardware& hardware)
    {
        auto* till = dynamic_cast<TillHardware*>(&hardware);
        THardware* devices = till ? till->Devices() : nullptr;
        // Assigning the new terminal destroys the previous one, so a pointer from an earlier call
        // is no longer valid. The last argument is a function, so the auto mode is the one in
        // force when the terminal asks.
        terminal_ = DriverSettlementTerminal::over(devices ? devices->BankTerminal() : nullptr,
                                                   services_.terminalWait, [] {
                                                       const TfrmMain* window = mainWindow();
                                                       return window && window->ReconciliationAutoMode();
                                                   });
        return terminal_.get();
    }

    bool showDialog(TfrmKasseoppgjor& rules)
    {
        TfrmKasseoppgjorWindow window(rules, services_.prompter, mainWindow());
        // Each button callback is set only when the program supplied one; otherwise the window's
        // function stays empty. Capturing the local window is fine here because the window itself
        // holds the callback.
        if (services_.showJournal)
            window.showJournal = [this, &window] { services_.showJournal(&window); };
        if (services_.showGiftCardInfo)
            window.showGiftCardInfo = [this, &window] { services_.showGiftCardInfo(&window); };
        // Set only for the modal run, so windowFields does not read a dialog that has ended.
        // Should ShowModal throw, the QPointer clears itself when the window is destroyed.
        dialog_ = &window;
        const bool approved = window.ShowModal();
        dialog_ = nullptr;
        return approved;
    }

    // "Kopi av bong.." and "Kopi oppgjør": the copy goes to the main window's receipt printer.
    void printCopy(TPrintType type)
    {
        db::Connection* connection = shopConnection();
        TfrmMain* window = mainWindow();
        if (!connection || !window)
            return;
        TReceiptPrinter* device = receiptPrinterOf(window->Hardware());
        // Without a device the player is null, and the copy window also gets an empty cut command
        // further down.
        std::unique_ptr<ReceiptPrinterPlayer> player =
            device ? std::make_unique<ReceiptPrinterPlayer>(*device) : nullptr;
        // A Swedish copy is registered with the control unit behind the back office.
        auto* api = window->DataModule() ? dynamic_cast<TapiWrapper*>(window->DataModule()->Api()) : nullptr;
        // Without an API of class TapiWrapper the client is null, and the control unit is made
        // without one.
        std::unique_ptr<TControlUnitApiClient> unitClient =
            api ? std::make_unique<TControlUnitApiClient>(*api) : nullptr;
        TGreenGate controlUnit(unitClient.get(), services_.prompter, &services_.logger);
        IFiscalRules& rules = window->FiscalRules();
        // Declared after the player and the control unit, so it is destroyed before them; it is
        // given pointers to both.
        TfrmPrintCopy copies(CopyReprintServices{*connection, ini_,
                                                 ReceiptCopyRule(rules.CountryRulesApply()), player.get(),
                                                 ProgramFolder::path(), QLocale(),
                                                 device ? device->GetCutPaperCommandString() : QByteArray(),
                                                 &rules, &controlUnit},
                             services_.prompter, window);
        copies.printChangeProductSlips = [this, connection, device, &copies](qint64 Or_Id) {
            // The slips are printed on the device directly, not through the player; without a
            // device the job is dropped. The callback captures locals of printCopy, which hold
            // because Execute runs before they end.
            CopyChangeProductSlips slips(CopySlipServices{*connection, ini_, services_.clock,
                                                          services_.prompter, QLocale(),
                                                          [device](const PrintJob& job) {
                                                              if (device)
                                                                  job.playOn(*device);
                                                          }});
            // Print calls back for the days: the choice goes in by reference, so the dialog can
            // change it, and the dialog's result goes back to Print.
            slips.Print(Or_Id, [&copies](ChangeProductDaysChoice& choice) {
                return TfrmChangeProductDays(choice, &copies).ExecuteCopy();
            });
        };
        // Without a form printer printA4Copy stays empty. The form settings are read at each copy
        // and not when the window is made.
        if (services_.formPrinter)
            copies.printA4Copy = [this, connection](qint64 Or_Id) {
                StoredReceiptA4(*connection, *services_.formPrinter)
                    .Print(Or_Id, A4FormSettings::read(ini_, QStringLiteral("Receipt")));
            };
        copies.Execute(type);
    }

    XZReportWindowFields windowFields() const
    {
        XZReportWindowFields fields;
        // With no dialog open the fields keep their default values, so a report can also be made
        // without the window.
        if (dialog_) {
            fields.meNattsafeInnkastnummer = dialog_->meNattsafeInnkastnummer->text();
            fields.cbVisAntSolgtPrVare = dialog_->cbVisAntallSolgt->isChecked();
            fields.cbAntEkspPrTime = dialog_->cbVisEkspederinger->isChecked();
        }
        return fields;
    }

    SettlementProgramServices services_;
    IniFile ini_;
    std::unique_ptr<SettlementReceiptPrinter> printer_;
    // Handed to the report as a bare pointer, so it is kept here and renewed only when the next
    // report is made.
    std::unique_ptr<ReceiptPrinterPlayer> reportPrinter_;
    std::unique_ptr<ISettlementTerminal> terminal_;
    QPointer<TfrmKasseoppgjorWindow> dialog_;
    // Here the main window is looked up once, when the binding is made, and not at each use.
    ArbeiderWaitNotice waitNotice_{mainWindow()};
};

// The settlement with the binding it is made from, so both live as long as the main window's part.
class BoundTillSettlement final : public ISettlement
{
public:
    explicit BoundTillSettlement(const SettlementProgramServices& services)
        : binding_(services)
        , settlement_(binding_.parts())
    {}
    TillSettlement& settlement() { return settlement_; }
    bool ExecuteAutomatic(IHardware& hardware) override { return settlement_.ExecuteAutomatic(hardware); }

private:
    // Declared before settlement_, which is built from its parts. Members are created in this
    // order and destroyed in reverse, so the callbacks hold for the settlement's whole life;
    // swapping the two would call parts() on a binding not yet built.
    SettlementBinding binding_;
    TillSettlement settlement_;
};

} // namespace

void SettlementProgramServices::pauseThenProcessEvents(int milliseconds)
{
    // The wait comes first and the events queued meanwhile are handled after it, inside this call.
    // Clicks and timers can therefore run here, and the waiting code has to bear being entered
    // again.
    DeviceServices::systemPause(milliseconds);
    QCoreApplication::processEvents();
}

void BindTillSettlement(MainWindowParts& parts, const SettlementProgramServices& services)
{
    auto settlement = std::make_unique<BoundTillSettlement>(services);
    // Taken before the pointer moves into the parts; the object stays at its heap address, so the
    // reference still holds. The window factory captures it, so parts.settlement must not be
    // replaced while those windows are in use.
    TillSettlement& bound = settlement->settlement();
    parts.settlement = std::move(settlement);
    // An earlier factory is dropped here without being called, so a binding that wants to wrap the
    // settlement windows has to come later.
    parts.settlementWindows = [&bound](std::unique_ptr<ISettlementWindows> standIn) {
        return std::make_unique<TillSettlementWindows>(bound, std::move(standIn));
    };
}
