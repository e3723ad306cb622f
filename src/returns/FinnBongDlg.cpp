/*
 * Lets the user find an earlier sale by mobile number or by department, till and receipt number,
 * and pick it from a list. search checks the fields, sends the query and passes the reply to list,
 * which fills sales_ and the upper grid. Focusing a row there triggers followFocusedRow, which
 * updates the move buttons and shows that sale's lines below. choose resolves the department of
 * the picked sale before the dialog is accepted. The row number in the upper grid is also the
 * index into sales_, and much of the code relies on that.
 */
#include "returns/FinnBongDlg.h"

#include "backoffice/client/ApiRegionHelper.h"
#include "backoffice/client/ApiWrapper.h"
#include "frame/config/IniAccess.h"
#include "frame/Exception.h"
#include "frame/Prompter.h"
#include "frame/ui/Tastatur.h"

#include <algorithm>
#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

constexpr int FinderWaitMs = 30000;
constexpr int FieldLength = 13;
// These two must match the positions of the alias and EAN13 captions given to grdShopOrderLine,
// counted from 0.
constexpr int LineColAlias = 7;
constexpr int LineColEan13 = 8;

QLineEdit* finderField(QWidget* parent, const char* name)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setMaxLength(FieldLength);
    return field;
}

QTableWidget* finderGrid(QWidget* parent, const char* name, const QStringList& captions)
{
    auto* grid = new QTableWidget(0, int(captions.size()), parent);
    grid->setObjectName(QString::fromLatin1(name));
    grid->setHorizontalHeaderLabels(captions);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Sorting by header click would reorder the grid without reordering sales_, and a row number
    // would then point at the wrong sale.
    grid->setSortingEnabled(false);
    grid->verticalHeader()->hide();
    return grid;
}

void setCell(QTableWidget* grid, int row, int column, const QString& text, bool number = false)
{
    // The grid takes ownership of the item in setItem and deletes the one it replaces, so nothing
    // is freed here.
    auto* item = new QTableWidgetItem(text);
    if (number)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->setItem(row, column, item);
}

} // namespace

