/*
 * Shows the complaint's lines in a grid and passes the clerk's actions on to the Complaint, which
 * calls back through ComplaintDialogs for logins, questions and progress. Button actions run
 * through guarded, which shows errors and then refreshes the window. The current record of the
 * line table is the shared state: grid, arrow buttons and actions all follow it, and refresh
 * derives the enabled buttons from it. The window either stands alone, with the handheld link, or
 * is tied to a sale that drives it through Execute, Complete and Cancel.
 */
#include "returns/complaints/TfrmReklamasjon.h"

#include "frame/db/MemTableModel.h"
#include "frame/Exception.h"
#include "frame/Prompter.h"
#include "frame/sidewindows/HaandTerminalDlg.h"
#include "frame/sidewindows/HandheldLink.h"
#include "frame/ui/DialogFunctions.h"
#include "frame/ui/ReasonSource.h"
#include "frame/ui/Tastatur.h"
#include "returns/complaints/TfrmReklamasjonAarsak.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Columns outside this list are hidden in the grid, though they stay in the model and keep their
// numbers.
const QStringList shownComplaintColumns{QStringLiteral("REKL_VA_ID"), QStringLiteral("REKL_VA_NAVN"),
                                        QStringLiteral("REKL_ANTALL"), QStringLiteral("REKL_GR_ID"),
                                        QStringLiteral("REKL_BESTNR")};
// The grid and the legends below it share these three colours, so a change here keeps them in
// step.
const QColor repairedColour(248, 250, 150);
const QColor thrownAwayColour(222, 114, 117);
const QColor keptForSaleColour(180, 228, 171);

// Each line in its type's colour; while lines lack a product number, only those, in red.
class ComplaintLineColours final : public QStyledItemDelegate
{
public:
    ComplaintLineColours(const ComplaintTables& tables, QObject* parent)
        : QStyledItemDelegate(parent)
        , tables_(tables)
    {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const int row = index.row();
        // A row the table no longer has keeps the standard look instead of being read.
        if (row >= tables_.LineCount())
            return;
        // One unknown product number switches the type colours off for the whole grid. With three
        // lines and only the second unknown, the second is red and the other two stay uncoloured.
        if (tables_.HasUnknownVa_Id()) {
            if (tables_.Va_IdAt(row).isEmpty())
                option->backgroundBrush = QBrush(Qt::red);
            return;
        }
        switch (tables_.TypeAt(row)) {
        case ComplaintLineType::Repaired:
            option->backgroundBrush = QBrush(repairedColour);
            break;
        case ComplaintLineType::KeptForSale:
            option->backgroundBrush = QBrush(keptForSaleColour);
            break;
        case ComplaintLineType::ThrownAway:
            option->backgroundBrush = QBrush(thrownAwayColour);
            break;
        }
    }

private:
    const ComplaintTables& tables_;
};

// A QLabel doesn't fill its background by itself, so the palette colour shows only with
// autoFillBackground on.
QLabel* legend(const QString& text, const QColor& colour, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, colour);
    label->setPalette(palette);
    return label;
}

} // namespace

