/*
 * Asks for an amount to pay or pay back on an order and shows the balance it would leave. Execute
 * loads the sums through SetAmounts, which writes the balance into the amount field; the field's
 * change signal then runs AmountChanged, which parses the text into fAmount. The keypad works on
 * the same field, so both ways of typing end there. The caller reads GetAmount after Execute has
 * returned true.
 */
#include "orders/OrdreBetalingDlg.h"

#include "frame/ui/Tastatur.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmOrdreBetalingDlg::TfrmOrdreBetalingDlg(const QLocale& locale, QWidget* parent)
    : TfrmGeneric(parent)
    , locale_(locale)
{
    setObjectName(QStringLiteral("frmOrdreBetalingDlg"));
    setWindowTitle(QStringLiteral("Registrere betaling/tilbakebetaling"));
    SetFixedSize(true);
    auto* layout = new QVBoxLayout(this);
    auto* box = new QGroupBox(QStringLiteral("Registrere ny betaling/tilbakebetaling"), this);
    box->setObjectName(QStringLiteral("gbBetaling"));
    auto* form = new QFormLayout(box);
    const auto amountLabel = [box](const char* name) {
        auto* label = new QLabel(box);
        label->setObjectName(QString::fromLatin1(name));
        label->setAlignment(Qt::AlignRight);
        return label;
    };
    lblOrdresum = amountLabel("lblOrdresum");
    lblBetalt = amountLabel("lblBetalt");
    lblRest = amountLabel("lblRest");
    form->addRow(QStringLiteral("Ordresum:"), lblOrdresum);
    form->addRow(QStringLiteral("Betalt:"), lblBetalt);
    form->addRow(QStringLiteral("Rest å betale:"), lblRest);
    meBelop = new QLineEdit(box);
    meBelop->setObjectName(QStringLiteral("meBelop"));
    meBelop->setAlignment(Qt::AlignRight);
    meBelop->setToolTip(QStringLiteral("Bruk minus for å tilbakebetaling"));
    form->addRow(QStringLiteral("Beløp"), meBelop);
    auto* hint = new QLabel(QStringLiteral("Bruk minus for å tilbakebetaling"), box);
    form->addRow(QString(), hint);
    lblNySaldo = amountLabel("lblNySaldo");
    form->addRow(QStringLiteral("Ny saldo"), lblNySaldo);
    auto* middle = new QHBoxLayout;
    middle->addWidget(box);
    fraTastatur = new TfraTastatur(this);
    fraTastatur->Initialize();
    fraTastatur->SetEditControl(meBelop);
    fraTastatur->SetClearValue(QStringLiteral("0"));
    fraTastatur->btnAntall->hide();
    // The keypad needs a minus key because a negative amount means paying back.
    fraTastatur->btnMinus->show();
    middle->addWidget(fraTastatur);
    layout->addLayout(middle);
    auto* buttons = new QHBoxLayout;
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Avbryt"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    layout->addLayout(buttons);
    // textChanged also fires when the program sets the text, unlike textEdited; SetAmounts relies
    // on this to get its proposal into fAmount.
    connect(meBelop, &QLineEdit::textChanged, this, [this](const QString& text) { AmountChanged(text); });
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    FormCreate();
}

void TfrmOrdreBetalingDlg::SetAmounts(Money orderAmount, Money paidAmount)
{
    fOrderAmount = orderAmount;
    fPaidAmount = paidAmount;
    // Must be set before meBelop gets its text, since AmountChanged runs inside that setText and
    // subtracts from it. With 500.00 ordered and 200.00 paid, 300.00 is proposed; with 600.00
    // paid, the proposal is -100.00, a pay-back.
    fBalance = fOrderAmount - fPaidAmount;
    lblOrdresum->setText(fOrderAmount.toString(locale_));
    lblBetalt->setText(fPaidAmount.toString(locale_));
    lblRest->setText(fBalance.toString(locale_));
    meBelop->setText(fBalance.toString(locale_));
    // Worked out again because the field sends no signal when its text is unchanged, as when the
    // dialog is run twice with the same balance.
    fNewBalance = fBalance - fAmount;
    lblNySaldo->setText(fNewBalance.toString(locale_));
}

void TfrmOrdreBetalingDlg::AmountChanged(const QString& text)
{
    // Text that cannot be parsed counts as 0, which disables OK, so no zero amount can be
    // confirmed with the button. With a balance of 300.00, typing 100 leaves 200.00 and typing -50
    // leaves 350.00.
    fAmount = Money::tryParse(text.trimmed(), locale_).value_or(Money());
    OKBtn->setEnabled(!fAmount.isZero());
    fNewBalance = fBalance - fAmount;
    lblNySaldo->setText(fNewBalance.toString(locale_));
}

bool TfrmOrdreBetalingDlg::Execute(Money AOrderAmount, Money APaidAmount)
{
    SetAmounts(AOrderAmount, APaidAmount);
    meBelop->setFocus();
    // With the proposal selected, the first typed character replaces it.
    meBelop->selectAll();
    return exec() == QDialog::Accepted;
}

#include "moc_OrdreBetalingDlg.cpp"
