/*
 * Runs the receiving window for one delivery as a cycle around a single in-memory table. The start
 * dialog's delivery fills the table, then scans, keyed numbers, product searches and handheld
 * reads add or correct its lines, and approval posts it and closes the window. Button handlers go
 * through guarded, which shows errors and then calls refresh, where the buttons' state is worked
 * out again from the table. The table's current record number is the shared notion of "the current
 * line", and the grid's selection is kept in step with it in both directions. Lines without a
 * product number block further scanning and approval until they are resolved or deleted.
 */
#include "stock/receipt/TfrmVaremottakAPI.h"

#include "documents/PrintJob.h"
#include "frame/Clock.h"
#include "frame/db/MemTableModel.h"
#include "frame/Exception.h"
#include "frame/Prompter.h"
#include "frame/sidewindows/HaandTerminalDlg.h"
#include "frame/sidewindows/HandheldLink.h"
#include "frame/ui/DialogFunctions.h"
#include "frame/ui/Tastatur.h"
#include "stock/receipt/ApiDelivery.h"
#include "stock/receipt/ApiGoodsReceiptGridModel.h"
#include "stock/receipt/ApiGoodsReceiptHandheld.h"
#include "stock/receipt/ApiGoodsReceiptSlip.h"
#include "stock/receipt/GoodsReceiptProducts.h"
#include "stock/receipt/LinesGridSizing.h"
#include "stock/receipt/TfrmVaremottakAPIStart.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The grid hides each table field whose name is not in this list, so a field added to the table
// stays out of sight until it is named here. The names must match the table's field names exactly.
const QStringList shownApiLineColumns{QStringLiteral("VML_VA_ID"), QStringLiteral("VML_VA_NAVN"),
                                      QStringLiteral("VML_ANTALL"), QStringLiteral("VML_PAKKSEDDEL_ANTALL"),
                                      QStringLiteral("VML_DIFFERANSE")};

} // namespace

