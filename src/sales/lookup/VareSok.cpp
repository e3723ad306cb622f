/*
 * Runs the product search dialog: typed text becomes a delayed search whose rows fill a grid, and
 * the current row can be chosen, labelled, priced in foreign currency or looked up further. Text
 * and filter changes restart a countdown, and when it runs out SearchNow replaces rows_ and
 * refills the model. Actions find their data by mapping the grid row to a search row, so the grid
 * and rows_ must change together. The API window has its own filling, row mapping and OK rule,
 * because it adds stock figures and may leave rows out. updateButtons derives the button states
 * from the current row, the row count and the focus.
 */
#include "sales/lookup/VareSok.h"
#include "frame/ui/FloatFormat.h"

#include "frame/Exception.h"
#include "frame/mainwindow/ThreadList.h"
#include "frame/Prompter.h"
#include "frame/ui/ExceptionHandler.h"
#include "frame/ui/TastaturFull.h"
#include "frame/ui/TouchControls.h"
#include "sales/dialogs/TouchCheckBox.h"
#include "sales/lookup/PrisIValuta.h"
#include "sales/lookup/ShelfLabelPrinter.h"
#include "sales/lookup/Vareinfo.h"
#include "sales/ProductNumberMask.h"
#include "sales/VareInfo.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The item has no owner until appendRow hands it to the model.
QStandardItem* cell(const QString& text, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto* item = new QStandardItem(text);
    item->setEditable(false);
    item->setTextAlignment(alignment);
    return item;
}

} // namespace

// Splits the format at each "%s" and puts the values into the gaps. With "p=%s&a=%s", product "
// 12/3 " and department "4", the parts are "p=", "&a=" and "", giving "p=12%2F3&a=4". A format
// without "%s" comes back unchanged, and a third "%s" is replaced by nothing, since value()
// returns an empty string past the end.
QString TfrmVareSok::ProductInfoUrl(const QString& format, const QString& Va_Id, const QString& AvdNr)
{
    // The two "%s" in order; the values are escaped so that a product number cannot change the address.
    const QStringList values{QString::fromLatin1(QUrl::toPercentEncoding(Va_Id.trimmed())),
                             QString::fromLatin1(QUrl::toPercentEncoding(AvdNr.trimmed()))};
    const QStringList parts = format.split(QStringLiteral("%s"));
    QString url = parts.first();
    for (qsizetype i = 1; i < parts.size(); ++i)
        url += values.value(i - 1) + parts.at(i);
    return url;
}

