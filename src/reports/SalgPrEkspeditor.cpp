/*
 * The selection page for both reports on sales per clerk, with the kind fixed at construction. The
 * period and the clerk filter each give an SQL condition; the two are joined into one selection,
 * from which the report is built and passed to the preview. The clerk filter also reads the period
 * through a callback, so the two stay tied together.
 */
#include "reports/SalgPrEkspeditor.h"

#include "frame/db/Connection.h"
#include "reports/ClerkFilter.h"
#include "reports/PeriodChoice.h"
#include "reports/ReportServices.h"

#include <QFormLayout>

namespace {

// The order's own clerk counts when no statistics clerk is set.
const QString creditedClerk = QStringLiteral("COALESCE(OR_STATISTIKK_AN_ID, OR_AN_ID)");

} // namespace

TfraSalgPrEkspeditor::TfraSalgPrEkspeditor(TfrmSalgPrEkspeditorQR::Kind kind, ReportServices& services,
                                           QWidget* parent)
    : TfraGenericReport(ClassNameOf(kind), services, parent)
    , kind_(kind)
{
    auto* layout = new QFormLayout(this);
    period = new PeriodChoice(this);
    layout->addRow(period);
    cbAnsatt = new ClerkFilter(
        QStringLiteral("FROM ORDRE JOIN ANSATT ON (") + creditedClerk + QStringLiteral("=AN_ID)"), this);
    layout->addRow(QStringLiteral("Ekspeditør:"), cbAnsatt);
    cbAnsatt->connection = services_.connection;
    cbAnsatt->selection = [this] { return periodCondition(); };
    // A new start of the period can change which clerks fit, so the filter is reset.
    connect(period, &PeriodChoice::startChanged, cbAnsatt, &ClerkFilter::Reset);
    FrameCreate();
}

// Static because the constructor calls it for the base class, before this object exists.
QString TfraSalgPrEkspeditor::ClassNameOf(TfrmSalgPrEkspeditorQR::Kind kind)
{
    return kind == TfrmSalgPrEkspeditorQR::Kind::Tender ? QStringLiteral("TfraSalgPrBetalingformPrEkspeditor")
                                                        : QStringLiteral("TfraSalgPrVaregruppePrEkspeditor");
}

void TfraSalgPrEkspeditor::Initialize()
{
    ReportName = kind_ == TfrmSalgPrEkspeditorQR::Kind::Tender ? QStringLiteral("Salg pr. bet.form/selger")
                                                               : QStringLiteral("Salg pr. varegrp./selger");
    // Set before the clerk list is rebuilt, since the filter's selection callback reads the
    // period.
    period->Initialize(QDateTime::currentDateTime());
    cbAnsatt->Rebuild();
}

SqlCondition TfraSalgPrEkspeditor::periodCondition() const
{
    return period->condition(services_.connection().dialect(), PeriodChoice::OpenPeriod::WithoutParked);
}

SqlCondition TfraSalgPrEkspeditor::Selection() const
{
    SqlCondition where = cbAnsatt->condition(creditedClerk);
    where += periodCondition();
    return where;
}

void TfraSalgPrEkspeditor::Execute()
{
    TfraGenericReport::Execute();
    // The report is built in full before the preview opens.
    services_.preview(TfrmSalgPrEkspeditorQR(services_.connection(), kind_).Build(Selection()));
}

#include "moc_SalgPrEkspeditor.cpp"
