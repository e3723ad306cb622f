/*
 * Runs the handheld workbench around one list, lines_, which the grid mirrors row for row. The
 * list is filled from local files when the window opens or from the handheld by a fetch, and the
 * edit methods change it, set changed_ and redraw through showLines. Leaving goes through back,
 * which can save the corrections, or through use, which hands the lines on and then clears both
 * list and files. Sending products is a separate path that leaves the list alone. Long operations
 * run on the window's own thread and call processEvents to keep it painted, so buttons must be
 * disabled against a second start.
 */
#include "stock/handheld/TfrmHaandTerminal.h"

#include "frame/Clock.h"
#include "frame/config/IniAccess.h"
#include "frame/Exception.h"
#include "frame/Prompter.h"
#include "frame/sidewindows/HaandTerminalDlg.h"
#include "frame/sidewindows/HandheldConnection.h"
#include "frame/sidewindows/HandheldLink.h"
#include "stock/handheld/HandheldDataFetch.h"
#include "stock/handheld/HandheldExternalCopy.h"
#include "stock/handheld/HandheldProductFileBuilder.h"
#include "stock/handheld/HandheldProductLookup.h"
#include "stock/handheld/HandheldProductRegister.h"
#include "stock/handheld/TfrmHaandTerminalBruk.h"

#include <algorithm>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QThread>
#include <QVBoxLayout>

namespace {

// The section for the handheld settings read here; the login level comes from "Security" instead.
const QString ceDevice = QStringLiteral("CEDevice");
const QString workbenchDataFile = QStringLiteral("terminaldata.txt");
// The saved corrections. When this file exists it is loaded instead of the raw data, so whatever
// replaces the data must also delete it.
const QString workbenchEditedFile = QStringLiteral("terminaldata_edited.txt");

} // namespace

