/*
 * Runs the window where a clerk builds a list of products with label quantities and optional
 * override prices, prints it, and exchanges files with a handheld terminal. The list in lines_ is
 * the master and the grid only a copy of it: scans, the product search, back office offers and
 * terminal data change lines_ first and then call showLines, which redraws the grid and sets the
 * line buttons. Execute must log an employee in before the window shows. Printing copies the
 * labels into the shop database and hands the selection to a template chooser. The two terminal
 * transfers run on the user interface thread and pump events, so they lock controls first and
 * restore them through scope guards.
 */
#include "reports/FormularUtskrift.h"

#include "frame/Clock.h"
#include "frame/config/IniAccess.h"
#include "frame/db/Connection.h"
#include "frame/Exception.h"
#include "frame/Prompter.h"
#include "frame/sidewindows/HaandTerminalDlg.h"
#include "frame/sidewindows/HandheldConnection.h"
#include "frame/sidewindows/HandheldLink.h"
#include "reports/FormularUtskriftDlg.h"
#include "reports/LabelProductLookup.h"
#include "reports/VareUtvalgFraLumoraDlg.h"
#include "stock/handheld/HandheldDataFetch.h"
#include "stock/handheld/HandheldProductFileBuilder.h"
#include "stock/handheld/HandheldProductLookup.h"
#include "stock/handheld/HandheldProductRegister.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Used both to show and to read numbers, so a quantity offered as "2,50" in a dialog is read back
// as 2.5.
const QLocale Norwegian(QLocale::NorwegianBokmal, QLocale::Norway);
const QString ceDevice = QStringLiteral("CEDevice");
// Name of the local copy of the terminal's scans, placed in the program folder by file().
const QString labelDataFile = QStringLiteral("terminaldata_etikett.txt");

// Reading scans and writing the product file both take their code page from here, so text is coded
// the same way in both directions. Without a setting the default name is used.
HandheldCodePage codePageOf(const IniAccess& ini)
{
    return HandheldCodePage(
        ini.ReadString(ceDevice, QStringLiteral("CodePage"), HandheldCodePage::defaultName()));
}

// Reads a number with a decimal comma or a decimal point. "2,5" is read by the Norwegian locale;
// "2.5" fails there and is read by the plain conversion, and both give 2.5. Blank or other text
// gives nothing, so callers can tell bad input from a real 0.
std::optional<double> numberOf(const QString& text)
{
    bool ok = false;
    const double value = Norwegian.toDouble(text.trimmed(), &ok);
    if (ok)
        return value;
    const double plain = text.trimmed().toDouble(&ok);
    return ok ? std::optional<double>(plain) : std::nullopt;
}

} // namespace

