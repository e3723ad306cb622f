/*
 * Puts the till settlement on screen as three stacked pages: change float, counted amounts and
 * result. The window holds widgets, focus routing and formatting, while figures and decisions are
 * fetched from the rules object after each step and redrawn. Cells are not edited in place: text
 * goes into a zero-width line edit, whose change signal hands it to the rules and then repaints
 * the row. Three pieces of state tie this together: filling_ mutes those signals while code
 * writes, gridRows_ maps table rows to items, and opptaltControl_ tells which grid the shared
 * count editor serves. Prepare() must run before the window is shown, since it fills the grids and
 * picks the first page.
 */
#include "settlement/KasseoppgjorWindow.h"

#include "frame/actionhandlers/Unavailable.h"
#include "frame/Exception.h"
#include "frame/Prompter.h"
#include "frame/ui/DialogFunctions.h"
#include "frame/ui/Tastatur.h"
#include "settlement/BankterminalOppgjorBelop.h"

#include <algorithm>
#include <functional>
#include <QApplication>
#include <QCheckBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Cell editing is switched off because amounts arrive through the hidden line edits. The table
// starts with no rows; fillGrid sets the row count later. Column 0 takes the spare width, so the
// name column grows and the amounts stay narrow.
QTableWidget* grid(const QString& name, const QStringList& columns, QWidget* parent)
{
    auto* table = new QTableWidget(0, int(columns.size()), parent);
    table->setObjectName(name);
    table->setHorizontalHeaderLabels(columns);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    return table;
}

QPushButton* button(const QString& name, const QString& caption, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

QLineEdit* field(const QString& name, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    return edit;
}

// setItem takes ownership and deletes the item that was there, so a font or flag set on the old
// cell is gone afterwards. The row must already exist in the table.
void setCell(QTableWidget* table, int row, int column, const QString& text, bool alignRight)
{
    auto* item = new QTableWidgetItem(text);
    if (alignRight)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    table->setItem(row, column, item);
}

// These are indexes into pcOppgjor, so they have to match the order in which the constructor calls
// the three page builders.
constexpr int changeFloatPage = 0;
constexpr int countedPage = 1;
constexpr int resultPage = 2;

} // namespace

TfrmKasseoppgjorWindow::TfrmKasseoppgjorWindow(TfrmKasseoppgjor& rules, Prompter& prompter, QWidget* parent)
    : TfrmGeneric(parent)
    , rules_(rules)
    , prompter_(prompter)
    , locale_(QLocale())
{
    setObjectName(QStringLiteral("frmKasseoppgjor"));
    setWindowTitle(QStringLiteral("Kasseoppgjør"));
    auto* layout = new QHBoxLayout(this);
    pcOppgjor = new QStackedWidget(this);
    pcOppgjor->setObjectName(QStringLiteral("pcOppgjor"));
    layout->addWidget(pcOppgjor, 1);
    // Each builder appends its page to the stack, so swapping these calls would make setPage show
    // the wrong page. The buttons must also exist before the right-hand column is laid out below.
    buildChangeFloatPage();
    buildCountedPage();
    buildResultPage();
    buildButtons();
    auto* right = new QVBoxLayout;
    for (QPushButton* b : {btnVekslepenger, btnOpptalt, btnOppgjor})
        right->addWidget(b);
    right->addWidget(fraTastatur);
    right->addStretch();
    for (QPushButton* b : {btnKommentar, btnXRapport, btnSladrerull, OKBtn, CancelBtn})
        right->addWidget(b);
    layout->addLayout(right);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    // Connects to widgets made by the builders and to Timer1, so it cannot move above them.
    bind();
    FormCreate();
    // The customer count label has no member of its own and is looked up by object name. Renaming
    // it in buildChangeFloatPage without changing this lookup would give a null pointer here.
    for (QWidget* w :
         {findChild<QWidget*>(QStringLiteral("lblAntKunder")), static_cast<QWidget*>(meAntKunder)})
        w->setVisible(rules_.CustomerCountVisible());
    for (QWidget* w : {static_cast<QWidget*>(lblNattsafe), static_cast<QWidget*>(meNattsafeInnkastnummer),
                       static_cast<QWidget*>(meNattsafeInnkastnummer2)})
        w->setVisible(rules_.BankBagVisible());
}

