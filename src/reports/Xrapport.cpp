/*
 * Shows two labels instead of any choices and refuses to run: Execute ends in an exception that
 * sends the user to the settlement window.
 */
#include "reports/Xrapport.h"

#include "frame/Exception.h"

#include <QLabel>
#include <QVBoxLayout>

TfraXrapport::TfraXrapport(ReportServices& services, QWidget* parent)
    : TfraGenericReport(QStringLiteral("TfraXrapport"), services, parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(
        QStringLiteral("X-rapporten viser hva som er slått inn på kassen siden forrige oppgjør"), this));
    layout->addWidget(
        new QLabel(QStringLiteral("X-rapport må kjøres fra kasseoppgjør-vinduet pga. ny kasselov."), this));
    layout->addStretch();
    FrameCreate();
}

void TfraXrapport::Initialize()
{
    ReportName = QStringLiteral("X-RAPPORT");
}

void TfraXrapport::Execute()
{
    // The base step runs first, so anything it raises reaches the user instead of the refusal
    // below.
    TfraGenericReport::Execute();
    throw Exception(QStringLiteral("Pga. ny kasselov må X-rapporten kjøres fra kasseoppgjør-vinduet."));
}

#include "moc_Xrapport.cpp"
