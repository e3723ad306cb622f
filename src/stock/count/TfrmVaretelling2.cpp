/*
 * Runs the counting window, where numbers arrive by scanner, keypad, product choice or handheld
 * terminal and become count lines. Edits go through lines(), and showLines() then rebuilds the
 * grid, whose cells also carry line ids and exact quantities for the next action. Lines without a
 * product number restrict the window, through HasUnknownVa_Id_, until they are dealt with. Execute
 * or SetEmployee must supply the employee before lines are read or written. The constructor takes
 * over the terminal link's connection event and the destructor gives it back.
 */
#include "stock/count/TfrmVaretelling2.h"

#include "frame/actions/ReceiptPrinter.h"
#include "frame/Clock.h"
#include "frame/config/IniAccess.h"
#include "frame/Exception.h"
#include "frame/Prompter.h"
#include "frame/sidewindows/HaandTerminalDlg.h"
#include "frame/sidewindows/HandheldConnection.h"
#include "frame/ui/DialogFunctions.h"
#include "frame/ui/DialogPicture.h"
#include "frame/ui/FloatFormat.h"
#include "frame/ui/MainWindowLink.h"
#include "frame/ui/Tastatur.h"
#include "frame/ui/TastaturFull.h"
#include "stock/count/StockCountHandheldImport.h"
#include "stock/count/StockCountList.h"
#include "stock/count/StockCountZones.h"
#include "stock/count/TfrmSone.h"
#include "stock/handheld/HandheldProductLookup.h"

#include <algorithm>

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPalette>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QPushButton* countColumnButton(QWidget* window, QVBoxLayout* column, const QString& name,
                               const QString& caption)
{
    auto* b = new QPushButton(caption, window);
    b->setObjectName(name);
    // Push buttons in a QDialog are auto-default, so Enter in edVa_Id, which registers a number,
    // would otherwise also click one of them.
    b->setAutoDefault(false);
    b->setMinimumSize(150, 56);
    column->addWidget(b);
    return b;
}

} // namespace

