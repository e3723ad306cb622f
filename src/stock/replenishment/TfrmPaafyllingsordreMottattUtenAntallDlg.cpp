/*
 * Asks for confirmation that a whole order is received without showing any lines, and then sends
 * the completion. The constructor lays out the text, the parcel notice and the buttons; Execute
 * fills in the order's details and runs the dialog modally. The order id it stores is what the
 * button callback sends.
 */
#include "stock/replenishment/TfrmPaafyllingsordreMottattUtenAntallDlg.h"

#include "stock/replenishment/CompletionButtons.h"
#include "stock/replenishment/ReplenishmentReplies.h"

#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

TfrmPaafyllingsordreMottattUtenAntallDlg::TfrmPaafyllingsordreMottattUtenAntallDlg(const TapiWrapper& api,
                                                                                   Prompter& prompter,
                                                                                   QWidget* parent)
    : QDialog(parent)
    , api_(api)
{
    setObjectName(QStringLiteral("frmPaafyllingsordreMottattUtenAntallDlg"));
    setWindowTitle(QStringLiteral("Mottak av påfyllingsordre"));
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral("Mottak av påfyllingsordre"), this);
    auto* inGroup = new QVBoxLayout(group);
    lblReceiveOrder = new QLabel(group);
    lblReceiveOrder->setObjectName(QStringLiteral("lblReceiveOrder"));
    lblReceiveOrder->setWordWrap(true);
    inGroup->addWidget(lblReceiveOrder);
    grpKolli = new QGroupBox(QStringLiteral("Kolli"), group);
    grpKolli->setObjectName(QStringLiteral("grpKolli"));
    auto* inKolli = new QVBoxLayout(grpKolli);
    inKolli->addWidget(
        new QLabel(QStringLiteral("Kolli som mangler må fjernes manuelt fra beholdningen."), grpKolli));
    inGroup->addWidget(grpKolli);
    layout->addWidget(group);
    // Capturing this defers reading fOrderId until the callback runs, after Execute has set it.
    // The false marks the completion apart from the dialog with quantities, which passes true.
    const CompletionButtons buttons(*this, prompter, [this] {
        ReplenishmentReplies::CompleteOrder(api_, fOrderId, false);
        return true;
    });
    btnComplete = buttons.btnComplete;
    btnCancel = buttons.btnCancel;
    layout->addLayout(buttons.row);
}

bool TfrmPaafyllingsordreMottattUtenAntallDlg::Execute(int AOrderId, bool AHasParcelsNotReceived,
                                                       int SkuCount)
{
    fOrderId = AOrderId;
    // Set on each call in both directions, so a notice shown for one order does not stay for the
    // next. SkuCount only goes into the text and is not sent.
    grpKolli->setVisible(AHasParcelsNotReceived);
    lblReceiveOrder->setText(
        QStringLiteral("Merk hele ordre nr. %1 som mottatt og legg til beholdning for %2 varer")
            .arg(AOrderId)
            .arg(SkuCount));
    return exec() == QDialog::Accepted;
}

#include "moc_TfrmPaafyllingsordreMottattUtenAntallDlg.cpp"
