/*
 * Lists a department's orders with the selected order's lines below, and turns the one accepted
 * with OK into a PackingSlip. Execute opens the connection, fills orders_ and the upper grid, and
 * blocks in the dialog; a new current cell there runs dsOrdreDataChange, which reads that order's
 * lines into lines_ over the same connection. After OK, chosen builds the slip from orders_ and
 * lines_. A row number in either grid is also the index into its row set, so the grids must not be
 * sorted or filtered on their own.
 */
#include "stock/receipt/TfrmOrdreSokFraLumora.h"

#include "frame/Exception.h"
#include "frame/Prompter.h"
#include "frame/ui/DialogFunctions.h"
#include "stock/receipt/GoodsReceiptKinds.h"
#include "stock/receipt/GoodsReceiptTables.h"
#include "stock/receipt/TransferOrders.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QString unreachable = QStringLiteral("Klarte ikke å koble til serveren. Prøv igjen senere");

QTableWidget* readOnlyGrid(const QStringList& captions, const char* name, QWidget* parent)
{
    auto* grid = new QTableWidget(0, int(captions.size()), parent);
    grid->setObjectName(QString::fromLatin1(name));
    grid->setHorizontalHeaderLabels(captions);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->hide();
    return grid;
}

// Text for one grid cell. A column the result lacks gives an empty cell, or_dato loses its time of
// day, and a double gets two decimals in the default locale, so 12.5 reads 12,50 with a Norwegian
// one. The rest is trimmed text.
QString shown(const db::Rows& rows, int row, const QString& column)
{
    if (rows.columnIndex(column) < 0)
        return {};
    const QVariant value = rows.value(row, column);
    if (column == QLatin1String("or_dato"))
        return rows.dateTime(row, column).toString(QStringLiteral("dd.MM.yyyy"));
    if (value.typeId() == QMetaType::Double)
        return QLocale().toString(value.toDouble(), 'f', 2);
    return value.toString().trimmed();
}

} // namespace