TfrmVaretelling2::TfrmVaretelling2(StockCountServices& services, QWidget* parent)
    : QDialog(parent)
    , services_(services)
{
    setObjectName(QStringLiteral("frmVaretelling2"));
    setWindowTitle(QStringLiteral("Varetelling"));
    // Read once for the window's lifetime: the zone column, the zone buttons and the zone
    // questions before printing and terminal reading all follow it.
    StockTakingZones_ =
        services_.ini.ReadBool(QStringLiteral("General"), QStringLiteral("StockTakingZones"), false);
    // 0 means no default quantity, and quantityToRegister then has to ask.
    fStockTakingDefaultQty =
        services_.ini.ReadInteger(QStringLiteral("General"), QStringLiteral("StockTakingDefaultQty"), 0);

    pnlInput = new QWidget(this);
    pnlInput->setObjectName(QStringLiteral("pnlInput"));
    auto* inputRow = new QHBoxLayout(pnlInput);
    auto* input = new QVBoxLayout;
    inputRow->addLayout(input, 1);
    input->addWidget(new QLabel(QStringLiteral("Scan eller tast"), this));
    edVa_Id = new QLineEdit(this);
    edVa_Id->setObjectName(QStringLiteral("edVa_Id"));
    input->addWidget(edVa_Id);
    for (const QString& hint :
         {QStringLiteral("Du kan legge til linjer ved å bruke håndterminalen og \"Les terminal\" knappen, "
                         "eller manuelt med \"Ny linje\" knappen."),
          QStringLiteral("Hvis du registrerer samme varenummer flere ganger, så vil det fortsatt bare finnes "
                         "en linje pr. varenummer, men antallet akkumuleres.")}) {
        auto* label = new QLabel(hint, this);
        label->setWordWrap(true);
        input->addWidget(label);
    }
    fraTastatur = new TfraTastatur(this);
    fraTastatur->Initialize();
    fraTastatur->setPrompter(&services_.prompter);
    fraTastatur->SetZeroQtyAllowed(true);
    fraTastatur->SetEditControl(edVa_Id);
    // 0 on the keypad stands for nothing keyed, which is why zero is allowed above. RegisterNumber
    // returns to it after each number it has looked up.
    fraTastatur->SetQty(0);
    inputRow->addWidget(fraTastatur);

    pnlSearch = new QWidget(this);
    pnlSearch->setObjectName(QStringLiteral("pnlSearch"));
    pnlSearch->hide();
    auto* searchColumn = new QVBoxLayout(pnlSearch);
    auto* search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral(" Vis linjer med nr eller navn som inneholder:"), this));
    edSearch = new QLineEdit(this);
    edSearch->setObjectName(QStringLiteral("edSearch"));
    search->addWidget(edSearch);
    btnLukkSok = new QPushButton(QStringLiteral("Lukk søk"), this);
    btnLukkSok->setObjectName(QStringLiteral("btnLukkSok"));
    btnLukkSok->setAutoDefault(false);
    search->addWidget(btnLukkSok);
    searchColumn->addLayout(search);
    fraTastaturFull1 = new TfraTastaturFull(this);
    fraTastaturFull1->setObjectName(QStringLiteral("fraTastaturFull1"));
    fraTastaturFull1->SetEditControl(edSearch);
    fraTastaturFull1->hide();
    searchColumn->addWidget(fraTastaturFull1);
    btnActiveZone = new QPushButton(QStringLiteral("Oppgi sone for manuell registrering"), this);
    btnActiveZone->setObjectName(QStringLiteral("btnActiveZone"));
    btnActiveZone->setAutoDefault(false);
    btnActiveZone->setVisible(StockTakingZones_);
    input->addWidget(btnActiveZone);
    btnSendToTerminal = new QPushButton(QStringLiteral("Oppdater terminal med varer"), this);
    btnSendToTerminal->setObjectName(QStringLiteral("btnSendToTerminal"));
    btnSendToTerminal->setAutoDefault(false);
    // Stays disabled until applyConnection finds a connected terminal whose exchange is enabled.
    btnSendToTerminal->setEnabled(false);
    input->addWidget(btnSendToTerminal);
    input->addStretch();
    dbgData = new QTableWidget(0, 5, this);
    dbgData->setObjectName(QStringLiteral("dbgData"));
    dbgData->setHorizontalHeaderLabels({QStringLiteral("Scannet nr."), QStringLiteral("Varenr."),
                                        QStringLiteral("Varenavn"), QStringLiteral("Antall"),
                                        QStringLiteral("Soner")});
    dbgData->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgData->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgData->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgData->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    dbgData->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    dbgData->verticalHeader()->hide();
    // The column is hidden rather than left out, so the column numbers are the same with and
    // without zones.
    dbgData->setColumnHidden(4, !StockTakingZones_);
    pnlGrid = new QWidget(this);
    pnlGrid->setObjectName(QStringLiteral("pnlGrid"));
    auto* gridRow = new QHBoxLayout(pnlGrid);
    auto* gridColumn = new QVBoxLayout;
    gridColumn->addWidget(dbgData, 1);
    gridColumn->addWidget(unknownNumberPanel());
    gridRow->addLayout(gridColumn, 1);
    pnlMoveButtons = new QWidget(pnlGrid);
    pnlMoveButtons->setObjectName(QStringLiteral("pnlMoveButtons"));
    pnlMoveButtons->setFixedWidth(96);
    // The four move buttons have no layout. Their places are worked out in layOutMoveButtons each
    // time this panel changes size.
    pnlMoveButtons->installEventFilter(this);
    const auto moveButton = [this](const QString& name, const QString& caption) {
        auto* b = new QPushButton(caption, pnlMoveButtons);
        b->setObjectName(name);
        b->setAutoDefault(false);
        return b;
    };
    btnTopp = moveButton(QStringLiteral("btnTopp"), QStringLiteral("Topp"));
    btnOpp = moveButton(QStringLiteral("btnOpp"), QStringLiteral("Opp"));
    btnNed = moveButton(QStringLiteral("btnNed"), QStringLiteral("Ned"));
    btnBunn = moveButton(QStringLiteral("btnBunn"), QStringLiteral("Bunn"));
    gridRow->addWidget(pnlMoveButtons);

    pnlButtons = new QWidget(this);
    pnlButtons->setObjectName(QStringLiteral("pnlButtons"));
    auto* buttons = new QVBoxLayout(pnlButtons);
    const auto button = [this, buttons](const QString& name, const QString& caption) {
        return countColumnButton(this, buttons, name, caption);
    };
    btnTilbake = button(QStringLiteral("btnTilbake"), QStringLiteral("Tilbake"));
    actiReadTerminal = button(QStringLiteral("actiReadTerminal"), QStringLiteral("Les terminal"));
    actiReadTerminal->setEnabled(false);
    btnEndreLinje = button(QStringLiteral("btnEndreLinje"), QStringLiteral("Endre linje"));
    btnNyLinje = button(QStringLiteral("btnNyLinje"), QStringLiteral("Ny linje"));
    btnSlettLinje = button(QStringLiteral("btnSlettLinje"), QStringLiteral("Slett linje"));
    btnEndreAntall = button(QStringLiteral("btnEndreAntall"), QStringLiteral("Endre antall"));
    btnEndreSone = button(QStringLiteral("btnEndreSone"), QStringLiteral("Endre sone"));
    btnEndreSone->setVisible(StockTakingZones_);
    btnNesteMeny = button(QStringLiteral("btnNesteMeny"), QStringLiteral("Neste meny"));
    btnVisSok = button(QStringLiteral("btnVisSok"), QStringLiteral("Vis søk"));
    buttons->addStretch();

    pnlButtons2 = new QWidget(this);
    pnlButtons2->setObjectName(QStringLiteral("pnlButtons2"));
    pnlButtons2->hide();
    auto* buttons2 = new QVBoxLayout(pnlButtons2);
    btnTilbake2 = countColumnButton(this, buttons2, QStringLiteral("btnTilbake2"), QStringLiteral("Tilbake"));
    btnUtskrift =
        countColumnButton(this, buttons2, QStringLiteral("btnUtskrift"), QStringLiteral("Utskrift"));
    btnHjelp = countColumnButton(this, buttons2, QStringLiteral("btnHjelp"), QStringLiteral("Hjelp"));
    buttons2->addStretch();

    auto* left = new QVBoxLayout;
    left->addWidget(pnlGrid, 1);
    left->addWidget(pnlSearch);
    left->addWidget(pnlInput);
    auto* body = new QHBoxLayout;
    body->addLayout(left, 1);
    body->addWidget(pnlButtons);
    body->addWidget(pnlButtons2);
    auto* status = new QHBoxLayout;
    pnlMessage = new QLabel(this);
    pnlMessage->setObjectName(QStringLiteral("pnlMessage"));
    pnlMode = new QLabel(this);
    pnlMode->setObjectName(QStringLiteral("pnlMode"));
    status->addWidget(pnlMessage, 1);
    pnlConnection = new QLabel(QStringLiteral("Ikke tilkoblet"), this);
    pnlConnection->setObjectName(QStringLiteral("pnlConnection"));
    status->addWidget(pnlConnection);
    status->addWidget(pnlMode);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(status);
    // The mode label is set once, from the stored settings, so the mode has to be saved before
    // this window is built.
    showMode(services_.connection.query(QStringLiteral("SELECT IN_VARETELLING_MODUS FROM INNSTILLINGER"))
                 .first(QStringLiteral("IN_VARETELLING_MODUS"))
                 .toInt() != 0);

    connect(edVa_Id, &QLineEdit::returnPressed, this, [this] { RegisterNumber(edVa_Id->text()); });
    // Each keystroke filters the grid, and emptying the field in closeSearch brings the full list
    // back the same way.
    connect(edSearch, &QLineEdit::textChanged, this, [this] { showLines(); });
    connect(btnTilbake, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnNyLinje, &QPushButton::clicked, this, [this] { newLine(); });
    connect(actiReadTerminal, &QPushButton::clicked, this, [this] { readTerminal(); });
    connect(btnSendToTerminal, &QPushButton::clicked, this, [this] { sendToTerminal(); });
    connect(btnEndreLinje, &QPushButton::clicked, this, [this] { changeLine(); });
    connect(btnSlettLinje, &QPushButton::clicked, this, [this] { deleteLine(); });
    connect(btnEndreAntall, &QPushButton::clicked, this, [this] { changeQuantity(); });
    connect(btnEndreSone, &QPushButton::clicked, this, [this] { changeZones(); });
    connect(btnUtskrift, &QPushButton::clicked, this, [this] {
        // PrintReport lets exceptions out. They are caught here because an exception must not
        // travel through Qt's signal handling; TfrmVaretelling::complete has its own handler.
        try {
            PrintReport(false);
        } catch (const std::exception& e) {
            services_.prompter.showMessage(QString::fromUtf8(e.what()), TMsgDlgType::mtError);
        }
    });
    connect(btnActiveZone, &QPushButton::clicked, this, [this] { chooseActiveZone(); });
    connect(dbgData, &QTableWidget::currentCellChanged, this, [this] { currentLineChanged(); });
    connect(btnNesteMeny, &QPushButton::clicked, this, [this] { showSecondMenu(true); });
    connect(btnTilbake2, &QPushButton::clicked, this, [this] { showSecondMenu(false); });
    connect(btnHjelp, &QPushButton::clicked, this,
            [] { Functions::ShowHelp(QStringLiteral("TfrmVaretelling2")); });
    connect(btnVisSok, &QPushButton::clicked, this, [this] { showSearch(); });
    connect(btnLukkSok, &QPushButton::clicked, this, [this] { closeSearch(); });
    connect(btnTopp, &QPushButton::clicked, this, [this] { moveTo(0); });
    connect(btnOpp, &QPushButton::clicked, this, [this] { moveTo(dbgData->currentRow() - 1); });
    connect(btnNed, &QPushButton::clicked, this, [this] { moveTo(dbgData->currentRow() + 1); });
    connect(btnBunn, &QPushButton::clicked, this, [this] { moveTo(dbgData->rowCount() - 1); });
    currentLineChanged();
    if (services_.handheldLink) {
        // The handler in place is kept for the destructor. The new one holds a QPointer, so an
        // event that arrives after this window is gone does nothing.
        savedActiveSyncEvent_ = services_.handheldLink->GetOnActiveSyncEvent();
        services_.handheldLink->SetOnActiveSyncEvent([self = QPointer<TfrmVaretelling2>(this)](int, quint32) {
            if (self)
                self->applyConnection();
        });
    }
    applyConnection();
}

