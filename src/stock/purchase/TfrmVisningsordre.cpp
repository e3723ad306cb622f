/*
 * Lets a logged-in employee edit the product lines ordered for the display customer. Execute logs
 * in, fetches the orders from the back office into memOrdrelinje and shows the window; scans,
 * searches and buttons then change that table in memory. Changed rows carry the Updated flag,
 * removed ones leave their id in memDelete, and IsEdited tells closeEvent whether to ask about
 * saving, so nothing reaches the back office before the window closes. The table's current record
 * and the grid's current row follow each other through refresh, and ShowOrderMinQty hides lines
 * with a lower quantity.
 */
#include "stock/purchase/TfrmVisningsordre.h"

#include "frame/config/IniAccess.h"
#include "frame/db/MemTableModel.h"
#include "frame/Exception.h"
#include "frame/Prompter.h"
#include "frame/ui/DialogFunctions.h"
#include "frame/ui/Tastatur.h"
#include "stock/receipt/GoodsReceiptProducts.h"
#include "stock/receipt/TfrmVaremottakLukk.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QVBoxLayout>

using db::FieldDef;
using db::FieldType;

namespace {

// Columns of memOrdrelinje that the grid shows. The others, such as Ol_Id and Updated, stay in the
// table for saving but are hidden by the constructor.
const QStringList shownDisplayColumns{QStringLiteral("Ol_Va_Id"), QStringLiteral("Ol_Navn"),
                                      QStringLiteral("Ol_Bestilt")};

// The keypad's quantity after a line, so that the next product asks for its own.
Quantity askDisplayQuantityNextTime()
{
    // 0.1 is below the one unit that quantityFor demands of the keypad, so the value makes it ask
    // instead of being used as a quantity.
    return Quantity::fromThousandths(100);
}

} // namespace