TfrmOrdreSokFraLumora::TfrmOrdreSokFraLumora(BackOfficeDatabase::ConnectionFactory backOffice,
                                             QString department, Prompter& prompter, QWidget* parent)
    : TModalForm(parent)
    , backOffice_(std::move(backOffice))
    , department_(std::move(department))
    , prompter_(prompter)
{
    setObjectName(QStringLiteral("frmOrdreSokFraLumora"));
    setWindowTitle(QStringLiteral("Ordresøk"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Velg en pakkseddel (ordre) fra listen"), this));
    dbgOrdre =
        readOnlyGrid({QStringLiteral("Ordrenr."), QStringLiteral("Ordredato"), QStringLiteral("Fakturanr."),
                      QStringLiteral("Deres ref"), QStringLiteral("Fra lager")},
                     "dbgOrdre", this);
    layout->addWidget(dbgOrdre);
    layout->addWidget(new QLabel(QStringLiteral("Varer som er med på valgt ordre ovenfor"), this));
    dbgOrdrelinje = readOnlyGrid({QStringLiteral("Varenr"), QStringLiteral("Navn"), QStringLiteral("Bestilt"),
                                  QStringLiteral("Levert")},
                                 "dbgOrdrelinje", this);
    layout->addWidget(dbgOrdrelinje);
    auto* buttons = new QHBoxLayout;
    auto button = [this, buttons](const QString& caption, const char* name) {
        auto* made = new QPushButton(caption, this);
        made->setObjectName(QString::fromLatin1(name));
        buttons->addWidget(made);
        return made;
    };
    btnPrior = button(QStringLiteral("Opp"), "btnPrior");
    btnPagePrior = button(QStringLiteral("Side opp"), "btnPagePrior");
    btnPageNext = button(QStringLiteral("Side ned"), "btnPageNext");
    btnNext = button(QStringLiteral("Ned"), "btnNext");
    btnHelp = button(QStringLiteral("Hjelp"), "btnHelp");
    btnNewOrder = button(QStringLiteral("Ny ordre"), "btnNewOrder");
    buttons->addStretch();
    OKBtn = button(QStringLiteral("OK"), "OKBtn");
    CancelBtn = button(QStringLiteral("Avbryt"), "CancelBtn");
    layout->addLayout(buttons);
    // Stays hidden unless the caller turns it on with SetEnableProductDeliveryAgainstNewOrder
    // before Execute.
    btnNewOrder->hide();
    OKBtn->setEnabled(false);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnPrior, &QPushButton::clicked, this, [this] { moveInLines(-1); });
    connect(btnNext, &QPushButton::clicked, this, [this] { moveInLines(1); });
    connect(btnPagePrior, &QPushButton::clicked, this, [this] { moveInLines(-10); });
    connect(btnPageNext, &QPushButton::clicked, this, [this] { moveInLines(10); });
    connect(btnHelp, &QPushButton::clicked, this, [this] {
        Functions::ShowHelp(QStringLiteral("TfrmOrdreSokFraLumora"));
        dbgOrdre->setFocus();
    });
    connect(btnNewOrder, &QPushButton::clicked, this, [this] { btnNewOrderClick(); });
    // The signal also comes when code moves the current cell, so Execute selecting the first order
    // loads lines just as a click does.
    connect(dbgOrdre, &QTableWidget::currentCellChanged, this, [this] { dsOrdreDataChange(); });
    FormCreate();
}

void TfrmOrdreSokFraLumora::SetEnableProductDeliveryAgainstNewOrder(bool enable)
{
    btnNewOrder->setVisible(enable);
}

// Runs the whole search. A missing connection or a cancelled dialog returns nullopt, but a failed
// read of the orders leaves by EAbort, so callers must be ready for both.
std::optional<PackingSlip> TfrmOrdreSokFraLumora::Execute(GoodsReceiptTables& AVaremottak)
{
    // btnNewOrderClick writes to these tables while exec() runs, so the pointer has to be set
    // before the dialog opens.
    CurrentVaremottak = &AVaremottak;
    // An unset factory and one that returns no connection end alike, in the warning below. The
    // connection is kept in a member because lines are read as long as the clerk browses.
    connection_ = backOffice_ ? backOffice_() : nullptr;
    if (!connection_) {
        prompter_.showMessage(QStringLiteral("Filen Lumora.UDL mangler. Denne funksjonen kan ikke benyttes"),
                              TMsgDlgType::mtWarning);
        return std::nullopt;
    }
    try {
        orders_ = TransferOrders(*connection_).Orders(department_);
    } catch (const std::exception&) {
        prompter_.showMessage(unreachable, TMsgDlgType::mtError);
        // The clerk has been told already, and TfrmVaremottak::guarded takes EAbort without a
        // second message.
        throw EAbort();
    }
    // The reference column is hidden when the result does not contain it; its cells would all be
    // empty.
    dbgOrdre->setColumnHidden(3, orders_.columnIndex(QStringLiteral("Or_DeresRef")) < 0);
    dbgOrdre->setRowCount(0);
    for (int row = 0; row < orders_.size(); ++row) {
        dbgOrdre->insertRow(row);
        const QStringList cells{shown(orders_, row, QStringLiteral("or_id")),
                                shown(orders_, row, QStringLiteral("or_dato")),
                                shown(orders_, row, QStringLiteral("or_fakturanummer")),
                                shown(orders_, row, QStringLiteral("Or_DeresRef")),
                                shown(orders_, row, QStringLiteral("AvdNrOgNavn"))};
        for (int column = 0; column < cells.size(); ++column)
            dbgOrdre->setItem(row, column, new QTableWidgetItem(cells.at(column)));
    }
    if (orders_.size() > 0)
        dbgOrdre->setCurrentCell(0, 0);
    // With no orders no cell becomes current and no signal arrives, so this call is what empties
    // the lines and disables OK.
    dsOrdreDataChange();
    if (exec() != QDialog::Accepted || dbgOrdre->currentRow() < 0)
        return std::nullopt;
    return chosen();
}

// Brings OK, the lower grid and lines_ in step with the current order. The old lines are dropped
// before the new ones are read, so a failed read never leaves another order's lines on show or in
// lines_.
void TfrmOrdreSokFraLumora::dsOrdreDataChange()
{
    const int row = dbgOrdre->currentRow();
    OKBtn->setEnabled(row >= 0);
    dbgOrdrelinje->setRowCount(0);
    lines_ = db::Rows();
    if (row < 0 || !connection_)
        return;
    try {
        lines_ = TransferOrders(*connection_).Lines(orders_.value(row, QStringLiteral("or_id")).toLongLong());
    } catch (const Exception& error) {
        prompter_.showMessage(error.message(), TMsgDlgType::mtError);
        return;
    }
    for (int line = 0; line < lines_.size(); ++line) {
        dbgOrdrelinje->insertRow(line);
        // Quantities are converted through Quantity and not through shown, so they are not forced
        // to two decimals.
        const QStringList cells{
            shown(lines_, line, QStringLiteral("ol_va_id")), shown(lines_, line, QStringLiteral("va_navn")),
            Quantity::fromSqlValue(lines_.value(line, QStringLiteral("ol_bestilt"))).toString(QLocale()),
            Quantity::fromSqlValue(lines_.value(line, QStringLiteral("ol_levert"))).toString(QLocale())};
        for (int column = 0; column < cells.size(); ++column)
            dbgOrdrelinje->setItem(line, column, new QTableWidgetItem(cells.at(column)));
    }
    if (lines_.size() > 0)
        dbgOrdrelinje->setCurrentCell(0, 0);
    // A step of 0 moves nothing; it only sets the four arrow buttons for the new lines.
    moveInLines(0);
}

// Moves the current line by step, stopping at the ends, and enables only the arrows that lead
// somewhere. With 8 lines and row 3 current, a step of 10 gives 13, cut to 7, and a step of -10
// gives 0.
void TfrmOrdreSokFraLumora::moveInLines(int step)
{
    const int last = dbgOrdrelinje->rowCount() - 1;
    // In an empty grid last is -1; qMax keeps the upper bound from falling below the lower one.
    // Row then becomes 0, and since 0 < -1 is false, the down buttons are disabled too.
    const int row = qBound(0, dbgOrdrelinje->currentRow() + step, qMax(0, last));
    if (last >= 0)
        dbgOrdrelinje->setCurrentCell(row, 0);
    btnPrior->setEnabled(last >= 0 && row > 0);
    btnPagePrior->setEnabled(last >= 0 && row > 0);
    btnNext->setEnabled(row < last);
    btnPageNext->setEnabled(row < last);
}

// A no leaves the dialog open. After a yes the result is the reference set on the receipt's
// tables; reject makes Execute return nullopt, so no packing slip comes with it.
void TfrmOrdreSokFraLumora::btnNewOrderClick()
{
    if (!prompter_.confirm(QStringLiteral("Ny ordre"),
                           QStringLiteral("Vil du føre varemottaket mot en ny ordre?")))
        return;
    CurrentVaremottak->SetReference(GoodsReceiptKinds::NewOrder());
    reject();
}

// Needs a current order, which Execute checks first, and lines_ still belonging to it. Values come
// from the row sets and not from the grid's cells, whose text is formatted for the locale.
PackingSlip TfrmOrdreSokFraLumora::chosen() const
{
    const int row = dbgOrdre->currentRow();
    PackingSlip slip;
    slip.OR_ID = orders_.value(row, QStringLiteral("or_id")).toString().trimmed();
    slip.Or_Ordretype = orders_.value(row, QStringLiteral("Or_Ordretype")).toInt();
    for (int line = 0; line < lines_.size(); ++line)
        slip.lines.append({lines_.value(line, QStringLiteral("ol_va_id")).toString().trimmed(),
                           lines_.value(line, QStringLiteral("va_navn")).toString().trimmed(),
                           Quantity::fromSqlValue(lines_.value(line, QStringLiteral("ol_bestilt"))),
                           Quantity::fromSqlValue(lines_.value(line, QStringLiteral("ol_levert")))});
    return slip;
}

#include "moc_TfrmOrdreSokFraLumora.cpp"