// Builds page 0. The amount grid, the customer counter and the night safe fields share the page,
// and their visibility is settled later by the constructor, applyCashLess and bankBagChanged.
void TfrmKasseoppgjorWindow::buildChangeFloatPage()
{
    auto* page = new QWidget(pcOppgjor);
    page->setObjectName(QStringLiteral("tsVekslepenger"));
    auto* v = new QVBoxLayout(page);
    v->addWidget(new QLabel(QStringLiteral("Oppgi vekslepenger pr. enhet"), page));
    dbgOppgjor =
        grid(QStringLiteral("dbgOppgjor"), {QStringLiteral("Enhet"), QStringLiteral("Vekslepenger")}, page);
    v->addWidget(dbgOppgjor, 1);
    AutoCashLogo = new QLabel(page);
    AutoCashLogo->setObjectName(QStringLiteral("AutoCashLogo"));
    AutoCashLogo->setText(QStringLiteral("AutoCash"));
    AutoCashLogo->setAlignment(Qt::AlignCenter);
    // Stays hidden until bankBagChanged sees the rules enter AutoCash mode.
    AutoCashLogo->hide();
    v->addWidget(AutoCashLogo);
    // The keypad writes the current row's change float through this editor, which takes no room.
    edVekslepenger = field(QStringLiteral("edVekslepenger"), page);
    edVekslepenger->setFixedWidth(0);
    // Focus has to remain on the grid while amounts are entered. If this editor took focus,
    // routeKeypad would not recognise it and would use its fallback branch.
    edVekslepenger->setFocusPolicy(Qt::NoFocus);
    v->addWidget(edVekslepenger);
    auto* sum = new QWidget(page);
    sum->setObjectName(QStringLiteral("pnlVekslepengerTotal"));
    auto* sumRow = new QHBoxLayout(sum);
    sumRow->addWidget(new QLabel(QStringLiteral("Sum vekslepenger:"), sum));
    lblSumVekslepenger = new QLabel(sum);
    lblSumVekslepenger->setObjectName(QStringLiteral("lblSumVekslepenger"));
    sumRow->addWidget(lblSumVekslepenger);
    v->addWidget(sum);
    auto* customers = new QLabel(QStringLiteral("Oppgi antallet som står på kundetelleren:"), page);
    customers->setObjectName(QStringLiteral("lblAntKunder"));
    meAntKunder = field(QStringLiteral("meAntKunder"), page);
    v->addWidget(customers);
    v->addWidget(meAntKunder);
    lblNattsafe =
        new QLabel(QStringLiteral("Tast posenummer til nattsafe. Skriv samme nr. i begge felter:"), page);
    lblNattsafe->setObjectName(QStringLiteral("lblNattsafe"));
    v->addWidget(lblNattsafe);
    auto* bags = new QHBoxLayout;
    meNattsafeInnkastnummer = field(QStringLiteral("meNattsafeInnkastnummer"), page);
    meNattsafeInnkastnummer2 = field(QStringLiteral("meNattsafeInnkastnummer2"), page);
    btnBankBagOK = button(QStringLiteral("btnBankBagOK"), QStringLiteral("OK"), page);
    btnBankBagOK->setIcon(QIcon::fromTheme(QStringLiteral("checked")));
    // Shown by bankBagChanged when the rules ask for it; a click just moves focus back to the
    // first bag field.
    btnBankBagOK->hide();
    bags->addWidget(meNattsafeInnkastnummer);
    bags->addWidget(meNattsafeInnkastnummer2);
    bags->addWidget(btnBankBagOK);
    v->addLayout(bags);
    btnAktiverKontanter =
        button(QStringLiteral("btnAktiverKontanter"), QStringLiteral("Aktivere kontanter"), page);
    v->addWidget(btnAktiverKontanter);
    pcOppgjor->addWidget(page);
}

// Builds page 1 with two grids: the upper one counts denominations, the lower one holds tenders
// counted as one total each. Both are fed by the single editor meOpptaltEdit, so its handler needs
// opptaltControl_ to know where the text belongs.
void TfrmKasseoppgjorWindow::buildCountedPage()
{
    auto* page = new QWidget(pcOppgjor);
    page->setObjectName(QStringLiteral("tsOpptalt"));
    auto* v = new QVBoxLayout(page);
    v->addWidget(new QLabel(QStringLiteral("Totalt opptalt pr. pengeenhet"), page));
    dbgOpptalt =
        grid(QStringLiteral("dbgOpptalt"), {QStringLiteral("Enhet"), QStringLiteral("Opptalt")}, page);
    dbgOpptalt2 = grid(QStringLiteral("dbgOpptalt2"),
                       {QStringLiteral("Betalingsform"), QStringLiteral("Opptalt")}, page);
    lblSumOpptalt2 = new QLabel(page);
    lblSumOpptalt2->setObjectName(QStringLiteral("lblSumOpptalt2"));
    lblSumOpptalt2->setAlignment(Qt::AlignRight);
    v->addWidget(dbgOpptalt, 1);
    v->addWidget(dbgOpptalt2, 1);
    v->addWidget(lblSumOpptalt2);
    meOpptaltEdit = field(QStringLiteral("meOpptaltEdit"), page);
    meOpptaltEdit->setFixedWidth(0);
    meOpptaltEdit->setFocusPolicy(Qt::NoFocus);
    v->addWidget(meOpptaltEdit);
    auto* buttons = new QHBoxLayout;
    btnAvstemBankTerminal =
        button(QStringLiteral("btnAvstemBankTerminal"), QStringLiteral("Avstem bankterminal"), page);
    btnOppgiBankManuelt =
        button(QStringLiteral("btnOppgiBankManuelt"), QStringLiteral("Oppgi bankterminal beløp"), page);
    // Entering the bank amount by hand is offered after a reconciliation attempt, if the rules
    // then allow it; see btnAvstemBankTerminalClick.
    btnOppgiBankManuelt->hide();
    btnGavekortInfo =
        button(QStringLiteral("btnGavekortInfo"), QStringLiteral("Gavekort/tilgodelapp info."), page);
    for (QPushButton* b : {btnAvstemBankTerminal, btnOppgiBankManuelt, btnGavekortInfo})
        buttons->addWidget(b);
    v->addLayout(buttons);
    pcOppgjor->addWidget(page);
}

