/*
 * Builds a modal notice from two fixed texts and three buttons and turns the clerk's answer into a
 * bool. The constructor wires the buttons to accept and reject, and Execute runs the dialog and
 * compares the result. No receipt line is deleted here; acting on a true answer is left to the
 * caller.
 */
#include "sales/dialogs/AvbrytBongDlg.h"

#include "frame/ui/DialogFunctions.h"
#include "frame/ui/TouchControls.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmAvbrytBongDlg::TfrmAvbrytBongDlg(QWidget* parent)
    : TfrmGeneric(parent)
{
    setObjectName(QStringLiteral("frmAvbrytBongDlg"));
    setWindowTitle(QStringLiteral("Avbryt bong"));

    auto* why = new QLabel(
        QStringLiteral("Denne bongen kan ikke avbrytes fordi det er registrert betalinger på den."), this);
    why->setObjectName(QStringLiteral("lblHvorfor"));
    why->setWordWrap(true);
    // font() gives read-only access, so the weight is changed on a copy and set back.
    QFont bold = why->font();
    bold.setBold(true);
    why->setFont(bold);
    auto* how = new QLabel(QStringLiteral("For å avbryte kjøpet/returen må alle innslåtte varer slettes, og "
                                          "deretter må sum betalt beløp bli 0."),
                           this);
    how->setObjectName(QStringLiteral("lblHvordan"));
    how->setWordWrap(true);

    OKBtn = TouchControls::button(QStringLiteral("Slett alle linjer i denne bongen"), QStringLiteral("OKBtn"),
                                  this);
    OKBtn->setMinimumWidth(320);
    CancelBtn = TouchControls::button(QStringLiteral("Avbryt"), QStringLiteral("CancelBtn"), this);
    btnHjelp = TouchControls::button(QStringLiteral("Hjelp"), QStringLiteral("btnHjelp"), this);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // The handler calls neither accept nor reject, so asking for help leaves the question
    // unanswered.
    connect(btnHjelp, &QPushButton::clicked, this,
            [] { Functions::ShowHelp(QStringLiteral("TfrmAvbrytBongDlg")); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnHjelp);
    // The stretch keeps help on the left, apart from the two answers.
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(why);
    layout->addWidget(how);
    layout->addStretch();
    layout->addLayout(buttons);

    SetFixedSize(true);
    FormCreate();
    resize(640, 260);
}

bool TfrmAvbrytBongDlg::Execute()
{
    // An end other than accept(), such as reject() from CancelBtn, gives false.
    return exec() == QDialog::Accepted;
}

#include "moc_AvbrytBongDlg.cpp"
