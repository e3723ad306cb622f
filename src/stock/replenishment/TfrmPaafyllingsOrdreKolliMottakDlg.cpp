/*
 * Shows the contents of chosen parcels, lets the user correct quantities, and reports the result
 * to the back office. Execute loads the order's detail into memKolliLinje, and the table mirrors
 * that list row for row. editQuantity changes the list entry first and then redraws its row;
 * complete builds the request from the list, not from the table. Errors raised by either button
 * are shown while the dialog stays open, whereas errors in loading reach the caller of Execute.
 */
#include "stock/replenishment/TfrmPaafyllingsOrdreKolliMottakDlg.h"

#include "backoffice/client/ApiWrapper.h"
#include "frame/Exception.h"
#include "stock/replenishment/CompletionButtons.h"
#include "stock/replenishment/ReplenishmentReplies.h"
#include "stock/replenishment/TfrmPaafyllingsOrdreKolliMottakEndreAntallDlg.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TfrmPaafyllingsOrdreKolliMottakDlg::TfrmPaafyllingsOrdreKolliMottakDlg(const TapiWrapper& api,
                                                                       Prompter& prompter, QLocale locale,
                                                                       QWidget* parent)
    : QDialog(parent)
    , api_(api)
    , prompter_(prompter)
    , locale_(std::move(locale))
{
    setObjectName(QStringLiteral("frmPaafyllingsOrdreKolliMottakDlg"));
    setWindowTitle(QStringLiteral("Mottak av kolli"));
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral("Mottak av kolli"), this);
    auto* inGroup = new QVBoxLayout(group);
    // The five headings stand in the same order as the texts in showLine; a change to one needs
    // the same change to the other.
    grdKolliLinje = new QTableWidget(0, 5, group);
    grdKolliLinje->setObjectName(QStringLiteral("grdKolliLinje"));
    grdKolliLinje->setHorizontalHeaderLabels({QStringLiteral("Kolli id"), QStringLiteral("Varenummer"),
                                              QStringLiteral("Varenavn"), QStringLiteral("Antall"),
                                              QStringLiteral("Korrigert antall")});
    grdKolliLinje->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdKolliLinje->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdKolliLinje->setSelectionMode(QAbstractItemView::SingleSelection);
    grdKolliLinje->verticalHeader()->hide();
    inGroup->addWidget(grdKolliLinje);
    layout->addWidget(group, 1);
    // The helper object ends with the constructor, but its buttons live on as children of the
    // dialog.
    const CompletionButtons buttons(*this, prompter_, [this] { return complete(); });
    btnComplete = buttons.btnComplete;
    btnCancel = buttons.btnCancel;
    btnEditQty = new QPushButton(QStringLiteral("Korriger antall"), this);
    btnEditQty->setObjectName(QStringLiteral("btnEditQty"));
    btnEditQty->setMinimumSize(120, 50);
    // Index 0 of the row is the stretch, so index 1 puts this button just left of "Fullfør".
    buttons.row->insertWidget(1, btnEditQty);
    layout->addLayout(buttons.row);
    // Exceptions are caught here because they must not escape from a slot into Qt's event loop.
    connect(btnEditQty, &QPushButton::clicked, this, [this] {
        try {
            editQuantity();
        } catch (const Exception& error) {
            prompter_.showMessage(error.message(), TMsgDlgType::mtError);
        }
    });
    resize(760, 500);
}

bool TfrmPaafyllingsOrdreKolliMottakDlg::Execute(int OrderId, const QList<int>& WmsParcelIds)
{
    // The order number is set before load, which asks for the detail by it; complete uses it again
    // later.
    fOrderId = OrderId;
    load(WmsParcelIds);
    // Selecting the first row lets "Korriger antall" work at once, without a click in the table.
    if (!memKolliLinje.isEmpty())
        grdKolliLinje->setCurrentCell(0, 1);
    btnComplete->setEnabled(!memKolliLinje.isEmpty());
    grdKolliLinje->resizeColumnsToContents();
    return exec() == QDialog::Accepted;
}