// The table must be open and ShowOrderMinQty read before the widgets are built, since the model,
// the column setup and the label text depend on them. Ol_Or_Id and Ol_Id tie a row to its order
// and line in the back office; Updated marks the rows to send.
TfrmVisningsordre::TfrmVisningsordre(VisningsordreServices services, QWidget* parent)
    : TfrmGeneric(parent)
    , memOrdrelinje(
          QStringLiteral("memOrdrelinje"),
          {FieldDef(QStringLiteral("Ol_Va_Id"), FieldType::String, 15, false, QStringLiteral("Varenr")),
           FieldDef(QStringLiteral("Ol_Navn"), FieldType::String, 50, false, QStringLiteral("Navn")),
           FieldDef(QStringLiteral("Ol_Bestilt"), FieldType::Quantity, 0, false, QStringLiteral("Antall")),
           FieldDef(QStringLiteral("Ol_Or_Id"), FieldType::Integer),
           FieldDef(QStringLiteral("Ol_Id"), FieldType::Integer),
           FieldDef(QStringLiteral("Updated"), FieldType::Boolean)})
    , s_(std::move(services))
{
    setObjectName(QStringLiteral("frmVisningsordre"));
    setWindowTitle(QStringLiteral("Visningsvarer"));
    // The window deletes itself once a close is accepted, so it must live on the heap, and callers
    // must not use their pointer after that.
    setAttribute(Qt::WA_DeleteOnClose);
    // Keeps it a window of its own even when it has a parent, instead of being embedded in it.
    setWindowFlag(Qt::Window);
    memOrdrelinje.open();
    // Read once per window. 0, the default, means no minimum: no line is hidden, and deleting
    // really removes the line.
    ShowOrderMinQty = s_.ini.ReadInteger(QStringLiteral("General"), QStringLiteral("ShowOrderMinQty"), 0);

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
    model_ = std::make_unique<db::MemTableModel>(memOrdrelinje);
    dbgOrdrelinje->setModel(model_.get());
    for (int column = 0; column < memOrdrelinje.fieldCount(); ++column)
        dbgOrdrelinje->setColumnHidden(column,
                                       !shownDisplayColumns.contains(memOrdrelinje.field(column).name));
    dbgOrdrelinje->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    dbgOrdrelinje->horizontalHeader()->setSectionResizeMode(
        memOrdrelinje.fieldIndex(QStringLiteral("Ol_Navn")), QHeaderView::Stretch);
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
    lblMinQty = new QLabel(this);
    lblMinQty->setObjectName(QStringLiteral("lblMinQty"));
    lblMinQty->setText(
        QStringLiteral("Kun varer med visningsantall større eller lik %1 vises her").arg(ShowOrderMinQty));
    lblMinQty->setVisible(ShowOrderMinQty > 0);
    left->addWidget(lblMinQty);
    left->addWidget(new QLabel(QStringLiteral("Scan eller tast"), this));
    edVa_Id = new QLineEdit(this);
    edVa_Id->setObjectName(QStringLiteral("edVa_Id"));
    left->addWidget(edVa_Id);
    fraTastatur = new TfraTastatur(this);
    fraTastatur->Initialize();
    fraTastatur->setPrompter(&s_.prompter);
    fraTastatur->btnMinus->hide();
    fraTastatur->SetZeroQtyAllowed(false);
    fraTastatur->SetEditControl(edVa_Id);
    // The first product can be taken with quantity 1 without a question, provided the minimum is
    // at most 1. After each stored line FindItem sets the keypad to 0.1, so the next product asks.
    fraTastatur->SetQty(1);
    left->addWidget(fraTastatur);

    auto* buttons = new QVBoxLayout;
    body->addLayout(buttons);
    auto inColumn = [buttons](QPushButton* button) {
        button->setMinimumSize(150, 56);
        buttons->addWidget(button);
        return button;
    };
    btnDelete =
        inColumn(addButton(QStringLiteral("Slett linje"), "btnDelete", [this] { deleteCurrentLine(true); }));
    btnSearch = inColumn(addButton(QStringLiteral("Vareoppslag"), "btnSearch", [this] { searchProduct(); }));
    bbtnEditQty = inColumn(
        addButton(QStringLiteral("Endre antall"), "bbtnEditQty", [this] { changeCurrentQuantity(); }));
    btnEditLine =
        inColumn(addButton(QStringLiteral("Endre linje"), "btnEditLine", [this] { changeCurrentLine(); }));
    buttons->addStretch();
    bbtnClose = inColumn(addButton(QStringLiteral("Tilbake"), "bbtnClose", [this] { close(); }));

    // guarded swallows what FindItem throws, so the field is emptied after a failed lookup too and
    // the next scan starts in an empty field.
    connect(edVa_Id, &QLineEdit::returnPressed, this, [this] {
        guarded([this] { FindItem(edVa_Id->text()); });
        edVa_Id->clear();
    });
    connect(sBtnLinesUp, &QPushButton::clicked, this, [this] { moveLine(-1); });
    connect(sBtnLinesDown, &QPushButton::clicked, this, [this] { moveLine(1); });
    // Connected after setModel, because setModel gives the view a new selection model. A row
    // chosen in the grid becomes the table's current record, which the edit and delete handlers
    // work on.
    connect(dbgOrdrelinje->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // The current index is invalid when the grid has no current row, for example once
                // the table is emptied; the record position is then left alone.
                if (current.isValid())
                    memOrdrelinje.setRecNo(current.row());
                refresh();
            });
    resize(900, 600);
    FormCreate();
    refresh();
}

// Defined here, where MemTableModel is a complete type, as unique_ptr needs that to delete model_.
TfrmVisningsordre::~TfrmVisningsordre() = default;

// Creates a button whose click runs the handler through guarded, so handlers may throw to stop
// with a message.
QPushButton* TfrmVisningsordre::addButton(const QString& caption, const char* name,
                                          const std::function<void()>& handler)
{
    auto* button = new QPushButton(caption, this);
    button->setObjectName(QString::fromLatin1(name));
    connect(button, &QPushButton::clicked, this, [this, handler] { guarded(handler); });
    return button;
}

// Runs an action and turns its exceptions into an error message, since Qt does not support
// exceptions leaving a slot. EAbort ends the action silently. The caller does not learn of a
// failure, so those who need to know set a flag as the last step inside the handler. The buttons
// and the grid are refreshed either way.
void TfrmVisningsordre::guarded(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const EAbort&) {
    } catch (const Exception& error) {
        s_.prompter.showMessage(error.message(), TMsgDlgType::mtError);
    } catch (const std::exception& error) {
        s_.prompter.showMessage(QString::fromUtf8(error.what()), TMsgDlgType::mtError);
    }
    refresh();
}