// The conversion flag is read through services_, since the parameter has been moved from by then.
// This relies on services_ being declared before Convert9DigitsToEan13_ in the class.
TfrmHaandTerminal::TfrmHaandTerminal(HaandTerminalServices services, QWidget* parent)
    : QDialog(parent)
    , services_(std::move(services))
    , Convert9DigitsToEan13_(services_.ini.ReadBool(ceDevice, QStringLiteral("Convert9DigitsToEan13"), false))
{
    setObjectName(QStringLiteral("frmHaandTerminal"));
    setWindowTitle(QStringLiteral("Håndterminal"));
    grid = new QTableWidget(0, 4, this);
    grid->setHorizontalHeaderLabels({QStringLiteral("Scannet nr."), QStringLiteral("Varenr."),
                                     QStringLiteral("Varenavn"), QStringLiteral("Antall")});
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // The cells are only a view of lines_. Text typed straight into them would never reach the
    // list, so changes go through the buttons.
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->horizontalHeader()->setStretchLastSection(true);
    const auto button = [this](const QString& text) { return new QPushButton(text, this); };
    btnTilbake = button(QStringLiteral("Tilbake"));
    btnLesTerminal = button(QStringLiteral("Les terminal"));
    btnEndreLinje = button(QStringLiteral("Endre linje"));
    btnSlettData = button(QStringLiteral("Slett data"));
    btnSlettLinje = button(QStringLiteral("Slett linje"));
    btnNyLinje = button(QStringLiteral("Ny linje"));
    btnEndreAntall = button(QStringLiteral("Endre antall"));
    btnBrukSom = button(QStringLiteral("Bruk som..."));
    btnOppdaterTerminal = button(QStringLiteral("Oppdater terminal med varer"));
    pnlMessage = new QLabel(this);
    pnlConnection = new QLabel(QStringLiteral("Ikke tilkoblet"), this);

    auto* column = new QVBoxLayout;
    for (QPushButton* b : {btnTilbake, btnLesTerminal, btnEndreLinje, btnSlettData, btnSlettLinje, btnNyLinje,
                           btnEndreAntall, btnBrukSom})
        column->addWidget(b);
    column->addStretch();
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(
        QStringLiteral("Les data fra håndterminal, evt. korrigere data, deretter 'Bruk som...'"), this));
    left->addWidget(grid);
    left->addWidget(btnOppdaterTerminal);
    auto* body = new QHBoxLayout;
    body->addLayout(left, 1);
    body->addLayout(column);
    auto* statusBar = new QHBoxLayout;
    statusBar->addWidget(pnlMessage, 1);
    statusBar->addWidget(pnlConnection);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(statusBar);

    connect(btnTilbake, &QPushButton::clicked, this, &TfrmHaandTerminal::back);
    connect(btnLesTerminal, &QPushButton::clicked, this, &TfrmHaandTerminal::fetch);
    connect(btnOppdaterTerminal, &QPushButton::clicked, this, &TfrmHaandTerminal::sendProducts);
    connect(btnEndreLinje, &QPushButton::clicked, this, [this] { editLine(false); });
    connect(btnNyLinje, &QPushButton::clicked, this, [this] { editLine(true); });
    connect(btnEndreAntall, &QPushButton::clicked, this, &TfrmHaandTerminal::editQuantity);
    connect(btnSlettLinje, &QPushButton::clicked, this, &TfrmHaandTerminal::deleteLine);
    connect(btnSlettData, &QPushButton::clicked, this, &TfrmHaandTerminal::deleteData);
    connect(btnBrukSom, &QPushButton::clicked, this, &TfrmHaandTerminal::use);
    // showLines therefore also runs whenever the current cell moves, including moves that the code
    // itself makes.
    connect(grid, &QTableWidget::currentCellChanged, this, &TfrmHaandTerminal::showLines);

    showLines();
    // Without a link these two stay disabled for good; with one, applyConnection sets them below.
    btnLesTerminal->setEnabled(false);
    btnOppdaterTerminal->setEnabled(false);
    if (services_.handheldLink) {
        savedHandler_ = services_.handheldLink->GetOnActiveSyncEvent();
        // The link holds this handler, not the window, so a guarded pointer keeps a late event
        // from reaching a destroyed window. The event's arguments are ignored because
        // applyConnection asks the link for its present state.
        services_.handheldLink->SetOnActiveSyncEvent(
            [self = QPointer<TfrmHaandTerminal>(this)](int, quint32) {
                if (self)
                    self->applyConnection();
            });
        // A handheld that was connected before the window opened may send no new event, so the
        // state is read once here.
        applyConnection();
    }
}

// Gives the link back the handler saved by the constructor. Windows that swap the handler in this
// way must close in the reverse order of opening, or an outdated handler is put back.
TfrmHaandTerminal::~TfrmHaandTerminal()
{
    if (services_.handheldLink)
        services_.handheldLink->SetOnActiveSyncEvent(savedHandler_);
}

QString TfrmHaandTerminal::file(const QString& name) const
{
    return QDir(services_.programFolder).filePath(name);
}

QString TfrmHaandTerminal::StatusText() const
{
    return pnlMessage->text();
}

void TfrmHaandTerminal::status(const QString& text)
{
    pnlMessage->setText(text);
}

bool TfrmHaandTerminal::Execute()
{
    // A missing login function counts as nobody logging in. The level defaults to 0 when the
    // setting is absent.
    const std::optional<QPair<QString, QString>> employee =
        services_.login ? services_.login(services_.ini.ReadInteger(QStringLiteral("Security"),
                                                                    QStringLiteral("CeDeviceLevel"), 0),
                                          this)
                        : std::nullopt;
    if (!employee)
        return false;
    // Kept for use(), which passes number and name on to the window that creates the documents.
    An_Id_ = employee->first;
    An_Navn_ = employee->second;
    // Loading comes before exec(), so unreadable files give a message and the window never opens.
    try {
        loadLocalFiles();
    } catch (const Exception& error) {
        services_.prompter.showMessage(error.message(), TMsgDlgType::mtError);
        return false;
    }
    // Both back() and use() accept, so true does not tell whether the lines were used. Escape
    // rejects the dialog and gives false.
    return exec() == QDialog::Accepted;
}

