/*
 * Builds two group boxes once in the constructor, then fills and shows them when Execute is
 * called. The version is written for every shop, while the control unit box is shown or hidden by
 * what the helper reports, and its ids are read only when it is shown. The version and id labels
 * start as "Ukjent", so the window stays readable when a value never arrives. Execute fills the
 * labels first because exec returns only after the window is closed.
 */
#include "frame/fiscalsetup/SystemInformasjonDlg.h"

#include "frame/fiscalsetup/ControlUnitStatus.h"
#include "frame/ui/DialogFunctions.h"
#include "frame/ui/TouchControls.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Plain text is forced because QLabel otherwise guesses the format, and a version or id containing
// something like "<b>" would be taken as markup. The object name makes the label reachable through
// findChild or a style sheet.
QLabel* label(const QString& text, const QString& objectName, QWidget* parent)
{
    auto* created = new QLabel(text, parent);
    created->setObjectName(objectName);
    created->setTextFormat(Qt::PlainText);
    return created;
}

} // namespace

TfrmSystemInformasjonDlg::TfrmSystemInformasjonDlg(QWidget* parent)
    : TModalForm(parent)
{
    setObjectName(QStringLiteral("frmSystemInformasjonDlg"));
    setWindowTitle(QStringLiteral("Systeminformasjon"));

    grpSkatteverket = new QGroupBox(QStringLiteral("Informasjon for Skatteverket"), this);
    grpSkatteverket->setObjectName(QStringLiteral("grpSkatteverket"));
    lblTillverkningsnummerValue =
        label(QStringLiteral("Ukjent"), QStringLiteral("lblTillverkningsnummerValue"), grpSkatteverket);
    lblKontrollenhetValue =
        label(QStringLiteral("Ukjent"), QStringLiteral("lblKontrollenhetValue"), grpSkatteverket);
    // Creating the layout with the group box as parent installs it there; the labels are children
    // of the same box, so the box deletes them.
    auto* swedish = new QFormLayout(grpSkatteverket);
    swedish->addRow(label(QStringLiteral("Tillverkningsnummer:"), QStringLiteral("lblTillverkningsnummer"),
                          grpSkatteverket),
                    lblTillverkningsnummerValue);
    swedish->addRow(
        label(QStringLiteral("Kontrollenhet:"), QStringLiteral("lblKontrollenhet"), grpSkatteverket),
        lblKontrollenhetValue);

    grpGenerellInformasjon = new QGroupBox(QStringLiteral("Generell informasjon"), this);
    grpGenerellInformasjon->setObjectName(QStringLiteral("grpGenerellInformasjon"));
    lblLumoraPOSversionValue =
        label(QStringLiteral("Ukjent"), QStringLiteral("lblLumoraPOSversionValue"), grpGenerellInformasjon);
    lblUtviklerNavn =
        label(QStringLiteral("Lumora Retail AS"), QStringLiteral("lblUtviklerNavn"), grpGenerellInformasjon);
    lblUtviklerAdresse = label(QStringLiteral("Postboks 1, 0101 Oslo, Org.nr. 000 000 000"),
                               QStringLiteral("lblUtviklerAdresse"), grpGenerellInformasjon);
    // Has no parent yet: addRow below takes it over. It stacks name and address in the one field
    // beside "Utviklet av".
    auto* maker = new QVBoxLayout;
    maker->addWidget(lblUtviklerNavn);
    maker->addWidget(lblUtviklerAdresse);
    auto* general = new QFormLayout(grpGenerellInformasjon);
    general->addRow(label(QStringLiteral("LumoraPOS versjon"), QStringLiteral("lblLumoraPOSversion"),
                          grpGenerellInformasjon),
                    lblLumoraPOSversionValue);
    general->addRow(
        label(QStringLiteral("Utviklet av"), QStringLiteral("lblUtviklet"), grpGenerellInformasjon), maker);

    btnHjelp = TouchControls::button(QStringLiteral("Hjelp"), QStringLiteral("btnHjelp"), this);
    btnLukk = TouchControls::button(QStringLiteral("Lukk"), QStringLiteral("btnLukk"), this);
    connect(btnHjelp, &QPushButton::clicked, this,
            [] { Functions::ShowHelp(QStringLiteral("TfrmSystemInformasjonDlg")); });
    connect(btnLukk, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnHjelp);
    buttons->addStretch();
    buttons->addWidget(btnLukk);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grpSkatteverket);
    layout->addWidget(grpGenerellInformasjon);
    // Takes up the spare height, so the boxes stay at the top and the buttons at the bottom even
    // when the Swedish box is hidden.
    layout->addStretch();
    layout->addLayout(buttons);

    SetFixedSize(true);
    FormCreate();
    resize(560, 360);
}

void TfrmSystemInformasjonDlg::Execute(IControlUnitStatus& ACertificationHelper,
                                       const QString& ProgramVersion)
{
    fill(ACertificationHelper, ProgramVersion);
    exec();
}

void TfrmSystemInformasjonDlg::fill(IControlUnitStatus& helper, const QString& programVersion)
{
    lblLumoraPOSversionValue->setText(programVersion);
    const bool swedish = helper.Swedish();
    grpSkatteverket->setVisible(swedish);
    // The version is already set at this point, and for other shops neither the availability check
    // nor the id calls below are made.
    if (!swedish)
        return;
    // Comes before both id reads, which ask the same helper; keep that order.
    helper.CheckGreenGateAvailable(true);
    // An id the control unit has not given keeps "Ukjent" rather than a blank.
    if (const QString posId = helper.TaxSwedenPosId(); !posId.isEmpty())
        lblTillverkningsnummerValue->setText(posId);
    if (const QString unitId = helper.TaxSwedenUnitId(); !unitId.isEmpty())
        lblKontrollenhetValue->setText(unitId);
}

#include "moc_SystemInformasjonDlg.cpp"
