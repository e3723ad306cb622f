/*
 * Runs the two-page quote window: page 0 lists stored quotes, page 1 shows the one held in memory
 * in quote_. Line and customer edits change quote_ first, and showQuote() then redraws the page
 * from it; store() is reached for listing, loading, saving and deleting. Grid rows double as
 * indexes, into quote_.lines on page 1 and into listed_ on page 0, so list and grid must change
 * together. Buttons that act on a line are switched on by followCurrentLine() and off by
 * resetLineActions(), which also returns the focus to the scan field. An Exception caught in an
 * action is shown through failed() and the window stays open.
 */
#include "sales/quotes/Tilbud.h"

#include "frame/Clock.h"
#include "frame/config/IniAccess.h"
#include "frame/db/Connection.h"
#include "frame/Exception.h"
#include "frame/Prompter.h"
#include "reports/FormularUtskriftDlg.h"
#include "reports/LabelProductLookup.h"
#include "sales/quotes/QuotePrintTables.h"
#include "sales/quotes/QuoteProductLookup.h"
#include "sales/quotes/QuoteStore.h"
#include "sales/quotes/TilbudQR.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Until a quantity is keyed, every line asks for its own.
const Quantity NoKeyedQuantity = Quantity::fromDecimal(1, 1);

// Both grids come from here. Cells cannot be edited in place, so a change has to go through quote_
// and a redraw, and one whole row is selected at a time, which lets currentRow() stand for the
// chosen quote or line.
QTableWidget* readOnlyGrid(const QStringList& headings, QWidget* parent)
{
    auto* table = new QTableWidget(0, int(headings.size()), parent);
    table->setHorizontalHeaderLabels(headings);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
}

// The row must already exist, so callers set the row count first. The table owns the new items and
// deletes the ones they replace, which makes refilling a row free of leaks.
void setRow(QTableWidget* table, int row, const QStringList& cells)
{
    for (int column = 0; column < cells.size(); ++column)
        table->setItem(row, column, new QTableWidgetItem(cells.at(column)));
}

} // namespace

