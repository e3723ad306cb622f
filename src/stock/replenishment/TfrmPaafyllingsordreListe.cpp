/*
 * Lists orders by status or order number and lets the user register them as received, open one, or
 * print the incoming parcels. Execute() requires a login, then load() sends the request and fill()
 * writes each order both to the tree and to memOrdre, so a top-level row is also an index into
 * memOrdre. Ticks choose the orders to register, while focus chooses the one to open. Once under
 * way, both actions end in a reload, as either can change what the list shows.
 */
#include "stock/replenishment/TfrmPaafyllingsordreListe.h"

#include "backoffice/client/ApiWrapper.h"
#include "documents/PrintJob.h"
#include "frame/Clock.h"
#include "frame/Exception.h"
#include "frame/Prompter.h"
#include "frame/ui/Tastatur.h"
#include "stock/replenishment/IncomingParcelsSlip.h"
#include "stock/replenishment/ReplenishmentReplies.h"
#include "stock/replenishment/TfrmPaafyllingsordre.h"
#include "stock/replenishment/TfrmPaafyllingsordreMottattDlg.h"
#include "stock/replenishment/TfrmPaafyllingsordreMottattUtenAntallDlg.h"
#include "stock/replenishment/TfrmPaafyllingsOrdreUtskriftDlg.h"

#include <QButtonGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

QStandardItem* cell(const QString& text)
{
    auto* item = new QStandardItem(text);
    item->setEditable(false);
    return item;
}

// An invalid moment gives an empty cell. The conversion to local time comes before the date is
// taken, so 23:30 UTC shows as the next day where local time is an hour ahead.
QString listDate(const QDateTime& moment, const QLocale& locale)
{
    return moment.isValid() ? locale.toString(moment.toLocalTime().date(), QLocale::ShortFormat) : QString();
}

QString listDate(const TNullable<QDateTime>& moment, const QLocale& locale)
{
    return moment.HasValue() ? listDate(moment.GetValue(), locale) : QString();
}

} // namespace