// Builds page 2. Its amount fields are read-only, and fillResult and showCurrency supply the
// contents.
void TfrmKasseoppgjorWindow::buildResultPage()
{
    auto* page = new QWidget(pcOppgjor);
    page->setObjectName(QStringLiteral("tsOppgjor"));
    auto* v = new QVBoxLayout(page);
    v->addWidget(new QLabel(QStringLiteral("Oppgjør"), page));
    v->addWidget(new QLabel(QStringLiteral("Merk: En eventuell differanse på gavekort og tilgodelapper er "
                                           "ikke med i den totale differansen."),
                            page));
    cbVisAntallSolgt = new QCheckBox(QStringLiteral("Vis antall solgt pr. vare på rapport"), page);
    cbVisAntallSolgt->setObjectName(QStringLiteral("cbVisAntallSolgt"));
    cbVisEkspederinger = new QCheckBox(QStringLiteral("Vis antall ekspederinger pr.time"), page);
    cbVisEkspederinger->setObjectName(QStringLiteral("cbVisEkspederinger"));
    v->addWidget(cbVisAntallSolgt);
    v->addWidget(cbVisEkspederinger);
    auto* middle = new QHBoxLayout;
    grValuta = new QListWidget(page);
    grValuta->setObjectName(QStringLiteral("grValuta"));
    middle->addWidget(grValuta);
    auto* group = new QGroupBox(QStringLiteral("Avstemming "), page);
    group->setObjectName(QStringLiteral("gbAvstemming"));
    auto* figures = new QGridLayout(group);
    // The order here is a contract with showCurrency, which writes its list of values to
    // resultFields_ by position. Adding or moving a caption requires the same change there.
    const QList<std::pair<const char*, QString>> captions{
        {"edSumOpptalt", QStringLiteral("SUM OPPTALT:")},
        {"edSumKasse", QStringLiteral("SUM KASSE:")},
        {"edDifferanse", QStringLiteral("DIFFERANSE:")},
        {"edVekslepengerUB", QStringLiteral("VEKSLEPENGER U.B.")},
        {"edVekslepengerIB", QStringLiteral("VEKSLEPENGER I.B.")},
        {"edVekslepengerDiff", QStringLiteral("VEKSLEPENGER DIFF")},
        {"edTotalDifferanse", QStringLiteral("TOTAL DIFFERANSE:")}};
    for (const auto& [name, caption] : captions) {
        auto* edit = field(QString::fromLatin1(name), group);
        edit->setReadOnly(true);
        edit->setAlignment(Qt::AlignRight);
        // The list size before the append is the next free row: the first field lands on row 0 and
        // edTotalDifferanse, the seventh, on row 6.
        const int row = int(resultFields_.size());
        figures->addWidget(new QLabel(caption, group), row, 0);
        figures->addWidget(edit, row, 1);
        resultFields_.append(edit);
    }
    middle->addWidget(group, 1);
    v->addLayout(middle);
    const QStringList columns{QStringLiteral("Betalingsform"), QStringLiteral("Opptalt"),
                              QStringLiteral("Kasse")};
    dbgOppgjorBetaling = grid(QStringLiteral("dbgOppgjorBetaling"), columns, page);
    dbgOppgjorBetaling2 = grid(QStringLiteral("dbgOppgjorBetaling2"), columns, page);
    // The lower table has the same columns as the one right above it, so the upper header serves
    // both.
    dbgOppgjorBetaling2->horizontalHeader()->hide();
    v->addWidget(dbgOppgjorBetaling, 1);
    v->addWidget(dbgOppgjorBetaling2, 1);
    pcOppgjor->addWidget(page);
}

void TfrmKasseoppgjorWindow::buildButtons()
{
    btnVekslepenger = button(QStringLiteral("btnVekslepenger"), QStringLiteral("Vekslpenger"), this);
    btnOpptalt = button(QStringLiteral("btnOpptalt"), QStringLiteral("Opptalt"), this);
    btnOppgjor = button(QStringLiteral("btnOppgjor"), QStringLiteral("Oppgjør"), this);
    OKBtn = button(QStringLiteral("OKBtn"), QStringLiteral("OK"), this);
    CancelBtn = button(QStringLiteral("CancelBtn"), QStringLiteral("Avbryt"), this);
    btnXRapport = button(QStringLiteral("btnXRapport"), QStringLiteral("X-rapport"), this);
    btnSladrerull = button(QStringLiteral("btnSladrerull"), QStringLiteral("Sladrerull"), this);
    btnKommentar = button(QStringLiteral("btnKommentar"), QStringLiteral("Kommentar"), this);
    // Checkable so that setPage can mark the page being shown.
    for (QPushButton* b : {btnVekslepenger, btnOpptalt, btnOppgjor})
        b->setCheckable(true);
    // The result cannot be opened until the counted page has been shown once; setPage then enables
    // this button and leaves it enabled.
    btnOppgjor->setEnabled(false);
    OKBtn->setEnabled(false);
    fraTastatur = new TfraTastatur(this);
    fraTastatur->Initialize();
    fraTastatur->setPrompter(&prompter_);
    fraTastatur->SetClearValue(QStringLiteral("0"));
    fraTastatur->btnAntall->hide();
    // Looked up by name and tested for null, so a keypad without this key is accepted.
    if (auto* backspace = fraTastatur->findChild<QPushButton*>(QStringLiteral("bBtnBackSpace")))
        backspace->hide();
}

