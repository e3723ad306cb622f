/*
 * Shows a centred message above a cancel button and records whether the user gave up. A click only
 * sets a flag and does not close the window, so the running step must let events be processed,
 * poll Cancelled() and stop by itself.
 */
#include "frame/ui/ArbeiderDlg.h"

#include "frame/ui/TouchControls.h"
#include "frame/ui/WidgetPrompter.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// A null prompter means the shared WidgetPrompter. A prompter passed in is not owned and must
// outlive the window.
TfrmArbeiderDlg::TfrmArbeiderDlg(QWidget* parent, Prompter* prompter)
    : TfrmGeneric(parent)
    , prompter_(prompter ? prompter : &WidgetPrompter::instance())
{
    setObjectName(QStringLiteral("frmArbeiderDlg"));
    setWindowTitle(QStringLiteral("Dialog"));

    lblMessage = new QLabel(this);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    // Plain text shows characters such as < and & literally instead of reading them as markup.
    lblMessage->setTextFormat(Qt::PlainText);
    lblMessage->setAlignment(Qt::AlignCenter);
    lblMessage->setWordWrap(true);

    gbCloseBtn = new QGroupBox(this);
    gbCloseBtn->setObjectName(QStringLiteral("gbCloseBtn"));
    CancelBtn = TouchControls::button(QStringLiteral("Avbryt"), QStringLiteral("CancelBtn"), gbCloseBtn);
    connect(CancelBtn, &QPushButton::clicked, this, &TfrmArbeiderDlg::CancelBtnClick);
    auto* box = new QHBoxLayout(gbCloseBtn);
    box->addStretch();
    box->addWidget(CancelBtn);
    box->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblMessage, 1);
    layout->addWidget(gbCloseBtn);

    SetFixedSize(true);
    FormCreate();
    resize(420, 200);
}

void TfrmArbeiderDlg::SetMessage(const QString& message)
{
    lblMessage->setText(message);
}

QString TfrmArbeiderDlg::Message() const
{
    return lblMessage->text();
}

// Each click stores a fresh answer: without confirmation it is true at once, with it the
// prompter's reply decides.
void TfrmArbeiderDlg::CancelBtnClick()
{
    fCancelled = fConfirmBeforeCancel ? prompter_->confirm(QStringLiteral("Avbryte"),
                                                           QStringLiteral("Vil du virkelig avbryte?"))
                                      : true;
}

#include "moc_ArbeiderDlg.cpp"
