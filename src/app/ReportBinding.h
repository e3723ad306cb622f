#pragma once

#include "documents/A4SaleForms.h"
#include "frame/config/IniFile.h"
#include "reports/ReportPrinters.h"
#include "reports/ReportServices.h"

#include <memory>
#include <QString>

class Prompter;
class QWidget;
struct MainWindowParts;
struct SettlementProgramServices;

// The report chooser, the statistics and the gift-card breakdown of the running program, over the main
// window's shop database, its login and its product search as they are when a window opens.
class ProgramReports
{
public:
    ProgramReports(const QString& iniFileName, Prompter& prompter);

    ReportServices& services() { return services_; }

    // The chooser of every report, as the main window's report action opens it.
    std::unique_ptr<class TfrmRapportutvalg> Chooser();
    // The chooser of the electronic journal alone, as the settlement window opens it.
    void ShowJournal(QWidget* parent);
    void ShowGiftCardBreakdown(QWidget* parent);
    void ShowStatistics();
    // The label window of "Etiketter", owned by the main window.
    class IFormPrintingWindow* LabelWindow();
    // The form-template chooser over the shop and, through Lumora.UDL, the back office.
    std::unique_ptr<class TfrmFormularUtskriftDlg> FormChooser(QWidget* parent);
    // The A4 receipt and pick list of the sales screen through the templates of their folders.
    class IFormPrinter& FormPrinter();

private:
    IniFile ini_;
    Prompter& prompter_;
    ReportServices services_;
    SystemReportPrinters printers_;
    std::unique_ptr<IFormPrinter> formPrinter_;
};

// Puts the real chooser and statistics behind the main window's "Rapporter..." and "Statistikk".
void BindReports(MainWindowParts& parts, std::shared_ptr<ProgramReports> reports);
// The settlement window's "Sladrerull" and "Gavekort/tilgodelapp info." over the same reports.
void BindSettlementReportButtons(SettlementProgramServices& settlement,
                                 const std::shared_ptr<ProgramReports>& reports);