TfrmPaafyllingsordreListe::TfrmPaafyllingsordreListe(ReplenishmentServices services, QWidget* parent)
    : TfrmGeneric(parent)
    , services_(std::move(services))
    , model_(new QStandardItemModel(this))
{
    setObjectName(QStringLiteral("frmPaafyllingsordreListe"));
    setWindowTitle(QStringLiteral("Liste over påfyllingsordre"));
    auto* layout = new QVBoxLayout(this);
    auto* filters = new QHBoxLayout;
    auto* group = new QButtonGroup(this);
    auto radio = [this, filters, group](const QString& caption, const char* name) {
        auto* made = new QRadioButton(caption, this);
        made->setObjectName(QString::fromLatin1(name));
        group->addButton(made);
        filters->addWidget(made);
        return made;
    };
    rbInTransit = radio(QStringLiteral("Under transport"), "rbInTransit");
    rbNotReceived = radio(QStringLiteral("Ikke mottatt"), "rbNotReceived");
    rbReceived = radio(QStringLiteral("Mottatt"), "rbReceived");
    rbOrderNumber = radio(QStringLiteral("Ordrenummer"), "rbOrderNumber");
    rbInTransit->setChecked(true);
    edOrderNumber = new QLineEdit(this);
    edOrderNumber->setObjectName(QStringLiteral("edOrderNumber"));
    edOrderNumber->setEnabled(false);
    edOrderNumber->installEventFilter(this);
    filters->addWidget(edOrderNumber);
    btnSearch = new QPushButton(QStringLiteral("Søk"), this);
    btnSearch->setObjectName(QStringLiteral("btnSearch"));
    btnSearch->setEnabled(false);
    filters->addWidget(btnSearch);
    filters->addStretch();
    layout->addLayout(filters);

    viewOrdre = new QTreeView(this);
    viewOrdre->setObjectName(QStringLiteral("viewOrdre"));
    viewOrdre->setModel(model_);
    viewOrdre->setEditTriggers(QAbstractItemView::NoEditTriggers);
    viewOrdre->setSelectionBehavior(QAbstractItemView::SelectRows);
    viewOrdre->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    layout->addWidget(viewOrdre, 1);
    fraTastatur = new TfraTastatur(this);
    fraTastatur->Initialize();
    fraTastatur->setPrompter(&services_.prompter);
    fraTastatur->SetEditControl(edOrderNumber);
    fraTastatur->hide();
    layout->addWidget(fraTastatur);

    auto* buttons = new QHBoxLayout;
    auto button = [this, buttons](const QString& caption, const char* name) {
        auto* made = new QPushButton(caption, this);
        made->setObjectName(QString::fromLatin1(name));
        made->setMinimumHeight(56);
        buttons->addWidget(made);
        return made;
    };
    btnRegisterSelected = button(QStringLiteral("Registrer valgte ordre som mottatt"), "btnRegisterSelected");
    btnViewOrder = button(QStringLiteral("Vis ordre"), "btnViewOrder");
    btnPrintIncomingParcels =
        button(QStringLiteral("Skriv ut kommende kolli-liste..."), "btnPrintIncomingParcels");
    buttons->addStretch();
    btnClose = button(QStringLiteral("Lukk"), "btnClose");
    btnRegisterSelected->setEnabled(false);
    btnViewOrder->setEnabled(false);
    layout->addLayout(buttons);
    resize(1000, 700);

    // The status filters need no further input and load at once. They also close the number field
    // and its search button, which belong to the fourth choice.
    for (QRadioButton* filter : {rbInTransit, rbNotReceived, rbReceived})
        connect(filter, &QRadioButton::clicked, this, [this] {
            edOrderNumber->setEnabled(false);
            btnSearch->setEnabled(false);
            guarded([this] { load(); });
        });
    // Nothing is loaded yet, since a number has to be entered first. The present list stays until
    // the search button is clicked. A number left from an earlier search opens that button
    // straight away.
    connect(rbOrderNumber, &QRadioButton::clicked, this, [this] {
        edOrderNumber->setEnabled(true);
        btnSearch->setEnabled(!edOrderNumber->text().isEmpty());
        edOrderNumber->setFocus();
    });
    connect(edOrderNumber, &QLineEdit::textChanged, this, [this](const QString& text) {
        btnSearch->setEnabled(rbOrderNumber->isChecked() && !text.isEmpty());
    });
    connect(btnSearch, &QPushButton::clicked, this, [this] { guarded([this] { load(); }); });
    connect(btnRegisterSelected, &QPushButton::clicked, this,
            [this] { guarded([this] { registerSelected(); }); });
    connect(btnViewOrder, &QPushButton::clicked, this, [this] { guarded([this] { viewOrder(); }); });
    connect(btnPrintIncomingParcels, &QPushButton::clicked, this,
            [this] { guarded([this] { printIncomingParcels(); }); });
    // Closing with this button makes Execute() return true, unlike the order window, whose close
    // button rejects.
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    // Changing a tick from code raises itemChanged as well, so SetChecked() also refreshes the
    // buttons.
    connect(model_, &QStandardItemModel::itemChanged, this, &TfrmPaafyllingsordreListe::updateButtons);
    // The selection model exists only once the view has its model, so this must come after
    // setModel().
    connect(viewOrdre->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TfrmPaafyllingsordreListe::updateButtons);
    FormCreate();
}

// Shows the keyboard only while the number field has focus. The event still goes on to the base
// class, so the field handles its own focus as usual.
bool TfrmPaafyllingsordreListe::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edOrderNumber && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        fraTastatur->setVisible(event->type() == QEvent::FocusIn);
    return TfrmGeneric::eventFilter(watched, event);
}

void TfrmPaafyllingsordreListe::guarded(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const EAbort&) {
    } catch (const Exception& error) {
        services_.prompter.showMessage(error.message(), TMsgDlgType::mtError);
    }
    // Reached after success, after a silent EAbort and after a reported error, since a handler may
    // have changed rows, ticks or focus before it stopped.
    updateButtons();
}

bool TfrmPaafyllingsordreListe::Execute(const QString& An_Id)
{
    // Without a login callback, or when it returns nothing, the window is never shown and no order
    // is requested.
    const auto login = services_.login ? services_.login(services_.accessLevel, An_Id, this) : std::nullopt;
    if (!login)
        return false;
    FAn_Id = login->first;
    FAn_Navn = login->second;
    guarded([this] { load(); });
    return exec() == QDialog::Accepted;
}

