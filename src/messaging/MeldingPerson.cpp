/*
 * Lets the user move recipients between a grid of possible ones and a grid of chosen ones, and
 * returns the chosen addresses as one string. Load() puts every active recipient in the left grid
 * and empties the right one. After that move() carries whole rows across, so a recipient is in one
 * grid at a time. The grids are themselves the state: refreshStates() reads the row counts, and
 * GetReceipientList() reads the addresses from the first column.
 */
#include "messaging/MeldingPerson.h"

#include "frame/db/Connection.h"
#include "messaging/MeldingMottakerReg.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

namespace {

// Both grids are built alike because move() carries cells over column by column. The column order
// must match the SELECT in Load(), with the address first.
QTableWidget* recipientGrid(QWidget* parent)
{
    auto* grid = new QTableWidget(0, 3, parent);
    grid->setHorizontalHeaderLabels(
        {QStringLiteral("E-post"), QStringLiteral("Navn"), QStringLiteral("Stilling")});
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setColumnWidth(0, 260);
    grid->setColumnWidth(1, 180);
    return grid;
}

} // namespace

TfrmMeldingPerson::TfrmMeldingPerson(MailboxServices services, QWidget* parent)
    : TfrmGeneric(parent)
    , services_(std::move(services))
{
    setObjectName(QStringLiteral("frmMeldingPerson"));
    setWindowTitle(QStringLiteral("Meldingsmottaker(e)"));
    grdMulige = recipientGrid(this);
    grdMulige->setObjectName(QStringLiteral("grdMulige"));
    grdValgte = recipientGrid(this);
    grdValgte->setObjectName(QStringLiteral("grdValgte"));
    btnVelg = new QPushButton(QStringLiteral("Velg"), this);
    btnFjern = new QPushButton(QStringLiteral("Fjern"), this);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnAvbryt = new QPushButton(QStringLiteral("Avbryt"), this);
    btnRegister = new QPushButton(QStringLiteral("Ajourhold av meldingsmottaker register"), this);
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Mulige mottakere av melding"), this), 0, 0);
    // Each grid spans rows 1 to 3, beside the two buttons in rows 1 and 2.
    layout->addWidget(grdMulige, 1, 0, 3, 1);
    layout->addWidget(btnVelg, 1, 1);
    layout->addWidget(btnFjern, 2, 1);
    layout->addWidget(new QLabel(QStringLiteral("Valgte mottakere av melding"), this), 0, 2);
    layout->addWidget(grdValgte, 1, 2, 3, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnRegister);
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnAvbryt);
    layout->addLayout(buttons, 4, 0, 1, 3);
    // Here move() is this class's own method, which hides QWidget::move().
    connect(btnVelg, &QPushButton::clicked, this, [this] { move(grdMulige, grdValgte); });
    connect(btnFjern, &QPushButton::clicked, this, [this] { move(grdValgte, grdMulige); });
    connect(grdMulige, &QTableWidget::cellDoubleClicked, this, [this] { move(grdMulige, grdValgte); });
    connect(grdValgte, &QTableWidget::cellDoubleClicked, this, [this] { move(grdValgte, grdMulige); });
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnAvbryt, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnRegister, &QPushButton::clicked, this, &TfrmMeldingPerson::openRegister);
    Load();
    FormCreate();
}

// Starts over from the database, so choices already made are lost. Both the register and each new
// run of the dialog depend on this to show current data.
void TfrmMeldingPerson::Load()
{
    grdMulige->setRowCount(0);
    grdValgte->setRowCount(0);
    const db::Rows rows = services_.connection.query(QStringLiteral(
        "SELECT MP_EPOST, MP_NAVN, MP_STILLING FROM MELDINGPERSON WHERE MP_AKTIV = 1 ORDER BY MP_NAVN"));
    for (int row = 0; row < rows.size(); ++row) {
        grdMulige->insertRow(row);
        for (int column = 0; column < 3; ++column)
            grdMulige->setItem(row, column,
                               new QTableWidgetItem(rows.value(row, column).toString().trimmed()));
    }
    if (grdMulige->rowCount() > 0)
        grdMulige->selectRow(0);
    refreshStates();
}

// Appends the current row of one grid to the other, or the first row when none is current. An
// empty source grid changes nothing.
void TfrmMeldingPerson::move(QTableWidget* from, QTableWidget* to)
{
    const int row = from->currentRow() >= 0 ? from->currentRow() : 0;
    if (from->rowCount() == 0)
        return;
    const int target = to->rowCount();
    to->insertRow(target);
    // takeItem() hands over ownership of the cell and setItem() gives it to the target grid. This
    // must come before removeRow(), which would delete cells still in the row.
    for (int column = 0; column < 3; ++column)
        to->setItem(target, column, from->takeItem(row, column));
    from->removeRow(row);
    to->selectRow(target);
    // The selection stays at the same position, or goes to the new last row. Moving row 2 out of
    // three rows leaves two, and qMin(2, 1) selects row 1.
    if (from->rowCount() > 0)
        from->selectRow(qMin(row, from->rowCount() - 1));
    refreshStates();
}

// OK needs at least one chosen recipient, so an accepted dialog does not return an empty list.
void TfrmMeldingPerson::refreshStates()
{
    btnVelg->setEnabled(grdMulige->rowCount() > 0);
    btnOK->setEnabled(grdValgte->rowCount() > 0);
    btnFjern->setEnabled(grdValgte->rowCount() > 0);
}

void TfrmMeldingPerson::openRegister()
{
    TfrmMeldingMottakerReg reg(services_, this);
    reg.exec();
    // Reloads however the register was closed, since its changes are written to the database as
    // they are saved.
    Load();
}

QString TfrmMeldingPerson::GetReceipientList(const QString&)
{
    Load();
    if (exec() != QDialog::Accepted)
        return {};
    // The addresses keep the order in which they were chosen: first A, then B gives "A;B".
    QStringList addresses;
    for (int row = 0; row < grdValgte->rowCount(); ++row)
        addresses.append(grdValgte->item(row, 0)->text().trimmed());
    return addresses.join(QLatin1Char(';'));
}

#include "moc_MeldingPerson.cpp"