TfrmVaretelling2::~TfrmVaretelling2()
{
    // Each window puts back the handler it found, so windows sharing the link must close in the
    // reverse order of opening.
    if (services_.handheldLink)
        services_.handheldLink->SetOnActiveSyncEvent(savedActiveSyncEvent_);
}

bool TfrmVaretelling2::Execute(const QString& AAn_Id, const QString& AAn_Navn, const QColor& AColor,
                               bool BackupFileFirst)
{
    // The employee is set before the first call of lines(), which passes An_Id_ on.
    An_Id_ = AAn_Id;
    An_Navn_ = AAn_Navn;
    paintPanels(AColor);
    // The backup is a courtesy copy: a till that cannot write it counts all the same.
    if (BackupFileFirst)
        lines().WriteBackup(QDir(services_.programFolder).filePath(QStringLiteral("Forhåndstelling.txt")));
    showLines();
    // The window covers the main window exactly; without one it takes the size that MainWindowLink
    // gives.
    if (const QWidget* main = MainWindowLink::window())
        setGeometry(main->geometry());
    else
        resize(MainWindowLink::windowWidth(), MainWindowLink::windowHeight());
    edVa_Id->setFocus();
    return exec() == QDialog::Accepted;
}

void TfrmVaretelling2::SetEmployee(const QString& AAn_Id, const QString& AAn_Navn)
{
    An_Id_ = AAn_Id;
    An_Navn_ = AAn_Navn;
}

