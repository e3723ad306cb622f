/*
 * The goods receipt window: it shows the lines held by receipt_ and turns clicks, scans and
 * handheld events into calls on it. Those handlers run through guarded, which reports exceptions
 * and ends in refresh, where the state of the buttons is worked out afresh from the receipt.
 * receipt_ is built with the window itself, whose methods from Login onwards put questions to the
 * clerk and show progress. The current line lives in two places, the table's recNo and the grid's
 * selection, and each is made to follow the other.
 */
#include "stock/receipt/TfrmVaremottak.h"

#include "frame/config/IniAccess.h"
#include "frame/db/MemTableModel.h"
#include "frame/Exception.h"
#include "frame/Prompter.h"
#include "frame/sidewindows/HaandTerminalDlg.h"
#include "frame/sidewindows/HandheldLink.h"
#include "frame/ui/DialogFunctions.h"
#include "frame/ui/Tastatur.h"
#include "stock/receipt/GoodsReceiptStore.h"
#include "stock/receipt/TfrmOrdreSokFraLumora.h"
#include "stock/receipt/TfrmVaremottakAvvik.h"
#include "stock/receipt/TfrmVaremottakLukk.h"
#include "stock/receipt/TfrmVaremottakSok.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString receiptWindowSection = QStringLiteral("General");

// The lines' columns the grid shows.
const QStringList shownLineColumns{QStringLiteral("VML_VA_ID"), QStringLiteral("VML_VA_NAVN"),
                                   QStringLiteral("VML_ANTALL"), QStringLiteral("VML_PAKKSEDDEL_ANTALL"),
                                   QStringLiteral("VML_DIFFERANSE")};

// Paints the lines whose product number is not known red, so the clerk sees what to fix.
class UnknownNumberLines final : public QStyledItemDelegate
{
public:
    UnknownNumberLines(const GoodsReceiptTables& tables, QObject* parent)
        : QStyledItemDelegate(parent)
        , tables_(tables)
    {}

protected:
    // Runs for each cell painted. The row is checked against the line count first, so Va_IdAt is
    // not asked for a line the tables do not have.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (index.row() < tables_.LineCount() && tables_.Va_IdAt(index.row()).isEmpty()) {
            option->backgroundBrush = QBrush(Qt::red);
            option->palette.setColor(QPalette::Text, Qt::white);
        }
    }

private:
    const GoodsReceiptTables& tables_;
};

} // namespace

