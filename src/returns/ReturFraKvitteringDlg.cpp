/*
 * Finds an original purchase, by its receipt number or through the extended search, and lets the
 * clerk tick the lines to return. Both routes end in showPurchase, which replaces purchase_ and
 * refills the two grids; setBusy(false) must follow, since it decides from purchase_ whether the
 * grids and OK can be used. Edits restart changed_, and timFind polls it to start the barcode
 * search once typing rests. Ticks go through returnTicked into purchase_, which thus holds the
 * selection that ok checks and Result converts.
 */
#include "returns/ReturFraKvitteringDlg.h"

#include "backoffice/client/ApiWrapper.h"
#include "frame/config/IniAccess.h"
#include "frame/Exception.h"
#include "frame/Prompter.h"
#include "frame/ui/Tastatur.h"
#include "returns/FinnBongDlg.h"
#include "returns/PurchaseLookup.h"
#include "returns/ReceiptBarcode.h"

#include <algorithm>
#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Column positions in dbgResults, in the same order as the ten header labels set in the
// constructor; a change here needs the same change there, or texts land under the wrong headings.
enum ResultColumn
{
    ColVaId,
    ColAlias,
    ColEan13,
    ColNavn,
    ColAntall,
    ColPris,
    ColRabatt,
    ColPrisEtterRabatt,
    ColTidligereRetur,
    ColRetur
};

// Holds a line's index in purchase_->lines. Group rows never get it, which is how returnTicked
// tells them apart.
constexpr int LineRole = Qt::UserRole + 1;
// Milliseconds the number must stay unchanged before it is searched. With the 100 ms timer the
// search starts roughly 500 to 600 ms after the last edit.
constexpr int SearchRestMs = 500;

} // namespace

