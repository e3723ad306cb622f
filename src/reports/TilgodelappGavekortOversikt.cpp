/*
 * Lets the user pick a period and a clerk, joins both choices into one SQL condition and hands the
 * finished overview to the preview service. The clerk filter is wired to the same period condition
 * as the report, and a new start of the period resets it. Initialize sets the period before it
 * rebuilds the clerk filter, and that order matters because the filter's callback reads the
 * period.
 */
#include "reports/TilgodelappGavekortOversikt.h"

#include "frame/db/Connection.h"
#include "reports/ClerkFilter.h"
#include "reports/ReportServices.h"
#include "reports/TilgodelappGavekortOversiktQR.h"

#include <QFormLayout>

TfraTilgodelappGavekortOversikt::TfraTilgodelappGavekortOversikt(ReportServices& services, QWidget* parent)
    : TfraGenericReport(QStringLiteral("TfraTilgodelappGavekortOversikt"), services, parent)
{
    auto* layout = new QFormLayout(this);
    period = new PeriodChoice(this);
    layout->addRow(period);
    cbAnsatt = new ClerkFilter(QStringLiteral("FROM ORDRE JOIN ANSATT ON (OR_AN_ID=AN_ID)"), this);
    layout->addRow(QStringLiteral("Ekspeditør:"), cbAnsatt);
    cbAnsatt->connection = services_.connection;
    // Evaluated when the filter calls it, so it gives the period as it stands at that moment.
    cbAnsatt->selection = [this] { return periodCondition(); };
    connect(period, &PeriodChoice::startChanged, cbAnsatt, &ClerkFilter::Reset);
    FrameCreate();
}

void TfraTilgodelappGavekortOversikt::Initialize()
{
    ReportName = QStringLiteral("Oversikt tilgodelapp/gavekort");
    period->Initialize(QDateTime::currentDateTime());
    cbAnsatt->Rebuild();
}

SqlCondition TfraTilgodelappGavekortOversikt::periodCondition() const
{
    // Used by both the clerk filter and Selection, so the two agree on which receipts count.
    return period->condition(services_.connection().dialect(), PeriodChoice::OpenPeriod::WithoutParked);
}

SqlCondition TfraTilgodelappGavekortOversikt::Selection() const
{
    SqlCondition where = cbAnsatt->condition(QStringLiteral("OR_AN_ID"));
    where += periodCondition();
    return where;
}

QString TfraTilgodelappGavekortOversikt::Subtitle() const
{
    return period->isDateRange() ? QStringLiteral("Salg i perioden ") + period->caption() : period->caption();
}

void TfraTilgodelappGavekortOversikt::Execute()
{
    TfraGenericReport::Execute();
    services_.preview(
        TTfrmTilgodelappGavekortOversiktQR(services_.connection()).Build(Selection(), Subtitle()));
}

#include "moc_TilgodelappGavekortOversikt.cpp"
