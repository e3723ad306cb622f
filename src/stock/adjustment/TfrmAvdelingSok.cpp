/*
 * Lets the user pick a department from a list fetched by a search thread. The constructor builds
 * the window with the grid, the movement buttons and "Velg" disabled, and the first FormShow
 * starts the search. When the thread ends, its handler passes the result to searchDone, which
 * fills the grid and enables it. OKBtnClick copies the chosen row into the selection fields before
 * it accepts the dialog, so the caller reads them after that.
 */
#include "stock/adjustment/TfrmAvdelingSok.h"

#include "frame/db/DataLink.h"
#include "frame/Prompter.h"
#include "frame/ui/DialogFunctions.h"
#include "stock/adjustment/AvdelingSokThread.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Finds a result column whatever its case and returns it as the result spells it. An empty answer
// means the column is absent, and searchDone then leaves that value blank.
QString columnOf(const db::Rows& rows, const QString& name)
{
    for (const QString& column : rows.columns())
        if (column.compare(name, Qt::CaseInsensitive) == 0)
            return column;
    return {};
}

} // namespace

TfrmAvdelingSok::TfrmAvdelingSok(AvdelingSokServices services, QWidget* parent)
    : TfrmGeneric(parent)
    , s_(std::move(services))
{
    setObjectName(QStringLiteral("frmAvdelingSok"));
    setWindowTitle(QStringLiteral("Søk etter kunde"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Liste over avdelinger"), this));
    auto* body = new QHBoxLayout;
    layout->addLayout(body, 1);
    cxGridAvdeling = new QTableWidget(0, 2, this);
    cxGridAvdeling->setObjectName(QStringLiteral("cxGridAvdeling"));
    cxGridAvdeling->setHorizontalHeaderLabels({QStringLiteral("Avd.nr."), QStringLiteral("Avdelingsnavn")});
    cxGridAvdeling->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGridAvdeling->setSelectionMode(QAbstractItemView::SingleSelection);
    cxGridAvdeling->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGridAvdeling->verticalHeader()->hide();
    cxGridAvdeling->horizontalHeader()->setStretchLastSection(true);
    // There is nothing to choose until the search has ended; searchDone enables the grid.
    cxGridAvdeling->setEnabled(false);
    body->addWidget(cxGridAvdeling, 1);
    auto* navigation = new QVBoxLayout;
    body->addLayout(navigation);
    auto button = [this](const QString& caption, const char* name) {
        auto* made = new QPushButton(caption, this);
        made->setObjectName(QString::fromLatin1(name));
        made->setMinimumSize(110, 56);
        return made;
    };
    btnUp = button(QStringLiteral("Opp"), "btnUp");
    btnPageUp = button(QStringLiteral("Side opp"), "btnPageUp");
    btnPageDown = button(QStringLiteral("Side ned"), "btnPageDown");
    btnDown = button(QStringLiteral("Ned"), "btnDown");
    for (QPushButton* move : {btnUp, btnPageUp, btnPageDown, btnDown}) {
        move->setEnabled(false);
        navigation->addWidget(move);
    }
    navigation->addStretch();
    auto* bottom = new QHBoxLayout;
    btnHelp = button(QStringLiteral("Hjelp"), "btnHelp");
    OKBtn = button(QStringLiteral("Velg"), "OKBtn");
    OKBtn->setDefault(true);
    OKBtn->setEnabled(false);
    CancelBtn = button(QStringLiteral("Avbryt"), "CancelBtn");
    bottom->addWidget(btnHelp);
    bottom->addStretch();
    bottom->addWidget(OKBtn);
    bottom->addWidget(CancelBtn);
    layout->addLayout(bottom);
    connect(btnUp, &QPushButton::clicked, this, [this] { move(-1); });
    connect(btnDown, &QPushButton::clicked, this, [this] { move(1); });
    // A page is a fixed 10 rows, independent of how many the grid shows.
    connect(btnPageUp, &QPushButton::clicked, this, [this] { move(-10); });
    connect(btnPageDown, &QPushButton::clicked, this, [this] { move(10); });
    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnHelp, &QPushButton::clicked, this, [this] {
        Functions::ShowHelp(QStringLiteral("TfrmAvdelingSok"));
        cxGridAvdeling->setFocus();
    });
    // Covers mouse, keyboard and the movement buttons alike, since they all end in a change of the
    // current cell.
    connect(cxGridAvdeling, &QTableWidget::currentCellChanged, this, [this] { refreshButtons(); });
    FormCreate();
}

void TfrmAvdelingSok::FormShow()
{
    TfrmGeneric::FormShow();
    // The window may be shown more than once, but the search runs for the first time alone.
    if (started_)
        return;
    started_ = true;
    auto* thread = new TAvdelingSokThread(s_.threadList, db::DataLink::read(s_.backOfficeFile));
    // The thread can end after the window is gone. The QPointer then becomes null, and the
    // end-of-thread handler is copied because s_ disappears with the window.
    QPointer<TfrmAvdelingSok> window(this);
    auto done = s_.syncThreadDone;
    thread->SetOnTerminate([window, done](IWorkerThread& ended) {
        auto& search = static_cast<TAvdelingSokThread&>(ended);
        try {
            // Rows are accepted from the search this window is waiting for, and not once
            // searchDone has cleared the pointer.
            if (window && window->AAvdelingSokThread == &search)
                window->searchDone(search);
        } catch (...) {
            // The rows of a search nobody waits for are not worth a message.
        }
        // Stands after the try block, so the handler also hears of a thread whose window is closed
        // or whose result could not be shown.
        if (done)
            done(ended);
    });
    // Must be set before Resume: the end handler compares against this pointer and would otherwise
    // drop the rows of a quick search.
    AAvdelingSokThread = thread;
    thread->Resume();
}

void TfrmAvdelingSok::searchDone(TAvdelingSokThread& thread)
{
    // Cleared first, so the window keeps no pointer to an ended search even if a step below
    // throws.
    AAvdelingSokThread = nullptr;
    const db::Rows& rows = thread.ReturnDataset().Rows;
    // An error does not stop the filling; rows that did arrive are still listed.
    if (!thread.ErrorList.isEmpty())
        s_.prompter.showMessage(thread.ErrorList.join(QLatin1Char('\n')), TMsgDlgType::mtError);
    const QString number = columnOf(rows, QStringLiteral("ik_avdelingsnummer"));
    const QString name = columnOf(rows, QStringLiteral("ku_adresse1"));
    const QString id = columnOf(rows, QStringLiteral("ku_id"));
    const QString preview = columnOf(rows, QStringLiteral("ku_preview"));
    cxGridAvdeling->setRowCount(rows.size());
    for (int row = 0; row < rows.size(); ++row) {
        auto* numberItem =
            new QTableWidgetItem(number.isEmpty() ? QString() : rows.value(row, number).toString().trimmed());
        // The customer id travels with the number cell and is read back by OKBtnClick.
        numberItem->setData(Qt::UserRole, id.isEmpty() ? QVariant() : rows.value(row, id));
        cxGridAvdeling->setItem(row, 0, numberItem);
        QString text = name.isEmpty() ? QString() : rows.value(row, name).toString().trimmed();
        auto* nameItem = new QTableWidgetItem(text);
        // The plain name is kept apart from the shown text, which may get a second line. With the
        // name "Lager" and a preview, the cell shows both, while the selection returns "Lager".
        nameItem->setData(Qt::UserRole, text);
        if (!preview.isEmpty() && !rows.value(row, preview).toString().trimmed().isEmpty())
            nameItem->setText(text + QLatin1Char('\n') + rows.value(row, preview).toString().trimmed());
        cxGridAvdeling->setItem(row, 1, nameItem);
    }
    cxGridAvdeling->resizeRowsToContents();
    // After an error the user has already had a message, so the empty result is not reported as
    // well.
    if (rows.isEmpty() && thread.ErrorList.isEmpty())
        s_.prompter.showMessage(QStringLiteral("Ingen data ble returnert"), TMsgDlgType::mtInformation);
    cxGridAvdeling->setEnabled(true);
    if (!rows.isEmpty())
        cxGridAvdeling->setCurrentCell(0, 0);
    OKBtn->setEnabled(!rows.isEmpty());
    // An empty list may cause no change of current cell, so the buttons are set here explicitly.
    refreshButtons();
}

// The target is kept inside the list: with 25 rows, 10 down from row 20 stops at 24, and 10 up
// from row 5 stops at 0. An empty list returns early because its bounds would be 0 and -1. Focus
// goes back to the grid after the button click.
void TfrmAvdelingSok::move(int rows)
{
    const int count = cxGridAvdeling->rowCount();
    if (count == 0)
        return;
    cxGridAvdeling->setCurrentCell(qBound(0, cxGridAvdeling->currentRow() + rows, count - 1), 0);
    cxGridAvdeling->setFocus();
}

// Single and page steps share one condition, since move shortens a page step at either end. With
// no current row (-1) all four are disabled; in a list of 3, row 0 allows down and row 2 allows
// up.
void TfrmAvdelingSok::refreshButtons()
{
    const int row = cxGridAvdeling->currentRow();
    const int count = cxGridAvdeling->rowCount();
    btnUp->setEnabled(row > 0);
    btnPageUp->setEnabled(row > 0);
    btnDown->setEnabled(row >= 0 && row < count - 1);
    btnPageDown->setEnabled(row >= 0 && row < count - 1);
}

// Without a current row the window stays open and the selection is unchanged. A result without a
// ku_id column gives customer id 0, which StockAdjustmentTables takes as no department.
void TfrmAvdelingSok::OKBtnClick()
{
    const int row = cxGridAvdeling->currentRow();
    if (row < 0)
        return;
    FSelectedCustomerID = cxGridAvdeling->item(row, 0)->data(Qt::UserRole).toLongLong();
    FSelectedDepartmentID = cxGridAvdeling->item(row, 0)->text();
    FSelectedDepartmentName = cxGridAvdeling->item(row, 1)->data(Qt::UserRole).toString();
    accept();
}

#include "moc_TfrmAvdelingSok.cpp"