// Picks up where the last session stopped. The edited file already holds product numbers, names
// and corrections and is taken as it is; the raw data file has only scanned numbers and
// quantities, so its products are looked up again. With neither file the list is left as it was.
void TfrmHaandTerminal::loadLocalFiles()
{
    if (QFile::exists(file(workbenchEditedFile))) {
        lines_ = HandheldEditedLines::Load(file(workbenchEditedFile));
    } else if (QFile::exists(file(workbenchDataFile))) {
        const HandheldDataReader reader(
            HandheldCodePage(services_.ini.ReadString(ceDevice, QStringLiteral("CodePage"),
                                                      HandheldCodePage::defaultName())),
            Convert9DigitsToEan13_);
        const QList<HandheldDataReader::Line> read =
            reader.Read(file(workbenchDataFile), [this](const QString& t) {
                services_.prompter.showMessage(t, TMsgDlgType::mtConfirmation);
            });
        HandheldProductLookup lookup(services_.connection);
        QList<HandheldEditedLines::Line> found;
        for (const HandheldDataReader::Line& line : read) {
            const std::optional<HandheldProductLookup::Product> product = lookup.Find(line.Terminal_Va_Id);
            // A scan without a product is kept with empty number and name, so that the employee
            // can see it and choose a product with editLine.
            found.append({line.Terminal_Va_Id, product ? product->Va_Id : QString(),
                          product ? product->Va_Navn : QString(), line.Antall});
        }
        lines_ = found;
    }
    // The lines now match what is on disk, so back() has nothing to ask about.
    changed_ = false;
    showLines();
}

// Brings buttons and label in line with the link. It runs at start-up, on link events and at the
// end of a fetch, so it must give the right result from any earlier state.
void TfrmHaandTerminal::applyConnection()
{
    // A missing link counts as not connected, which also keeps the address lookup below from using
    // a null pointer.
    const bool connected = services_.handheldLink && services_.handheldLink->Connected();
    btnLesTerminal->setEnabled(connected);
    btnOppdaterTerminal->setEnabled(connected);
    pnlConnection->setText(
        connected ? QStringLiteral("Koblet til %1").arg(services_.handheldLink->ConnectedIpAddress())
                  : QStringLiteral("Ikke tilkoblet"));
}