void TfrmVaretelling2::PrintReport(bool AllZones)
{
    // Read without the search text, so a filter in the grid does not shorten the printed list.
    const QList<StockCountLines::Line> all = lines().Lines();
    QStringList zones;
    // With zones in use the clerk picks one, unless all are asked for, in which case the list of
    // zones is gathered from the lines themselves. Without zones the list stays empty.
    if (StockTakingZones_ && !AllZones) {
        TfrmSone picker(services_.ini, this);
        picker.SetOneZoneOnly(true);
        picker.SetCaption(QStringLiteral("Oppgi hvilken sone som skal skrives ut."));
        // Cancelling the picker prints nothing and leaves the grid's order as it was.
        if (!picker.Execute(QString()))
            return;
        // OK with no button pressed leaves the list empty; with button 3 pressed it becomes the
        // single entry "3".
        if (!picker.Zones().isEmpty())
            zones.append(picker.Zones());
    } else if (StockTakingZones_) {
        zones = StockCountList::ZonesOf(all);
    }
    // The list goes by product number, and so does the grid from now on.
    sortByProduct_ = true;
    printCountList(all, zones);
    // Applies the new order to the grid, also when no printer was there to print on.
    showLines();
}

void TfrmVaretelling2::printCountList(const QList<StockCountLines::Line>& all, const QStringList& zones)
{
    IReceiptPrinter* printer = services_.printer ? services_.printer() : nullptr;
    if (!printer)
        return;
    const QStringList header =
        services_.templateHeader ? services_.templateHeader(QStringLiteral("StockTaking")) : QStringList();
    // An empty header still prints one blank line, because the loop then runs once over an empty
    // text.
    for (const QString& line : header.isEmpty() ? QStringList{QString()} : header)
        printer->Print(line);
    const StockCountList::Heading heading{services_.shop ? services_.shop() : StockCountShop(),
                                          services_.clock.now(), An_Navn_};
    for (const QString& line : StockCountList::Lines(heading, all, StockTakingZones_, zones))
        printer->Print(line);
    printer->PrintAndFeed();
    printer->FlushBuffer();
    printer->CutPaper();
}

void TfrmVaretelling2::SetActiveZone(const QString& zones)
{
    // Applies to numbers registered by hand, as readTerminal asks for a zone of its own. The text
    // may name several zones, such as "2,5", and an empty one brings the button's prompt back.
    ActiveZone_ = zones.trimmed();
    btnActiveZone->setText(ActiveZone_.isEmpty()
                               ? QStringLiteral("Oppgi sone for manuell registrering")
                               : QStringLiteral("Manuell registrering, sone: ") + ActiveZone_);
}

QString TfrmVaretelling2::MessageText() const
{
    return pnlMessage->text();
}

StockCountLines TfrmVaretelling2::lines() const
{
    // A new object for each call, so an employee set later takes effect at the next use.
    return StockCountLines(services_.connection, An_Id_);
}

void TfrmVaretelling2::RegisterNumber(const QString& text)
{
    // Input from which ScannedNumber gets no number is ignored without a message.
    const QString number = StockCountLines::ScannedNumber(text);
    if (number.isEmpty())
        return;
    // showLines already hides the number field and disables btnNyLinje in this state; the test
    // here keeps the rule for a direct call as well.
    if (HasUnknownVa_Id_) {
        services_.prompter.showMessage(
            QStringLiteral(
                "Du har varelinjer som mangler varenummer. Du kan bruke \"Endre linje\" eller \"Slett "
                "linje\" for å fikse disse."),
            TMsgDlgType::mtWarning);
        return;
    }
    // Locks the window so that a second scan cannot start another registration during the lookup
    // or the quantity question. From here on each way out has to run done().
    setEnabled(false);
    // Disabling the window takes the keyboard focus away, and a disabled field cannot take it
    // back, so enabling comes first and the focus last.
    const auto done = [this] {
        setEnabled(true);
        fraTastatur->SetQty(0);
        edVa_Id->setFocus();
    };
    try {
        const std::optional<HandheldProductLookup::Product> product =
            HandheldProductLookup(services_.connection).Find(number);
        if (!product) {
            edVa_Id->clear();
            services_.prompter.showMessage(QStringLiteral("Varenummer %1 ble ikke funnet").arg(number),
                                           TMsgDlgType::mtWarning);
            done();
            return;
        }
        const std::optional<Quantity> quantity = quantityToRegister();
        // Without a quantity, or when an exception is thrown, the number stays in the field and
        // can be tried again; it is emptied only after registering or when no product was found.
        if (quantity) {
            lines().Register(product->Va_Id, product->Va_Navn, *quantity, ActiveZone_);
            edVa_Id->clear();
            showLines();
        }
    } catch (const std::exception& e) {
        services_.prompter.showMessage(QString::fromUtf8(e.what()), TMsgDlgType::mtError);
    }
    done();
}