// services_ is declared before posting_ in the class, so it is already moved in when posting_ is
// built from its members. Reordering those two fields would hand posting_ values that are not yet
// constructed.
TfrmVaremottakAPI::TfrmVaremottakAPI(ApiGoodsReceiptServices services, QWidget* parent)
    : TfrmGeneric(parent)
    , services_(std::move(services))
    , posting_(services_.api, services_.connection, services_.clock, services_.prompter, services_.waitMs)
{
    setObjectName(QStringLiteral("frmVaremottakAPI"));
    setWindowTitle(QStringLiteral("Varemottak"));
    // Closing is what frees the window, also when Execute closes it before it was ever shown. Qt
    // defers the delete to the event loop, so code that runs right after close() still has a live
    // object.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlag(Qt::Window);
    auto* window = new QVBoxLayout(this);
    auto* outer = new QHBoxLayout;
    window->addLayout(outer, 1);
    pnlLeft = new QWidget(this);
    pnlLeft->setObjectName(QStringLiteral("pnlLeft"));
    auto* left = new QVBoxLayout(pnlLeft);
    left->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(pnlLeft, 1);
    auto* referencePanel = new QHBoxLayout;
    referencePanel->addWidget(new QLabel(QStringLiteral("Referanse:"), this));
    lblReferanse = new QLabel(QStringLiteral("Ikke oppgitt"), this);
    lblReferanse->setObjectName(QStringLiteral("lblReferanse"));
    referencePanel->addWidget(lblReferanse, 1);
    left->addLayout(referencePanel);

    auto* gridRow = new QHBoxLayout;
    dbgOrdrelinje = new QTableView(this);
    dbgOrdrelinje->setObjectName(QStringLiteral("dbgOrdrelinje"));
    dbgOrdrelinje->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgOrdrelinje->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgOrdrelinje->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgOrdrelinje->verticalHeader()->hide();
    // The model works directly on tables_.memVareMottakLinje, and the sorting model placed over it
    // feeds the grid. Grid rows and table rows therefore differ in order: every step between them
    // has to go through mapToSource or mapFromSource.
    model_ = std::make_unique<db::MemTableModel>(tables_.memVareMottakLinje, nullptr, services_.locale);
    const db::MemTable& lines = tables_.memVareMottakLinje;
    shownLines_ = new ApiGoodsReceiptGridModel(lines.fieldIndex(QStringLiteral("VML_VA_ID")),
                                               lines.fieldIndex(QStringLiteral("VML_VA_NAVN")), this);
    shownLines_->setSourceModel(model_.get());
    shownLines_->SortFor(false);
    // The model must be set before the header modes below and before the selection signal is
    // connected further down: setModel gives the view a new selection model, and the header has no
    // sections to configure until then.
    dbgOrdrelinje->setModel(shownLines_);
    for (int column = 0; column < lines.fieldCount(); ++column)
        dbgOrdrelinje->setColumnHidden(column, !shownApiLineColumns.contains(lines.field(column).name));
    // This call sets the mode of all columns, so the stretch for the name column has to follow it;
    // in the opposite order the name column would lose its stretch.
    dbgOrdrelinje->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    dbgOrdrelinje->horizontalHeader()->setSectionResizeMode(lines.fieldIndex(QStringLiteral("VML_VA_NAVN")),
                                                            QHeaderView::Stretch);
    gridRow->addWidget(dbgOrdrelinje, 1);
    auto* upDown = new QVBoxLayout;
    sBtnLinesUp = new QPushButton(QStringLiteral("Opp"), this);
    sBtnLinesUp->setObjectName(QStringLiteral("sBtnLinesUp"));
    sBtnLinesDown = new QPushButton(QStringLiteral("Ned"), this);
    sBtnLinesDown->setObjectName(QStringLiteral("sBtnLinesDown"));
    upDown->addWidget(sBtnLinesUp);
    upDown->addStretch();
    upDown->addWidget(sBtnLinesDown);
    gridRow->addLayout(upDown);
    left->addLayout(gridRow);
    new LinesGridSizing(pnlLeft, dbgOrdrelinje);
    left->addStretch();
    left->addWidget(new QLabel(QStringLiteral("Scan eller tast"), this));
    edVa_Id = new QLineEdit(this);
    edVa_Id->setObjectName(QStringLiteral("edVa_Id"));
    left->addWidget(edVa_Id);
    auto* help = new QLabel(
        QStringLiteral(
            "Scan, tast eller bruk \"Ny linje\" for å velge varen som mottas. Du blir deretter bedt "
            "om å taste antall mottatt. Alternativt kan du bruke håndterminal."),
        this);
    help->setWordWrap(true);
    left->addWidget(help);
    fraTastatur = new TfraTastatur(this);
    fraTastatur->Initialize();
    fraTastatur->setPrompter(&services_.prompter);
    fraTastatur->SetZeroQtyAllowed(true);
    fraTastatur->SetEditControl(edVa_Id);
    auto* bottomRow = new QHBoxLayout;
    btnSendToTerminal = new QPushButton(QStringLiteral("Oppdater terminal med varer"), this);
    btnSendToTerminal->setObjectName(QStringLiteral("btnSendToTerminal"));
    bottomRow->addWidget(btnSendToTerminal);
    bottomRow->addWidget(fraTastatur, 1);
    left->addLayout(bottomRow);

    menus_ = new QStackedWidget(this);
    auto* first = new QWidget(menus_);
    auto* firstColumn = new QVBoxLayout(first);
    auto* second = new QWidget(menus_);
    auto* secondColumn = new QVBoxLayout(second);
    menus_->addWidget(first);
    menus_->addWidget(second);
    outer->addWidget(menus_);
    // Returns the button it was given, so that creating, sizing, placing and storing a button fit
    // in one expression.
    auto inColumn = [](QVBoxLayout* column, QPushButton* button) {
        button->setMinimumSize(150, 56);
        column->addWidget(button);
        return button;
    };
    btnReference =
        inColumn(firstColumn, addButton(QStringLiteral("Start"), "btnReference", [this] { start(); }));
    // The exchange is passed as a function so that handheldExchange can put the progress dialog
    // and the locked menus around it. handheld_ is dereferenced inside it, which is fine because
    // handheldExchange returns early when there is none.
    btnReadTerminal =
        inColumn(firstColumn, addButton(QStringLiteral("Les terminal"), "btnReadTerminal", [this] {
                     handheldExchange(QStringLiteral("Henter data fra håndterminalen"),
                                      [this] { handheld_->ReadTerminal(tables_); });
                 }));
    btnAccept =
        inColumn(firstColumn, addButton(QStringLiteral("Godkjenn"), "btnAccept", [this] { approve(); }));
    btnNewLine =
        inColumn(firstColumn, addButton(QStringLiteral("Ny linje"), "btnNewLine", [this] { newLine(); }));
    btnEditLine = inColumn(firstColumn,
                           addButton(QStringLiteral("Endre linje"), "btnEditLine", [this] { editLine(); }));
    bbtnEditQty = inColumn(
        firstColumn, addButton(QStringLiteral("Endre antall"), "bbtnEditQty", [this] { editQuantity(); }));
    btnDelete = inColumn(firstColumn,
                         addButton(QStringLiteral("Slett linje"), "btnDelete", [this] { deleteLine(); }));
    bbtnNesteMeny = inColumn(firstColumn, addButton(QStringLiteral("Neste meny"), "bbtnNesteMeny",
                                                    [this] { menus_->setCurrentIndex(1); }));
    firstColumn->addStretch();
    bbtnClose = inColumn(firstColumn, addButton(QStringLiteral("Tilbake"), "bbtnClose", [this] { close(); }));
    btnPrint = inColumn(secondColumn, addButton(QStringLiteral("Utskrift"), "btnPrint", [this] { print(); }));
    secondColumn->addStretch();
    BitBtn4 = inColumn(secondColumn, addButton(QStringLiteral("Tilbake"), "BitBtn4",
                                               [this] { menus_->setCurrentIndex(0); }));

    auto* statusBar = new QStatusBar(this);
    pnlMessage = new QLabel(this);
    pnlMessage->setObjectName(QStringLiteral("pnlMessage"));
    pnlMessage->setMinimumWidth(300);
    pnlConnection = new QLabel(QStringLiteral("Ikke tilkoblet"), this);
    pnlConnection->setObjectName(QStringLiteral("pnlConnection"));
    statusBar->addWidget(pnlMessage);
    statusBar->addWidget(pnlConnection);
    window->addWidget(statusBar);
    connect(btnSendToTerminal, &QPushButton::clicked, this, [this] {
        guarded([this] {
            handheldExchange(QStringLiteral("Oppdaterer vareregisteret i håndterminalen"),
                             [this] { handheld_->SendProductFile(); });
        });
    });
    // Both the settings and the handheld service are needed. Without either, handheld_ stays null,
    // which refresh reads as "no handheld": the read button is hidden and the send button
    // disabled.
    if (services_.ini && services_.handheld)
        handheld_ = std::make_unique<ApiGoodsReceiptHandheld>(ApiGoodsReceiptHandheld::Services{
            *services_.ini, *services_.handheld, services_.connection, services_.prompter, services_.clock,
            services_.programFolder, [this](const QString& text, int percent) {
                // The dialog pointer is read at each progress step rather than captured, because
                // handheldExchange makes a new dialog for every exchange.
                TfrmHaandTerminalDlg::ShowStep(pnlMessage, AfrmHaandTerminalDlg, text, percent);
            }});
    if (services_.handheldLink) {
        // The link may outlive the window when the main window frees both.
        services_.handheldLink->SetOnActiveSyncEvent(
            [self = QPointer<TfrmVaremottakAPI>(this)](int, quint32) {
                if (self)
                    self->applyConnectionState();
            });
    }
    // Calls refresh, which touches the grid model, the buttons, the number field and handheld_, so
    // it must come after all of them have been created.
    applyConnectionState();
    // The number is copied and the field cleared before the lookup, since FindItem may open
    // dialogs. The field is then empty for the next scan even when the lookup fails.
    connect(edVa_Id, &QLineEdit::returnPressed, this, [this] {
        const QString number = edVa_Id->text();
        edVa_Id->clear();
        guarded([this, number] { FindItem(number); });
    });
    connect(sBtnLinesUp, &QPushButton::clicked, this, [this] { moveLine(-1); });
    connect(sBtnLinesDown, &QPushButton::clicked, this, [this] { moveLine(1); });
    // Carries the grid's selection over to the table: the record number is the source row, so if
    // the sorting shows source row 4 at the top, selecting the top row makes record 4 current. An
    // invalid index, as when the grid empties, leaves the record alone.
    connect(dbgOrdrelinje->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid())
                    tables_.memVareMottakLinje.setRecNo(shownLines_->mapToSource(current).row());
                refresh();
            });
    FormCreate();
    resize(1024, 768);
    refresh();
}

