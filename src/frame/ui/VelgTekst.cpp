/*
 * Asks for one line of text with an on-screen keypad. Both keypads are built once in the
 * constructor, and each call of Execute shows one of them, ties it to the edit field and runs the
 * dialog. Changes to the text go through updateOk, which decides whether OK may be pressed. The
 * text leaves through Execute's return value and its AResult argument alike.
 */
#include "frame/ui/VelgTekst.h"

#include "frame/ui/Tastatur.h"
#include "frame/ui/TastaturFull.h"
#include "frame/ui/TouchControls.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmVelgTekst::TfrmVelgTekst(QWidget* parent)
    : TModalForm(parent)
{
    setObjectName(QStringLiteral("frmVelgTekst"));
    setWindowTitle(QStringLiteral("Oppgi tekst"));

    lblPrompt = new QLabel(this);
    lblPrompt->setObjectName(QStringLiteral("lblPrompt"));
    // The prompt is the caller's text and is shown literally, without reading markup in it.
    lblPrompt->setTextFormat(Qt::PlainText);
    lblPrompt->setWordWrap(true);
    edTekst = new QLineEdit(this);
    edTekst->setObjectName(QStringLiteral("edTekst"));
    edTekst->setMinimumHeight(44);

    fraTastatur1 = new TfraTastatur(this);
    fraTastatur1->setObjectName(QStringLiteral("fraTastatur1"));
    fraTastaturFull1 = new TfraTastaturFull(this);
    fraTastaturFull1->setObjectName(QStringLiteral("fraTastaturFull1"));

    OKBtn = TouchControls::button(QStringLiteral("OK"), QStringLiteral("OKBtn"), this);
    CancelBtn = TouchControls::button(QStringLiteral("Avbryt"), QStringLiteral("CancelBtn"), this);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(edTekst, &QLineEdit::textChanged, this, &TfrmVelgTekst::updateOk);
    // The keypads' Enter key confirms, as on a physical keyboard.
    connect(edTekst, &QLineEdit::returnPressed, this, [this] {
        // Enter obeys the same rule as the button: a required but empty field does not close the
        // dialog.
        if (OKBtn->isEnabled())
            OKBtn->click();
    });

    auto* keys = new QHBoxLayout;
    keys->addWidget(fraTastatur1);
    keys->addWidget(fraTastaturFull1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblPrompt);
    layout->addWidget(edTekst);
    layout->addLayout(keys, 1);
    layout->addLayout(buttons);

    SetFixedSize(true);
    FormCreate();
}

// Everything is set anew on each call, so one dialog can be used again with the other keypad or
// another rule. MinusVisible matters for the numeric keypad alone.
QString TfrmVelgTekst::Execute(const QString& ACaption, const QString& APrompt, QString& AResult,
                               bool MinusVisible, bool MustHaveValue, const QString& DefaultValue,
                               bool UseFullKeyboard)
{
    // Must be set before updateOk runs, which setText below may already cause through textChanged.
    fMustHaveValue = MustHaveValue;
    fraTastatur1->setVisible(!UseFullKeyboard);
    fraTastaturFull1->setVisible(UseFullKeyboard);
    if (UseFullKeyboard) {
        fraTastaturFull1->Initialize();
        fraTastaturFull1->SetEditControl(edTekst);
    } else {
        fraTastatur1->Initialize();
        fraTastatur1->SetEditControl(edTekst);
        fraTastatur1->btnAntall->hide();
        fraTastatur1->btnMinus->setVisible(MinusVisible);
    }
    setWindowTitle(ACaption);
    lblPrompt->setText(APrompt);
    edTekst->setText(DefaultValue);
    // With the default selected, the first key typed replaces it.
    edTekst->selectAll();
    edTekst->setFocus();
    // Called directly as well, because setText emits no textChanged when the text is the same as
    // before, while the rule may have changed.
    updateOk();
    adjustSize();

    AResult = exec() == QDialog::Accepted ? edTekst->text() : DefaultValue;
    return AResult;
}

// An empty field blocks OK when a value is required. A single space counts as a value, since the
// text is not trimmed here.
void TfrmVelgTekst::updateOk()
{
    OKBtn->setEnabled(!edTekst->text().isEmpty() || !fMustHaveValue);
}

#include "moc_VelgTekst.cpp"
