/*
 * Shows the discrepancies reply for one order as a read-only grid with a text beneath it, and
 * sends the completion when confirmed. The constructor builds the widgets and wires the buttons
 * once. Execute then stores the order id and the reply, lets fill turn them into rows and text,
 * and runs the dialog modally. The button callback works on the stored order id, so Execute has to
 * set it before the dialog is shown.
 */
#include "stock/replenishment/TfrmPaafyllingsordreMottattDlg.h"

#include "frame/Quantity.h"
#include "stock/replenishment/CompletionButtons.h"
#include "stock/replenishment/ReplenishmentReplies.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

TfrmPaafyllingsordreMottattDlg::TfrmPaafyllingsordreMottattDlg(const TapiWrapper& api, Prompter& prompter,
                                                               QLocale locale, QWidget* parent)
    : QDialog(parent)
    , api_(api)
    , locale_(std::move(locale))
{
    setObjectName(QStringLiteral("frmPaafyllingsordreMottattDlg"));
    setWindowTitle(QStringLiteral("Fullføre mottak av påfyllingsordre"));
    auto* layout = new QVBoxLayout(this);
    grdOrdrelinje = new QTableWidget(0, 6, this);
    grdOrdrelinje->setObjectName(QStringLiteral("grdOrdrelinje"));
    grdOrdrelinje->setHorizontalHeaderLabels({QString(), QStringLiteral("Varenummer"),
                                              QStringLiteral("Varenavn"), QStringLiteral("Pakket ant."),
                                              QStringLiteral("Mottatt ant."), QStringLiteral("Avvik ant.")});
    // Column 0 keeps the order line id with its row without showing it.
    grdOrdrelinje->setColumnHidden(0, true);
    grdOrdrelinje->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdOrdrelinje->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdOrdrelinje->verticalHeader()->hide();
    layout->addWidget(grdOrdrelinje, 1);
    lblUserInfo = new QLabel(this);
    lblUserInfo->setObjectName(QStringLiteral("lblUserInfo"));
    lblUserInfo->setWordWrap(true);
    layout->addWidget(lblUserInfo);
    // The callback reads fOrderId when it runs, not when it is built, so one dialog can serve
    // several orders in turn. CompleteOrder gets true with or without a discrepancy.
    const CompletionButtons buttons(*this, prompter, [this] {
        ReplenishmentReplies::CompleteOrder(api_, fOrderId, true);
        return true;
    });
    btnComplete = buttons.btnComplete;
    btnCancel = buttons.btnCancel;
    layout->addLayout(buttons.row);
    resize(700, 500);
}

bool TfrmPaafyllingsordreMottattDlg::Execute(
    int AOrderId, const IapiReplenishmentDiscrepanciesResponse& AReplenishmentDiscrepanciesResponse)
{
    fOrderId = AOrderId;
    fReplenishmentDiscrepanciesResponse = AReplenishmentDiscrepanciesResponse;
    fill();
    // The current cell goes in column 1 because column 0 is hidden.
    if (grdOrdrelinje->rowCount() > 0)
        grdOrdrelinje->setCurrentCell(0, 1);
    grdOrdrelinje->resizeColumnsToContents();
    return exec() == QDialog::Accepted;
}

void TfrmPaafyllingsordreMottattDlg::fill()
{
    // Flag, text and rows are reset before the early return, so a reply that is null or has no
    // list leaves nothing of an earlier order on screen.
    fHasDiscrepancy = false;
    lblUserInfo->setText(QStringLiteral("Registrer varemottak på ordre %1 som fullført").arg(fOrderId));
    grdOrdrelinje->setRowCount(0);
    if (!fReplenishmentDiscrepanciesResponse ||
        !fReplenishmentDiscrepanciesResponse->PosReplenishmentOrderDiscrepancies)
        return;
    const QList<IapiPosReplenishmentOrderDiscrepancy>& lines =
        *fReplenishmentDiscrepanciesResponse->PosReplenishmentOrderDiscrepancies;
    auto quantity = [this](double value) { return Quantity::fromDoubleRounded(value).toString(locale_); };
    for (const IapiPosReplenishmentOrderDiscrepancy& line : lines) {
        const int row = grdOrdrelinje->rowCount();
        grdOrdrelinje->insertRow(row);
        const IapiPosReplenishmentOrderLineViewModel& orderLine = line->OrderLine;
        // The position in this list is the column, so its order must match the header labels.
        // Without an order line the first three texts stay empty, but the quantities still show.
        const QStringList texts{orderLine ? QString::number(orderLine->ProductOrderLineId) : QString(),
                                orderLine ? orderLine->ProductItemId.GetValueOrDefault() : QString(),
                                orderLine ? orderLine->ProductItemName.GetValueOrDefault() : QString(),
                                quantity(line->PackedQuantity),
                                quantity(line->ReceivedQuantity),
                                quantity(line->DiscrepancyQuantity)};
        for (int column = 0; column < texts.size(); ++column)
            grdOrdrelinje->setItem(row, column, new QTableWidgetItem(texts.at(column)));
        // Anything but exactly zero counts, whatever its sign. The flag lets the first such line
        // switch the text once: with 0, 2 and -1 that happens at the second line.
        if (!fHasDiscrepancy && line->DiscrepancyQuantity != 0.0) {
            fHasDiscrepancy = true;
            lblUserInfo->setText(
                QStringLiteral("Registrer varemottak på ordre %1 som fullført, og registrer %2 "
                               "varelinjer med avvik. Ytterligere varemottak vil ikke være mulig "
                               "på denne ordren")
                    .arg(fOrderId)
                    .arg(lines.size()));
        }
    }
}

#include "moc_TfrmPaafyllingsordreMottattDlg.cpp"