// Returns false when the login is cancelled or no login service is set. The first employee to log
// in becomes the window's holder; a later login by someone else throws, so the holder's changes
// are not taken over.
bool TfrmVisningsordre::CheckLogin(const QString& An_Id)
{
    const int level = s_.ini.ReadInteger(QStringLiteral("Security"), QStringLiteral("ShowOrderLevel"), 1);
    const auto login = s_.login ? s_.login(level, An_Id, this) : std::nullopt;
    if (!login)
        return false;
    if (!An_Id_.isEmpty() && login->first != An_Id_)
        throw Exception(QStringLiteral("Ingen tilgang. %1 (%2) holder allerede på med en Visningsordre")
                            .arg(An_Navn_, An_Id_));
    An_Id_ = login->first;
    An_Navn_ = login->second;
    return true;
}

// Can be called again on an open window. A refused login closes the window only if nobody holds it
// yet; otherwise it stays with its holder and its lines. Loading runs outside guarded, so its
// exceptions go to the caller and the window is not shown by this call.
void TfrmVisningsordre::Execute(const QString& An_Id)
{
    bool allowed = false;
    guarded([this, &An_Id, &allowed] { allowed = CheckLogin(An_Id); });
    if (!allowed) {
        if (An_Id_.isEmpty())
            close();
        return;
    }
    LoadVisningsordre();
    show();
    raise();
    activateWindow();
    refresh();
}

// Replaces the table with the display customer's order lines. The old rows and memDelete are
// cleared only after a reply has arrived, so a failed query leaves the earlier contents as they
// were.
void TfrmVisningsordre::LoadVisningsordre()
{
    IsLoading = true;
    // Resets the flag on the exceptions below as well; left set, it would keep post from marking
    // changed rows for saving.
    const auto done = qScopeGuard([this] { IsLoading = false; });
    const TNullable<int> display = s_.displayCustomerId ? s_.displayCustomerId() : TNullable<int>();
    if (!display.HasValue())
        throw Exception(QStringLiteral("Lumora er ikke satt opp for å håndtere visningsvare"));
    auto request = TapiProductOrderQueryRequest::Create();
    request->CustomerId = display.Value();
    request->CustomerToId = display.Value();
    request->CustomerFromId = s_.posInternalCustomerId ? s_.posInternalCustomerId() : TNullable<int>();
    request->IncludeOrderLines = true;
    const IapiProductOrderQueryResponse reply = s_.query(request);
    if (!reply)
        throw Exception(
            QStringLiteral("En feil oppstod når visningsordren skulle hentes og vises fra Lumora"));
    memDelete.clear();
    memOrdrelinje.emptyTable();
    memOrdrelinje.DisableControls();
    // Runs on leaving the function, before the guard above, since scope guards unwind in reverse
    // order. The grid gets its updates back, the first line becomes current, and the freshly
    // loaded table counts as unedited.
    const auto shown = qScopeGuard([this] {
        memOrdrelinje.EnableControls();
        memOrdrelinje.first();
        IsEdited = false;
        refresh();
    });
    const QList<IapiProductOrderDto> orders = reply->Orders.value_or(QList<IapiProductOrderDto>());
    for (const IapiProductOrderDto& order : orders) {
        if (!order)
            continue;
        for (const IapiProductOrderLineDto& line :
             order->OrderLines.value_or(QList<IapiProductOrderLineDto>())) {
            // A line that belongs to another line is the back office's own.
            if (!line || line->ParentId.HasValue())
                continue;
            memOrdrelinje.append();
            memOrdrelinje.setValue(QStringLiteral("Ol_Va_Id"),
                                   line->ItemId.HasValue() ? line->ItemId.Value() : QString());
            memOrdrelinje.setValue(QStringLiteral("Ol_Navn"),
                                   line->ItemName.HasValue() ? line->ItemName.Value() : QString());
            memOrdrelinje.setValue(QStringLiteral("Ol_Bestilt"),
                                   QVariant::fromValue(Quantity::fromDoubleRounded(line->OrderCount)));
            // Lines from several orders share the one table, so each row remembers its own order
            // for the save.
            memOrdrelinje.setValue(QStringLiteral("Ol_Or_Id"), order->Id);
            memOrdrelinje.setValue(QStringLiteral("Ol_Id"), line->Id);
            memOrdrelinje.setValue(QStringLiteral("Updated"), false);
            memOrdrelinje.post();
        }
    }
}

// Stores the record being edited or appended and marks it as changed. User edits must go through
// here rather than memOrdrelinje.post(): without Updated the row is left out of the save, and
// without IsEdited the window closes without asking.
void TfrmVisningsordre::post()
{
    if (!IsLoading)
        memOrdrelinje.setValue(QStringLiteral("Updated"), true);
    memOrdrelinje.post();
    IsEdited = true;
}