// Wires widgets to handlers and installs the callbacks the rules use to reach the window. Click
// handlers that do settlement work are wrapped in run(), so an exception from the rules ends as a
// message instead of leaving the slot.
void TfrmKasseoppgjorWindow::bind()
{
    connect(btnVekslepenger, &QPushButton::clicked, this,
            [this] { run([this] { btnVekslepengerClick(); }); });
    connect(btnOpptalt, &QPushButton::clicked, this, [this] { run([this] { btnOpptaltClick(); }); });
    connect(btnOppgjor, &QPushButton::clicked, this, [this] { run([this] { btnOppgjorClick(); }); });
    connect(OKBtn, &QPushButton::clicked, this, [this] { run([this] { OKBtnClick(); }); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { run([this] { CancelBtnClick(); }); });
    connect(btnXRapport, &QPushButton::clicked, this, [this] { run([this] { btnXRapportClick(); }); });
    connect(btnKommentar, &QPushButton::clicked, this, [this] { run([this] { btnKommentarClick(); }); });
    // The pair holds the address of the callback, and the lambda reads it at click time. A
    // callback assigned after construction is therefore picked up, while an empty one gives the
    // unavailable message.
    for (auto [button, window] :
         {std::pair{btnSladrerull, &showJournal}, std::pair{btnGavekortInfo, &showGiftCardInfo}})
        connect(button, &QPushButton::clicked, this, [this, window] {
            if (!*window)
                TellUnavailable(prompter_);
            else
                run(*window);
        });
    connect(btnAvstemBankTerminal, &QPushButton::clicked, this,
            [this] { run([this] { btnAvstemBankTerminalClick(); }); });
    connect(btnOppgiBankManuelt, &QPushButton::clicked, this,
            [this] { run([this] { btnOppgiBankManueltClick(); }); });
    connect(btnAktiverKontanter, &QPushButton::clicked, this,
            [this] { run([this] { btnAktiverKontanterClick(); }); });
    connect(btnBankBagOK, &QPushButton::clicked, meNattsafeInnkastnummer, qOverload<>(&QWidget::setFocus));

    // Path of a typed change float: editor text, then the rules, then the cell and the sum redrawn
    // from what the rules now hold. textChanged also fires for text set by code, so without the
    // filling_ test, moving to another row would hand its old value back as new input. A negative
    // item means there is no denomination to store on.
    connect(edVekslepenger, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (filling_)
            return;
        const int row = dbgOppgjor->currentRow();
        const int item = itemAt(dbgOppgjor, row);
        if (item < 0)
            return;
        rules_.ChangeFloatEntered(item, text);
        showDenominationCount(dbgOppgjor, row);
        lblSumVekslepenger->setText(
            rules_.GetCurrencySum(true, rules_.LocalCurrencyCode()).toString(locale_));
    });
    // One editor serves two grids, and opptaltControl_ picks which current row receives the text.
    // Since run() absorbs an Exception, the redraw below still takes place and the grid shows what
    // the rules hold, not what was typed.
    connect(meOpptaltEdit, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (filling_)
            return;
        QTableWidget* target = opptaltControl_ == SettlementKeypadFocus::CountGrid ? dbgOpptalt : dbgOpptalt2;
        const int row = target->currentRow();
        run([&] { rules_.HiddenEntryChanged(opptaltControl_, itemAt(target, row), text); });
        // A denomination change touches one row and its group total, whereas a tender change also
        // affects the sum below the grid, so that grid is refilled whole.
        if (opptaltControl_ == SettlementKeypadFocus::CountGrid)
            showDenominationCount(dbgOpptalt, row);
        else if (opptaltControl_ == SettlementKeypadFocus::TenderGrid)
            fillCountedTenders();
    });
    // Entry starts empty on each new cell. The signal arrives when the new row is already current,
    // so clearing without filling_ set would send an empty text to the rules as the count for that
    // row.
    auto emptyEntry = [this] {
        filling_ = true;
        meOpptaltEdit->clear();
        filling_ = false;
    };
    connect(dbgOpptalt, &QTableWidget::currentCellChanged, this, emptyEntry);
    connect(dbgOpptalt2, &QTableWidget::currentCellChanged, this, emptyEntry);
    connect(dbgOppgjor->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this] { toggleCurrentGroup(); });
    // Loads the stored amount of the new row into the editor and selects it, so inserted text
    // replaces the old number instead of being appended. On a row without an item the text is left
    // alone, and the textChanged handler ignores input there.
    connect(dbgOppgjor, &QTableWidget::currentCellChanged, this, [this](int row) {
        filling_ = true;
        if (const int item = itemAt(dbgOppgjor, row); item >= 0)
            edVekslepenger->setText(QString::number(rules_.denominations()[item].OPL_VEKSLEPENGER));
        filling_ = false;
        edVekslepenger->selectAll();
    });
    // The count is handed over on leaving the field or pressing Enter, and the field is then set
    // to what the rules kept. Blanks around the number do not count as a difference: with 12
    // stored, a field showing 12 and a trailing space is not rewritten.
    connect(meAntKunder, &QLineEdit::editingFinished, this, [this] {
        run([this] { rules_.CustomerCountEntered(meAntKunder->text()); });
        if (meAntKunder->text().trimmed() != rules_.CustomerCount())
            meAntKunder->setText(rules_.CustomerCount());
    });
    connect(meNattsafeInnkastnummer, &QLineEdit::textChanged, this, [this] { bankBagChanged(); });
    connect(meNattsafeInnkastnummer2, &QLineEdit::textChanged, this, [this] { bankBagChanged(); });
    connect(grValuta, &QListWidget::currentRowChanged, this, [this](int row) { showCurrency(row); });
    // This signal covers the whole application, so routeKeypad has to sort out focus changes in
    // other windows. The loss of the first bag field is reported before a gain, so the rules end
    // with the current state.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (old == meNattsafeInnkastnummer)
            rules_.FirstBankBagFieldFocused(false);
        if (now == meNattsafeInnkastnummer)
            rules_.FirstBankBagFieldFocused(true);
        routeKeypad(now);
    });

    // Lets the rules start or stop the timer without knowing the widget. The lambda captures this
    // window and is valid only as long as the window exists.
    rules_.setTimer1 = [this](bool on) { on ? Timer1->start() : Timer1->stop(); };
    // Stopping the timer here makes it fire once per start: one second after the rules switch it
    // on, the window is brought to the front.
    connect(Timer1, &QTimer::timeout, this, [this] {
        raise();
        activateWindow();
        Timer1->stop();
    });
    // A callback set before the window was built is kept; the standard text dialog is just the
    // default.
    if (!rules_.askComment)
        rules_.askComment = [this](const QString& current) -> std::optional<QString> {
            return Functions::OppgiTekst(QStringLiteral("Kommentar til oppgjøret"), current, this);
        };
}

