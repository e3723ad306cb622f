/*
 * Gathers what is on its way to the shop from two back office sources and shows it as a tree,
 * orders on top and their lines beneath. Execute asks for a login, then LoadOverview runs both
 * queries, and addOrder and addLine write the replies into two tables. A source letter and an id
 * tie a line to its order. showRows builds the tree from the tables in record order, so the index
 * of a top-level item equals the record number in memVarebestilling. Selection and buttons depend
 * on that match: the tree's current item drives the record position, which in turn decides the
 * buttons.
 */
#include "stock/purchase/TfrmVarebestillingOversikt.h"

#include "frame/config/IniAccess.h"
#include "frame/Exception.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLocale>
#include <QPushButton>
#include <QScopeGuard>
#include <QTreeWidget>
#include <QVBoxLayout>

using db::FieldDef;
using db::FieldType;

namespace {

// Orders of this extended type are the shop's own and not on their way to it.
constexpr int ownOrderTypeEx = 9;

// An id alone does not tell which numbering it belongs to, so the text names it: B with 17 gives
// "Best. nr. 17", O with 17 gives "Ordre nr. 17", and another source gives the bare number.
QString referenceOf(const QString& source, qint64 id)
{
    if (source == QLatin1String("B"))
        return QStringLiteral("Best. nr. %1").arg(id);
    if (source == QLatin1String("O"))
        return QStringLiteral("Ordre nr. %1").arg(id);
    return QString::number(id);
}

} // namespace

