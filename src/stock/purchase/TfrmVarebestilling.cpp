/*
 * Shows a purchase order and turns the clerk's keys, buttons and scans into calls to order_, which
 * holds the tables and the rules. The window is also the dialogs object that order_ asks through,
 * so control runs both ways: a button calls order_, which may call back for a login, a text or a
 * product. Handlers go through guarded, which shows errors and then calls refresh, the one place
 * where labels and button states are set from the tables. The list's selected row and the line
 * table's current record are kept equal in both directions. Closing runs through closeEvent, where
 * order_ may refuse it.
 */
#include "stock/purchase/TfrmVarebestilling.h"

#include "frame/db/MemTableModel.h"
#include "frame/Exception.h"
#include "frame/Prompter.h"
#include "frame/sidewindows/HaandTerminalDlg.h"
#include "frame/sidewindows/HandheldLink.h"
#include "frame/ui/DialogFunctions.h"
#include "frame/ui/Tastatur.h"
#include "stock/purchase/TfrmVarebestillingFeilDlg.h"
#include "stock/receipt/TfrmVaremottakLukk.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The fields shown in the list; the constructor hides the others.
const QStringList shownOrderColumns{QStringLiteral("VBL_VA_ID"), QStringLiteral("VBL_VA_NAVN"),
                                    QStringLiteral("VBL_ANTALL")};

// Paints the lines whose product number is not known red, so the clerk sees what to fix.
class UnknownOrderLines final : public QStyledItemDelegate
{
public:
    UnknownOrderLines(const PurchaseOrderTables& tables, QObject* parent)
        : QStyledItemDelegate(parent)
        , tables_(tables)
    {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // The row is checked against the table first, so a row the table no longer has is not
        // looked up.
        if (index.row() < tables_.LineCount() && tables_.Va_IdAt(index.row()).isEmpty()) {
            option->backgroundBrush = QBrush(Qt::red);
            // White text stays readable on the red ground.
            option->palette.setColor(QPalette::Text, Qt::white);
        }
    }

private:
    const PurchaseOrderTables& tables_;
};

} // namespace