// Builds the widgets first and connects the signals last. Adding the first tab already emits
// currentChanged, so connecting it earlier would load the list, and open the back office, before
// anyone has logged in.
TfrmTilbud::TfrmTilbud(QuoteEditorServices services, QString avdNr, QWidget* parent)
    : TfrmGeneric(parent)
    , services_(std::move(services))
    , avdNr_(std::move(avdNr))
    , keypadQuantity_(NoKeyedQuantity)
{
    setObjectName(QStringLiteral("frmTilbud"));
    setWindowTitle(QStringLiteral("Tilbud"));
    // The window deletes itself when closed, so it has to be created with new and callers must not
    // keep using the pointer afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    const auto button = [this](const QString& text) { return new QPushButton(text, this); };

    pages = new QTabWidget(this);
    auto* listPage = new QWidget(pages);
    edSok = new QLineEdit(listPage);
    cbKunEgenAvdeling = new QCheckBox(QStringLiteral("Kun egen avdeling"), listPage);
    btnVisValgt = new QPushButton(QStringLiteral("Vis valgt tilbud"), listPage);
    gridTilbud = readOnlyGrid({QStringLiteral("Tilbudsnr."), QStringLiteral("Dato"),
                               QStringLiteral("Kundenr."), QStringLiteral("Navn")},
                              listPage);
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(new QLabel(QStringLiteral("Søk"), listPage));
    searchRow->addWidget(edSok, 1);
    searchRow->addWidget(cbKunEgenAvdeling);
    searchRow->addWidget(btnVisValgt);
    auto* listLayout = new QVBoxLayout(listPage);
    listLayout->addLayout(searchRow);
    listLayout->addWidget(gridTilbud, 1);
    pages->addTab(listPage, QStringLiteral("Liste over tilbud"));

    auto* quotePage = new QWidget(pages);
    lblKunde = new QLabel(quotePage);
    lblTilbudsnr = new QLabel(quotePage);
    lblTotal = new QLabel(quotePage);
    grid = readOnlyGrid({QStringLiteral("Varenr"), QStringLiteral("Navn"), QStringLiteral("Antall"),
                         QStringLiteral("Pris"), QStringLiteral("Rabatt"), QStringLiteral("Sum")},
                        quotePage);
    // Column 1 is the product name, which takes the spare width.
    grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    edVa_Id = new QLineEdit(quotePage);
    btnAntall = new QPushButton(QStringLiteral("Antall"), quotePage);
    btnOpp = new QPushButton(QStringLiteral("Opp"), quotePage);
    btnNed = new QPushButton(QStringLiteral("Ned"), quotePage);
    auto* heading = new QHBoxLayout;
    heading->addWidget(new QLabel(QStringLiteral("Kunde"), quotePage));
    heading->addWidget(lblKunde, 1);
    heading->addWidget(new QLabel(QStringLiteral("Tilbudsnr."), quotePage));
    heading->addWidget(lblTilbudsnr);
    auto* moves = new QVBoxLayout;
    moves->addWidget(btnOpp);
    moves->addWidget(btnNed);
    moves->addStretch();
    auto* lines = new QHBoxLayout;
    lines->addWidget(grid, 1);
    lines->addLayout(moves);
    auto* entry = new QHBoxLayout;
    entry->addWidget(new QLabel(QStringLiteral("Scan eller tast"), quotePage));
    entry->addWidget(edVa_Id, 1);
    entry->addWidget(btnAntall);
    entry->addWidget(lblTotal);
    auto* quoteLayout = new QVBoxLayout(quotePage);
    quoteLayout->addLayout(heading);
    quoteLayout->addLayout(lines, 1);
    quoteLayout->addLayout(entry);
    for (const char* help :
         {"Scan, tast eller bruk Vareoppslag for å velge varen som mottas. Du blir deretter bedt om å taste "
          "antall mottatt.",
          "Du kan gå ut av mottaket med Tilbake knappen, for deretter å gå inn i vinduet igjen å fortsette "
          "mottaket. Når du er ferdig med et mottak, trykker du på Godkjenn.",
          "Trykk på Referanse knappen for å oppgi en referanse på varemottaket, f.eks. deres "
          "bestillingsnummer."}) {
        auto* text = new QLabel(QString::fromUtf8(help), quotePage);
        text->setWordWrap(true);
        quoteLayout->addWidget(text);
    }
    pages->addTab(quotePage, QStringLiteral("Tilbud"));

    btnNyttTilbud = button(QStringLiteral("Nytt tilbud"));
    btnSlettLinje = button(QStringLiteral("Slett linje"));
    btnTilbake = button(QStringLiteral("Tilbake"));
    btnNyLinje = button(QStringLiteral("Ny linje"));
    btnSlettTilbud = button(QStringLiteral("Slett tilbud"));
    btnEndreAntall = button(QStringLiteral("Endre antall"));
    btnRabatt = button(QStringLiteral("Rabatt"));
    btnVelgKunde = button(QStringLiteral("Velg kunde..."));
    btnUtskrift = button(QStringLiteral("Utskrift"));
    auto* side = new QVBoxLayout;
    for (QPushButton* b : {btnNyttTilbud, btnSlettLinje, btnTilbake, btnNyLinje, btnSlettTilbud,
                           btnEndreAntall, btnRabatt, btnVelgKunde, btnUtskrift})
        side->addWidget(b);
    side->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(pages, 1);
    layout->addLayout(side);

    // The timer repeats every 500 ms and searchTick() counts the ticks; loadList() is what stops
    // it.
    searchTimer_ = new QTimer(this);
    searchTimer_->setInterval(500);
    connect(searchTimer_, &QTimer::timeout, this, [this] { searchTick(); });
    connect(edSok, &QLineEdit::textChanged, this, [this] { searchTextChanged(); });
    connect(cbKunEgenAvdeling, &QCheckBox::toggled, this, [this] { loadList(); });
    // Turning to the list reads it afresh, so quotes saved or deleted on the other page show
    // correctly without a reload there.
    connect(pages, &QTabWidget::currentChanged, this, [this](int page) {
        if (page == 0)
            loadList();
    });
    connect(gridTilbud, &QTableWidget::currentCellChanged, this,
            [this] { btnVisValgt->setEnabled(gridTilbud->currentRow() >= 0); });
    connect(btnVisValgt, &QPushButton::clicked, this, [this] { showSelected(); });
    connect(edVa_Id, &QLineEdit::returnPressed, this, [this] { FindItem(edVa_Id->text()); });
    // The scan field doubles as a keypad: type 5, press this button, then scan, and the line gets
    // 5 without a question. Text that is no number, or a negative one, leaves the earlier quantity
    // in force, and the field is emptied either way for the next scan.
    connect(btnAntall, &QPushButton::clicked, this, [this] {
        if (const std::optional<Quantity> typed = Quantity::tryParse(edVa_Id->text());
            typed && !typed->isNegative())
            keypadQuantity_ = *typed;
        edVa_Id->clear();
    });
    // Two signals are needed: currentCellChanged is silent when the clerk clicks the line that is
    // already current, and after resetLineActions() that click has to switch the line buttons on
    // again.
    connect(grid, &QTableWidget::currentCellChanged, this, [this] { followCurrentLine(); });
    connect(grid, &QTableWidget::cellPressed, this, [this] { followCurrentLine(); });
    grid->installEventFilter(this);
    connect(btnOpp, &QPushButton::clicked, this, [this] { move(-1); });
    connect(btnNed, &QPushButton::clicked, this, [this] { move(1); });
    connect(btnNyttTilbud, &QPushButton::clicked, this, [this] { newOrSave(); });
    connect(btnSlettLinje, &QPushButton::clicked, this, [this] { deleteLine(); });
    connect(btnTilbake, &QPushButton::clicked, this, &QWidget::close);
    connect(btnNyLinje, &QPushButton::clicked, this, [this] { actiVaresokExecute(); });
    connect(btnSlettTilbud, &QPushButton::clicked, this, [this] { deleteQuote(); });
    connect(btnEndreAntall, &QPushButton::clicked, this, [this] { changeQuantity(); });
    connect(btnRabatt, &QPushButton::clicked, this, [this] { giveDiscount(); });
    connect(btnVelgKunde, &QPushButton::clicked, this, [this] { chooseCustomer(); });
    connect(btnUtskrift, &QPushButton::clicked, this, [this] { print(); });
    FormCreate();
    btnVisValgt->setEnabled(false);
    // No line is current yet, so this also switches the up and down buttons off.
    showQuote(-1);
}