TfrmVareSok::TfrmVareSok(ProductSearchServices services, QWidget* parent)
    : TModalForm(parent)
    , s_(std::move(services))
{
    setObjectName(QStringLiteral("frmVareSok"));
    setWindowTitle(QStringLiteral("Søk etter vare"));
    // Worked out once: Mer info needs either a configured address or a Vareinfo.udl file, and
    // without both its button stays disabled.
    FVareInfoExists =
        !s_.settings.ProductInfoURL.isEmpty() ||
        QFileInfo::exists(db::DataLink::findFile(s_.programFolder, QStringLiteral("Vareinfo.udl")));

    edSok = new QLineEdit(this);
    edSok->setObjectName(QStringLiteral("edSok"));
    edSok->setMinimumHeight(44);
    edSok->installEventFilter(this);
    cbKunSortiment =
        touchCheckBox(QStringLiteral("Kun sortiment (ikke utgått)"), QStringLiteral("cbKunSortiment"), this);
    cbKunSortiment->setChecked(true);
    cbMaaBegynneMed =
        touchCheckBox(QStringLiteral("Må begynne med"), QStringLiteral("cbMaaBegynneMed"), this);

    model_ = new QStandardItemModel(this);
    grdVare = new QTableView(this);
    grdVare->setObjectName(QStringLiteral("grdVare"));
    grdVare->setModel(model_);
    grdVare->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdVare->setSelectionMode(QAbstractItemView::SingleSelection);
    grdVare->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdVare->verticalHeader()->hide();
    grdVare->verticalHeader()->setDefaultSectionSize(36);
    grdVare->horizontalHeader()->setStretchLastSection(true);
    grdVare->installEventFilter(this);

    lblAntall = new QLabel(this);
    lblAntall->setObjectName(QStringLiteral("lblAntall"));
    lblSoker = new QLabel(QStringLiteral("Søker..."), this);
    lblSoker->setObjectName(QStringLiteral("lblSoker"));
    lblSoker->hide();

    extendedPanel_ = new QWidget(this);
    extendedPanel_->setObjectName(QStringLiteral("pnlUtvidetInfo"));
    auto* extended = new QGridLayout(extendedPanel_);
    lblDbProsent = new QLabel(extendedPanel_);
    lblLeverandor = new QLabel(extendedPanel_);
    lblAlias = new QLabel(extendedPanel_);
    lblAlias->setWordWrap(true);
    extended->addWidget(new QLabel(QStringLiteral("DB%:"), extendedPanel_), 0, 0);
    extended->addWidget(lblDbProsent, 0, 1);
    extended->addWidget(new QLabel(QStringLiteral("Leverandør:"), extendedPanel_), 1, 0);
    extended->addWidget(lblLeverandor, 1, 1);
    extended->addWidget(new QLabel(QStringLiteral("Øvrige varenummer:"), extendedPanel_), 2, 0);
    extended->addWidget(lblAlias, 2, 1);
    // updateButtons fills the panel only while it is visible, so hiding it also spares the alias
    // lookup.
    extendedPanel_->setVisible(s_.settings.VisUtvidetInfoIVaresok);

    OKBtn = TouchControls::button(QStringLiteral("OK"), QStringLiteral("OKBtn"), this);
    CancelBtn = TouchControls::button(QStringLiteral("Avbryt"), QStringLiteral("CancelBtn"), this);
    btnOpp = TouchControls::button(QStringLiteral("Opp"), QStringLiteral("btnOpp"), this);
    btnNed = TouchControls::button(QStringLiteral("Ned"), QStringLiteral("btnNed"), this);
    btnSideOpp = TouchControls::button(QStringLiteral("Side opp"), QStringLiteral("btnSideOpp"), this);
    btnSideNed = TouchControls::button(QStringLiteral("Side ned"), QStringLiteral("btnSideNed"), this);
    btnPrislapp = TouchControls::button(QStringLiteral("Prislapp"), QStringLiteral("btnPrislapp"), this);
    btnValuta = TouchControls::button(QStringLiteral("Valuta..."), QStringLiteral("btnValuta"), this);
    btnMerInfo = TouchControls::button(QStringLiteral("Mer info"), QStringLiteral("btnMerInfo"), this);
    btnPrislapp->setVisible(!s_.settings.LabelPrinterOPOSLogicalName.isEmpty());
    btnValuta->setVisible(s_.foreignCurrencyTenderActive);

    fraTastaturFull = new TfraTastaturFull(this);
    fraTastaturFull->setObjectName(QStringLiteral("fraTastaturFull"));
    fraTastaturFull->SetEditControl(edSok);

    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(edSok, 1);
    searchRow->addWidget(cbKunSortiment);
    searchRow->addWidget(cbMaaBegynneMed);
    auto* side = new QVBoxLayout;
    for (QPushButton* button : {btnOpp, btnSideOpp, btnSideNed, btnNed, btnMerInfo, btnPrislapp, btnValuta})
        side->addWidget(button);
    side->addStretch();
    auto* middle = new QHBoxLayout;
    middle->addWidget(grdVare, 1);
    middle->addLayout(side);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(lblAntall, 1);
    bottom->addWidget(lblSoker);
    bottom->addWidget(OKBtn);
    bottom->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(searchRow);
    layout->addLayout(middle, 1);
    layout->addWidget(extendedPanel_);
    layout->addLayout(bottom);
    layout->addWidget(fraTastaturFull);
    resize(1024, 768);

    // One timeout is one tick of delay_; the timer itself does not decide when to search.
    timer_.setInterval(SearchDelay::TickMs);
    // A failing search is shown by the program's error window; the search window stays open.
    connect(&timer_, &QTimer::timeout, this, [this] { TfraExceptionHandler::Guard([this] { tick(); }); });
    connect(edSok, &QLineEdit::textChanged, this, &TfrmVareSok::restartDelay);
    connect(cbKunSortiment, &QCheckBox::clicked, this, &TfrmVareSok::restartDelay);
    connect(cbMaaBegynneMed, &QCheckBox::clicked, this, &TfrmVareSok::restartDelay);
    connect(grdVare->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TfrmVareSok::updateButtons);
    // A pending delay means that the grid still shows the result for the earlier text or filters,
    // so OK does nothing until the new search has run.
    connect(OKBtn, &QPushButton::clicked, this, [this] {
        if (currentRow() >= 0 && !delay_.Pending())
            accept();
    });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnOpp, &QPushButton::clicked, this, [this] { moveRows(-1, false); });
    connect(btnNed, &QPushButton::clicked, this, [this] { moveRows(1, false); });
    connect(btnSideOpp, &QPushButton::clicked, this, [this] { moveRows(-1, true); });
    connect(btnSideNed, &QPushButton::clicked, this, [this] { moveRows(1, true); });
    connect(btnPrislapp, &QPushButton::clicked, this,
            [this] { TfraExceptionHandler::Guard([this] { printLabel(); }); });
    connect(btnValuta, &QPushButton::clicked, this,
            [this] { TfraExceptionHandler::Guard([this] { showCurrency(); }); });
    connect(btnMerInfo, &QPushButton::clicked, this,
            [this] { TfraExceptionHandler::Guard([this] { moreInfo(); }); });

    FormCreate();
    // Arms the delay with an empty text: nothing is searched.
    SetSortFieldName(QStringLiteral("VA_ID"));
    updateButtons();
}

