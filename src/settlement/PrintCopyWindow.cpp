/*
 * Runs a copy window: it lists stored prints, shows the print file of the selected row and prints
 * that file again. Prepare creates the rules object for one print type, fills the list and must
 * run before anything else touches the list, because searching, selecting and printing all go
 * through that object. A search replaces the rows through the same fill routine. A row is known
 * afterwards only by the id in its first cell, from which the preview, the slips and both kinds of
 * copy start. While rows are being replaced, fLoading holds back the preview, and the caller shows
 * it once at the end.
 */
#include "settlement/PrintCopyWindow.h"

#include "frame/config/IniAccess.h"
#include "frame/Exception.h"
#include "frame/Money.h"
#include "frame/Prompter.h"
#include "frame/ui/Tastatur.h"

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

constexpr int CopyButtonHeight = 48;
// These positions must match the header labels set in the constructor and the order of the cells
// array in fill.
constexpr int CopyIdColumn = 0;
constexpr int CopyTimeColumn = 1;
constexpr int CopyAmountColumn = 2;
constexpr int CopyStatusColumn = 3;
// The date field's lowest date stands for no date.
const QDate copyNoDate(2000, 1, 1);

QPushButton* copyWindowButton(const QString& caption, const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setMinimumHeight(CopyButtonHeight);
    return button;
}

QLineEdit* copyWindowField(const QString& name, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setMinimumHeight(CopyButtonHeight - 8);
    return edit;
}

} // namespace