// Defined here because the header only forward-declares QuoteStore and db::Connection, and their
// unique_ptr members need the full types to be destroyed. store_ is declared after backOffice_ and
// so goes first, before the connection it refers to.
TfrmTilbud::~TfrmTilbud() = default;

// The list is loaded only after the login succeeds. A failing load is reported but does not keep
// the window from opening.
bool TfrmTilbud::Execute(const QString& An_Id)
{
    // Without the setting in the ini file, level 1 is asked for.
    const int level =
        services_.ini.ReadInteger(QStringLiteral("Security"), QStringLiteral("QuotationLevel"), 1);
    const std::optional<std::pair<QString, QString>> employee = services_.login(level, An_Id);
    if (!employee) {
        close();
        return false;
    }
    anId_ = employee->first;
    anNavn_ = employee->second;
    loadList();
    // The window may be deleted by the time exec() returns, so no member may be touched after this
    // line.
    exec();
    return true;
}

// Neither logs in nor loads the list; the list is read when the clerk turns to its page or
// searches.
void TfrmTilbud::ShowFor(const QString& An_Id, const QString& An_Navn)
{
    anId_ = An_Id;
    anNavn_ = An_Navn;
    show();
}

// The page is switched before resetLineActions(), because that method focuses the scan field only
// when it is visible, and it is visible only on page 1. The other callers that switch pages keep
// the same order.
void TfrmTilbud::FormShow()
{
    TfrmGeneric::FormShow();
    pages->setCurrentIndex(1);
    resetLineActions();
}

// Tabbing into the grid changes no current cell and presses none, so the grid's signals stay
// silent and the focus event has to be caught here.
bool TfrmTilbud::eventFilter(QObject* watched, QEvent* event)
{
    // Entering the grid offers the line actions for its current line.
    if (watched == grid && event->type() == QEvent::FocusIn)
        followCurrentLine();
    return TfrmGeneric::eventFilter(watched, event);
}