TfrmVareSok::~TfrmVareSok() = default;

// The name passes through SafeSortField before it is stored for the next request. Rows, grid and
// count are emptied together so that no product from the earlier order can still be chosen, and
// the restarted delay then searches again with the current text.
void TfrmVareSok::SetSortFieldName(const QString& name)
{
    FSortFieldName = ProductSearch::SafeSortField(name);
    rows_ = db::Rows();
    model_->clear();
    lblAntall->clear();
    restartDelay();
}

// Each change starts the countdown afresh, so fast typing leads to one search after the last key
// and not one for each key.
void TfrmVareSok::restartDelay()
{
    delay_.Restart();
    timer_.start();
}

void TfrmVareSok::tick()
{
    if (delay_.Tick()) {
        // Stopped before the search, so that a search that raises is not repeated at the next
        // timeout.
        timer_.stop();
        SearchNow();
    }
    updateButtons();
}

// Can be called directly as well as from tick. It reads the text and filters as they are at that
// moment, so changes made during the delay are included.
void TfrmVareSok::SearchNow()
{
    timer_.stop();
    // When called ahead of the timer, the rest of the countdown is used up at once; otherwise the
    // delay would still count as pending and OK would be refused for the new rows.
    if (delay_.Pending())
        while (!delay_.Tick()) {
        }
    ProductSearchRequest request;
    request.typed = edSok->text();
    request.onlyAssortment = cbKunSortiment->isChecked();
    request.mustBeginWith = cbMaaBegynneMed->isChecked();
    request.extendedSearch = fExtendedSearch;
    request.Ku_Id = CurrentKu_Id;
    request.AliasNameOnReceipt = s_.settings.AliasNameOnReceipt;
    request.numberTypes = s_.settings.numberTypes;
    request.SortFieldName = FSortFieldName;
    // Assigned only after Run has returned: if it raises, rows_ and the grid both keep the
    // previous result and still match.
    rows_ = ProductSearch::Run(s_.shop, request, s_.journal);
    model_->clear();
    lblAntall->clear();
    // Blank text, spaces included, leaves the grid and the count empty.
    if (request.typed.trimmed().isEmpty()) {
        updateButtons();
        return;
    }
    fillGrid(rows_);
    bool capped = false;
    // This counts the search rows. In the API window the grid can show fewer, because rows that
    // ProductStock::Shown refuses are left out. CountText also sets capped, so it must run before
    // the colour is chosen.
    lblAntall->setText(ProductSearch::CountText(rows_.size(), &capped));
    lblAntall->setStyleSheet(capped ? QStringLiteral("color: red") : QStringLiteral("color: grey"));
    // Asks the model and not rows_, since the API window may have left out every row. Making the
    // first row current also enables the row buttons.
    if (model_->rowCount() > 0)
        grdVare->setCurrentIndex(model_->index(0, 0));
    updateButtons();
}

