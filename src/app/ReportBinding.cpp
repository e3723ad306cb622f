/*
 * Makes the report, statistics, label and form-template windows and supplies the services they run
 * on. ProgramReports can be built before the main window exists, because its callbacks look up the
 * window and its shop database when they are called. Product search and line input are shared
 * between the windows through helper functions. The binding functions have an order:
 * BindSettlementReportButtons has to fill the settlement services before BindTillSettlement copies
 * them, and BindReports has to come after BindTillSettlement, which overwrites the factory that
 * BindReports extends.
 */
#include "app/ReportBinding.h"

#include "app/SettlementBinding.h"
#include "documents/A4SaleForms.h"
#include "frame/actionhandlers/SettlementWindows.h"
#include "frame/Clock.h"
#include "frame/data/BackOfficeDatabase.h"
#include "frame/data/MainDataModule.h"
#include "frame/db/Connection.h"
#include "frame/Exception.h"
#include "frame/login/Login.h"
#include "frame/mainwindow/Main.h"
#include "frame/mainwindow/MainWindowParts.h"
#include "frame/ProgramFolder.h"
#include "frame/ui/DialogFunctions.h"
#include "frame/ui/MainWindowLink.h"
#include "reports/CustomPreview.h"
#include "reports/FormularUtskrift.h"
#include "reports/FormularUtskriftDlg.h"
#include "reports/GavekortOgTilgodelappSpesifikasjon.h"
#include "reports/Rapportutvalg.h"
#include "reports/ReportPrinters.h"
#include "reports/ShippedForms.h"
#include "reports/Statistikk.h"
#include "sales/lookup/ProductSearchOpener.h"
#include "sales/ProductSearch.h"

#include <QInputDialog>
#include <QProcess>

namespace {

// Null when no main window is registered or it is of another class, so callers have to test the
// result.
TfrmMain* reportsMainWindow()
{
    return qobject_cast<TfrmMain*>(MainWindowLink::window());
}

// A caller gets a reference or an exception and need not test for null. The services receive the
// address of this function and not its result, which puts the lookup off until a window needs
// data.
db::Connection& reportsShopConnection()
{
    TfrmMain* window = reportsMainWindow();
    TdmMainForm* dataModule = window ? window->DataModule() : nullptr;
    if (!dataModule)
        throw db::DatabaseError(QStringLiteral("Databasen er ikke tilkoblet"));
    return dataModule->adoMain();
}

// The reports' windows in place of the stand-in's; the rest stays with the windows beneath.
class ReportWindows final : public ISettlementWindows
{
public:
    ReportWindows(std::shared_ptr<ProgramReports> reports, std::unique_ptr<ISettlementWindows> others)
        : reports_(std::move(reports))
        , others_(std::move(others))
    {}