// EAbort means the step was broken off and ends silently, while Exception is shown as an error.
// Other exception types are not caught here. Code after a run() call still executes when the step
// failed in one of these two ways, so it must not assume success.
void TfrmKasseoppgjorWindow::run(const std::function<void()>& step)
{
    try {
        step();
    } catch (const EAbort&) {
    } catch (const Exception& e) {
        prompter_.showMessage(e.message(), TMsgDlgType::mtError);
    }
}

// The grids must be filled before btnVekslepengerClick, because selecting the first item depends
// on the row map that fillGrid stores. With foreign currencies in use, the single sum line gives
// way to the currency list and the group totals.
void TfrmKasseoppgjorWindow::Prepare()
{
    fillDenominations();
    applyCashLess();
    const bool currencies = rules_.ForeignCurrencyInUse();
    grValuta->setVisible(currencies);
    findChild<QWidget*>(QStringLiteral("pnlVekslepengerTotal"))->setVisible(!currencies);
    btnVekslepengerClick();
}

// True only when the dialog was accepted, which OKBtnClick does after the rules approve.
// Cancelling, or leaving through the X-report, gives false.
bool TfrmKasseoppgjorWindow::ShowModal()
{
    Prepare();
    return exec() == QDialog::Accepted;
}

// The checked states are set explicitly because a checkable button flips itself when clicked: a
// second click on the active page's button would otherwise show it as unchecked. OK is usable on
// the result page alone, where the keypad is hidden.
void TfrmKasseoppgjorWindow::setPage(int page)
{
    pcOppgjor->setCurrentIndex(page);
    btnVekslepenger->setChecked(page == changeFloatPage);
    btnOpptalt->setChecked(page == countedPage);
    btnOppgjor->setChecked(page == resultPage);
    fraTastatur->setVisible(page != resultPage);
    OKBtn->setEnabled(page == resultPage);
    if (page == countedPage)
        btnOppgjor->setEnabled(true);
}

void TfrmKasseoppgjorWindow::btnVekslepengerClick()
{
    setPage(changeFloatPage);
    // Without cash the denomination grid is hidden, so focus goes to the customer counter if it is
    // visible, otherwise to the first bag field.
    if (rules_.CashLess()) {
        if (meAntKunder->isVisible())
            meAntKunder->setFocus();
        else if (meNattsafeInnkastnummer->isVisible())
            meNattsafeInnkastnummer->setFocus();
        return;
    }
    // Routed directly instead of waiting for focusChanged, which is not sent if the grid already
    // has focus.
    applyRoute(SettlementKeypadFocus::ChangeFloatGrid, edVekslepenger);
    selectFirstItem(dbgOppgjor);
    dbgOppgjor->setFocus();
    edVekslepenger->selectAll();
}

// Moves to the counted page once pending input has been handed over and the rules accept the
// change float page. Any failure before setPage(countedPage) keeps the counted page from opening.
void TfrmKasseoppgjorWindow::btnOpptaltClick()
{
    // Must be read before setPage is called, as it decides whether the customer count is handed
    // over and is passed on to the check.
    const bool leavingChangeFloat = pcOppgjor->currentIndex() == changeFloatPage;
    // The fields may still hold text that has not been handed over on leaving them.
    rules_.SetBankBag(meNattsafeInnkastnummer->text(), meNattsafeInnkastnummer2->text());
    if (leavingChangeFloat && meAntKunder->text().trimmed() != rules_.CustomerCount())
        rules_.CustomerCountEntered(meAntKunder->text());
    try {
        rules_.CheckChangeFloatPage(leavingChangeFloat);
    } catch (const EAbort&) {
        // The click has already checked btnOpptalt, so setPage is needed to restore the buttons as
        // well as the page. The exception is passed on for run() to end the step.
        setPage(changeFloatPage);
        throw;
    }
    fillCountedTenders();
    setPage(countedPage);
    if (rules_.CashLess()) {
        dbgOpptalt2->setFocus();
        return;
    }
    applyRoute(SettlementKeypadFocus::CountGrid, meOpptaltEdit);
    selectFirstItem(dbgOpptalt);
    dbgOpptalt->setFocus();
}

// The rules prepare the result in ShowResultPage, so fillResult has to come after it to read the
// tenders and currencies.
void TfrmKasseoppgjorWindow::btnOppgjorClick()
{
    setPage(resultPage);
    rules_.ShowResultPage();
    fillResult();
}

// Three outcomes: approved closes with success, refused with the cancel flag set closes as
// cancelled, and refused without it keeps the window open for corrections.
void TfrmKasseoppgjorWindow::OKBtnClick()
{
    if (rules_.ApproveSettlement())
        accept();
    else if (rules_.CancelFlag())
        reject();
}

void TfrmKasseoppgjorWindow::CancelBtnClick()
{
    if (rules_.ConfirmCancel())
        reject();
}

// When the rules return true the settlement window closes as cancelled, so ShowModal returns
// false.
void TfrmKasseoppgjorWindow::btnXRapportClick()
{
    if (rules_.RunXReport())
        reject();
}

void TfrmKasseoppgjorWindow::btnKommentarClick()
{
    if (!rules_.askComment)
        return;
    // No value means the comment was not given, and the stored one stays. A text identical to the
    // prompt counts as nothing written and is stored as an empty comment.
    if (const std::optional<QString> text = rules_.askComment(rules_.Op_Kommentar()))
        rules_.SetOp_Kommentar(*text == TfrmKasseoppgjor::CommentPrompt() ? QString() : *text);
}

void TfrmKasseoppgjorWindow::btnAvstemBankTerminalClick()
{
    try {
        rules_.ReconcileBankTerminal();
    } catch (...) {
        btnOppgiBankManuelt->setVisible(rules_.OppgiBankManueltVisible());
        fillCountedTenders();
        throw;
    }
    btnOppgiBankManuelt->setVisible(rules_.OppgiBankManueltVisible());
    fillCountedTenders();
    dbgOpptalt2->setFocus();
}