// Builds the widgets, then connects them, and takes the first refresh last, since refresh touches
// nearly all of them. order_ is built from services_, so services_ must be set before it, and it
// receives this window as its dialogs while the window is still being built.
TfrmVarebestilling::TfrmVarebestilling(VarebestillingWindowServices services, QWidget* parent)
    : TfrmGeneric(parent)
    , services_(std::move(services))
    , order_(services_.order, *this)
{
    setObjectName(QStringLiteral("frmVarebestilling"));
    setWindowTitle(QStringLiteral("Varebestilling"));
    // The window deletes itself once a close is accepted, so code that may run later must not rely
    // on a plain pointer to it.
    setAttribute(Qt::WA_DeleteOnClose);
    // Gives it a frame of its own even when it has a parent.
    setWindowFlag(Qt::Window);
    auto* outer = new QVBoxLayout(this);
    auto* body = new QHBoxLayout;
    outer->addLayout(body, 1);

    auto* left = new QVBoxLayout;
    body->addLayout(left, 1);
    auto* referencePanel = new QHBoxLayout;
    referencePanel->addWidget(new QLabel(QStringLiteral("Referanse:"), this));
    lblReferanse = new QLabel(this);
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
    // The list reads the order's own line table, so there is no second copy of the lines to keep
    // in step.
    model_ = std::make_unique<db::MemTableModel>(order_.Tables().memVarebestillingLinje);
    dbgOrdrelinje->setModel(model_.get());
    // A view does not own its delegate, so the delegate gets the view as its parent and is freed
    // with it.
    dbgOrdrelinje->setItemDelegate(new UnknownOrderLines(order_.Tables(), dbgOrdrelinje));
    const db::MemTable& lines = order_.Tables().memVarebestillingLinje;
    // Of the five line fields, columns 0 (VBL_ID) and 4 (VBL_TERMINAL_VA_ID) are hidden.
    for (int column = 0; column < lines.fieldCount(); ++column)
        dbgOrdrelinje->setColumnHidden(column, !shownOrderColumns.contains(lines.field(column).name));
    dbgOrdrelinje->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Must follow the call for the whole header, which would otherwise set this column back to its
    // content's width.
    dbgOrdrelinje->horizontalHeader()->setSectionResizeMode(lines.fieldIndex(QStringLiteral("VBL_VA_NAVN")),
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
    lblTotal = new QLabel(this);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    lblTotal->setAlignment(Qt::AlignRight);
    left->addWidget(lblTotal);
    left->addWidget(new QLabel(QStringLiteral("Scan eller tast"), this));
    edVa_Id = new QLineEdit(this);
    edVa_Id->setObjectName(QStringLiteral("edVa_Id"));
    left->addWidget(edVa_Id);
    fraTastatur = new TfraTastatur(this);
    fraTastatur->Initialize();
    fraTastatur->setPrompter(&services_.order.prompter);
    fraTastatur->btnMinus->hide();
    // A line is entered with a quantity other than 0; the keypad starts at 1 and has its minus key
    // hidden.
    fraTastatur->SetZeroQtyAllowed(false);
    fraTastatur->SetEditControl(edVa_Id);
    fraTastatur->SetQty(1);
    auto* keypadRow = new QHBoxLayout;
    keypadRow->addWidget(fraTastatur);
    btnSendToTerminal = new QPushButton(QStringLiteral("Oppdater terminal med varer"), this);
    btnSendToTerminal->setObjectName(QStringLiteral("btnSendToTerminal"));
    keypadRow->addWidget(btnSendToTerminal, 0, Qt::AlignBottom);
    left->addLayout(keypadRow);

    // Two pages of buttons share the same place. "Neste meny" shows the second and its "Tilbake"
    // returns to the first, while "Tilbake" on the first page closes the window.
    menus_ = new QStackedWidget(this);
    auto* first = new QWidget(menus_);
    auto* firstColumn = new QVBoxLayout(first);
    auto* second = new QWidget(menus_);
    auto* secondColumn = new QVBoxLayout(second);
    menus_->addWidget(first);
    menus_->addWidget(second);
    body->addWidget(menus_);
    // Returns the button it places, so that making, placing and keeping it fit in one statement.
    auto inColumn = [](QVBoxLayout* column, QPushButton* button) {
        button->setMinimumSize(150, 56);
        column->addWidget(button);
        return button;
    };
    btnReadTerminal = inColumn(firstColumn, addButton(QStringLiteral("Les terminal"), "btnReadTerminal",
                                                      [this] { order_.ReadTerminal(); }));
    btnAccept = inColumn(firstColumn, addButton(QStringLiteral("Godkjenn"), "btnAccept", [this] {
                             // close() still goes through closeEvent, so order_.CloseQuery is
                             // asked after an approval too.
                             if (order_.Approve())
                                 close();
                         }));
    btnDelete = inColumn(firstColumn, addButton(QStringLiteral("Slett linje"), "btnDelete",
                                                [this] { order_.DeleteCurrentLine(); }));
    btnSearch = inColumn(firstColumn, addButton(QStringLiteral("Vareoppslag"), "btnSearch",
                                                [this] { order_.SearchProduct(); }));
    bbtnEditQty = inColumn(firstColumn, addButton(QStringLiteral("Endre antall"), "bbtnEditQty",
                                                  [this] { order_.ChangeCurrentQuantity(); }));
    btnEditLine = inColumn(firstColumn, addButton(QStringLiteral("Endre linje"), "btnEditLine",
                                                  [this] { order_.ChangeCurrentLine(); }));
    btnCancel = inColumn(firstColumn, addButton(QStringLiteral("Avbryt"), "btnCancel", [this] {
                             if (order_.ConfirmCancel())
                                 close();
                         }));
    bbtnNesteMeny = inColumn(firstColumn, addButton(QStringLiteral("Neste meny"), "bbtnNesteMeny",
                                                    [this] { menus_->setCurrentIndex(1); }));
    firstColumn->addStretch();
    bbtnClose = inColumn(firstColumn, addButton(QStringLiteral("Tilbake"), "bbtnClose", [this] { close(); }));
    btnReference = inColumn(secondColumn, addButton(QStringLiteral("Referanse"), "btnReference",
                                                    [this] { order_.TypeReference(); }));
    btnCustomer = inColumn(secondColumn, addButton(QStringLiteral("Velg kunde..."), "btnCustomer",
                                                   [this] { order_.ChooseCustomer(); }));
    btnOrderList = inColumn(secondColumn, addButton(QStringLiteral("Varer i best."), "btnOrderList", [this] {
                                // The list is an optional service, and an empty function must not
                                // be called. refresh also keeps the button off without it.
                                if (services_.showOrderList)
                                    services_.showOrderList(this);
                            }));
    secondColumn->addStretch();
    BitBtn4 = inColumn(secondColumn, addButton(QStringLiteral("Tilbake"), "BitBtn4",
                                               [this] { menus_->setCurrentIndex(0); }));

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    pnlMessage = new QLabel(this);
    pnlMessage->setObjectName(QStringLiteral("pnlMessage"));
    StatusBar1->addWidget(pnlMessage, 1);
    pnlConnection = new QLabel(QStringLiteral("Ikke tilkoblet"), this);
    pnlConnection->setObjectName(QStringLiteral("pnlConnection"));
    StatusBar1->addPermanentWidget(pnlConnection);
    pnlCustomer = new QLabel(this);
    pnlCustomer->setObjectName(QStringLiteral("pnlCustomer"));
    StatusBar1->addPermanentWidget(pnlCustomer);
    outer->addWidget(StatusBar1);

    connect(edVa_Id, &QLineEdit::returnPressed, this, [this] {
        guarded([this] { order_.FindItem(edVa_Id->text()); });
        // Runs after a failed search too, because guarded catches the error. The field is then
        // ready for the next scan.
        edVa_Id->clear();
    });
    connect(sBtnLinesUp, &QPushButton::clicked, this, [this] { moveLine(-1); });
    connect(sBtnLinesDown, &QPushButton::clicked, this, [this] { moveLine(1); });
    connect(btnSendToTerminal, &QPushButton::clicked, this,
            [this] { guarded([this] { order_.SendProductFile(); }); });
    if (services_.handheldLink) {
        // The link may outlive the window when the main window frees both.
        services_.handheldLink->SetOnActiveSyncEvent(
            [self = QPointer<TfrmVarebestilling>(this)](int, quint32) {
                if (self)
                    self->connectionChanged();
            });
    }
    // Takes over a link that is already up instead of waiting for an event. It calls refresh, so
    // the widgets used there must exist by now.
    connectionChanged();
    connect(dbgOrdrelinje->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // There is no valid row when the list loses its current line, and the table's
                // record is then left alone.
                if (current.isValid())
                    order_.Tables().memVarebestillingLinje.setRecNo(current.row());
                // refresh sets the list's row only when it differs from the table's, which ends
                // the circle between the two.
                refresh();
            });
    // Lets order_ have the window redrawn when it changes the tables outside a button's handler.
    order_.changed = [this] { refresh(); };
    order_.closeRequested = [this] {
        // Queued, so the method of order_ that asks for the close can finish before closeEvent
        // calls back into order_.
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    };
    FormCreate();
    refresh();
}

