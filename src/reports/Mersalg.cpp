/*
 * Lets the user run the extra-sales report for a period, either over the defined products or over
 * a product number range of their own. The radio buttons decide whether the range panel is enabled
 * and which of the two Products hands to the report. Execute checks the range, turns the period
 * into an SQL condition, builds the document and passes it to the preview. Initialize must have
 * filled the lists before a product is picked.
 */
#include "reports/Mersalg.h"

#include "frame/db/Connection.h"
#include "frame/Exception.h"
#include "reports/ClerkFilter.h"
#include "reports/PeriodChoice.h"
#include "reports/ReportServices.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Entry 0 is the choice of all products and entry 1 the product last picked. A new pick overwrites
// entry 1, so the list never grows beyond two. The list must already hold entry 0, or index 1
// would not exist.
void setProduct(QComboBox* list, const QString& productId)
{
    if (list->count() < 2)
        list->addItem(QString());
    list->setItemText(1, productId);
    list->setCurrentIndex(1);
}

} // namespace

TfraMersalg::TfraMersalg(ReportServices& services, QWidget* parent)
    : TfraGenericReport(QStringLiteral("TfraMersalg"), services, parent)
{
    auto* layout = new QVBoxLayout(this);
    period = new PeriodChoice(this);
    layout->addWidget(period);
    rbDefinerteVarer = new QRadioButton(QStringLiteral("Basert på definerte ekstrasalg varer"), this);
    rbDefinerteVarer->setObjectName(QStringLiteral("rbDefinerteVarer"));
    rbDefinerteVarer->setChecked(true);
    rbVelgeVarerSelv = new QRadioButton(QStringLiteral("Velge varer selv"), this);
    rbVelgeVarerSelv->setObjectName(QStringLiteral("rbVelgeVarerSelv"));
    layout->addWidget(rbDefinerteVarer);
    layout->addWidget(rbVelgeVarerSelv);
    pnlOppgiVarenr = new QWidget(this);
    pnlOppgiVarenr->setObjectName(QStringLiteral("pnlOppgiVarenr"));
    auto* grid = new QGridLayout(pnlOppgiVarenr);
    cbVareFra = new QComboBox(pnlOppgiVarenr);
    cbVareFra->setObjectName(QStringLiteral("cbVareFra"));
    cbVareTil = new QComboBox(pnlOppgiVarenr);
    cbVareTil->setObjectName(QStringLiteral("cbVareTil"));
    btnVelgFraVare = new QPushButton(QStringLiteral("Velg vare"), pnlOppgiVarenr);
    btnVelgFraVare->setObjectName(QStringLiteral("btnVelgFraVare"));
    btnVelgTilVare = new QPushButton(QStringLiteral("Velg vare"), pnlOppgiVarenr);
    btnVelgTilVare->setObjectName(QStringLiteral("btnVelgTilVare"));
    grid->addWidget(new QLabel(QStringLiteral("Fra varenummer"), pnlOppgiVarenr), 0, 0);
    grid->addWidget(cbVareFra, 0, 1);
    grid->addWidget(btnVelgFraVare, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Til varenummer"), pnlOppgiVarenr), 1, 0);
    grid->addWidget(cbVareTil, 1, 1);
    grid->addWidget(btnVelgTilVare, 1, 2);
    layout->addWidget(pnlOppgiVarenr);
    layout->addStretch();
    // Matches the radio button checked above; the clicked signal does not fire for setChecked, so
    // the handler has not run yet.
    pnlOppgiVarenr->setEnabled(false);
    connect(rbDefinerteVarer, &QRadioButton::clicked, this, &TfraMersalg::rbDefinerteVarerClick);
    connect(rbVelgeVarerSelv, &QRadioButton::clicked, this, &TfraMersalg::rbDefinerteVarerClick);
    connect(btnVelgFraVare, &QPushButton::clicked, this, [this] { btnVelgFraVareClick(true); });
    connect(btnVelgTilVare, &QPushButton::clicked, this, [this] { btnVelgFraVareClick(false); });
    // Comes last because it only reaches controls that already exist.
    FrameCreate();
}

void TfraMersalg::Initialize()
{
    ReportName = QStringLiteral("Ekstrasalg");
    // Clearing first drops a product picked earlier, so a repeated call starts again from all
    // products. The radio buttons keep their state.
    for (QComboBox* list : {cbVareFra, cbVareTil}) {
        list->clear();
        list->addItem(QString::fromLatin1(ClerkFilter::All));
    }
    period->Initialize(QDateTime::currentDateTime());
}

// Serves both radio buttons, so it reads the resulting state instead of relying on which one was
// clicked.
void TfraMersalg::rbDefinerteVarerClick()
{
    const bool own = !rbDefinerteVarer->isChecked();
    pnlOppgiVarenr->setEnabled(own);
    if (own && cbVareFra->isEnabled())
        cbVareFra->setFocus();
}

void TfraMersalg::btnVelgFraVareClick(bool from)
{
    // Without a search function the buttons do nothing, just as when the user cancels the search.
    const std::optional<QString> chosen = services_.productSearch ? services_.productSearch() : std::nullopt;
    if (!chosen)
        return;
    const QString productId = chosen->trimmed();
    setProduct(from ? cbVareFra : cbVareTil, productId);
    // Picking the start also sets the end, giving a range of one product that is valid at once. To
    // get a wider range, the end is picked afterwards, since a new start overwrites it.
    if (from)
        setProduct(cbVareTil, productId);
}

void TfraMersalg::VerifySelection()
{
    // Character codes, as the texts are shown, "<ALLE>" included.
    if (QString::compare(cbVareFra->currentText(), cbVareTil->currentText(), Qt::CaseSensitive) > 0)
        throw Exception(QStringLiteral("Fra varenummer må være mindre eller lik til varenummer"));
}

TfrmMersalgQR::Products TfraMersalg::Products() const
{
    // No range at all tells the report to use the defined products; the second value is the
    // description that goes with the choice.
    if (rbDefinerteVarer->isChecked())
        return {std::nullopt, QStringLiteral("Definerte mersalgsvarer i perioden")};
    const QString from = cbVareFra->currentText();
    const QString to = cbVareTil->currentText();
    // A text containing "<" is taken as the choice of all products and replaced by an end value,
    // for the upper end thirty times the letter Å. The description keeps the texts as shown, for
    // example "100 - <ALLE>".
    return {std::make_pair(from.contains(QLatin1Char('<')) ? QString() : from,
                           to.contains(QLatin1Char('<')) ? QString(30, QChar(0x00C5)) : to),
            QStringLiteral("%1 - %2").arg(from, to)};
}

void TfraMersalg::Execute()
{
    // Raises on an invalid range, so no report query is run and no preview opens.
    TfraGenericReport::Execute();
    const SqlCondition when =
        period->condition(services_.connection().dialect(), PeriodChoice::OpenPeriod::WithoutParked,
                          PeriodChoice::Week::IsoWeek);
    services_.preview(TfrmMersalgQR(services_.connection()).Build(Products(), when, period->caption()));
}

#include "moc_Mersalg.cpp"
