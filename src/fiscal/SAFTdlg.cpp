/*
 * Builds the SAF-T export dialog in code and runs an export from it. Execute stores the software
 * version and blocks in the modal loop, the combo box decides whether the two date fields are
 * shown, and OK turns the choice, the clock's time and the dates into a SaftPeriod for SaftExport.
 * The dialog is accepted only after the export has returned its file name, so a failed export
 * shows its message and leaves the dialog open for another try.
 */
#include "fiscal/SAFTdlg.h"

#include "fiscal/SaftExport.h"
#include "frame/Clock.h"
#include "frame/Environment.h"
#include "frame/Exception.h"
#include "frame/Prompter.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLabel* namedLabel(const QString& name, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

} // namespace

TfrmSAFTdlg::TfrmSAFTdlg(db::Connection& connection, const Clock& clock, QString programFolder,
                         Prompter& prompter, QWidget* parent)
    : QDialog(parent)
    , connection_(connection)
    , clock_(clock)
    , programFolder_(std::move(programFolder))
    , prompter_(prompter)
{
    setWindowTitle(QStringLiteral("SAF-T"));
    auto* layout = new QVBoxLayout(this);
    skatteetaten_logo = namedLabel(QStringLiteral("skatteetaten_logo"), QString(), this);
    layout->addWidget(skatteetaten_logo);
    layout->addWidget(namedLabel(QStringLiteral("Label1"), QStringLiteral("Lag SAF-T loggfil"), this));
    QLabel* info = namedLabel(
        QStringLiteral("Label5"),
        QStringLiteral(
            "Denne funksjonen skal brukes av Skatteetaten og andre som kan kreve denne filen utlevert."),
        this);
    info->setWordWrap(true);
    layout->addWidget(info);

    auto* gbSelection = new QGroupBox(QStringLiteral("Utvalg"), this);
    gbSelection->setObjectName(QStringLiteral("gbSelection"));
    auto* selection = new QVBoxLayout(gbSelection);
    selection->addWidget(namedLabel(QStringLiteral("Label4"), QStringLiteral("Tidspunkt:"), gbSelection));
    cbTidspunkt = new QComboBox(gbSelection);
    cbTidspunkt->setObjectName(QStringLiteral("cbTidspunkt"));
    cbTidspunkt->addItems(SaftPeriod::ChoiceTexts());
    // Filling an empty combo box makes Qt select the first entry, so the selection is cleared
    // again; OKBtnClick relies on index -1 to tell that nothing has been chosen.
    cbTidspunkt->setCurrentIndex(-1);
    selection->addWidget(cbTidspunkt);
    pnlIntervall = new QWidget(gbSelection);
    pnlIntervall->setObjectName(QStringLiteral("pnlIntervall"));
    auto* interval = new QHBoxLayout(pnlIntervall);
    interval->addWidget(new QLabel(QStringLiteral("Intervall"), pnlIntervall));
    dtpFra = new QDateEdit(clock_.now().date(), pnlIntervall);
    dtpFra->setObjectName(QStringLiteral("dtpFra"));
    dtpTil = new QDateEdit(clock_.now().date(), pnlIntervall);
    dtpTil->setObjectName(QStringLiteral("dtpTil"));
    interval->addWidget(dtpFra);
    interval->addWidget(dtpTil);
    // Agrees with the cleared selection. The change signal is connected further down, so
    // cbTidspunktChange has not run and cannot have hidden the panel.
    pnlIntervall->hide();
    selection->addWidget(pnlIntervall);
    layout->addWidget(gbSelection);
    layout->addWidget(namedLabel(QStringLiteral("Label3"),
                                 QStringLiteral("Filen lagres i programkatalogen i mappen SAF-T."), this));

    auto* buttons = new QHBoxLayout;
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    auto* btnCancel = new QPushButton(QStringLiteral("Avbryt"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    auto* btnHelp = new QPushButton(QStringLiteral("Hjelp"), this);
    btnHelp->setObjectName(QStringLiteral("btnHelp"));
    buttons->addWidget(OKBtn);
    buttons->addWidget(btnCancel);
    buttons->addWidget(btnHelp);
    layout->addLayout(buttons);

    connect(cbTidspunkt, &QComboBox::currentIndexChanged, this, &TfrmSAFTdlg::cbTidspunktChange);
    connect(OKBtn, &QPushButton::clicked, this, &TfrmSAFTdlg::OKBtnClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Comes before the size is fixed, because the label's size hint follows its pixmap.
    LoadLogo();
    setFixedSize(sizeHint());
}

void TfrmSAFTdlg::LoadLogo()
{
    try {
        QImage logo;
        Functions::LoadPNGResource(QStringLiteral("skatteetaten_logo"), logo);
        skatteetaten_logo->setPixmap(QPixmap::fromImage(logo));
    } catch (const Exception&) {
        // Without its logo the dialog works all the same.
    }
}

bool TfrmSAFTdlg::Execute(const QString& SoftwareVersion)
{
    // Set before exec, since OKBtnClick reads it while the modal loop is still running.
    softwareVersion_ = SoftwareVersion;
    return exec() == QDialog::Accepted;
}

void TfrmSAFTdlg::cbTidspunktChange()
{
    // The row index is compared with a SaftPeriod choice and cast to one in OKBtnClick, so
    // ChoiceTexts must list its texts in the order of those values.
    pnlIntervall->setVisible(cbTidspunkt->currentIndex() == SaftPeriod::DateInterval);
}

void TfrmSAFTdlg::OKBtnClick()
{
    try {
        if (cbTidspunkt->currentIndex() < 0)
            throw Exception(QStringLiteral("Du må først lage et utvalg"));
        // Both dates are passed whatever the choice, even while their panel is hidden.
        const SaftPeriod period(SaftPeriod::Choice(cbTidspunkt->currentIndex()), clock_.now(), dtpFra->date(),
                                dtpTil->date());
        SaftExport saftExport(connection_, clock_, programFolder_);
        saftExport.SoftwareVersion = softwareVersion_;
        // Assigned only when the export returns: after an exception the name of an earlier export
        // stays and accept is skipped.
        exportedFile_ = saftExport.CreateSaftFile(period);
        accept();
    } catch (const Exception& error) {
        prompter_.showMessage(error.message(), TMsgDlgType::mtError);
    }
}

#include "moc_SAFTdlg.cpp"