void TfrmHaandTerminal::fetch()
{
    // Disabled before the first processEvents, which would otherwise let a second click start
    // another fetch inside this one.
    btnLesTerminal->setEnabled(false);
    // Runs on every way out, the early returns included. It asks the link again rather than simply
    // enabling the button, because the connection may have been lost during the fetch.
    const auto done = qScopeGuard([this] { applyConnection(); });
    if (!lines_.isEmpty() && !services_.prompter.confirm(
                                 QStringLiteral("Overskrive"),
                                 QStringLiteral("Vil du hente data og overskrive det du har på skjermen?")))
        return;
    std::unique_ptr<IHandheldConnection> connection = services_.handheld.Create();
    TfrmHaandTerminalDlg progressWindow(this);
    progressWindow.setWindowTitle(QStringLiteral("Kommuniserer med håndterminal"));
    progressWindow.show();
    status(QStringLiteral("Kobler til terminalen..."));
    // Lets the progress window and the status text be painted before Connect holds up the thread.
    QApplication::processEvents();
    try {
        // Nothing has been changed yet, so a failed connection leaves the lines and the local
        // files as they were.
        connection->Connect();
    } catch (const Exception& error) {
        status(QStringLiteral("Klarte ikke koble til terminalen"));
        services_.prompter.showMessage(error.message(), TMsgDlgType::mtError);
        return;
    }
    status(QStringLiteral("Kopierer data fra terminalen..."));
    QApplication::processEvents();
    try {
        // The three paths are the data file on the handheld, the local copy that loadLocalFiles
        // can read later, and the backup folder.
        HandheldDataFetch dataFetch(
            *connection,
            HandheldDataReader(HandheldCodePage(services_.ini.ReadString(ceDevice, QStringLiteral("CodePage"),
                                                                         HandheldCodePage::defaultName())),
                               Convert9DigitsToEan13_),
            {services_.ini.ReadString(ceDevice, QStringLiteral("RemoteDataFileName"),
                                      QStringLiteral("\\My Documents\\data.txt")),
             file(workbenchDataFile), file(QStringLiteral("TerminalBackup"))},
            services_.clock);
        const qsizetype count = dataFetch.Fetch(
            [this](const QList<HandheldDataReader::Line>& read) {
                // The new lines are built in a list of their own, and lines_ is replaced only
                // after the lookups and the external copy. An exception from either leaves the
                // screen and the edited file untouched.
                HandheldProductLookup lookup(services_.connection);
                QList<HandheldEditedLines::Line> found;
                for (const HandheldDataReader::Line& line : read) {
                    const std::optional<HandheldProductLookup::Product> product =
                        lookup.Find(line.Terminal_Va_Id);
                    found.append({line.Terminal_Va_Id, product ? product->Va_Id : QString(),
                                  product ? product->Va_Navn : QString(), line.Antall});
                }
                HandheldExternalCopy::Copy(
                    file(workbenchDataFile),
                    services_.ini.ReadString(ceDevice, QStringLiteral("ExternalDataFilePath"), {}),
                    services_.ini.ReadBool(ceDevice, QStringLiteral("AutoCopy"), false),
                    [this](const QString& text) {
                        services_.prompter.showMessage(text, TMsgDlgType::mtWarning);
                    });
                lines_ = found;
                // Fetched lines count as unsaved, so back() offers to store them with the products
                // found.
                changed_ = true;
                // Old corrections belong to the previous data; left here, they would be loaded in
                // place of this fetch the next time the window opens.
                QFile::remove(file(workbenchEditedFile));
                showLines();
            },
            [this](const QString& text) {
                services_.prompter.showMessage(text, TMsgDlgType::mtConfirmation);
            },
            [this, &progressWindow](int percent) {
                const QString text = QStringLiteral("Leser data fra fil (%1 prosent fullført)").arg(percent);
                status(text);
                progressWindow.lblProgress->setText(text);
                progressWindow.pbMain->setValue(percent);
                // The read runs on this thread, so the bar and the text are repainted only when
                // events are processed here.
                QApplication::processEvents();
            });
        status(QStringLiteral("Data hentet fra terminalen (%1 linjer)").arg(count));
    } catch (const Exception& error) {
        status(QStringLiteral("Klarte ikke å hente data fra terminalen"));
        services_.prompter.showMessage(error.message(), TMsgDlgType::mtError);
    }
}

