/*
 * Shows a modal dialog that asks the back office's API two things: the suppliers at the start of
 * Execute, and the goods-receipt candidates once the user picks a supplier. The second reply is
 * kept in apiGoodsReceiptCandidatesResponse, and its AcceptAutomaticGoodsReceipt flag decides
 * which route is open: page 0 with a typed number, or page 1 with a tree of orders. fillOrders
 * turns the reply into a new model for the tree, while UpdateControls works out visibility and the
 * OK button from the widgets and that reply. After an accepted dialog the getters read the answer
 * straight from the widgets.
 */
#include "stock/receipt/TfrmVaremottakAPIStart.h"

#include "backoffice/client/ApiWrapper.h"
#include "frame/Exception.h"
#include "frame/Prompter.h"
#include "frame/ui/TastaturFull.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// The role under which each item of the tree carries its order's id, apart from the shown text;
// PurchaseOrderId reads it back.
constexpr int orderIdRole = Qt::UserRole + 1;

// Makes one read-only item per text and stamps the same order id on all of them, so that any cell
// of the row leads back to the order. The items have no owner until the caller appends the row to
// a model or a parent item.
QList<QStandardItem*> itemRow(const QStringList& texts, int orderId)
{
    QList<QStandardItem*> row;
    for (const QString& text : texts) {
        auto* item = new QStandardItem(text);
        item->setEditable(false);
        item->setData(orderId, orderIdRole);
        row.append(item);
    }
    return row;
}

// The captions of a nested level, as the first row under its parent.
QList<QStandardItem*> headingRow(const QStringList& captions, int orderId)
{
    QList<QStandardItem*> row = itemRow(captions, orderId);
    for (QStandardItem* item : row) {
        QFont font = item->font();
        font.setItalic(true);
        item->setFont(font);
    }
    return row;
}

// The date is taken after the conversion to local time, since the day can change: 23:30 UTC on 1
// March is 2 March at UTC+1.
QString shownDate(const QDateTime& moment)
{
    return QLocale().toString(moment.toLocalTime().date(), QLocale::ShortFormat);
}

} // namespace