// Defined here and not in the header because the unique_ptr members point to classes the header
// only forward-declares; deleting them needs the full types.
TfrmVaremottakAPI::~TfrmVaremottakAPI() = default;

QPushButton* TfrmVaremottakAPI::addButton(const QString& caption, const char* name,
                                          const std::function<void()>& handler)
{
    auto* button = new QPushButton(caption, this);
    button->setObjectName(QString::fromLatin1(name));
    // The handler is captured by value, as the function passed in is usually a temporary that is
    // gone by the time the button is clicked.
    connect(button, &QPushButton::clicked, this, [this, handler] { guarded(handler); });
    return button;
}

// Common wrapper for user actions. EAbort ends the action silently, an Exception is shown as an
// error, and other exception types pass through. The refresh comes after the catch blocks, so the
// buttons match the table also when an action failed halfway.
void TfrmVaremottakAPI::guarded(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const EAbort&) {
    } catch (const Exception& error) {
        services_.prompter.showMessage(error.message(), TMsgDlgType::mtError);
    }
    refresh();
}

// Created at first use and then reused for every later start. The window is its parent, so it is
// freed along with it.
TfrmVaremottakAPIStart* TfrmVaremottakAPI::VaremottakAPIStart()
{
    if (!fVaremottakAPIStart)
        fVaremottakAPIStart = new TfrmVaremottakAPIStart(services_.api, services_.prompter,
                                                         services_.ignoreScanner, services_.waitMs, this);
    return fVaremottakAPIStart;
}

