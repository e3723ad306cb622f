#include "app/FiscalBinding.h"

#include "fiscal/SAFTdlg.h"
#include "fiscal/SigningKey.h"
#include "frame/actionhandlers/FiscalWindows.h"
#include "frame/data/MainDataModule.h"
#include "frame/mainwindow/Main.h"
#include "frame/mainwindow/MainWindowParts.h"
#include "frame/ProgramFolder.h"
#include "frame/ui/MainWindowLink.h"

namespace {

// "SAF-T" over the main window's shop database; the system information stays the main window's own.
class MainWindowFiscalWindows final : public IFiscalWindows
{
public:
    MainWindowFiscalWindows(TfrmMain& window, Prompter& prompter, const Clock& clock,
                            std::unique_ptr<IFiscalWindows> standIn)
        : window_(window)
        , prompter_(prompter)
        , clock_(clock)
        , standIn_(std::move(standIn))
    {}

    void ExecuteSAFTdlg(const QString& SoftwareVersion) override
    {
        // Built for each request and destroyed on return, before the main window it has as parent.
        TfrmSAFTdlg dialog(window_.DataModule()->adoMain(), clock_, ProgramFolder::path(), prompter_,
                           &window_);
        dialog.Execute(SoftwareVersion);
    }
    void ExecuteSystemInformasjon() override { standIn_->ExecuteSystemInformasjon(); }

private:
    // Not owned: the window, the prompter and the clock have to outlive this object.
    TfrmMain& window_;
    Prompter& prompter_;
    const Clock& clock_;
    std::unique_ptr<IFiscalWindows> standIn_;
};

} // namespace

void BindFiscalWindows(MainWindowParts& parts, Prompter& prompter, const Clock& clock)
{
    // The references are kept in the parts and passed on at a later call, so prompter and clock
    // have to outlive the parts.
    parts.fiscalWindows = [&prompter, &clock](std::unique_ptr<IFiscalWindows> standIn) {
        auto* window = qobject_cast<TfrmMain*>(MainWindowLink::window());
        if (!window)
            return standIn;
        return std::unique_ptr<IFiscalWindows>(
            std::make_unique<MainWindowFiscalWindows>(*window, prompter, clock, std::move(standIn)));
    };
    parts.checkSigningKey = [] {
        if (auto* window = qobject_cast<TfrmMain*>(MainWindowLink::window()))
            SigningKey::CheckKeyFile(SigningKey::KeyFileIn(window->Configuration()));
    };
}
