/*
 * Opens the copy, statistics, report, label and fiscal windows through the settlement and fiscal
 * interfaces. Only the label window is modeless and goes through the shared ReusedWindows; the
 * report chooser lives for one call.
 */
#include "frame/actionhandlers/ReportActions.h"

#include "frame/actionhandlers/FiscalWindows.h"
#include "frame/actionhandlers/SettlementWindows.h"
#include "frame/actions/MainWindowServices.h"
#include "frame/config/IniAccess.h"

ReportActions::ReportActions(IMainWindowServices& window, ISettlementWindows& settlement,
                             IFiscalWindows& fiscal, ReusedWindows& windows, const IniAccess& ini,
                             EmployeeIdSource employee, QString programVersionOnly)
    : window_(window)
    , settlement_(settlement)
    , fiscal_(fiscal)
    , windows_(windows)
    , ini_(ini)
    , employee_(std::move(employee))
    , programVersionOnly_(std::move(programVersionOnly))
{}

// Leaves the function groups as they are, unlike the settlement copy below, which uses the same
// call with another type.
void ReportActions::aciPrintCopyExecute()
{
    settlement_.ExecutePrintCopy(ptReceipt);
}

void ReportActions::actiPrintOppgjorCopyExecute()
{
    window_.HideFunctionGroups();
    settlement_.ExecutePrintCopy(ptOppgjor);
}

void ReportActions::actiStatistikkExecute()
{
    window_.HideFunctionGroups();
    settlement_.ExecuteStatistikk();
}

void ReportActions::actiRapportutvalgExecute()
{
    window_.HideFunctionGroups();
    const std::unique_ptr<IReportChooser> chooser = settlement_.CreateRapportutvalg();
    // Null means there is no chooser to show.
    if (!chooser)
        return;
    // The reports must be added before they are counted. With at least one, the first is
    // preselected and its click handler called explicitly; with none, both steps are skipped and
    // the dialog still opens.
    chooser->AddReports();
    if (chooser->ReportCount() > 0) {
        chooser->SelectReport(0);
        chooser->rgVelgrapportClick();
    }
    chooser->ShowModal();
}

void ReportActions::actiEtiketterExecute()
{
    window_.HideFunctionGroups();
    // The printer name is read from the settings only when the window is created, so a window
    // already open keeps its own. The employee id is read at every show.
    windows_.Show<IFormPrintingWindow>(
        QStringLiteral("TfrmFormularUtskrift"),
        [this]() -> IFormPrintingWindow* {
            IFormPrintingWindow* window = settlement_.CreateFormularUtskrift();
            // A null window is passed on to Show, which then registers nothing.
            if (window)
                window->SetPrinterName(
                    ini_.ReadString(QStringLiteral("Labels"), QStringLiteral("PrinterName"), QString()));
            return window;
        },
        [this](IFormPrintingWindow& window) { window.Execute(employee_()); });
}

void ReportActions::actiSAFTExecute()
{
    window_.HideFunctionGroups();
    fiscal_.ExecuteSAFTdlg(programVersionOnly_);
}

void ReportActions::actiSystemInformasjonExecute()
{
    fiscal_.ExecuteSystemInformasjon();
}