// aliases_ is built from s_ because services has been moved from by then. Members are initialized
// in declaration order, so s_ must stay declared before aliases_.
TfrmFinnBongDlg::TfrmFinnBongDlg(ReturnDialogServices services, QWidget* parent)
    : QDialog(parent)
    , s_(std::move(services))
    , aliases_(s_.shop,
               s_.ini.ReadString(QStringLiteral("General"), QStringLiteral("AliasNameOnReceipt"), QString()))
{
    setObjectName(QStringLiteral("frmFinnBongDlg"));
    setWindowTitle(QStringLiteral("Søk etter kvittering"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    pcSearchCriteria = new QTabWidget(this);
    pcSearchCriteria->setObjectName(QStringLiteral("pcSearchCriteria"));
    tsSearchCriteriaPhone = new QWidget;
    tsSearchCriteriaPhone->setObjectName(QStringLiteral("tsSearchCriteriaPhone"));
    auto* phone = new QFormLayout(tsSearchCriteriaPhone);
    meSearchString = finderField(tsSearchCriteriaPhone, "meSearchString");
    phone->addRow(QStringLiteral("Mobiltelefonnummer:"), meSearchString);
    tsSearchCriteriaReceipt = new QWidget;
    tsSearchCriteriaReceipt->setObjectName(QStringLiteral("tsSearchCriteriaReceipt"));
    auto* receipt = new QFormLayout(tsSearchCriteriaReceipt);
    meDepartmentId = finderField(tsSearchCriteriaReceipt, "meDepartmentId");
    meCashPointId = finderField(tsSearchCriteriaReceipt, "meCashPointId");
    meReceiptNo = finderField(tsSearchCriteriaReceipt, "meReceiptNo");
    receipt->addRow(QStringLiteral("Avdelingsnummer:"), meDepartmentId);
    receipt->addRow(QStringLiteral("Kassenummer:"), meCashPointId);
    receipt->addRow(QStringLiteral("Kvitteringsnummer:"), meReceiptNo);
    pcSearchCriteria->addTab(tsSearchCriteriaPhone, QStringLiteral("Søk på mobiltelefonnummer"));
    pcSearchCriteria->addTab(tsSearchCriteriaReceipt, QStringLiteral("Søk på kvitteringsnummer"));
    top->addWidget(pcSearchCriteria, 1);
    keypad = new TfraTastatur(this);
    keypad->setObjectName(QStringLiteral("keypad"));
    keypad->Initialize();
    keypad->btnAntall->hide();
    if (auto* clear = keypad->findChild<QPushButton*>(QStringLiteral("btnClear")))
        clear->hide();
    top->addWidget(keypad);
    layout->addLayout(top);

    auto* searchRow = new QHBoxLayout;
    btnSearch = new QPushButton(QStringLiteral("Søk"), this);
    btnSearch->setObjectName(QStringLiteral("btnSearch"));
    lblWorking = new QLabel(this);
    lblWorking->setObjectName(QStringLiteral("lblWorking"));
    lblWorking->hide();
    searchRow->addWidget(btnSearch);
    searchRow->addWidget(lblWorking, 1);
    layout->addLayout(searchRow);

    grdShopOrder = finderGrid(this, "grdShopOrder",
                              {QStringLiteral("Kjøpsdato"), QStringLiteral("Kvitteringsnr."),
                               QStringLiteral("Kundenr."), QStringLiteral("Beløp")});
    grdShopOrderLine =
        finderGrid(this, "grdShopOrderLine",
                   {QStringLiteral("Varenr."), QStringLiteral("Varenavn"), QStringLiteral("Antall"),
                    QStringLiteral("Pris"), QStringLiteral("Mva"), QStringLiteral("Rabatt %"),
                    QStringLiteral("Linjesum"), aliases_.caption(), QStringLiteral("EAN13")});
    // The columns are hidden rather than left out, so the column numbers stay the same and the
    // cells can be filled whether or not aliases are shown.
    grdShopOrderLine->setColumnHidden(LineColAlias, !aliases_.shown());
    grdShopOrderLine->setColumnHidden(LineColEan13, !aliases_.shown());
    auto* moving = new QVBoxLayout;
    // The move buttons start disabled and are first enabled by followFocusedRow, once a row can be
    // moved to.
    const auto moveButton = [&](const QString& caption, const char* name) {
        auto* button = new QPushButton(caption, this);
        button->setObjectName(QString::fromLatin1(name));
        button->setEnabled(false);
        moving->addWidget(button);
        return button;
    };
    btnPageUp = moveButton(QStringLiteral("Side opp"), "btnPageUp");
    btnUp = moveButton(QStringLiteral("Opp"), "btnUp");
    btnDown = moveButton(QStringLiteral("Ned"), "btnDown");
    btnPageDown = moveButton(QStringLiteral("Side ned"), "btnPageDown");
    auto* lists = new QHBoxLayout;
    lists->addWidget(grdShopOrder, 1);
    lists->addLayout(moving);
    layout->addLayout(lists, 1);
    layout->addWidget(grdShopOrderLine, 1);

    auto* buttons = new QHBoxLayout;
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    // OK stays disabled until a search has listed at least one sale.
    OKBtn->setEnabled(false);
    CancelBtn = new QPushButton(QStringLiteral("Avbryt"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    layout->addLayout(buttons);
    resize(900, 640);

    if (s_.ini.ReadBool(QStringLiteral("General"), QStringLiteral("DisableFindReceiptByPhoneNumber"),
                        false)) {
        // Hiding the phone tab is not enough: the receipt tab must also be current, because
        // onPhoneTab decides which fields are checked and sent. This runs before currentChanged is
        // connected, so it does not move the focus yet.
        pcSearchCriteria->setTabVisible(0, false);
        pcSearchCriteria->setCurrentIndex(1);
    }
    // The filter on the four fields is what points the keypad at the focused field and gives Enter
    // its meaning in the dialog.
    for (QLineEdit* field : {meSearchString, meDepartmentId, meCashPointId, meReceiptNo})
        field->installEventFilter(this);
    connect(pcSearchCriteria, &QTabWidget::currentChanged, this, [this] { focusFirstField(); });
    connect(btnSearch, &QPushButton::clicked, this, [this] { search(); });
    // Both user clicks and setCurrentCell calls end up here, so the code that moves the focus does
    // not have to refresh the lines itself.
    connect(grdShopOrder, &QTableWidget::currentCellChanged, this, [this] { followFocusedRow(); });
    connect(btnUp, &QPushButton::clicked, this, [this] { moveBy(-1); });
    connect(btnDown, &QPushButton::clicked, this, [this] { moveBy(1); });
    connect(btnPageUp, &QPushButton::clicked, this, [this] { pageBy(-1); });
    connect(btnPageDown, &QPushButton::clicked, this, [this] { pageBy(1); });
    connect(OKBtn, &QPushButton::clicked, this, [this] { choose(); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

// Rounds to a whole percent in integer arithmetic, with exact halves going to the even number. 10
// of 80 is 12.5 and gives 12, while 30 of 80 is 37.5 and gives 38. total must not be 0; list calls
// this only while looping over a list that is not empty.
QString TfrmFinnBongDlg::ProgressText(qsizetype done, qsizetype total)
{
    const qsizetype scaled = done * 100;
    qsizetype whole = scaled / total;
    const qsizetype rest = scaled % total;
    if (2 * rest > total || (2 * rest == total && whole % 2 != 0))
        ++whole;
    return QStringLiteral("%1 prosent fullført...").arg(whole);
}

bool TfrmFinnBongDlg::Execute()
{
    // On true, choose has already stored the department id, and Chosen still reads the focused row
    // of the closed dialog.
    return exec() == QDialog::Accepted;
}

bool TfrmFinnBongDlg::onPhoneTab() const
{
    return pcSearchCriteria->currentWidget() == tsSearchCriteriaPhone;
}

void TfrmFinnBongDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The tab change signal does not fire when the dialog is merely shown, so the first field and
    // the keypad are set up here as well.
    focusFirstField();
}

void TfrmFinnBongDlg::focusFirstField()
{
    // The keypad is pointed at the field explicitly, so it follows a tab change without depending
    // on a focus event.
    QLineEdit* first = onPhoneTab() ? meSearchString : meDepartmentId;
    first->setFocus();
    keypad->SetEditControl(first);
}

bool TfrmFinnBongDlg::eventFilter(QObject* watched, QEvent* event)
{
    auto* field = qobject_cast<QLineEdit*>(watched);
    // The event is not consumed here: the field still needs its own FocusIn handling, which
    // follows through the base call at the end.
    if (field && event->type() == QEvent::FocusIn)
        keypad->SetEditControl(field);
    if (field && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter in the last field of either tab starts the search, while in the department and
            // till fields it moves to the next one.
            if (field == meSearchString || field == meReceiptNo)
                search();
            else
                focusNextChild();
            // Swallowing the key keeps it from reaching QDialog, which would otherwise press its
            // default button on Enter.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Builds the query for the current tab. On the receipt tab it first looks up the department, and
// it throws on an unknown department or a receipt number that is not an integer; search catches
// this and shows the message.
IapiShopOrderQueryRequest TfrmFinnBongDlg::request() const
{
    auto request = TapiShopOrderQueryRequest::Create();
    if (onPhoneTab()) {
        request->MobilePhone = meSearchString->text();
        return request;
    }
    const IapiDepartmentDto department = FindDepartmentById(meDepartmentId->text(), *s_.api, FinderWaitMs);
    if (!department)
        throw Exception(QStringLiteral("Ugyldig avdelingsnummer"));
    bool whole = false;
    // toInt rejects text such as "12a" as well as numbers too large for an int, and whole tells
    // such a failure from a real 0.
    const int receiptNo = meReceiptNo->text().trimmed().toInt(&whole);
    if (!whole)
        throw Exception(QStringLiteral("'%1' er ikke et gyldig heltall").arg(meReceiptNo->text().trimmed()));
    request->OrderId = receiptNo;
    request->CashPointId = meCashPointId->text();
    // The query is given the department's customer id, not the department number the user typed.
    // choose makes the opposite lookup for the sale that was picked.
    request->DepartmentId = department->CustomerId;
    return request;
}

void TfrmFinnBongDlg::search()
{
    if (onPhoneTab() && meSearchString->text().trimmed().isEmpty()) {
        meSearchString->setFocus();
        s_.prompter.showMessage(QStringLiteral("Du må taste inn et mobiltelefonnummer"),
                                TMsgDlgType::mtError);
        return;
    }
    // One empty field of the three is enough to stop, since request needs them all to identify a
    // receipt.
    if (!onPhoneTab() &&
        (meDepartmentId->text().trimmed().isEmpty() || meCashPointId->text().trimmed().isEmpty() ||
         meReceiptNo->text().trimmed().isEmpty())) {
        meDepartmentId->setFocus();
        s_.prompter.showMessage(QStringLiteral("Du må taste inn et kvitteringsnummer"), TMsgDlgType::mtError);
        return;
    }
    // Disabled before events are processed, so that a second click on the button cannot start
    // another search while this one is under way.
    btnSearch->setEnabled(false);
    lblWorking->setText(QStringLiteral("Søker..."));
    lblWorking->show();
    // Lets the working text be painted before the query starts.
    QApplication::processEvents();
    try {
        // Must come before the call below, which dereferences the pointer. Throwing inside the try
        // sends the message down the same path as the other search errors.
        if (!s_.api)
            throw Exception(QStringLiteral("Kan ikke søke fordi Lumora.API er ikke tilgjengelig"));
        const IapiShopOrderQueryResponse reply =
            s_.api->ShopOrder().BeginQuery(request())->WaitForResultWithProcessMessages(FinderWaitMs);
        const QList<IapiShopOrderDto> sales =
            reply ? reply->ShopOrders.value_or(QList<IapiShopOrderDto>()) : QList<IapiShopOrderDto>();
        // Replaces the previous result even when the new one is empty, which clears both grids.
        list(sales);
        if (sales_.isEmpty())
            s_.prompter.showMessage(onPhoneTab()
                                        ? QStringLiteral("Ingen salg funnet på dette telefonnummeret")
                                        : QStringLiteral("Ingen salg funnet på dette kvitteringsnummeret"),
                                    TMsgDlgType::mtInformation);
    } catch (const Exception& error) {
        // An error raised before list is reached leaves the earlier result in place, so the sales
        // listed by the previous search can still be chosen.
        s_.prompter.showMessage(error.message(), TMsgDlgType::mtError);
    }
    // Reached after success and after a caught error alike, so the button comes back in both
    // cases.
    lblWorking->clear();
    lblWorking->hide();
    btnSearch->setEnabled(true);
    // Follows what is listed now, not whether this search succeeded.
    OKBtn->setEnabled(!sales_.isEmpty());
}

void TfrmFinnBongDlg::list(const QList<IapiShopOrderDto>& sales)
{
    // Cleared before the grids, so that a focus change caused by removing rows finds no old sale
    // to show.
    sales_.clear();
    grdShopOrder->setRowCount(0);
    grdShopOrderLine->setRowCount(0);
    const QLocale locale;
    qsizetype done = 0;
    for (const IapiShopOrderDto& sale : sales) {
        // Null entries are dropped here, which lets the sorting and the cell filling below
        // dereference every element of sales_.
        if (sale)
            sales_.append(sale);
        // Null entries count towards progress too, so done is measured against the full reply.
        // With 25 sales the text is updated at 10 and 20, showing 40 and 80 percent.
        if (++done % 10 == 0) {
            lblWorking->setText(ProgressText(done, sales.size()));
            QApplication::processEvents();
        }
    }
    // Newest first; sales with the same OrderDate keep the order of the reply.
    std::stable_sort(sales_.begin(), sales_.end(), [](const IapiShopOrderDto& a, const IapiShopOrderDto& b) {
        return a->OrderDate > b->OrderDate;
    });
    grdShopOrder->setRowCount(int(sales_.size()));
    for (int row = 0; row < sales_.size(); ++row) {
        const TapiShopOrderDto& sale = *sales_[row];
        setCell(grdShopOrder, row, 0, locale.toString(sale.OrderDate.date(), QStringLiteral("dd.MM.yyyy")));
        setCell(grdShopOrder, row, 1, sale.ReceiptId.GetValueOrDefault());
        setCell(grdShopOrder, row, 2, QString::number(sale.CustomerId), true);
        setCell(grdShopOrder, row, 3, sale.OrderTotalCurrencyIncVat.toString(locale), true);
    }
    // Must run before setCurrentCell, whose signal shows the lines of the first sale and reads the
    // aliases from the map filled here.
    readAliasesOfListedLines();
    grdShopOrder->resizeColumnsToContents();
    // Focusing the first row fills the line grid and enables the move buttons through
    // followFocusedRow.
    if (!sales_.isEmpty())
        grdShopOrder->setCurrentCell(0, 0);
}

void TfrmFinnBongDlg::readAliasesOfListedLines()
{
    // Looks up each distinct product of the listed sales once and keeps the result, so moving
    // between sales needs no new lookups. When aliases are not shown the map stays empty, and
    // showLinesOfFocusedSale gets default values for the hidden columns.
    aliasesOfProducts_.clear();
    if (!aliases_.shown())
        return;
    for (const IapiShopOrderDto& sale : sales_)
        for (const IapiShopOrderLineDto& line :
             sale->ShopOrderLineCollection.value_or(QList<IapiShopOrderLineDto>()))
            if (line && !aliasesOfProducts_.contains(line->ItemId.GetValueOrDefault()))
                aliasesOfProducts_.insert(line->ItemId.GetValueOrDefault(),
                                          aliases_.of(line->ItemId.GetValueOrDefault()));
}

void TfrmFinnBongDlg::showLinesOfFocusedSale()
{
    grdShopOrderLine->setRowCount(0);
    const int focused = grdShopOrder->currentRow();
    // No row is focused while the list is empty or being refilled; the line grid is then left
    // empty.
    if (focused < 0 || focused >= sales_.size())
        return;
    const QLocale locale;
    const QList<IapiShopOrderLineDto> lines =
        sales_[focused]->ShopOrderLineCollection.value_or(QList<IapiShopOrderLineDto>());
    for (const IapiShopOrderLineDto& line : lines) {
        if (!line)
            continue;
        // Skipped null lines mean that the loop position is not the grid row, so the next free row
        // is taken from the grid itself.
        const int row = grdShopOrderLine->rowCount();
        grdShopOrderLine->insertRow(row);
        setCell(grdShopOrderLine, row, 0, line->ItemId.GetValueOrDefault());
        setCell(grdShopOrderLine, row, 1, line->ItemName.GetValueOrDefault());
        setCell(grdShopOrderLine, row, 2, line->OrderCount.toString(locale), true);
        setCell(grdShopOrderLine, row, 3, line->CurrencyPriceIncVat.toString(locale), true);
        setCell(grdShopOrderLine, row, 4, line->Vat.toString(locale), true);
        setCell(grdShopOrderLine, row, 5, line->DiscountPercent.toString(locale), true);
        setCell(grdShopOrderLine, row, 6, line->CurrencyLineTotalInclVat.toString(locale), true);
        const LineAliases aliases = aliasesOfProducts_.value(line->ItemId.GetValueOrDefault());
        setCell(grdShopOrderLine, row, LineColAlias, aliases.Alias);
        setCell(grdShopOrderLine, row, LineColEan13, aliases.EAN13);
    }
    grdShopOrderLine->resizeColumnsToContents();
}

void TfrmFinnBongDlg::followFocusedRow()
{
    const int row = grdShopOrder->currentRow();
    const int last = grdShopOrder->rowCount() - 1;
    // With a single row, row and last are both 0 and all four buttons are disabled; with no
    // focused row, row is -1 and they are disabled too.
    btnUp->setEnabled(row > 0);
    btnPageUp->setEnabled(row > 0);
    btnDown->setEnabled(row >= 0 && row < last);
    btnPageDown->setEnabled(row >= 0 && row < last);
    showLinesOfFocusedSale();
}

void TfrmFinnBongDlg::moveBy(int rows)
{
    // Stops at either end instead of wrapping around. The grid must hold at least one row, since
    // std::clamp requires a lower bound that is not above the upper one.
    const int row = std::clamp(grdShopOrder->currentRow() + rows, 0, grdShopOrder->rowCount() - 1);
    grdShopOrder->setCurrentCell(row, 0);
}

void TfrmFinnBongDlg::pageBy(int direction)
{
    QScrollBar* bar = grdShopOrder->verticalScrollBar();
    // The scroll bar limits the value to its own range, so paging past either end stops there.
    bar->setValue(bar->value() + direction * bar->pageStep());
    // The focus goes to the first visible row after scrolling, not to the row one page from the
    // old one. When rowAt finds none and returns -1, the last or first row is taken according to
    // the direction.
    const int top = grdShopOrder->rowAt(0);
    grdShopOrder->setCurrentCell(top >= 0 ? top : (direction > 0 ? grdShopOrder->rowCount() - 1 : 0), 0);
}

FoundReceipt TfrmFinnBongDlg::Chosen() const
{
    const int row = grdShopOrder->currentRow();
    // Without a focused sale an empty FoundReceipt is returned, so callers must not take its ids
    // for a real receipt.
    if (row < 0 || row >= sales_.size())
        return {};
    const TapiShopOrderDto& sale = *sales_[row];
    return FoundReceipt{sale.Id, sale.DepartmentId, sale.CashPointId.GetValueOrDefault()};
}

QString TfrmFinnBongDlg::Opprinnelig_An_Id() const
{
    // Reads the same focused row as Chosen, so the employee and the receipt belong to the same
    // sale as long as the focus does not move between the calls.
    const int row = grdShopOrder->currentRow();
    return row >= 0 && row < sales_.size() ? sales_[row]->EmployeeId.GetValueOrDefault().trimmed()
                                           : QString();
}

void TfrmFinnBongDlg::choose()
{
    try {
        // The DepartmentId of a sale is looked up as a customer id. s_.api is dereferenced without
        // a check, because OK is enabled only when sales are listed, and listing them takes a
        // working search.
        const IapiDepartmentDto department =
            FindDepartmentByCustomerId(Chosen().DepartmentId, *s_.api, false, FinderWaitMs);
        if (!department) {
            // A department that cannot be found leaves the dialog open, so the user can pick
            // another sale or cancel.
            s_.prompter.showMessage(QStringLiteral("Klarte ikke å finne korrekt avdeling"),
                                    TMsgDlgType::mtError);
            return;
        }
        // Stored before accept, so the id is in place by the time Execute returns true.
        departmentId_ = department->Id.GetValueOrDefault();
        accept();
    } catch (const Exception& error) {
        s_.prompter.showMessage(error.message(), TMsgDlgType::mtError);
    }
}

#include "moc_FinnBongDlg.cpp"