// Builds the widgets and wires them, but leaves rules_ null, so the window is usable only after
// Prepare. The two print callbacks are empty at this point; the owner sets them before Prepare,
// which decides there whether the A4 button shows.
TfrmPrintCopy::TfrmPrintCopy(CopyReprintServices services, Prompter& prompter, QWidget* parent)
    : TfrmGeneric(parent)
    , services_(std::move(services))
    , prompter_(prompter)
{
    setObjectName(QStringLiteral("frmPrintCopy"));
    setWindowTitle(QStringLiteral("Kopi av utskrift"));
    SetFixedSize(true);
    setFixedSize(1000, 720);

    lblCaption = new QLabel(QStringLiteral("Klikk på en kvittering, deretter Skriv ut."), this);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    QFont captionFont = lblCaption->font();
    captionFont.setBold(true);
    lblCaption->setFont(captionFont);

    dbgPrints = new QTableWidget(0, 4, this);
    dbgPrints->setObjectName(QStringLiteral("dbgPrints"));
    dbgPrints->setHorizontalHeaderLabels({QStringLiteral("Bong #"), QStringLiteral("Tidspunkt"),
                                          QStringLiteral("Beløp"), QStringLiteral("or_status")});
    dbgPrints->horizontalHeaderItem(CopyAmountColumn)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    dbgPrints->setColumnHidden(CopyStatusColumn, true);
    dbgPrints->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgPrints->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgPrints->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgPrints->verticalHeader()->hide();
    dbgPrints->verticalHeader()->setDefaultSectionSize(36);
    dbgPrints->horizontalHeader()->setSectionResizeMode(CopyTimeColumn, QHeaderView::Stretch);
    dbgPrints->setColumnWidth(CopyIdColumn, 110);
    dbgPrints->setColumnWidth(CopyAmountColumn, 110);

    pnlRight = new QStackedWidget(this);
    pnlRight->setObjectName(QStringLiteral("pnlRight"));
    // The preview has to be added first: ShowKeypad returns to it as page 0 of the stack.
    pnlRight->addWidget(buildPreview());
    fraTastatur1 = new TfraTastatur(this);
    fraTastatur1->Initialize();
    fraTastatur1->setPrompter(&prompter_);
    fraTastatur1->btnAntall->hide();
    pnlRight->addWidget(fraTastatur1);

    pnlSearch = buildSearch();

    btnSkrivByttekort =
        copyWindowButton(QStringLiteral("Byttelapp"), QStringLiteral("btnSkrivByttekort"), this);
    // Stays hidden until ShowStoredText finds that the current row may have exchange slips.
    btnSkrivByttekort->hide();
    btnPrintA4 = copyWindowButton(QStringLiteral("Skriv ut A4"), QStringLiteral("btnPrintA4"), this);
    btnPrintA4->hide();
    OKBtn = copyWindowButton(QStringLiteral("Skriv ut"), QStringLiteral("OKBtn"), this);
    CancelBtn = copyWindowButton(QStringLiteral("Avbryt"), QStringLiteral("CancelBtn"), this);

    auto* left = new QVBoxLayout;
    left->addWidget(dbgPrints, 1);
    left->addWidget(buildListButtons());
    auto* right = new QVBoxLayout;
    right->addWidget(pnlRight, 1);
    right->addWidget(pnlSearch);
    auto* middle = new QHBoxLayout;
    middle->addLayout(left, 1);
    middle->addLayout(right, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(btnSkrivByttekort);
    bottom->addWidget(btnPrintA4);
    bottom->addStretch(1);
    bottom->addWidget(OKBtn);
    bottom->addWidget(CancelBtn);
    for (QPushButton* button : {btnSkrivByttekort, btnPrintA4, OKBtn, CancelBtn})
        button->setMinimumWidth(160);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblCaption);
    layout->addLayout(middle, 1);
    layout->addLayout(bottom);

    // The row buttons follow every selection change, but the print file is read only outside a
    // refill. Otherwise selecting the first row in fill would load the text, and the caller would
    // load it a second time.
    connect(dbgPrints, &QTableWidget::itemSelectionChanged, this, [this] {
        dbgPrintsFocusedRecordChanged();
        if (!fLoading)
            ShowStoredText();
    });
    connect(btnSearch, &QPushButton::clicked, this, [this] { btnSearchClick(); });
    connect(btnClearFilter, &QPushButton::clicked, this, [this] { btnClearFilterClick(); });
    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    // Runs the exchange slips for the current row and leaves the window open. An EAbort ends the
    // step without a message; other exceptions are shown.
    connect(btnSkrivByttekort, &QPushButton::clicked, this, [this] {
        const qint64 id = currentId();
        if (id < 0 || !printChangeProductSlips)
            return;
        try {
            printChangeProductSlips(id);
        } catch (const EAbort&) {
        } catch (const Exception& e) {
            prompter_.showMessage(e.message(), TMsgDlgType::mtError);
        }
    });
    connect(btnPrintA4, &QPushButton::clicked, this, [this] { btnPrintA4Click(); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // The keypad's Enter key starts the search, provided the search button can be used. The key is
    // looked up by its object name, so renaming it would break this connection.
    connect(fraTastatur1->findChild<QPushButton*>(QStringLiteral("btnEnter")), &QPushButton::clicked, this,
            [this] {
                if (btnSearch->isEnabled() && btnSearch->isVisible())
                    btnSearchClick();
            });
    // These three fields decide what the right side shows, so their focus events pass through
    // eventFilter.
    for (QWidget* watched : {static_cast<QWidget*>(meBongNummer), static_cast<QWidget*>(meSearchAmount),
                             static_cast<QWidget*>(deDato)})
        watched->installEventFilter(this);

    FormCreate();
}

TfrmPrintCopy::~TfrmPrintCopy() = default;

// Builds the page with the print file's text. A fixed-pitch font without line wrapping keeps the
// columns of the printed text aligned.
QWidget* TfrmPrintCopy::buildPreview()
{
    auto* preview = new QWidget(this);
    memFileContents = new QPlainTextEdit(preview);
    memFileContents->setObjectName(QStringLiteral("memFileContents"));
    memFileContents->setReadOnly(true);
    memFileContents->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont fixed(QStringLiteral("Monospace"));
    fixed.setStyleHint(QFont::TypeWriter);
    memFileContents->setFont(fixed);
    btnPrior = copyWindowButton(QStringLiteral("Opp"), QStringLiteral("btnPrior"), preview);
    btnNext = copyWindowButton(QStringLiteral("Ned"), QStringLiteral("btnNext"), preview);
    // Jumps to the very start of the text, as its partner below jumps to the very end. Focus then
    // goes back to the list, so the arrow keys keep moving between rows.
    connect(btnPrior, &QPushButton::clicked, this, [this] {
        memFileContents->verticalScrollBar()->setValue(memFileContents->verticalScrollBar()->minimum());
        dbgPrints->setFocus();
    });
    connect(btnNext, &QPushButton::clicked, this, [this] {
        memFileContents->verticalScrollBar()->setValue(memFileContents->verticalScrollBar()->maximum());
        dbgPrints->setFocus();
    });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnPrior);
    buttons->addWidget(btnNext);
    auto* layout = new QVBoxLayout(preview);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(memFileContents, 1);
    layout->addLayout(buttons);
    return preview;
}

QWidget* TfrmPrintCopy::buildSearch()
{
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("pnlSearch"));
    cbVisKansellerteBonger = new QCheckBox(QStringLiteral("Vis også kansellerte bonger"), panel);
    cbVisKansellerteBonger->setObjectName(QStringLiteral("cbVisKansellerteBonger"));
    cbVisKansellerteBonger->setChecked(true);
    cbVisKansellerteBonger->setMinimumHeight(CopyButtonHeight - 8);
    meBongNummer = copyWindowField(QStringLiteral("meBongNummer"), panel);
    meSearchAmount = copyWindowField(QStringLiteral("meSearchAmount"), panel);
    deDato = new QDateEdit(panel);
    deDato->setObjectName(QStringLiteral("deDato"));
    deDato->setMinimumHeight(CopyButtonHeight - 8);
    deDato->setCalendarPopup(true);
    // A date field cannot be empty, so its minimum date plays that part. Qt shows the special text
    // whenever the date equals the minimum, and the text is a space because an empty one would
    // switch the feature off. btnSearchClick compares with the same constant.
    deDato->setMinimumDate(copyNoDate);
    deDato->setSpecialValueText(QStringLiteral(" "));
    deDato->setDate(copyNoDate);
    btnSearch = copyWindowButton(QStringLiteral("Søk"), QStringLiteral("btnSearch"), panel);
    btnClearFilter =
        copyWindowButton(QStringLiteral("Fjern filter"), QStringLiteral("btnClearFilter"), panel);
    auto* form = new QFormLayout;
    form->addRow(cbVisKansellerteBonger);
    form->addRow(QStringLiteral("Bong nr.:"), meBongNummer);
    form->addRow(QStringLiteral("Kjøpsdato"), deDato);
    form->addRow(QStringLiteral("Beløp:"), meSearchAmount);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnSearch);
    buttons->addWidget(btnClearFilter);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(form);
    layout->addLayout(buttons);
    return panel;
}