// Opens the back office on first use and keeps it for the life of the window. It can raise, so
// callers call it inside their try block. After a failure store_ is still empty and the next call
// tries again. backOffice_ must not be replaced once store_ exists, since the store holds a
// reference to it.
QuoteStore& TfrmTilbud::store()
{
    if (!store_) {
        backOffice_ = services_.backOffice();
        if (!backOffice_)
            throw Exception(
                QStringLiteral("Denne funksjonen kan ikke benyttes, fordi filen Lumora.UDL ikke finnes"));
        store_ = std::make_unique<QuoteStore>(*backOffice_);
    }
    return *store_;
}

void TfrmTilbud::loadList()
{
    // Stopped before the query, so that a failing search reports its error once and not again on
    // each later tick.
    searchTimer_->stop();
    try {
        // The query runs before the grid and listed_ are touched; if it raises, the old rows and
        // their numbers stay and still match.
        const QList<QuoteListRow> rows = store().List(edSok->text(), cbKunEgenAvdeling->isChecked(), avdNr_);
        // Keeps currentCellChanged quiet while grid and listed_ are half filled; the button it
        // would have updated is set at the end instead.
        const QSignalBlocker quiet(gridTilbud);
        gridTilbud->setRowCount(int(rows.size()));
        listed_.clear();
        const QLocale locale;
        for (int row = 0; row < rows.size(); ++row) {
            const QuoteListRow& quote = rows.at(row);
            // Same order as the grid rows, so a row gives its quote number without reading the
            // cell text back.
            listed_.append(quote.Or_Id);
            setRow(gridTilbud, row,
                   {QString::number(quote.Or_Id), locale.toString(quote.Or_Dato.date(), QLocale::ShortFormat),
                    QString::number(quote.Ku_Id), quote.Ku_Navn});
        }
        if (!rows.isEmpty())
            gridTilbud->setCurrentCell(0, 0);
    } catch (const Exception& e) {
        failed(e.message());
    }
    btnVisValgt->setEnabled(gridTilbud->currentRow() >= 0);
}

// Each change of the text sets the count to zero and restarts the interval. A key pressed 1200 ms
// after the last one, with two ticks counted, therefore begins a new wait of three ticks, 1500 ms.
void TfrmTilbud::searchTextChanged()
{
    searchTicks_ = 0;
    searchTimer_->start();
}

// The list follows the search text once typing has rested for a second and a half.
void TfrmTilbud::searchTick()
{
    if (++searchTicks_ >= 3)
        loadList();
}

// quote_ is assigned only when Load() returns, so a failed load leaves the open quote, the
// button's mode and the page as they were.
void TfrmTilbud::showSelected()
{
    const int row = gridTilbud->currentRow();
    if (row < 0 || row >= listed_.size())
        return;
    try {
        quote_ = store().Load(listed_.at(row));
    } catch (const Exception& e) {
        failed(e.message());
        return;
    }
    setNewQuote(false);
    showQuote(0);
    pages->setCurrentIndex(1);
    resetLineActions();
}

// One button with two roles, told apart by writing_: while a new quote is being written it saves,
// otherwise it starts an empty one without a number.
void TfrmTilbud::newOrSave()
{
    if (writing_) {
        save();
        return;
    }
    quote_ = Quote();
    setNewQuote(true);
    showQuote(-1);
    pages->setCurrentIndex(1);
    resetLineActions();
}

// On failure writing_ stays true, so the button still saves and the next press tries the same
// quote again. The redraw at the end brings the new number on screen and keeps the current line.
void TfrmTilbud::save()
{
    try {
        store().Save(quote_, avdNr_, services_.clock.now());
        setNewQuote(false);
    } catch (const Exception& e) {
        failed(e.message());
    }
    showQuote(grid->currentRow());
}