std::optional<Quantity> TfrmVaretelling2::quantityToRegister()
{
    // The keypad wins over the default, and the default over the question. With a default of 1, a
    // keyed 3 registers 3 and a keypad at 0 registers 1; with both at 0 the clerk is asked.
    if (fraTastatur->Qty() >= 1)
        return Quantity::fromDoubleRounded(fraTastatur->Qty());
    if (fStockTakingDefaultQty != 0)
        return Quantity::fromUnits(fStockTakingDefaultQty);
    const std::optional<QString> answer = services_.askQuantity ? services_.askQuantity(this) : std::nullopt;
    // A cancelled or blank answer, like a missing service, means that nothing is registered, and
    // no message is shown.
    if (!answer || answer->trimmed().isEmpty())
        return std::nullopt;
    // Read in the default locale, so "2,5" is two and a half where the comma is the decimal sign.
    const std::optional<Quantity> quantity = Quantity::tryParse(answer->trimmed(), QLocale());
    if (!quantity) {
        services_.prompter.showMessage(QStringLiteral("Du må oppgi et gyldig antall"),
                                       TMsgDlgType::mtWarning);
        return std::nullopt;
    }
    // A negative answer is dropped silently, while 0 is accepted, so a product can be registered
    // with a count of none.
    if (*quantity < Quantity())
        return std::nullopt;
    return quantity;
}

void TfrmVaretelling2::newLine()
{
    if (!services_.chooseProduct)
        return;
    // The chosen product takes the same path as a scanned number, with the same lookup, quantity
    // rules and active zone.
    if (const std::optional<QString> Va_Id = services_.chooseProduct(this))
        RegisterNumber(*Va_Id);
}

void TfrmVaretelling2::deleteLine()
{
    const qint64 id = currentLineId();
    // An id of 0 means that no line is current; the question is then skipped.
    if (id == 0 || !services_.prompter.confirm(QStringLiteral("Slette"),
                                               QStringLiteral("Vil du slette den markerte linjen?")))
        return;
    lines().Delete(id);
    showLines();
}

void TfrmVaretelling2::changeQuantity()
{
    const qint64 id = currentLineId();
    if (id == 0 || !services_.changeQuantity)
        return;
    // The exact quantity is taken from the item's data, where showLines put it as plain text. The
    // visible cell is cut to the display decimals: 1.234 shown with two would come back as 1.23.
    const Quantity current =
        Quantity::parse(dbgData->item(dbgData->currentRow(), 3)->data(Qt::UserRole).toString(), QLocale::c());
    if (const std::optional<Quantity> quantity = services_.changeQuantity(current, this)) {
        lines().SetQuantity(id, *quantity);
        showLines();
    }
}

void TfrmVaretelling2::changeZones()
{
    const qint64 id = currentLineId();
    if (id == 0)
        return;
    const int row = dbgData->currentRow();
    TfrmSone picker(services_.ini, this);
    picker.SetCaption(QStringLiteral("Oppgi hvilken sone(r) varen finnes på"));
    // The form with a product number makes the picker show the change from the old zones to the
    // new ones while they are pressed.
    if (!picker.Execute(dbgData->item(row, 4)->text().trimmed(), dbgData->item(row, 1)->text().trimmed()))
        return;
    try {
        // Checked before anything is written. Zones 1 to 53 make 97 digits and 52 commas, 149
        // characters, and pass; zones 1 to 54 make 152 and are refused.
        StockCountZones::CheckLength(picker.Zones());
        lines().SetZones(id, picker.Zones());
    } catch (const std::exception& e) {
        services_.prompter.showMessage(QString::fromUtf8(e.what()), TMsgDlgType::mtError);
    }
    // Also runs after an error, so the grid shows what is stored.
    showLines();
}

void TfrmVaretelling2::chooseActiveZone()
{
    TfrmSone picker(services_.ini, this);
    picker.SetCaption(QStringLiteral("Oppgi aktiv sone (den sonen som telles nå)."));
    picker.ShowClear();
    // Cancelling keeps the earlier zone, whereas OK with nothing pressed removes it.
    if (picker.Execute(ActiveZone_))
        SetActiveZone(picker.Zones());
    edVa_Id->setFocus();
}