// Uses the keypad's quantity if it is at least 1 and at least the minimum, otherwise asks with the
// proposed value filled in. With minimum 5 and keypad 1 it asks; a typed 3 is still returned, and
// FindItem rejects it. Empty, unreadable, zero or negative input gives nullopt.
std::optional<Quantity> TfrmVisningsordre::quantityFor(const QString& proposed)
{
    const Quantity keyed = Quantity::fromDoubleRounded(fraTastatur->Qty());
    if (keyed >= Quantity::fromUnits(1) && keyed >= Quantity::fromUnits(ShowOrderMinQty))
        return keyed;
    // A cancelled question answers with its default.
    const QString text = Functions::VelgTekst(QStringLiteral("Oppgi antall som skal bestilles"),
                                              QStringLiteral("Antall"), false, proposed)
                             .trimmed();
    if (text.isEmpty())
        return std::nullopt;
    const std::optional<Quantity> typed = Quantity::tryParse(text, s_.locale);
    if (!typed) {
        s_.prompter.showMessage(QStringLiteral("Du må oppgi et gyldig antall"), TMsgDlgType::mtWarning);
        return std::nullopt;
    }
    if (!typed->isPositive())
        return std::nullopt;
    fraTastatur->SetQty(typed->toDouble());
    return typed;
}

// Adds a product or sets the quantity of its existing line, so a product already listed gets no
// second line. The new quantity replaces the old one: a line of 4 given 6 becomes 6, not 10.
void TfrmVisningsordre::FindItem(const QString& Va_Id)
{
    QString number = Va_Id.trimmed();
    if (number.isEmpty())
        return;
    // A leading "A10", in either case, is cut off and at most nine of the characters after it are
    // kept: "A1012345678955" becomes "123456789".
    if (number.left(3).toUpper() == QLatin1String("A10"))
        number = number.mid(3, 9);
    const std::optional<GoodsReceiptProducts::Product> product =
        GoodsReceiptProducts(s_.connection).Find(number);
    if (!product) {
        s_.prompter.showMessage(QStringLiteral("Varenummer %1 ble ikke funnet").arg(number),
                                TMsgDlgType::mtWarning);
        return;
    }
    // Searches by the number of the product found, not by the text typed. A hit also makes that
    // line the current record, which the proposed quantity and the later edit() rely on.
    const bool listed = memOrdrelinje.locate(QStringLiteral("Ol_Va_Id"), product->Va_Id);
    const QString proposed =
        listed ? memOrdrelinje.asQuantity(QStringLiteral("Ol_Bestilt")).toString(s_.locale) : QString();
    const std::optional<Quantity> quantity = quantityFor(proposed);
    if (!quantity || !quantity->isPositive())
        return;
    // Reached with too small a quantity only from the typed answer, as quantityFor has already
    // held the keypad's value against the minimum.
    if (*quantity < Quantity::fromUnits(ShowOrderMinQty))
        throw Exception(QStringLiteral("Antall må være minst %1 for å vises").arg(ShowOrderMinQty));
    if (listed) {
        memOrdrelinje.edit();
    } else {
        // Ol_Id is not set on a new line, which is how deleteCurrentLine knows there is no id to
        // report as deleted.
        memOrdrelinje.append();
        memOrdrelinje.setValue(QStringLiteral("Ol_Va_Id"), product->Va_Id);
        memOrdrelinje.setValue(QStringLiteral("Ol_Navn"), product->Va_Navn.trimmed());
    }
    memOrdrelinje.setValue(QStringLiteral("Ol_Bestilt"), QVariant::fromValue(*quantity));
    fraTastatur->SetQty(askDisplayQuantityNextTime().toDouble());
    post();
    edVa_Id->clear();
}

void TfrmVisningsordre::searchProduct()
{
    const std::optional<QString> chosen = s_.chooseProduct ? s_.chooseProduct(this) : std::nullopt;
    if (!chosen)
        return;
    // The quantity is always asked for a searched product.
    fraTastatur->SetQty(askDisplayQuantityNextTime().toDouble());
    FindItem(chosen->trimmed());
}