TfrmVarebestillingOversikt::TfrmVarebestillingOversikt(VarebestillingOversiktServices services,
                                                       QWidget* parent)
    : TfrmGeneric(parent)
    , memVarebestilling(
          QStringLiteral("memVarebestilling"),
          {FieldDef(QStringLiteral("Source"), FieldType::String, 1),
           FieldDef(QStringLiteral("Id"), FieldType::Integer),
           FieldDef(QStringLiteral("Leverandor"), FieldType::String, 50, false, QStringLiteral("Leverandør")),
           FieldDef(QStringLiteral("Forventet"), FieldType::DateTime, 0, false,
                    QStringLiteral("Forventet/Ordredato")),
           FieldDef(QStringLiteral("Referanse"), FieldType::String, 30, true, QStringLiteral("Referanse"))})
    , memVarebestillingLinje(
          QStringLiteral("memVarebestillingLinje"),
          {FieldDef(QStringLiteral("DetailSource"), FieldType::String, 1),
           FieldDef(QStringLiteral("DetailID"), FieldType::Integer),
           FieldDef(QStringLiteral("Varenr"), FieldType::String, 20, false, QStringLiteral("Varenr")),
           FieldDef(QStringLiteral("Varenavn"), FieldType::String, 20, false, QStringLiteral("Varenavn")),
           FieldDef(QStringLiteral("Bestilt"), FieldType::Quantity, 0, false, QStringLiteral("Bestilt")),
           FieldDef(QStringLiteral("Bekreftet"), FieldType::Quantity, 0, false, QStringLiteral("Bekreftet"))})
    , s_(std::move(services))
{
    setObjectName(QStringLiteral("frmVarebestillingOversikt"));
    setWindowTitle(QStringLiteral("Varebestillingsoversikt"));
    // QDialog::exec deletes a window with this attribute on its way out, so the window must be
    // created with new and not be touched after Execute.
    setAttribute(Qt::WA_DeleteOnClose);
    // Referanse is worked out from Source and Id, which is why addOrder does not set it. The
    // handler is in place before open, so no record is made without it.
    memVarebestilling.OnCalcFields = [](db::MemTable& orders) {
        orders.setCalcValue(
            QStringLiteral("Referanse"),
            referenceOf(orders.asString(QStringLiteral("Source")), orders.asInteger(QStringLiteral("Id"))));
    };
    memVarebestilling.open();
    memVarebestillingLinje.open();
    auto* body = new QHBoxLayout(this);
    dbgVarebestilling = new QTreeWidget(this);
    dbgVarebestilling->setObjectName(QStringLiteral("dbgVarebestilling"));
    dbgVarebestilling->setHeaderLabels({QStringLiteral("Referanse"), QStringLiteral("Leverandør"),
                                        QStringLiteral("Forventet/Ordredato"), QStringLiteral("Varenr"),
                                        QStringLiteral("Varenavn"), QStringLiteral("Bestilt"),
                                        QStringLiteral("Bekreftet")});
    dbgVarebestilling->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    body->addWidget(dbgVarebestilling, 1);
    auto* buttons = new QVBoxLayout;
    body->addLayout(buttons);
    auto button = [this, buttons](const QString& caption, const char* name) {
        auto* made = new QPushButton(caption, this);
        made->setObjectName(QString::fromLatin1(name));
        made->setMinimumSize(120, 56);
        buttons->addWidget(made);
        return made;
    };
    btnUp = button(QStringLiteral("Opp"), "btnUp");
    btnPageUp = button(QStringLiteral("Side opp"), "btnPageUp");
    btnPageDown = button(QStringLiteral("Side ned"), "btnPageDown");
    btnDown = button(QStringLiteral("Ned"), "btnDown");
    buttons->addStretch();
    btnClose = button(QStringLiteral("Tilbake"), "btnClose");
    connect(btnUp, &QPushButton::clicked, this, [this] { move(-1); });
    connect(btnDown, &QPushButton::clicked, this, [this] { move(1); });
    connect(btnPageUp, &QPushButton::clicked, this, [this] { move(-10); });
    connect(btnPageDown, &QPushButton::clicked, this, [this] { move(10); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(dbgVarebestilling, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) {
        // A line counts as its order: with a line current, its parent is looked up instead. With
        // no current item the row becomes -1 and the record position is left as it is.
        QTreeWidgetItem* order = current && current->parent() ? current->parent() : current;
        const int row = order ? dbgVarebestilling->indexOfTopLevelItem(order) : -1;
        if (row >= 0 && row != memVarebestilling.recNo())
            memVarebestilling.setRecNo(row);
        setNavigation();
    });
    resize(900, 600);
    FormCreate();
}

void TfrmVarebestillingOversikt::Execute(const QString& An_Id)
{
    const int level =
        s_.ini.ReadInteger(QStringLiteral("Security"), QStringLiteral("ProductOrderOverviewLevel"), 0);
    // A missing login function is treated like a cancelled login. The level needed is read from
    // the ini setting and is 0 when that is absent.
    const auto login = s_.login ? s_.login(level, An_Id, this) : std::nullopt;
    if (!login) {
        // close also frees the window here, through WA_DeleteOnClose, though it has not been
        // shown.
        close();
        return;
    }
    An_Id_ = login->first;
    An_Navn_ = login->second;
    try {
        LoadOverview();
    } catch (...) {
        // Not shown: it frees itself before the error goes to the main window.
        deleteLater();
        throw;
    }
    exec();
}

void TfrmVarebestillingOversikt::LoadOverview()
{
    memVarebestilling.emptyTable();
    memVarebestillingLinje.emptyTable();
    const int customer = s_.posInternalCustomerId ? s_.posInternalCustomerId().Value() : 0;
    memVarebestilling.DisableControls();
    memVarebestillingLinje.DisableControls();
    // Runs also when a query raises, so each DisableControls gets its EnableControls. The tree is
    // built here, after both loads, from whatever reached the tables.
    const auto done = qScopeGuard([this] {
        memVarebestilling.EnableControls();
        memVarebestillingLinje.EnableControls();
        memVarebestilling.first();
        showRows();
    });
    // Purchase orders come first in the list, then product orders; nothing sorts across the two.
    loadPurchaseOrders(customer);
    loadProductOrders(customer);
}

// Source and id together identify an order, since a purchase order and a product order may carry
// the same number. An empty forventet is stored as it is and shows as a blank date.
void TfrmVarebestillingOversikt::addOrder(const QString& source, int id, const QString& leverandor,
                                          const QVariant& forventet)
{
    memVarebestilling.append();
    memVarebestilling.setValue(QStringLiteral("Source"), source);
    memVarebestilling.setValue(QStringLiteral("Id"), id);
    memVarebestilling.setValue(QStringLiteral("Leverandor"), leverandor);
    memVarebestilling.setValue(QStringLiteral("Forventet"), forventet);
    memVarebestilling.post();
}

// Source and id must be those given to addOrder, or showRows finds no order for the line and it
// does not appear.
void TfrmVarebestillingOversikt::addLine(const QString& source, int id, const QString& varenr,
                                         const QString& varenavn, double bestilt, double bekreftet)
{
    memVarebestillingLinje.append();
    memVarebestillingLinje.setValue(QStringLiteral("DetailSource"), source);
    memVarebestillingLinje.setValue(QStringLiteral("DetailID"), id);
    memVarebestillingLinje.setValue(QStringLiteral("Varenr"), varenr);
    memVarebestillingLinje.setValue(QStringLiteral("Varenavn"), varenavn.left(20));
    memVarebestillingLinje.setValue(QStringLiteral("Bestilt"),
                                    QVariant::fromValue(Quantity::fromDoubleRounded(bestilt)));
    memVarebestillingLinje.setValue(QStringLiteral("Bekreftet"),
                                    QVariant::fromValue(Quantity::fromDoubleRounded(bekreftet)));
    memVarebestillingLinje.post();
}

void TfrmVarebestillingOversikt::loadPurchaseOrders(int customer)
{
    auto request = TapiQueryGoodsReceiptCandidatesRequest::Create();
    request->InternalCustomerId = customer;
    const IapiGoodsReceiptCandidatesResponse reply = s_.candidates(request);
    if (!reply || !reply->PurchaseOrders)
        return;
    for (const IapiPurchaseOrderGoodsReceiptCandidate& candidate : *reply->PurchaseOrders) {
        if (!candidate)
            continue;
        const IapiSupplierDto& supplier = candidate->Supplier;
        // The name falls back to the supplier's id when it is absent or empty: supplier 42 shows
        // as "Leverandør 42". A missing supplier shows as "Leverandør 0".
        const QString name = supplier && supplier->Name.HasValue() && !supplier->Name.Value().isEmpty()
                                 ? supplier->Name.Value()
                                 : QStringLiteral("Leverandør %1").arg(supplier ? supplier->Id : 0);
        addOrder(QStringLiteral("B"), candidate->PurchaseOrderId, name,
                 candidate->ExpectedDeliveryDate.HasValue()
                     ? QVariant(candidate->ExpectedDeliveryDate.Value())
                     : QVariant());
        for (const IapiPurchaseOrderGoodsReceiptCandidateLine& line :
             candidate->Lines.value_or(QList<IapiPurchaseOrderGoodsReceiptCandidateLine>())) {
            // For purchase orders, Bekreftet holds the count received so far; loadProductOrders
            // puts the delivered count there.
            if (line)
                addLine(QStringLiteral("B"), candidate->PurchaseOrderId, line->ProductItemId.Value(),
                        line->ProductItemName.Value(), line->ExpectedCount.toDouble(),
                        line->ReceivedCount.toDouble());
        }
    }
}

void TfrmVarebestillingOversikt::loadProductOrders(int customer)
{
    auto request = TapiProductOrderQueryRequest::Create();
    // Selects orders by the receiving customer, which makes them deliveries to the shop; the
    // sender is looked up per order below.
    request->CustomerToId = customer;
    request->IsOrderStatusEffected = false;
    request->IsOrderStatusInvoiced = false;
    request->IsOrderStatusSentToAccounting = false;
    request->ExcludeTypeExIds = QList<int>{ownOrderTypeEx};
    request->IncludeCustomer = true;
    request->IncludeOrderLines = true;
    request->IncludePayments = true;
    const IapiProductOrderQueryResponse reply = s_.productOrders(request);
    if (!reply || !reply->Orders)
        return;
    for (const IapiProductOrderDto& order : *reply->Orders) {
        // The back office is asked to leave them out; one it sends anyway is still not on its way here.
        if (!order || order->TypeExId == ownOrderTypeEx)
            continue;
        // Stays as the sender when the lookup finds no customer: sender 7 shows as "Fra 7". An
        // error in the lookup is not caught here and ends the whole load.
        QString sender = QStringLiteral("Fra %1").arg(order->CustomerFromId);
        auto who = TapiCustomerQueryRequest::Create();
        who->CustomerIds = QList<int>{order->CustomerFromId};
        const IapiCustomerQueryResponse found = s_.customers(who);
        if (found && found->Customers && !found->Customers->isEmpty() && found->Customers->first())
            sender = found->Customers->first()->Name.Value();
        // The order date goes where purchase orders have their expected delivery date; the column
        // heading names both.
        addOrder(QStringLiteral("O"), order->Id, sender, order->OrderDate);
        for (const IapiProductOrderLineDto& line :
             order->OrderLines.value_or(QList<IapiProductOrderLineDto>())) {
            if (line)
                addLine(QStringLiteral("O"), order->Id, line->ItemId.Value(), line->ItemName.Value(),
                        line->OrderCount, line->DeliverCount.Value());
        }
    }
}

// Walks the tables by moving their record positions, so the earlier position is lost and the first
// record is focused at the end. All lines are scanned for each order: 20 orders and 100 lines make
// 2000 comparisons.
void TfrmVarebestillingOversikt::showRows()
{
    dbgVarebestilling->clear();
    const QLocale locale;
    for (int row = 0; row < memVarebestilling.recordCount(); ++row) {
        memVarebestilling.setRecNo(row);
        const QString source = memVarebestilling.asString(QStringLiteral("Source"));
        const qint64 id = memVarebestilling.asInteger(QStringLiteral("Id"));
        const QDateTime expected = memVarebestilling.asDateTime(QStringLiteral("Forventet"));
        auto* order = new QTreeWidgetItem(
            dbgVarebestilling,
            {memVarebestilling.asString(QStringLiteral("Referanse")),
             memVarebestilling.asString(QStringLiteral("Leverandor")),
             expected.isValid() ? locale.toString(expected.date(), QLocale::ShortFormat) : QString()});
        for (int line = 0; line < memVarebestillingLinje.recordCount(); ++line) {
            memVarebestillingLinje.setRecNo(line);
            // Both parts must match: B 12 and O 12 are different orders, and comparing ids alone
            // would mix their lines.
            if (memVarebestillingLinje.asString(QStringLiteral("DetailSource")) != source ||
                memVarebestillingLinje.asInteger(QStringLiteral("DetailID")) != id)
                continue;
            // The item belongs to its order, which deletes it. Three empty texts fill the order
            // columns, so the product number lands in the fourth.
            new QTreeWidgetItem(
                order,
                {QString(), QString(), QString(), memVarebestillingLinje.asString(QStringLiteral("Varenr")),
                 memVarebestillingLinje.asString(QStringLiteral("Varenavn")),
                 memVarebestillingLinje.asQuantity(QStringLiteral("Bestilt")).toString(locale),
                 memVarebestillingLinje.asQuantity(QStringLiteral("Bekreftet")).toString(locale)});
        }
    }
    dbgVarebestilling->collapseAll();
    memVarebestilling.first();
    if (dbgVarebestilling->topLevelItemCount() > 0)
        dbgVarebestilling->setCurrentItem(dbgVarebestilling->topLevelItem(0));
    // Needed when there are no orders: no item becomes current then, and the buttons would keep
    // their earlier state.
    setNavigation();
}

void TfrmVarebestillingOversikt::setNavigation()
{
    const int row = memVarebestilling.recNo();
    const bool notFirst = row > 0;
    const bool notLast = row >= 0 && row < memVarebestilling.recordCount() - 1;
    btnUp->setEnabled(notFirst);
    btnPageUp->setEnabled(notFirst);
    btnDown->setEnabled(notLast);
    btnPageDown->setEnabled(notLast);
}

void TfrmVarebestillingOversikt::move(int rows)
{
    // Guards qBound, whose upper limit would be -1 with no records, and the item lookup below.
    if (memVarebestilling.isEmpty())
        return;
    const int row = qBound(0, memVarebestilling.recNo() + rows, memVarebestilling.recordCount() - 1);
    // Moves the tree and not the table; currentItemChanged then sets the record position and the
    // buttons. From row 3 of 8 orders, a step of 10 gives 13, cut to 7, the last order.
    dbgVarebestilling->setCurrentItem(dbgVarebestilling->topLevelItem(row));
    dbgVarebestilling->setFocus();
}

#include "moc_TfrmVarebestillingOversikt.cpp"