TfrmVaremottak::TfrmVaremottak(VaremottakWindowServices services, QWidget* parent)
    : TfrmGeneric(parent)
    , services_(std::move(services))
    , receipt_(services_.receipt, *this)
{
    setObjectName(QStringLiteral("frmVaremottak"));
    setWindowTitle(QStringLiteral("Varemottak"));
    // Qt deletes a closed window by deleteLater, so a handler that calls close() can still return
    // through guarded and its refresh. The object must not be used after control is back in the
    // event loop.
    setAttribute(Qt::WA_DeleteOnClose);
    // Without this flag a widget that has a parent would be drawn inside it and not as a window of
    // its own.
    setWindowFlag(Qt::Window);
    auto* outer = new QVBoxLayout(this);
    auto* body = new QHBoxLayout;
    outer->addLayout(body, 1);

    auto* left = new QVBoxLayout;
    body->addLayout(left, 1);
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
    model_ = std::make_unique<db::MemTableModel>(receipt_.Tables().memVareMottakLinje);
    dbgOrdrelinje->setModel(model_.get());
    dbgOrdrelinje->setItemDelegate(new UnknownNumberLines(receipt_.Tables(), dbgOrdrelinje));
    const db::MemTable& lines = receipt_.Tables().memVareMottakLinje;
    // Field numbers of the table serve as column numbers of the grid. A field added to the table
    // stays hidden until its name is put in shownLineColumns.
    for (int column = 0; column < lines.fieldCount(); ++column)
        dbgOrdrelinje->setColumnHidden(column, !shownLineColumns.contains(lines.field(column).name));
    dbgOrdrelinje->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Must come after the call for all sections, which would set this column back to its contents'
    // width. The name takes the room that is left over.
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
    left->addLayout(gridRow, 1);
    left->addWidget(new QLabel(QStringLiteral("Scan eller tast"), this));
    edVa_Id = new QLineEdit(this);
    edVa_Id->setObjectName(QStringLiteral("edVa_Id"));
    left->addWidget(edVa_Id);
    for (const QString& help :
         {QStringLiteral(
              "Scan, tast eller bruk \"Ny linje\" for å velge varen som mottas. Du blir deretter bedt om å "
              "taste antall mottatt. Alternativt kan du bruke håndterminal."),
          QStringLiteral(
              "Du kan gå ut av mottaket med Tilbake knappen, for deretter å gå inn i vinduet igjen å "
              "fortsette mottaket. Når du er ferdig med et mottak, trykker du på Godkjenn."),
          QStringLiteral(
              "Trykk på \"Hent pakksdl\" knappen for å oppgi en referanse på varemottaket, f.eks. deres "
              "bestillingsnummer.")}) {
        auto* label = new QLabel(help, this);
        label->setWordWrap(true);
        left->addWidget(label);
    }
    auto* bottomRow = new QHBoxLayout;
    btnSendToTerminal = new QPushButton(QStringLiteral("Oppdater terminal med varer"), this);
    btnSendToTerminal->setObjectName(QStringLiteral("btnSendToTerminal"));
    bottomRow->addWidget(btnSendToTerminal);
    fraTastatur = new TfraTastatur(this);
    fraTastatur->Initialize();
    fraTastatur->setPrompter(&services_.receipt.prompter);
    fraTastatur->btnMinus->show();
    fraTastatur->SetZeroQtyAllowed(true);
    // The on-screen keypad is tied to the same field that scans and typed numbers go into.
    fraTastatur->SetEditControl(edVa_Id);
    bottomRow->addWidget(fraTastatur);
    left->addLayout(bottomRow);

    menus_ = new QStackedWidget(this);
    auto* first = new QWidget(menus_);
    auto* firstColumn = new QVBoxLayout(first);
    auto* second = new QWidget(menus_);
    auto* secondColumn = new QVBoxLayout(second);
    menus_->addWidget(first);
    menus_->addWidget(second);
    body->addWidget(menus_);
    // Adds a button to one of the two menu columns in a size fit for touch, and hands it back so
    // that it can be stored in its member.
    auto inColumn = [](QVBoxLayout* column, QPushButton* button) {
        button->setMinimumSize(150, 56);
        column->addWidget(button);
        return button;
    };
    btnReadTerminal = inColumn(firstColumn, addButton(QStringLiteral("Les terminal"), "btnReadTerminal",
                                                      [this] { receipt_.ReadTerminal(); }));
    // close() still passes through closeEvent, so CloseQuery has its say even after an approval.
    btnAccept = inColumn(firstColumn, addButton(QStringLiteral("Godkjenn"), "btnAccept", [this] {
                             if (receipt_.Approve())
                                 close();
                         }));
    btnNewLine = inColumn(
        firstColumn, addButton(QStringLiteral("Ny linje"), "btnNewLine", [this] { receipt_.NewLine(); }));
    btnEditLine = inColumn(firstColumn, addButton(QStringLiteral("Endre linje"), "btnEditLine",
                                                  [this] { receipt_.ChangeCurrentLine(); }));
    bbtnEditQty = inColumn(firstColumn, addButton(QStringLiteral("Endre antall"), "bbtnEditQty",
                                                  [this] { receipt_.ChangeCurrentQuantity(); }));
    btnDelete = inColumn(firstColumn, addButton(QStringLiteral("Slett linje"), "btnDelete",
                                                [this] { receipt_.DeleteCurrentLine(); }));
    btnReference = inColumn(firstColumn, addButton(receipt_.PackingSlipCaption(), "btnReference",
                                                   [this] { receipt_.PickPackingSlip(); }));
    bbtnNesteMeny = inColumn(firstColumn, addButton(QStringLiteral("Neste meny"), "bbtnNesteMeny",
                                                    [this] { menus_->setCurrentIndex(1); }));
    firstColumn->addStretch();
    bbtnClose = inColumn(firstColumn, addButton(QStringLiteral("Tilbake"), "bbtnClose", [this] { close(); }));
    // The three kind buttons get no handler here, as a handler takes no arguments and SetKind
    // needs to know whether the button is now down. They are connected in the loop below.
    sBtnInternforbruk =
        inColumn(secondColumn, addButton(QStringLiteral("Internforbruk"), "sBtnInternforbruk", {}));
    sBtnKassertVare =
        inColumn(secondColumn, addButton(QStringLiteral("Kassert vare"), "sBtnKassertVare", {}));
    sBtnTattInnIgjen =
        inColumn(secondColumn, addButton(QStringLiteral("Tatt inn igjen"), "sBtnTattInnIgjen", {}));
    for (auto [button, kind] : {std::pair{sBtnInternforbruk, GoodsReceipt::Kind::InternalConsume},
                                {sBtnKassertVare, GoodsReceipt::Kind::DestroyedProduct},
                                {sBtnTattInnIgjen, GoodsReceipt::Kind::TakenBack}}) {
        // Qt flips a checkable button before it sends clicked, so kindClicked reads the new state:
        // a first press passes true, a second press on the same button passes false.
        button->setCheckable(true);
        connect(button, &QPushButton::clicked, this, [this, button, kind] { kindClicked(button, kind); });
    }
    sBtnManualReference = inColumn(secondColumn, addButton(QStringLiteral("Referanse"), "sBtnManualReference",
                                                           [this] { receipt_.TypeReference(); }));
    btnCustomerOrders = inColumn(secondColumn, addButton(QStringLiteral("Kundeordre"), "btnCustomerOrders",
                                                         [this] { receipt_.PrintPickLists(); }));
    secondColumn->addStretch();
    BitBtn4 = inColumn(secondColumn, addButton(QStringLiteral("Tilbake"), "BitBtn4", [this] {
                           menus_->setCurrentIndex(0);
                           resetLineButtons();
                       }));

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    pnlMessage = new QLabel(this);
    pnlMessage->setObjectName(QStringLiteral("pnlMessage"));
    pnlMessage->setMinimumWidth(300);
    pnlConnection = new QLabel(QStringLiteral("Ikke tilkoblet"), this);
    pnlConnection->setObjectName(QStringLiteral("pnlConnection"));
    pnlConnection->setMinimumWidth(150);
    StatusBar1->addWidget(pnlMessage);
    StatusBar1->addWidget(pnlConnection);
    outer->addWidget(StatusBar1);

    const IniAccess& ini = services_.receipt.ini;
    // These two buttons are shown unless the ini file turns them off.
    sBtnInternforbruk->setVisible(
        ini.ReadBool(receiptWindowSection, QStringLiteral("EnableInternalConsume"), true));
    sBtnKassertVare->setVisible(
        ini.ReadBool(receiptWindowSection, QStringLiteral("EnableDestroyedProduct"), true));
    // Only the value 3 shows the button; a missing setting reads as 0 and hides it.
    sBtnManualReference->setVisible(
        ini.ReadInteger(receiptWindowSection, QStringLiteral("EnableProductDelivery"), 0) == 3);

    auto* actiFindItem = new QAction(this);
    actiFindItem->setObjectName(QStringLiteral("actiFindItem"));
    connect(edVa_Id, &QLineEdit::returnPressed, actiFindItem, &QAction::trigger);
    // guarded keeps the exception to itself, so the field is emptied after a failed lookup as
    // well. Otherwise the next scan would be added to the old text.
    connect(actiFindItem, &QAction::triggered, this, [this] {
        guarded([this] { receipt_.FindItem(edVa_Id->text()); });
        edVa_Id->clear();
    });
    actiVaremottakSok = new QAction(QStringLiteral("Hent"), this);
    actiVaremottakSok->setObjectName(QStringLiteral("actiVaremottakSok"));
    actiVaremottakSok->setShortcut(QKeySequence(Qt::Key_F3));
    // A shortcut works only when its action belongs to a widget, and no menu or button holds this
    // one.
    addAction(actiVaremottakSok);
    connect(actiVaremottakSok, &QAction::triggered, this,
            [this] { guarded([this] { receipt_.LoadSaved(); }); });
    connect(sBtnLinesUp, &QPushButton::clicked, this, [this] { moveLine(-1); });
    connect(sBtnLinesDown, &QPushButton::clicked, this, [this] { moveLine(1); });
    connect(btnSendToTerminal, &QPushButton::clicked, this,
            [this] { guarded([this] { receipt_.SendProductFile(); }); });
    // Carries the grid's selection over to the table. The connection has to come after setModel,
    // which gives the view a new selection model. An invalid index, as when the last line goes,
    // leaves recNo alone.
    connect(dbgOrdrelinje->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid())
                    receipt_.Tables().memVareMottakLinje.setRecNo(current.row());
                refresh();
            });
    // Lets the receipt have the window redrawn when it changes outside a click, for instance in
    // the middle of a longer action.
    receipt_.changed = [this] { refresh(); };

    if (services_.handheldLink) {
        // The link may outlive the window when the main window frees both.
        services_.handheldLink->SetOnActiveSyncEvent([self = QPointer<TfrmVaremottak>(this)](int, quint32) {
            if (self)
                self->connectionChanged();
        });
    }
    // Reads the link's state now, so a terminal that was connected before the window opened is
    // recognised without waiting for an event.
    applyConnectionState();
    FormCreate();
    refresh();
}

