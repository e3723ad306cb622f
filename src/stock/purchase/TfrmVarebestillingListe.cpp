/*
 * Fetches the shop's open orders in one query and shows them newest first, with the lines of the
 * focused order below. LoadOrders puts the orders in memOrdre and the lines of all of them in
 * lines_; showLinesOfFocusedOrder then copies the matching ones into memOrdrelinje, so moving
 * between orders needs no new query. The record position of memOrdre decides which order is
 * focused. Grid clicks and the buttons both change it, then refill the lines, and setNavigation
 * brings the buttons and the grid's current row in line with it.
 */
#include "stock/purchase/TfrmVarebestillingListe.h"

#include "frame/db/MemTableModel.h"

#include <algorithm>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QVBoxLayout>

using db::FieldDef;
using db::FieldType;

namespace {

QTableView* readOnlyGrid(QWidget* parent, const char* name)
{
    auto* grid = new QTableView(parent);
    grid->setObjectName(QString::fromLatin1(name));
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    return grid;
}

} // namespace

TfrmVarebestillingListe::TfrmVarebestillingListe(Query query, int posInternalCustomerId, QWidget* parent)
    : TfrmGeneric(parent)
    , memOrdre(
          QStringLiteral("memOrdre"),
          {FieldDef(QStringLiteral("Or_Id"), FieldType::Integer, 0, false, QStringLiteral("Ordrenr.")),
           FieldDef(QStringLiteral("Or_Dato"), FieldType::DateTime, 0, false, QStringLiteral("Ordredato")),
           FieldDef(QStringLiteral("Or_DeresRef"), FieldType::String, 255, false,
                    QStringLiteral("Referanse"))})
    , memOrdrelinje(
          QStringLiteral("memOrdrelinje"),
          {FieldDef(QStringLiteral("Ol_Id"), FieldType::Integer),
           FieldDef(QStringLiteral("Ol_Or_Id"), FieldType::Integer),
           FieldDef(QStringLiteral("Ol_Va_Id"), FieldType::String, 15, false, QStringLiteral("Varenr")),
           FieldDef(QStringLiteral("Ol_Navn"), FieldType::String, 100, false, QStringLiteral("Vare")),
           FieldDef(QStringLiteral("Ol_Bestilt"), FieldType::Quantity, 0, false, QStringLiteral("Bestilt")),
           FieldDef(QStringLiteral("Ol_Levert"), FieldType::Quantity, 0, false, QStringLiteral("Levert")),
           FieldDef(QStringLiteral("Ol_Pris"), FieldType::Money, 0, false, QStringLiteral("Pris")),
           FieldDef(QStringLiteral("Ol_Rabatt"), FieldType::Percent, 0, false, QStringLiteral("Rabatt"))})
    , query_(std::move(query))
    , posInternalCustomerId_(posInternalCustomerId)
{
    setObjectName(QStringLiteral("frmVarebestillingListe"));
    setWindowTitle(QStringLiteral("Liste over varebestillinger"));
    memOrdre.open();
    memOrdrelinje.open();
    auto* body = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    body->addLayout(left, 1);
    dbgOrdre = readOnlyGrid(this, "dbgOrdre");
    ordersModel_ = std::make_unique<db::MemTableModel>(memOrdre);
    dbgOrdre->setModel(ordersModel_.get());
    left->addWidget(dbgOrdre, 1);
    auto* group = new QGroupBox(QStringLiteral("Varer i bestillingen"), this);
    auto* groupLayout = new QVBoxLayout(group);
    dbgOrdrelinje = readOnlyGrid(group, "dbgOrdrelinje");
    linesModel_ = std::make_unique<db::MemTableModel>(memOrdrelinje);
    dbgOrdrelinje->setModel(linesModel_.get());
    // The ids stay in the table but are of no use to the reader. Their columns are looked up by
    // name, so reordering the field list does not hide the wrong ones.
    dbgOrdrelinje->setColumnHidden(memOrdrelinje.fieldIndex(QStringLiteral("Ol_Id")), true);
    dbgOrdrelinje->setColumnHidden(memOrdrelinje.fieldIndex(QStringLiteral("Ol_Or_Id")), true);
    groupLayout->addWidget(dbgOrdrelinje);
    left->addWidget(group, 1);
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
    // Connected after setModel, since setModel gives the view a new selection model and a
    // connection to the old one would stay silent. The row comparison keeps the handler from
    // setting the position again when the change came from setNavigation.
    connect(dbgOrdre->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid() && current.row() != memOrdre.recNo())
                    memOrdre.setRecNo(current.row());
                showLinesOfFocusedOrder();
            });
    resize(900, 600);
    FormCreate();
}

TfrmVarebestillingListe::~TfrmVarebestillingListe() = default;

IapiProductOrderQueryRequest TfrmVarebestillingListe::Request(int posInternalCustomerId)
{
    auto request = TapiProductOrderQueryRequest::Create();
    request->CustomerId = posInternalCustomerId;
    request->OrderTypeId = 0;
    request->IsOrderStatusOffer = false;
    request->IsOrderStatusEffected = false;
    request->IsOrderStatusInvoiced = false;
    request->IncludeCustomer = true;
    // The lines must come with the orders: the lower grid is filled from this reply and nothing
    // asks for them later.
    request->IncludeOrderLines = true;
    request->IncludePayments = false;
    request->IncludeAddresses = false;
    request->IncludeShippingPackages = false;
    return request;
}

