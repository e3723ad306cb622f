/*
 * Loads the shop's groups into a touch list and returns the id of the chosen one. Execute keeps
 * the loaded list in groups_ and fills lstGroups from it in the same order, so a widget row is
 * also the index into groups_. Sorting or filtering just one of them would return the wrong id.
 */
#include "sales/dialogs/CustomerGroupDialog.h"

#include "frame/db/Connection.h"
#include "frame/ui/TouchControls.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

QList<CustomerGroup> ShopCustomerGroups(db::Connection& connection)
{
    QList<CustomerGroup> groups{{-1, QStringLiteral("Ingen kundegruppe")}};
    // The column numbers 0 and 1 below follow this SELECT. An empty table still leaves the fixed
    // first entry in the list.
    const db::Rows rows =
        connection.query(QStringLiteral("SELECT KG_ID, KG_NAVN FROM KUNDEGRUPPE ORDER BY KG_NAVN"));
    for (int row = 0; row < rows.size(); ++row)
        groups.append({rows.value(row, 0).toInt(), rows.value(row, 1).toString().trimmed()});
    return groups;
}

TfrmVelgKundegruppe::TfrmVelgKundegruppe(db::Connection& connection, QWidget* parent)
    : TModalForm(parent)
    , connection_(connection)
{
    setObjectName(QStringLiteral("frmVelgKundegruppe"));
    setWindowTitle(QStringLiteral("Kundegruppe"));
    lstGroups = new QListWidget(this);
    lstGroups->setObjectName(QStringLiteral("lstGroups"));
    // Rows a finger can hit.
    lstGroups->setStyleSheet(
        QStringLiteral("QListWidget::item { min-height: %1px; }").arg(TouchControls::ButtonHeight - 8));
    OKBtn = TouchControls::button(QStringLiteral("OK"), QStringLiteral("OKBtn"), this);
    CancelBtn = TouchControls::button(QStringLiteral("Avbryt"), QStringLiteral("CancelBtn"), this);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // A double click chooses and confirms in one go.
    connect(lstGroups, &QListWidget::itemDoubleClicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lstGroups, 1);
    layout->addLayout(buttons);
    SetFixedSize(true);
    FormCreate();
    resize(480, 480);
}

// No value means the dialog was not accepted, whereas -1 is a real answer: the clerk chose no
// group.
std::optional<int> TfrmVelgKundegruppe::Execute(qint64, qint64 Kg_Id)
{
    groups_ = ShopCustomerGroups(connection_);
    lstGroups->clear();
    for (const CustomerGroup& group : std::as_const(groups_)) {
        lstGroups->addItem(group.Kg_Navn);
        // The item just added is the last, so its row is count() - 1: the third item has row 2.
        if (group.Kg_Id == Kg_Id)
            lstGroups->setCurrentRow(lstGroups->count() - 1);
    }
    // An id that is not in the table has selected nothing, so the choice falls back to the first
    // entry.
    if (lstGroups->currentRow() < 0)
        lstGroups->setCurrentRow(0);
    if (exec() != QDialog::Accepted || lstGroups->currentRow() < 0)
        return std::nullopt;
    return groups_.at(lstGroups->currentRow()).Kg_Id;
}

#include "moc_CustomerGroupDialog.cpp"