QWidget* TfrmPrintCopy::buildListButtons()
{
    auto* panel = new QWidget(this);
    bbtnUp = copyWindowButton(QStringLiteral("Opp"), QStringLiteral("bbtnUp"), panel);
    bbtnDown = copyWindowButton(QStringLiteral("Ned"), QStringLiteral("bbtnDown"), panel);
    bbtnPageUp = copyWindowButton(QStringLiteral("Side opp"), QStringLiteral("bbtnPageUp"), panel);
    bbtnPageDown = copyWindowButton(QStringLiteral("Side ned"), QStringLiteral("bbtnPageDown"), panel);
    connect(bbtnUp, &QPushButton::clicked, this, [this] { moveRows(-1); });
    connect(bbtnDown, &QPushButton::clicked, this, [this] { moveRows(1); });
    connect(bbtnPageUp, &QPushButton::clicked, this, [this] { pageRows(-1); });
    connect(bbtnPageDown, &QPushButton::clicked, this, [this] { pageRows(1); });
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QPushButton* button : {bbtnUp, bbtnDown, bbtnPageUp, bbtnPageDown})
        layout->addWidget(button);
    return panel;
}

// True means that the window closed through OK, not that a copy came out, since OKBtnClick accepts
// after a failed print too.
bool TfrmPrintCopy::Execute(TPrintType PrintType)
{
    Prepare(PrintType);
    return exec() == QDialog::Accepted;
}

// Replaces the rules object, adapts the window to the print type and loads the opening list. An
// exception from loading the list goes on to the caller.
void TfrmPrintCopy::Prepare(TPrintType PrintType)
{
    rules_ = std::make_unique<CopyReprint>(services_, PrintType);
    // Settlements have no amount to show and use neither the preview nor the search, so only the
    // list and the buttons remain.
    if (PrintType == ptOppgjor) {
        lblCaption->setText(QStringLiteral("Trykk på et oppgjør, deretter Skriv ut."));
        dbgPrints->horizontalHeaderItem(CopyIdColumn)->setText(QStringLiteral("Oppgjør nr."));
        dbgPrints->setColumnHidden(CopyAmountColumn, true);
        pnlRight->hide();
        pnlSearch->hide();
    } else if (rules_->CopyOfLastReceiptOnly()) {
        // Without the search panel the user cannot get beyond the rows of the opening list.
        pnlSearch->hide();
    }
    // The flag is reset on the failure path as well; left set, it would keep later row changes
    // from updating the preview.
    fLoading = true;
    try {
        fill(rules_->OpenList());
    } catch (...) {
        fLoading = false;
        throw;
    }
    fLoading = false;
    // Three things are needed: a receipt window, a callback and a non-empty form name in the
    // settings. This is evaluated only here, so a callback set later does not bring the button
    // out.
    btnPrintA4->setVisible(
        PrintType == ptReceipt && printA4Copy &&
        !services_.ini.ReadString(QStringLiteral("Receipt"), QStringLiteral("FormName"), QString())
             .isEmpty());
    // Needed for an empty list as well, where the preview must be cleared and the slip button
    // hidden.
    ShowStoredText();
}

