/*
 * Shows the form in which a clerk's name is typed or picked for an extra card, and leaves every
 * decision to ExtraCardRegistration. The name edit is where both ways meet: typing and picking
 * change its text, and that change switches OK on or off. The registration also decides which
 * controls are usable and holds the employee link that the window's getters return. It is kept by
 * reference and must outlive the window.
 */
#include "frame/actions/EkstrakortInnmelding.h"

#include "frame/ui/DialogFunctions.h"
#include "frame/ui/TastaturFull.h"
#include "frame/ui/TouchControls.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

TfrmEkstrakortInnmelding::TfrmEkstrakortInnmelding(ExtraCardRegistration& registration,
                                                   EmployeePicker pickEmployee, QWidget* parent)
    : TModalForm(parent)
    , registration_(registration)
    , pickEmployee_(std::move(pickEmployee))
{
    setObjectName(QStringLiteral("frmEkstrakortInnmelding"));
    setWindowTitle(QStringLiteral("Innmelding av ekstrakort"));

    lblInfo = new QLabel(QStringLiteral("Dette kortet er et ekstrakort som brukes for første gang på dette "
                                        "oppgjøret. Tast inn navnet til ekspeditøren som skal bruke det."),
                         this);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    // Plain text keeps Qt from interpreting the label as rich text.
    lblInfo->setTextFormat(Qt::PlainText);
    lblInfo->setWordWrap(true);
    lblNavn = new QLabel(QStringLiteral("Ekspeditørens navn:"), this);
    lblNavn->setObjectName(QStringLiteral("lblNavn"));
    lblNavn->setTextFormat(Qt::PlainText);

    meNavn = new QLineEdit(this);
    meNavn->setObjectName(QStringLiteral("meNavn"));
    // Without the keyboard the name comes from "Velg ansatt" only.
    meNavn->setEnabled(registration_.KeyboardVisible());

    fraTastaturFull = new TfraTastaturFull(this);
    fraTastaturFull->setObjectName(QStringLiteral("fraTastaturFull"));
    fraTastaturFull->setVisible(registration_.KeyboardVisible());

    OKBtn = TouchControls::button(QStringLiteral("OK"), QStringLiteral("OKBtn"), this);
    CancelBtn = TouchControls::button(QStringLiteral("Avbryt"), QStringLiteral("CancelBtn"), this);
    HelpBtn = TouchControls::button(QStringLiteral("Hjelp"), QStringLiteral("HelpBtn"), this);
    btnVelgAnsatt =
        TouchControls::button(QStringLiteral("Velg ansatt"), QStringLiteral("btnVelgAnsatt"), this);
    // The button is always created and only hidden, so the layout and the connection below need no
    // special case.
    btnVelgAnsatt->setVisible(registration_.ChooseEmployeeVisible());
    OKBtn->setDefault(true);
    // The edit starts empty and textChanged has not fired yet, so OK has to be switched off by
    // hand.
    OKBtn->setEnabled(false);
    connect(OKBtn, &QPushButton::clicked, this, &TfrmEkstrakortInnmelding::okClick);
    // Cancel closes the window without calling the registration, so nothing is stored.
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpBtn, &QPushButton::clicked, this,
            [] { Functions::ShowHelp(QStringLiteral("TfrmEkstrakortInnmelding")); });
    connect(btnVelgAnsatt, &QPushButton::clicked, this, &TfrmEkstrakortInnmelding::chooseEmployee);
    // textChanged also fires for setText, so a picked name enables OK even while the edit itself
    // is disabled. A name of spaces only keeps OK off.
    connect(meNavn, &QLineEdit::textChanged, this,
            [this](const QString& text) { OKBtn->setEnabled(ExtraCardRegistration::OkEnabled(text)); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(HelpBtn);
    buttons->addWidget(btnVelgAnsatt);
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblInfo);
    layout->addWidget(lblNavn);
    layout->addWidget(meNavn);
    // The stretch of 1 gives the keyboard the spare height; the other rows have none.
    layout->addWidget(fraTastaturFull, 1);
    layout->addLayout(buttons);

    SetFixedSize(true);
    FormCreate();
    // A hidden keyboard is neither initialised nor tied to the edit.
    if (registration_.KeyboardVisible()) {
        fraTastaturFull->Initialize();
        fraTastaturFull->SetEditControl(meNavn);
    }
}

void TfrmEkstrakortInnmelding::chooseEmployee()
{
    // A cancelled picker returns an empty text, which clears an earlier name and, through
    // textChanged, disables OK.
    meNavn->setText(registration_.EmployeeChosen(pickEmployee_()));
    // Focus goes back to the edit so that typing can continue after a pick; on a disabled edit the
    // call has no effect.
    if (meNavn->isVisible())
        meNavn->setFocus();
}

void TfrmEkstrakortInnmelding::okClick()
{
    // After a refusal the window stays open with the name untouched, so the clerk can press OK
    // again.
    if (registration_.Ok(meNavn->text()))
        accept();
}

#include "moc_EkstrakortInnmelding.cpp"