// Rebuilds the list for the chosen filter and returns the focus to the order that had it. The old
// rows are cleared before the request goes out, so a failure leaves an empty list and never rows
// belonging to another filter.
void TfrmPaafyllingsordreListe::load()
{
    // Must be read before the clearing below. The order id is kept and not the row, as the same
    // order may stand elsewhere in the new list. An id of 0 stands for "nothing was focused".
    const int remembered = loaded_ && focusedRow() >= 0 ? memOrdre.at(focusedRow()).Id : 0;
    loaded_ = true;
    btnSearch->setEnabled(false);
    fraTastatur->hide();
    setEnabled(false);
    model_->clear();
    memOrdre.clear();
    // Runs on an exception too, so the window cannot stay disabled after a failed request. The
    // search button opens again only if the number filter is chosen and has text.
    const auto enable = qScopeGuard([this, remembered] {
        setEnabled(true);
        btnSearch->setEnabled(rbOrderNumber->isChecked() && !edOrderNumber->text().isEmpty());
        int row = -1;
        for (int at = 0; at < memOrdre.size(); ++at)
            if (remembered != 0 && memOrdre.at(at).Id == remembered)
                row = at;
        // If order 17 had the focus and is listed again, its new row gets it. If 17 is gone, no
        // row is picked in its place. The first row is taken only when nothing was remembered, as
        // on the first load.
        if (row < 0 && remembered == 0 && !memOrdre.isEmpty())
            row = 0;
        if (row >= 0)
            viewOrdre->setCurrentIndex(model_->index(row, 0));
        viewOrdre->header()->resizeSections(QHeaderView::ResizeToContents);
    });
    auto request = std::make_shared<TapiGetReplenishmentRequest>();
    request->internalCustomerId = services_.api.PosInternalCustomerId().GetValue();
    // A request carries either an order number or a status filter, not both, so a number search is
    // not narrowed by status.
    if (rbOrderNumber->isChecked()) {
        bool whole = false;
        const int number = edOrderNumber->text().trimmed().toInt(&whole);
        // toInt() refuses empty text, trailing letters such as "12a", and numbers too large for an
        // int. On the throw, the scope guard enables the window again before guarded() shows the
        // message.
        if (!whole)
            throw Exception(QStringLiteral("'%1' er ikke et gyldig heltall").arg(edOrderNumber->text()));
        request->productOrderId = number;
    } else {
        // Not received is the fallback when neither of the other two status buttons is checked.
        request->status = rbInTransit->isChecked()  ? TapiPosReplenishmentOrderStatusFilter_Transit
                          : rbReceived->isChecked() ? TapiPosReplenishmentOrderStatusFilter_Received
                                                    : TapiPosReplenishmentOrderStatusFilter_NotReceived;
    }
    fill(services_.api.Replenishment().BeginGetReplenishmentOrders(request)->WaitForResultWithDialog());
}

void TfrmPaafyllingsordreListe::fill(const IapiReplenishmentResponse& reply)
{
    // Clearing the model in load() took the header items with it. The labels are set before the
    // null test, so that an empty list still shows its columns.
    model_->setHorizontalHeaderLabels(
        {QStringLiteral("Nr"), QStringLiteral("Ordredato"), QStringLiteral("Status"),
         QStringLiteral("Fra avdeling Nr."), QStringLiteral("Fra avdeling Navn"),
         QStringLiteral("Antall kolli Sendt"), QStringLiteral("Antall kolli Mottatt")});
    if (!reply)
        return;
    const QLocale& locale = services_.locale;
    for (const IapiReplenishment& order : reply->PosReplenishments.value_or(QList<IapiReplenishment>())) {
        Ordre row{order->ProductOrderId, order->Status, false};
        QList<QStandardItem*> cells{cell(QString::number(order->ProductOrderId)),
                                    cell(listDate(order->OrderDate, locale)),
                                    cell(ReplenishmentOrderStatusText(order->Status)),
                                    cell(order->FromDepartmentNo.GetValueOrDefault()),
                                    cell(order->FromDepartmentName.GetValueOrDefault()),
                                    cell(QString::number(order->ShippedParcelCount)),
                                    cell(QString::number(order->ReceivedParcelCount))};
        cells.first()->setCheckable(true);
        const QList<IapiReplenishmentParcel> parcels =
            order->Parcels.value_or(QList<IapiReplenishmentParcel>());
        // Parcels become child rows under the order's first cell, below a caption row of their
        // own, because the tree header names order columns. An order with two parcels gets three
        // child rows, and one without parcels gets none.
        if (!parcels.isEmpty())
            cells.first()->appendRow({cell(QStringLiteral("Sendingsnummer")),
                                      cell(QStringLiteral("Sporingsnummer")), cell(QStringLiteral("Sendt")),
                                      cell(QStringLiteral("Mottatt"))});
        for (const IapiReplenishmentParcel& parcel : parcels) {
            // One outstanding parcel is enough: received, not received, received gives true. An
            // order without parcels stays false. receiveOrder() passes the flag on.
            row.HarKolliSomIkkeErMottatt = row.HarKolliSomIkkeErMottatt || !parcel->IsReceived;
            cells.first()->appendRow({cell(parcel->ShipmentNumber.GetValueOrDefault()),
                                      cell(parcel->TrackingNumber.GetValueOrDefault()),
                                      cell(listDate(parcel->ShippedDate, locale)),
                                      cell(listDate(parcel->ReceivedDate, locale))});
        }
        // The two appends belong together, since checkedRows() expects a tree item for each entry
        // in memOrdre.
        memOrdre.append(row);
        model_->appendRow(cells);
    }
}