TfrmVarebestilling::~TfrmVarebestilling() = default;

QPushButton* TfrmVarebestilling::addButton(const QString& caption, const char* name,
                                           const std::function<void()>& handler)
{
    auto* button = new QPushButton(caption, this);
    button->setObjectName(QString::fromLatin1(name));
    // The handler is copied into the connection, so it lives as long as the button can be clicked.
    connect(button, &QPushButton::clicked, this, [this, handler] { guarded(handler); });
    return button;
}

// Runs a handler so that its errors end here and not in Qt's event loop, which exceptions must not
// pass through. EAbort ends the handler without a message; other errors are shown to the clerk.
void TfrmVarebestilling::guarded(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const EAbort&) {
    } catch (const Exception& error) {
        services_.order.prompter.showMessage(error.message(), TMsgDlgType::mtError);
    } catch (const std::exception& error) {
        services_.order.prompter.showMessage(QString::fromUtf8(error.what()), TMsgDlgType::mtError);
    }
    // Done after a failure as well, since the handler may have changed the tables before it threw.
    refresh();
}

void TfrmVarebestilling::Execute(const QString& An_Id)
{
    TryExecute(An_Id);
}

// Gives true only when the access check passed and the window was brought forward without an
// error. Calling it while the window is visible repeats the check but does not load again, so the
// order being worked on stays.
bool TfrmVarebestilling::TryExecute(const QString& An_Id)
{
    bool held = false;
    guarded([this, &An_Id, &held] {
        if (!order_.AccessCheck(An_Id)) {
            // Refused with nobody holding the order, the window closes; with a holder it stays as
            // it is.
            if (order_.An_Id().isEmpty())
                close();
            return;
        }
        if (!isVisible()) {
            show();
            order_.Load();
        }
        raise();
        activateWindow();
        // Set last, so an exception from Load gives false although the window is already shown.
        held = true;
    });
    return held;
}