// Appends one grid row for each search row, in the same order. The cells of a line must follow the
// order of the headers: number, optional alias, name, price, then the extra fields.
void TfrmVareSok::fillGrid(const db::Rows& rows)
{
    const int decimals = FloatFormatDecimals(s_.floatFormat);
    const QLocale locale;
    QStringList headers{QStringLiteral("Varenummer")};
    // The alias column needs both a configured heading and a Vr_Id column in the result.
    const bool alias =
        !s_.settings.AliasNameOnReceipt.isEmpty() && rows.columnIndex(QStringLiteral("Vr_Id")) >= 0;
    if (alias)
        headers.append(s_.settings.AliasNameOnReceipt);
    headers << QStringLiteral("Varenavn") << QStringLiteral("Pris");
    QStringList extra;
    // Configured fields are shown only when the result has them, and the three fixed columns are
    // not repeated. With VA_ID and Le_Navn configured and both in the result, only Le_Navn is
    // added, after the price.
    for (const QString& name : s_.settings.VisibleFieldNames)
        if (rows.columnIndex(name) >= 0 && name.compare(QStringLiteral("VA_ID"), Qt::CaseInsensitive) != 0 &&
            name.compare(QStringLiteral("VA_NAVN"), Qt::CaseInsensitive) != 0 &&
            name.compare(QStringLiteral("VA_PRIS"), Qt::CaseInsensitive) != 0)
            extra.append(name);
    headers += extra;
    // Set again at every search, because clearing the model removes the headers as well.
    model_->setHorizontalHeaderLabels(headers);
    for (int r = 0; r < rows.size(); ++r) {
        QList<QStandardItem*> line{cell(ProductNumberMask::Format(
            s_.Va_Id_Mask, rows.value(r, QStringLiteral("VA_ID")).toString().trimmed()))};
        if (alias)
            line.append(cell(rows.value(r, QStringLiteral("Vr_Id")).toString()));
        line.append(cell(rows.value(r, QStringLiteral("VA_NAVN")).toString()));
        line.append(
            cell(Money::fromSqlValue(rows.value(r, QStringLiteral("VA_PRIS"))).toString(locale, decimals),
                 Qt::AlignRight | Qt::AlignVCenter));
        for (const QString& name : extra)
            line.append(cell(rows.value(r, name).toString()));
        model_->appendRow(line);
    }
    grdVare->resizeColumnsToContents();
}

// Returns -1 when nothing is current; callers test for that before they use the row.
int TfrmVareSok::currentRow() const
{
    const QModelIndex current = grdVare->currentIndex();
    return current.isValid() ? current.row() : -1;
}

QString TfrmVareSok::SelectedVa_Id() const
{
    const int row = currentRow();
    if (row < 0)
        return {};
    // Read from the search row and not from the grid cell, because the cell holds the number as
    // formatted by the mask.
    return rows_.value(searchRowOf(row), QStringLiteral("VA_ID")).toString().trimmed();
}

// Enter works as OK only when the button carries the purchase caption. ProductSearchOpener sets
// both sides to the same text for a sale in the shop's window.
bool TfrmVareSok::enterPressesOk() const
{
    return OKBtn->text() == fPurchaseCaption;
}