void TfrmPaafyllingsordreListe::SetChecked(int row, bool checked)
{
    model_->item(row, 0)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

QList<int> TfrmPaafyllingsordreListe::checkedRows() const
{
    QList<int> rows;
    for (int row = 0; row < memOrdre.size(); ++row)
        if (model_->item(row, 0)->checkState() == Qt::Checked)
            rows.append(row);
    return rows;
}

// Climbs from the current index to its top-level ancestor, so a focused parcel stands for its
// order: the second child under row 3 gives 3. Returns -1 when nothing is current or the row has
// no entry in memOrdre.
int TfrmPaafyllingsordreListe::focusedRow() const
{
    QModelIndex current = viewOrdre->currentIndex();
    while (current.isValid() && current.parent().isValid())
        current = current.parent();
    return current.isValid() && current.row() < memOrdre.size() ? current.row() : -1;
}

// Registering needs at least one tick and only orders in transit, so a single received order among
// three ticked ones turns the button off.
void TfrmPaafyllingsordreListe::updateButtons()
{
    const QList<int> checked = checkedRows();
    bool allInTransit = !checked.isEmpty();
    for (int row : checked)
        allInTransit = allInTransit && memOrdre.at(row).Status == TapiPosReplenishmentOrderStatus_InTransit;
    btnRegisterSelected->setEnabled(allInTransit);
    // Opening follows the focus and not the tick, so with one order ticked and another focused,
    // the focused one opens. From two ticks on, the button is off.
    btnViewOrder->setEnabled(focusedRow() >= 0 && checked.size() < 2);
}

// Takes the ticked orders one at a time, from the top down, each through its own dialog. Orders
// completed before a cancellation stay completed.
void TfrmPaafyllingsordreListe::registerSelected()
{
    const QList<int> checked = checkedRows();
    if (checked.isEmpty())
        throw Exception(QStringLiteral("Du må først velge hvilke ordre som skal registreres som mottatt"));
    // A copy made together with the row numbers, so both keep describing the same list until the
    // loop has ended.
    const QList<Ordre> orders = memOrdre;
    // Reloads after the last order, after the early return and after an exception. load() can
    // throw, and an exception must not escape from a scope guard's destructor, so it has a
    // guarded() of its own.
    const auto reload = qScopeGuard([this] { guarded([this] { load(); }); });
    bool previousCancelled = false;
    for (int row : checked) {
        // Asked only when an order was cancelled and another is waiting. With three orders and the
        // first cancelled, yes drops the second and third, while no goes on to the second.
        // Cancelling the last one asks nothing.
        if (previousCancelled &&
            services_.prompter.confirm(
                QStringLiteral("Fortsette"),
                QStringLiteral("Vil du også avbryte mottak for resten av ordrene du har valgt?")))
            return;
        previousCancelled = !receiveOrder(orders.at(row));
    }
}

// Returns whether the dialog completed the order; the caller treats false as cancelled. An
// exception from the requests ends the whole run, not just this order.
bool TfrmPaafyllingsordreListe::receiveOrder(const Ordre& order)
{
    const IapiReplenishmentDiscrepanciesResponse discrepancies =
        ReplenishmentReplies::Discrepancies(services_.api, order.Id);
    if (discrepancies && discrepancies->UseReceivedQuantity) {
        TfrmPaafyllingsordreMottattDlg dialog(services_.api, services_.prompter, services_.locale, this);
        return dialog.Execute(order.Id, discrepancies);
    }
    // The details are fetched only on this path, where the packed line count is needed. A null
    // reply makes the count 0 and the dialog still opens.
    const IapiReplenishmentDetailReponse detail = ReplenishmentReplies::Detail(services_.api, order.Id);
    TfrmPaafyllingsordreMottattUtenAntallDlg dialog(services_.api, services_.prompter, this);
    return dialog.Execute(order.Id, order.HarKolliSomIkkeErMottatt,
                          detail ? ReplenishmentReplies::PackedLineCount(*detail) : 0);
}

void TfrmPaafyllingsordreListe::viewOrder()
{
    const int row = focusedRow();
    if (row < 0)
        return;
    // Reloads whatever Execute() returned, since parcels may have been received or lines corrected
    // before the window was closed. Because the guard is declared before the window, it runs after
    // the window has been destroyed.
    const auto reload = qScopeGuard([this] { guarded([this] { load(); }); });
    TfrmPaafyllingsordre window(services_, this);
    window.Execute(memOrdre.at(row).Id);
}

// Prints from a request of its own for orders in transit, so the filter, ticks and focus in the
// list have no effect on the printout.
void TfrmPaafyllingsordreListe::printIncomingParcels()
{
    TfrmPaafyllingsOrdreUtskriftDlg dialog(this);
    const TPrintResult chosen = dialog.Execute();
    if (chosen == presNone)
        return;
    const bool withContents = chosen == presPrintIncomingParcelsWithContent;
    auto request = std::make_shared<TapiGetReplenishmentRequest>();
    request->internalCustomerId = services_.api.PosInternalCustomerId().GetValue();
    request->status = TapiPosReplenishmentOrderStatusFilter_Transit;
    const IapiReplenishmentResponse reply =
        services_.api.Replenishment().BeginGetReplenishmentOrders(request)->WaitForResultWithDialog();
    QList<IncomingParcelsSlip::Order> orders;
    // Every reply is in hand before the printer gets a line, so a failed request prints nothing.
    for (const IapiReplenishment& listed :
         reply ? reply->PosReplenishments.value_or(QList<IapiReplenishment>()) : QList<IapiReplenishment>()) {
        IncomingParcelsSlip::Order order{listed->ProductOrderId, listed->OrderDate, {}};
        // The parcels in the list reply are enough for the short form. Contents come only with an
        // order's details, so three orders mean three more Detail() calls.
        if (!withContents) {
            for (const IapiReplenishmentParcel& parcel :
                 listed->Parcels.value_or(QList<IapiReplenishmentParcel>()))
                order.parcels.append({parcel->TrackingNumber.GetValueOrDefault(),
                                      parcel->ShippedDate.GetValueOrDefault(QDateTime()),
                                      {}});
        } else if (const IapiReplenishmentDetailReponse detail =
                       ReplenishmentReplies::Detail(services_.api, order.ProductOrderId)) {
            for (const IapiReplenishmentDetailParcel& parcel :
                 detail->Parcels.value_or(QList<IapiReplenishmentDetailParcel>())) {
                IncomingParcelsSlip::Parcel printed{parcel->TrackingNumber.GetValueOrDefault(),
                                                    parcel->ShippedDate.GetValueOrDefault(QDateTime()),
                                                    {}};
                for (const IapiReplenishmentDetailParcelLine& content :
                     parcel->ParcelLines.value_or(QList<IapiReplenishmentDetailParcelLine>()))
                    printed.contents.append({content->ProductItemId.GetValueOrDefault(),
                                             content->ProductItemName.GetValueOrDefault(),
                                             Quantity::fromDoubleRounded(content->Quantity)});
                order.parcels.append(printed);
            }
        }
        // An order whose detail reply is null is still added, with no parcels under it.
        orders.append(order);
    }
    auto row = services_.settingsRow;
    const IncomingParcelsSlip slip({row(QStringLiteral("IN_NAVN")), row(QStringLiteral("IN_ADR1")),
                                    row(QStringLiteral("IN_ADR2")), row(QStringLiteral("IN_ADR3")),
                                    services_.clock.now(), services_.locale});
    // Printing is optional. Without a print callback, the slip is not rendered and the method ends
    // without a message.
    if (services_.print)
        services_.print(slip.Print(orders, withContents));
}

#include "moc_TfrmPaafyllingsordreListe.cpp"