// Unlike OK, this leaves the window open, so more receipts can be printed after it.
void TfrmPrintCopy::btnPrintA4Click()
{
    const qint64 id = currentId();
    if (id < 0 || !printA4Copy)
        return;
    try {
        printA4Copy(id);
    } catch (const Exception& e) {
        prompter_.showMessage(e.message(), TMsgDlgType::mtError);
    }
}

// Replaces all rows, selects the first and sets the buttons to match. Callers set fLoading around
// it and call ShowStoredText afterwards.
void TfrmPrintCopy::fill(const db::Rows& rows)
{
    dbgPrints->clearContents();
    dbgPrints->setRowCount(rows.size());
    const bool receipts = rules_->CurrentPrintType() == ptReceipt;
    for (int row = 0; row < rows.size(); ++row) {
        // Status 1 marks a cancelled receipt, shown in bold red because the status column itself
        // is hidden. For other print types the status is not read.
        const bool cancelled = receipts && rows.value(row, QStringLiteral("or_status")).toInt() == 1;
        // The id is written as plain digits without group separators, because currentId parses it
        // back from the cell text. Amount and status are read for receipts only and stay blank
        // otherwise.
        const QString cells[] = {
            QString::number(rows.value(row, QStringLiteral("or_id")).toLongLong()),
            services_.locale.toString(rows.dateTime(row, QStringLiteral("or_tidspunkt")),
                                      QStringLiteral("dd.MM.yyyy hh:mm:ss")),
            receipts ? Money::fromSqlValue(rows.value(row, QStringLiteral("SumInklMva")))
                           .toString(services_.locale, 2)
                     : QString(),
            receipts ? QString::number(rows.value(row, QStringLiteral("or_status")).toInt()) : QString()};
        for (int column = 0; column < 4; ++column) {
            auto* item = new QTableWidgetItem(cells[column]);
            if (column == CopyAmountColumn)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (cancelled) {
                QFont bold = item->font();
                bold.setBold(true);
                item->setFont(bold);
                item->setForeground(Qt::red);
            }
            dbgPrints->setItem(row, column, item);
        }
    }
    if (rows.size() > 0)
        dbgPrints->selectRow(0);
    const bool any = rows.size() > 0;
    OKBtn->setEnabled(any);
    btnPrintA4->setEnabled(any);
    // Called directly because an empty result selects nothing, and the row buttons must still be
    // switched off.
    dbgPrintsFocusedRecordChanged();
}

// Gives -1 when there is no current row or its id cell is not filled; callers treat a negative id
// as nothing to act on.
qint64 TfrmPrintCopy::currentId() const
{
    const int row = dbgPrints->currentRow();
    if (row < 0 || !dbgPrints->item(row, CopyIdColumn))
        return -1;
    return dbgPrints->item(row, CopyIdColumn)->text().toLongLong();
}

// Brings the preview and the slip button in line with the current row. With no row, no file name
// or no file on disk, the preview is simply emptied, without a message.
void TfrmPrintCopy::ShowStoredText()
{
    const qint64 id = currentId();
    // The setting counts as off when it is absent from the ini file, so the button has to be
    // enabled there explicitly.
    btnSkrivByttekort->setVisible(
        rules_->CurrentPrintType() == ptReceipt && id >= 0 && printChangeProductSlips &&
        services_.ini.ReadBool(QStringLiteral("General"), QStringLiteral("EnableChangeProductSlip"), false));
    const QString fileName = id < 0 ? QString() : rules_->GetCopyFileName(id);
    memFileContents->setPlainText(!fileName.isEmpty() && QFileInfo::exists(fileName)
                                      ? CopyReprint::ReadStoredText(fileName)
                                      : QString());
}

// With five rows and row 0 current, only the downward buttons work; on row 4 only the upward ones.
// An empty list gives row -1, which fails every test.
void TfrmPrintCopy::dbgPrintsFocusedRecordChanged()
{
    const int row = dbgPrints->currentRow();
    const int last = dbgPrints->rowCount() - 1;
    bbtnUp->setEnabled(row > 0);
    bbtnPageUp->setEnabled(row > 0);
    bbtnDown->setEnabled(row >= 0 && row < last);
    bbtnPageDown->setEnabled(row >= 0 && row < last);
}

