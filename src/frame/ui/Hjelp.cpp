/*
 * Shows a help text modally: the constructor builds the title, the read-only text and the OK
 * button, and Execute fills them from a list of lines and waits for the window to close.
 */
#include "frame/ui/Hjelp.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmHjelp::TfrmHjelp(QWidget* parent)
    : TModalForm(parent)
{
    setObjectName(QStringLiteral("frmHjelp"));
    setWindowTitle(QStringLiteral("Hjelp"));

    pnlTitle = new QLabel(this);
    pnlTitle->setObjectName(QStringLiteral("pnlTitle"));
    pnlTitle->setTextFormat(Qt::PlainText);
    pnlTitle->setFrameShape(QFrame::StyledPanel);
    pnlTitle->setAlignment(Qt::AlignCenter);
    pnlTitle->setMinimumHeight(48);
    QFont titleFont;
    titleFont.setBold(true);
    pnlTitle->setFont(titleFont);

    memHelpText = new QPlainTextEdit(this);
    memHelpText->setObjectName(QStringLiteral("memHelpText"));
    memHelpText->setReadOnly(true);

    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setMinimumSize(130, 48);
    // FormCreate later switches off auto-default on this button but leaves the explicit default,
    // so Enter still presses it.
    OKBtn->setDefault(true);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pnlTitle);
    layout->addWidget(memHelpText, 1);
    layout->addLayout(buttons);

    SetFixedSize(true);
    FormCreate();
    resize(640, 480);
}

bool TfrmHjelp::Execute(const QStringList& HelpText)
{
    // value(0) yields an empty title for an empty list, where direct indexing would be out of
    // range. With the lines A, B, C the title is A and the text is B and C on two lines.
    pnlTitle->setText(HelpText.value(0));
    memHelpText->setPlainText(HelpText.mid(1).join(QLatin1Char('\n')));
    return exec() == QDialog::Accepted;
}

#include "moc_Hjelp.cpp"