// Only the step from disconnected to connected starts an update; further events during the same
// connection merely renew the status text. Before the window is visible nothing is sent from here,
// as Execute does that after showing it.
void TfrmVaremottak::connectionChanged()
{
    const bool was = connected_;
    applyConnectionState();
    if (!was && connected_ && isVisible())
        guarded([this] { autoUpdateProducts(); });
}

TfrmVaremottak::~TfrmVaremottak() = default;

// Creates a named button whose click runs the handler inside guarded. With an empty handler the
// button is left unconnected for the caller to wire up.
QPushButton* TfrmVaremottak::addButton(const QString& caption, const char* name,
                                       const std::function<void()>& handler)
{
    auto* button = new QPushButton(caption, this);
    button->setObjectName(QString::fromLatin1(name));
    if (handler)
        connect(button, &QPushButton::clicked, this, [this, handler] { guarded(handler); });
    return button;
}

// The common frame for the clerk's actions. Exceptions must not escape from a slot into Qt's event
// loop, so they end here: EAbort silently, the others as an error message. refresh follows in
// either case, because an action may have changed the receipt before it failed.
void TfrmVaremottak::guarded(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const EAbort&) {
    } catch (const Exception& error) {
        services_.receipt.prompter.showMessage(error.message(), TMsgDlgType::mtError);
    } catch (const std::exception& error) {
        services_.receipt.prompter.showMessage(QString::fromUtf8(error.what()), TMsgDlgType::mtError);
    }
    refresh();
}

