/*
 * Fills a one-column grid with the customer groups from the database and runs as a modal dialog
 * that leaves the choice in SelectedKg_Id. The constructor builds the widgets and connects the
 * buttons; Execute then loads the rows, picks the starting row and blocks until the dialog closes.
 * groupIds_ runs parallel to the grid: entry n is the id behind row n, so the two must be filled
 * together and the grid must not be reordered on its own.
 */
#include "customers/VelgKundegruppeDlg.h"

#include "customers/GridNavigation.h"
#include "frame/db/Connection.h"
#include "frame/ui/TouchControls.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TfrmVelgKundegruppeDlg::TfrmVelgKundegruppeDlg(db::Connection& connection, QWidget* parent)
    : TModalForm(parent)
    , connection_(connection)
{
    setObjectName(QStringLiteral("frmVelgKundegruppeDlg"));
    setWindowTitle(QStringLiteral("Velg kundegruppe"));
    auto* text =
        new QLabel(QStringLiteral("Du kan velge en kundegruppe for å bruke denne gruppens rabatt."), this);
    text->setWordWrap(true);
    grdKundegruppe = new QTableWidget(0, 1, this);
    grdKundegruppe->setObjectName(QStringLiteral("grdKundegruppe"));
    grdKundegruppe->setHorizontalHeaderLabels({QStringLiteral("Kundegruppe")});
    grdKundegruppe->horizontalHeader()->setStretchLastSection(true);
    grdKundegruppe->verticalHeader()->hide();
    grdKundegruppe->verticalHeader()->setDefaultSectionSize(TouchControls::ButtonHeight - 8);
    grdKundegruppe->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdKundegruppe->setSelectionMode(QAbstractItemView::SingleSelection);
    grdKundegruppe->setEditTriggers(QAbstractItemView::NoEditTriggers);
    navigation_ = new GridNavigation(grdKundegruppe, this);
    OKBtn = TouchControls::button(QStringLiteral("OK"), QStringLiteral("OKBtn"), this);
    OKBtn->setDefault(true);
    btnIngenKundegruppe = TouchControls::button(QStringLiteral("Ingen kundegruppe (bruker kundes gruppe)"),
                                                QStringLiteral("btnIngenKundegruppe"), this);
    btnIngenKundegruppe->setMinimumWidth(3 * TouchControls::ButtonWidth);
    CancelBtn = TouchControls::button(QStringLiteral("Avbryt"), QStringLiteral("CancelBtn"), this);
    connect(grdKundegruppe, &QTableWidget::currentCellChanged, this,
            [this](int row) { OKBtn->setEnabled(row >= 0); });
    connect(OKBtn, &QPushButton::clicked, this, [this] {
        const int row = grdKundegruppe->currentRow();
        // Row -1 means that no row is current, and it is no valid index for at().
        if (row < 0)
            return;
        SelectedKg_Id = groupIds_.at(row);
        accept();
    });
    connect(btnIngenKundegruppe, &QPushButton::clicked, this, [this] {
        // -1 is below 1, so handing it back to Execute as Kg_Id reads as no override.
        SelectedKg_Id = -1;
        accept();
    });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    auto* moves = new QVBoxLayout;
    for (QPushButton* button :
         {navigation_->btnUp, navigation_->btnPageUp, navigation_->btnPageDown, navigation_->btnDown})
        moves->addWidget(button);
    moves->addStretch();
    auto* middle = new QHBoxLayout;
    middle->addWidget(grdKundegruppe, 1);
    middle->addLayout(moves);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnIngenKundegruppe);
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addLayout(middle, 1);
    layout->addLayout(buttons);
    SetFixedSize(true);
    FormCreate();
    resize(640, 520);
    // OK starts disabled, and the currentCellChanged handler turns it on once Execute makes a row
    // current. With no groups it stays off, while the other two buttons still work.
    OKBtn->setEnabled(false);
}

void TfrmVelgKundegruppeDlg::loadGroups()
{
    const db::Rows rows =
        connection_.query(QStringLiteral("SELECT kg_id, kg_navn FROM kundegruppe ORDER BY kg_navn"));
    // Without this, a second Execute would append after the old ids and the row numbers would
    // point at the wrong groups.
    groupIds_.clear();
    grdKundegruppe->setRowCount(rows.size());
    for (int row = 0; row < rows.size(); ++row) {
        groupIds_.append(rows.value(row, 0).toLongLong());
        grdKundegruppe->setItem(row, 0, new QTableWidgetItem(rows.value(row, 1).toString().trimmed()));
    }
}

qint64 TfrmVelgKundegruppeDlg::customersOwnGroup(qint64 Ku_Id)
{
    return connection_.query(QStringLiteral("SELECT ku_kg_id FROM kunde WHERE ku_id = ?"), {Ku_Id})
        .first(QStringLiteral("ku_kg_id"))
        .toLongLong();
}

bool TfrmVelgKundegruppeDlg::Execute(qint64 Ku_Id, qint64 Kg_Id)
{
    loadGroups();
    SelectedKu_Id = Ku_Id;
    // Avbryt leaves this value alone, so after a cancel it still holds the override that came in.
    SelectedKg_Id = Kg_Id;
    // With Kg_Id 0 and a customer in group 3, group becomes 3; if groupIds_ is {5, 3}, found is 1
    // and the second row opens current. An id that is not listed gives -1 and falls back to row 0.
    const qint64 group = Kg_Id >= 1 ? Kg_Id : customersOwnGroup(Ku_Id);
    const int found = groupIds_.indexOf(group);
    if (!groupIds_.isEmpty())
        grdKundegruppe->setCurrentCell(found >= 0 ? found : 0, 0);
    navigation_->update();
    return exec() == QDialog::Accepted;
}

#include "moc_VelgKundegruppeDlg.cpp"