void TfrmVareSok::updateButtons()
{
    const int row = currentRow();
    const int count = model_->rowCount();
    // OK needs the focus in the grid, which is why moveRows and the Down key put it there. While
    // the focus is in the search field, OK is off even with a row selected.
    OKBtn->setEnabled(grdVare->hasFocus() && count > 0 && okAllowedForRow());
    grdVare->setEnabled(true);
    // Up needs a row above and down a row below. With three rows, row 0 allows only down, row 1
    // both and row 2 only up; with no current row (-1) all four buttons are off.
    btnOpp->setEnabled(row > 0);
    btnSideOpp->setEnabled(row > 0);
    btnNed->setEnabled(row >= 0 && row < count - 1);
    btnSideNed->setEnabled(row >= 0 && row < count - 1);
    // isVisible is false until the window itself is shown, so a call made before that leaves this
    // button off.
    btnPrislapp->setEnabled(row >= 0 && btnPrislapp->isVisible());
    btnValuta->setEnabled(row >= 0);
    // The visible "Søker..." label marks a running request, so moving to another row does not turn
    // Mer info on again too early.
    btnMerInfo->setEnabled(row >= 0 && FVareInfoExists && !lblSoker->isVisible());
    if (row >= 0 && extendedPanel_->isVisible()) {
        const int r = searchRowOf(row);
        // The gross profit and supplier columns may be missing from the result; their labels are
        // then emptied, so that nothing from an earlier product remains.
        lblDbProsent->setText(rows_.columnIndex(QStringLiteral("BruttoFortjeneste")) >= 0
                                  ? Money::fromSqlValue(rows_.value(r, QStringLiteral("BruttoFortjeneste")))
                                        .toString(QLocale(), FloatFormatDecimals(s_.floatFormat))
                                  : QString());
        lblLeverandor->setText(rows_.columnIndex(QStringLiteral("Le_Navn")) >= 0
                                   ? rows_.value(r, QStringLiteral("Le_Navn")).toString()
                                   : QString());
        const db::Rows aliases = ProductSearch::Aliases(s_.shop, SelectedVa_Id());
        QStringList texts;
        for (int a = 0; a < aliases.size(); ++a)
            texts.append(aliases.value(a, QStringLiteral("VR_NAVN")).toString().trimmed() + QLatin1Char(' ') +
                         aliases.value(a, QStringLiteral("VR_ID")).toString().trimmed());
        lblAlias->setText(texts.join(QLatin1Char('\n')));
    }
}

// A delta of -1 moves up and 1 moves down, by one row or one page, without wrapping at the ends.
// Having no current row counts as being on row 0.
void TfrmVareSok::moveRows(int delta, bool page)
{
    const int count = model_->rowCount();
    if (count == 0)
        return;
    int row = std::max(0, currentRow());
    if (page) {
        QScrollBar* bar = grdVare->verticalScrollBar();
        // A page step scrolls first and then takes the top visible row as current. With 25 rows,
        // 10 in view and scrolling by row, going down from row 0 gives row 10, then row 15, where
        // the scroll bar stops. The next press cannot scroll, finds row 15 still current and jumps
        // to the last row, 24.
        bar->setValue(bar->value() + delta * bar->pageStep());
        row = std::max(0, grdVare->rowAt(0));
        if (delta > 0 && bar->value() == bar->maximum() && row == currentRow())
            row = count - 1;
    } else {
        row = std::clamp(row + delta, 0, count - 1);
    }
    grdVare->setCurrentIndex(model_->index(row, 0));
    // The buttons of the window act on the grid, and OK is enabled only while the grid has the
    // focus.
    grdVare->setFocus();
    updateButtons();
}

void TfrmVareSok::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (OKBtn->isEnabled() && OKBtn->isVisible() && enterPressesOk())
            OKBtn->click();
        // Enter ends here even when OK may not be pressed; passed on, it would reach QDialog,
        // which clicks the default button.
        return;
    }
    TModalForm::keyPressEvent(event);
}

bool TfrmVareSok::eventFilter(QObject* watched, QEvent* event)
{
    // Deferred to the event loop, so that the buttons are worked out after the focus change has
    // finished.
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
        QTimer::singleShot(0, this, &TfrmVareSok::updateButtons);
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Down in the search field enters the grid, keeping the current row if there is one and
        // taking the first otherwise. The event is consumed, so this key press does not also move
        // the row.
        if (watched == edSok && key->key() == Qt::Key_Down && model_->rowCount() > 0) {
            grdVare->setFocus();
            if (currentRow() < 0)
                grdVare->setCurrentIndex(model_->index(0, 0));
            return true;
        }
        // Up leaves the grid only from the first row; on the other rows the table handles the key
        // itself.
        if (watched == grdVare && key->key() == Qt::Key_Up && currentRow() == 0) {
            edSok->setFocus();
            return true;
        }
        // Sent to the window's own handler before the table sees it, so Enter follows the same
        // rule wherever the focus is.
        if (watched == grdVare && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            keyPressEvent(key);
            return true;
        }
    }
    return TModalForm::eventFilter(watched, event);
}

