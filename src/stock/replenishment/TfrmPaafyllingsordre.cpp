/*
 * Shows one order in a modal window, its parcels in a tree and its lines in a table, and sends
 * what the user registers about them. load() fetches the order and fill() writes it both to the
 * widgets and to memKolli and memOrdrelinje, so a top-level tree row or a table row is also an
 * index into its list. The filters only hide rows, which keeps those indexes valid. Receiving
 * parcels and completing the order end in a new load(), while a corrected line is updated in
 * place.
 */
#include "stock/replenishment/TfrmPaafyllingsordre.h"

#include "backoffice/client/ApiWrapper.h"
#include "frame/Exception.h"
#include "frame/Prompter.h"
#include "stock/replenishment/ReplenishmentReplies.h"
#include "stock/replenishment/TfrmPaafyllingsordreDlg.h"
#include "stock/replenishment/TfrmPaafyllingsOrdreKolliMottakDlg.h"
#include "stock/replenishment/TfrmPaafyllingsordreMottattDlg.h"
#include "stock/replenishment/TfrmPaafyllingsordreMottattUtenAntallDlg.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

QStandardItem* orderCell(const QString& text)
{
    auto* item = new QStandardItem(text);
    item->setEditable(false);
    return item;
}

// A missing moment becomes an invalid QDateTime, which gives an empty date cell and which the
// parcel filters read as "has not happened".
QDateTime orDefault(const TNullable<QDateTime>& moment)
{
    return moment.GetValueOrDefault(QDateTime());
}

} // namespace