void TfrmTilbud::deleteQuote()
{
    // The page in view decides which quote is meant: the open one on page 1, the selected row on
    // page 0. NoNumber remains when there is neither.
    qint64 number = Quote::NoNumber;
    if (pages->currentIndex() == 1)
        number = quote_.Or_Id;
    else if (const int row = gridTilbud->currentRow(); row >= 0 && row < listed_.size())
        number = listed_.at(row);
    if (!services_.prompter.confirm(QStringLiteral("Slette tilbud"),
                                    QStringLiteral("Vil du slette dette tilbudet?")))
        return;
    try {
        // A quote that was never saved has nothing to delete in the database; only the editor is
        // emptied below.
        if (number != Quote::NoNumber)
            store().Delete(number);
    } catch (const Exception& e) {
        failed(e.message());
        return;
    }
    quote_ = Quote();
    setNewQuote(false);
    showQuote(-1);
    // On page 1 no reload is needed, because turning to the list loads it.
    if (pages->currentIndex() == 0)
        loadList();
}

// The common way in for scanned, typed, searched and batch products. It returns nothing: a line
// was added only if quote_.lines has grown, which is what AddBatchLine() checks. Input that yields
// no product number adds nothing and just brings the focus back to the scan field.
void TfrmTilbud::FindItem(const QString& Va_Id)
{
    const QString number = LabelProductLookup::numberOf(Va_Id);
    if (!number.isEmpty()) {
        try {
            const std::optional<QuoteProductLookup::Product> product =
                QuoteProductLookup::find(services_.shop(), number);
            if (!product) {
                edVa_Id->clear();
                failed(QStringLiteral("Varenummer %1 ble ikke funnet").arg(number));
            } else if (const std::optional<Quantity> quantity = quantityToAdd()) {
                QuoteLine line;
                line.Ol_Va_Id = product->id;
                line.Va_Navn = product->name;
                line.Ol_Pris = product->price;
                // Both prices are kept on the line because giveDiscount() hands both to the
                // discount dialog.
                line.Ol_PrisEksMva = QuoteLine::withoutVat(product->price, product->vatRate);
                line.Ol_Bestilt = *quantity;
                quote_.lines.append(line);
                edVa_Id->clear();
                showQuote(int(quote_.lines.size()) - 1);
            }
        } catch (const Exception& e) {
            failed(e.message());
        }
        // A keyed quantity counts for one product only, whether or not that product was found, so
        // it cannot slip onto the next scan.
        keypadQuantity_ = NoKeyedQuantity;
    }
    pages->setCurrentIndex(1);
    resetLineActions();
}

// Batch mode makes quantityToAdd() answer without a dialog, so FindItem() appends the line with a
// provisional quantity that is replaced here. With 2 lines before and 3 after, the last one is the
// new line; still 2 means the product was not added, and FindItem() has told why.
bool TfrmTilbud::AddBatchLine(const QString& Va_Id, Quantity Ol_Bestilt)
{
    // The batch mode lasts for this line only, so the clerk's own lines are asked for as ever.
    const bool batch = BatchMode;
    BatchMode = true;
    const qsizetype before = quote_.lines.size();
    FindItem(Va_Id);
    BatchMode = batch;
    if (quote_.lines.size() == before)
        return false;
    quote_.lines.last().Ol_Bestilt = Ol_Bestilt;
    // FindItem() has already drawn the line with the provisional quantity, so the row and the
    // total are drawn again.
    showQuote(int(quote_.lines.size()) - 1);
    return true;
}

// The keyed quantity when it is 1 or more, else the one the clerk types; nothing adds no line.
std::optional<Quantity> TfrmTilbud::quantityToAdd()
{
    // In batch mode the value may still be NoKeyedQuantity, which is below 1; the caller
    // overwrites it.
    if (keypadQuantity_ >= Quantity::fromUnits(1) || BatchMode)
        return keypadQuantity_;
    const std::optional<QString> typed =
        services_.askText(QStringLiteral("Antall"), QStringLiteral("Oppgi mottatt antall"), QString());
    if (!typed || typed->trimmed().isEmpty())
        return std::nullopt;
    const std::optional<Quantity> quantity = Quantity::tryParse(*typed);
    if (!quantity) {
        failed(QStringLiteral("Du må oppgi et gyldig antall"));
        return std::nullopt;
    }
    // A negative quantity is dropped without a message, unlike text that cannot be read as a
    // number.
    if (quantity->isNegative())
        return std::nullopt;
    return quantity;
}