// Removes the current line, or hides it when a minimum applies. With ask false there is no
// question and the line is really removed whatever the minimum is, which changeCurrentLine needs
// when it merges two lines.
void TfrmVisningsordre::deleteCurrentLine(bool ask)
{
    if (memOrdrelinje.recNo() < 0)
        return;
    if (ask && !s_.prompter.confirm(QStringLiteral("Slett varelinje"),
                                    QStringLiteral("Vil du slette vare med varenummer %1 ?")
                                        .arg(memOrdrelinje.asString(QStringLiteral("Ol_Va_Id")))))
        return;
    if (!ask || ShowOrderMinQty < 1) {
        // Only lines that came with an id are noted for deletion at the next save. IsEdited is set
        // directly, since there is no record left to send through post.
        if (!memOrdrelinje.isNull(QStringLiteral("Ol_Id")))
            memDelete << int(memOrdrelinje.asInteger(QStringLiteral("Ol_Id")));
        memOrdrelinje.deleteRecord();
        IsEdited = true;
        return;
    }
    // Below the minimum the line is hidden, and the back office keeps it with that quantity.
    memOrdrelinje.edit();
    // With minimum 5 the line gets quantity 4: refresh hides it, and post marks it so that the
    // save sends the 4.
    memOrdrelinje.setValue(QStringLiteral("Ol_Bestilt"),
                           QVariant::fromValue(Quantity::fromUnits(ShowOrderMinQty - 1)));
    post();
}

void TfrmVisningsordre::changeCurrentQuantity()
{
    if (memOrdrelinje.recNo() < 0 || !s_.changeQuantity)
        return;
    const std::optional<Quantity> quantity =
        s_.changeQuantity(memOrdrelinje.asQuantity(QStringLiteral("Ol_Bestilt")), this);
    if (!quantity)
        return;
    if (*quantity < Quantity::fromUnits(ShowOrderMinQty))
        throw Exception(QStringLiteral("Minste gyldige antall er %1").arg(ShowOrderMinQty));
    memOrdrelinje.edit();
    memOrdrelinje.setValue(QStringLiteral("Ol_Bestilt"), QVariant::fromValue(*quantity));
    post();
}

// Puts another product on the current line, keeping its quantity and ids. If that product already
// has a line, the two are merged: 3 moved onto a line of 2 gives 5, and the current line is
// removed.
void TfrmVisningsordre::changeCurrentLine()
{
    if (memOrdrelinje.recNo() < 0 || !s_.chooseProduct)
        return;
    const std::optional<QString> chosen = s_.chooseProduct(this);
    if (!chosen)
        return;
    const std::optional<GoodsReceiptProducts::Product> product =
        GoodsReceiptProducts(s_.connection).Find(chosen->trimmed());
    if (!product)
        return;
    // Position and quantity are read before the loop, because setRecNo below changes which record
    // asQuantity reads.
    const int focused = memOrdrelinje.recNo();
    const Quantity moved = memOrdrelinje.asQuantity(QStringLiteral("Ol_Bestilt"));
    const int fieldOfNumber = memOrdrelinje.fieldIndex(QStringLiteral("Ol_Va_Id"));
    for (int row = 0; row < memOrdrelinje.recordCount(); ++row) {
        if (row == focused || memOrdrelinje.valueAt(row, fieldOfNumber).toString() != product->Va_Id)
            continue;
        memOrdrelinje.setRecNo(row);
        memOrdrelinje.edit();
        memOrdrelinje.setValue(
            QStringLiteral("Ol_Bestilt"),
            QVariant::fromValue(memOrdrelinje.asQuantity(QStringLiteral("Ol_Bestilt")) + moved));
        post();
        // Back to the line being replaced, as deleteCurrentLine works on the current record. Its
        // quantity has already been added to the other line.
        memOrdrelinje.setRecNo(focused);
        deleteCurrentLine(false);
        memOrdrelinje.first();
        return;
    }
    memOrdrelinje.edit();
    memOrdrelinje.setValue(QStringLiteral("Ol_Va_Id"), product->Va_Id);
    memOrdrelinje.setValue(QStringLiteral("Ol_Navn"), product->Va_Navn.trimmed());
    post();
}

