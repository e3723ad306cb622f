/*
 * Builds the payment screen and keeps it in step with the payment rules. Clicks, typed amounts and
 * timer ticks go to rules_, and Refresh copies the state that results back into the widgets, so
 * the decisions stay in the rules and the window holds little of its own. The constructor
 * registers the window as the rules' view and the destructor withdraws it, so the rules object
 * must outlive the window. ShowModal fills the screen, starts the timers the current mode needs
 * and blocks until Close ends the dialog. The same window serves before and after payment, and
 * afterPaymentMode decides which parts are live.
 */
#include "payment/BetalingWindow.h"

#include "frame/ui/ArbeiderDlg.h"
#include "frame/ui/DialogFunctions.h"
#include "frame/ui/EmptyGridText.h"
#include "frame/ui/Tastatur.h"
#include "sales/Ordre.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int GiveBackBoxHeight = 32;
constexpr int RemainingBoxWidth = 80;

// Read-only box for a computed total. It refuses focus so that keyboard input stays in the amount
// field.
QLineEdit* totalBox(const QString& name, QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setAlignment(Qt::AlignRight);
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

// The button takes no focus when pressed, so a click leaves the caret where it was and the cashier
// can go on typing an amount.
QPushButton* screenButton(const QString& caption, const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setMinimumHeight(50);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

TfrmBetalingWindow::TfrmBetalingWindow(TfrmBetaling& rules, QWidget* parent)
    : QDialog(parent)
    , rules_(rules)
{
    setObjectName(QStringLiteral("frmBetaling"));
    setWindowTitle(QStringLiteral("Betaling"));

    pcPaymentButtons = new QStackedWidget(this);
    pcPaymentButtons->setObjectName(QStringLiteral("pcPaymentButtons"));
    // The width is fixed because rebuildButtons places the tender buttons by hand and derives
    // their widths from it.
    pcPaymentButtons->setFixedSize(220, rules_.geometry.pageHeight);
    btnPriorMethods = screenButton(QStringLiteral("<<"), QStringLiteral("btnPriorMethods"), this);
    btnNextMethods = screenButton(QStringLiteral(">>"), QStringLiteral("btnNextMethods"), this);
    auto* pageButtons = new QHBoxLayout;
    pageButtons->addWidget(btnPriorMethods);
    pageButtons->addWidget(btnNextMethods);
    auto* tenders = new QVBoxLayout;
    tenders->addWidget(pcPaymentButtons);
    tenders->addLayout(pageButtons);
    tenders->addStretch();

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* totals = new QGridLayout(Panel1);
    dxDBEdit3 = totalBox(QStringLiteral("dxDBEdit3"), Panel1);
    dxDBEdit2 = totalBox(QStringLiteral("dxDBEdit2"), Panel1);
    dbedRest = totalBox(QStringLiteral("dbedRest"), Panel1);
    lblRest = new QLabel(QStringLiteral("Restbeløp:"), Panel1);
    lblRest->setObjectName(QStringLiteral("lblRest"));
    totals->addWidget(new QLabel(QStringLiteral("Totalt å betale:"), Panel1), 0, 0);
    totals->addWidget(dxDBEdit3, 0, 1);
    totals->addWidget(new QLabel(QStringLiteral("Motatt beløp:"), Panel1), 1, 0);
    totals->addWidget(dxDBEdit2, 1, 1);
    totals->addWidget(lblRest, 2, 0);
    totals->addWidget(dbedRest, 2, 1);

    edCurrentAmount = new QLineEdit(this);
    edCurrentAmount->setObjectName(QStringLiteral("edCurrentAmount"));
    edCurrentAmount->setAlignment(Qt::AlignRight);
    // The filter lets eventFilter select the whole amount each time the field gains focus.
    edCurrentAmount->installEventFilter(this);
    fraTastatur = new TfraTastatur(this);
    fraTastatur->Initialize();
    fraTastatur->SetEditControl(edCurrentAmount);
    fraTastatur->btnAntall->hide();
    fraTastatur->btnMinus->show();
    // The keypad's enter key is looked up by object name and hidden if found, since payments are
    // registered with the tender buttons instead.
    if (auto* enter = fraTastatur->findChild<QPushButton*>(QStringLiteral("btnEnter")))
        enter->hide();

    pnlGiveBackCurrencies = new QWidget(this);
    pnlGiveBackCurrencies->setObjectName(QStringLiteral("pnlGiveBackCurrencies"));
    pnlGiveBackCurrencies->setFixedWidth(280);
    // The heading has no object name, which keeps it alive when refreshGiveBackCurrencies deletes
    // the children named "giveBack". The panel has no layout, so its rows are positioned by hand
    // below this label.
    new QLabel(QStringLiteral("Tilbake i andre valuta:"), pnlGiveBackCurrencies);
    pnlGiveBackCurrencies->hide();

    gbAutoClose = new QGroupBox(this);
    gbAutoClose->setObjectName(QStringLiteral("gbAutoClose"));
    pbAutoClose = new QProgressBar(gbAutoClose);
    pbAutoClose->setObjectName(QStringLiteral("pbAutoClose"));
    pbAutoClose->setTextVisible(true);
    btnAbortAutoClose =
        screenButton(QStringLiteral("Avbryt"), QStringLiteral("btnAbortAutoClose"), gbAutoClose);
    auto* autoClose = new QHBoxLayout(gbAutoClose);
    autoClose->addWidget(pbAutoClose, 1);
    autoClose->addWidget(btnAbortAutoClose);
    gbAutoClose->hide();

    meDummeScanFieldAfterPayment = new QLineEdit(this);
    meDummeScanFieldAfterPayment->setObjectName(QStringLiteral("meDummeScanFieldAfterPayment"));
    // Zero width keeps the field out of sight while it still counts as visible, which it must be
    // to receive focus and keyboard input after payment.
    meDummeScanFieldAfterPayment->setFixedWidth(0);
    meDummeScanFieldAfterPayment->installEventFilter(this);

    auto* middle = new QVBoxLayout;
    middle->addWidget(Panel1);
    middle->addWidget(edCurrentAmount);
    middle->addWidget(fraTastatur, 0, Qt::AlignHCenter);
    middle->addWidget(pnlGiveBackCurrencies);
    middle->addWidget(gbAutoClose);
    middle->addWidget(meDummeScanFieldAfterPayment);
    middle->addStretch();

    btnComplete = screenButton(QStringLiteral("Fullfør salg"), QStringLiteral("btnComplete"), this);
    lblCompletePaymentInformation =
        new QLabel(QStringLiteral("Full betaling foreligger. Trykk knappen over for å fullføre"), this);
    lblCompletePaymentInformation->setObjectName(QStringLiteral("lblCompletePaymentInformation"));
    lblCompletePaymentInformation->setWordWrap(true);
    btnClear = screenButton(QStringLiteral("Nullstill"), QStringLiteral("btnClear"), this);
    btnPrint = screenButton(QStringLiteral("Utskrift"), QStringLiteral("btnPrint"), this);
    btnPrintDeliveryList =
        screenButton(QStringLiteral("Skriv utleveringsseddel"), QStringLiteral("btnPrintDeliveryList"), this);
    btnTaxFree = screenButton(QStringLiteral("Taxfree"), QStringLiteral("btnTaxFree"), this);
    btnSaldo = screenButton(QStringLiteral("Saldo"), QStringLiteral("btnSaldo"), this);
    btnHelp = screenButton(QStringLiteral("Hjelp"), QStringLiteral("btnHelp"), this);
    BackBtn = screenButton(QStringLiteral("Tilbake"), QStringLiteral("BackBtn"), this);
    auto* right = new QVBoxLayout;
    right->addWidget(btnComplete);
    right->addWidget(lblCompletePaymentInformation);
    right->addWidget(btnClear);
    right->addWidget(btnPrint);
    right->addWidget(btnPrintDeliveryList);
    right->addWidget(btnTaxFree);
    right->addWidget(btnSaldo);
    right->addStretch();
    right->addWidget(btnHelp);
    right->addWidget(BackBtn);

    viewBetalingsTransaksjoner = new QTableWidget(0, 3, this);
    viewBetalingsTransaksjoner->setObjectName(QStringLiteral("viewBetalingsTransaksjoner"));
    viewBetalingsTransaksjoner->setHorizontalHeaderLabels(
        {QStringLiteral("Betalingsform"), QStringLiteral("Tid"), QStringLiteral("Beløp")});
    viewBetalingsTransaksjoner->setEditTriggers(QAbstractItemView::NoEditTriggers);
    viewBetalingsTransaksjoner->setFocusPolicy(Qt::NoFocus);
    viewBetalingsTransaksjoner->verticalHeader()->hide();
    viewBetalingsTransaksjoner->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    EmptyGridText::attach(viewBetalingsTransaksjoner, QStringLiteral("<Ingen betalinger registrert>"));

    auto* columns = new QHBoxLayout;
    columns->addLayout(tenders);
    columns->addLayout(middle, 1);
    columns->addLayout(right);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addWidget(viewBetalingsTransaksjoner);

    // The three timers behave differently: timAutoClick fires once, 300 ms after it is started,
    // while timAfterPayment and timAutoClose repeat every 200 ms and 100 ms until something stops
    // them. None is started here, because ShowModal picks those that apply.
    timAutoClick = new QTimer(this);
    timAutoClick->setObjectName(QStringLiteral("timAutoClick"));
    timAutoClick->setInterval(300);
    timAutoClick->setSingleShot(true);
    timAfterPayment = new QTimer(this);
    timAfterPayment->setObjectName(QStringLiteral("timAfterPayment"));
    timAfterPayment->setInterval(200);
    timAutoClose = new QTimer(this);
    timAutoClose->setObjectName(QStringLiteral("timAutoClose"));
    timAutoClose->setInterval(100);

    // Mirrors each edit into the rules at once. A text set by Refresh comes back through here too,
    // but it equals the rules' value already, so the exchange ends there.
    connect(edCurrentAmount, &QLineEdit::textChanged, this,
            [this](const QString& text) { rules_.edCurrentAmount = text; });
    connect(btnComplete, &QPushButton::clicked, this, [this] {
        rules_.runShown([&] { rules_.PaymentComplete(); });
        Refresh();
    });
    connect(btnClear, &QPushButton::clicked, this, [this] {
        rules_.runShown([&] { rules_.btnClearClick(); });
        focusAmount();
    });
    connect(BackBtn, &QPushButton::clicked, this,
            [this] { rules_.runShown([&] { rules_.BackBtnClick(); }); });
    connect(btnPrint, &QPushButton::clicked, this,
            [this] { rules_.runShown([&] { rules_.btnPrintClick(); }); });
    connect(btnPrintDeliveryList, &QPushButton::clicked, this,
            [this] { rules_.runShown([&] { rules_.btnPrintDeliveryListClick(); }); });
    connect(btnTaxFree, &QPushButton::clicked, this, [this] { rules_.btnTaxFreeClick(); });
    connect(btnSaldo, &QPushButton::clicked, this, [this] {
        rules_.runShown([&] { rules_.btnSaldoClick(); });
        focusAmount();
    });
    connect(btnHelp, &QPushButton::clicked, this, &TfrmBetalingWindow::btnHelpClick);
    connect(btnNextMethods, &QPushButton::clicked, this,
            [this] { showPage(pcPaymentButtons->currentIndex() + 1); });
    connect(btnPriorMethods, &QPushButton::clicked, this,
            [this] { showPage(pcPaymentButtons->currentIndex() - 1); });
    // The timer is stopped before the rules hear of the abort, so no further tick can advance the
    // countdown in between.
    connect(btnAbortAutoClose, &QPushButton::clicked, this, [this] {
        timAutoClose->stop();
        rules_.btnAbortAutoCloseClick();
        Refresh();
    });
    connect(timAutoClick, &QTimer::timeout, this, [this] {
        rules_.runShown([&] { rules_.timAutoClickTimer(); });
        Refresh();
    });
    connect(timAfterPayment, &QTimer::timeout, this, &TfrmBetalingWindow::timAfterPaymentTimer);
    // The rules advance the countdown and answer false when it should no longer tick. The refresh
    // follows in both cases, so the bar shows the last state as well.
    connect(timAutoClose, &QTimer::timeout, this, [this] {
        if (!rules_.timAutoCloseTimer())
            timAutoClose->stop();
        Refresh();
    });
    // Registered last, so that a call back from the rules finds the widgets, timers and
    // connections in place.
    rules_.setView(this);
}

// The view is withdrawn first so the rules keep no pointer to a destroyed window. The progress
// dialog is a child of this window's parent, not of the window, so it has to be deleted
// explicitly; deleting a null pointer does nothing.
TfrmBetalingWindow::~TfrmBetalingWindow()
{
    rules_.setView(nullptr);
    delete ArbeiderDlg.data();
}

// Shows the screen and returns true when it was closed as accepted. Refresh comes first because it
// builds the tender pages, and before that showPage(0) has no page to select. The timers are
// started before exec, which blocks, and they fire inside its event loop.
bool TfrmBetalingWindow::ShowModal()
{
    Refresh();
    showPage(0);
    // A negative AutoClickOnExecute means there is nothing to press automatically. After payment
    // the press is skipped, so reopening the screen cannot register a tender again.
    if (rules_.AutoClickOnExecute >= 0 && !rules_.afterPaymentMode)
        timAutoClick->start();
    if (rules_.afterPaymentMode)
        timAfterPayment->start();
    if (rules_.autoCloseRunning)
        timAutoClose->start();
    return exec() == QDialog::Accepted;
}

// Ends the modal loop started by ShowModal. done only hides the dialog, so the repeating timers
// are stopped first; otherwise they would go on ticking into the rules behind a closed screen.
void TfrmBetalingWindow::Close(bool ok)
{
    timAutoClose->stop();
    timAfterPayment->stop();
    done(ok ? QDialog::Accepted : QDialog::Rejected);
}

// QDialog sends both Esc and the title bar's close button here. The base method is not called, so
// the dialog stays open unless the rules answer the back press by calling Close.
void TfrmBetalingWindow::reject()
{
    if (BackBtn->isEnabled())
        rules_.runShown([&] { rules_.BackBtnClick(); });
}

void TfrmBetalingWindow::ShowProgress(const QString& message)
{
    // An earlier progress dialog is replaced, so at most one is up at a time.
    delete ArbeiderDlg.data();
    // Beside the screen, not in it: it stays up while the sale saves and prints after the screen closed.
    ArbeiderDlg = new TfrmArbeiderDlg(parentWidget());
    ArbeiderDlg->setWindowTitle(message);
    ArbeiderDlg->SetMessage(message);
    ArbeiderDlg->gbCloseBtn->hide();
    ArbeiderDlg->show();
    // Lets the dialog paint before the caller goes on with work that may block the event loop.
    // Other waiting events are delivered here too.
    QApplication::processEvents();
}

// ArbeiderDlg is a QPointer and turns null when its dialog is deleted, so a second call, or one
// without a preceding ShowProgress, does nothing.
void TfrmBetalingWindow::HideProgress()
{
    delete ArbeiderDlg.data();
}

// Discards all tender pages and builds them again from the rules' items. The pages must exist
// before the buttons, because each button's parent is looked up by item.page; that index must lie
// below pageCount, as widget() returns null for others.
void TfrmBetalingWindow::rebuildButtons()
{
    while (pcPaymentButtons->count() > 0) {
        QWidget* page = pcPaymentButtons->widget(0);
        // removeWidget only takes the page out of the stack, so it is deleted separately. Its
        // buttons and boxes go with it as children.
        pcPaymentButtons->removeWidget(page);
        delete page;
    }
    // These lists point at widgets that were just deleted, so they are emptied before anything can
    // use them.
    tenderButtons_.clear();
    remainingBoxes_.clear();
    for (int index = 0; index < rules_.pageCount(); ++index) {
        auto* page = new QWidget(pcPaymentButtons);
        page->setObjectName(QStringLiteral("tsPaymentButtons%1").arg(index + 1));
        pcPaymentButtons->addWidget(page);
    }
    for (const TPaymentItem& item : rules_.items()) {
        auto* button = new QPushButton(item.caption, pcPaymentButtons->widget(item.page));
        button->setObjectName(QStringLiteral("btnTender%1").arg(item.row.Bf_Id));
        button->setProperty("tag", item.id);
        button->setFocusPolicy(Qt::NoFocus);
        const bool foreign = rules_.IsForeignCurrency(item);
        // With a panel width of 220 an ordinary button gets 214 and spans 3 to 217. A foreign
        // currency button gives up 82 and gets 132; its box starts at 137, two pixels after the
        // button, and is 80 wide, so it ends at 217 as well.
        const int width = pcPaymentButtons->width() - 6 - (foreign ? RemainingBoxWidth + 2 : 0);
        button->setGeometry(3, item.top, width, rules_.geometry.buttonHeight);
        button->setVisible(item.visible);
        if (foreign) {
            auto* remaining = new QLineEdit(button->parentWidget());
            remaining->setObjectName(QStringLiteral("ARemainingAmtMaskEdit%1").arg(item.row.Bf_Id));
            remaining->setReadOnly(true);
            remaining->setEnabled(false);
            remaining->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            remaining->setGeometry(width + 5, item.top, RemainingBoxWidth, rules_.geometry.buttonHeight);
            remaining->setVisible(item.visible);
            // Keyed by item id so that Refresh can find the box again; items without a foreign
            // currency have no entry.
            remainingBoxes_.insert(item.id, remaining);
        }
        QFont font = button->font();
        font.setBold(item.bold);
        button->setFont(font);
        // The click handler captures the id by value, because a reference to the loop's item could
        // dangle once the rules change their list.
        const int id = item.id;
        connect(button, &QPushButton::clicked, this, [this, id] { pressTender(id); });
        tenderButtons_.append(button);
    }
    showPage(0);
}

// Counts the pages worth browsing to. Page 0 counts even when empty, later ones only if they hold
// a visible item. The result is a count that showPage compares with an index, so it relies on the
// pages with visible items coming first.
int TfrmBetalingWindow::usablePages() const
{
    int usable = 1;
    for (int page = 1; page < rules_.pageCount(); ++page)
        if (std::any_of(rules_.items().cbegin(), rules_.items().cend(),
                        [page](const TPaymentItem& item) { return item.page == page && item.visible; }))
            ++usable;
    return usable;
}

// An index outside the stack leaves the current page as it is, but the arrows are updated
// regardless. With two usable pages, page 0 shows only the next arrow (0 < 1) and page 1 only the
// prior one.
void TfrmBetalingWindow::showPage(int index)
{
    if (index >= 0 && index < pcPaymentButtons->count())
        pcPaymentButtons->setCurrentIndex(index);
    const int current = pcPaymentButtons->currentIndex();
    btnNextMethods->setVisible(current < usablePages() - 1);
    btnPriorMethods->setVisible(current > 0);
}

// The amount is copied from the field first, so the rules work with exactly what is on the screen.
// The refresh then shows the new totals, and the amount is selected ready for the next payment.
void TfrmBetalingWindow::pressTender(int itemId)
{
    rules_.edCurrentAmount = edCurrentAmount->text();
    rules_.runShown([&] { rules_.TenderButtonClick(itemId); });
    Refresh();
    focusAmount();
}

void TfrmBetalingWindow::focusAmount()
{
    if (edCurrentAmount->isEnabled() && isActiveWindow())
        edCurrentAmount->setFocus();
    // Selects the text even when focus is not taken, so the next digit typed replaces the old
    // amount instead of extending it.
    edCurrentAmount->selectAll();
}

void TfrmBetalingWindow::btnHelpClick()
{
    Functions::ShowHelp(QStringLiteral("TfrmBetaling"));
    focusAmount();
}

// Polls until the scan field is visible and enabled: an early return leaves the timer running for
// another try 200 ms later. Once the field can take focus the timer stops, so later focus changes
// are left alone.
void TfrmBetalingWindow::timAfterPaymentTimer()
{
    if (!isVisible() || !meDummeScanFieldAfterPayment->isVisible() ||
        !meDummeScanFieldAfterPayment->isEnabled())
        return;
    timAfterPayment->stop();
    meDummeScanFieldAfterPayment->clear();
    meDummeScanFieldAfterPayment->setFocus();
}

bool TfrmBetalingWindow::eventFilter(QObject* watched, QEvent* event)
{
    // After the click that focused it has placed the caret.
    if (watched == edCurrentAmount && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, edCurrentAmount, &QLineEdit::selectAll);
    // Return, Enter or Tab ends a scan. Returning true consumes the key; otherwise Tab would move
    // focus away and Enter would reach the dialog, where BackBtn is the default button after
    // payment.
    if (watched == meDummeScanFieldAfterPayment && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab) {
            rules_.scanFieldKey(true, meDummeScanFieldAfterPayment->text());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Fills the grid anew from the sale's payments, newest first. Without a sale or an open table the
// grid is left empty.
void TfrmBetalingWindow::refreshPayments()
{
    QTableWidget* grid = viewBetalingsTransaksjoner;
    // Drops the merged cells of earlier message lines before the rows are filled again.
    grid->clearSpans();
    grid->setRowCount(0);
    if (!rules_.currentSale())
        return;
    db::MemTable& t = rules_.currentSale()->tables.memBetalingTransaksjon;
    if (!t.active())
        return;
    // Record numbers are listed from last to first, and the stable sort keeps that order for equal
    // times, so the later record comes first. For records 0, 1 and 2 at 10:05, 10:00 and 10:05 the
    // list starts as 2, 1, 0 and ends as 2, 0, 1.
    QList<int> order;
    for (int i = t.recordCount() - 1; i >= 0; --i)
        order.append(i);
    const int time = t.fieldIndex(QStringLiteral("Tidspunkt"));
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return t.valueAt(a, time).toDateTime() > t.valueAt(b, time).toDateTime();
    });
    for (const int i : order) {
        const Money amount = t.valueAt(i, t.fieldIndex(QStringLiteral("Belop"))).value<Money>();
        const int row = grid->rowCount();
        grid->insertRow(row);
        grid->setItem(row, 0,
                      new QTableWidgetItem(t.valueAt(i, t.fieldIndex(QStringLiteral("Bf_Navn"))).toString()));
        grid->setItem(row, 1,
                      new QTableWidgetItem(
                          QLocale().toString(t.valueAt(i, time).toDateTime().time(), QLocale::ShortFormat)));
        auto* amountItem = new QTableWidgetItem(rules_.formatted(amount));
        amountItem->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (amount.isNegative())
            amountItem->setForeground(Qt::red);
        grid->setItem(row, 2, amountItem);
        const QString message = t.valueAt(i, t.fieldIndex(QStringLiteral("MeldingTilBruker"))).toString();
        // A message gets its own line right under its payment, merged across the three columns.
        // The next payment is placed at rowCount(), so it lands below the message.
        if (!message.isEmpty()) {
            grid->insertRow(row + 1);
            grid->setItem(row + 1, 0, new QTableWidgetItem(message));
            grid->setSpan(row + 1, 0, 1, 3);
        }
    }
}

// Rebuilds the list of change amounts in other currencies, shown after payment only. Labels and
// boxes share one object name, so a single search finds both for deletion; this happens before the
// visibility check so no old rows linger.
void TfrmBetalingWindow::refreshGiveBackCurrencies()
{
    const QList<QWidget*> old = pnlGiveBackCurrencies->findChildren<QWidget*>(QStringLiteral("giveBack"));
    qDeleteAll(old);
    const bool shown = rules_.afterPaymentMode && rules_.ForeignCurrencyPresent;
    pnlGiveBackCurrencies->setVisible(shown);
    if (!shown)
        return;
    const int vertSpace = rules_.geometry.vertSpace;
    // Leaves room for the heading at the top of the panel.
    int y = 30;
    for (const auto& [currency, amount] : rules_.giveBackCurrencies) {
        auto* label = new QLabel(currency, pnlGiveBackCurrencies);
        label->setObjectName(QStringLiteral("giveBack"));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setGeometry(16, y, 121, GiveBackBoxHeight);
        auto* box = new QLineEdit(amount, pnlGiveBackCurrencies);
        box->setObjectName(QStringLiteral("giveBack"));
        box->setReadOnly(true);
        box->setEnabled(false);
        box->setAlignment(Qt::AlignRight);
        box->setGeometry(144, y, 121, GiveBackBoxHeight);
        // Children added to a parent that is already visible stay hidden until they are shown
        // explicitly.
        label->show();
        box->show();
        y += GiveBackBoxHeight + vertSpace;
    }
    // Without a layout the panel cannot work out its own height. With a vertSpace of 4 and two
    // currencies, y ends at 30 + 36 + 36 = 102 and the height becomes 32 + 102 + 4 = 138.
    pnlGiveBackCurrencies->setFixedHeight(GiveBackBoxHeight + y + vertSpace);
}

// Copies the rules' whole state to the screen, and is meant to be called after anything that may
// have changed it. It only reads results from the rules and makes no payment decisions.
void TfrmBetalingWindow::Refresh()
{
    // The buttons are rebuilt when the number of items differs from the last build. builtFor_
    // starts at -1, so the first call builds even for an empty list.
    if (builtFor_ != int(rules_.items().size()) || tenderButtons_.size() != rules_.items().size()) {
        rebuildButtons();
        builtFor_ = int(rules_.items().size());
    }
    const bool after = rules_.afterPaymentMode;
    dxDBEdit3->setText(rules_.formatted(rules_.ToCollect()));
    dxDBEdit2->setText(rules_.formatted(rules_.Collected()));
    // The third box has two uses: what is left to pay before payment is complete, and the change
    // handed back afterwards. The caption beside it comes from the rules to match.
    dbedRest->setText(rules_.formatted(after ? rules_.ChangeHandedBack() : rules_.RemainingCollect()));
    lblRest->setText(rules_.lblRestCaption);
    // Writing only on a difference preserves the caret and selection while the cashier types.
    if (edCurrentAmount->text() != rules_.edCurrentAmount)
        edCurrentAmount->setText(rules_.edCurrentAmount);
    edCurrentAmount->setEnabled(!after);
    fraTastatur->setVisible(!after);
    Panel1->setEnabled(!after);
    pcPaymentButtons->setEnabled(!after && rules_.TenderPagesEnabled);
    btnNextMethods->setEnabled(!after && rules_.TenderPagesEnabled);
    btnPriorMethods->setEnabled(!after && rules_.TenderPagesEnabled);
    // Unlike the tender pages, the back button does not depend on the after-payment mode, since it
    // is then the way out. reject checks this same state before letting Esc through.
    BackBtn->setEnabled(rules_.TenderPagesEnabled);
    btnComplete->setEnabled(rules_.btnCompleteEnabled);
    btnComplete->setVisible(!rules_.autoCloseVisible);
    lblCompletePaymentInformation->setVisible(rules_.lblCompletePaymentInformationVisible);
    btnClear->setEnabled(rules_.btnClearEnabled && !after);
    btnPrint->setVisible(rules_.RestaurantMode);
    btnPrintDeliveryList->setVisible(rules_.btnPrintDeliveryListVisible);
    btnTaxFree->setVisible(rules_.btnTaxFreeVisible);
    BackBtn->setText(rules_.BackBtnCaption);
    BackBtn->setDefault(after);
    gbAutoClose->setVisible(rules_.autoCloseVisible);
    // The maximum is set before the value, and the value is capped, because QProgressBar ignores a
    // value outside its range. A position of 52 with a maximum of 50 shows as 50, a full bar.
    pbAutoClose->setMaximum(rules_.autoCloseMaximum);
    pbAutoClose->setValue(std::min(rules_.autoClosePosition, rules_.autoCloseMaximum));
    pbAutoClose->setFormat(rules_.autoCloseText);
    meDummeScanFieldAfterPayment->setVisible(after);
    for (const TPaymentItem& item : rules_.items())
        if (QLineEdit* remaining = remainingBoxes_.value(item.id))
            remaining->setText(rules_.formatted(rules_.RemainingInCurrency(item)));
    refreshPayments();
    refreshGiveBackCurrencies();
}

#include "moc_BetalingWindow.cpp"
