/*
 * Checks ReportActions by comparing the order of calls that its actions make on neighbouring
 * windows. One object, ReportNeighbours, plays both the settlement and the fiscal side and writes
 * to one Journal, so calls to either appear in a single sequence. The report chooser is handed
 * over to the caller, while the form-printing window stays under an owner object so that its reuse
 * can be counted. Tests set the report count or the ini values before running an action.
 */
#include "frame/actionhandlers/FiscalWindows.h"
#include "frame/actionhandlers/ReportActions.h"
#include "frame/actionhandlers/SettlementWindows.h"
#include "frame/actions/FakeMainWindow.h"
#include "frame/config/IniDocument.h"
#include "RecordingNeighbours.h"
#include "support/main/TestMain.h"

#include <QStringList>
#include <QTest>

namespace {

// Takes the number of reports when it is constructed, so a test must set ReportNeighbours::reports
// before it runs the action.
class FakeReportChooser final : public IReportChooser
{
public:
    FakeReportChooser(Journal& journal, int reports)
        : journal_(journal)
        , reports_(reports)
    {}

    void AddReports() override { journal_ << "AddReports"; }
    int ReportCount() const override { return reports_; }
    void SelectReport(int index) override { journal_ << QStringLiteral("SelectReport(%1)").arg(index); }
    void rgVelgrapportClick() override { journal_ << "rgVelgrapportClick"; }
    void ShowModal() override { journal_ << "ShowModal"; }

private:
    Journal& journal_;
    int reports_;
};

class FakeFormPrinting final : public QObject, public IFormPrintingWindow
{
public:
    FakeFormPrinting(Journal& journal, QObject* owner)
        : QObject(owner)
        , journal_(journal)
    {}

    // Hands out the QObject side of this fake, through which its destruction can be noticed by
    // code that knows only the window interface.
    QObject& Lifetime() override { return *this; }
    void SetPrinterName(const QString& printerName) override
    {
        journal_ << "PrinterName(" + printerName + ")";
    }
    void Execute(const QString& An_Id) override { journal_ << "FormularUtskrift.Execute(" + An_Id + ")"; }

private:
    Journal& journal_;
};

class ReportNeighbours final : public ISettlementWindows, public IFiscalWindows
{
public:
    explicit ReportNeighbours(Journal& journal)
        : journal_(journal)
    {}

    bool ExecuteKasseoppgjor(IHardware&, const QString&, bool) override { return false; }
    void ExecutePrintCopy(TPrintType PrintType) override
    {
        // Anything other than ptReceipt is logged as ptOppgjor, so a further print type would need
        // its own branch to be told apart.
        journal_ << (PrintType == ptReceipt ? "PrintCopy(ptReceipt)" : "PrintCopy(ptOppgjor)");
    }
    void ExecuteStatistikk() override { journal_ << "Statistikk"; }
    std::unique_ptr<IReportChooser> CreateRapportutvalg() override
    {
        return std::make_unique<FakeReportChooser>(journal_, reports);
    }
    // The raw pointer belongs to owner, not to the caller; a second creation would show up as a
    // second child.
    IFormPrintingWindow* CreateFormularUtskrift() override { return new FakeFormPrinting(journal_, &owner); }
    void ExecuteSAFTdlg(const QString& SoftwareVersion) override
    {
        journal_ << "SAFTdlg(" + SoftwareVersion + ")";
    }
    void ExecuteSystemInformasjon() override { journal_ << "SystemInformasjon"; }

    QObject owner;
    int reports = 0;

private:
    Journal& journal_;
};

struct ReportFixture
{
    Journal journal;
    FakeMainWindow window;
    ReportNeighbours neighbours{journal};
    ReusedWindows windows;
    IniDocument ini;
    ReportActions actions{window,
                          neighbours,
                          neighbours,
                          windows,
                          ini,
                          [] { return QStringLiteral("5"); },
                          QStringLiteral("2.4.1.310")};
};

} // namespace

class TestReportActions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void reportChooserOpensOnTheFirstReport_data()
    {
        QTest::addColumn<int>("reports");
        QTest::addColumn<QStringList>("journal");
        QTest::newRow("reports") << 3
                                 << QStringList{"AddReports", "SelectReport(0)", "rgVelgrapportClick",
                                                "ShowModal"};
        // With no reports there is no index 0 to select, so both the selection and the click are
        // left out, yet the dialog is still shown.
        QTest::newRow("none") << 0 << QStringList{"AddReports", "ShowModal"};
    }
    void reportChooserOpensOnTheFirstReport()
    {
        QFETCH(int, reports);
        QFETCH(QStringList, journal);
        ReportFixture f;
        f.neighbours.reports = reports;
        f.actions.actiRapportutvalgExecute();
        QCOMPARE(f.journal, journal);
        QCOMPARE(f.window.groupsHidden, 1);
    }

    // The printer name is read from the ini and set once, when the window is created; the second
    // run only calls Execute on the same window. Two runs therefore give three journal lines and
    // one child.
    void labelPrintingKeepsItsWindow()
    {
        ReportFixture f;
        f.ini.WriteString("Labels", "PrinterName", "Zebra GK420");
        f.actions.actiEtiketterExecute();
        f.actions.actiEtiketterExecute();
        // The extra parentheses keep the commas inside the braces from being read as separate
        // macro arguments.
        QCOMPARE(f.journal, (QStringList{"PrinterName(Zebra GK420)", "FormularUtskrift.Execute(5)",
                                         "FormularUtskrift.Execute(5)"}));
        QCOMPARE(f.neighbours.owner.children().size(), 1);
    }

    // groupsHidden is a running total: the receipt copy leaves it at 0, then the settlement copy
    // and the SAF-T export add one each.
    void copiesAndExports()
    {
        ReportFixture f;
        f.actions.aciPrintCopyExecute();
        QCOMPARE(f.window.groupsHidden, 0);
        f.actions.actiPrintOppgjorCopyExecute();
        f.actions.actiSAFTExecute();
        QCOMPARE(f.window.groupsHidden, 2);
        QCOMPARE(f.journal,
                 (QStringList{"PrintCopy(ptReceipt)", "PrintCopy(ptOppgjor)", "SAFTdlg(2.4.1.310)"}));
    }
};

LUMORA_GUILESS_TEST_MAIN(TestReportActions)
#include "tst_reportactions.moc"