void TfrmKasseoppgjorWindow::btnOppgiBankManueltClick()
{
    rules_.OppgiBankManuelt();
    fillCountedTenders();
}

// Activating cash changes what CashLess() returns, so visibility is worked out again and the grids
// can appear without a change of page.
void TfrmKasseoppgjorWindow::btnAktiverKontanterClick()
{
    rules_.ActivateCash();
    applyCashLess();
}

// Without cash, both denomination grids and the sum line disappear and the activation button
// shows. In AutoCash mode with cash the grids are hidden as well, but the sum line stays if no
// foreign currency is in use.
void TfrmKasseoppgjorWindow::applyCashLess()
{
    const bool cashLess = rules_.CashLess();
    btnAktiverKontanter->setVisible(cashLess);
    const bool grids = !cashLess && !rules_.AutoCashMode();
    dbgOppgjor->setVisible(grids);
    dbgOpptalt->setVisible(grids);
    findChild<QWidget*>(QStringLiteral("pnlVekslepengerTotal"))
        ->setVisible(!cashLess && !rules_.ForeignCurrencyInUse());
}

// Points the keypad at the editor that belongs to the focused widget. A null widget or one in
// another window leaves the routing untouched, so the keypad keeps its target while a dialog is
// open.
void TfrmKasseoppgjorWindow::routeKeypad(QWidget* focused)
{
    if (!focused || focused->window() != this)
        return;
    SettlementKeypadFocus focus = SettlementKeypadFocus::Other;
    QLineEdit* target = nullptr;
    if (focused == dbgOppgjor) {
        focus = SettlementKeypadFocus::ChangeFloatGrid;
        target = edVekslepenger;
    } else if (focused == dbgOpptalt || focused == dbgOpptalt2) {
        focus = focused == dbgOpptalt ? SettlementKeypadFocus::CountGrid : SettlementKeypadFocus::TenderGrid;
        target = meOpptaltEdit;
    } else if (focused == meAntKunder) {
        focus = SettlementKeypadFocus::CustomerCounter;
        target = meAntKunder;
    } else if (focused == meNattsafeInnkastnummer || focused == meNattsafeInnkastnummer2) {
        focus = SettlementKeypadFocus::BankBag;
        target = static_cast<QLineEdit*>(focused);
        // The field not typed in shows stars, so the number is typed twice from memory.
        QLineEdit* other =
            focused == meNattsafeInnkastnummer ? meNattsafeInnkastnummer2 : meNattsafeInnkastnummer;
        other->setEchoMode(QLineEdit::Password);
        target->setEchoMode(QLineEdit::Normal);
    } else {
        // Focus on something else, such as a button, reveals both bag numbers again and resets the
        // clear value, but the keypad keeps its last edit control.
        meNattsafeInnkastnummer->setEchoMode(QLineEdit::Normal);
        meNattsafeInnkastnummer2->setEchoMode(QLineEdit::Normal);
        fraTastatur->SetClearValue(QStringLiteral("0"));
        return;
    }
    applyRoute(focus, target);
}

// Applies the key set and target for one kind of focus. target may be null only if the route uses
// the hidden entry, since the chosen editor is dereferenced at the end.
void TfrmKasseoppgjorWindow::applyRoute(SettlementKeypadFocus focus, QLineEdit* target)
{
    // Remembered for the meOpptaltEdit handler. Other kinds of focus leave the last grid in place.
    if (focus == SettlementKeypadFocus::CountGrid || focus == SettlementKeypadFocus::TenderGrid)
        opptaltControl_ = focus;
    const SettlementKeypadRoute route = KeypadRouteFor(focus);
    if (auto* comma = fraTastatur->findChild<QPushButton*>(QStringLiteral("btnComma")))
        comma->setEnabled(route.commaKey);
    // An unset minusKey means the route has no opinion, and the key stays as the previous route
    // left it.
    if (route.minusKey)
        fraTastatur->btnMinus->setVisible(*route.minusKey);
    fraTastatur->SetClearValue(route.clearValue.value_or(QStringLiteral("0")));
    QLineEdit* edit = route.hiddenEntry ? meOpptaltEdit : target;
    fraTastatur->SetEditControl(edit);
    edit->selectAll();
}

// Runs on each change in either bag field. The number can switch the rules in or out of AutoCash
// mode, and the labels and grids are rebuilt just when that mode flips, not on each character.
void TfrmKasseoppgjorWindow::bankBagChanged()
{
    // Taken before SetBankBag, since that call may change the mode and the comparison below needs
    // the old value.
    const bool wasAutoCash = rules_.AutoCashMode();
    rules_.SetBankBag(meNattsafeInnkastnummer->text(), meNattsafeInnkastnummer2->text());
    btnBankBagOK->setVisible(rules_.BankBagVisible() && rules_.BankBagOkShown());
    if (wasAutoCash == rules_.AutoCashMode())
        return;
    const bool on = rules_.AutoCashMode();
    // In AutoCash mode the slip is entered in one field, so the repeat field is hidden.
    meNattsafeInnkastnummer2->setVisible(!on && rules_.BankBagVisible());
    AutoCashLogo->setVisible(on);
    lblNattsafe->setText(
        on ? QStringLiteral("Tast eller skann strekkode på innskuddsklippen fra AutoCash")
           : QStringLiteral("Tast innkastnummer til nattsafe. Skriv samme nr. i begge felter:"));
    // The grids get fresh figures for the new mode before applyCashLess decides whether they are
    // shown.
    fillDenominations();
    applyCashLess();
}