// Returns false when the login is cancelled or no login service is set. The first successful login
// claims the receipt for that employee; later the same number gets in again, while another one
// raises an error naming the holder and leaves the stored name and number unchanged.
bool TfrmVaremottakAPI::accessCheck(const QString& An_Id)
{
    const auto login = services_.login ? services_.login(services_.accessLevel, An_Id, this) : std::nullopt;
    if (!login)
        return false;
    if (!FAn_Id.isEmpty() && login->first != FAn_Id)
        throw Exception(QStringLiteral("Ingen tilgang. %1 (%2) holder allerede på med et varemottak")
                            .arg(FAn_Navn, FAn_Id));
    FAn_Id = login->first;
    FAn_Navn = login->second;
    return true;
}

// May be called on a window that is already open. A refused login then leaves it open, because
// shown starts as its current visibility; a window not yet visible is closed and thereby freed.
void TfrmVaremottakAPI::Execute(const QString& An_Id)
{
    bool shown = isVisible();
    guarded([this, &An_Id, &shown] {
        if (!accessCheck(An_Id))
            return;
        // Cancelling the start dialog is a plain return, so the window still opens, without a new
        // delivery. If start throws, show is skipped and a hidden window is closed below.
        start();
        show();
        shown = true;
        raise();
        activateWindow();
    });
    if (!shown)
        close();
}

// A cancelled dialog leaves the lines as they were. Otherwise the same candidates response is read
// in one of two ways, by despatch advice number or by purchase order id, depending on what was
// chosen in the dialog.
void TfrmVaremottakAPI::start()
{
    TfrmVaremottakAPIStart* dialog = VaremottakAPIStart();
    if (!dialog->Execute())
        return;
    const ApiDelivery delivery = dialog->UseGoodsReceipt()
                                     ? ApiDelivery::ByDespatchAdvice(dialog->GoodsReceiptCandidatesResponse(),
                                                                     dialog->DespatchAdviceNumber())
                                     : ApiDelivery::ByPurchaseOrder(dialog->GoodsReceiptCandidatesResponse(),
                                                                    dialog->PurchaseOrderId());
    // The employee number comes from accessCheck, so the login must have succeeded before this is
    // reached.
    tables_.Fill(delivery, FAn_Id, services_.clock.now());
    if (tables_.HasConnectedCustomerOrders())
        services_.prompter.showMessage(QStringLiteral("Dette varemottaket har kundebestillinger"),
                                       TMsgDlgType::mtInformation);
}