// Sends the rows marked Updated and the ids in memDelete; untouched rows are left out. Neither the
// marks nor memDelete are cleared, so a failed save can be repeated with the same contents. Throws
// when the shop's customer is unknown or the reply lacks its lines, which closeEvent takes as not
// saved.
void TfrmVisningsordre::SaveVisningsordre()
{
    auto request = TapiDisplayProductOrderRequestDto::Create();
    const TNullable<int> shop = s_.posInternalCustomerId ? s_.posInternalCustomerId() : TNullable<int>();
    if (!shop.HasValue())
        throw Exception(QStringLiteral("En feil oppstod ved lagring av visningvarene"));
    request->InternalCustomerId = shop.Value();
    // Both lists need a value before the appends below dereference them; they are sent empty when
    // there is nothing to report.
    request->DeletedProductOrderLineIds = QList<int>();
    request->ProductOrderLineDtos = QList<IapiProductOrderLineDto>();
    for (int row = 0; row < memOrdrelinje.recordCount(); ++row) {
        // The as-calls read the current record, so the loop has to move it along and leaves it on
        // the last row.
        memOrdrelinje.setRecNo(row);
        if (!memOrdrelinje.asBoolean(QStringLiteral("Updated")))
            continue;
        auto line = TapiProductOrderLineDto::Create();
        line->Id = int(memOrdrelinje.asInteger(QStringLiteral("Ol_Id")));
        line->OrderId = int(memOrdrelinje.asInteger(QStringLiteral("Ol_Or_Id")));
        line->ItemId = memOrdrelinje.asString(QStringLiteral("Ol_Va_Id"));
        line->ItemName = memOrdrelinje.asString(QStringLiteral("Ol_Navn"));
        line->OrderCount = memOrdrelinje.asQuantity(QStringLiteral("Ol_Bestilt")).toDouble();
        line->DeliverCount = 0.0;
        line->PickedCount = 0.0;
        line->VatCalculate = false;
        request->ProductOrderLineDtos->append(line);
    }
    request->DeletedProductOrderLineIds->append(memDelete);
    const IapiDisplayProductOrderResponseDto reply = s_.save(request);
    if (!reply || !reply->ProductOrderLineDtos)
        throw Exception(QStringLiteral("En feil oppstod ved lagring av visningvarene"));
}

// Closes at once if nobody has logged in or nothing has changed. Otherwise the answer decides: 0
// keeps the window open, 1 saves first, and any other answer closes without saving.
void TfrmVisningsordre::closeEvent(QCloseEvent* event)
{
    if (An_Id_.isEmpty() || !IsEdited) {
        event->accept();
        return;
    }
    TfrmVaremottakLukk dialog(s_.prompter, this);
    const int answer = dialog.ExecuteForDisplayOrder(memOrdrelinje.recordCount());
    if (answer == 0) {
        event->ignore();
        return;
    }
    if (answer == 1) {
        // guarded swallows the exception, so this flag, set only after the save has returned, is
        // what tells success from failure.
        bool saved = false;
        guarded([this, &saved] {
            SaveVisningsordre();
            saved = true;
        });
        // A failed save keeps the window open with its changes, so it can be closed again.
        if (!saved) {
            event->ignore();
            return;
        }
    }
    event->accept();
}

// Brings row visibility, buttons and the grid's current row in line with the table. A record
// number below 0 means no current line and disables the line buttons.
void TfrmVisningsordre::refresh()
{
    const int row = memOrdrelinje.recNo();
    if (ShowOrderMinQty != 0) {
        const int field = memOrdrelinje.fieldIndex(QStringLiteral("Ol_Bestilt"));
        // Worked out anew for every row, so a line raised to the minimum appears again and one
        // that falls below it disappears.
        for (int line = 0; line < memOrdrelinje.recordCount(); ++line)
            dbgOrdrelinje->setRowHidden(line, memOrdrelinje.valueAt(line, field).value<Quantity>() <
                                                  Quantity::fromUnits(ShowOrderMinQty));
    }
    btnDelete->setEnabled(row >= 0);
    bbtnEditQty->setEnabled(row >= 0);
    btnEditLine->setEnabled(row >= 0);
    sBtnLinesUp->setEnabled(row > 0);
    sBtnLinesDown->setEnabled(row >= 0 && row < memOrdrelinje.recordCount() - 1);
    // Setting the index fires currentRowChanged, which calls refresh again; the comparison ends
    // that loop, as the rows then agree. Column 1 is Ol_Navn, a visible column.
    if (row >= 0 && dbgOrdrelinje->currentIndex().row() != row)
        dbgOrdrelinje->setCurrentIndex(model_->index(row, 1));
}

// Moves the current line by step and stops at the ends: with 5 lines, one down from row 4 stays at
// 4. The empty table is turned away first, since qBound would get an upper limit of -1, below its
// lower one.
void TfrmVisningsordre::moveLine(int step)
{
    if (memOrdrelinje.isEmpty())
        return;
    memOrdrelinje.setRecNo(qBound(0, memOrdrelinje.recNo() + step, memOrdrelinje.recordCount() - 1));
    refresh();
    dbgOrdrelinje->setFocus();
}

#include "moc_TfrmVisningsordre.cpp"