void TfrmHaandTerminal::sendProducts()
{
    if (!services_.prompter.confirm(QStringLiteral("Overføre varer"),
                                    QStringLiteral("Vil du oppdatere vareregisteret i terminalen?")))
        return;
    // The whole window is disabled, not just the button, since the event processing below would
    // otherwise let the employee start other work or close it midway. The guard enables it again
    // on each return.
    setEnabled(false);
    const auto done = qScopeGuard([this] { setEnabled(true); });
    std::unique_ptr<IHandheldConnection> connection = services_.handheld.Create();
    TfrmHaandTerminalDlg progressWindow(this);
    progressWindow.setWindowTitle(QStringLiteral("Kommuniserer med håndterminal"));
    progressWindow.show();
    QApplication::processEvents();
    try {
        // The first failure is swallowed and the connection tried once more after 100 ms. A second
        // failure passes to the outer handler, which reports it and gives up.
        try {
            connection->Connect();
        } catch (const Exception&) {
            QThread::msleep(100);
            QApplication::processEvents();
            connection->Connect();
        }
    } catch (const Exception& error) {
        status(QStringLiteral("Klarte ikke koble til terminalen"));
        services_.prompter.showMessage(error.message(), TMsgDlgType::mtError);
        return;
    }
    // The steps build on one another: products from the database, text lines, local file, then the
    // copy to the handheld. One handler covers them all, so a database or file error ends in the
    // same status text as a failed copy.
    try {
        status(QStringLiteral("Henter data..."));
        const QList<HandheldProductFileBuilder::Product> products =
            HandheldProductRegister(services_.connection)
                .Products(services_.ini.ReadInteger(ceDevice, QStringLiteral("ProductNumbersToInclude"), 0));
        progressWindow.Label1->setText(QStringLiteral("Overfører til terminalen..."));
        progressWindow.pbMain->setRange(0, 100);
        // Takes the same conversion flag as the reader, so that product numbers have the same form
        // in both directions.
        const QStringList lines =
            HandheldProductFileBuilder::Lines(products, Convert9DigitsToEan13_, [&](int percent) {
                const QString text = QStringLiteral("Lager lokal fil (%1 prosent fullført)").arg(percent);
                status(text);
                progressWindow.lblProgress->setText(text);
                progressWindow.pbMain->setValue(percent);
                QApplication::processEvents();
            });
        // The connection sends a file from disk, so the list is written to the program folder
        // first. The local file is not removed afterwards.
        const QString local = file(QStringLiteral("vare.txt"));
        // Written in the code page that is also used for reading the handheld's data.
        HandheldProductFileBuilder::Write(
            local, lines,
            HandheldCodePage(services_.ini.ReadString(ceDevice, QStringLiteral("CodePage"),
                                                      HandheldCodePage::defaultName())));
        status(QStringLiteral("Lokal fil klar"));
        status(QStringLiteral("Kopierer vareregister til terminalen..."));
        QApplication::processEvents();
        connection->CopyFileToTerminal(local,
                                       services_.ini.ReadString(ceDevice,
                                                                QStringLiteral("RemoteVareFileName"),
                                                                QStringLiteral("\\My Documents\\vare.txt")),
                                       [this](qint64 sent, qint64 total) {
                                           // Whole percent, rounded down: 750 of 2000 bytes shows
                                           // 37. A total of 0 shows 100 instead of dividing by
                                           // zero.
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

// Serves both "Endre linje" and "Ny linje". A change needs a valid current row, while a new line
// can be added to an empty grid.
void TfrmHaandTerminal::editLine(bool newLine)
{
    // Used directly as an index into lines_, which holds as long as the grid shows the list in its
    // own order; sorting the grid would make the edits hit other lines. It is -1 when no cell is
    // current.
    const int row = grid->currentRow();
    if ((!newLine && (row < 0 || row >= lines_.size())) || !services_.chooseProduct)
        return;
    const std::optional<QString> chosen = services_.chooseProduct(this);
    if (!chosen)
        return;
    // The lookup only supplies the name. The chosen number is stored even when no product is
    // found, and the name is then empty.
    const std::optional<HandheldProductLookup::Product> product =
        HandheldProductLookup(services_.connection).Find(chosen->trimmed());
    const QString Va_Navn = product ? product->Va_Navn : QString();
    if (newLine) {
        // A new line has no scanned number and starts with a default Quantity, which editQuantity
        // can change.
        lines_.append({QString(), chosen->trimmed(), Va_Navn, Quantity()});
    } else {
        // The scanned number and the quantity are kept, so a corrected line still shows what was
        // read.
        lines_[row].Va_Id = chosen->trimmed();
        lines_[row].Va_Navn = Va_Navn;
    }
    changed_ = true;
    showLines();
    // Must follow showLines, since a new row does not exist in the grid before that. With three
    // lines from before, the new one is row 3.
    grid->setCurrentCell(newLine ? int(lines_.size()) - 1 : row, 0);
}

void TfrmHaandTerminal::editQuantity()
{
    const int row = grid->currentRow();
    if (row < 0 || row >= lines_.size() || !services_.changeQuantity)
        return;
    // A cancelled dialog gives no value, and then neither the line nor changed_ is touched.
    if (const std::optional<Quantity> quantity = services_.changeQuantity(lines_.at(row).Antall, this)) {
        lines_[row].Antall = *quantity;
        changed_ = true;
        showLines();
        grid->setCurrentCell(row, 0);
    }
}

void TfrmHaandTerminal::deleteLine()
{
    const int row = grid->currentRow();
    // The row is checked before the question, so nobody is asked to confirm deleting a line that
    // is not there.
    if (row < 0 || row >= lines_.size() ||
        !services_.prompter.confirm(QStringLiteral("Slett linje"),
                                    QStringLiteral("Vil du slette den aktive linjen?")))
        return;
    lines_.removeAt(row);
    changed_ = true;
    showLines();
}

void TfrmHaandTerminal::deleteData()
{
    if (!services_.prompter.confirm(QStringLiteral("Slette data"),
                                    QStringLiteral("Vil du slette alle dataene du har på skjermen?"), mrNone,
                                    TMsgDlgType::mtWarning))
        return;
    // The files go at once, not on leaving, so the deleted data does not return even if the
    // employee declines to save.
    QFile::remove(file(workbenchDataFile));
    QFile::remove(file(workbenchEditedFile));
    lines_.clear();
    // back() will ask about saving here too; the list it then saves is empty.
    changed_ = true;
    showLines();
}

void TfrmHaandTerminal::use()
{
    // A number of blanks only counts as missing. The test decides just whether to ask: the list is
    // not filtered here, and the use window receives every line.
    const bool withoutProduct =
        std::any_of(lines_.cbegin(), lines_.cend(),
                    [](const HandheldEditedLines::Line& line) { return line.Va_Id.trimmed().isEmpty(); });
    if (withoutProduct && !services_.prompter.confirm(
                              QStringLiteral("Kontroll"),
                              QStringLiteral("Varelinjer uten varenr. blir ikke med. Fortsett likevel?")))
        return;
    if (!services_.useWindow)
        return;
    const std::unique_ptr<TfrmHaandTerminalBruk> window = services_.useWindow(this);
    // Cancelling or a failed transfer ends here with lines and files intact, so the employee can
    // try again.
    if (!window->Execute(lines_, An_Id_, An_Navn_))
        return;
    // The lines have now been used. Removing both files keeps the same scans from being loaded and
    // used a second time.
    QFile::remove(file(workbenchDataFile));
    QFile::remove(file(workbenchEditedFile));
    lines_.clear();
    changed_ = false;
    showLines();
    accept();
}

// Declining to save still closes the window and leaves the files on disk as they are. A failed
// save keeps it open, so the corrections are not lost.
void TfrmHaandTerminal::back()
{
    if (changed_ && services_.prompter.confirm(QStringLiteral("Lagre endringer"),
                                               QStringLiteral("Skal endringene lagres?"))) {
        try {
            HandheldEditedLines::Save(file(workbenchEditedFile), lines_);
        } catch (const Exception& error) {
            services_.prompter.showMessage(error.message(), TMsgDlgType::mtError);
            return;
        }
    }
    accept();
}

void TfrmHaandTerminal::showLines()
{
    if (grid->rowCount() != lines_.size()) {
        // Removing rows can move the current cell, and that signal is connected to this method.
        // Blocking it stops a nested redraw while the row count is changing.
        const QSignalBlocker blocker(grid);
        grid->setRowCount(int(lines_.size()));
    }
    // The default locale, so quantities are shown with the user's own decimal sign.
    const QLocale shown;
    for (int row = 0; row < lines_.size(); ++row) {
        const HandheldEditedLines::Line& line = lines_.at(row);
        const QStringList cells{line.Terminal_Va_Id, line.Va_Id, line.Va_Navn, line.Antall.toString(shown)};
        for (int column = 0; column < cells.size(); ++column) {
            // Cells are created the first time a row is filled and reused afterwards. The table
            // owns them and deletes them with their row.
            if (!grid->item(row, column))
                grid->setItem(row, column, new QTableWidgetItem);
            grid->item(row, column)->setText(cells.at(column));
        }
    }
    // The buttons follow whether there are lines, not whether one is selected, which is why the
    // edit methods check the row themselves.
    const bool any = !lines_.isEmpty();
    btnSlettData->setEnabled(any);
    btnSlettLinje->setEnabled(any);
    btnEndreLinje->setEnabled(any);
    btnEndreAntall->setEnabled(any);
    btnBrukSom->setEnabled(any);
    btnNyLinje->setEnabled(true);
}

#include "moc_TfrmHaandTerminal.cpp"
