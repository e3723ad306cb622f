/*
 * Builds a dialog with a heading, a text box and an on-screen keyboard that types into the box. OK
 * accepts and Avbryt rejects the dialog; the typed text stays in the public meText, so it must be
 * read before the window is freed.
 */
#include "frame/ui/OppgiTekst.h"

#include "frame/ui/TastaturFull.h"
#include "frame/ui/TouchControls.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmOppgiTekst::TfrmOppgiTekst(QWidget* parent)
    : TModalForm(parent)
{
    setObjectName(QStringLiteral("frmOppgiTekst"));
    setWindowTitle(QStringLiteral("Oppgi tekst"));

    pnlCaption = new QLabel(this);
    pnlCaption->setObjectName(QStringLiteral("pnlCaption"));
    // A caption holding characters such as < is shown as written instead of being read as markup.
    pnlCaption->setTextFormat(Qt::PlainText);
    pnlCaption->setFrameShape(QFrame::StyledPanel);
    pnlCaption->setAlignment(Qt::AlignCenter);
    pnlCaption->setMinimumHeight(44);

    meText = new QPlainTextEdit(this);
    meText->setObjectName(QStringLiteral("meText"));
    meText->setMinimumHeight(120);

    fraTastaturFull1 = new TfraTastaturFull(this);
    fraTastaturFull1->setObjectName(QStringLiteral("fraTastaturFull1"));

    OKBtn = TouchControls::button(QStringLiteral("OK"), QStringLiteral("OKBtn"), this);
    CancelBtn = TouchControls::button(QStringLiteral("Avbryt"), QStringLiteral("CancelBtn"), this);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // A change made by the keyboard or by code makes OK usable again after a caller has disabled
    // it.
    connect(meText, &QPlainTextEdit::textChanged, this, [this] { OKBtn->setEnabled(true); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pnlCaption);
    layout->addWidget(meText);
    layout->addWidget(fraTastaturFull1, 1);
    layout->addLayout(buttons);

    SetFixedSize(true);
    FormCreate();
    // Raises when no keyboard layout can be loaded, so building this window can fail too.
    fraTastaturFull1->Initialize();
    // Without a field the keyboard's character keys raise.
    fraTastaturFull1->SetEditControl(meText);
}

void TfrmOppgiTekst::SetCaption(const QString& caption)
{
    setWindowTitle(caption);
    pnlCaption->setText(caption);
}

#include "moc_OppgiTekst.cpp"