// Opens the window, or brings an open one to the front, once AccessCheck has passed. If the check
// fails, the window closes only when the receipt has no An_Id; one already in use stays as it was.
void TfrmVaremottak::Execute(const QString& An_Id)
{
    guarded([this, &An_Id] {
        if (!receipt_.AccessCheck(An_Id)) {
            if (receipt_.An_Id().isEmpty())
                close();
            return;
        }
        // Load is for a window not yet on screen. Calling it on an open one would read the receipt
        // again under the clerk's hands.
        if (!isVisible()) {
            receipt_.Load();
            show();
        }
        raise();
        activateWindow();
        if (connected_)
            autoUpdateProducts();
    });
}

// The receipt decides whether the window may go. mayClose starts as true, so if CloseQuery throws,
// the error is shown and the window closes all the same; only a plain false keeps it open.
void TfrmVaremottak::closeEvent(QCloseEvent* event)
{
    bool mayClose = true;
    guarded([this, &mayClose] { mayClose = receipt_.CloseQuery(); });
    if (!mayClose) {
        event->ignore();
        return;
    }
    // The link can outlast the window, so the callback is taken out as soon as the close is
    // certain. It is kept when the close is refused.
    if (services_.handheldLink)
        services_.handheldLink->SetOnActiveSyncEvent({});
    event->accept();
}

