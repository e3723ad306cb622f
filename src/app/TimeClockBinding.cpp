#include "app/TimeClockBinding.h"

#include "frame/actionhandlers/ShopConnectionSwitch.h"
#include "frame/actionhandlers/StaffWindows.h"
#include "frame/data/MainDataModule.h"
#include "frame/mainwindow/Main.h"
#include "frame/mainwindow/MainWindowParts.h"
#include "frame/ProgramFolder.h"
#include "frame/ui/MainWindowLink.h"
#include "reports/ReportPrinters.h"
#include "timeclock/TfrmAnsatt.h"
#include "timeclock/TfrmTimeGodkjenning.h"
#include "timeclock/TfrmTimereg.h"
#include "timeclock/TfrmVelgDatabase.h"

#include <QPointer>

namespace {

class MainWindowStaffWindows final : public IStaffWindows
{
public:
    MainWindowStaffWindows(TfrmMain& window, std::unique_ptr<IStaffWindows> standIn,
                           ReportPrintersFactory printers)
        : window_(window)
        , standIn_(std::move(standIn))
        , printers_(std::move(printers))
    {}

    TimeClockResult ExecuteTimereg(const QString& AAn_Id, bool changeDatabaseEnabled) override
    {
        TdmMainForm* dataModule = window_.DataModule();
        if (!dataModule)
            return standIn_->ExecuteTimereg(AAn_Id, changeDatabaseEnabled);
        // Declared before the screen, which gets its address, so it is destroyed after the screen.
        DataModuleConnectionSwitch connection(*dataModule);
        const LoginServices login = window_.LoginWindowServices();
        TfrmTimereg screen({dataModule->adoMain(), window_.Configuration(), login.clock, login.prompter,
                            login, &connection, ProgramFolder::path()},
                           &window_);
        screen.SetDatabaseChangeEnabled(changeDatabaseEnabled);
        const bool result = screen.Execute(AAn_Id);
        // Read while the screen still exists; besides the result the caller gets the screen's
        // database change request and its An_Id.
        return {result, screen.DatabaseChangeRequest(), screen.An_Id()};
    }
    std::optional<QString> ExecuteVelgDatabase(const QString& caption) override
    {
        TfrmVelgDatabase chooser(window_.Configuration(), ProgramFolder::path(), &window_);
        chooser.setWindowTitle(caption);
        if (!chooser.Execute())
            return std::nullopt;
        return chooser.SelectedUDLFile();
    }
    void ExecuteTimeGodkjenning() override
    {
        TdmMainForm* dataModule = window_.DataModule();
        if (!dataModule) {
            standIn_->ExecuteTimeGodkjenning();
            return;
        }
        // The QPointer turns null when the screen is deleted, so a second call while it is open
        // does nothing and a call after closing makes a new one.
        if (approval_)
            return;
        // Modeless: the screen frees itself when it closes.
        approval_ = new TfrmTimeGodkjenning(services(*dataModule), &window_);
        approval_->Execute();
    }
    void ExecuteAnsatt() override
    {
        TdmMainForm* dataModule = window_.DataModule();
        if (!dataModule) {
            standIn_->ExecuteAnsatt();
            return;
        }
        TfrmAnsatt employees(services(*dataModule), &window_);
        employees.Execute();
    }

private:
    // Calls the printers factory every time, so it must not be empty; the shared pointer takes
    // over the object it makes. The receipt printer is whatever the hardware reports now, not one
    // kept from earlier.
    TimeApprovalServices services(TdmMainForm& dataModule)
    {
        const LoginServices login = window_.LoginWindowServices();
        return TimeApprovalServices{.connection = dataModule.adoMain(),
                                    .ini = window_.Configuration(),
                                    .clock = login.clock,
                                    .prompter = login.prompter,
                                    .login = login,
                                    .receiptPrinter = window_.Hardware().ReceiptPrinter(),
                                    .printers = std::shared_ptr<IReportPrinters>(printers_()),
                                    .programFolder = ProgramFolder::path()};
    }

    TfrmMain& window_;
    std::unique_ptr<IStaffWindows> standIn_;
    ReportPrintersFactory printers_;
    QPointer<TfrmTimeGodkjenning> approval_;
};

} // namespace

void BindTimeClock(MainWindowParts& parts, ReportPrintersFactory printers)
{
    // The printers factory is copied, not moved, into each object, so this function can be called
    // more than once.
    parts.staffWindows = [printers](std::unique_ptr<IStaffWindows> standIn) {
        auto* window = qobject_cast<TfrmMain*>(MainWindowLink::window());
        if (!window)
            return standIn;
        return std::unique_ptr<IStaffWindows>(
            std::make_unique<MainWindowStaffWindows>(*window, std::move(standIn), printers));
    };
}

void BindTimeClock(MainWindowParts& parts)
{
    BindTimeClock(parts,
                  [] { return std::unique_ptr<IReportPrinters>(std::make_unique<SystemReportPrinters>()); });
}