// The chosen number takes the same path as a scan, so lookup, quantity question and messages are
// the same.
void TfrmTilbud::actiVaresokExecute()
{
    const std::optional<QString> chosen = services_.productSearch();
    if (!chosen) {
        resetLineActions();
        return;
    }
    edVa_Id->setText(chosen->trimmed());
    FindItem(edVa_Id->text());
}

// The question is skipped in batch mode.
void TfrmTilbud::deleteLine()
{
    const int row = grid->currentRow();
    if (row >= 0 && row < quote_.lines.size() &&
        (BatchMode ||
         services_.prompter.confirm(
             QStringLiteral("Slett varelinje"),
             QStringLiteral("Vil du slette linje med varenummer %1 ?").arg(quote_.lines.at(row).Ol_Va_Id)))) {
        quote_.lines.removeAt(row);
        // The line that moved up becomes current, or the new last one: removing row 2 of 3 gives
        // qMin(2, 1) = 1. Removing the only line gives -1, which means no line.
        showQuote(qMin(row, int(quote_.lines.size()) - 1));
    }
    resetLineActions();
}

void TfrmTilbud::changeQuantity()
{
    const int row = grid->currentRow();
    if (row >= 0 && row < quote_.lines.size()) {
        // A cancelled dialog returns nothing and the quantity stays.
        if (const std::optional<Quantity> quantity =
                services_.changeQuantity(quote_.lines.at(row).Ol_Bestilt))
            quote_.lines[row].Ol_Bestilt = *quantity;
        showQuote(row);
    }
    resetLineActions();
}

void TfrmTilbud::giveDiscount()
{
    const int row = grid->currentRow();
    if (row >= 0 && row < quote_.lines.size()) {
        // This reference is for the dialog's arguments only. The writable access below may detach
        // the list and move its lines, so it must not be used after that.
        const QuoteLine& line = quote_.lines.at(row);
        if (const std::optional<QuoteDiscount> chosen =
                services_.discount(line.Ol_Pris, line.Ol_Rabatt, line.Ol_PrisEksMva, quote_.TilbudTotal())) {
            // With row 1 of 3 chosen, only index 1 changes; with allLines set, all three get the
            // discount and lose any they had before.
            for (int i = 0; i < quote_.lines.size(); ++i)
                if (chosen->allLines || i == row)
                    quote_.lines[i].Ol_Rabatt = chosen->discount;
        }
        showQuote(row);
    }
    resetLineActions();
}

// Cancelling the search leaves the quote's customer untouched.
void TfrmTilbud::chooseCustomer()
{
    try {
        const std::optional<QuoteCustomer> chosen = services_.customerSearch();
        if (!chosen)
            return;
        quote_.Or_Ku_Id = chosen->id;
        // The cash customer keeps the name typed for it in the search.
        if (chosen->id == 1 && chosen->typedName && !chosen->name.trimmed().isEmpty()) {
            quote_.Or_Ku_Navn = chosen->name.trimmed();
        } else {
            // Other customers get the name the shop's own database has for the id. Customer 1 also
            // comes here when no name was typed for it or the name is blank.
            const QString shopName =
                services_.shop()
                    .query(QStringLiteral("SELECT KU_NAVN FROM KUNDE WHERE KU_ID = ?"), {chosen->id})
                    .first(QStringLiteral("KU_NAVN"))
                    .toString()
                    .trimmed();
            // A back-office customer the shop has not got keeps the name the search showed.
            quote_.Or_Ku_Navn = shopName.isEmpty() ? chosen->name.trimmed() : shopName;
        }
    } catch (const Exception& e) {
        failed(e.message());
    }
    showQuote(grid->currentRow());
}

// Prints quote_ as it stands in memory, so it need not be saved first. Without any form in the
// "Quote" folder the built-in layout is previewed, with the logo named in the ini file; otherwise
// the chooser takes over.
void TfrmTilbud::print()
{
    try {
        const std::unique_ptr<TfrmFormularUtskriftDlg> chooser = services_.chooser(this);
        chooser->SetFormFolder(QStringLiteral("Quote"));
        if (chooser->FormCount() == 0) {
            const QString logo = services_.ini.ReadString(QStringLiteral("General"),
                                                          QStringLiteral("QuotationLogoFileName"), QString());
            services_.preview(TfrmTilbudQR(services_.shop(), logo).Build(quote_));
            return;
        }
        // The tables are filled and the selection set before the chooser runs with them.
        QuotePrintTables::fill(services_.shop(), quote_);
        chooser->Utvalg = QuotePrintTables::selection();
        chooser->ExecuteQuote();
    } catch (const Exception& e) {
        failed(e.message());
    }
}

