/*
 * Puts a window around a stock-adjustment document. The document's kind decides which widgets are
 * built, button clicks run through guarded() into the document, and the document asks back through
 * the dialog overrides further down. The table's record number and the grid's current row describe
 * the same selection: the selection handler carries a click to the table, and refresh() carries
 * the table's record back to the grid. settingCurrent_ marks the moves that refresh() makes
 * itself. Execute checks access, loads and shows, in that order, and may be called again while the
 * window is open.
 */
#include "stock/adjustment/TfrmStockAdjustment.h"

#include "frame/db/MemTableModel.h"
#include "frame/Exception.h"
#include "frame/Prompter.h"
#include "frame/sidewindows/HaandTerminalDlg.h"
#include "frame/sidewindows/HandheldLink.h"
#include "frame/ui/DialogFunctions.h"
#include "frame/ui/Tastatur.h"
#include "stock/adjustment/TfrmInternflyttingResultat.h"
#include "stock/receipt/ApiGoodsReceiptGridModel.h"
#include "stock/receipt/TfrmVaremottakLukk.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTableView>
#include <QVBoxLayout>

// services_ must stay declared before document_ in the class, because document_ is built from
// services_.adjustment and members are initialised in declaration order. document_ also receives
// this window as its dialogs at a point where no widget exists yet.
TfrmStockAdjustment::TfrmStockAdjustment(const StockAdjustmentKind& kind,
                                         StockAdjustmentWindowServices services, QWidget* parent)
    : TfrmGeneric(parent)
    , services_(std::move(services))
    , document_(kind, services_.adjustment, *this)
{
    const bool transfer = kind.document == StockAdjustmentKind::Document::Transfer;
    const bool discrepancy = kind.document == StockAdjustmentKind::Document::Discrepancy;
    setWindowTitle(kind.caption);
    setAttribute(Qt::WA_DeleteOnClose);
    // Keeps it a window of its own although it has a parent; a plain child widget would be drawn
    // inside the parent.
    setWindowFlag(Qt::Window);
    auto* body = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    body->addLayout(left, 1);
    auto* gridRow = new QHBoxLayout;
    dbgOrdrelinje = new QTableView(this);
    dbgOrdrelinje->setObjectName(QStringLiteral("dbgOrdrelinje"));
    dbgOrdrelinje->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgOrdrelinje->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgOrdrelinje->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgOrdrelinje->verticalHeader()->hide();
    // The source model works directly on the document's lines table, so its row numbers are record
    // numbers. grid_ sits on top and may reorder the rows, so a grid row has to be mapped before
    // it is used on the table, and the other way round.
    model_ = std::make_unique<db::MemTableModel>(document_.Tables().lines);
    // Without unknown numbers the lines keep their own order.
    grid_ = new ApiGoodsReceiptGridModel(
        document_.Tables().lines.fieldIndex(kind.lineColumn(QStringLiteral("VA_ID"))), -1, this);
    grid_->setSourceModel(model_.get());
    dbgOrdrelinje->setModel(grid_);
    // Unwanted fields are hidden by name rather than left out of the model. That keeps column
    // numbers equal to the table's field indexes, which the stretch setting for VA_NAVN below
    // relies on.
    QStringList shown{kind.lineColumn(QStringLiteral("VA_ID")), kind.lineColumn(QStringLiteral("VA_NAVN")),
                      kind.quantityColumn};
    if (document_.DisplayAmounts())
        shown << QStringLiteral("IFL_PRIS") << QStringLiteral("IFL_LINJESUM");
    const db::MemTable& lines = document_.Tables().lines;
    for (int column = 0; column < lines.fieldCount(); ++column)
        dbgOrdrelinje->setColumnHidden(column, !shown.contains(lines.field(column).name));
    dbgOrdrelinje->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    dbgOrdrelinje->horizontalHeader()->setSectionResizeMode(
        lines.fieldIndex(kind.lineColumn(QStringLiteral("VA_NAVN"))), QHeaderView::Stretch);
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
    // The department label and button exist for a transfer only, and the remark label and button
    // only for a kind with a remark column. For other kinds the pointers stay null, so they must
    // be tested before use, as refresh() does.
    if (transfer) {
        auto* panel = new QHBoxLayout;
        panel->addWidget(new QLabel(QStringLiteral("Overføres til avdeling"), this));
        lblAvdeling = new QLabel(this);
        lblAvdeling->setObjectName(QStringLiteral("lblAvdeling"));
        panel->addWidget(lblAvdeling, 1);
        left->addLayout(panel);
    }
    lblHelp = new QLabel(kind.helpText, this);
    lblHelp->setObjectName(QStringLiteral("lblHelp"));
    lblHelp->setWordWrap(true);
    left->addWidget(lblHelp);
    if (!kind.remarkColumn.isEmpty()) {
        lblMerknad = new QLabel(this);
        lblMerknad->setObjectName(QStringLiteral("lblMerknad"));
        lblMerknad->setWordWrap(true);
        left->addWidget(lblMerknad);
    }
    left->addWidget(new QLabel(QStringLiteral("Scan eller tast"), this));
    edVa_Id = new QLineEdit(this);
    edVa_Id->setObjectName(QStringLiteral("edVa_Id"));
    left->addWidget(edVa_Id);
    if (!kind.remarkColumn.isEmpty()) {
        btnMerknad =
            addButton(QStringLiteral("Merknad..."), "btnMerknad", [this] { document_.TypeRemark(); });
        left->addWidget(btnMerknad);
    }
    btnUpdateTerminal = addButton(QStringLiteral("Oppdater terminal med varer"), "btnUpdateTerminal",
                                  [this] { document_.SendProductFile(); });
    left->addWidget(btnUpdateTerminal);
    fraTastatur = new TfraTastatur(this);
    fraTastatur->Initialize();
    fraTastatur->setPrompter(&services_.adjustment.prompter);
    // A quantity of zero and the minus key are offered for a discrepancy only.
    fraTastatur->SetZeroQtyAllowed(discrepancy);
    if (!discrepancy)
        fraTastatur->btnMinus->hide();
    // The upper limit applies to consumption alone and comes from the ini file; 0 is passed on
    // when the key is missing.
    if (kind.document == StockAdjustmentKind::Document::Consumption)
        fraTastatur->SetMaxQtyAllowed(services_.adjustment.ini.ReadFloat(
            QStringLiteral("General"), QStringLiteral("MaxQtyInternal"), 0));
    fraTastatur->SetEditControl(edVa_Id);
    left->addWidget(fraTastatur);
    pnlConnection = new QLabel(QStringLiteral("Ikke tilkoblet"), this);
    pnlConnection->setObjectName(QStringLiteral("pnlConnection"));
    pnlConnection->setMinimumWidth(150);
    left->addWidget(pnlConnection);

    auto* column = new QVBoxLayout;
    body->addLayout(column);
    auto inColumn = [column](QPushButton* button) {
        button->setMinimumSize(150, 56);
        column->addWidget(button);
        return button;
    };
    // The window closes only when Approve() returns true; after false or an exception it stays
    // open with its lines. The close still goes through closeEvent(), so CloseQuery() is asked
    // after an approval too.
    btnAccept = inColumn(addButton(QStringLiteral("Godkjenn"), "btnAccept", [this] {
        if (document_.Approve())
            close();
    }));
    btnDelete = inColumn(
        addButton(QStringLiteral("Slett linje"), "btnDelete", [this] { document_.DeleteCurrentLine(); }));
    bbtnClose = inColumn(addButton(QStringLiteral("Tilbake"), "bbtnClose", [this] { close(); }));
    btnSearch = inColumn(addButton(discrepancy ? QStringLiteral("Ny linje") : QStringLiteral("Vareoppslag"),
                                   "btnSearch", [this] { document_.SearchProduct(); }));
    if (transfer)
        btnAvdeling = inColumn(
            addButton(QStringLiteral("Avdeling"), "btnAvdeling", [this] { document_.ChooseDepartment(); }));
    bbtnEditQty = inColumn(addButton(QStringLiteral("Endre antall"), "bbtnEditQty",
                                     [this] { document_.ChangeCurrentQuantity(); }));
    btnReadTerminal = inColumn(
        addButton(QStringLiteral("Les terminal"), "btnReadTerminal", [this] { document_.ReadTerminal(); }));
    btnEditLine = inColumn(
        addButton(QStringLiteral("Endre linje"), "btnEditLine", [this] { document_.ChangeCurrentLine(); }));
    column->addStretch();

    // guarded() returns nothing, so the outcome comes out through the captured flag, which is
    // still false if FindItem() threw. Consumption keeps a text that was not added in the field;
    // the other kinds empty the field either way.
    connect(edVa_Id, &QLineEdit::returnPressed, this, [this] {
        bool added = false;
        guarded([this, &added] { added = document_.FindItem(edVa_Id->text()); });
        if (added || document_.Kind().document != StockAdjustmentKind::Document::Consumption)
            edVa_Id->clear();
    });
    connect(sBtnLinesUp, &QPushButton::clicked, this, [this] { moveLine(-1); });
    connect(sBtnLinesDown, &QPushButton::clicked, this, [this] { moveLine(1); });
    // Has to be connected after setModel(), which gives the view a new selection model.
    connect(dbgOrdrelinje->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (!current.isValid())
                    return;
                StockAdjustmentTables& tables = document_.Tables();
                // While lines lack a product number, choosing a line that has one is sent back to
                // grid row 0, which is a line without number because refresh() sorts those first.
                // With one unknown line on top and two known ones below, a click on the third row
                // sets the record of the first, and refresh() moves the highlight there. Moves
                // made under settingCurrent_ are taken as they are.
                int row = grid_->mapToSource(current).row();
                // While numbers are missing the clerk stays on those lines; an import moves freely.
                if (!settingCurrent_ && dbgOrdrelinje->isEnabled() && tables.HasUnknownVa_Id() &&
                    !tables.Va_IdAt(row).isEmpty())
                    row = grid_->mapToSource(grid_->index(0, 0)).row();
                tables.lines.setRecNo(row);
                refresh();
            });
    document_.changed = [this] { refresh(); };
    // Queued, so that the close and the CloseQuery() it leads to run from the event loop and not
    // in the middle of the document's own call.
    document_.closeRequested = [this] {
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    };
    FormCreate();
    // Must come after the widgets are built: refresh() uses the buttons, the search field and the
    // grid without null checks and tests only the two optional labels.
    refresh();
    if (services_.handheldLink) {
        services_.handheldLink->SetOnActiveSyncEvent(
            [self = QPointer<TfrmStockAdjustment>(this)](int, quint32) {
                if (!self)
                    return;
                // Only the step from unconnected to connected sends the product file; a further
                // event while connected just updates the buttons and label. A window that is not
                // yet visible sends nothing from here.
                const bool was = self->fConnected;
                self->applyConnection();
                if (self->fConnected && !was && self->isVisible())
                    self->guarded([&self] { self->sendProductsWhenDue(); });
            });
        // Picks up a link that is already connected. This sets the buttons and the label but sends
        // no file.
        applyConnection();
    }
}

