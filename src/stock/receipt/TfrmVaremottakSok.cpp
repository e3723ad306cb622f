/*
 * Lists the saved goods receipts and returns the id of the one the user picks, with a choice to
 * delete a receipt whose status is 0. The table widget is the only copy of the list: readList
 * writes id and status into two hidden columns, and currentId and currentStatus parse them back
 * from the current row. dsVaremottakDataChange keeps the buttons in step with that row. The list
 * is read in the constructor and again after a deletion, not in Execute.
 */
#include "stock/receipt/TfrmVaremottakSok.h"

#include "frame/db/Connection.h"
#include "frame/Prompter.h"
#include "stock/receipt/GoodsReceiptStore.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The order must match both the header labels in the constructor and the cells built in readList,
// which are placed by position.
enum Column
{
    columnId,
    columnStatus,
    columnEmployee,
    columnEmployeeName,
    columnTime,
    columnReference,
    columnProduct
};

} // namespace

TfrmVaremottakSok::TfrmVaremottakSok(GoodsReceiptStore& store, Prompter& prompter, QWidget* parent)
    : TModalForm(parent)
    , store_(store)
    , prompter_(prompter)
{
    setObjectName(QStringLiteral("frmVaremottakSok"));
    setWindowTitle(QStringLiteral("Velg et varemottak"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Velg et varemottak fra listen"), this));
    dbgVaremottak = new QTableWidget(0, 7, this);
    dbgVaremottak->setObjectName(QStringLiteral("dbgVaremottak"));
    dbgVaremottak->setHorizontalHeaderLabels({QStringLiteral("VM_ID"), QStringLiteral("VM_STATUS"),
                                              QStringLiteral("Ansatt"), QStringLiteral("Ansatt"),
                                              QStringLiteral("Tidspunkt"), QStringLiteral("Referanse"),
                                              QStringLiteral("Varenavn")});
    // Hidden from the user but still filled, as currentId and currentStatus read their text.
    dbgVaremottak->hideColumn(columnId);
    dbgVaremottak->hideColumn(columnStatus);
    dbgVaremottak->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgVaremottak->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgVaremottak->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgVaremottak->verticalHeader()->hide();
    layout->addWidget(dbgVaremottak);
    auto* buttons = new QHBoxLayout;
    btnDelete = new QPushButton(QStringLiteral("Slett"), this);
    btnDelete->setObjectName(QStringLiteral("btnDelete"));
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    CancelBtn = new QPushButton(QStringLiteral("Avbryt"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    buttons->addWidget(btnDelete);
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    layout->addLayout(buttons);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnDelete, &QPushButton::clicked, this, [this] { btnDeleteClick(); });
    connect(dbgVaremottak, &QTableWidget::currentCellChanged, this, [this] { dsVaremottakDataChange(); });
    FormCreate();
    // Comes last because it fills the table and sets the state of OKBtn and btnDelete, which must
    // exist by then.
    readList();
}

// Replaces the whole table with what the store returns now, and makes the first receipt current if
// there is one.
void TfrmVaremottakSok::readList()
{
    const QLocale locale;
    const db::Rows rows = store_.SavedReceipts();
    dbgVaremottak->setRowCount(0);
    for (int row = 0; row < rows.size(); ++row) {
        dbgVaremottak->insertRow(row);
        const QStringList cells{rows.value(row, QStringLiteral("VM_ID")).toString(),
                                rows.value(row, QStringLiteral("VM_STATUS")).toString(),
                                rows.value(row, QStringLiteral("VM_AN_ID")).toString().trimmed(),
                                rows.value(row, QStringLiteral("AN_NAVN")).toString().trimmed(),
                                locale.toString(rows.dateTime(row, QStringLiteral("VM_TIDSPUNKT")),
                                                QStringLiteral("dd.MM.yyyy hh:mm")),
                                rows.value(row, QStringLiteral("VM_REFERANSE")).toString().trimmed(),
                                rows.value(row, QStringLiteral("VA_NAVN")).toString().trimmed()};
        for (int column = 0; column < cells.size(); ++column)
            dbgVaremottak->setItem(row, column, new QTableWidgetItem(cells.at(column)));
    }
    if (rows.size() > 0)
        dbgVaremottak->setCurrentCell(0, columnEmployee);
    // Called directly as well, since an empty list may give no change of current cell, and the
    // buttons must then be turned off.
    dsVaremottakDataChange();
}

// Returns 0 when no row is current, so callers check the row or the status first.
qint64 TfrmVaremottakSok::currentId() const
{
    const int row = dbgVaremottak->currentRow();
    return row < 0 ? 0 : dbgVaremottak->item(row, columnId)->text().toLongLong();
}

// Returns -1 without a current row, since 0 is a real status, the one that allows deletion.
int TfrmVaremottakSok::currentStatus() const
{
    const int row = dbgVaremottak->currentRow();
    return row < 0 ? -1 : dbgVaremottak->item(row, columnStatus)->text().toInt();
}

void TfrmVaremottakSok::dsVaremottakDataChange()
{
    const bool current = dbgVaremottak->currentRow() >= 0;
    OKBtn->setEnabled(current);
    // An approved receipt stays until the settlement takes it.
    btnDelete->setEnabled(current && currentStatus() == 0);
}

// The status is tested again before the question, so nothing is deleted for an approved receipt
// or, with -1, for no row at all. The test stands first, so the user is not asked in vain.
void TfrmVaremottakSok::btnDeleteClick()
{
    if (currentStatus() != 0 || !prompter_.confirm(QStringLiteral("Slette varemottak"),
                                                   QStringLiteral("Vil du slette varemottaket?")))
        return;
    store_.Delete(currentId());
    // Reading the list again removes the deleted row and moves the selection to the first receipt
    // left.
    readList();
}

// Gives no value when the dialog is cancelled or no row is current, so the 0 that currentId uses
// for no row never reaches the caller as an id.
std::optional<qint64> TfrmVaremottakSok::Execute()
{
    if (exec() != QDialog::Accepted || dbgVaremottak->currentRow() < 0)
        return std::nullopt;
    return currentId();
}

#include "moc_TfrmVaremottakSok.cpp"