void TfrmVaretelling2::showLines()
{
    // The line is remembered by its id, because its row may change with the filter, the sorting or
    // a deletion.
    const qint64 current = currentLineId();
    QList<StockCountLines::Line> shown = lines().Lines(edSearch->text());
    const bool hadUnknownVa_Id = HasUnknownVa_Id_;
    // Counted without the search text, so an unmatched line that the filter hides still restricts
    // the window.
    HasUnknownVa_Id_ = lines().CountWithoutProduct() > 0;
    // When the last unmatched line has been dealt with, the product order is given up and the grid
    // returns to the order in which Lines() delivers.
    if (hadUnknownVa_Id && !HasUnknownVa_Id_)
        sortByProduct_ = false;
    // Lines whose number matched no product come first, in red, until each is corrected or deleted.
    if (HasUnknownVa_Id_ || sortByProduct_)
        std::stable_sort(shown.begin(), shown.end(), [](const auto& a, const auto& b) {
            // Numbers are compared as text, so "100" comes before "20", and a blank number comes
            // before both. The stable sort keeps lines with equal numbers in their delivered
            // order.
            return a.VL_VA_ID.trimmed() < b.VL_VA_ID.trimmed();
        });
    const QLocale locale;
    const int decimals = FloatFormatDecimals(MainWindowLink::floatFormat());
    int currentRow = shown.isEmpty() ? -1 : 0;
    {
        // Replacing the rows would otherwise fire currentCellChanged and run currentLineChanged on
        // a half-filled grid.
        const QSignalBlocker filling(dbgData);
        dbgData->setRowCount(int(shown.size()));
        for (int row = 0; row < shown.size(); ++row) {
            const StockCountLines::Line& line = shown.at(row);
            const bool unknown = line.VL_VA_ID.trimmed().isEmpty();
            const QStringList cells{line.VL_TERMINAL_VA_ID, line.VL_VA_ID, line.VL_NAVN,
                                    line.VL_ANTALL.toString(locale, decimals), line.VL_SONER};
            for (int column = 0; column < cells.size(); ++column) {
                auto* item = new QTableWidgetItem(cells.at(column));
                // The first column carries the line's id, which currentLineId reads back.
                if (column == 0)
                    item->setData(Qt::UserRole, line.VL_ID);
                if (column == 3) {
                    // The unrounded quantity, for changeQuantity to start from.
                    item->setData(Qt::UserRole, line.VL_ANTALL.toPlainString());
                    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                }
                if (column == 4)
                    item->setTextAlignment(Qt::AlignCenter);
                if (unknown) {
                    item->setBackground(Qt::red);
                    item->setForeground(Qt::white);
                }
                dbgData->setItem(row, column, item);
            }
            // The earlier line stays current, except that a line with a product number gives way
            // to the first row while unmatched lines exist.
            if (line.VL_ID == current && (!HasUnknownVa_Id_ || unknown))
                currentRow = row;
        }
        if (currentRow >= 0)
            dbgData->setCurrentCell(currentRow, 1);
    }
    // While a number lacks its product, entry by hand and from the terminal is closed and the red
    // panel explains why.
    btnNyLinje->setEnabled(!HasUnknownVa_Id_);
    edVa_Id->setVisible(!HasUnknownVa_Id_);
    actiReadTerminal->setVisible(!HasUnknownVa_Id_);
    pnlUnknownVa_Id->setVisible(HasUnknownVa_Id_);
    // The signals were blocked during the filling, so the button states have to be set by this
    // call.
    currentLineChanged();
}

qint64 TfrmVaretelling2::currentLineId() const
{
    const int row = dbgData->currentRow();
    // 0 stands for no line, as in an empty grid, and the callers test for it before they act.
    if (row < 0 || !dbgData->item(row, 0))
        return 0;
    return dbgData->item(row, 0)->data(Qt::UserRole).toLongLong();
}

QString TfrmVaretelling2::currentVa_Id() const
{
    const int row = dbgData->currentRow();
    // Empty both when no row is current and when the line has no product number; changeLine and
    // currentLineChanged tell the two apart by the line's id.
    return row >= 0 && dbgData->item(row, 1) ? dbgData->item(row, 1)->text().trimmed() : QString();
}

QWidget* TfrmVaretelling2::unknownNumberPanel()
{
    pnlUnknownVa_Id = new QWidget(this);
    pnlUnknownVa_Id->setObjectName(QStringLiteral("pnlUnknownVa_Id"));
    // A child widget does not paint its own background by default, so without this the red of the
    // palette would not show.
    pnlUnknownVa_Id->setAutoFillBackground(true);
    QPalette red = pnlUnknownVa_Id->palette();
    red.setColor(QPalette::Window, Qt::red);
    red.setColor(QPalette::WindowText, Qt::white);
    pnlUnknownVa_Id->setPalette(red);
    auto* picture = new QLabel(pnlUnknownVa_Id);
    picture->setPixmap(DialogPicture::of(TMsgDlgType::mtWarning, 32));
    auto* text =
        new QLabel(QStringLiteral("Før du kan registrere flere varer, må du velge et varenummer på de "
                                  "linjene som mangler varenummer. Bruk knappen \"Endre linje\" eller "
                                  "\"Slett linje\"."),
                   pnlUnknownVa_Id);
    text->setWordWrap(true);
    auto* layout = new QHBoxLayout(pnlUnknownVa_Id);
    layout->addWidget(picture);
    layout->addWidget(text, 1);
    pnlUnknownVa_Id->setVisible(false);
    return pnlUnknownVa_Id;
}

StockCountHandheldImport TfrmVaretelling2::handheldExchange()
{
    // Static so that it still exists after the return, when the returned object may go on using
    // it.
    static NoHandheldConnections none;
    return StockCountHandheldImport(services_.connection, services_.ini,
                                    services_.handheld ? *services_.handheld : none, services_.clock,
                                    services_.prompter, services_.programFolder, An_Id_);
}

void TfrmVaretelling2::applyConnection()
{
    fConnected = services_.handheldLink && services_.handheldLink->Connected();
    // The exchange is built and asked only when a terminal is connected; both terminal buttons
    // need the connection and its consent.
    const bool enabled = fConnected && handheldExchange().Enabled();
    actiReadTerminal->setEnabled(enabled);
    btnSendToTerminal->setEnabled(enabled);
    // The address is read only in the connected case, where handheldLink is known to be set.
    pnlConnection->setText(
        fConnected ? QStringLiteral("Koblet til %1").arg(services_.handheldLink->ConnectedIpAddress())
                   : QStringLiteral("Ikke tilkoblet"));
    // A zone asked for a terminal that has gone is no longer wanted.
    if (!fConnected)
        if (auto* picker = qobject_cast<TfrmSone*>(QApplication::activeModalWidget()))
            picker->reject();
}