// Does nothing without a current row, an OPOS directory or device services.
void TfrmVareSok::printLabel()
{
    const int row = currentRow();
    if (row < 0 || !s_.opos || !s_.devices)
        return;
    // Created at the first label and kept, so the device is not opened anew for each one. It holds
    // references to the directory and the services, which must therefore outlive it.
    if (!fLabelPrinter)
        fLabelPrinter = std::make_unique<ShelfLabelPrinter>(*s_.opos, *s_.devices,
                                                            s_.settings.LabelPrinterOPOSLogicalName);
    const int r = searchRowOf(row);
    fLabelPrinter->Print(ShelfLabelContent::Compose(
        rows_, r, ProductSearch::Aliases(s_.shop, SelectedVa_Id()), s_.settings.UseRetailPrice));
}

void TfrmVareSok::showCurrency()
{
    const int row = currentRow();
    if (row < 0)
        return;
    TfrmPrisIValuta window(s_.shop, s_.floatFormat, this);
    // The price comes from the search row, not from the rounded and localised grid text, and is
    // shown for one unit.
    window.Execute(SelectedVa_Id(), Money(),
                   Money::fromSqlValue(rows_.value(searchRowOf(row), QStringLiteral("VA_PRIS"))),
                   Quantity::fromUnits(1));
    // Returning to the search field readies it for the next text, and OK stays off until the grid
    // has the focus again.
    edSok->setFocus();
}

// Fetches more about the selected product in one of two ways. A configured address takes
// precedence and is opened within this call; otherwise a TVareInfo worker runs in the background
// and its result arrives in vareInfoDone. The search field, the keyboard and the button are
// disabled first, so that a second request cannot be started meanwhile.
void TfrmVareSok::moreInfo()
{
    const QString vaId = SelectedVa_Id();
    if (vaId.isEmpty())
        return;
    lblSoker->show();
    btnMerInfo->setEnabled(false);
    edSok->setEnabled(false);
    fraTastaturFull->setEnabled(false);
    if (!s_.settings.ProductInfoURL.isEmpty()) {
        setEnabled(false);
        // An Exception is shown and logged here, so the window is enabled again after a failure
        // too.
        try {
            if (s_.openPage)
                s_.openPage(ProductInfoUrl(s_.settings.ProductInfoURL, vaId, s_.avdNr));
        } catch (const Exception& error) {
            if (s_.prompter)
                s_.prompter->showMessage(error.message(), TMsgDlgType::mtError);
            if (s_.textLog)
                s_.textLog(error.message());
        }
        setEnabled(true);
        EnableForNewInfo();
        return;
    }
    const std::optional<db::DataLink> link = TVareInfo::DataLinkIn(s_.programFolder, s_.textLog);
    if (!link)
        return;
    // The thread outlives this window when the window closes first; it then ends without a window.
    auto* info = new TVareInfo(s_.threadList ? *s_.threadList : ownThreads_, *link, s_.avdNr, vaId);
    info->SetDescription(QStringLiteral("Vareinfo"));
    AVareInfo = info;
    // The QPointer becomes null when the window is destroyed, and the result is then dropped.
    // threadDone is copied into the handler because s_ goes away with the window, and it is called
    // in either case.
    info->SetOnTerminate(
        [window = QPointer<TfrmVareSok>(this), info, threadDone = s_.threadDone](IWorkerThread& thread) {
            if (window)
                TfraExceptionHandler::Guard([&] { window->vareInfoDone(*info, info->Result()); });
            if (threadDone)
                threadDone(thread);
        });
    // Started last, with the handler already in place, so that even a quick worker reports its
    // end.
    info->Resume();
}

void TfrmVareSok::vareInfoDone(TVareInfo& info, const VareInfoResult& result)
{
    // Cleared only if it still points to this worker, so that a newer one is not forgotten.
    if (AVareInfo == &info)
        AVareInfo = nullptr;
    TfrmVareinfo::Display(result, info.CurrentAvdNr, s_.floatFormat, s_.prompter, this);
    EnableForNewInfo();
}