// The window deletes itself once it is closed, so whoever creates it must not use the pointer
// after that. Signals are connected before FormCreate and the first showLines, and the terminal
// buttons stay off until a link reports a connection.
TfrmFormularUtskrift::TfrmFormularUtskrift(LabelWindowServices services, QWidget* parent)
    : TfrmGeneric(parent)
    , services_(std::move(services))
{
    setObjectName(QStringLiteral("frmFormularUtskrift"));
    setWindowTitle(QStringLiteral("Utskrift av etiketter, plakater og lignende"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    edVa_Id = new QLineEdit(this);
    const auto button = [this](const QString& text) { return new QPushButton(text, this); };
    btnAntall = button(QStringLiteral("Antall"));
    btnNyLinje = button(QStringLiteral("Ny linje"));
    btnSlettLinje = button(QStringLiteral("Slett linje"));
    btnUtskrift = button(QStringLiteral("Utskrift"));
    btnLesTerminal = button(QStringLiteral("Les terminal"));
    btnEndreAntall = button(QStringLiteral("Endre antall"));
    btnEndrePris = button(QStringLiteral("Endre pris"));
    btnOppdaterTerminal = button(QStringLiteral("Oppdater terminal med varer"));
    btnOpp = button(QStringLiteral("Opp"));
    btnNed = button(QStringLiteral("Ned"));
    btnTilbake = button(QStringLiteral("Tilbake"));
    btnVelgVarer = button(QStringLiteral("Velg varer"));
    // The offer selection needs the back office, so its button is hidden where there is none.
    btnVelgVarer->setVisible(services_.hasBackOffice);
    grid = new QTableWidget(0, 4, this);
    grid->setHorizontalHeaderLabels({QStringLiteral("Varenummer"), QStringLiteral("Navn"),
                                     QStringLiteral("Antall"), QStringLiteral("Overstyr pris")});
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->horizontalHeader()->setStretchLastSection(true);
    StatusBar = new QStatusBar(this);
    pnlMessage = new QLabel(this);
    pnlMessage->setObjectName(QStringLiteral("pnlMessage"));
    pnlConnection = new QLabel(QStringLiteral("Ikke tilkoblet"), this);
    pnlConnection->setObjectName(QStringLiteral("pnlConnection"));
    StatusBar->addWidget(pnlMessage, 1);
    StatusBar->addPermanentWidget(pnlConnection);

    auto* entry = new QHBoxLayout;
    entry->addWidget(new QLabel(QStringLiteral("Scan eller tast"), this));
    entry->addWidget(edVa_Id, 1);
    entry->addWidget(btnAntall);
    auto* side = new QVBoxLayout;
    for (QPushButton* b : {btnNyLinje, btnVelgVarer, btnSlettLinje, btnEndreAntall, btnEndrePris, btnOpp,
                           btnNed, btnUtskrift, btnLesTerminal, btnOppdaterTerminal, btnTilbake})
        side->addWidget(b);
    side->addStretch();
    auto* body = new QHBoxLayout;
    body->addWidget(grid, 1);
    body->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(entry);
    layout->addLayout(body);
    layout->addWidget(StatusBar);

    connect(edVa_Id, &QLineEdit::returnPressed, this, [this] { FindItem(edVa_Id->text()); });
    // Turns the typed number into the quantity of the next scan: type 5, press this button, scan,
    // and 5 labels are added. Text that is no number leaves an earlier quantity in place; the
    // entry is emptied either way, ready for the product number.
    connect(btnAntall, &QPushButton::clicked, this, [this] {
        if (const std::optional<double> typed = numberOf(edVa_Id->text()))
            keypadQuantity_ = *typed;
        edVa_Id->clear();
    });
    connect(btnNyLinje, &QPushButton::clicked, this, [this] { actiVaresokExecute(); });
    connect(btnSlettLinje, &QPushButton::clicked, this, [this] { actiDeleteExecute(); });
    connect(btnEndreAntall, &QPushButton::clicked, this, [this] { changeQuantity(); });
    connect(btnEndrePris, &QPushButton::clicked, this, [this] { changePrice(); });
    connect(btnOpp, &QPushButton::clicked, this, [this] { move(-1); });
    connect(btnNed, &QPushButton::clicked, this, [this] { move(1); });
    connect(btnVelgVarer, &QPushButton::clicked, this, [this] { actiHentVarerFraUtvalgExecute(); });
    connect(btnUtskrift, &QPushButton::clicked, this, [this] { actiPrintExecute(); });
    connect(btnLesTerminal, &QPushButton::clicked, this, [this] { actiReadTerminalExecute(); });
    connect(btnOppdaterTerminal, &QPushButton::clicked, this, [this] { sendProducts(true); });
    connect(btnTilbake, &QPushButton::clicked, this, &QWidget::close);
    // Moving to another row must update the up, down and line buttons. showLines blocks the grid's
    // signals while it works, so this does not call itself again.
    connect(grid, &QTableWidget::currentCellChanged, this, [this] { showLines(grid->currentRow()); });
    FormCreate();
    showLines(-1);
    Convert9DigitsToEan13_ = services_.ini.ReadBool(ceDevice, QStringLiteral("Convert9DigitsToEan13"), false);
    btnLesTerminal->setEnabled(false);
    btnOppdaterTerminal->setEnabled(false);
    if (services_.handheldLink) {
        // The link may call this after the window has been deleted; the guarded pointer is null by
        // then and the handler returns.
        services_.handheldLink->SetOnActiveSyncEvent(
            [self = QPointer<TfrmFormularUtskrift>(this)](int, quint32) {
                if (!self)
                    return;
                self->applyConnection();
                // A window still waiting for its login is not visible, and no register is sent on
                // its behalf. Execute makes up for that once the window is shown.
                if (self->connected_ && self->isVisible())
                    self->sendProductsWhenDue();
            });
        // The link may have connected before this window existed, and then no event comes to tell
        // about it.
        applyConnection();
    }
}

// Can be called again on a window that is already open. The first employee to log in owns the
// list; a login by another one is refused with a message, and the window and its lines stay as
// they are.
bool TfrmFormularUtskrift::Execute(const QString& An_Id)
{
    const int level =
        services_.ini.ReadInteger(QStringLiteral("Security"), QStringLiteral("LabelPrintLevel"), 0);
    const std::optional<std::pair<QString, QString>> employee = services_.login(level, An_Id);
    if (!employee) {
        // Goes through closeEvent, so a window that holds lines asks before it closes here too.
        close();
        return false;
    }
    // anId_ is empty until the first login succeeds, so the comparison only applies to later
    // calls.
    if (!anId_.isEmpty() && employee->first != anId_) {
        services_.prompter.showMessage(QStringLiteral("Denne funksjonen krever et høyere adgangsnivå"),
                                       TMsgDlgType::mtError);
        return false;
    }
    anId_ = employee->first;
    anNavn_ = employee->second;
    show();
    raise();
    activateWindow();
    // Covers a terminal that connected before the window was visible, when the link's handler sent
    // nothing.
    if (connected_)
        sendProductsWhenDue();
    return true;
}

// Adds one scanned, typed or searched product to the list. The product is looked up before the
// quantity is settled, so the clerk is not asked about an unknown number. The entry is emptied
// when the product is added or not found; after a cancelled quantity or a database error its text
// stays, so it can be tried again.
void TfrmFormularUtskrift::FindItem(const QString& Va_Id)
{
    const QString number = LabelProductLookup::numberOf(Va_Id);
    if (!number.isEmpty()) {
        try {
            const std::optional<LabelProductLookup::Product> product =
                LabelProductLookup::find(services_.shop(), number);
            if (!product) {
                edVa_Id->clear();
                services_.prompter.showMessage(QStringLiteral("Varenummer %1 ble ikke funnet").arg(number),
                                               TMsgDlgType::mtInformation);
            } else if (const std::optional<double> quantity = quantityToAdd()) {
                // A product has one line, found by its id without regard to case: scanning 2 and
                // later 3 of the same product gives one line of 5. Without a match row ends at the
                // old list size, say 3 in a list of three, which is also the index of the line
                // appended below.
                int row = 0;
                while (row < lines_.size() &&
                       lines_.at(row).label.productId.compare(product->id, Qt::CaseInsensitive) != 0)
                    ++row;
                if (row < lines_.size())
                    lines_[row].label.quantity += *quantity;
                else
                    lines_.append(Line{LabelLine{product->id, *quantity, std::nullopt}, product->name});
                edVa_Id->clear();
                showLines(int(row));
            }
        } catch (const Exception& e) {
            services_.prompter.showMessage(e.message(), TMsgDlgType::mtError);
        }
    }
    // The keypad quantity counts for one scan only. It is dropped after a failed or cancelled one
    // as well, so it cannot end up on the next product.
    keypadQuantity_ = 0;
    resetLineButtons();
}

// The keypad's quantity when it is at least 1, else the one the clerk types; nothing ends the scan.
std::optional<double> TfrmFormularUtskrift::quantityToAdd()
{
    // 0 means that no quantity was entered. A fraction below 1, such as 0.5, is also passed over,
    // and the clerk is asked instead.
    if (keypadQuantity_ >= 1)
        return keypadQuantity_;
    const std::optional<QString> typed =
        services_.askText(QStringLiteral("Oppgi mottatt antall"), QStringLiteral("Antall"), QString());
    if (!typed || typed->trimmed().isEmpty())
        return std::nullopt;
    const std::optional<double> quantity = numberOf(*typed);
    if (!quantity) {
        services_.prompter.showMessage(QStringLiteral("Du må oppgi et gyldig antall"), TMsgDlgType::mtError);
        return std::nullopt;
    }
    // A negative number ends the scan without a message, while 0 is accepted and adds a line with
    // no labels or leaves an existing quantity unchanged.
    if (*quantity < 0)
        return std::nullopt;
    return quantity;
}

// The chosen number is put in the entry and then handled like a scan, so quantity, merging and
// messages follow the same path in FindItem.
void TfrmFormularUtskrift::actiVaresokExecute()
{
    const std::optional<QString> chosen = services_.productSearch();
    if (!chosen) {
        resetLineButtons();
        return;
    }
    edVa_Id->setText(chosen->trimmed());
    edVa_Id->setFocus();
    FindItem(edVa_Id->text());
}

void TfrmFormularUtskrift::actiDeleteExecute()
{
    // The grid has no current row when the list is empty, so the row is checked before it is used
    // as an index into lines_.
    const int row = grid->currentRow();
    if (row < 0 || row >= lines_.size())
        return;
    if (services_.prompter.confirm(
            QStringLiteral("Slett varelinje"),
            QStringLiteral("Vil du slette linje med varenummer %1 ?").arg(lines_.at(row).label.productId))) {
        lines_.removeAt(row);
        // Keeps the selection at the same place, or on the new last line. Deleting row 2 of three
        // lines leaves two, and min(2, 1) selects row 1; deleting the only line gives -1, which
        // selects nothing.
        showLines(qMin(row, int(lines_.size()) - 1));
    }
    resetLineButtons();
}

// Unlike a scan, the number typed here replaces the line's quantity instead of adding to it.
// Cancelling or typing something unreadable keeps the old one.
void TfrmFormularUtskrift::changeQuantity()
{
    const int row = grid->currentRow();
    if (row < 0 || row >= lines_.size())
        return;
    const std::optional<QString> typed =
        services_.askText(QStringLiteral("Endre antall"), QStringLiteral("Antall"),
                          Norwegian.toString(lines_.at(row).label.quantity, 'f', 2));
    if (typed) {
        if (const std::optional<double> quantity = numberOf(*typed))
            lines_[row].label.quantity = *quantity;
        else
            services_.prompter.showMessage(QStringLiteral("Du må oppgi et gyldig antall"),
                                           TMsgDlgType::mtError);
    }
    showLines(row);
    resetLineButtons();
}

// Sets or removes the override price of the current line. The dialog starts empty when the line
// has no override, and a cancelled or unreadable entry changes nothing.
void TfrmFormularUtskrift::changePrice()
{
    const int row = grid->currentRow();
    if (row < 0 || row >= lines_.size())
        return;
    const std::optional<Money>& price = lines_.at(row).label.price;
    const std::optional<QString> typed = services_.askText(
        QStringLiteral("Endre pris"), QStringLiteral("Pris"), price ? price->toString(Norwegian) : QString());
    if (typed) {
        // A price of zero is stored as no override at all, so typing 0 is the way to remove one.
        if (const std::optional<Money> entered = Money::tryParse(*typed, Norwegian))
            lines_[row].label.price = entered->isZero() ? std::nullopt : std::optional<Money>(*entered);
        else
            services_.prompter.showMessage(QStringLiteral("Du må oppgi en gyldig pris"),
                                           TMsgDlgType::mtError);
    }
    showLines(row);
    resetLineButtons();
}

// Moves the selection, not the line: the order of lines_ is unchanged. A step past either end does
// nothing. The new current cell raises the grid's signal, and that updates the buttons.
void TfrmFormularUtskrift::move(int step)
{
    const int row = grid->currentRow() + step;
    if (row >= 0 && row < lines_.size())
        grid->setCurrentCell(row, 0);
    grid->setFocus();
}

// The shop's label table has to be filled before the chooser runs, because the chooser gets only a
// selection on that table and not the lines themselves. Lines stay in the window afterwards, so
// they can be printed again with another template.
void TfrmFormularUtskrift::actiPrintExecute()
{
    try {
        const std::unique_ptr<TfrmFormularUtskriftDlg> chooser = services_.chooser(this);
        chooser->SetFormFolder(QStringLiteral("Label"));
        QList<LabelLine> labels;
        for (const Line& line : std::as_const(lines_))
            labels.append(line.label);
        LabelTable::fill(services_.shop(), labels);
        // Without a name the chooser is left with no printer selected, as it starts.
        if (!PrinterName.isEmpty())
            chooser->SetPrinterName(PrinterName);
        chooser->Utvalg = LabelTable::selection();
        chooser->ExecuteLabels();
    } catch (const Exception& e) {
        services_.prompter.showMessage(e.message(), TMsgDlgType::mtError);
    }
}

// Replaces the whole list with the lines of a back office offer. The offer dialog needs the shop's
// own department number, which is read from the shop database first.
void TfrmFormularUtskrift::actiHentVarerFraUtvalgExecute()
{
    try {
        const std::unique_ptr<db::Connection> backOffice = services_.backOffice();
        if (!backOffice)
            return;
        const QString avdNr = services_.shop()
                                  .query(QStringLiteral("SELECT IN_AVDNR FROM INNSTILLINGER"))
                                  .first(QStringLiteral("IN_AVDNR"))
                                  .toString()
                                  .trimmed();
        TfrmVareUtvalgFraLumoraDlg offer(*backOffice, avdNr, services_.prompter, this);
        if (!offer.Execute())
            return;
        // The old list is cleared only after the offer is accepted, so cancelling or a failing
        // connection leaves it intact. Each product starts with one label and the offer's price as
        // override.
        lines_.clear();
        for (const TfrmVareUtvalgFraLumoraDlg::OfferLine& line : offer.Lines())
            lines_.append(Line{LabelLine{line.productId, 1, line.price}, line.name});
        showLines(0);
    } catch (const Exception& e) {
        services_.prompter.showMessage(e.message(), TMsgDlgType::mtError);
    }
}

// Redraws the grid from lines_ and selects the given row. A row outside the list, such as -1,
// leaves the selection to the grid. Call it after each change of lines_, since the row numbers of
// the grid are used directly as indexes into the list.
void TfrmFormularUtskrift::showLines(int current)
{
    // Without this, resizing and selecting would raise currentCellChanged, which is connected to
    // this very method.
    const QSignalBlocker quiet(grid);
    grid->setRowCount(int(lines_.size()));
    for (int row = 0; row < lines_.size(); ++row) {
        const Line& line = lines_.at(row);
        const QStringList cells{line.label.productId, line.name,
                                Norwegian.toString(line.label.quantity, 'f', 2),
                                line.label.price ? line.label.price->toString(Norwegian) : QString()};
        for (int column = 0; column < cells.size(); ++column)
            grid->setItem(row, column, new QTableWidgetItem(cells.at(column)));
    }
    if (current >= 0 && current < lines_.size())
        grid->setCurrentCell(current, 0);
    // Read back from the grid because the requested row may have been out of range.
    const int row = grid->currentRow();
    const bool hasLine = row >= 0 && row < lines_.size();
    btnSlettLinje->setEnabled(hasLine);
    btnEndreAntall->setEnabled(hasLine);
    btnEndrePris->setEnabled(hasLine);
    // In a list of three, row 0 allows only down, row 1 both and row 2 only up.
    btnOpp->setEnabled(lines_.size() > 1 && row > 0);
    btnNed->setEnabled(lines_.size() >= 2 && row < lines_.size() - 1);
}

// Changes no button: it gives the focus back to the entry, so that the next scan lands there and
// not in the grid. A hidden entry is left alone.
void TfrmFormularUtskrift::resetLineButtons()
{
    if (edVa_Id->isVisible())
        edVa_Id->setFocus();
}

QString TfrmFormularUtskrift::file(const QString& name) const
{
    return QDir(services_.programFolder).filePath(name);
}

void TfrmFormularUtskrift::status(const QString& text)
{
    pnlMessage->setText(text);
}

bool TfrmFormularUtskrift::handheldEnabled() const
{
    return services_.ini.ReadBool(ceDevice, QStringLiteral("Enabled"), false);
}

// Brings the buttons and the connection panel in line with the link as it is now. Both transfers
// end with this call instead of simply enabling their buttons, since the terminal may have been
// disconnected meanwhile. The buttons also need the "Enabled" setting; the panel shows the
// connection regardless.
void TfrmFormularUtskrift::applyConnection()
{
    connected_ = services_.handheldLink && services_.handheldLink->Connected();
    btnLesTerminal->setEnabled(connected_ && handheldEnabled());
    btnOppdaterTerminal->setEnabled(connected_ && handheldEnabled());
    pnlConnection->setText(
        connected_ ? QStringLiteral("Koblet til %1").arg(services_.handheldLink->ConnectedIpAddress())
                   : QStringLiteral("Ikke tilkoblet"));
}

// "CEDevice"/"AutoUpdateProducts" is a moment in days since 30 December 1899: from then on the register goes
// to a connected handheld by itself; below 0 never.
void TfrmFormularUtskrift::sendProductsWhenDue()
{
    // The setting is not changed after a transfer, so once the moment has passed each later
    // connection sends the register again.
    const double from = services_.ini.ReadFloat(ceDevice, QStringLiteral("AutoUpdateProducts"), -1);
    if (from < 0 || !services_.clock)
        return;
    const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0));
    // Milliseconds divided by the length of a day: 36 hours after the epoch is 129600000 /
    // 86400000 = 1.5, with the time of day in the fraction.
    const double now = double(epoch.msecsTo(services_.clock->now())) / (24.0 * 60 * 60 * 1000);
    if (from <= now)
        sendProducts(false);
}