TfrmStockAdjustment::~TfrmStockAdjustment()
{
    if (services_.handheldLink)
        services_.handheldLink->SetOnActiveSyncEvent({});
}

// Requires services_.handheldLink to be set; the callers check it. The label follows the
// connection alone, while the two terminal buttons also need Enabled in section CEDevice:
// connected with that key missing, the label shows the address and the buttons stay disabled.
void TfrmStockAdjustment::applyConnection()
{
    fConnected = services_.handheldLink->Connected();
    const bool enabled = fConnected && services_.adjustment.ini.ReadBool(QStringLiteral("CEDevice"),
                                                                         QStringLiteral("Enabled"), false);
    btnReadTerminal->setEnabled(enabled);
    btnUpdateTerminal->setEnabled(enabled);
    pnlConnection->setText(
        fConnected ? QStringLiteral("Koblet til %1").arg(services_.handheldLink->ConnectedIpAddress())
                   : QStringLiteral("Ikke tilkoblet"));
}

// Lets exceptions through; both callers run it inside guarded().
void TfrmStockAdjustment::sendProductsWhenDue()
{
    if (document_.AutoUpdateDue())
        document_.SendProductFile(false);
}

// The handler is copied into the connection and runs inside guarded(), so a button made here gets
// error messages and a refresh without further code. The two line-moving buttons are made without
// it, since moveLine() refreshes by itself.
QPushButton* TfrmStockAdjustment::addButton(const QString& caption, const char* name,
                                            const std::function<void()>& handler)
{
    auto* button = new QPushButton(caption, this);
    button->setObjectName(QString::fromLatin1(name));
    connect(button, &QPushButton::clicked, this, [this, handler] { guarded(handler); });
    return button;
}