TfrmPaafyllingsordre::TfrmPaafyllingsordre(ReplenishmentServices services, QWidget* parent)
    : TfrmGeneric(parent)
    , services_(std::move(services))
    , parcels_(new QStandardItemModel(this))
{
    setObjectName(QStringLiteral("frmPaafyllingsordre"));
    setWindowTitle(QStringLiteral("Påfyllingsordre"));
    auto* layout = new QVBoxLayout(this);
    auto* header = new QGroupBox(QStringLiteral("Ordre"), this);
    auto* headerForm = new QFormLayout(header);
    lblOrdrenr = new QLabel(header);
    lblOrdrenr->setObjectName(QStringLiteral("lblOrdrenr"));
    lblOrdredato = new QLabel(header);
    lblStatus = new QLabel(header);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    headerForm->addRow(QStringLiteral("Ordrenr."), lblOrdrenr);
    headerForm->addRow(QStringLiteral("Ordredato"), lblOrdredato);
    headerForm->addRow(QStringLiteral("Status"), lblStatus);
    layout->addWidget(header);

    pcMain = new QTabWidget(this);
    // Builds one row of filter buttons and returns them in the order of the captions, so the at()
    // calls after each use must follow the order of the list passed in. Each page gets its own
    // button group, which keeps the choices on the two pages independent.
    auto radios = [this](QWidget* page, QVBoxLayout* into,
                         const QList<std::pair<QString, const char*>>& captions) {
        auto* row = new QHBoxLayout;
        auto* group = new QButtonGroup(page);
        QList<QRadioButton*> made;
        for (const auto& [caption, name] : captions) {
            auto* radio = new QRadioButton(caption, page);
            radio->setObjectName(QString::fromLatin1(name));
            group->addButton(radio);
            row->addWidget(radio);
            made.append(radio);
        }
        row->addStretch();
        into->addLayout(row);
        return made;
    };
    auto* parcelPage = new QWidget(pcMain);
    auto* parcelLayout = new QVBoxLayout(parcelPage);
    const QList<QRadioButton*> parcelFilters =
        radios(parcelPage, parcelLayout,
               {{QStringLiteral("Alle"), "rbAllParcels"},
                {QStringLiteral("Kolli som er hentet av transportør"), "rbCarrierDeliveredParcels"},
                {QStringLiteral("Kolli som er mottatt"), "rbReceivedParcels"},
                {QStringLiteral("Kolli som venter"), "rbWaitingParcels"}});
    rbAllParcels = parcelFilters.at(0);
    rbCarrierDeliveredParcels = parcelFilters.at(1);
    rbReceivedParcels = parcelFilters.at(2);
    rbWaitingParcels = parcelFilters.at(3);
    rbAllParcels->setChecked(true);
    viewKolli = new QTreeView(parcelPage);
    viewKolli->setObjectName(QStringLiteral("viewKolli"));
    viewKolli->setModel(parcels_);
    viewKolli->setEditTriggers(QAbstractItemView::NoEditTriggers);
    viewKolli->setSelectionBehavior(QAbstractItemView::SelectRows);
    viewKolli->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    parcelLayout->addWidget(viewKolli, 1);
    pcMain->addTab(parcelPage, QStringLiteral("Kolli"));

    auto* linePage = new QWidget(pcMain);
    auto* lineLayout = new QVBoxLayout(linePage);
    const QList<QRadioButton*> lineFilters =
        radios(linePage, lineLayout,
               {{QStringLiteral("Alle"), "rbAllOrderLines"},
                {QStringLiteral("Ordrelinjer som er pakket"), "rbPackedOrderLines"},
                {QStringLiteral("Ordrelinjer som er mottatt"), "rbReceivedOrderLines"},
                {QStringLiteral("Ordrelinjer vi venter på"), "rbWaitingOrderLines"}});
    rbAllOrderLines = lineFilters.at(0);
    rbPackedOrderLines = lineFilters.at(1);
    rbReceivedOrderLines = lineFilters.at(2);
    rbWaitingOrderLines = lineFilters.at(3);
    // The line page opens on what is still expected, while the parcel page opens on everything.
    rbWaitingOrderLines->setChecked(true);
    grdOrdrelinje = new QTableWidget(0, 6, linePage);
    grdOrdrelinje->setObjectName(QStringLiteral("grdOrdrelinje"));
    grdOrdrelinje->setHorizontalHeaderLabels({QString(), QStringLiteral("Varenummer"),
                                              QStringLiteral("Varenavn"), QStringLiteral("Bestilt ant."),
                                              QStringLiteral("Pakket ant."), QStringLiteral("Mottatt ant.")});
    // Column 0 carries the order line id and stays out of sight. It still counts as a column,
    // which is why the received quantity is column 5.
    grdOrdrelinje->setColumnHidden(0, true);
    grdOrdrelinje->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdOrdrelinje->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdOrdrelinje->setSelectionMode(QAbstractItemView::SingleSelection);
    grdOrdrelinje->verticalHeader()->hide();
    lineLayout->addWidget(grdOrdrelinje, 1);
    btnEditOrderline = new QPushButton(QStringLiteral("Endre..."), linePage);
    btnEditOrderline->setObjectName(QStringLiteral("btnEditOrderline"));
    btnEditOrderline->setEnabled(false);
    lineLayout->addWidget(btnEditOrderline, 0, Qt::AlignLeft);
    pcMain->addTab(linePage, QStringLiteral("Ordrelinjer"));
    layout->addWidget(pcMain, 1);

    auto* buttons = new QHBoxLayout;
    btnEndGoodsReceival = new QPushButton(QStringLiteral("Fullfør varemottak"), this);
    btnEndGoodsReceival->setObjectName(QStringLiteral("btnEndGoodsReceival"));
    btnReceiveSelectedParcels = new QPushButton(QStringLiteral("Registrer valgte kolli som mottatt"), this);
    btnReceiveSelectedParcels->setObjectName(QStringLiteral("btnReceiveSelectedParcels"));
    btnClose = new QPushButton(QStringLiteral("Lukk"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    // Both actions stay off until parcelSelectionChanged() has seen the status and the ticks of a
    // loaded order.
    for (QPushButton* button : {btnEndGoodsReceival, btnReceiveSelectedParcels}) {
        button->setEnabled(false);
        button->setMinimumHeight(56);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    btnClose->setMinimumHeight(56);
    buttons->addWidget(btnClose);
    layout->addLayout(buttons);
    resize(1000, 700);

    // clicked comes from the user and not from setChecked(), so the initial choices above trigger
    // no filtering. load() applies both filters itself once there are rows.
    for (QRadioButton* filter : parcelFilters)
        connect(filter, &QRadioButton::clicked, this, &TfrmPaafyllingsordre::applyParcelFilter);
    for (QRadioButton* filter : lineFilters)
        connect(filter, &QRadioButton::clicked, this, &TfrmPaafyllingsordre::applyOrderLineFilter);
    // itemChanged is also raised when code changes a tick, so SetParcelChecked() and the unticking
    // in load() refresh the buttons just as a click does.
    connect(parcels_, &QStandardItemModel::itemChanged, this, &TfrmPaafyllingsordre::parcelSelectionChanged);
    connect(grdOrdrelinje, &QTableWidget::currentCellChanged, this,
            &TfrmPaafyllingsordre::orderLineFocusChanged);
    connect(btnReceiveSelectedParcels, &QPushButton::clicked, this,
            [this] { guarded([this] { receiveSelectedParcels(); }); });
    connect(btnEditOrderline, &QPushButton::clicked, this, [this] { guarded([this] { editOrderLine(); }); });
    connect(btnEndGoodsReceival, &QPushButton::clicked, this,
            [this] { guarded([this] { endGoodsReceival(); }); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    FormCreate();
}

// Runs a handler and stops its exceptions before they reach the Qt event loop. EAbort ends the
// handler without a message, and another Exception is shown as an error. Code after a throw in the
// handler is skipped, so handlers change their stored data only after the request has succeeded.
void TfrmPaafyllingsordre::guarded(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const EAbort&) {
    } catch (const Exception& error) {
        services_.prompter.showMessage(error.message(), TMsgDlgType::mtError);
    }
}

bool TfrmPaafyllingsordre::Execute(int OrderId)
{
    // Set before load(), which reads it, as do the later requests for receiving, correcting and
    // completing.
    fOrderId = OrderId;
    // An error while loading is reported here and does not stop the window from opening
    // afterwards.
    guarded([this] { load(); });
    return exec() == QDialog::Accepted;
}

// Fetches the order and rebuilds the window from it. The request comes before the clearing, so if
// it throws, the previous rows stay. A null reply leaves both lists empty, while the header labels
// and Status keep their old values.
void TfrmPaafyllingsordre::load()
{
    // Disabled during the fetch and the refill, so that no click acts on rows that are about to be
    // replaced.
    setEnabled(false);
    // Runs on success and on an exception alike, so the window cannot stay disabled. The filters
    // have to be applied again here because newly inserted rows start out visible, whichever radio
    // button is chosen.
    const auto done = qScopeGuard([this] {
        setEnabled(true);
        applyParcelFilter();
        applyOrderLineFilter();
        // Freshly filled rows are unticked already. This matters when the fetch failed and the old
        // rows are still there with their ticks.
        for (int row = 0; row < parcels_->rowCount(); ++row)
            parcels_->item(row, 0)->setCheckState(Qt::Unchecked);
        viewKolli->collapseAll();
        if (parcels_->rowCount() > 0)
            viewKolli->setCurrentIndex(parcels_->index(0, 0));
        viewKolli->header()->resizeSections(QHeaderView::ResizeToContents);
        grdOrdrelinje->resizeColumnsToContents();
        // Called directly, because filling the model need not raise itemChanged, and a new Status
        // alone can change which buttons are allowed.
        parcelSelectionChanged();
        orderLineFocusChanged();
    });
    const IapiReplenishmentDetailReponse detail = ReplenishmentReplies::Detail(services_.api, fOrderId);
    parcels_->clear();
    memKolli.clear();
    memOrdrelinje.clear();
    grdOrdrelinje->setRowCount(0);
    if (detail)
        fill(*detail);
}

// Appends each parcel to memKolli and to the top level of the tree in the same pass, and each
// order line to memOrdrelinje and the table. Both lists and both widgets must be empty on entry,
// as load() leaves them, or row numbers and list indexes would no longer match.
void TfrmPaafyllingsordre::fill(const TapiReplenishmentDetailReponse& detail)
{
    const QLocale& locale = services_.locale;
    auto date = [&locale](const QDateTime& moment) {
        return moment.isValid() ? locale.toString(moment.toLocalTime().date(), QLocale::ShortFormat)
                                : QString();
    };
    Status = detail.Status;
    lblOrdrenr->setText(QString::number(detail.ProductOrderId));
    lblOrdredato->setText(date(detail.OrderDate));
    lblStatus->setText(ReplenishmentOrderStatusText(detail.Status));
    HarKolliSomIkkeErMottatt = false;
    AntallVarelinjerSendt = ReplenishmentReplies::PackedLineCount(detail);
    // Clearing the model in load() removed its header items too, so the labels are set on each
    // fill.
    parcels_->setHorizontalHeaderLabels({QStringLiteral("Sendingsnummer"), QStringLiteral("Sporingsnummer"),
                                         QStringLiteral("Pakket dato"), QStringLiteral("Fraktstatus"),
                                         QStringLiteral("Frakt dato"), QStringLiteral("Mottatt dato")});
    for (const IapiReplenishmentDetailParcel& parcel :
         detail.Parcels.value_or(QList<IapiReplenishmentDetailParcel>())) {
        // Turns true at the first parcel not yet received and stays so. An order without parcels
        // keeps false. endGoodsReceival() passes the flag on to its dialog.
        HarKolliSomIkkeErMottatt = HarKolliSomIkkeErMottatt || !parcel->IsReceived;
        // The filters and the receive button go by these dates, whereas the flag above goes by
        // IsReceived.
        const Kolli kolli{parcel->WmsParcelId, orDefault(parcel->CarrierStatusDate),
                          orDefault(parcel->ReceivedDate)};
        // The cells follow the order of the header labels. The received column shows date and
        // time, the shipped and carrier columns only a date, and all are converted to local time.
        QList<QStandardItem*> cells{
            orderCell(parcel->ShipmentNumber.GetValueOrDefault()),
            orderCell(parcel->TrackingNumber.GetValueOrDefault()),
            orderCell(date(orDefault(parcel->ShippedDate))),
            orderCell(parcel->CarrierStatusMessage.GetValueOrDefault()),
            orderCell(date(kolli.TransportDato)),
            orderCell(kolli.MottattDato.isValid()
                          ? locale.toString(kolli.MottattDato.toLocalTime(), QLocale::ShortFormat)
                          : QString())};
        // Only the first cell gets a check box, and checkedParcels() looks for ticks there.
        cells.first()->setCheckable(true);
        const QList<IapiReplenishmentDetailParcelLine> contents =
            parcel->ParcelLines.value_or(QList<IapiReplenishmentDetailParcelLine>());
        // The contents hang as child rows under the parcel's first cell. They need a caption row
        // of their own because the tree header names parcel columns. A parcel with two products
        // gets three child rows, and one without contents gets none. Child rows do not shift the
        // top-level row numbers.
        if (!contents.isEmpty())
            cells.first()->appendRow({orderCell(QStringLiteral("Varenummer")),
                                      orderCell(QStringLiteral("Varenavn")),
                                      orderCell(QStringLiteral("Antall"))});
        for (const IapiReplenishmentDetailParcelLine& content : contents)
            cells.first()->appendRow(
                {orderCell(content->ProductItemId.GetValue()), orderCell(content->ProductItemName.GetValue()),
                 orderCell(Quantity::fromDoubleRounded(content->Quantity).toString(locale))});
        memKolli.append(kolli);
        parcels_->appendRow(cells);
    }
    for (const IapiReplenishmentDetailOrderLine& line :
         detail.OrderLines.value_or(QList<IapiReplenishmentDetailOrderLine>())) {
        // Ol_Levert takes the packed quantity. The quantities arrive as floating-point numbers and
        // are rounded here, so the filters compare rounded values.
        const Ordrelinje row{line->ProductOrderLineId,
                             line->ProductItemId.GetValueOrDefault(),
                             line->ProductItemName.GetValueOrDefault(),
                             Quantity::fromDoubleRounded(line->OrderedQuantity),
                             Quantity::fromDoubleRounded(line->PackedQuantity),
                             Quantity::fromDoubleRounded(line->ReceivedQuantity)};
        memOrdrelinje.append(row);
        const int at = grdOrdrelinje->rowCount();
        grdOrdrelinje->insertRow(at);
        const QStringList texts{QString::number(row.Ol_Id),
                                row.Ol_Va_Id,
                                row.Ol_Navn,
                                row.Ol_Bestilt.toString(locale),
                                row.Ol_Levert.toString(locale),
                                row.Ol_Mottatt.toString(locale)};
        for (int column = 0; column < texts.size(); ++column)
            grdOrdrelinje->setItem(at, column, new QTableWidgetItem(texts.at(column)));
    }
}

// Hides the parcels that the chosen radio button leaves out. The choices overlap: a parcel with a
// carrier date but no received date appears both as fetched by the carrier and as waiting, and one
// with neither date appears only as waiting or under "Alle". Hiding leaves a tick in place, and
// checkedParcels() still counts it.
void TfrmPaafyllingsordre::applyParcelFilter()
{
    for (int row = 0; row < memKolli.size(); ++row) {
        const Kolli& kolli = memKolli.at(row);
        bool shown = true;
        if (rbCarrierDeliveredParcels->isChecked())
            shown = kolli.TransportDato.isValid() && !kolli.MottattDato.isValid();
        else if (rbReceivedParcels->isChecked())
            shown = kolli.MottattDato.isValid();
        else if (rbWaitingParcels->isChecked())
            shown = !kolli.MottattDato.isValid();
        viewKolli->setRowHidden(row, QModelIndex(), !shown);
    }
}

void TfrmPaafyllingsordre::applyOrderLineFilter()
{
    const int focused = grdOrdrelinje->currentRow();
    // A line with 5 packed and 3 received passes all of the filters. At 5 received it leaves the
    // waiting filter, since 5 < 5 is false. With 0 packed and 0 received it shows only under
    // "Alle".
    for (int row = 0; row < memOrdrelinje.size(); ++row) {
        const Ordrelinje& line = memOrdrelinje.at(row);
        bool shown = true;
        if (rbPackedOrderLines->isChecked())
            shown = line.Ol_Levert.isPositive();
        else if (rbReceivedOrderLines->isChecked())
            shown = line.Ol_Mottatt.isPositive();
        else if (rbWaitingOrderLines->isChecked())
            shown = line.Ol_Mottatt < line.Ol_Levert;
        grdOrdrelinje->setRowHidden(row, !shown);
    }
    // The edit button works on the current row, so a row that has just been hidden must not remain
    // current.
    if (focused >= 0 && grdOrdrelinje->isRowHidden(focused))
        grdOrdrelinje->setCurrentCell(-1, -1);
    // Hiding or showing rows does not by itself move the current cell, so no signal can be relied
    // on to refresh the edit button.
    orderLineFocusChanged();
}

QList<int> TfrmPaafyllingsordre::ShownOrderLines() const
{
    QList<int> shown;
    for (int row = 0; row < grdOrdrelinje->rowCount(); ++row)
        if (!grdOrdrelinje->isRowHidden(row))
            shown.append(row);
    return shown;
}

// The row is the parcel's place in the whole tree, counting hidden parcels, and must exist.
void TfrmPaafyllingsordre::SetParcelChecked(int row, bool checked)
{
    parcels_->item(row, 0)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

QList<int> TfrmPaafyllingsordre::checkedParcels() const
{
    QList<int> rows;
    // load() empties the tree before memKolli, so an entry can briefly lack its tree item. The
    // null test passes over such a row.
    for (int row = 0; row < memKolli.size(); ++row)
        if (parcels_->item(row, 0) && parcels_->item(row, 0)->checkState() == Qt::Checked)
            rows.append(row);
    return rows;
}

// The ticks decide which action is open. Completing the whole order needs no ticks and an order in
// transit. Receiving parcels needs at least one tick, no ticked parcel with a received date, and
// an order that is not yet received. With two parcels ticked, one of them already received, both
// buttons are off.
void TfrmPaafyllingsordre::parcelSelectionChanged()
{
    const QList<int> checked = checkedParcels();
    btnEndGoodsReceival->setEnabled(Status == TapiPosReplenishmentOrderStatus_InTransit && checked.isEmpty());
    bool noneReceived = true;
    for (int row : checked)
        noneReceived = noneReceived && !memKolli.at(row).MottattDato.isValid();
    btnReceiveSelectedParcels->setEnabled(Status != TapiPosReplenishmentOrderStatus_Received &&
                                          !checked.isEmpty() && noneReceived);
}

void TfrmPaafyllingsordre::orderLineFocusChanged()
{
    const int row = grdOrdrelinje->currentRow();
    // The current row is -1 when nothing is focused. A received order takes no more corrections,
    // whichever line is focused.
    btnEditOrderline->setEnabled(row >= 0 && !grdOrdrelinje->isRowHidden(row) &&
                                 Status != TapiPosReplenishmentOrderStatus_Received);
}

void TfrmPaafyllingsordre::receiveSelectedParcels()
{
    QList<int> parcelIds;
    // Rows are translated to parcel ids here, as the dialog knows nothing of this window's row
    // numbers.
    for (int row : checkedParcels())
        parcelIds.append(memKolli.at(row).WmsParcelId);
    TfrmPaafyllingsOrdreKolliMottakDlg dialog(services_.api, services_.prompter, services_.locale, this);
    // A false result leaves the window and its ticks as they were. After a true one, the reload
    // brings in the new dates and clears the ticks.
    if (dialog.Execute(fOrderId, parcelIds))
        load();
}

// Lets the user confirm a new received total for the focused line, sends it, and changes the row
// only after a successful reply. The filter is not run again here, so a line that no longer
// matches stays in view until a filter is clicked or the order is reloaded.
void TfrmPaafyllingsordre::editOrderLine()
{
    const int row = grdOrdrelinje->currentRow();
    if (row < 0 || row >= memOrdrelinje.size())
        return;
    // A reference into the list, so that the assignment at the end changes the stored line.
    // memOrdrelinje must not be refilled while it is in use.
    Ordrelinje& line = memOrdrelinje[row];
    TfrmPaafyllingsordreDlg dialog(services_.prompter, services_.locale, this);
    if (!dialog.Execute({line.Ol_Id, line.Ol_Va_Id, line.Ol_Navn, line.Ol_Levert, line.Ol_Mottatt}))
        return;
    auto request = std::make_shared<TapiUpdateReceivedQuanityRequest>();
    request->productOrderId = fOrderId;
    request->internalCustomerId = services_.api.PosInternalCustomerId().GetValue();
    request->productOrderLineId = dialog.OrderLineId();
    // Sends the new total and not the difference: correcting a line from 3 to 5 sends 5.
    request->ConfirmedQuantity = dialog.ConfirmedReceivedQty().toDouble();
    const IapiReplenishmentSuccessResponse reply =
        services_.api.Replenishment().BeginUpdateReceivedQuantity(request)->WaitForResultWithDialog();
    // A null reply counts as a failure too. The throw skips the two updates below, so list and
    // table keep the old quantity while guarded() shows the message.
    if (!reply || !reply->Success)
        throw Exception(QStringLiteral("Klarte ikke å oppdatere mottatt antall"));
    line.Ol_Mottatt = dialog.ConfirmedReceivedQty();
    grdOrdrelinje->item(row, 5)->setText(line.Ol_Mottatt.toString(services_.locale));
}

// Completes the order through one of two dialogs, picked by the discrepancy reply. When the reply
// asks for received quantities, its dialog is given the discrepancies. Otherwise, and also when
// the reply is null, the other dialog gets only the flag for parcels not received and the packed
// line count from the last fill().
void TfrmPaafyllingsordre::endGoodsReceival()
{
    const IapiReplenishmentDiscrepanciesResponse discrepancies =
        ReplenishmentReplies::Discrepancies(services_.api, fOrderId);
    bool completed = false;
    if (discrepancies && discrepancies->UseReceivedQuantity) {
        TfrmPaafyllingsordreMottattDlg dialog(services_.api, services_.prompter, services_.locale, this);
        completed = dialog.Execute(fOrderId, discrepancies);
    } else {
        TfrmPaafyllingsordreMottattUtenAntallDlg dialog(services_.api, services_.prompter, this);
        completed = dialog.Execute(fOrderId, HarKolliSomIkkeErMottatt, AntallVarelinjerSendt);
    }
    // Status, dates and quantities may all have changed once the order is completed, so everything
    // is fetched again. A cancelled dialog costs no request.
    if (completed)
        load();
}

#include "moc_TfrmPaafyllingsordre.cpp"