// Fetches the terminal's scans and merges them into the list, in two stages that fail differently:
// a failed connection gives a message box and a status text, a failed fetch only a status text.
void TfrmFormularUtskrift::actiReadTerminalExecute()
{
    if (!services_.handheld || !services_.clock)
        return;
    // The calls to processEvents below let clicks and scans through, so a second read or a change
    // to the list must be shut out before the first of them.
    btnLesTerminal->setEnabled(false);
    grid->setEnabled(false);
    edVa_Id->setEnabled(false);
    TfrmHaandTerminalDlg progressWindow(this);
    progressWindow.show();
    // Runs on each way out, including the early return after a failed connection. It is declared
    // after the progress window and therefore runs before that window is destroyed.
    const auto done = qScopeGuard([this] {
        grid->setEnabled(true);
        edVa_Id->setEnabled(true);
        applyConnection();
    });
    std::unique_ptr<IHandheldConnection> connection = services_.handheld->Create();
    status(QStringLiteral("Kobler til terminalen..."));
    QApplication::processEvents();
    try {
        connection->Connect();
    } catch (const Exception& error) {
        status(QStringLiteral("Klarte ikke koble til terminalen"));
        services_.prompter.showMessage(error.message(), TMsgDlgType::mtError);
        return;
    }
    status(QStringLiteral("Kopierer data fra terminalen..."));
    QApplication::processEvents();
    // Used for both reading and merging. Events are pumped at each step because the work blocks
    // this thread, and the texts and the bar would otherwise not be repainted.
    const auto showProgress = [this, &progressWindow](const QString& text, int percent) {
        status(text);
        progressWindow.lblProgress->setText(text);
        progressWindow.pbMain->setValue(percent);
        QApplication::processEvents();
    };
    try {
        // The fetch gets the remote file, its local copy and the backup folder, together with a
        // reader that knows the code page and whether 9 digit numbers are to be converted.
        HandheldDataFetch fetch(*connection,
                                HandheldDataReader(codePageOf(services_.ini), Convert9DigitsToEan13_),
                                {services_.ini.ReadString(ceDevice, QStringLiteral("RemoteDataFileName"),
                                                          QStringLiteral("\\My Documents\\data.txt")),
                                 file(labelDataFile), file(QStringLiteral("TerminalBackup"))},
                                *services_.clock);
        const qsizetype count = fetch.Fetch(
            [&](const QList<HandheldDataReader::Line>& read) {
                // Every scan is looked up before the list changes, so a failing lookup merges nothing.
                HandheldProductLookup lookup(services_.shop());
                QList<LabelHandheldEntry> entries;
                for (const HandheldDataReader::Line& line : read) {
                    const std::optional<HandheldProductLookup::Product> product =
                        lookup.Find(line.Terminal_Va_Id);
                    // A number without a product is passed on too, with empty id and name, so the
                    // merge receives each scan and decides what becomes of it.
                    entries.append({line.Terminal_Va_Id, product ? product->Va_Id : QString(),
                                    product ? product->Va_Navn : QString(), line.Antall.toDouble()});
                }
                LabelHandheldMerge::Merge(lines_, entries, [&](int percent) {
                    showProgress(QStringLiteral("Oppdaterer (%1 prosent fullført)").arg(percent), percent);
                });
                // Reached only after the merge has gone through; a failing lookup leaves this file
                // in place.
                QFile::remove(file(QStringLiteral("terminaldata_etikett_edited.txt")));
                showLines(int(lines_.size()) - 1);
            },
            [this](const QString& text) {
                services_.prompter.showMessage(text, TMsgDlgType::mtConfirmation);
            },
            [&](int percent) {
                showProgress(QStringLiteral("Leser data fra fil (%1 prosent fullført)").arg(percent),
                             percent);
            });
        status(QStringLiteral("Fullført innlesing fra fil"));
        status(QStringLiteral("Data hentet fra terminalen (%1 linjer)").arg(count));
    } catch (const Exception&) {
        status(QStringLiteral("Klarte ikke å hente data fra terminalen"));
    }
}