// Lays out item rows and currency group rows from one currency per item, calling back for the
// contents. The item number passed on is an index into the caller's list, not a table row: with
// group, item 0, item 1, group, item 2, table row 4 holds item 2. The callbacks run before this
// returns, so they may capture locals by reference.
void TfrmKasseoppgjorWindow::fillGrid(QTableWidget* table, const QStringList& itemCurrencies,
                                      const std::function<void(int row, int item)>& itemCells,
                                      const std::function<void(int row, const QString& currency)>& groupCells)
{
    const QList<SettlementGridRow> rows = SettlementGridRows(itemCurrencies, rules_.ForeignCurrencyInUse());
    // The stored map is what itemAt, selectFirstItem and toggleCurrentGroup use later, so it must
    // be replaced together with the table rows.
    gridRows_.insert(table, rows);
    table->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        // Rows that survive setRowCount keep their hidden state, so a group folded earlier could
        // otherwise hide an unrelated row after a refill.
        table->setRowHidden(r, false);
        if (!rows[r].isGroup()) {
            itemCells(r, rows[r].item);
            continue;
        }
        // Creates the cells first, because the title below and the groupCells callbacks call
        // setText on items that must exist.
        for (int column = 0; column < table->columnCount(); ++column)
            setCell(table, r, column, QString(), column > 0);
        table->item(r, 0)->setText(QStringLiteral("Valuta: %1").arg(rows[r].currency));
        groupCells(r, rows[r].currency);
        for (int column = 0; column < table->columnCount(); ++column) {
            QTableWidgetItem* cell = table->item(r, column);
            QFont font = cell->font();
            font.setBold(true);
            cell->setFont(font);
            // Enabled without the selectable flag, so a group heading cannot be selected like an
            // item row.
            cell->setFlags(Qt::ItemIsEnabled);
        }
    }
}

// Gives -1 for a row outside the table, including the -1 Qt reports when no cell is current, and
// for a table not yet filled. Callers treat a negative result as nothing to edit.
int TfrmKasseoppgjorWindow::itemAt(const QTableWidget* table, int row) const
{
    const QList<SettlementGridRow> rows = gridRows_.value(table);
    return row >= 0 && row < rows.size() ? rows[row].item : -1;
}

// Keeps the current row if it already holds an item, so returning to a page does not lose the
// user's place. Otherwise it picks the amount column of the first row that is not a group heading,
// or does nothing if there is none.
void TfrmKasseoppgjorWindow::selectFirstItem(QTableWidget* table)
{
    if (itemAt(table, table->currentRow()) >= 0)
        return;
    const QList<SettlementGridRow> rows = gridRows_.value(table);
    const auto first =
        std::find_if(rows.cbegin(), rows.cend(), [](const SettlementGridRow& r) { return !r.isGroup(); });
    if (first != rows.cend())
        table->setCurrentCell(int(first - rows.cbegin()), 1);
}

// Redraws one amount and the total of its currency group from the rules, without refilling the
// grid and disturbing the current cell. The same function serves both denomination grids; the
// table decides whether change float or counted number is shown.
void TfrmKasseoppgjorWindow::showDenominationCount(QTableWidget* table, int row)
{
    const int item = itemAt(table, row);
    if (item < 0)
        return;
    const bool changeFloat = table == dbgOppgjor;
    const SettlementDenomination& unit = rules_.denominations()[item];
    setCell(table, row, 1, QString::number(changeFloat ? unit.OPL_VEKSLEPENGER : unit.OPL_OPPTALT), true);
    const QList<SettlementGridRow> rows = gridRows_.value(table);
    for (int r = 0; r < rows.size(); ++r)
        if (rows[r].isGroup() && rows[r].currency == unit.Vu_Id)
            table->item(r, 1)->setText(rules_.GetCurrencySum(changeFloat, unit.Vu_Id).toString(locale_));
}

// Folds or unfolds the group around the current row. With headings on rows 0 and 3 and the current
// row at 2, the search walks up to 0, and rows 1 and 2 are toggled before the loop stops at 3.
void TfrmKasseoppgjorWindow::toggleCurrentGroup()
{
    const QList<SettlementGridRow> rows = gridRows_.value(dbgOppgjor);
    int group = dbgOppgjor->currentRow();
    if (group < 0 || group >= rows.size())
        return;
    while (group >= 0 && !rows[group].isGroup())
        --group;
    // Nothing to fold: there is no heading above the row, or the heading has no items beneath it.
    if (group < 0 || group + 1 >= rows.size() || rows[group + 1].isGroup())
        return;
    // The first item row decides for the whole group, so its rows end up in the same state.
    const bool fold = !dbgOppgjor->isRowHidden(group + 1);
    for (int r = group + 1; r < rows.size() && !rows[r].isGroup(); ++r)
        dbgOppgjor->setRowHidden(r, fold);
    // The current row may just have been hidden, so the heading takes over. It also gives the next
    // header click the right starting point for unfolding the same group.
    if (fold)
        dbgOppgjor->setCurrentCell(group, 0);
}

// Both denomination grids list the same units and differ only in the amount column, so one loop
// fills them. filling_ keeps editor changes during the refill from being stored as input.
void TfrmKasseoppgjorWindow::fillDenominations()
{
    filling_ = true;
    const QList<SettlementDenomination>& units = rules_.denominations();
    QStringList currencies;
    for (const SettlementDenomination& unit : units)
        currencies.append(unit.Vu_Id);
    for (QTableWidget* table : {dbgOppgjor, dbgOpptalt}) {
        const bool changeFloat = table == dbgOppgjor;
        fillGrid(
            table, currencies,
            [&](int row, int item) {
                setCell(table, row, 0, units[item].Pe_Navn, false);
                setCell(table, row, 1,
                        QString::number(changeFloat ? units[item].OPL_VEKSLEPENGER : units[item].OPL_OPPTALT),
                        true);
            },
            [&](int row, const QString& currency) {
                table->item(row, 1)->setText(rules_.GetCurrencySum(changeFloat, currency).toString(locale_));
            });
    }
    lblSumVekslepenger->setText(rules_.GetCurrencySum(true, rules_.LocalCurrencyCode()).toString(locale_));
    filling_ = false;
}