// Undoes the locking done by moreInfo. The current row is asked for again, since it may have
// changed while the request ran.
void TfrmVareSok::EnableForNewInfo()
{
    lblSoker->hide();
    edSok->setEnabled(true);
    fraTastaturFull->setEnabled(true);
    btnMerInfo->setEnabled(currentRow() >= 0 && FVareInfoExists);
}

TfrmVareSokAPI::TfrmVareSokAPI(ProductSearchServices services, QWidget* parent)
    : TfrmVareSok(std::move(services), parent)
{
    fDisplayWithStockOnly = s_.settings.DisplayWithStockOnly;
    lblKunBeholdning = new QLabel(QStringLiteral("Viser kun varer med beholdning"), this);
    lblKunBeholdning->setObjectName(QStringLiteral("lblKunBeholdning"));
    lblKunBeholdning->setVisible(fDisplayWithStockOnly);
    // Index 1 puts the note between the search row and the grid.
    if (auto* layout = qobject_cast<QVBoxLayout*>(this->layout()))
        layout->insertWidget(1, lblKunBeholdning);
    OKBtn->setDefault(true);
}

// Switching this on also ends the stock-only filter and hides its note; passing false later does
// not bring them back. The grid is not refilled here, so the change shows at the next search.
void TfrmVareSokAPI::SetReplenishmentOrdering(bool on)
{
    fReplenishmentOrdering = on;
    if (on) {
        fDisplayWithStockOnly = false;
        lblKunBeholdning->hide();
    }
}

// Copies the rows into memVare_, adds the stock figures and shows only the rows that pass the
// filter. shown_ records which row each grid line came from: if row 1 of three is left out, shown_
// is {0, 2} and grid row 1 means search row 2. The same index is used on both rows_ and memVare_,
// so the two must keep the same order.
void TfrmVareSokAPI::fillGrid(const db::Rows& rows)
{
    memVare_ = ProductStock::FromRows(rows);
    // Emptied before the stock request, so that no grid row points to a product if the request
    // raises.
    shown_.clear();
    // An empty result or an unset productItems skips the request, and the rows are then shown
    // without it.
    if (!memVare_.isEmpty() && s_.productItems)
        ProductStock::Apply(memVare_,
                            s_.productItems(ProductStock::Request(memVare_, fReplenishmentOrdering)));
    const QLocale locale;
    const int decimals = FloatFormatDecimals(s_.floatFormat);
    model_->setHorizontalHeaderLabels({QStringLiteral("Varenummer"), QStringLiteral("Varenavn"),
                                       QStringLiteral("Pris"), QStringLiteral("Disponibelt")});
    for (int r = 0; r < memVare_.size(); ++r) {
        const ProductStockRow& row = memVare_.at(r);
        if (!ProductStock::Shown(row, fDisplayWithStockOnly))
            continue;
        shown_.append(r);
        // An unknown stock is left blank, which keeps it apart from a stock of zero.
        model_->appendRow({cell(ProductNumberMask::Format(s_.Va_Id_Mask, row.Va_Id)), cell(row.Va_Navn),
                           cell(row.Va_Pris.toString(locale, decimals), Qt::AlignRight | Qt::AlignVCenter),
                           cell(row.DispBeh.HasValue() ? row.DispBeh.Value().toString(locale) : QString(),
                                Qt::AlignRight | Qt::AlignVCenter)});
    }
    grdVare->resizeColumnsToContents();
}

// Returns -1 for a grid row outside the shown ones, including the -1 of an empty selection.
int TfrmVareSokAPI::searchRowOf(int gridRow) const
{
    return gridRow >= 0 && gridRow < shown_.size() ? shown_.at(gridRow) : -1;
}

QString TfrmVareSokAPI::SelectedVa_Id() const
{
    const int row = searchRowOf(currentRow());
    return row >= 0 ? memVare_.at(row).Va_Id : QString();
}

// Without a selected product the answer is no; otherwise the row's stock data and the stock
// control setting decide whether OK may be enabled.
bool TfrmVareSokAPI::okAllowedForRow() const
{
    const int row = searchRowOf(currentRow());
    return row >= 0 && ProductStock::Choosable(memVare_.at(row), s_.LumoraInternetOrderStockControl);
}

#include "moc_VareSok.cpp"