// The conditions for approval are not repeated here: refresh keeps them in the button's enabled
// state, and this check reuses that state.
void TfrmVaremottakAPI::approve()
{
    if (!btnAccept->isEnabled())
        return;
    // Both button columns are locked while the question and the posting are under way. The guard
    // unlocks them on every way out, including an exception from Post.
    menus_->setEnabled(false);
    const auto enable = qScopeGuard([this] { menus_->setEnabled(true); });
    const QString word = QStringLiteral("varemottak");
    if (!services_.prompter.confirm(
            QStringLiteral("Godkjenn %1").arg(word),
            QStringLiteral(
                "Jeg bekrefter at jeg har kontrollert avvik, og godkjenner %1 (kan ikke omgjøres) ?")
                .arg(word)))
        return;
    // When posting reports false the window stays open with its receipt, so the employee can try
    // again.
    if (!posting_.Post(tables_))
        return;
    services_.prompter.showMessage(QStringLiteral("Varemottaket er registrert"), TMsgDlgType::mtInformation);
    // The guard above and the refresh in guarded still run after this; they can, because the
    // delete on close is deferred.
    close();
}

// Prints the lines as they stand at the moment, without requiring approval. The shop's details are
// looked up field by field in the settings row, and the employee is the one logged in to this
// receipt.
void TfrmVaremottakAPI::print()
{
    auto row = services_.settingsRow;
    const GoodsReceiptSlipHead head{row(QStringLiteral("IN_NAVN")),
                                    row(QStringLiteral("IN_ADR1")),
                                    row(QStringLiteral("IN_ADR2")),
                                    row(QStringLiteral("IN_ADR3")),
                                    row(QStringLiteral("IN_ORGNR")),
                                    row(QStringLiteral("IN_TELEFON")),
                                    row(QStringLiteral("IN_KASSENR")),
                                    services_.clock.now(),
                                    FAn_Navn,
                                    tables_.VM_ID(),
                                    QString(),
                                    QDir(services_.programFolder).filePath(QStringLiteral("Report")),
                                    services_.locale};
    if (services_.print)
        services_.print(ApiGoodsReceiptSlip(head).Overview(tables_));
}

// A keypad value of 1 or more is used directly. Anything lower, such as 0 or 0.5, counts as not
// keyed and leads to the text question, where 0 and 0.5 are both accepted.
std::optional<Quantity> TfrmVaremottakAPI::quantityFor()
{
    const Quantity keypad = Quantity::fromDoubleRounded(fraTastatur->Qty());
    if (keypad >= Quantity::fromUnits(1))
        return keypad;
    const QString text = Functions::VelgTekst(QStringLiteral("Oppgi mottatt antall"),
                                              QStringLiteral("Antall"), false, QString());
    // An empty answer means no quantity and gives no message, unlike text that cannot be read as a
    // number.
    if (text.trimmed().isEmpty())
        return std::nullopt;
    const std::optional<Quantity> typed = Quantity::tryParse(text.trimmed(), services_.locale);
    if (!typed) {
        services_.prompter.showMessage(QStringLiteral("Du må oppgi et gyldig antall"),
                                       TMsgDlgType::mtWarning);
        return std::nullopt;
    }
    // A negative answer is dropped silently: typing -2 adds nothing, while 0 passes on to the
    // caller.
    if (typed->isNegative())
        return std::nullopt;
    return typed;
}

void TfrmVaremottakAPI::FindItem(const QString& Va_Id)
{
    QString number = Va_Id.trimmed();
    if (number.isEmpty())
        return;
    // From here on the keypad goes back to 0 on every exit, also when the check below throws, so
    // that one product's quantity is not carried over to the next scan. A blank number has already
    // returned and leaves the keypad as it was.
    const auto reset = qScopeGuard([this] { fraTastatur->SetQty(0); });
    requireKnownNumbers();
    // A leading A10, in either case, is cut off and at most the nine characters after it are kept:
    // "a10123456789XY" is looked up as "123456789". Other numbers are looked up whole.
    if (number.left(3).toUpper() == QLatin1String("A10"))
        number = number.mid(3, 9);
    const std::optional<GoodsReceiptProducts::Product> product =
        GoodsReceiptProducts(services_.connection).Find(number);
    if (!product) {
        services_.prompter.showMessage(QStringLiteral("Varenummer %1 ble ikke funnet").arg(number),
                                       TMsgDlgType::mtWarning);
        return;
    }
    if (const std::optional<Quantity> quantity = quantityFor())
        tables_.AddQuantity(product->Va_Id, product->Va_Navn, *quantity);
    // Needed in addition to the refresh in guarded, because this method is public and can be
    // called without that wrapper.
    refresh();
}