// Rebuilds the tender grid and its sum from the rules. It also runs after each typed amount, so
// the current row is remembered and restored to let entry continue on the same tender.
void TfrmKasseoppgjorWindow::fillCountedTenders()
{
    filling_ = true;
    const int current = dbgOpptalt2->currentRow();
    const QList<SettlementTender*> tenders = rules_.TendersCountedAsTotals();
    QStringList currencies;
    Money total;
    for (const SettlementTender* t : tenders) {
        currencies.append(t->BF_VU_ID);
        total += t->OB_OPPTALT;
    }
    fillGrid(
        dbgOpptalt2, currencies,
        [&](int row, int item) {
            setCell(dbgOpptalt2, row, 0, tenders[item]->BF_NAVN, false);
            setCell(dbgOpptalt2, row, 1, tenders[item]->OB_OPPTALT.toString(locale_), true);
        },
        [&](int row, const QString& currency) {
            // Group total by matching currency code: tenders of 100 and 50 in one currency and 20
            // in another give headings of 150 and 20.
            Money sum;
            for (const SettlementTender* t : tenders)
                if (t->BF_VU_ID == currency)
                    sum += t->OB_OPPTALT;
            dbgOpptalt2->item(row, 1)->setText(sum.toString(locale_));
        });
    lblSumOpptalt2->setText(total.toString(locale_));
    // The list may have become shorter since the row was noted, and -1 means no row was current.
    if (current >= 0 && current < dbgOpptalt2->rowCount())
        dbgOpptalt2->setCurrentCell(current, 1);
    filling_ = false;
}

// Fills the two tender tables, one for each value of the inSales flag, and then the currency list
// that drives the reconciliation fields. Everything is read anew from the rules, so it can be
// repeated each time the page is opened.
void TfrmKasseoppgjorWindow::fillResult()
{
    for (auto [table, inSales] :
         {std::pair{dbgOppgjorBetaling, true}, std::pair{dbgOppgjorBetaling2, false}}) {
        const QList<const SettlementTender*> tenders = rules_.ResultTenders(inSales);
        QStringList currencies;
        for (const SettlementTender* t : tenders)
            currencies.append(t->BF_VU_ID);
        fillGrid(
            table, currencies,
            [&](int row, int item) {
                setCell(table, row, 0, tenders[item]->BF_NAVN, false);
                setCell(table, row, 1, tenders[item]->OB_OPPTALT.toString(locale_), true);
                setCell(table, row, 2, tenders[item]->OB_BELOP.toString(locale_), true);
            },
            [&](int row, const QString& currency) {
                // Counted and booked amounts are summed separately per currency, matching columns
                // 1 and 2 of the item rows.
                Money counted;
                Money booked;
                for (const SettlementTender* t : tenders) {
                    if (t->BF_VU_ID != currency)
                        continue;
                    counted += t->OB_OPPTALT;
                    booked += t->OB_BELOP;
                }
                table->item(row, 1)->setText(counted.toString(locale_));
                table->item(row, 2)->setText(booked.toString(locale_));
            });
    }
    grValuta->clear();
    QStringList codes;
    for (const SettlementCurrency& c : rules_.currencies())
        codes.append(c.memVu_Id);
    // Codes are listed in descending order: EUR, NOK and SEK become SEK, NOK, EUR. With NOK as
    // local currency, the lookup below then selects row 1.
    std::sort(codes.begin(), codes.end(), std::greater<>());
    grValuta->addItems(codes);
    const int local = int(codes.indexOf(rules_.LocalCurrencyCode()));
    // If the local currency is not in the list, indexOf gives -1 and the first row is chosen
    // instead.
    grValuta->setCurrentRow(local >= 0 ? local : 0);
    // Called directly because an empty list has no row to select and so sends no signal; the row
    // is then -1 and showCurrency clears the old figures.
    showCurrency(grValuta->currentRow());
}

// Finds the currency by the text of the list row, so the list must show the bare code. With no
// such row, item is null, the loop matches nothing and the fields are cleared.
void TfrmKasseoppgjorWindow::showCurrency(int row)
{
    const QListWidgetItem* item = grValuta->item(row);
    for (const SettlementCurrency& c : rules_.currencies()) {
        if (!item || c.memVu_Id != item->text())
            continue;
        // Same order as the captions in buildResultPage, as value i goes to field i. A longer list
        // than resultFields_ would index past its end.
        const QList<Money> values{c.memOp_SumOpptalt,     c.memOp_SumKasse,
                                  c.memOp_Differanse,     c.memOp_Vekslepenger,
                                  c.memOp_VekslepengerIB, c.memOp_VekslepengerDifferanse(),
                                  c.memOp_TotalDifferanse};
        for (int i = 0; i < values.size(); ++i)
            resultFields_[i]->setText(values[i].toString(locale_));
        return;
    }
    for (QLineEdit* edit : resultFields_)
        edit->clear();
}

// Asks for the amount in a dialog that lives for this call only, so the amount is read before it
// goes out of scope. An empty result means the dialog was not completed, which keeps that case
// apart from an entered amount of zero.
std::optional<Money> SettlementBankAmountDialog::AskCollectedAmount(const QString& Msg,
                                                                    const QString& FileName)
{
    TfrmBankterminalOppgjorBelop dialog(printer_, prompter_, parent_);
    if (!dialog.Execute(Msg, FileName))
        return std::nullopt;
    return dialog.Amount();
}

#include "moc_KasseoppgjorWindow.cpp"