// Runs a handler and keeps its errors from escaping into Qt's event loop. EAbort ends the handler
// silently, while the other two kinds are shown as an error message. A handler that has a result
// must hand it out through a captured variable, set beforehand to the value that should hold after
// an exception.
void TfrmStockAdjustment::guarded(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const EAbort&) {
    } catch (const Exception& error) {
        services_.adjustment.prompter.showMessage(error.message(), TMsgDlgType::mtError);
    } catch (const std::exception& error) {
        services_.adjustment.prompter.showMessage(QString::fromUtf8(error.what()), TMsgDlgType::mtError);
    }
    // Runs after a failure too, since the handler may have changed lines before it threw. It also
    // runs after a handler that closed the window; that works because Qt defers the deletion of a
    // delete-on-close widget to the event loop.
    refresh();
}

void TfrmStockAdjustment::Execute(const QString& An_Id)
{
    guarded([this, &An_Id] {
        // Nothing is loaded or shown before access is granted. After a refusal, a window without
        // an employee closes, while one that already has an employee is left open as it was.
        if (!document_.AccessCheck(An_Id)) {
            if (document_.An_Id().isEmpty())
                close();
            return;
        }
        // A stock discrepancy is loaded when first shown; the others take up the saved document each time.
        if (!loaded_ || document_.Kind().document != StockAdjustmentKind::Document::Discrepancy)
            document_.Load();
        // Set only once Load() has returned, so a load that threw is tried again at the next
        // Execute. The exception also skips show() below.
        loaded_ = true;
        show();
        raise();
        activateWindow();
        edVa_Id->setFocus();
        // Only the discrepancy sends the product file as it opens; the others only when a terminal connects.
        if (document_.Kind().document == StockAdjustmentKind::Document::Discrepancy &&
            services_.handheldLink && fConnected)
            sendProductsWhenDue();
    });
}