void TfrmVarebestillingListe::LoadOrders()
{
    setEnabled(false);
    // Runs on every way out, also when the query raises: the window is enabled again, and the
    // tables emptied below show no orders or lines of an earlier load.
    const auto done = qScopeGuard([this] {
        setEnabled(true);
        memOrdre.first();
        showLinesOfFocusedOrder();
    });
    memOrdre.emptyTable();
    memOrdrelinje.emptyTable();
    lines_.clear();
    const IapiProductOrderQueryResponse reply = query_(Request(posInternalCustomerId_));
    QList<IapiProductOrderDto> orders =
        reply && reply->Orders ? *reply->Orders : QList<IapiProductOrderDto>();
    // The sort below dereferences each pointer, so null orders must be gone first.
    orders.removeAll(nullptr);
    // Newest first; orders with the same date keep the order of the reply. Dates 3, 5 and 3 May
    // come out as 5 May, the first 3 May, the second 3 May.
    std::stable_sort(orders.begin(), orders.end(),
                     [](const IapiProductOrderDto& a, const IapiProductOrderDto& b) {
                         return a->OrderDate > b->OrderDate;
                     });
    for (const IapiProductOrderDto& order : orders) {
        memOrdre.append();
        memOrdre.setValue(QStringLiteral("Or_Id"), order->Id);
        memOrdre.setValue(QStringLiteral("Or_Dato"), order->OrderDate);
        memOrdre.setValue(QStringLiteral("Or_DeresRef"),
                          order->CustomerReference.GetValueOrDefault(QString()));
        memOrdre.post();
        for (const IapiProductOrderLineDto& line :
             order->OrderLines.value_or(QList<IapiProductOrderLineDto>())) {
            if (!line)
                continue;
            // The price is stored with VAT and before discount: 100.00 with 25 % VAT becomes
            // 125.00, and the discount percent is kept beside it.
            lines_.append({line->Id, line->OrderId, line->ItemId.GetValueOrDefault(QString()),
                           line->ItemName.GetValueOrDefault(QString()), line->OrderCount,
                           line->DeliverCount.Value(), line->Price + line->Vat.of(line->Price),
                           line->DiscountPercent.Value()});
        }
    }
}

void TfrmVarebestillingListe::showLinesOfFocusedOrder()
{
    memOrdrelinje.emptyTable();
    // Without a current order the lower grid stays empty, but setNavigation still runs and turns
    // the buttons off.
    if (memOrdre.recNo() >= 0) {
        const qint64 order = memOrdre.asInteger(QStringLiteral("Or_Id"));
        for (const Line& line : lines_) {
            // Matched on the order id the line itself carries, not on the order it arrived under.
            if (line.Ol_Or_Id != order)
                continue;
            memOrdrelinje.append();
            memOrdrelinje.setValue(QStringLiteral("Ol_Id"), line.Ol_Id);
            memOrdrelinje.setValue(QStringLiteral("Ol_Or_Id"), line.Ol_Or_Id);
            memOrdrelinje.setValue(QStringLiteral("Ol_Va_Id"), line.Ol_Va_Id);
            memOrdrelinje.setValue(QStringLiteral("Ol_Navn"), line.Ol_Navn);
            memOrdrelinje.setValue(QStringLiteral("Ol_Bestilt"),
                                   QVariant::fromValue(Quantity::fromDoubleRounded(line.Ol_Bestilt)));
            memOrdrelinje.setValue(QStringLiteral("Ol_Levert"),
                                   QVariant::fromValue(Quantity::fromDoubleRounded(line.Ol_Levert)));
            memOrdrelinje.setValue(QStringLiteral("Ol_Pris"), QVariant::fromValue(line.Ol_Pris));
            memOrdrelinje.setValue(QStringLiteral("Ol_Rabatt"), QVariant::fromValue(line.Ol_Rabatt));
            memOrdrelinje.post();
        }
        memOrdrelinje.first();
    }
    setNavigation();
}

void TfrmVarebestillingListe::setNavigation()
{
    const int row = memOrdre.recNo();
    const bool notFirst = row > 0;
    // With three orders, row 0 allows down only, row 1 both ways and row 2 up only. With none,
    // both flags are false, so no button is enabled.
    const bool notLast = row >= 0 && row < memOrdre.recordCount() - 1;
    btnUp->setEnabled(notFirst);
    btnPageUp->setEnabled(notFirst);
    btnDown->setEnabled(notLast);
    btnPageDown->setEnabled(notLast);
    // setCurrentIndex fires currentRowChanged, which comes back here through
    // showLinesOfFocusedOrder. By then the grid's row and the record position agree, so the second
    // pass stops at this test.
    if (row >= 0 && dbgOrdre->currentIndex().row() != row)
        dbgOrdre->setCurrentIndex(ordersModel_->index(row, 0));
}

void TfrmVarebestillingListe::move(int rows)
{
    // qBound needs a lower limit no higher than the upper one, and an empty table would give 0 and
    // -1.
    if (memOrdre.isEmpty())
        return;
    // Steps past either end stop at the end: with 12 orders, row 5 and a step of 10, 15 is cut to
    // 11, the last row.
    memOrdre.setRecNo(qBound(0, memOrdre.recNo() + rows, memOrdre.recordCount() - 1));
    showLinesOfFocusedOrder();
}

// The result is false however the window is closed, as nothing is chosen in it.
bool TfrmVarebestillingListe::Execute()
{
    LoadOrders();
    exec();
    return false;
}

#include "moc_TfrmVarebestillingListe.cpp"
