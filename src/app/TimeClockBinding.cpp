#include "app/TimeClockBinding.h"

#include "frame/actionhandlers/ShopConnectionSwitch.h"
#include "frame/actionhandlers/StaffWindows.h"
#include "frame/data/MainDataModule.h"
#include "frame/mainwindow/Main.h"
#include "frame/mainwindow/MainWindowParts.h"
#include "frame/ProgramFolder.h"
#include "frame/ui/MainWindowLink.h"
#include "timeclock/TfrmTimereg.h"
#include "timeclock/TfrmVelgDatabase.h"

namespace {

class MainWindowStaffWindows final : public IStaffWindows
{
public:
    MainWindowStaffWindows(TfrmMain& window, std::unique_ptr<IStaffWindows> standIn)
        : window_(window)
        , standIn_(std::move(standIn))
    {}

    TimeClockResult ExecuteTimereg(const QString& AAn_Id, bool changeDatabaseEnabled) override
    {
        TdmMainForm* dataModule = window_.DataModule();
        if (!dataModule)
            return standIn_->ExecuteTimereg(AAn_Id, changeDatabaseEnabled);
        DataModuleConnectionSwitch connection(*dataModule);
        const LoginServices login = window_.LoginWindowServices();
        TfrmTimereg screen({dataModule->adoMain(), window_.Configuration(), login.clock, login.prompter,
                            login, &connection, ProgramFolder::path()},
                           &window_);
        screen.SetDatabaseChangeEnabled(changeDatabaseEnabled);
        const bool result = screen.Execute(AAn_Id);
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
    void ExecuteTimeGodkjenning() override { standIn_->ExecuteTimeGodkjenning(); }
    void ExecuteAnsatt() override { standIn_->ExecuteAnsatt(); }

private:
    TfrmMain& window_;
    std::unique_ptr<IStaffWindows> standIn_;
};

} // namespace

void BindTimeClock(MainWindowParts& parts)
{
    parts.staffWindows = [](std::unique_ptr<IStaffWindows> standIn) {
        auto* window = qobject_cast<TfrmMain*>(MainWindowLink::window());
        if (!window)
            return standIn;
        return std::unique_ptr<IStaffWindows>(
            std::make_unique<MainWindowStaffWindows>(*window, std::move(standIn)));
    };
}