// Moves the selection and stops at the ends: from row 2 a step of -5 gives -3, which becomes 0.
// The inner max keeps the upper bound from being -1 on an empty list, since std::clamp requires it
// not to lie below the lower bound.
void TfrmPrintCopy::moveRows(int by)
{
    const int row = std::clamp(dbgPrints->currentRow() + by, 0, std::max(0, dbgPrints->rowCount() - 1));
    if (dbgPrints->rowCount() > 0)
        dbgPrints->selectRow(row);
}

// A page is the number of whole rows that fit: a 400 pixel viewport with 36 pixel rows moves 11.
// At least one row is moved, even if the viewport is lower than a row.
void TfrmPrintCopy::pageRows(int direction)
{
    const int visible =
        std::max(1, dbgPrints->viewport()->height() / dbgPrints->verticalHeader()->defaultSectionSize());
    moveRows(direction * visible);
}

// Collects the criteria and replaces the list with the matches. The date is passed on only when
// one is chosen.
void TfrmPrintCopy::btnSearchClick()
{
    memFileContents->clear();
    CopySearch search;
    search.cbVisKansellerteBonger = cbVisKansellerteBonger->isChecked();
    search.meBongNummer = meBongNummer->text();
    if (deDato->date() != copyNoDate)
        search.deDato = deDato->date();
    search.meSearchAmount = meSearchAmount->text();
    fLoading = true;
    try {
        // The old rows go and OK is switched off before the search runs, so a search that throws
        // cannot leave earlier rows ready to print. fill enables OK again when there are matches.
        dbgPrints->setRowCount(0);
        OKBtn->setEnabled(false);
        fill(rules_->Search(search));
    } catch (const Exception& e) {
        fLoading = false;
        prompter_.showMessage(e.message(), TMsgDlgType::mtWarning);
        return;
    }
    fLoading = false;
    ShowStoredText();
}

// Runs a search with blank fields instead of reloading the opening list. The check box for
// cancelled receipts keeps its state, so it still applies.
void TfrmPrintCopy::btnClearFilterClick()
{
    meBongNummer->clear();
    meSearchAmount->clear();
    deDato->setDate(copyNoDate);
    btnSearchClick();
    dbgPrints->setFocus();
}

void TfrmPrintCopy::OKBtnClick()
{
    // The window closes with OK whatever the print did, after its error was shown.
    const qint64 id = currentId();
    if (id >= 0) {
        // Looking up the file name and printing share one try, so a failure in either is handled
        // alike.
        try {
            rules_->PrintStoredCopy(rules_->GetCopyFileName(id), id);
        } catch (const EAbort&) {
            // Already shown by the printer.
        } catch (const Exception& e) {
            prompter_.showMessage(e.message(), TMsgDlgType::mtError);
        }
    }
    accept();
}

// Switches the right side between keypad and preview. A field must be given when the keypad is
// shown, as it is used without a null check; the default null is for hiding only.
void TfrmPrintCopy::ShowKeypad(bool Visible, QLineEdit* edit)
{
    pnlRight->setCurrentWidget(Visible ? static_cast<QWidget*>(fraTastatur1) : pnlRight->widget(0));
    if (!Visible)
        return;
    // Only an amount can take a sign or decimals, so the minus and comma keys are hidden for the
    // receipt number.
    const bool amount = edit == meSearchAmount;
    fraTastatur1->btnMinus->setVisible(amount);
    if (auto* comma = fraTastatur1->findChild<QPushButton*>(QStringLiteral("btnComma")))
        comma->setVisible(amount);
    fraTastatur1->SetEditControl(edit);
    // With the old content selected, the next typed character replaces it.
    edit->selectAll();
}

bool TfrmPrintCopy::eventFilter(QObject* watched, QEvent* event)
{
    // Going from one text field to the other first brings back the preview and then the keypad,
    // which is thereby set up for the new field. The date field has its own calendar and gets the
    // preview.
    if (event->type() == QEvent::FocusIn) {
        if (watched == meBongNummer || watched == meSearchAmount)
            ShowKeypad(true, static_cast<QLineEdit*>(watched));
        else if (watched == deDato)
            ShowKeypad(false);
    } else if (event->type() == QEvent::FocusOut && (watched == meBongNummer || watched == meSearchAmount)) {
        // The keypad's own keys take no focus, so the field keeps it while the clerk types there.
        if (!fraTastatur1->isAncestorOf(QApplication::focusWidget()))
            ShowKeypad(false);
    }
    // The event is passed on in every case, so the fields still handle their focus changes
    // themselves.
    return TfrmGeneric::eventFilter(watched, event);
}

#include "moc_PrintCopyWindow.cpp"