// s_ is declared before aliasName_, so it is ready when the ini file is read through it. The body
// creates the widgets before it calls setBusy, which uses many of their pointers.
TfrmReturFraKvitteringDlg::TfrmReturFraKvitteringDlg(ReturnDialogServices services, QWidget* parent)
    : TfrmGeneric(parent)
    , s_(std::move(services))
    , aliasName_(
          s_.ini.ReadString(QStringLiteral("General"), QStringLiteral("AliasNameOnReceipt"), QString()))
{
    setObjectName(QStringLiteral("frmReturFraKvitteringDlg"));
    setWindowTitle(QStringLiteral("Retur fra opprinnelig bong"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* search = new QVBoxLayout;
    lblMsg = new QLabel(QStringLiteral("Skann strekkode på originalkvittering"), this);
    lblMsg->setObjectName(QStringLiteral("lblMsg"));
    meKvitteringsnr = new QLineEdit(this);
    meKvitteringsnr->setObjectName(QStringLiteral("meKvitteringsnr"));
    meKvitteringsnr->setMaxLength(50);
    lblSearching = new QLabel(QStringLiteral("Søker, vennligst vent..."), this);
    lblSearching->setObjectName(QStringLiteral("lblSearching"));
    lblSearching->hide();
    btnClear = new QPushButton(QStringLiteral("Søk på nytt"), this);
    btnClear->setObjectName(QStringLiteral("btnClear"));
    btnExtendedSearch = new QPushButton(QStringLiteral("Utvidet søk"), this);
    btnExtendedSearch->setObjectName(QStringLiteral("btnExtendedSearch"));
    btnExtendedSearch->setVisible(apiAvailable());
    search->addWidget(lblMsg);
    search->addWidget(meKvitteringsnr);
    search->addWidget(lblSearching);
    search->addWidget(btnClear);
    search->addWidget(btnExtendedSearch);
    search->addStretch();
    top->addLayout(search, 1);
    keypad = new TfraTastatur(this);
    keypad->setObjectName(QStringLiteral("keypad"));
    keypad->Initialize();
    keypad->btnAntall->hide();
    keypad->btnMinus->hide();
    if (auto* comma = keypad->findChild<QPushButton*>(QStringLiteral("btnComma")))
        comma->hide();
    keypad->SetEditControl(meKvitteringsnr);
    top->addWidget(keypad);
    layout->addLayout(top);

    dbgResults = new QTreeWidget(this);
    dbgResults->setObjectName(QStringLiteral("dbgResults"));
    dbgResults->setHeaderLabels({QStringLiteral("Varenr."), aliasName_, QStringLiteral("EAN13"),
                                 QStringLiteral("Navn"), QStringLiteral("Antall"), QStringLiteral("Pris"),
                                 QStringLiteral("%"), QStringLiteral("Pris etter rabatt"),
                                 QStringLiteral("Tidl. retur"), QStringLiteral("Retur")});
    dbgResults->setColumnHidden(ColAlias, aliasName_.isEmpty());
    dbgResults->setColumnHidden(ColEan13, aliasName_.isEmpty());
    dbgResults->setRootIsDecorated(true);
    // Stops text editing only; the check boxes in the last column still react, because they depend
    // on the item's flags.
    dbgResults->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(dbgResults, 2);
    layout->addWidget(
        new QLabel(QStringLiteral("Sett kryss i \"Retur\" for at denne varen skal bli returnert."), this));
    layout->addWidget(new QLabel(
        QStringLiteral("Kun det gjenstående antallet som ikke er returnert tidligere kan returneres."),
        this));

    auto* payments = new QHBoxLayout;
    dbgBetalinger = new QTableWidget(0, 2, this);
    dbgBetalinger->setObjectName(QStringLiteral("dbgBetalinger"));
    dbgBetalinger->setHorizontalHeaderLabels({QStringLiteral("Betalingsform"), QStringLiteral("Beløp")});
    dbgBetalinger->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgBetalinger->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgBetalinger->verticalHeader()->hide();
    btnPaymentUp = new QPushButton(QStringLiteral("Opp"), this);
    btnPaymentUp->setObjectName(QStringLiteral("btnPaymentUp"));
    btnPaymentDown = new QPushButton(QStringLiteral("Ned"), this);
    btnPaymentDown->setObjectName(QStringLiteral("btnPaymentDown"));
    auto* paymentMoves = new QVBoxLayout;
    paymentMoves->addWidget(btnPaymentUp);
    paymentMoves->addWidget(btnPaymentDown);
    payments->addWidget(dbgBetalinger, 1);
    payments->addLayout(paymentMoves);
    layout->addLayout(payments, 1);

    auto* buttons = new QHBoxLayout;
    cbUseSameReturnReasonOnAllItems =
        new QCheckBox(QStringLiteral("Bruk samme returårsak for alle varer"), this);
    cbUseSameReturnReasonOnAllItems->setObjectName(QStringLiteral("cbUseSameReturnReasonOnAllItems"));
    cbUseSameReturnReasonOnAllItems->setChecked(true);
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    CancelBtn = new QPushButton(QStringLiteral("Avbryt"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    buttons->addWidget(cbUseSameReturnReasonOnAllItems);
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    layout->addLayout(buttons);
    resize(980, 720);
    SetFixedSize(true);

    timFind = new QTimer(this);
    timFind->setObjectName(QStringLiteral("timFind"));
    timFind->setInterval(100);
    connect(timFind, &QTimer::timeout, this, [this] { timFindTimer(); });
    connect(meKvitteringsnr, &QLineEdit::textChanged, this, [this] { changed_.start(); });
    connect(btnClear, &QPushButton::clicked, this, [this] { Reset(); });
    connect(btnExtendedSearch, &QPushButton::clicked, this, [this] { extendedSearch(); });
    connect(dbgResults, &QTreeWidget::itemChanged, this,
            [this](QTreeWidgetItem* item, int column) { returnTicked(item, column); });
    connect(btnPaymentUp, &QPushButton::clicked, this,
            [this] { dbgBetalinger->selectRow(std::max(0, dbgBetalinger->currentRow() - 1)); });
    // With three rows, a click on row 2 stays at min(2, 3) = 2, and with no current row (-1) it
    // goes to row 0.
    connect(btnPaymentDown, &QPushButton::clicked, this, [this] {
        dbgBetalinger->selectRow(std::min(dbgBetalinger->rowCount() - 1, dbgBetalinger->currentRow() + 1));
    });
    connect(OKBtn, &QPushButton::clicked, this, [this] { ok(); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    setBusy(false);
    FormCreate();
}

// False both without a back office (api is null) and with one that is not available, so s_.api may
// be dereferenced once this returned true.
bool TfrmReturFraKvitteringDlg::apiAvailable() const
{
    return s_.api && s_.api->Available();
}

bool TfrmReturFraKvitteringDlg::Execute()
{
    Reset();
    if (!apiAvailable()) {
        s_.prompter.showMessage(
            QStringLiteral("Denne funksjonen kan ikke brukes fordi Lumora.API ikke er tilgjengelig"),
            TMsgDlgType::mtError);
        return false;
    }
    timFind->start();
    const bool accepted = exec() == QDialog::Accepted;
    timFind->stop();
    return accepted;
}

OriginalSale TfrmReturFraKvitteringDlg::Result() const
{
    return purchase_ ? purchase_->toOriginalSale(cbUseSameReturnReasonOnAllItems->isChecked())
                     : OriginalSale();
}

// The order matters: setBusy(false) reads purchase_ to hide the grids and disable OK, so the
// purchase is dropped first, and it enables the number field, which could not take the focus while
// disabled.
void TfrmReturFraKvitteringDlg::Reset()
{
    showPurchase(std::nullopt);
    setBusy(false);
    {
        const QSignalBlocker quiet(meKvitteringsnr);
        meKvitteringsnr->clear();
    }
    // An invalid clock keeps timFindTimer idle until the next edit.
    changed_.invalidate();
    meKvitteringsnr->setFocus();
}

// While busy, the input is locked. OK and the grids are judged anew only when the wait ends, and a
// purchase without lines counts as not loaded.
void TfrmReturFraKvitteringDlg::setBusy(bool busy)
{
    lblSearching->setVisible(busy);
    btnClear->setEnabled(!busy);
    meKvitteringsnr->setEnabled(!busy);
    btnExtendedSearch->setEnabled(!busy);
    keypad->setEnabled(!busy);
    if (!busy) {
        const bool loaded = purchase_ && !purchase_->lines.isEmpty();
        OKBtn->setEnabled(loaded);
        dbgResults->setVisible(loaded);
        dbgBetalinger->setVisible(loaded);
    }
    // Paints the changes now, before the caller goes on to a lookup. Other pending events are
    // delivered too, among them timFind's ticks, which is why both searches invalidate changed_
    // before they get here.
    QApplication::processEvents();
}

// Only texts of 13 or 20 characters, after trimming, are searched. A 20-character code passes
// through length 13 while it is entered, and the rest time keeps that prefix from being looked up.
void TfrmReturFraKvitteringDlg::timFindTimer()
{
    const qsizetype length = meKvitteringsnr->text().trimmed().size();
    if (changed_.isValid() && changed_.elapsed() >= SearchRestMs && (length == 13 || length == 20))
        searchByBarcode();
}

void TfrmReturFraKvitteringDlg::searchByBarcode()
{
    // Cleared first, so that the timer starts no second search while this one waits for the back office.
    changed_.invalidate();
    const QString code = meKvitteringsnr->text().trimmed();
    // A rejected code leaves the purchase shown so far in place. As changed_ is already invalid,
    // the message does not come back until the text is edited.
    if (!ReceiptBarcode::IsAcceptable(code)) {
        s_.prompter.showMessage(NotAReceiptNumberText, TMsgDlgType::mtError);
        return;
    }
    showPurchase(std::nullopt);
    setBusy(true);
    try {
        // Checked for each search, since the API can go away while the dialog is open; thrown so
        // that it ends like a failed lookup.
        if (!apiAvailable())
            throw Exception(QStringLiteral("Kan ikke søke fordi Lumora.API er ikke tilgjengelig"));
        const PurchaseLookup lookup({*s_.api, s_.shop, s_.IN_BETALING_VA_ID, aliasName_});
        showPurchase(lookup.byBarcode(code));
    } catch (const Exception& error) {
        showPurchase(std::nullopt);
        s_.prompter.showMessage(error.message(), TMsgDlgType::mtError);
    }
    setBusy(false);
}

// Starts from an empty dialog, so cancelling the finder leaves no purchase shown, not even one
// loaded earlier. The timer keeps running behind the finder, but Reset has invalidated changed_,
// so it starts no search.
void TfrmReturFraKvitteringDlg::extendedSearch()
{
    Reset();
    setBusy(true);
    try {
        TfrmFinnBongDlg finder(s_, this);
        if (finder.Execute()) {
            const FoundReceipt chosen = finder.Chosen();
            const PurchaseLookup lookup({*s_.api, s_.shop, s_.IN_BETALING_VA_ID, aliasName_});
            showPurchase(lookup.byKeys(chosen.Id, chosen.DepartmentId, chosen.CashPointId));
        }
    } catch (const Exception& error) {
        showPurchase(std::nullopt);
        s_.prompter.showMessage(error.message(), TMsgDlgType::mtError);
    }
    setBusy(false);
    // Disabling the field while busy took its focus away, so it is given back for the next scan.
    meKvitteringsnr->setFocus();
}

void TfrmReturFraKvitteringDlg::showPurchase(std::optional<OriginalPurchase> purchase)
{
    purchase_ = std::move(purchase);
    // Filling the items emits itemChanged; without this flag returnTicked would take each initial
    // unchecked state for a click and pass it to setReturn.
    filling_ = true;
    dbgResults->clear();
    dbgBetalinger->setRowCount(0);
    if (purchase_) {
        const QLocale locale;
        QList<QTreeWidgetItem*> groups;
        for (int row = 0; row < purchase_->lines.size(); ++row) {
            const PurchaseLine& line = purchase_->lines[row];
            auto group = std::find_if(groups.begin(), groups.end(),
                                      [&](QTreeWidgetItem* g) { return g->text(ColVaId) == line.Kilde; });
            QTreeWidgetItem* parentItem = group != groups.end() ? *group : nullptr;
            if (!parentItem) {
                // Naming the tree as parent inserts the item at once, which setFirstColumnSpanned
                // needs to take effect.
                parentItem = new QTreeWidgetItem(dbgResults, {line.Kilde});
                parentItem->setFirstColumnSpanned(true);
                parentItem->setFlags(Qt::ItemIsEnabled);
                groups.append(parentItem);
            }
            auto* item = new QTreeWidgetItem(parentItem);
            item->setData(ColVaId, LineRole, row);
            item->setText(ColVaId, line.Pos_Ol_Va_ID);
            item->setText(ColAlias, line.Alias);
            item->setText(ColEan13, line.EAN13);
            item->setText(ColNavn, line.Va_Navn);
            item->setText(ColAntall, line.Pos_Ol_Antall.toString(locale));
            item->setText(ColPris, line.Pos_Ol_Salgspris.toString(locale));
            item->setText(ColRabatt, line.Pos_Ol_Rabatt.toString(locale));
            item->setText(ColPrisEtterRabatt, line.PrisEtterRabatt().toString(locale));
            item->setText(ColTidligereRetur, line.Pos_Ol_Tidligere_Returnert.toString(locale));
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            item->setCheckState(ColRetur, Qt::Unchecked);
            for (int column : {ColAntall, ColPris, ColRabatt, ColPrisEtterRabatt, ColTidligereRetur})
                item->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
        }
        dbgResults->expandAll();
        for (int column = 0; column < dbgResults->columnCount(); ++column)
            dbgResults->resizeColumnToContents(column);
        if (!groups.isEmpty() && groups.first()->childCount() > 0)
            dbgResults->setCurrentItem(groups.first()->child(0));
        dbgBetalinger->setRowCount(int(purchase_->payments.size()));
        for (int row = 0; row < purchase_->payments.size(); ++row) {
            const PurchasePayment& payment = purchase_->payments[row];
            dbgBetalinger->setItem(row, 0, new QTableWidgetItem(payment.Bf_navn));
            auto* amount = new QTableWidgetItem(payment.Belop.toString(locale, 2));
            amount->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            dbgBetalinger->setItem(row, 1, amount);
        }
        dbgBetalinger->resizeColumnsToContents();
    }
    filling_ = false;
}

// Called for a change in any cell, so it first filters out the filling, other columns and group
// rows. setReturn then decides: an empty text means the tick was accepted, otherwise the text is
// the reason shown to the clerk.
void TfrmReturFraKvitteringDlg::returnTicked(QTreeWidgetItem* item, int column)
{
    if (filling_ || column != ColRetur || !purchase_ || !item->data(ColVaId, LineRole).isValid())
        return;
    const int row = item->data(ColVaId, LineRole).toInt();
    const bool ticked = item->checkState(ColRetur) == Qt::Checked;
    const QString refusal = purchase_->setReturn(row, ticked);
    if (refusal.isEmpty())
        return;
    {
        // Taking the tick back would itself emit itemChanged and call setReturn a second time.
        const QSignalBlocker quiet(dbgResults);
        item->setCheckState(ColRetur, Qt::Unchecked);
    }
    s_.prompter.showMessage(refusal, TMsgDlgType::mtError);
}

// With nothing ticked the click has no effect and the dialog stays open. This also covers a click
// during a barcode search, when purchase_ is empty but OK may still be enabled from the purchase
// before.
void TfrmReturFraKvitteringDlg::ok()
{
    if (purchase_ && purchase_->anyTicked())
        accept();
}

#include "moc_ReturFraKvitteringDlg.cpp"