// Builds a product file from the shop's register and copies it to the terminal. The steps are
// connect, build, copy, and a failure ends the run there: an unreachable terminal costs no
// database work, and a failed build leaves the terminal's file untouched.
void TfrmFormularUtskrift::sendProducts(bool ask)
{
    if (!services_.handheld)
        return;
    // Asked before anything is locked, so declining needs no clean-up.
    if (ask && !services_.prompter.confirm(QStringLiteral("Overføre varer"),
                                           QStringLiteral("Vil du oppdatere vareregisteret i terminalen?")))
        return;
    btnOppdaterTerminal->setEnabled(false);
    const QList<QPushButton*> panel{btnNyLinje,   btnVelgVarer, btnSlettLinje,  btnEndreAntall,
                                    btnEndrePris, btnUtskrift,  btnLesTerminal, btnTilbake};
    // The states are remembered in the order of the panel, because some buttons, such as those for
    // the current line, may already have been disabled and must not come back enabled.
    QList<bool> wasEnabled;
    for (QPushButton* b : panel) {
        wasEnabled.append(b->isEnabled());
        b->setEnabled(false);
    }
    TfrmHaandTerminalDlg progressWindow(this);
    progressWindow.show();
    // The order matters: the loop puts back the old state of the read button, and applyConnection
    // then corrects it if the terminal has disconnected during the transfer.
    const auto done = qScopeGuard([&] {
        for (qsizetype i = 0; i < panel.size(); ++i)
            panel.at(i)->setEnabled(wasEnabled.at(i));
        applyConnection();
    });
    std::unique_ptr<IHandheldConnection> connection = services_.handheld->Create();
    QApplication::processEvents();
    try {
        connection->Connect();
    } catch (const Exception& error) {
        status(QStringLiteral("Klarte ikke koble til terminalen"));
        services_.prompter.showMessage(error.message(), TMsgDlgType::mtError);
        return;
    }
    const QString local = file(QStringLiteral("vare.txt"));
    try {
        status(QStringLiteral("Henter data..."));
        // The label window sends every alias number.
        const QList<HandheldProductFileBuilder::Product> products =
            HandheldProductRegister(services_.shop()).Products(0);
        progressWindow.pbMain->setRange(0, 100);
        progressWindow.Label1->setText(QStringLiteral("Overfører til terminalen..."));
        const QStringList lines =
            HandheldProductFileBuilder::Lines(products, Convert9DigitsToEan13_, [&](int percent) {
                const QString text = QStringLiteral("Lager lokal fil (%1 prosent fullført)").arg(percent);
                status(text);
                progressWindow.lblProgress->setText(text);
                progressWindow.pbMain->setValue(percent);
                QApplication::processEvents();
            });
        // The conversion flag and the code page are the same settings as those used when scans are
        // read back.
        HandheldProductFileBuilder::Write(local, lines, codePageOf(services_.ini));
        status(QStringLiteral("Lokal fil klar"));
    } catch (const Exception& error) {
        services_.prompter.showMessage(error.message(), TMsgDlgType::mtError);
        return;
    }
    try {
        status(QStringLiteral("Kopierer vareregister til terminalen..."));
        QApplication::processEvents();
        connection->CopyFileToTerminal(local,
                                       services_.ini.ReadString(ceDevice,
                                                                QStringLiteral("RemoteVareFileName"),
                                                                QStringLiteral("\\My Documents\\vare.txt")),
                                       [this](qint64 sent, qint64 total) {
                                           // 512 of 2048 bytes gives 51200 / 2048 = 25 percent. An
                                           // empty file counts as fully copied, which avoids a
                                           // division by zero.
                                           status(QStringLiteral("%1 prosent kopiert til terminal...")
                                                      .arg(total > 0 ? sent * 100 / total : 100));
                                           QApplication::processEvents();
                                       });
        status(QStringLiteral("Vareregisteret er kopiert til terminalen..."));
    } catch (const Exception& error) {
        status(QStringLiteral("Klarte ikke å kopiere vareregisteret til terminalen..."));
        services_.prompter.showMessage(error.message(), TMsgDlgType::mtError);
    }
}

// The lines exist only in this window, so closing asks first when there are some. Declining
// ignores the event and leaves both the window and its link handler working.
void TfrmFormularUtskrift::closeEvent(QCloseEvent* event)
{
    if (!lines_.isEmpty() &&
        !services_.prompter.confirm(QStringLiteral("Bekreft"),
                                    QStringLiteral("Vil du lukke vinduet (dataene slettes)?"))) {
        event->ignore();
        return;
    }
    // Here and not at the end of the window's life: freed with the main window, it would reach a link that is
    // gone already; its handler finds the window gone.
    if (services_.handheldLink)
        services_.handheldLink->SetOnActiveSyncEvent({});
    TfrmGeneric::closeEvent(event);
}

#include "moc_FormularUtskrift.cpp"