// Sets captions, visibility and enabled states from the receipt alone, with no memory of earlier
// states, so it can be called at any time and as often as wanted. A new rule for a button belongs
// here, since a state set elsewhere lasts only until the next call.
void TfrmVaremottak::refresh()
{
    const GoodsReceiptTables& tables = receipt_.Tables();
    const QString reference = tables.Reference();
    lblReferanse->setText(reference.isEmpty() ? QStringLiteral("Ikke oppgitt") : reference);
    const bool unknown = tables.HasUnknownVa_Id();
    const bool writable = !receipt_.ReadOnly();
    btnAccept->setEnabled(receipt_.CanApprove());
    btnAccept->setText(receipt_.ApproveCaption());
    btnNewLine->setEnabled(receipt_.CanAddLines());
    btnReference->setEnabled(receipt_.CanPickPackingSlip());
    // While a line has an unknown product number, terminal reading and the scan field are hidden,
    // which leaves the clerk to correct or delete that line first.
    btnReadTerminal->setVisible(!unknown && receipt_.HandheldEnabled());
    btnReadTerminal->setEnabled(writable && connected_ && receipt_.HandheldEnabled());
    btnSendToTerminal->setEnabled(connected_ && receipt_.HandheldEnabled());
    edVa_Id->setVisible(!unknown);
    edVa_Id->setEnabled(writable);
    for (QPushButton* kind : {sBtnInternforbruk, sBtnKassertVare, sBtnTattInnIgjen, sBtnManualReference})
        kind->setEnabled(writable);
    // setChecked does not send clicked, so this cannot start kindClicked again. It also puts a
    // button back up when the receipt did not accept the kind.
    sBtnInternforbruk->setChecked(receipt_.CurrentKind() == GoodsReceipt::Kind::InternalConsume);
    sBtnKassertVare->setChecked(receipt_.CurrentKind() == GoodsReceipt::Kind::DestroyedProduct);
    sBtnTattInnIgjen->setChecked(receipt_.CurrentKind() == GoodsReceipt::Kind::TakenBack);
    const db::MemTable& lines = tables.memVareMottakLinje;
    // recNo is negative when there is no current line, and the buttons that act on a line are then
    // disabled.
    const int row = lines.recNo();
    const bool current = row >= 0 && writable;
    btnCustomerOrders->setEnabled(receipt_.CustomerOrdersOffered());
    btnDelete->setEnabled(current);
    bbtnEditQty->setEnabled(current);
    // Only a line without a product number can be changed to another product.
    btnEditLine->setEnabled(current && tables.Va_IdAt(row).isEmpty());
    sBtnLinesUp->setEnabled(row > 0);
    // With 3 lines and row 2 current, 2 < 2 is false and Down is disabled; at row 0 it is Up that
    // is disabled.
    sBtnLinesDown->setEnabled(row >= 0 && row < lines.recordCount() - 1);
    // Moves the grid to the table's line. The comparison is what ends the round trip:
    // setCurrentIndex sends currentRowChanged, which calls refresh again, and by then the rows
    // agree.
    if (row >= 0 && dbgOrdrelinje->currentIndex().row() != row)
        dbgOrdrelinje->setCurrentIndex(model_->index(row, 1));
}

void TfrmVaremottak::resetLineButtons()
{
    btnDelete->setEnabled(false);
    bbtnEditQty->setEnabled(false);
    btnEditLine->setEnabled(false);
    // A hidden or disabled field cannot take the focus, and refresh may have made it either.
    if (edVa_Id->isVisible() && edVa_Id->isEnabled())
        edVa_Id->setFocus();
}

// Moves the table's current line and lets refresh bring the grid after it. With 5 lines, a step of
// 1 from recNo 4 gives 5, cut back to 4. An empty table must return early, as the upper bound
// would be -1.
void TfrmVaremottak::moveLine(int step)
{
    db::MemTable& lines = receipt_.Tables().memVareMottakLinje;
    if (lines.isEmpty())
        return;
    lines.setRecNo(qBound(0, lines.recNo() + step, lines.recordCount() - 1));
    refresh();
    dbgOrdrelinje->setFocus();
}

void TfrmVaremottak::kindClicked(QPushButton* button, GoodsReceipt::Kind kind)
{
    guarded([this, button, kind] { receipt_.SetKind(kind, button->isChecked()); });
}

// Renews connected_ from the link; without a link the window counts as not connected. The address
// is asked for only when connected, which also guarantees that the link is not null. refresh is
// needed because the terminal buttons depend on connected_.
void TfrmVaremottak::applyConnectionState()
{
    connected_ = services_.handheldLink && services_.handheldLink->Connected();
    pnlConnection->setText(
        connected_ ? QStringLiteral("Koblet til %1").arg(services_.handheldLink->ConnectedIpAddress())
                   : QStringLiteral("Ikke tilkoblet"));
    refresh();
}

// Does not look at the connection itself: both callers check connected_ first, and both run it
// inside guarded, so a failed transfer becomes a message.
void TfrmVaremottak::autoUpdateProducts()
{
    if (receipt_.HandheldEnabled() && receipt_.AutoUpdateDue())
        receipt_.SendProductFile();
}

// A service that was not supplied answers like a clerk who cancelled. ChooseProduct and
// ChangeQuantity keep the same rule.
std::optional<QPair<QString, QString>> TfrmVaremottak::Login(int minimumLevel, const QString& suggestedAn_Id)
{
    return services_.login ? services_.login(minimumLevel, suggestedAn_Id, this) : std::nullopt;
}