// The Complaint is built from services_.complaint and refers back to this window, so services_ has
// to be declared before complaint_ in the class.
TfrmReklamasjon::TfrmReklamasjon(ReklamasjonWindowServices services, QWidget* parent)
    : TfrmGeneric(parent)
    , services_(std::move(services))
    , complaint_(services_.complaint, *this)
{
    setObjectName(QStringLiteral("frmReklamasjon"));
    setWindowTitle(QStringLiteral("Reklamasjon"));
    // Closing destroys the window and the lines with it, while hide() keeps both. That is the
    // difference between "Avbryt" and "Tilbake".
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlag(Qt::Window);
    auto* outer = new QVBoxLayout(this);
    auto* body = new QHBoxLayout;
    outer->addLayout(body, 1);
    auto* left = new QVBoxLayout;
    body->addLayout(left, 1);
    auto* gridRow = new QHBoxLayout;
    dbgReklamasjon = new QTableView(this);
    dbgReklamasjon->setObjectName(QStringLiteral("dbgReklamasjon"));
    dbgReklamasjon->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgReklamasjon->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgReklamasjon->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgReklamasjon->verticalHeader()->hide();
    model_ = std::make_unique<db::MemTableModel>(complaint_.Tables().memReklamasjonLinje);
    dbgReklamasjon->setModel(model_.get());
    dbgReklamasjon->setItemDelegate(new ComplaintLineColours(complaint_.Tables(), dbgReklamasjon));
    const db::MemTable& lines = complaint_.Tables().memReklamasjonLinje;
    for (int column = 0; column < lines.fieldCount(); ++column)
        dbgReklamasjon->setColumnHidden(column, !shownComplaintColumns.contains(lines.field(column).name));
    // The general mode comes first, as it applies to all columns; the product name then takes the
    // remaining width. In reverse order the name would lose its stretch.
    dbgReklamasjon->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    dbgReklamasjon->horizontalHeader()->setSectionResizeMode(lines.fieldIndex(QStringLiteral("REKL_VA_NAVN")),
                                                             QHeaderView::Stretch);
    gridRow->addWidget(dbgReklamasjon, 1);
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
    auto* legends = new QHBoxLayout;
    lblRepareres = legend(QStringLiteral("Gule linjer = Repareres"), repairedColour, this);
    lblKastes = legend(QStringLiteral("Røde linjer = Kastes"), thrownAwayColour, this);
    lblRabatteres = legend(QStringLiteral("Grønne linjer = Rabatteres"), keptForSaleColour, this);
    for (QLabel* label : {lblRepareres, lblKastes, lblRabatteres})
        legends->addWidget(label);
    left->addLayout(legends);
    left->addWidget(new QLabel(QStringLiteral("Scan eller tast"), this));
    edVa_Id = new QLineEdit(this);
    edVa_Id->setObjectName(QStringLiteral("edVa_Id"));
    left->addWidget(edVa_Id);
    fraTastatur = new TfraTastatur(this);
    fraTastatur->Initialize();
    fraTastatur->setPrompter(&services_.complaint.prompter);
    fraTastatur->SetEditControl(edVa_Id);
    fraTastatur->SetQty(1);
    auto* keypadRow = new QHBoxLayout;
    keypadRow->addWidget(fraTastatur);
    btnSendToTerminal = new QPushButton(QStringLiteral("Oppdater terminal med varer"), this);
    btnSendToTerminal->setObjectName(QStringLiteral("btnSendToTerminal"));
    keypadRow->addWidget(btnSendToTerminal, 0, Qt::AlignBottom);
    left->addLayout(keypadRow);

    auto* column = new QVBoxLayout;
    body->addLayout(column);
    auto inColumn = [column](QPushButton* button) {
        button->setMinimumSize(150, 56);
        column->addWidget(button);
        return button;
    };
    btnReadTerminal = inColumn(
        addButton(QStringLiteral("Les terminal"), "btnReadTerminal", [this] { complaint_.ReadTerminal(); }));
    // The window closes only when Approve reports success; after a false or an exception it stays
    // open with its lines.
    btnAccept = inColumn(addButton(QStringLiteral("Godkjenn"), "btnAccept", [this] {
        if (complaint_.Approve())
            close();
    }));
    btnDetails =
        inColumn(addButton(QStringLiteral("Detaljer"), "btnDetails", [this] { complaint_.Details(); }));
    btnSearch = inColumn(
        addButton(QStringLiteral("Vareoppslag"), "btnSearch", [this] { complaint_.SearchProduct(); }));
    bbtnEditQty = inColumn(addButton(QStringLiteral("Endre antall"), "bbtnEditQty",
                                     [this] { complaint_.ChangeCurrentQuantity(); }));
    btnDelete = inColumn(
        addButton(QStringLiteral("Slett linje"), "btnDelete", [this] { complaint_.DeleteCurrentLine(); }));
    btnEditLine = inColumn(
        addButton(QStringLiteral("Endre linje"), "btnEditLine", [this] { complaint_.ChangeCurrentLine(); }));
    btnAbort = inColumn(addButton(QStringLiteral("Avbryt"), "btnAbort", [this] {
        if (complaint_.ConfirmAbort())
            close();
    }));
    column->addStretch();
    // No question is asked here, since the lines stay in memory until the window is shown again.
    btnBack = inColumn(addButton(QStringLiteral("Tilbake"), "btnBack", [this] { hide(); }));
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    pnlMessage = new QLabel(this);
    pnlMessage->setObjectName(QStringLiteral("pnlMessage"));
    StatusBar1->addWidget(pnlMessage, 1);
    pnlConnection = new QLabel(QStringLiteral("Ikke tilkoblet"), this);
    pnlConnection->setObjectName(QStringLiteral("pnlConnection"));
    StatusBar1->addPermanentWidget(pnlConnection);
    outer->addWidget(StatusBar1);
    connect(btnSendToTerminal, &QPushButton::clicked, this,
            [this] { guarded([this] { complaint_.SendProductFile(); }); });

    connect(edVa_Id, &QLineEdit::returnPressed, this, [this] {
        // The field is cleared after a failed search as well, because guarded lets no
        // std::exception out. The next scan thus starts in an empty field.
        guarded([this] { complaint_.FindItem(edVa_Id->text()); });
        edVa_Id->clear();
    });
    connect(sBtnLinesUp, &QPushButton::clicked, this, [this] { moveLine(-1); });
    connect(sBtnLinesDown, &QPushButton::clicked, this, [this] { moveLine(1); });
    // A click in the grid moves the table's current record, which the actions work on. An invalid
    // index, as when the grid loses its current row, leaves the record alone but still updates the
    // buttons.
    connect(dbgReklamasjon->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid())
                    complaint_.Tables().memReklamasjonLinje.setRecNo(current.row());
                refresh();
            });
    complaint_.changed = [this] { refresh(); };
    // The request comes from within the Complaint, which this window owns. The queued call lets
    // that code return before the close, and closeRequested_ tells Complete about it in the
    // meantime.
    complaint_.closeRequested = [this] {
        closeRequested_ = true;
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    };
    lblRepareres->setVisible(complaint_.EnableRepairs());
    // Runs when all controls exist. The connection state comes last, as it ends in a refresh that
    // touches nearly all of the buttons.
    FormCreate();
    connectionChanged();
}