void TfrmStockAdjustment::closeEvent(QCloseEvent* event)
{
    // Starts as true, so if CloseQuery() throws, the error is shown and the window then closes
    // instead of being stuck open.
    bool mayClose = true;
    guarded([this, &mayClose] { mayClose = document_.CloseQuery(); });
    if (!mayClose) {
        event->ignore();
        return;
    }
    event->accept();
}

// Derives the state of the widgets afresh from the document, so a caller need not say what
// changed. It can be entered again through the selection handler while it sets the current row;
// the inner call finds that row already current and goes no further.
void TfrmStockAdjustment::refresh()
{
    const StockAdjustmentTables& tables = document_.Tables();
    const bool unknown = tables.HasUnknownVa_Id();
    btnAccept->setEnabled(document_.CanApprove());
    btnSearch->setEnabled(!unknown);
    edVa_Id->setVisible(!unknown);
    btnReadTerminal->setVisible(!unknown);
    if (lblAvdeling)
        lblAvdeling->setText(tables.DepartmentText());
    if (lblMerknad)
        lblMerknad->setText(tables.Remark());
    {
        // If sorting makes the view change its current row, the selection handler takes that row
        // as it is instead of sending it back to the first unknown line.
        const QScopedValueRollback setting(settingCurrent_, true);
        grid_->SortFor(unknown);
    }
    const db::MemTable& lines = tables.lines;
    // row is the record number in the table and shownRow its place in the sorted grid; both are
    // negative without a current record. Example with three lines where only record 2 lacks a
    // number: row is 2 but shownRow is 0, so the up button is disabled and the down button
    // enabled.
    const int row = lines.recNo();
    const int shownRow = row >= 0 ? grid_->mapFromSource(model_->index(row, 1)).row() : -1;
    btnDelete->setEnabled(row >= 0);
    bbtnEditQty->setEnabled(row >= 0);
    // Changing a line is open only to lines without a product number.
    btnEditLine->setEnabled(row >= 0 && tables.Va_IdAt(row).isEmpty());
    sBtnLinesUp->setEnabled(shownRow > 0);
    sBtnLinesDown->setEnabled(shownRow >= 0 && shownRow < lines.recordCount() - 1);
    if (shownRow >= 0 && dbgOrdrelinje->currentIndex().row() != shownRow) {
        // The rollback restores the earlier value instead of plain false, so the nested refresh()
        // set off by the next line does not clear the mark while this call still needs it.
        const QScopedValueRollback setting(settingCurrent_, true);
        dbgOrdrelinje->setCurrentIndex(grid_->index(shownRow, 1));
    }
}