void TfrmPaafyllingsOrdreKolliMottakDlg::load(const QList<int>& WmsParcelIds)
{
    // The former lines go before the call, so a failing or null reply can't leave another order's
    // parcels on show.
    memKolliLinje.clear();
    grdKolliLinje->setRowCount(0);
    ReplenishmentDetailReponse = ReplenishmentReplies::Detail(api_, fOrderId);
    if (!ReplenishmentDetailReponse)
        return;
    QList<KolliLinje> lines;
    for (const IapiReplenishmentDetailParcel& parcel :
         ReplenishmentDetailReponse->Parcels.value_or(QList<IapiReplenishmentDetailParcel>())) {
        // Ids that the reply doesn't hold are passed over without a message.
        if (!WmsParcelIds.contains(parcel->WmsParcelId))
            continue;
        // Each product in a parcel makes its own line. A chosen parcel without contents makes
        // none, and so is not reported by complete.
        for (const IapiReplenishmentDetailParcelLine& content :
             parcel->ParcelLines.value_or(QList<IapiReplenishmentDetailParcelLine>()))
            lines.append({parcel->WmsParcelId, parcel->TrackingNumber.GetValueOrDefault(),
                          content->ProductItemId.GetValue(), content->ProductItemName.GetValue(),
                          Quantity::fromDoubleRounded(content->Quantity), std::nullopt});
    }
    // The lines are gathered aside and taken over only when all are read, so a missing product
    // number or name, which makes GetValue raise, leaves the list empty rather than half filled.
    memKolliLinje = lines;
    grdKolliLinje->setRowCount(int(memKolliLinje.size()));
    for (int row = 0; row < memKolliLinje.size(); ++row)
        showLine(row);
}

void TfrmPaafyllingsOrdreKolliMottakDlg::showLine(int row)
{
    // The list index is the table row, which holds as long as the table isn't sorted on its own.
    // An uncorrected line gets an empty last cell.
    const KolliLinje& line = memKolliLinje.at(row);
    const QStringList texts{line.Sporingsnummer, line.Va_Id, line.Va_Navn, line.Antall.toString(locale_),
                            line.KorrigertAntall ? line.KorrigertAntall->toString(locale_) : QString()};
    // The table takes ownership of each new item and deletes the one it replaces.
    for (int column = 0; column < texts.size(); ++column)
        grdKolliLinje->setItem(row, column, new QTableWidgetItem(texts.at(column)));
}

void TfrmPaafyllingsOrdreKolliMottakDlg::editQuantity()
{
    // With no current cell the row is -1, and the click does nothing.
    const int row = grdKolliLinje->currentRow();
    if (row < 0 || row >= memKolliLinje.size())
        return;
    // The reference stays valid during the modal dialog below, as the list isn't resized
    // meanwhile.
    KolliLinje& line = memKolliLinje[row];
    TfrmPaafyllingsOrdreKolliMottakEndreAntallDlg dialog(prompter_, locale_, this);
    // An earlier correction is offered as the starting value, else the picked quantity.
    if (!dialog.Execute(line.Sporingsnummer, line.Va_Id, line.Va_Navn, line.Antall,
                        line.KorrigertAntall.value_or(line.Antall)))
        return;
    const Quantity confirmed = dialog.ConfirmedQty();
    // Confirming the picked quantity removes a correction: with 5 picked, 4 is stored as a
    // correction, and a later 5 clears it again.
    line.KorrigertAntall = confirmed == line.Antall ? std::nullopt : std::optional<Quantity>(confirmed);
    showLine(row);
}

bool TfrmPaafyllingsOrdreKolliMottakDlg::complete()
{
    if (memKolliLinje.isEmpty())
        throw Exception(QStringLiteral("Det er ingen kolli å ta mottak på"));
    auto request = std::make_shared<TapiUpdateOrderReceivedParcelRequest>();
    request->ProductOrderId = fOrderId;
    // GetValue raises when the till has no customer number, before anything is sent.
    request->InternalCustomerId = api_.PosInternalCustomerId().GetValue();
    // The list must be given a value before the loop can append through it.
    request->Parcels = QList<IapiReceivedParcel>();
    // A parcel with two products gives two entries with the same WmsParcelId. Uncorrected lines
    // are sent too, with their picked quantity.
    for (const KolliLinje& line : memKolliLinje) {
        auto parcel = std::make_shared<TapiReceivedParcel>();
        parcel->WmsParcelId = line.WmsParcelId;
        parcel->ProductItemId = line.Va_Id;
        parcel->Quantity = line.KorrigertAntall.value_or(line.Antall).toDouble();
        request->Parcels->append(parcel);
    }
    // Any failure raises here, so true is returned, and the dialog closed, only after a confirmed
    // registration.
    ReplenishmentReplies::RequireRegistered(
        api_.Replenishment().BeginUpdateOrderReceivedParcel(request)->WaitForResultWithDialog());
    return true;
}

#include "moc_TfrmPaafyllingsOrdreKolliMottakDlg.cpp"