// The way out for each close, whether from a button, the window frame or closeRequested. A refusal
// keeps the window and its handheld callback as they were.
void TfrmVarebestilling::closeEvent(QCloseEvent* event)
{
    bool mayClose = true;
    guarded([this, &mayClose] { mayClose = order_.CloseQuery(); });
    if (!mayClose) {
        event->ignore();
        return;
    }
    // Removed only once the close is certain, so a window that stays open still hears of
    // connections.
    if (services_.handheldLink)
        services_.handheldLink->SetOnActiveSyncEvent({});
    event->accept();
}

// Sets labels and buttons from the present state without changing the order, so it can be called
// at any time and repeatedly.
void TfrmVarebestilling::refresh()
{
    const PurchaseOrderTables& tables = order_.Tables();
    lblReferanse->setText(tables.Reference());
    lblTotal->setText(tables.TotalQuantity().toString(services_.order.locale));
    pnlCustomer->setText(order_.Ku_Navn());
    // While a line has an unknown product, search, typing and reading the terminal are blocked,
    // and the clerk must change or delete that line first.
    const bool unknown = tables.HasUnknownVa_Id();
    btnAccept->setEnabled(order_.CanApprove());
    btnReference->setEnabled(order_.CanTypeReference());
    btnSearch->setEnabled(!unknown);
    edVa_Id->setEnabled(!unknown);
    btnOrderList->setEnabled(order_.ApiConfigured() && bool(services_.showOrderList));
    btnReadTerminal->setVisible(!unknown && order_.HandheldEnabled());
    btnReadTerminal->setEnabled(fConnected && order_.HandheldEnabled());
    btnSendToTerminal->setEnabled(fConnected && order_.HandheldEnabled());
    const db::MemTable& lines = tables.memVarebestillingLinje;
    const int row = lines.recNo();
    btnDelete->setEnabled(row >= 0);
    bbtnEditQty->setEnabled(row >= 0);
    // Changing a line is offered for one with an unknown product number; a known line can have its
    // quantity changed or be deleted.
    btnEditLine->setEnabled(row >= 0 && tables.Va_IdAt(row).isEmpty());
    sBtnLinesUp->setEnabled(row > 0);
    // With three lines "Ned" is on for rows 0 and 1 and off for row 2.
    sBtnLinesDown->setEnabled(row >= 0 && row < lines.recordCount() - 1);
    // Moves the list to the table's current record. Column 1 is used because column 0 is hidden.
    // The change calls refresh once more through the selection's signal, and that call finds the
    // rows equal and stops here.
    if (row >= 0 && dbgOrdrelinje->currentIndex().row() != row)
        dbgOrdrelinje->setCurrentIndex(model_->index(row, 1));
}

// Moves the selection and not the line itself. The row is held within the list: with three lines,
// a step of 1 from row 2 stays at 2. An empty table returns early, as its upper bound would be -1,
// below the lower one.
void TfrmVarebestilling::moveLine(int step)
{
    db::MemTable& lines = order_.Tables().memVarebestillingLinje;
    if (lines.isEmpty())
        return;
    lines.setRecNo(qBound(0, lines.recNo() + step, lines.recordCount() - 1));
    refresh();
    // Gives the focus back to the list, which the clicked button may have taken.
    dbgOrdrelinje->setFocus();
}

// A service that is not set counts as a cancelled login.
std::optional<QPair<QString, QString>> TfrmVarebestilling::Login(int minimumLevel,
                                                                 const QString& suggestedAn_Id)
{
    return services_.login ? services_.login(minimumLevel, suggestedAn_Id, this) : std::nullopt;
}