// Moves the selection, not the line: the order in quote_.lines stays the same. A step past either
// end, such as -1 from row 0, is ignored. The focus goes back to the grid, whose focus event
// switches the line buttons on.
void TfrmTilbud::move(int step)
{
    const int row = grid->currentRow() + step;
    if (row >= 0 && row < quote_.lines.size())
        grid->setCurrentCell(row, 0);
    grid->setFocus();
}

// Redraws the whole quote page from quote_ and makes the given line current. A value out of range,
// such as -1, sets no current line and leaves the grid's own choice.
void TfrmTilbud::showQuote(int current)
{
    const QLocale locale;
    lblKunde->setText(quote_.Or_Ku_Id > 0
                          ? QStringLiteral("%1 %2").arg(quote_.Or_Ku_Id).arg(quote_.Or_Ku_Navn)
                          : QString());
    lblTilbudsnr->setText(quote_.Or_Id == Quote::NoNumber ? QString() : QString::number(quote_.Or_Id));
    lblTotal->setText(quote_.TilbudTotal().toString(locale, 2));
    // With the signals blocked, followCurrentLine() does not run during the redraw. The delete,
    // quantity and discount buttons therefore keep their state, and the up and down buttons are
    // set below.
    const QSignalBlocker quiet(grid);
    grid->setRowCount(int(quote_.lines.size()));
    for (int row = 0; row < quote_.lines.size(); ++row) {
        const QuoteLine& line = quote_.lines.at(row);
        setRow(grid, row,
               {line.Ol_Va_Id, line.Va_Navn, line.Ol_Bestilt.toString(locale, 2),
                line.Ol_Pris.toString(locale, 2), line.Ol_Rabatt.toString(locale, 2),
                line.Ol_Linjesum().toString(locale, 2)});
    }
    if (current >= 0 && current < quote_.lines.size())
        grid->setCurrentCell(current, 0);
    const int row = grid->currentRow();
    // With 3 lines, row 0 allows only down, row 2 only up and row 1 both; with no current row both
    // are off.
    btnOpp->setEnabled(row > 0);
    btnNed->setEnabled(row >= 0 && row < quote_.lines.size() - 1);
}

// Counterpart of resetLineActions(), run when the grid is entered, pressed or gets another current
// cell. The row is checked against quote_.lines, since the grid can be empty and then gives -1.
void TfrmTilbud::followCurrentLine()
{
    const int row = grid->currentRow();
    const bool hasLine = row >= 0 && row < quote_.lines.size();
    btnSlettLinje->setEnabled(hasLine);
    btnEndreAntall->setEnabled(hasLine);
    btnRabatt->setEnabled(hasLine);
    btnOpp->setEnabled(row > 0);
    btnNed->setEnabled(hasLine && row < quote_.lines.size() - 1);
}

// Each line action is taken for the line chosen just before it.
void TfrmTilbud::resetLineActions()
{
    // The grid may still have a current row, but the clerk must enter or press the grid again
    // before the next action on a line.
    btnSlettLinje->setEnabled(false);
    btnEndreAntall->setEnabled(false);
    btnRabatt->setEnabled(false);
    // On the list page the scan field is hidden, and the focus is left where it is.
    if (edVa_Id->isVisible())
        edVa_Id->setFocus();
}

// The flag and the caption change together, so the button's text always matches what newOrSave()
// will do.
void TfrmTilbud::setNewQuote(bool writing)
{
    writing_ = writing;
    btnNyttTilbud->setText(writing ? QStringLiteral("Lagre") : QStringLiteral("Nytt tilbud"));
}

void TfrmTilbud::failed(const QString& message)
{
    services_.prompter.showMessage(message, TMsgDlgType::mtError);
}

#include "moc_Tilbud.cpp"