void TfrmVaretelling2::beginTransfer(const QString& headline)
{
    disabledForTransfer_.clear();
    // Only controls that are enabled now are locked and remembered. A button that was already off,
    // such as btnOpp on the first row, is thus not switched on by endTransfer.
    for (QWidget* control : findChildren<QWidget*>()) {
        if ((qobject_cast<QPushButton*>(control) || qobject_cast<QLineEdit*>(control)) &&
            control->isEnabled()) {
            control->setEnabled(false);
            disabledForTransfer_.append(control);
        }
    }
    delete AfrmHaandTerminalDlg.data();
    // Created after the loop above, because as a child of this window its own buttons would
    // otherwise be found and disabled.
    AfrmHaandTerminalDlg = new TfrmHaandTerminalDlg(this);
    AfrmHaandTerminalDlg->Label1->setText(headline);
    AfrmHaandTerminalDlg->pbMain->setRange(0, 100);
    AfrmHaandTerminalDlg->show();
    // Lets the progress window paint before the work begins, while leaving out user input so that
    // no click gets in between.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TfrmVaretelling2::endTransfer()
{
    // The pointers turn null if a control is destroyed during the transfer, and such a control is
    // skipped.
    for (const QPointer<QWidget>& control : std::as_const(disabledForTransfer_))
        if (control)
            control->setEnabled(true);
    disabledForTransfer_.clear();
    delete AfrmHaandTerminalDlg.data();
    // Comes last, because the connection may have changed during the transfer and the loop above
    // switches the terminal buttons back on regardless.
    applyConnection();
}

void TfrmVaretelling2::showTransferStatus(const QString& text, int percent)
{
    TfrmHaandTerminalDlg::ShowStep(pnlMessage, AfrmHaandTerminalDlg, text, percent);
}

void TfrmVaretelling2::readTerminal()
{
    QString zone;
    if (StockTakingZones_) {
        TfrmSone picker(services_.ini, this);
        picker.SetOneZoneOnly(true);
        picker.SetCaption(QStringLiteral("Oppgi hvilken sone varene er talt i."));
        // Asked before anything is locked, so cancelling leaves the window as it was.
        // applyConnection also cancels this picker when the terminal disconnects.
        if (!picker.Execute(QString()))
            return;
        zone = picker.Zones();
    }
    beginTransfer(QStringLiteral("Henter data fra håndterminalen"));
    handheldExchange().Import(
        zone, [this](const QString& text, int percent) { showTransferStatus(text, percent); },
        [this] {
            // This callback is what unlocks the controls after an import; until it has run they
            // stay disabled and the progress window stays open.
            endTransfer();
            showLines();
        });
    showLines();
}

void TfrmVaretelling2::sendToTerminal()
{
    StockCountHandheldImport exchange = handheldExchange();
    // Asked ahead of beginTransfer, so a refusal needs no unlocking.
    if (!exchange.ConfirmSend())
        return;
    beginTransfer(QStringLiteral("Overfører til terminalen..."));
    try {
        exchange.SendProductFile(
            [this](const QString& text, int percent) { showTransferStatus(text, percent); });
    } catch (const Exception& error) {
        // Unlocking comes before the message, so the progress window is gone when the clerk has to
        // answer. Both handlers and the normal end call endTransfer once.
        endTransfer();
        services_.prompter.showMessage(error.message(), TMsgDlgType::mtError);
        return;
    } catch (const std::exception& error) {
        endTransfer();
        services_.prompter.showMessage(QString::fromUtf8(error.what()), TMsgDlgType::mtError);
        return;
    }
    endTransfer();
}

void TfrmVaretelling2::changeLine()
{
    const qint64 id = currentLineId();
    // Only a line without a product number can be given one here; a number already assigned is
    // left alone.
    if (id == 0 || !currentVa_Id().isEmpty() || !services_.chooseProduct)
        return;
    const std::optional<QString> chosen = services_.chooseProduct(this);
    if (!chosen)
        return;
    bool merged = false;
    try {
        const std::optional<HandheldProductLookup::Product> product =
            HandheldProductLookup(services_.connection).Find(chosen->trimmed());
        // A choice that is not found ends the method with the line unchanged, so the grid needs no
        // reload.
        if (!product) {
            services_.prompter.showMessage(
                QStringLiteral("Varenummer %1 ble ikke funnet").arg(chosen->trimmed()),
                TMsgDlgType::mtWarning);
            return;
        }
        merged = lines().SetProduct(id, product->Va_Id, product->Va_Navn);
    } catch (const std::exception& e) {
        services_.prompter.showMessage(QString::fromUtf8(e.what()), TMsgDlgType::mtError);
    }
    showLines();
    // When SetProduct returns true, the cursor goes to the top row instead of staying where
    // showLines put it.
    if (merged && dbgData->rowCount() > 0)
        dbgData->setCurrentCell(0, 1);
}

void TfrmVaretelling2::currentLineChanged()
{
    // While numbers wait for a product the clerk stays on them; an import moves on by itself.
    if (HasUnknownVa_Id_ && !AfrmHaandTerminalDlg && dbgData->currentRow() > 0 && !currentVa_Id().isEmpty()) {
        // Moving the cursor fires currentCellChanged and so calls this method again. There the row
        // is 0, the condition fails, and that inner call sets the buttons; hence the return.
        dbgData->setCurrentCell(0, 1);
        return;
    }
    const bool hasCurrent = currentLineId() != 0;
    btnSlettLinje->setEnabled(hasCurrent);
    btnEndreAntall->setEnabled(hasCurrent);
    btnEndreSone->setEnabled(hasCurrent);
    btnEndreLinje->setEnabled(hasCurrent && currentVa_Id().isEmpty());
    const int row = dbgData->currentRow();
    // With five rows, row 4 is the last since 4 >= 5 - 1. In an empty grid the row is -1 and
    // counts as first and last at once, which disables all four move buttons.
    const bool first = row <= 0;
    const bool last = row < 0 || row >= dbgData->rowCount() - 1;
    btnTopp->setEnabled(!first);
    btnOpp->setEnabled(!first);
    btnNed->setEnabled(!last);
    btnBunn->setEnabled(!last);
}

void TfrmVaretelling2::moveTo(int row)
{
    // The move buttons pass their target unchecked, for example -1 from btnBunn in an empty grid,
    // so the range is tested here. The focus goes back to the grid in either case.
    if (row >= 0 && row < dbgData->rowCount())
        dbgData->setCurrentCell(row, 1);
    dbgData->setFocus();
}

bool TfrmVaretelling2::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == pnlMoveButtons && event->type() == QEvent::Resize)
        layOutMoveButtons();
    // The event is passed on, so the panel still handles its own resize.
    return QDialog::eventFilter(watched, event);
}