// Throws instead of returning a flag, so callers stop at once and guarded shows the text. editLine
// and deleteLine do not call it, since they are the way out of this state.
void TfrmVaremottakAPI::requireKnownNumbers() const
{
    if (tables_.HasUnknownVa_Id())
        throw Exception(
            QStringLiteral("Du har varelinjer som mangler varenummer. Du kan bruke \"Endre linje\" eller "
                           "\"Slett linje\" for å fikse disse."));
}

void TfrmVaremottakAPI::newLine()
{
    // Checked before the search opens, so the employee does not pick a product that FindItem would
    // then refuse for the same reason.
    requireKnownNumbers();
    if (const std::optional<QString> chosen =
            services_.chooseProduct ? services_.chooseProduct(this) : std::nullopt)
        FindItem(*chosen);
}

void TfrmVaremottakAPI::editLine()
{
    const int row = currentRow();
    // Works solely on a line that has no product number; a line that already has one is left
    // untouched.
    if (row < 0 || !tables_.Va_IdAt(row).isEmpty() || !services_.chooseProduct)
        return;
    const std::optional<QString> chosen = services_.chooseProduct(this);
    if (!chosen)
        return;
    const std::optional<GoodsReceiptProducts::Product> product =
        GoodsReceiptProducts(services_.connection).Find(chosen->trimmed());
    if (!product) {
        services_.prompter.showMessage(QStringLiteral("Varenummer %1 ble ikke funnet").arg(chosen->trimmed()),
                                       TMsgDlgType::mtWarning);
        return;
    }
    // The number and name come from the product lookup, not from the text the search returned, and
    // are put on the existing line rather than on a new one.
    tables_.ResolveUnknown(row, product->Va_Id, product->Va_Navn);
}

void TfrmVaremottakAPI::handheldExchange(const QString& headline, const std::function<void()>& exchange)
{
    if (!handheld_)
        return;
    // Removes a dialog left from an earlier exchange. The pointer is a QPointer, so it is null if
    // the dialog is already gone, and deleting null does nothing.
    delete AfrmHaandTerminalDlg.data();
    AfrmHaandTerminalDlg = new TfrmHaandTerminalDlg(this);
    AfrmHaandTerminalDlg->Label1->setText(headline);
    AfrmHaandTerminalDlg->show();
    menus_->setEnabled(false);
    // Runs also when the exchange throws, and before guarded shows the error, so the progress
    // dialog is gone and the menus are unlocked by then. The check for unknown numbers is made
    // here because a read may have stopped after adding some lines.
    const auto done = qScopeGuard([this] {
        delete AfrmHaandTerminalDlg.data();
        menus_->setEnabled(true);
        if (tables_.HasUnknownVa_Id())
            services_.prompter.showMessage(
                QStringLiteral(
                    "Du har varer med ukjent varenummer. Bruk knappene \"Endre linje\" eller \"Slett "
                    "linje\" for å korrigere. Må gjøres før du kan registrere flere varer."),
                TMsgDlgType::mtWarning);
    });
    exchange();
}

// Runs at construction and again whenever the link reports a change. The address is asked for just
// when connected, which also implies that the link exists.
void TfrmVaremottakAPI::applyConnectionState()
{
    fConnected = services_.handheldLink && services_.handheldLink->Connected();
    pnlConnection->setText(
        fConnected ? QStringLiteral("Koblet til %1").arg(services_.handheldLink->ConnectedIpAddress())
                   : QStringLiteral("Ikke tilkoblet"));
    refresh();
}

void TfrmVaremottakAPI::closeEvent(QCloseEvent* event)
{
    // Takes back the callback set in the constructor, so link events arriving between closing and
    // the deferred delete no longer reach this window.
    if (services_.handheldLink)
        services_.handheldLink->SetOnActiveSyncEvent({});
    event->accept();
}

// The record number is a row in the table, not in the sorted grid. Callers treat a negative value
// as no current line.
int TfrmVaremottakAPI::currentRow() const
{
    return tables_.memVareMottakLinje.recNo();
}

