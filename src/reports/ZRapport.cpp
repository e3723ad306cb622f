/*
 * Offers a period choice set from the current time, rejects a reversed range, and then refuses to
 * run by throwing from Execute.
 */
#include "reports/ZRapport.h"

#include "frame/Exception.h"
#include "reports/PeriodChoice.h"

#include <QDateTime>
#include <QLabel>
#include <QVBoxLayout>

TfraZRapport::TfraZRapport(ReportServices& services, QWidget* parent)
    : TfraGenericReport(QStringLiteral("TfraZRapport"), services, parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel(QStringLiteral("Z-rapport må kjøres fra kasseoppgjør-vinduet pga. ny kasselov."), this));
    period = new PeriodChoice(this, true);
    layout->addWidget(period);
    layout->addStretch();
    FrameCreate();
}

void TfraZRapport::Initialize()
{
    ReportName = QStringLiteral("Z rapport");
    period->Initialize(QDateTime::currentDateTime());
}

void TfraZRapport::VerifySelection()
{
    // Equal ends pass, so a range that starts and ends at the same moment is accepted; only a
    // start later than the end is refused.
    if (period->from() > period->to())
        throw Exception(QStringLiteral("Du har oppgitt et ugyldig datoinvervall"));
}

void TfraZRapport::Execute()
{
    TfraGenericReport::Execute();
    throw Exception(QStringLiteral("Pga. ny kasselov må Z-rapporten kjøres fra kasseoppgjør-vinduet."));
}

#include "moc_ZRapport.cpp"
