/*
 * Asks for a customer's postcode, phone number and e-mail address, with an on-screen keyboard that
 * follows the focused field. Execute fills the fields from the values it is given, runs the dialog
 * and tells whether OK closed it; Info then reads the fields back. ofReceipt builds the start
 * values from a receipt head. The e-mail address is the one entry checked, and OK leaves the
 * dialog open while that check fails.
 */
#include "sales/dialogs/OrdreTilleggsinfo.h"

#include "frame/db/MemTable.h"
#include "frame/Functions.h"
#include "frame/ui/TastaturFull.h"
#include "frame/ui/TouchControls.h"
#include "frame/ui/WidgetPrompter.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmOrdreTilleggsinfo::TfrmOrdreTilleggsinfo(QWidget* parent)
    : TModalForm(parent)
{
    setObjectName(QStringLiteral("frmOrdreTilleggsinfo"));
    setWindowTitle(QStringLiteral("Tilleggsinformasjon på ordre"));

    auto* heading = new QLabel(QStringLiteral("Oppgi tilleggsinformasjon for dette salget:"), this);
    heading->setObjectName(QStringLiteral("lblHeading"));
    const auto field = [this](const char* name, int maxLength) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setMaxLength(maxLength);
        edit->setMinimumHeight(40);
        return edit;
    };
    edPostnr = field("edPostnr", 10);
    edTelefon = field("edTelefon", 20);
    edEpost = field("edEpost", 255);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Postnummer"), edPostnr);
    form->addRow(QStringLiteral("Telefonnummer"), edTelefon);
    form->addRow(QStringLiteral("E-post"), edEpost);

    fraTastaturFull1 = new TfraTastaturFull(this);
    fraTastaturFull1->setObjectName(QStringLiteral("fraTastaturFull1"));
    // The signal comes from the whole application, so the new focus widget is compared with the
    // three fields. When focus goes to a button or leaves the window nothing matches, and the
    // keyboard keeps typing into the last field.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        for (QLineEdit* edit : {edPostnr, edTelefon, edEpost}) {
            if (edit == now)
                fraTastaturFull1->SetEditControl(edit);
        }
    });

    OKBtn = TouchControls::button(QStringLiteral("OK"), QStringLiteral("OKBtn"), this);
    CancelBtn = TouchControls::button(QStringLiteral("Avbryt"), QStringLiteral("CancelBtn"), this);
    connect(OKBtn, &QPushButton::clicked, this, &TfrmOrdreTilleggsinfo::okClicked);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(form);
    layout->addWidget(fraTastaturFull1, 1);
    layout->addLayout(buttons);

    SetFixedSize(true);
    FormCreate();
}

// Spaces around the address are left out of the test, so a field holding just spaces counts as
// blank and passes.
bool TfrmOrdreTilleggsinfo::EmailAccepted(const QString& Epost)
{
    return Epost.trimmed().isEmpty() || Functions::IsValidEmailAddress(Epost.trimmed());
}

AdditionalOrderInfo TfrmOrdreTilleggsinfo::ofReceipt(const db::MemTable& memOrdre)
{
    return {memOrdre.asString(QStringLiteral("Or_Postnr")), memOrdre.asString(QStringLiteral("Or_Telefon")),
            memOrdre.asString(QStringLiteral("Or_Epost"))};
}

bool TfrmOrdreTilleggsinfo::Execute(const AdditionalOrderInfo& current)
{
    fraTastaturFull1->Initialize();
    // setText obeys the maximum lengths set in the constructor: a stored postcode of 12 characters
    // would be cut to its first 10.
    edPostnr->setText(current.Postnr);
    edTelefon->setText(current.Telefon);
    edEpost->setText(current.Epost);
    adjustSize();
    edPostnr->setFocus();
    // The keyboard is bound directly because the dialog is not yet running here, and a focus
    // change may not be signalled until its window is active.
    fraTastaturFull1->SetEditControl(edPostnr);
    return exec() == QDialog::Accepted;
}

// Reads the fields as they stand, also after a cancel, so the result of Execute decides whether
// these values count.
AdditionalOrderInfo TfrmOrdreTilleggsinfo::Info() const
{
    return {edPostnr->text(), edTelefon->text(), edEpost->text()};
}

void TfrmOrdreTilleggsinfo::okClicked()
{
    if (!EmailAccepted(edEpost->text())) {
        edEpost->setFocus();
        (prompter_ ? *prompter_ : WidgetPrompter::instance())
            .showMessage(QStringLiteral("Ugyldig epostadresse oppgitt"), TMsgDlgType::mtError);
        return;
    }
    accept();
}

#include "moc_OrdreTilleggsinfo.cpp"