void TfrmVaremottakAPI::deleteLine()
{
    const int row = currentRow();
    if (row < 0)
        return;
    // A line the delivery announced has to stay, even if nothing of it arrived; its received
    // quantity can be set instead. Lines with an expected quantity of zero can go. An announced
    // line without a number is therefore cleared up through editLine.
    if (!tables_.ExpectedAt(row).isZero())
        throw Exception(
            QStringLiteral("Du kan ikke slette denne linjen, fordi den er levert på pakkseddelen."));
    if (!services_.prompter.confirm(
            QStringLiteral("Slett varelinje"),
            QStringLiteral("Vil du slette linje med varenummer %1 ?").arg(tables_.Va_IdAt(row))))
        return;
    // Deletes the table's current record, the same one whose row was checked above.
    tables_.memVareMottakLinje.deleteRecord();
}

void TfrmVaremottakAPI::editQuantity()
{
    const int row = currentRow();
    if (row < 0 || !services_.changeQuantity)
        return;
    const std::optional<Quantity> quantity = services_.changeQuantity(tables_.ReceivedAt(row), this);
    if (!quantity)
        return;
    // Replaces the received quantity with the dialog's answer. The value is written between edit
    // and post, which act on the current record, the row read above.
    db::MemTable& lines = tables_.memVareMottakLinje;
    lines.edit();
    lines.setValue(QStringLiteral("VML_ANTALL"), QVariant::fromValue(*quantity));
    lines.post();
}

void TfrmVaremottakAPI::moveLine(int step)
{
    const int shown = shownLines_->rowCount();
    if (shown == 0)
        return;
    // With nothing selected the move counts from row 0. The target is kept within the grid: with
    // five rows, down from row 4 gives 5 and is cut back to 4, and up from row 0 stays at 0.
    const int at = dbgOrdrelinje->currentIndex().isValid() ? dbgOrdrelinje->currentIndex().row() : 0;
    dbgOrdrelinje->setCurrentIndex(shownLines_->index(qBound(0, at + step, shown - 1), 1));
    dbgOrdrelinje->setFocus();
}

// Can re-enter itself, since selecting a grid row fires the handler that calls it. It settles
// because the row is selected at the end solely when it differs from the one already selected.
void TfrmVaremottakAPI::refresh()
{
    const bool unknown = tables_.HasUnknownVa_Id();
    // The order must be set before the step below, which takes the first row shown as the line to
    // go to.
    shownLines_->SortFor(unknown);
    // Lines without number are fixed first: the grid keeps to them while any is left.
    if (unknown && currentRow() >= 0 && !tables_.Va_IdAt(currentRow()).isEmpty())
        tables_.memVareMottakLinje.setRecNo(shownLines_->mapToSource(shownLines_->index(0, 1)).row());
    // Read again here because the step above may have moved to another record.
    const int row = currentRow();
    // A receipt without a delivery would go to the back office with purchase order 0.
    btnAccept->setEnabled(tables_.HasDelivery() && tables_.LineCount() > 0 && !tables_.HasUnknownVa_Id());
    btnDelete->setEnabled(row >= 0);
    bbtnEditQty->setEnabled(row >= 0);
    btnEditLine->setEnabled(row >= 0 && tables_.Va_IdAt(row).isEmpty());
    const bool handheld = handheld_ && handheld_->Enabled();
    // Reading is hidden while a line lacks its number, like the scan field, since both would bring
    // in more lines. Sending products remains possible, as it adds none.
    btnReadTerminal->setVisible(handheld && !tables_.HasUnknownVa_Id());
    btnReadTerminal->setEnabled(handheld && fConnected);
    btnSendToTerminal->setEnabled(handheld && fConnected);
    edVa_Id->setVisible(!tables_.HasUnknownVa_Id());
    // Without a selection the row is -1, which disables both arrows. With a single line the row is
    // 0 and the last row is also 0, so both are disabled then too.
    const int shownRow = dbgOrdrelinje->currentIndex().row();
    sBtnLinesUp->setEnabled(shownRow > 0);
    sBtnLinesDown->setEnabled(shownRow >= 0 && shownRow < shownLines_->rowCount() - 1);
    // Brings the grid to the table's current record when that was changed from elsewhere, such as
    // by an added line or a new sort order. The nested refresh this triggers sets the arrow
    // buttons for the new row.
    if (row >= 0) {
        const QModelIndex shown = shownLines_->mapFromSource(model_->index(row, 1));
        if (shown.isValid() && dbgOrdrelinje->currentIndex().row() != shown.row())
            dbgOrdrelinje->setCurrentIndex(shown);
    }
}

#include "moc_TfrmVaremottakAPI.cpp"