    bool ExecuteKasseoppgjor(IHardware& Hardware, const QString& Default_An_Id, bool AAutoMode) override
    {
        return others_->ExecuteKasseoppgjor(Hardware, Default_An_Id, AAutoMode);
    }
    void ExecutePrintCopy(TPrintType PrintType) override { others_->ExecutePrintCopy(PrintType); }
    void ExecuteStatistikk() override { reports_->ShowStatistics(); }
    std::unique_ptr<IReportChooser> CreateRapportutvalg() override { return reports_->Chooser(); }
    IFormPrintingWindow* CreateFormularUtskrift() override { return reports_->LabelWindow(); }

private:
    std::shared_ptr<ProgramReports> reports_;
    std::unique_ptr<ISettlementWindows> others_;
};

// The label window as the main window keeps it; it lives as long as the window.
class LabelWindowLink final : public QObject, public IFormPrintingWindow
{
public:
    // Qt deletes the link with its parent window, so window_ holds for as long as the link exists
    // and nobody else may delete it.
    explicit LabelWindowLink(TfrmFormularUtskrift* window)
        : QObject(window)
        , window_(window)
    {}
    // The link dies with this object, so a holder can watch its destroyed signal to know when to
    // drop the link.
    QObject& Lifetime() override { return *window_; }
    void Execute(const QString& An_Id) override { window_->Execute(An_Id); }
    void SetPrinterName(const QString& printerName) override { window_->PrinterName = printerName; }

private:
    TfrmFormularUtskrift* window_;
};

// The A4 receipt and pick list of the sales screen through the template chooser, one chooser per print.
class TemplateFormPrinter final : public IFormPrinter
{
public:
    // ProgramReports owns this printer, so the plain reference back to it does not outlast its
    // target.
    explicit TemplateFormPrinter(ProgramReports& reports)
        : reports_(reports)
    {}
    int FormCount(const QString& formFolder) override
    {
        // This chooser is made for the count alone and dropped again; Execute makes its own.
        const std::unique_ptr<TfrmFormularUtskriftDlg> chooser = reports_.FormChooser(reportsMainWindow());
        chooser->SetFormFolder(formFolder);
        return chooser->FormCount();
    }
    void Execute(const QString& query, const QString& formName, const QString& formFolder,
                 const QString& printerName, bool showDialog, const QString& pdfFileName) override
    {
        const std::unique_ptr<TfrmFormularUtskriftDlg> chooser = reports_.FormChooser(reportsMainWindow());
        // The query and the PDF name have to be in place before ExecuteNamed, which prints with
        // them but does not take them as arguments.
        chooser->Utvalg = query;
        chooser->PdfFileName = pdfFileName;
        chooser->ExecuteNamed(formName, formFolder, printerName, showDialog);
    }

private:
    ProgramReports& reports_;
};

// OK on an emptied line returns an empty string and cancel returns nullopt, so callers can tell
// the two apart.
std::optional<QString> askLine(const QString& caption, const QString& prompt, const QString& text)
{
    bool ok = false;
    const QString typed =
        QInputDialog::getText(reportsMainWindow(), caption, prompt, QLineEdit::Normal, text, &ok);
    return ok ? std::optional<QString>(typed) : std::nullopt;
}

std::optional<QString> searchProduct(const IniAccess& ini, Prompter& prompter)
{
    TfrmMain* window = reportsMainWindow();
    // Fetched before the opener is made, so without a database this throws before a search window
    // can open.
    db::Connection& connection = reportsShopConnection();
    ProductSearchOpener search(
        [&] {
            ProductSearchServices services{connection, ProductSearchSettings::read(ini)};
            services.prompter = &prompter;
            services.programFolder = ProgramFolder::path();
            // Read from the settings table each time the services are built, so the search works
            // with the stored value of that moment.
            services.avdNr = connection.query(QStringLiteral("SELECT IN_AVDNR FROM INNSTILLINGER"))
                                 .first("IN_AVDNR")
                                 .toString()
                                 .trimmed();
            return services;
        },
        [] { return false; });
    return search.OpenForSale(1, false, window);
}

} // namespace

// services_ is built from ini_ and prompter_, so both have to stay declared before it in the
// class. Several callbacks capture this, so the object must stay at its address; the binding
// functions share one through a shared_ptr.
ProgramReports::ProgramReports(const QString& iniFileName, Prompter& prompter)
    : ini_(iniFileName)
    , prompter_(prompter)
    , services_{
          &reportsShopConnection,
          ini_,
          prompter,
          [this](const ReportDocument& document) {
              // Printers and preview are locals of this one showing, made anew for each document.
              SystemReportPrinters printers;
              TfrmCustomPreview preview(document, printers, prompter_, reportsMainWindow());
              preview.ShowModal();
          },
          [this] { return searchProduct(ini_, prompter_); },
          [](int level) {
              // Without a main window the login counts as refused. The An_Id of the current
              // identity is passed on as the proposed employee.
              TfrmMain* window = reportsMainWindow();
              if (!window)
                  return false;
              TfrmLogin login(window->LoginWindowServices(), window);
              return login.Login(level, window->Identity().CurrentIdentityItem().An_Id());
          },
          ProgramFolder::path(),
          [](const QString& fileName) { QProcess::startDetached(QStringLiteral("xdg-open"), {fileName}); }}
{
    // A failure to write the form files is only logged, so the reports can still be made without
    // them. Exceptions not derived from Exception leave the constructor.
    try {
        ShippedForms::writeMissing(ProgramFolder::path());
    } catch (const Exception& e) {
        qWarning("%s", e.what());
    }
}

IFormPrinter& ProgramReports::FormPrinter()
{
    // Made on first use and then kept, so later calls return the same printer. The reference holds
    // as long as this ProgramReports, which matters because BindSettlementReportButtons stores its
    // address.
    if (!formPrinter_)
        formPrinter_ = std::make_unique<TemplateFormPrinter>(*this);
    return *formPrinter_;
}