// Empty text comes back as nullopt, so the receipt cannot tell a blank answer from a cancelled
// one.
std::optional<QString> TfrmVaremottak::AskText(const QString& caption, const QString& prompt,
                                               bool fullKeyboard, const QString& proposed)
{
    const QString text = Functions::VelgTekst(caption, prompt, fullKeyboard, proposed);
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

std::optional<QString> TfrmVaremottak::ChooseProduct()
{
    return services_.chooseProduct ? services_.chooseProduct(this) : std::nullopt;
}

std::optional<Quantity> TfrmVaremottak::ChangeQuantity(Quantity current)
{
    return services_.changeQuantity ? services_.changeQuantity(current, this) : std::nullopt;
}

int TfrmVaremottak::AskHowToClose()
{
    TfrmVaremottakLukk dialog(services_.receipt.prompter, this);
    return dialog.Execute(receipt_.Tables());
}

// The dialog is given a way to print the deviations, so the clerk can have them on paper before
// answering.
bool TfrmVaremottak::ConfirmDeviations()
{
    TfrmVaremottakAvvik dialog(
        services_.receipt.prompter, [this] { receipt_.PrintDeviations(); }, this);
    return dialog.Execute(receipt_.Tables());
}

// nullopt does not mean that nothing happened: if the clerk chose a new order, the search has
// already set the reference on the receipt's tables. EAbort passes through here when the orders
// could not be read.
std::optional<PackingSlip> TfrmVaremottak::ChoosePackingSlip()
{
    TfrmOrdreSokFraLumora search(services_.receipt.backOffice,
                                 services_.receipt.settingsRow(QStringLiteral("IN_AVDNR")),
                                 services_.receipt.prompter, this);
    search.SetEnableProductDeliveryAgainstNewOrder(services_.receipt.ini.ReadBool(
        receiptWindowSection, QStringLiteral("EnableProductDeliveryAgainstNewOrder"), false));
    return search.Execute(receipt_.Tables());
}

std::optional<qint64> TfrmVaremottak::ChooseSavedReceipt()
{
    // Declared before the dialog that uses it, so it is destroyed after it.
    GoodsReceiptStore store(services_.receipt.connection);
    TfrmVaremottakSok list(store, services_.receipt.prompter, this);
    return list.Execute();
}

Quantity TfrmVaremottak::KeypadQuantity() const
{
    return Quantity::fromDoubleRounded(fraTastatur->Qty());
}

// Reads the value back to learn whether the keypad could hold it. Should 1.234 come back as 1.23,
// the result is false and the caller knows that the keypad shows something else.
bool TfrmVaremottak::SetKeypadQuantity(Quantity quantity)
{
    fraTastatur->SetQty(quantity.toDouble());
    return KeypadQuantity() == quantity;
}

// Puts up the progress dialog and locks the menus and the grid. show() does not block, so without
// the lock the clerk could change lines during the exchange.
void TfrmVaremottak::BeginHandheldExchange(const QString& headline)
{
    // Removes a dialog left from an earlier exchange, so there is never more than one; deleting
    // null does nothing.
    delete AfrmHaandTerminalDlg.data();
    AfrmHaandTerminalDlg = new TfrmHaandTerminalDlg(this);
    AfrmHaandTerminalDlg->Label1->setText(headline);
    AfrmHaandTerminalDlg->show();
    for (QWidget* panel : {static_cast<QWidget*>(menus_), static_cast<QWidget*>(dbgOrdrelinje)})
        panel->setEnabled(false);
}

// Has to follow every BeginHandheldExchange, also when the exchange fails, or the menus and the
// grid stay disabled. Calling it with no dialog open does no harm.
void TfrmVaremottak::EndHandheldExchange()
{
    delete AfrmHaandTerminalDlg.data();
    for (QWidget* panel : {static_cast<QWidget*>(menus_), static_cast<QWidget*>(dbgOrdrelinje)})
        panel->setEnabled(true);
}

// The step goes to both the status bar's label and the progress dialog. Outside an exchange the
// dialog pointer is null.
void TfrmVaremottak::ShowStatus(const QString& text, int percent)
{
    TfrmHaandTerminalDlg::ShowStep(pnlMessage, AfrmHaandTerminalDlg, text, percent);
}

#include "moc_TfrmVaremottak.cpp"
