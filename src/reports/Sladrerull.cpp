/*
 * Lets the user narrow the journal by period, clerk and one product, turns those choices into an
 * SQL condition on ORDRE and sends the built document to the preview. The clerk filter is handed
 * the condition of the other two choices, which is why the condition exists both with and without
 * the clerk. Initialize has to run before the choices are read, since it puts the entry for all
 * products in row 0 of the product box.
 */
#include "reports/Sladrerull.h"

#include "frame/db/Connection.h"
#include "reports/ClerkFilter.h"
#include "reports/PeriodChoice.h"
#include "reports/ReportServices.h"
#include "reports/SladrerullQR.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>

TfraSladrerull::TfraSladrerull(ReportServices& services, QWidget* parent)
    : TfraGenericReport(QStringLiteral("TfraSladrerull"), services, parent)
{
    auto* layout = new QFormLayout(this);
    period = new PeriodChoice(this);
    layout->addRow(period);
    cbAnsatt = new ClerkFilter(QStringLiteral("FROM ORDRE JOIN ANSATT ON (OR_AN_ID=AN_ID)"), this);
    layout->addRow(QStringLiteral("Ekspeditør:"), cbAnsatt);
    auto* product = new QHBoxLayout;
    cbVare = new QComboBox(this);
    cbVare->setObjectName(QStringLiteral("cbVare"));
    Button1 = new QPushButton(QStringLiteral("Velg vare"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    product->addWidget(cbVare, 1);
    product->addWidget(Button1);
    layout->addRow(QStringLiteral("Salg som inneholder varenummer:"), product);
    cbAnsatt->connection = services_.connection;
    // Leaves the clerk out: a clerk list narrowed by the chosen clerk could offer no other one.
    cbAnsatt->selection = [this] { return selectionWithoutClerk(); };
    connect(period, &PeriodChoice::startChanged, cbAnsatt, &ClerkFilter::Reset);
    connect(period, &PeriodChoice::endChanged, cbAnsatt, &ClerkFilter::Reset);
    connect(Button1, &QPushButton::clicked, this, &TfraSladrerull::Button1Click);
    FrameCreate();
}

void TfraSladrerull::Initialize()
{
    ReportName = QStringLiteral("Sladrerull");
    cbVare->clear();
    cbVare->addItem(QString::fromLatin1(ClerkFilter::All));
    period->Initialize(QDateTime::currentDateTime());
    cbAnsatt->Rebuild();
}

void TfraSladrerull::Button1Click()
{
    const std::optional<QString> chosen = services_.productSearch ? services_.productSearch() : std::nullopt;
    if (!chosen)
        return;
    // Row 0 is the entry for all products and row 1 the chosen one. A second search overwrites row
    // 1, so the box does not grow.
    if (cbVare->count() < 2)
        cbVare->addItem(QString());
    cbVare->setItemText(1, chosen->trimmed());
    cbVare->setCurrentIndex(1);
}

SqlCondition TfraSladrerull::selectionWithoutClerk() const
{
    SqlCondition where;
    // EXISTS keeps a receipt with several lines of the product as one row, where a join would
    // repeat it.
    if (cbVare->currentIndex() == 1)
        where += {QStringLiteral(" AND EXISTS (SELECT 1 FROM ORDRELINJE PL WHERE PL.OL_OR_ID = ORDRE.OR_ID "
                                 "AND PL.OL_VA_ID = ?)"),
                  {cbVare->currentText()}};
    where += period->condition(services_.connection().dialect(), PeriodChoice::OpenPeriod::AnyStatus);
    return where;
}

SqlCondition TfraSladrerull::Selection() const
{
    // The placeholders are positional, so the SQL text and its values have to be joined in the
    // same order.
    SqlCondition where = cbAnsatt->condition(QStringLiteral("OR_AN_ID"));
    where += selectionWithoutClerk();
    return where;
}

void TfraSladrerull::Execute()
{
    TfraGenericReport::Execute();
    const ReportDocument document = TfrmSladrerullQR(services_.connection()).Build(Selection());
    services_.preview(document);
}

#include "moc_Sladrerull.cpp"
