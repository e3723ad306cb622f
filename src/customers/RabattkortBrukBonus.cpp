/*
 * Shows the purchase, the bonus and the amount left to pay, and returns the choice to use the
 * bonus or not. ShowModal() puts the offer's ready-made texts into read-only fields, so no
 * arithmetic happens here. Callers can get the window through the factory from
 * DiscountCardBonusWindows() and need to know only the view interface.
 */
#include "customers/RabattkortBrukBonus.h"

#include "frame/ui/TouchControls.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLineEdit* bonusAmountField(const QString& name, QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setReadOnly(true);
    field->setAlignment(Qt::AlignRight);
    return field;
}

} // namespace

TfrmRabattkortBrukBonus::TfrmRabattkortBrukBonus(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmRabattkortBrukBonus"));
    setWindowTitle(QStringLiteral("Rabattkort bonus"));
    setModal(true);

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    edSumBong = bonusAmountField(QStringLiteral("edSumBong"), panel);
    edBonus = bonusAmountField(QStringLiteral("edBonus"), panel);
    edAaBetale = bonusAmountField(QStringLiteral("edAaBetale"), panel);
    auto* amounts = new QFormLayout(panel);
    amounts->addRow(QStringLiteral("Sum kjøp denne bong:"), edSumBong);
    amounts->addRow(QStringLiteral("- Tilgjengelig opptjent bonus:"), edBonus);
    amounts->addRow(QStringLiteral("= Å betale"), edAaBetale);

    lblMsg = new QLabel(this);
    lblMsg->setObjectName(QStringLiteral("lblMsg"));
    lblMsg->setWordWrap(true);
    lblMsg->hide();

    OKBtn = TouchControls::button(QStringLiteral("OK"), QStringLiteral("OKBtn"), this);
    OKBtn->setDefault(true);
    CancelBtn = TouchControls::button(QStringLiteral("Avbryt"), QStringLiteral("CancelBtn"), this);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panel);
    layout->addWidget(lblMsg);
    layout->addLayout(buttons);
}

// Each call overwrites all the fields, so a window shown again keeps nothing of the last offer; an
// empty message hides its label. Leaving with Escape or Avbryt returns false.
bool TfrmRabattkortBrukBonus::ShowModal(const DiscountCardBonusOffer& offer)
{
    edSumBong->setText(offer.SumBong);
    edBonus->setText(offer.Bonus);
    edAaBetale->setText(offer.AaBetale);
    lblMsg->setText(offer.Message);
    lblMsg->setVisible(!offer.Message.isEmpty());
    return exec() == QDialog::Accepted;
}

DiscountCardBonusViewFactory DiscountCardBonusWindows()
{
    // The active window is looked up when the factory runs, not when it is made, and may be null.
    // The pointer owns the window and has to go before its parent, since a Qt parent deletes its
    // children.
    return [] { return std::make_unique<TfrmRabattkortBrukBonus>(QApplication::activeWindow()); };
}

#include "moc_RabattkortBrukBonus.cpp"