IFormPrintingWindow* ProgramReports::LabelWindow()
{
    // FromProgramFolder gives a function that opens the back office; it is handed on uncalled
    // here, so making the window does not wait for a connection. The flag after it is true when
    // File names something.
    LabelWindowServices services{
        &reportsShopConnection,
        ini_,
        prompter_,
        [](int level, const QString& proposed) -> std::optional<std::pair<QString, QString>> {
            TfrmMain* window = reportsMainWindow();
            if (!window)
                return std::nullopt;
            TfrmLogin login(window->LoginWindowServices(), window);
            if (!login.Login(level, proposed))
                return std::nullopt;
            return std::make_pair(login.CurrentAn_Id(), login.CurrentAn_Navn());
        },
        [this] { return searchProduct(ini_, prompter_); },
        &askLine,
        BackOfficeDatabase::FromProgramFolder(),
        !BackOfficeDatabase::File().isEmpty(),
        [this](QWidget* parent) { return FormChooser(parent); }};
    // The handheld parts belong to the main window and stay at their defaults when there is none.
    if (TfrmMain* window = reportsMainWindow()) {
        services.handheldLink = window->frmActiveSync();
        services.handheld = &window->HandheldConnections();
    }
    services.clock = &SystemClock::instance();
    services.programFolder = ProgramFolder::path();
    // The new window is a child of the main window and the link a child of the new window, so the
    // caller frees neither. The callbacks capture this, so the reports have to outlive the window.
    return new LabelWindowLink(new TfrmFormularUtskrift(std::move(services), reportsMainWindow()));
}

std::unique_ptr<TfrmFormularUtskriftDlg> ProgramReports::FormChooser(QWidget* parent)
{
    // The back office is reached only when a template reads from it, once per chooser.
    auto backOffice = std::make_shared<std::unique_ptr<db::Connection>>();
    // Copying a std::function copies its captures, so the flag and the connection sit behind
    // shared pointers and each copy sees the same state.
    auto opened = std::make_shared<bool>(false);
    FormPrintServices services{&reportsShopConnection,
                               [backOffice, opened]() -> db::Connection* {
                                   // The flag is set before the attempt, so a chooser tries once.
                                   // If opening throws, the exception passes through, and the next
                                   // call returns null without waiting for the back office again.
                                   if (!*opened) {
                                       *opened = true;
                                       *backOffice = BackOfficeDatabase::FromProgramFolder()();
                                   }
                                   return backOffice->get();
                               },
                               ini_,
                               prompter_,
                               printers_,
                               services_.preview,
                               &askLine,
                               ProgramFolder::path()};
    return std::make_unique<TfrmFormularUtskriftDlg>(std::move(services), parent);
}

std::unique_ptr<TfrmRapportutvalg> ProgramReports::Chooser()
{
    return std::make_unique<TfrmRapportutvalg>(services_, reportsMainWindow());
}

void ProgramReports::ShowJournal(QWidget* parent)
{
    TfrmRapportutvalg chooser(services_, parent);
    // The journal has to be added before ShowModal, which returns only when the chooser is closed.
    chooser.AddJournal();
    chooser.ShowModal();
}

void ProgramReports::ShowGiftCardBreakdown(QWidget* parent)
{
    // The connection itself is needed here and not a way to get it, so without a database this
    // throws before the window exists.
    TfrmGavekortOgTilgodelappSpesifikasjon window(reportsShopConnection(), parent);
    window.Execute();
}

void ProgramReports::ShowStatistics()
{
    TfrmStatistikk window(StatisticsServices{&reportsShopConnection, ini_, prompter_,
                                             [this] { return searchProduct(ini_, prompter_); },
                                             [](QDate& from, QDate& to) {
                                                 return Functions::VelgPeriode(QStringLiteral("Periode"),
                                                                               from, to);
                                             }},
                          reportsMainWindow());
    window.exec();
}

void BindReports(MainWindowParts& parts, std::shared_ptr<ProgramReports> reports)
{
    auto beneath = std::move(parts.settlementWindows);
    parts.settlementWindows = [reports, beneath](std::unique_ptr<ISettlementWindows> standIn) {
        auto withReports = std::make_unique<ReportWindows>(reports, std::move(standIn));
        return beneath ? beneath(std::move(withReports))
                       : std::unique_ptr<ISettlementWindows>(std::move(withReports));
    };
}

void BindSettlementReportButtons(SettlementProgramServices& settlement,
                                 const std::shared_ptr<ProgramReports>& reports)
{
    // Both callbacks share ownership of the reports. That also keeps the form printer alive, of
    // which only a bare pointer is stored below.
    settlement.showJournal = [reports](QWidget* dialog) { reports->ShowJournal(dialog); };
    settlement.showGiftCardInfo = [reports](QWidget* dialog) { reports->ShowGiftCardBreakdown(dialog); };
    settlement.formPrinter = &reports->FormPrinter();
}