// Defined here because the unique_ptr to MemTableModel needs the full type for its deletion, and
// the header only declares it.
TfrmReklamasjon::~TfrmReklamasjon() = default;

// Makes a button whose click runs the handler through guarded. The handler is copied into the
// connection, so a temporary lambda may be passed in.
QPushButton* TfrmReklamasjon::addButton(const QString& caption, const char* name,
                                        const std::function<void()>& handler)
{
    auto* button = new QPushButton(caption, this);
    button->setObjectName(QString::fromLatin1(name));
    connect(button, &QPushButton::clicked, this, [this, handler] { guarded(handler); });
    return button;
}

// Keeps exceptions from reaching Qt's event loop. EAbort ends the action without a message; other
// errors are shown to the clerk. The refresh follows in each of these cases, since an action may
// have changed lines before it failed.
void TfrmReklamasjon::guarded(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const EAbort&) {
    } catch (const Exception& error) {
        services_.complaint.prompter.showMessage(error.message(), TMsgDlgType::mtError);
    } catch (const std::exception& error) {
        services_.complaint.prompter.showMessage(QString::fromUtf8(error.what()), TMsgDlgType::mtError);
    }
    refresh();
}

// Opens the window on its own. The access check comes before show(), so a refused login closes the
// window without showing it, and the handheld link is taken only after the check.
void TfrmReklamasjon::Execute(const QString& An_Id)
{
    guarded([this, &An_Id] {
        if (!complaint_.AccessCheck(An_Id)) {
            close();
            return;
        }
        followHandheld();
        show();
        raise();
        activateWindow();
    });
}

// Passing nullptr unties the window and brings both buttons back. "Les terminal" isn't set here
// but in refresh, which looks at frmOrdreConnected_.
void TfrmReklamasjon::TieToSale(ISalesScreen* sale)
{
    frmOrdreConnected_ = sale;
    for (QPushButton* button : {btnAccept, btnAbort})
        button->setVisible(sale == nullptr);
    refresh();
}

// Unlike the Execute for a window on its own, this one doesn't use guarded: exceptions reach the
// sale that called, after the window has been hidden.
bool TfrmReklamasjon::Execute(const QString& An_Id, const QString& Va_Id, qint64 Ol_Id, Quantity quantity)
{
    if (!complaint_.AccessCheck(An_Id)) {
        close();
        return false;
    }
    AutoHide = true;
    show();
    bool handled = false;
    try {
        handled = complaint_.ExecuteForSaleLine(Va_Id, Ol_Id, quantity);
    } catch (...) {
        hide();
        throw;
    }
    // Read again rather than taken for granted, as letGoOfSale clears AutoHide when the window is
    // to stay visible.
    if (AutoHide)
        hide();
    refresh();
    return handled;
}