// Steps through the lines in the order the grid shows, not in record order. The target is clamped,
// so with three lines a step down from row 2 stays at 2 and a step up from row 0 stays at 0. The
// move passes the selection handler like a click, so while numbers are missing it can be sent back
// to the first row.
void TfrmStockAdjustment::moveLine(int step)
{
    db::MemTable& lines = document_.Tables().lines;
    if (lines.isEmpty())
        return;
    const int shown = grid_->mapFromSource(model_->index(qMax(0, lines.recNo()), 1)).row();
    dbgOrdrelinje->setCurrentIndex(grid_->index(qBound(0, shown + step, lines.recordCount() - 1), 1));
    refresh();
    dbgOrdrelinje->setFocus();
}

// A service that was left unset answers nullopt, because calling an empty std::function would
// throw. ChooseProduct, ChangeQuantity and ChooseDepartment below follow the same rule, so the
// document must treat nullopt as no answer in each of them.
std::optional<QPair<QString, QString>> TfrmStockAdjustment::Login(int minimumLevel,
                                                                  const QString& suggestedAn_Id)
{
    return services_.login ? services_.login(minimumLevel, suggestedAn_Id, this) : std::nullopt;
}

// An empty text becomes nullopt, so the caller cannot tell it from no answer. AskRemark below does
// no such filtering.
std::optional<QString> TfrmStockAdjustment::AskText(const QString& caption, const QString& prompt)
{
    const QString text = Functions::VelgTekst(caption, prompt, false, QString(), true);
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

std::optional<QString> TfrmStockAdjustment::AskRemark(const QString& caption, const QString& current)
{
    // A cancelled window gives the current text back unchanged.
    return Functions::OppgiTekst(caption, current, this);
}

std::optional<QString> TfrmStockAdjustment::ChooseProduct()
{
    return services_.chooseProduct ? services_.chooseProduct(this) : std::nullopt;
}

std::optional<Quantity> TfrmStockAdjustment::ChangeQuantity(Quantity current)
{
    return services_.changeQuantity ? services_.changeQuantity(current, this) : std::nullopt;
}

std::optional<StockAdjustmentDialogs::Department> TfrmStockAdjustment::ChooseDepartment()
{
    return services_.chooseDepartment ? services_.chooseDepartment(this) : std::nullopt;
}

// Returns only after the clerk has closed the result, since Execute() is modal.
void TfrmStockAdjustment::ShowBookingResult(const db::Rows& result)
{
    TfrmInternflyttingResultat window(this);
    window.Execute(result);
}

int TfrmStockAdjustment::AskHowToClose(int lineCount)
{
    const StockAdjustmentKind& kind = document_.Kind();
    TfrmVaremottakLukk dialog(services_.adjustment.prompter, this);
    return dialog.ExecuteForStockAdjustment(kind.closeCaption, kind.closeText, kind.closeSaveCaption,
                                            kind.documentWord, lineCount,
                                            kind.document != StockAdjustmentKind::Document::Discrepancy);
}

// Removes a progress window left over from an exchange that was not ended; deleting a null pointer
// does nothing. The grid stays disabled until EndHandheldExchange(), and the selection handler
// reads that as an import in progress and stops sending the current line back to the unknown ones.
void TfrmStockAdjustment::BeginHandheldExchange(const QString& headline)
{
    delete AfrmHaandTerminalDlg.data();
    AfrmHaandTerminalDlg = new TfrmHaandTerminalDlg(this);
    AfrmHaandTerminalDlg->Label1->setText(headline);
    AfrmHaandTerminalDlg->show();
    dbgOrdrelinje->setEnabled(false);
}

// Has to follow each BeginHandheldExchange(), also after an error, or the grid stays disabled. The
// QPointer becomes null with the delete, so no dangling pointer is left for ShowStatus().
void TfrmStockAdjustment::EndHandheldExchange()
{
    delete AfrmHaandTerminalDlg.data();
    dbgOrdrelinje->setEnabled(true);
}

void TfrmStockAdjustment::ShowStatus(const QString& text, int percent)
{
    TfrmHaandTerminalDlg::ShowStep(nullptr, AfrmHaandTerminalDlg, text, percent);
}

Quantity TfrmStockAdjustment::KeypadQuantity() const
{
    return Quantity::fromDoubleRounded(fraTastatur->Qty());
}

// Writes the quantity and reads it back, returning false when the keypad ends up holding another
// one. The comparison is made on rounded Quantity values, so the inexactness of a double does not
// count as a difference.
bool TfrmStockAdjustment::SetKeypadQuantity(Quantity quantity)
{
    fraTastatur->SetQty(quantity.toDouble());
    return KeypadQuantity() == quantity;
}

#include "moc_TfrmStockAdjustment.cpp"