// Both api and prompter are held by reference and must outlive the dialog. The signals are
// connected last, when every widget their handlers touch exists, and the closing UpdateControls
// hides the two routes until a supplier is chosen.
TfrmVaremottakAPIStart::TfrmVaremottakAPIStart(const TapiWrapper& api, Prompter& prompter,
                                               std::function<void(bool)> ignoreScanner, int waitMs,
                                               QWidget* parent)
    : QDialog(parent)
    , api_(api)
    , prompter_(prompter)
    , ignoreScanner_(std::move(ignoreScanner))
    , waitMs_(waitMs)
    , orders_(new QStandardItemModel(this))
{
    setObjectName(QStringLiteral("frmVaremottakAPIStart"));
    setWindowTitle(QStringLiteral("Varemottak"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Velg leverandøren du har fått varer fra"), this));
    lcLeverandor = new QComboBox(this);
    lcLeverandor->setObjectName(QStringLiteral("lcLeverandor"));
    lcLeverandor->setMinimumHeight(40);
    layout->addWidget(lcLeverandor);
    rbPakkseddel = new QRadioButton(QStringLiteral("Jeg har et pakkseddelnummer"), this);
    rbPakkseddel->setObjectName(QStringLiteral("rbPakkseddel"));
    rbPakkseddel->setChecked(true);
    rbBestilling = new QRadioButton(QStringLiteral("Jeg vil velge en bestilling fra en liste"), this);
    rbBestilling->setObjectName(QStringLiteral("rbBestilling"));
    layout->addWidget(rbPakkseddel);
    layout->addWidget(rbBestilling);

    pages = new QStackedWidget(this);
    auto* slipPage = new QWidget(pages);
    auto* slipLayout = new QVBoxLayout(slipPage);
    slipLayout->addWidget(new QLabel(QStringLiteral("Oppgi pakkseddelnummer"), slipPage));
    mePakkseddelNr = new QLineEdit(slipPage);
    mePakkseddelNr->setObjectName(QStringLiteral("mePakkseddelNr"));
    slipLayout->addWidget(mePakkseddelNr);
    fraTastaturFull = new TfraTastaturFull(slipPage);
    fraTastaturFull->Initialize();
    fraTastaturFull->SetEditControl(mePakkseddelNr);
    slipLayout->addWidget(fraTastaturFull, 1);
    auto* orderPage = new QWidget(pages);
    auto* orderLayout = new QVBoxLayout(orderPage);
    grdBestilling = new QTreeView(orderPage);
    grdBestilling->setObjectName(QStringLiteral("grdBestilling"));
    grdBestilling->setModel(orders_);
    grdBestilling->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdBestilling->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdBestilling->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    orderLayout->addWidget(grdBestilling);
    // The order of these two calls fixes the page numbers used elsewhere: 0 is the number page, 1
    // is the order list.
    pages->addWidget(slipPage);
    pages->addWidget(orderPage);
    layout->addWidget(pages, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setEnabled(false);
    btnCancel = new QPushButton(QStringLiteral("Avbryt"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    for (QPushButton* button : {btnOK, btnCancel}) {
        button->setMinimumSize(120, 50);
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);
    resize(800, 700);

    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The activated signal comes from the user's choice and not from setCurrentIndex, so refilling
    // the list in loadSuppliers sends no candidate request. The error is caught here because an
    // exception must not pass through Qt's event loop; UpdateControls then runs whether the
    // request succeeded or failed.
    connect(lcLeverandor, &QComboBox::activated, this, [this] {
        try {
            supplierChosen();
        } catch (const Exception& error) {
            prompter_.showMessage(error.message(), TMsgDlgType::mtError);
        }
        UpdateControls();
    });
    connect(rbPakkseddel, &QRadioButton::clicked, this, &TfrmVaremottakAPIStart::routeClicked);
    connect(rbBestilling, &QRadioButton::clicked, this, &TfrmVaremottakAPIStart::routeClicked);
    connect(mePakkseddelNr, &QLineEdit::textChanged, this, &TfrmVaremottakAPIStart::UpdateControls);
    // This connection belongs to the present selection model. fillOrders gives the view another
    // one and has to connect again.
    connect(grdBestilling->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TfrmVaremottakAPIStart::UpdateControls);
    UpdateControls();
}

TfrmVaremottakAPIStart::~TfrmVaremottakAPIStart() = default;

bool TfrmVaremottakAPIStart::Execute()
{
    if (ignoreScanner_)
        ignoreScanner_(true);
    // Gives the scanner back on each way out, also when loadSuppliers throws before the dialog is
    // shown.
    const auto giveBack = qScopeGuard([this] {
        if (ignoreScanner_)
            ignoreScanner_(false);
    });
    loadSuppliers();
    return exec() == QDialog::Accepted;
}

// Refills the supplier list and keeps the earlier choice if that supplier is still in the reply.
// The request is awaited before the list is touched, so an error raised by it leaves the old list
// as it was.
void TfrmVaremottakAPIStart::loadSuppliers()
{
    auto request = std::make_shared<TapiSupplierQueryRequest>();
    request->CandidateForGoodsReceipt = true;
    const IapiSupplierQueryResponse reply =
        api_.Supplier().BeginQuery(request)->WaitForResultWithProcessMessages(waitMs_);
    // Read before clear(), which would lose it. The id is kept and not the index, as the same
    // supplier may stand at another place in the new reply.
    const QVariant chosen = lcLeverandor->currentData();
    lcLeverandor->setEnabled(false);
    const auto enable = qScopeGuard([this] { lcLeverandor->setEnabled(true); });
    lcLeverandor->clear();
    if (reply)
        for (const IapiSupplierDto& supplier : reply->Suppliers.value_or(QList<IapiSupplierDto>()))
            lcLeverandor->addItem(supplier->Name.GetValue(), supplier->Id);
    // findData gives -1 for a supplier that is gone, which is also the index for no choice, so
    // both cases end with nothing selected and the routes hidden.
    lcLeverandor->setCurrentIndex(chosen.isValid() ? lcLeverandor->findData(chosen) : -1);
    UpdateControls();
}

// Fetches the candidates of the current supplier, rebuilds the tree and opens the one route the
// reply allows. Errors from the request or from fillOrders go up to the handler of the supplier
// list, in which case the route stays as it was.
void TfrmVaremottakAPIStart::supplierChosen()
{
    auto request = std::make_shared<TapiQueryGoodsReceiptCandidatesRequest>();
    request->SupplierId = lcLeverandor->currentData().toInt();
    request->InternalCustomerId = api_.PosInternalCustomerId().GetValue();
    // Emptied before the request, so that the previous supplier's orders are not left in the tree
    // if the request throws.
    orders_->clear();
    apiGoodsReceiptCandidatesResponse =
        api_.GoodsReceipt().BeginQueryGoodsReceiptCandidates(request)->WaitForResultWithProcessMessages(
            waitMs_);
    fillOrders();
    // A null reply counts as not automatic and leads to the order list, which is then empty.
    const bool automatic =
        apiGoodsReceiptCandidatesResponse && apiGoodsReceiptCandidatesResponse->AcceptAutomaticGoodsReceipt;
    rbPakkseddel->setEnabled(automatic);
    rbBestilling->setEnabled(!automatic);
    (automatic ? rbPakkseddel : rbBestilling)->setChecked(true);
    // setChecked does not emit clicked, so routeClicked does not run and the page has to be
    // switched here.
    pages->setCurrentIndex(automatic ? 0 : 1);
}

// Builds a tree of order, "Linjer", order line and waiting customer order from the kept reply,
// then swaps it in for the old model. A null reply or one without orders gives headers and no
// rows.
void TfrmVaremottakAPIStart::fillOrders()
{
    // Built whole before it is shown: a reply that lacks a value leaves the list empty.
    auto* filled = new QStandardItemModel(this);
    // Six columns although an order fills four: the customer-order rows further down have six
    // cells and share these columns.
    filled->setHorizontalHeaderLabels({QStringLiteral("Ordredato"), QStringLiteral("Forventet leveringsdato"),
                                       QStringLiteral("Antall bestilt"), QStringLiteral("Ordrenr."),
                                       QString(), QString()});
    try {
        const QList<IapiPurchaseOrderGoodsReceiptCandidate> orders =
            apiGoodsReceiptCandidatesResponse ? apiGoodsReceiptCandidatesResponse->PurchaseOrders.value_or(
                                                    QList<IapiPurchaseOrderGoodsReceiptCandidate>())
                                              : QList<IapiPurchaseOrderGoodsReceiptCandidate>();
        for (const IapiPurchaseOrderGoodsReceiptCandidate& order : orders) {
            const int id = order->PurchaseOrderId;
            QList<QStandardItem*> orderRow = itemRow(
                {shownDate(order->PurchaseOrderDate),
                 order->ExpectedDeliveryDate.HasValue() ? shownDate(order->ExpectedDeliveryDate.GetValue())
                                                        : QString(),
                 order->ExpectedTotalCount.toString(QLocale()), QString::number(id)},
                id);
            // The single child of each order. Its row 0 holds the captions, so the first order
            // line is its row 1.
            auto* lines = new QStandardItem(QStringLiteral("Linjer"));
            lines->setEditable(false);
            lines->setData(id, orderIdRole);
            lines->appendRow(headingRow(
                {QStringLiteral("Varenummer"), QStringLiteral("Varenavn"), QStringLiteral("Ant. bestilt")},
                id));
            for (const IapiPurchaseOrderGoodsReceiptCandidateLine& line :
                 order->Lines.value_or(QList<IapiPurchaseOrderGoodsReceiptCandidateLine>())) {
                QList<QStandardItem*> lineRow =
                    itemRow({line->ProductItemId.GetValue(), line->ProductItemName.GetValue(),
                             line->ExpectedCount.toString(QLocale())},
                            id);
                const QList<IapiPurchaseOrderGoodsReceiptCandidateCustomerOrder> waiting =
                    line->CustomerOrders.value_or(
                        QList<IapiPurchaseOrderGoodsReceiptCandidateCustomerOrder>());
                // Captions are added only when customer orders follow, so a line without them has
                // no children to unfold.
                if (!waiting.isEmpty())
                    lineRow.first()->appendRow(headingRow(
                        {QStringLiteral("Kundenr."), QStringLiteral("Navn"), QStringLiteral("Ordrenr."),
                         QStringLiteral("Ordredato"), QStringLiteral("Bestilt"), QStringLiteral("Levert")},
                        id));
                for (const IapiPurchaseOrderGoodsReceiptCandidateCustomerOrder& customer : waiting)
                    lineRow.first()->appendRow(itemRow(
                        {QString::number(customer->CustomerId), customer->CustomerName.GetValue(),
                         QString::number(customer->ProductOrderId), shownDate(customer->ProductOrderDate),
                         customer->OrderedCount.toString(QLocale()),
                         customer->DeliveredCount.toString(QLocale())},
                        id));
                lines->appendRow(lineRow);
            }
            orderRow.first()->appendRow(lines);
            filled->appendRow(orderRow);
        }
    } catch (...) {
        // The model is already a child of the dialog and would otherwise stay until the dialog is
        // destroyed.
        delete filled;
        throw;
    }
    // Both are fetched before setModel, after which the view returns the new ones. They are
    // deleted once the view has let go of them; setModel does not delete the old selection model
    // itself.
    QAbstractItemModel* old = grdBestilling->model();
    QItemSelectionModel* oldSelection = grdBestilling->selectionModel();
    grdBestilling->setModel(filled);
    connect(grdBestilling->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TfrmVaremottakAPIStart::UpdateControls);
    delete oldSelection;
    delete old;
    orders_ = filled;
    // Makes the first order current, so the list route has a valid choice at once. An empty list
    // has no current row, and OK stays off on that route.
    if (filled->rowCount() > 0)
        grdBestilling->setCurrentIndex(filled->index(0, 0));
}

// Runs on the user's click on either radio button and shows the page that belongs to the checked
// one.
void TfrmVaremottakAPIStart::routeClicked()
{
    if (rbPakkseddel->isChecked()) {
        pages->setCurrentIndex(0);
        if (mePakkseddelNr->isEnabled())
            mePakkseddelNr->setFocus();
    } else {
        pages->setCurrentIndex(1);
    }
    UpdateControls();
}

// Called after anything that can change the answer: supplier, route, typed text or current row. On
// the number route the text must match a despatch advice in the last reply, so OK can turn on and
// off with each keystroke; on the list route any current row will do, captions and lines included,
// since they carry the order id too.
void TfrmVaremottakAPIStart::UpdateControls()
{
    const bool supplier = lcLeverandor->currentIndex() >= 0;
    for (QWidget* shown : {static_cast<QWidget*>(rbPakkseddel), static_cast<QWidget*>(rbBestilling),
                           static_cast<QWidget*>(pages)})
        shown->setVisible(supplier);
    bool ok = false;
    if (rbPakkseddel->isChecked())
        ok = !mePakkseddelNr->text().isEmpty() &&
             FindDespatchAdviceCandidate(apiGoodsReceiptCandidatesResponse,
                                         TNullable<QString>(mePakkseddelNr->text()));
    else
        ok = grdBestilling->currentIndex().isValid();
    btnOK->setEnabled(ok);
}

bool TfrmVaremottakAPIStart::UseGoodsReceipt() const
{
    return rbPakkseddel->isChecked();
}

// Returns the text as typed whichever route is chosen, so UseGoodsReceipt tells whether it is the
// answer.
QString TfrmVaremottakAPIStart::DespatchAdviceNumber() const
{
    return mePakkseddelNr->text();
}

int TfrmVaremottakAPIStart::PurchaseOrderId() const
{
    const QModelIndex current = grdBestilling->currentIndex();
    if (!rbBestilling->isChecked() || !current.isValid())
        return -1;
    return current.data(orderIdRole).toInt();
}

#include "moc_TfrmVaremottakAPIStart.cpp"