// Ends in one of two ways: closed, when the complaint is empty, approved or has asked to close, or
// handed to the clerk by letGoOfSale. An error in Approve is shown by guarded and leaves approved
// false, so it takes the second way.
void TfrmReklamasjon::Complete()
{
    if (complaint_.IsEmpty()) {
        close();
        return;
    }
    bool approved = false;
    if (complaint_.CanApprove())
        guarded([this, &approved] { approved = complaint_.Approve(); });
    if (approved || closeRequested_)
        close();
    else
        letGoOfSale();
}

// Turns the window into one that stands alone: the hidden buttons return, automatic hiding and
// silence end, and the handheld link is taken, which a window tied to a sale doesn't do.
void TfrmReklamasjon::letGoOfSale()
{
    TieToSale(nullptr);
    AutoHide = false;
    complaint_.Silent = false;
    followHandheld();
    show();
    raise();
}

void TfrmReklamasjon::Cancel()
{
    close();
}

void TfrmReklamasjon::closeEvent(QCloseEvent* event)
{
    // Set at once because the deletion itself waits for the event loop; until then IsClosed tells
    // the sale that the window is finished.
    closed_ = true;
    // Only the window that registered itself clears the handler. A complaint of a sale would
    // otherwise cut off the window that is using the link.
    if (followsHandheld_)
        services_.handheldLink->SetOnActiveSyncEvent({});
    TfrmGeneric::closeEvent(event);
}

// RepairOnly is set before Execute, so it already holds when the first line is entered. The repair
// legend is shown even where the constructor hid it.
void TfrmReklamasjon::ExecuteAsRepairOnly(const QString& An_Id)
{
    complaint_.RepairOnly = true;
    lblRepareres->show();
    lblKastes->hide();
    lblRabatteres->hide();
    Execute(An_Id);
}

// Brings buttons and grid in line with the current record and the lines. Without a current record
// recNo is negative, and the buttons that need a line are disabled. It changes no data, so it can
// be called after any action.
void TfrmReklamasjon::refresh()
{
    const ComplaintTables& tables = complaint_.Tables();
    const int row = tables.memReklamasjonLinje.recNo();
    btnAccept->setEnabled(complaint_.CanApprove());
    btnDetails->setEnabled(row >= 0);
    btnDelete->setEnabled(row >= 0);
    bbtnEditQty->setEnabled(row >= 0);
    // Only a line still without a product number can be edited this way.
    btnEditLine->setEnabled(row >= 0 && tables.Va_IdAt(row).isEmpty());
    const bool handheld = complaint_.HandheldEnabled();
    btnReadTerminal->setVisible(!tables.HasUnknownVa_Id() && handheld && frmOrdreConnected_ == nullptr);
    btnReadTerminal->setEnabled(fConnected && handheld);
    btnSendToTerminal->setEnabled(fConnected && handheld);
    // With three lines, row 0 allows only down, row 1 both and row 2 only up, as 2 < 3 - 1 is
    // false.
    sBtnLinesUp->setEnabled(row > 0);
    sBtnLinesDown->setEnabled(row >= 0 && row < tables.LineCount() - 1);
    // Selecting a row fires currentRowChanged, which calls refresh again; comparing the rows first
    // ends that circle. Column 3 is REKL_VA_ID, a visible column.
    if (row >= 0 && dbgReklamasjon->currentIndex().row() != row)
        dbgReklamasjon->setCurrentIndex(model_->index(row, 3));
    // A change in one line can recolour all of them, for instance when the last unknown product
    // number is filled in, so the whole grid is repainted.
    dbgReklamasjon->viewport()->update();
}

// Moves the current record, not the line itself. The result is kept within the table: with four
// lines, a step of 1 from row 3 gives qBound(0, 4, 3), so it stays at 3.
void TfrmReklamasjon::moveLine(int step)
{
    db::MemTable& lines = complaint_.Tables().memReklamasjonLinje;
    if (lines.isEmpty())
        return;
    lines.setRecNo(qBound(0, lines.recNo() + step, lines.recordCount() - 1));
    refresh();
}