void TfrmVaretelling2::layOutMoveButtons()
{
    // A quarter of the panel each, the last taking what the division leaves.
    const int width = pnlMoveButtons->width();
    const int quarter = pnlMoveButtons->height() / 4;
    const QList<QPushButton*> moves{btnTopp, btnOpp, btnNed, btnBunn};
    for (int i = 0; i < moves.size(); ++i) {
        // At a height of 402 a quarter is 100: the first three buttons get 100 each, and the last
        // starts at 300 and gets 402 - 300 = 102.
        const int height = i == moves.size() - 1 ? pnlMoveButtons->height() - 3 * quarter : quarter;
        moves.at(i)->setGeometry(0, i * quarter, width, height);
    }
}

void TfrmVaretelling2::paintPanels(const QColor& colour)
{
    // The cast gives the list one common element type, which the loop needs because the keypad has
    // a class of its own.
    for (QWidget* panel : {static_cast<QWidget*>(fraTastatur), pnlButtons, pnlButtons2, pnlInput, pnlGrid}) {
        QPalette palette = panel->palette();
        palette.setColor(QPalette::Window, colour);
        // The keypad also gets the colour for its keys, while the other panels keep their button
        // colour.
        if (panel == fraTastatur)
            palette.setColor(QPalette::Button, colour);
        panel->setPalette(palette);
        panel->setAutoFillBackground(true);
    }
}

void TfrmVaretelling2::showMode(bool inProgress)
{
    pnlMode->setText(inProgress ? QStringLiteral("Normal varetelling pågår")
                                : QStringLiteral("Forhåndstelling pågår"));
    QFont font = pnlMode->font();
    font.setBold(inProgress);
    pnlMode->setFont(font);
    QPalette palette = pnlMode->palette();
    palette.setColor(QPalette::WindowText, inProgress ? QColor(Qt::red) : QColor(Qt::black));
    pnlMode->setPalette(palette);
}

void TfrmVaretelling2::showSecondMenu(bool second)
{
    // The two button columns take turns in the same place, so showing one always hides the other.
    pnlButtons->setVisible(!second);
    pnlButtons2->setVisible(second);
}

void TfrmVaretelling2::showSearch()
{
    pnlSearch->show();
    edSearch->setFocus();
    searchEntered();
}

void TfrmVaretelling2::searchEntered()
{
    // A till without keyboard layouts searches with the keys it has; the keyboard stays away.
    try {
        fraTastaturFull1->Initialize();
    } catch (const std::exception& e) {
        pnlMessage->setText(QString::fromUtf8(e.what()));
    }
    fraTastaturFull1->setVisible(fraTastaturFull1->Initialized());
    fraTastatur->hide();
    // Hides the menu column too, so btnLukkSok is the way back from the search.
    pnlButtons->hide();
}

void TfrmVaretelling2::closeSearch()
{
    const int row = dbgData->currentRow();
    // The product is noted before the search text is cleared, because clearing it rebuilds the
    // grid through showLines.
    const QString product = row >= 0 && dbgData->item(row, 1) ? dbgData->item(row, 1)->text() : QString();
    pnlSearch->hide();
    fraTastaturFull1->hide();
    fraTastatur->show();
    pnlButtons->show();
    edSearch->clear();
    // With unmatched lines waiting, the cursor is left where showLines put it.
    if (!HasUnknownVa_Id_ && !product.isEmpty()) {
        // findItems compares whole cells in every column, and the same number may also stand under
        // "Scannet nr.", so only hits in column 1 count.
        const QList<QTableWidgetItem*> found = dbgData->findItems(product, Qt::MatchFixedString);
        for (QTableWidgetItem* item : found)
            if (item->column() == 1)
                dbgData->setCurrentCell(item->row(), 1);
    }
    edVa_Id->setFocus();
}

#include "moc_TfrmVaretelling2.cpp"
