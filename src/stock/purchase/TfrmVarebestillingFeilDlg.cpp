/*
 * Lists the refusals of a purchase order in a read-only grid, so the user can correct them before
 * ordering again. Execute fills memFeil through Fill and then blocks in exec until the dialog is
 * closed; Fill alone leaves it unshown. The grid reads memFeil through model_, and both are
 * members, so the rows stay available for as long as the dialog lives.
 */
#include "stock/purchase/TfrmVarebestillingFeilDlg.h"

#include "frame/db/Connection.h"
#include "frame/db/MemTableModel.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using db::FieldDef;
using db::FieldType;

TfrmVarebestillingFeilDlg::TfrmVarebestillingFeilDlg(db::Connection& shop, QWidget* parent)
    : TModalForm(parent)
    , memFeil(
          QStringLiteral("memFeil"),
          {FieldDef(QStringLiteral("Va_Id"), FieldType::String, 20, false, QStringLiteral("Varenummer")),
           FieldDef(QStringLiteral("Va_Navn"), FieldType::String, 100, false, QStringLiteral("Navn")),
           FieldDef(QStringLiteral("Melding"), FieldType::String, 1024, false, QStringLiteral("Melding"))})
    , shop_(shop)
{
    setObjectName(QStringLiteral("frmVarebestillingFeilDlg"));
    setWindowTitle(QStringLiteral("Varebestillingfeil"));
    memFeil.open();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel(QStringLiteral("Følgende må korrigeres før varebestilling kan lages"), this));
    dbgFeil = new QTableView(this);
    dbgFeil->setObjectName(QStringLiteral("dbgFeil"));
    dbgFeil->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgFeil->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgFeil->verticalHeader()->hide();
    // QTableView does not take over a model given to it, so model_ owns it. It is declared after
    // memFeil and therefore destroyed before the table it reads.
    model_ = std::make_unique<db::MemTableModel>(memFeil);
    dbgFeil->setModel(model_.get());
    layout->addWidget(dbgFeil, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setMinimumSize(120, 48);
    bottom->addWidget(OKBtn);
    layout->addLayout(bottom);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    resize(640, 360);
    FormCreate();
}

// Defaulted here because the header only forward-declares db::MemTableModel, and unique_ptr needs
// the complete type to delete it.
TfrmVarebestillingFeilDlg::~TfrmVarebestillingFeilDlg() = default;

void TfrmVarebestillingFeilDlg::Fill(const QList<IapiCreateCustomReplenishmentOrderValidationEvent>& events)
{
    // Rows of an earlier call go first, so a second Fill replaces the list instead of adding to
    // it.
    memFeil.emptyTable();
    // A null event or one without a product number still gets a row, with an empty number, so no
    // refusal drops out of the list.
    for (const IapiCreateCustomReplenishmentOrderValidationEvent& event : events) {
        const QString Va_Id =
            event && event->ProductItemId.HasValue() ? event->ProductItemId.Value() : QString();
        const db::Rows name =
            shop_.query(QStringLiteral("SELECT VA_NAVN FROM VARE WHERE VA_ID = ?"), {Va_Id});
        memFeil.append();
        memFeil.setValue(QStringLiteral("Va_Id"), Va_Id);
        memFeil.setValue(QStringLiteral("Va_Navn"),
                         name.first(QStringLiteral("VA_NAVN")).toString().trimmed());
        memFeil.setValue(QStringLiteral("Melding"),
                         event && event->Message.HasValue() ? event->Message.Value() : QString());
        memFeil.post();
    }
    memFeil.first();
    dbgFeil->resizeColumnsToContents();
}

void TfrmVarebestillingFeilDlg::Execute(
    const QList<IapiCreateCustomReplenishmentOrderValidationEvent>& events)
{
    Fill(events);
    exec();
}

#include "moc_TfrmVarebestillingFeilDlg.cpp"