std::optional<QPair<QString, QString>> TfrmReklamasjon::Login(int minimumLevel, const QString& suggestedAn_Id)
{
    // A service that isn't set answers like a cancelled dialog, with no value. ChooseProduct and
    // ChangeQuantity do the same.
    return services_.login ? services_.login(minimumLevel, suggestedAn_Id, this) : std::nullopt;
}

// An empty text counts as no answer, so the caller can't tell an emptied field from a cancelled
// dialog.
std::optional<QString> TfrmReklamasjon::AskText(const QString& caption, const QString& prompt,
                                                bool fullKeyboard, const QString& proposed)
{
    const QString text = Functions::VelgTekst(caption, prompt, fullKeyboard, proposed);
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

std::optional<QString> TfrmReklamasjon::ChooseProduct()
{
    return services_.chooseProduct ? services_.chooseProduct(this) : std::nullopt;
}

std::optional<Quantity> TfrmReklamasjon::ChangeQuantity(Quantity current)
{
    return services_.changeQuantity ? services_.changeQuantity(current, this) : std::nullopt;
}

// The dialog keeps a reference to the reasons, so they are created before it and, being locals,
// destroyed after it.
bool TfrmReklamasjon::AskReason(ComplaintReasonChoice& choice,
                                const std::function<void(ComplaintLineType type)>& typeClicked)
{
    const std::unique_ptr<ReasonSource> reasons = services_.reasons();
    TfrmReklamasjonAarsak dialog(*reasons, services_.complaint.ini, services_.complaint.prompter,
                                 services_.complaint.settingsRow(QStringLiteral("IN_NAVN")), this);
    // The dialog takes this window's place and size, so it covers the lines while it asks.
    dialog.setGeometry(geometry());
    // Modal over this window, which it keeps from taking input while it is open.
    return dialog.ExecuteFor(choice, typeClicked);
}

Quantity TfrmReklamasjon::KeypadQuantity() const
{
    return Quantity::fromDoubleRounded(fraTastatur->Qty());
}

void TfrmReklamasjon::SetKeypadQuantity(Quantity quantity)
{
    fraTastatur->SetQty(quantity.toDouble());
}

// Registers for the link's events once; later calls return at the top.
void TfrmReklamasjon::followHandheld()
{
    // A complaint of a sale has no handheld exchange, and leaves the link to the window that has one.
    if (!services_.handheldLink || followsHandheld_)
        return;
    followsHandheld_ = true;
    // The link may outlive the window when the main window frees both.
    services_.handheldLink->SetOnActiveSyncEvent([self = QPointer<TfrmReklamasjon>(this)](int, quint32) {
        if (self)
            self->connectionChanged();
    });
    // Reads the present state at once, without waiting for the first event.
    connectionChanged();
}

// Without a link the window counts as not connected. The address is asked for only when the link
// says it is connected, so a null link is never used.
void TfrmReklamasjon::connectionChanged()
{
    fConnected = services_.handheldLink && services_.handheldLink->Connected();
    pnlConnection->setText(
        fConnected ? QStringLiteral("Koblet til %1").arg(services_.handheldLink->ConnectedIpAddress())
                   : QStringLiteral("Ikke tilkoblet"));
    refresh();
}

// Opens the progress dialog and blocks this window, so that the lines can't be changed by hand
// during the exchange. A dialog left from an earlier exchange is deleted first; deleting null does
// nothing.
void TfrmReklamasjon::BeginHandheldExchange(const QString& headline)
{
    delete AfrmHaandTerminalDlg.data();
    AfrmHaandTerminalDlg = new TfrmHaandTerminalDlg(this);
    AfrmHaandTerminalDlg->Label1->setText(headline);
    AfrmHaandTerminalDlg->show();
    setEnabled(false);
}

// Has to follow each BeginHandheldExchange, after a failed exchange too, or the window stays
// disabled. The QPointer becomes null by itself once the dialog is deleted.
void TfrmReklamasjon::EndHandheldExchange()
{
    delete AfrmHaandTerminalDlg.data();
    setEnabled(true);
}

void TfrmReklamasjon::ShowStatus(const QString& text, int percent)
{
    TfrmHaandTerminalDlg::ShowStep(pnlMessage, AfrmHaandTerminalDlg, text, percent);
}

#include "moc_TfrmReklamasjon.cpp"