// The text dialog gives an empty text for a cancel, so an empty answer and a cancel are the same
// to the caller, and a text cannot be cleared this way.
std::optional<QString> TfrmVarebestilling::AskText(const QString& caption, const QString& prompt,
                                                   bool fullKeyboard, const QString& proposed)
{
    const QString text = Functions::VelgTekst(caption, prompt, fullKeyboard, proposed);
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

// As with the login, a missing service is treated as no choice made.
std::optional<QString> TfrmVarebestilling::ChooseProduct()
{
    return services_.chooseProduct ? services_.chooseProduct(this) : std::nullopt;
}

std::optional<Quantity> TfrmVarebestilling::ChangeQuantity(Quantity current)
{
    return services_.changeQuantity ? services_.changeQuantity(current, this) : std::nullopt;
}

std::optional<QPair<qint64, QString>> TfrmVarebestilling::ChooseCustomer()
{
    return services_.chooseCustomer ? services_.chooseCustomer(this) : std::nullopt;
}

int TfrmVarebestilling::AskHowToClose()
{
    TfrmVaremottakLukk dialog(services_.order.prompter, this);
    return dialog.ExecuteForPurchaseOrder();
}

void TfrmVarebestilling::ShowRejectedLines(
    const QList<IapiCreateCustomReplenishmentOrderValidationEvent>& events)
{
    TfrmVarebestillingFeilDlg dialog(services_.order.connection, this);
    // As wide as this window, with the dialog's own height; set before Execute shows it.
    dialog.resize(width(), dialog.height());
    dialog.Execute(events);
}

Quantity TfrmVarebestilling::KeypadQuantity() const
{
    // The keypad counts in floating point, so its value is rounded to a Quantity before it enters
    // the order.
    return Quantity::fromDoubleRounded(fraTastatur->Qty());
}

void TfrmVarebestilling::SetKeypadQuantity(Quantity quantity)
{
    fraTastatur->SetQty(quantity.toDouble());
}

// Compares the link's state with the one last seen, so that the change from disconnected to
// connected can be told from a repeated event, which sends no products.
void TfrmVarebestilling::connectionChanged()
{
    const bool was = fConnected;
    // Without a link this is false, and the address below is then not asked for.
    fConnected = services_.handheldLink && services_.handheldLink->Connected();
    pnlConnection->setText(
        fConnected ? QStringLiteral("Koblet til %1").arg(services_.handheldLink->ConnectedIpAddress())
                   : QStringLiteral("Ikke tilkoblet"));
    refresh();
    // Only a connection while the window is shown sends the products, never the opening itself.
    if (!was && fConnected && isVisible())
        guarded([this] { order_.AutoUpdateProducts(); });
}

// Must be followed by EndHandheldExchange, or the menus and the list stay disabled.
void TfrmVarebestilling::BeginHandheldExchange(const QString& headline)
{
    // Removes a dialog left from an earlier exchange. Deleting a null pointer does nothing, so the
    // first exchange needs no test.
    delete AfrmHaandTerminalDlg.data();
    AfrmHaandTerminalDlg = new TfrmHaandTerminalDlg(this);
    AfrmHaandTerminalDlg->Label1->setText(headline);
    AfrmHaandTerminalDlg->show();
    // Keeps the clerk from starting another command or choosing another line while the exchange
    // works on the order.
    for (QWidget* panel : {static_cast<QWidget*>(menus_), static_cast<QWidget*>(dbgOrdrelinje)})
        panel->setEnabled(false);
}

// Can be called without an exchange running: there is then no dialog to delete, and the panels are
// simply enabled.
void TfrmVarebestilling::EndHandheldExchange()
{
    delete AfrmHaandTerminalDlg.data();
    for (QWidget* panel : {static_cast<QWidget*>(menus_), static_cast<QWidget*>(dbgOrdrelinje)})
        panel->setEnabled(true);
}

void TfrmVarebestilling::ShowStatus(const QString& text, int percent)
{
    // Outside an exchange the dialog pointer is null, which leaves the status bar's label to take
    // the text.
    TfrmHaandTerminalDlg::ShowStep(pnlMessage, AfrmHaandTerminalDlg, text, percent);
}

#include "moc_TfrmVarebestilling.cpp"
