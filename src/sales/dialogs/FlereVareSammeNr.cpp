/*
 * Shows the products in a two-column grid and lets the clerk pick one. Execute fills the grid,
 * runs the window modally and tells whether OK was pressed; ChosenRow then reads the grid's
 * current row. Grid rows keep the order of the records, so the row number is also an index into
 * the list that was given to Execute.
 */
#include "sales/dialogs/FlereVareSammeNr.h"

#include "frame/ui/TouchControls.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TfrmFlereVareSammeNr::TfrmFlereVareSammeNr(QWidget* parent)
    : TModalForm(parent)
{
    setObjectName(QStringLiteral("frmFlereVareSammeNr"));
    setWindowTitle(QStringLiteral("Flere treff. Velg en av varene nedenfor"));

    auto* message = new QLabel(QStringLiteral("Varesøk returnerer flere trekk. Velg varen du ønsker."), this);
    message->setObjectName(QStringLiteral("lblMelding"));
    grdVarer = new QTableWidget(0, 2, this);
    grdVarer->setObjectName(QStringLiteral("grdVarer"));
    grdVarer->setHorizontalHeaderLabels({QStringLiteral("Varenummer"), QStringLiteral("Varenavn")});
    grdVarer->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdVarer->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdVarer->setSelectionMode(QAbstractItemView::SingleSelection);
    grdVarer->horizontalHeader()->setStretchLastSection(true);
    grdVarer->verticalHeader()->hide();
    // Rows a finger can hit.
    grdVarer->verticalHeader()->setDefaultSectionSize(TouchControls::ButtonHeight - 8);
    grdVarer->setColumnWidth(0, 220);

    OKBtn = TouchControls::button(QStringLiteral("OK"), QStringLiteral("OKBtn"), this);
    CancelBtn = TouchControls::button(QStringLiteral("Avbryt"), QStringLiteral("CancelBtn"), this);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(message);
    layout->addWidget(grdVarer, 1);
    layout->addLayout(buttons);

    SetFixedSize(true);
    FormCreate();
    resize(700, 480);
}

bool TfrmFlereVareSammeNr::Execute(const QList<ProductRecord>& ADataset)
{
    // On a repeated call the grid is reused: surplus rows are dropped here, and setItem deletes
    // the item it replaces.
    grdVarer->setRowCount(int(ADataset.size()));
    for (int row = 0; row < ADataset.size(); ++row) {
        grdVarer->setItem(row, 0,
                          new QTableWidgetItem(ADataset.at(row).text(QStringLiteral("VA_ID")).trimmed()));
        grdVarer->setItem(row, 1,
                          new QTableWidgetItem(ADataset.at(row).text(QStringLiteral("VA_NAVN")).trimmed()));
    }
    // Makes the first product current, so OK without a tap picks it. With an empty list there is
    // no current row and ChosenRow gives -1.
    if (!ADataset.isEmpty())
        grdVarer->selectRow(0);
    return exec() == QDialog::Accepted;
}

int TfrmFlereVareSammeNr::ChosenRow() const
{
    // Cancel leaves the current row as it was, so the value means a choice only after Execute
    // returned true.
    return grdVarer->currentRow();
}

#include "moc_FlereVareSammeNr.cpp"
