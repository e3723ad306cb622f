/*
 * Builds the till's touch sales window and keeps it in step with a SalesScreen, which holds the
 * receipt and the rules. Presses, scans and typed codes go from the widgets to the screen; the
 * screen answers through methods here such as Refresh, ShowTotal and CloseScreen. The constructor
 * creates the widgets, and open() then runs the screen's create and show steps and fits columns
 * and layout to the settings before the sale starts. Refresh copies the screen's state onto the
 * widgets, so a lasting change belongs in the screen and not in a widget. The window owns the
 * screen, and the grid's models read its tables directly, so the order of teardown matters.
 */
#include "sales/window/TfrmOrdre.h"

#include "frame/config/IniAccess.h"
#include "frame/db/MemTableModel.h"
#include "frame/log/Logger.h"
#include "frame/Prompter.h"
#include "frame/ui/MaskEdit.h"
#include "frame/ui/Tastatur.h"
#include "sales/DiscountMessageBlink.h"
#include "sales/ProductNumberMask.h"
#include "sales/ReceiptValues.h"
#include "sales/window/DiscountButtonPanel.h"
#include "sales/window/ReceiptLineGrid.h"
#include "sales/window/SaleOffers.h"
#include "sales/window/SalesLookupPanels.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QIdentityProxyModel>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace {

// Touch first: every button takes a finger on a 1024 × 768 screen.
constexpr int ButtonWidth = 104;
// Also serves as the width of the square arrow buttons, and the scan field takes its minimum
// height from it: 56 - 16 = 40 pixels.
constexpr int ButtonHeight = 56;

// The grid's columns in their order with their captions; an empty caption keeps the field's label.
const QList<std::pair<QString, QString>>& gridColumns()
{
    // The order of the entries is the order on screen: applyColumns moves the grid's sections to
    // match it. Being listed here makes a column a candidate only, as a setting or the layout can
    // still hide it.
    static const QList<std::pair<QString, QString>> columns{
        {QStringLiteral("Ol_Visningsvare"), QStringLiteral("V")},
        {QStringLiteral("Ol_Va_Id"), QStringLiteral("Varenummer")},
        {QStringLiteral("Ol_Vr_Id"), QStringLiteral("Varenummer alias")},
        {QStringLiteral("Ol_Navn"), QStringLiteral("Beskrivelse")},
        {QStringLiteral("Ol_Antall"), QStringLiteral("Antall")},
        {QStringLiteral("Ol_Salgspris"), QStringLiteral("Pris")},
        {QStringLiteral("Ol_PrisEksMva"), QStringLiteral("Pris eks.mva")},
        {QStringLiteral("Ol_Rabatt"), QStringLiteral("%")},
        {QStringLiteral("Ol_Dekningsbidrag"), QStringLiteral("DB")},
        {QStringLiteral("Ol_Linjesum"), QStringLiteral("Sum linje")},
        {QStringLiteral("Ol_LinjesumEksMva"), QStringLiteral("Sum eks. mva")},
        {QStringLiteral("Ol_Mvasats"), QStringLiteral("Mva")}};
    return columns;
}

// The grid's captions over the lines' model.
class LineGridModel final : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    // Keyed by the model's column number, not by the position on screen, so captions stay with
    // their fields when applyColumns moves the sections.
    QHash<int, QString> captions;
    // The product number shows through the shop's edit mask.
    int productColumn = -1;
    // While this is empty the product number shows just as the table has it.
    QString productMask;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // Columns without an entry, row headers and the other roles fall through to the source
        // model.
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && captions.contains(section))
            return captions.value(section);
        return QIdentityProxyModel::headerData(section, orientation, role);
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // Only the displayed text is masked. Other roles, and code that reads the table itself,
        // still get the plain number. Trimming comes first so that padding blanks don't take up
        // places in the mask.
        if (role == Qt::DisplayRole && index.column() == productColumn && !productMask.isEmpty())
            return ProductNumberMask::Format(productMask,
                                             QIdentityProxyModel::data(index, role).toString().trimmed());
        return QIdentityProxyModel::data(index, role);
    }
};

} // namespace

// The order of construction matters. The actions must exist before buildPanel looks them up, the
// scan field before the lookup panels and the keypad that are handed it, and the panels before the
// price button is added to one of them. The closing Refresh touches nearly all of these, so new
// widgets that it reads must be created above it.
TfrmOrdre::TfrmOrdre(std::unique_ptr<SalesScreen> screen, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , screen_(std::move(screen))
{
    setObjectName(QStringLiteral("frmOrdre"));
    setWindowTitle(QStringLiteral("Salg"));
    // A close that is accepted also deletes the window, so a caller must not hold on to its
    // pointer after that.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(1024, 768);
    // Gives the screen its way back to this window; the destructor takes it away again.
    screen_->setWindow(this);

    for (const QString& name : screen_->actions().names()) {
        auto* action = new QAction(this);
        action->setObjectName(name);
        // The name is captured by value because the loop variable is gone by the time the action
        // is triggered. Buttons that share the action all end up in this one call.
        connect(action, &QAction::triggered, this, [this, name] { screen_->execute(name); });
        actions_.insert(name, action);
    }

    auto* root = new QVBoxLayout(this);
    auto* body = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(buildGrid(), 1);

    auto* scanRow = new QHBoxLayout;
    scanRow_ = scanRow;
    lblScan = new QLabel(QStringLiteral("Scan eller tast"), this);
    lblScan->setObjectName(QStringLiteral("lblScan"));
    scanRow->addWidget(lblScan);
    lblDiscountMsg = new QLabel(this);
    lblDiscountMsg->setObjectName(QStringLiteral("lblDiscountMsg"));
    lblDiscountMsg->hide();
    scanRow->addWidget(lblDiscountMsg);
    edVa_Id = new MaskEdit(this);
    edVa_Id->setObjectName(QStringLiteral("edVa_Id"));
    edVa_Id->setMinimumHeight(ButtonHeight - 16);
    // Lets eventFilter tell the screen when the field receives focus.
    edVa_Id->installEventFilter(this);
    connect(edVa_Id, &QLineEdit::returnPressed, this, &TfrmOrdre::productEntered);
    scanRow->addWidget(edVa_Id, 1);
    lookupPanels_ = new SalesLookupPanels(*screen_, *this, *edVa_Id, ButtonHeight);
    scanRow->insertWidget(0, lookupPanels_->imgBarcode());
    sBtnReturn = new QToolButton(this);
    sBtnReturn->setObjectName(QStringLiteral("sBtnReturn"));
    sBtnReturn->setText(QStringLiteral("Retur"));
    sBtnReturn->setCheckable(true);
    sBtnReturn->setMinimumSize(ButtonWidth, ButtonHeight);
    // Only the clerk's press runs the rules; Refresh sets the state they leave.
    connect(sBtnReturn, &QToolButton::clicked, this, [this](bool down) { screen_->sBtnReturnClick(down); });
    scanRow->addWidget(sBtnReturn);
    // Each entry holds the address of a member pointer, so the loop creates the button and fills
    // the member in one go. The four land in the scan row in this order.
    for (auto [button, name, caption] : {std::tuple{&bbtnMedlem, "bbtnMedlem", "Medlem"},
                                         std::tuple{&btnKuponger, "btnKuponger", "Kuponger"},
                                         std::tuple{&bbtnSagio1, "bbtnSagio1", "Velg kortleser 1"},
                                         std::tuple{&bbtnSagio2, "bbtnSagio2", "Velg kortleser 2"}}) {
        *button = new QToolButton(this);
        (*button)->setObjectName(QString::fromLatin1(name));
        (*button)->setText(QString::fromLatin1(caption));
        (*button)->setMinimumSize(ButtonWidth, ButtonHeight);
        scanRow->addWidget(*button);
    }
    connect(bbtnMedlem, &QToolButton::clicked, this, [this] { screen_->bbtnMedlemClick(); });
    connect(btnKuponger, &QToolButton::clicked, this, [this] { screen_->btnKupongerClick(); });
    connect(bbtnSagio1, &QToolButton::clicked, this, [this] { sagioReaderClicked(1); });
    connect(bbtnSagio2, &QToolButton::clicked, this, [this] { sagioReaderClicked(2); });
    left->addLayout(scanRow);
    lblTotal = new QLabel(this);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    lblTotal->setAlignment(Qt::AlignRight);
    QFont big = lblTotal->font();
    big.setPointSize(big.pointSize() * 2);
    lblTotal->setFont(big);
    cbDiscount = new QCheckBox(QStringLiteral("Nivårabatt aktiv"), this);
    cbDiscount->setObjectName(QStringLiteral("cbDiscount"));
    cbDiscount->setChecked(true);
    cbDiscount->setVisible(screen_->ordre().LevelDiscountBoxVisible);
    // Uses clicked and not toggled, because Refresh calls setChecked to show the receipt's state
    // and that must not run the discount rule again.
    connect(cbDiscount, &QCheckBox::clicked, this,
            [this](bool checked) { screen_->cbDiscountClick(checked); });
    auto* totalRow = new QHBoxLayout;
    totalRow->addWidget(cbDiscount);
    totalRow->addWidget(lblTotal, 1);
    left->addLayout(totalRow);

    left->addWidget(buildPanel("pnlButtons",
                               {"actiPayment", "actiNewOrder", "actiVareSok", "actiParkOrder",
                                "actiAbortOrder", "actiAmountDiscount", "actiOpenDrawer", "actiLogoff"},
                               "btnPnlButtons2", nullptr));
    left->addWidget(
        buildPanel("pnlButtons2",
                   {"actiSelectCustomer", "actiDiscountCard", "actiTakeAway", "actiOpprettBongFraLumoraOrdre",
                    "actiBetalLumoraOrdre", "actiOppgiTilleggsinfo", "actiStdPaymentMethod", "actiSubtotal",
                    "actiSubTotalRabatt", "actiTaxFree", "actiDirectPayment1", "actiDirectPayment2"},
                   "btnPnlButtons3", "btnTilbake"));
    left->addWidget(buildPanel("pnlButtons3",
                               {"actiNiu", "actiSagioAmountLimit", "actiPrintCopy", "actiFindItem"}, nullptr,
                               "btnTilbake3"));
    btnPricePerCurrency2 = new QToolButton(this);
    btnPricePerCurrency2->setObjectName(QStringLiteral("btnPricePerCurrency2"));
    btnPricePerCurrency2->setMinimumSize(ButtonWidth, ButtonHeight);
    connect(btnPricePerCurrency2, &QToolButton::clicked, this,
            [this] { screen_->PricePerCurrencyOfReceipt(); });
    // The button takes the next free cell of the panel. With four actions and "Tilbake" the grid
    // holds 5 items, so it goes to row 5 / 6 = 0, column 5 % 6 = 5, the last cell of the first
    // row.
    if (auto* grid = qobject_cast<QGridLayout*>(panels_.value(QStringLiteral("pnlButtons3"))->layout()))
        grid->addWidget(btnPricePerCurrency2, grid->count() / 6, grid->count() % 6);
    body->addLayout(left, 1);
    // Index 1 is the place between the line grid and the scan row; both stretch by 1, so they
    // share the height when the two are shown together.
    left->insertWidget(1, lookupPanels_->pnlClient(), 1);

    auto* right = new QVBoxLayout;
    right->addWidget(buildPanel("pnlLineButtons",
                                {"actiChangeQty", "actiNewPrice", "actiLineDiscount", "actiDeleteItem",
                                 "actiDepositReason", "actiChangeProductSlip", "actiBack"},
                                "SpeedButton1", nullptr));
    right->addWidget(buildPanel("pnlLineButtons2",
                                {"actiSelectVatRate", "actiPrintOrder", "actiNewCostprice", "actiProductInfo",
                                 "actiPricePerCurrency", "actiShowStockItem"},
                                nullptr, "BitBtn10"));
    fraTastatur = new TfraTastatur(this);
    fraTastatur->setObjectName(QStringLiteral("fraTastatur"));
    fraTastatur->SetEditControl(edVa_Id);
    fraTastatur->SetClearValue(QString());
    fraTastatur->setPrompter(&screen_->prompter());
    // The keypad reports a double; it is rounded to a Quantity before the screen keeps it. Refresh
    // makes the same rounding when it compares the two, so a value that differs only in its
    // floating-point tail does not count as a change.
    connect(fraTastatur, &TfraTastatur::QtyChanged, this,
            [this](double qty) { screen_->keypadQuantity = Quantity::fromDoubleRounded(qty); });
    right->addWidget(fraTastatur);
    right->addWidget(lookupPanels_->pnlSpecialButtons());
    discountButtons_ = new DiscountButtonPanel(*screen_, QSize(ButtonWidth, ButtonHeight), this);
    right->addWidget(discountButtons_);
    right->addStretch();
    body->addLayout(right);
    pnlDirectButtons = new QWidget(this);
    pnlDirectButtons->setObjectName(QStringLiteral("pnlDirectButtons"));
    // The layout installs itself on the panel. applyDirectButtons later casts it back to
    // QVBoxLayout, so its type must not change here alone.
    new QVBoxLayout(pnlDirectButtons);
    pnlDirectButtons->hide();
    body->addWidget(pnlDirectButtons);
    root->addLayout(body, 1);

    auto* status = new QHBoxLayout;
    lblClerk = new QLabel(this);
    lblClerk->setObjectName(QStringLiteral("lblClerk"));
    lblMessage = new QLabel(this);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    pnlMessagePanels2 = new QLabel(this);
    pnlMessagePanels2->setObjectName(QStringLiteral("pnlMessagePanels2"));
    pnlMessagePanels3 = new QLabel(this);
    pnlMessagePanels3->setObjectName(QStringLiteral("pnlMessagePanels3"));
    status->addWidget(lblClerk);
    status->addWidget(pnlMessagePanels2);
    status->addWidget(pnlMessagePanels3);
    status->addWidget(lblMessage, 1);
    root->addLayout(status);

    // The blinker works on the receipt's own DiscountMessage, and its changed signal tells the
    // window when to read text and visibility again.
    discountBlink_ = new DiscountMessageBlink(screen_->ordre().DiscountMessage, this);
    connect(discountBlink_, &DiscountMessageBlink::changed, this, [this] {
        lblDiscountMsg->setText(discountBlink_->messageText());
        lblDiscountMsg->setVisible(discountBlink_->messageVisible());
        // The restaurant layout has no scan prompt to give way.
        lblScan->setVisible(discountBlink_->scanPromptVisible() && !screen_->RestaurantMode());
    });
    // One panel of each kind from the start: the window shows (behind the login) at the size of a till's
    // screen.
    Refresh();
}

// The order here is deliberate. screen_ is a member, so it is destroyed after this body but before
// QWidget's destructor deletes the remaining children. Whatever needs the screen or its tables
// while being destroyed must therefore be deleted in this body.
TfrmOrdre::~TfrmOrdre()
{
    // First of all, so that nothing the screen does during the teardown calls back into a window
    // that is partly gone.
    screen_->setWindow(nullptr);
    // The panels hand the screen their special buttons: they go while the rules are still there.
    delete lookupPanels_;
    // The grid's models watch the receipt's tables, which go with the rules before Qt frees the children.
    delete grdOrdrelinje;
}

// Stacks the models: the receipt's line table, a MemTableModel over it, and LineGridModel on top
// for captions and mask. Both models are children of the grid, so deleting the grid in the
// destructor removes them as well.
QWidget* TfrmOrdre::buildGrid()
{
    auto* top = new QWidget(this);
    top->setObjectName(QStringLiteral("pnlTop"));
    pnlTop = top;
    auto* layout = new QHBoxLayout(top);
    layout->setContentsMargins(0, 0, 0, 0);
    grdOrdrelinje = new ReceiptLineGrid(top);
    grdOrdrelinje->setObjectName(QStringLiteral("grdOrdrelinje"));
    db::MemTable& lines = screen_->ordre().memOrdrelinje;
    lines_ = new db::MemTableModel(lines, grdOrdrelinje);
    auto* captions = new LineGridModel(grdOrdrelinje);
    captions->setSourceModel(lines_);
    grdOrdrelinje->setModel(captions);
    grdOrdrelinje->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdOrdrelinje->setSelectionMode(QAbstractItemView::SingleSelection);
    grdOrdrelinje->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdOrdrelinje->verticalHeader()->hide();
    // The identity proxy neither sorts nor filters, so the row of the index is also the row in the
    // receipt's line table. A sorting proxy put in between would make the screen select the wrong
    // line.
    connect(grdOrdrelinje, &QTableView::clicked, this,
            [this](const QModelIndex& index) { screen_->selectLine(index.row()); });
    connect(grdOrdrelinje, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { screen_->dbgOrdrelinjeDblClick(index.row()); });
    layout->addWidget(grdOrdrelinje, 1);

    auto* arrows = new QVBoxLayout;
    for (const auto& [name, caption, down] :
         {std::tuple{"sBtnLinesUp", "Opp", false}, std::tuple{"sBtnLinesDown", "Ned", true}}) {
        auto* button = new QToolButton(top);
        button->setObjectName(QString::fromLatin1(name));
        button->setText(QString::fromUtf8(caption));
        button->setMinimumSize(ButtonHeight, ButtonHeight);
        // The init capture "down = down" is needed because C++17 does not let a lambda capture a
        // structured binding directly.
        connect(button, &QToolButton::clicked, this, [this, down = down] {
            down ? screen_->sBtnLinesDownClick() : screen_->sBtnLinesUpClick();
            // The press can move focus to the button; the grid takes it back after each step.
            grdOrdrelinje->setFocus();
        });
        arrows->addWidget(button);
    }
    arrows->addStretch();
    layout->addLayout(arrows);
    return top;
}

// Fills the panel row by row: first the actions, then "Tilbake", then "Neste meny". A null name
// leaves that paging button out. pnlButtons2 has 12 actions in 6 columns, which fill rows 0 and 1;
// "Tilbake" has index 12 and stands in row 2, column 0, and "Neste meny" with index 13 in row 2,
// column 1. The names in the list must be among the screen's actions, since each is looked up in
// actions_.
QWidget* TfrmOrdre::buildPanel(const char* name, const QStringList& actions, const char* forward,
                               const char* back)
{
    auto* panel = new QWidget(this);
    panel->setObjectName(QString::fromLatin1(name));
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    // The line panels stand in the narrow right-hand column and get two buttons to a row; the
    // panels below the grid get six.
    const int columns = QByteArray(name).startsWith("pnlLine") ? 2 : 6;
    int index = 0;
    for (const QString& action : actions) {
        grid->addWidget(actionButton(actions_.value(action)), index / columns, index % columns);
        ++index;
    }
    // Refers to an object of the screen and not to a local copy, so the click handlers can go on
    // using it after this method returns.
    ButtonPaging& paging = screen_->paging();
    const auto pager = [&](const char* buttonName, const char* caption) {
        if (!buttonName)
            return;
        auto* button = new QToolButton(panel);
        button->setObjectName(QString::fromLatin1(buttonName));
        button->setText(QString::fromUtf8(caption));
        button->setMinimumSize(ButtonWidth, ButtonHeight);
        const QByteArray key(buttonName);
        connect(button, &QToolButton::clicked, this, [this, key, &paging] {
            // The button's name picks the paging step. A name without a branch of its own ends in
            // BitBtn10Click, so a new paging button needs its own comparison here.
            if (key == "btnPnlButtons2")
                paging.btnPnlButtons2Click();
            else if (key == "btnPnlButtons3")
                paging.btnPnlButtons3Click();
            else if (key == "btnTilbake")
                paging.btnTilbakeClick();
            else if (key == "btnTilbake3")
                paging.btnTilbake3Click();
            else if (key == "SpeedButton1")
                paging.SpeedButton1Click();
            else
                paging.BitBtn10Click();
            // The paging step only changes which panels count as visible; Refresh carries that
            // over to the widgets.
            Refresh();
        });
        grid->addWidget(button, index / columns, index % columns);
        ++index;
        // Collected so that applyModeView can show or hide them together. The "Tilbake" buttons
        // are not part of that.
        if (QByteArray(caption) == "Neste meny")
            nextMenuButtons_.append(button);
    };
    pager(back, "Tilbake");
    pager(forward, "Neste meny");
    // Refresh finds the panels by these names, and so does the constructor when it adds the price
    // button.
    panels_.insert(panel->objectName(), panel);
    return panel;
}

QToolButton* TfrmOrdre::actionButton(QAction* action)
{
    auto* button = new QToolButton(this);
    // "actiPayment" stands on "btnPayment": the name the direct-button list finds it by.
    button->setObjectName(QStringLiteral("btn") + action->objectName().mid(4));
    // The action supplies text, icon, enabled state and the press itself, but a QToolButton does
    // not follow its action's visibility.
    button->setDefaultAction(action);
    button->setMinimumSize(ButtonWidth, ButtonHeight);
    // Refresh walks this list to copy each action's visibility to its button.
    actionButtons_.append(button);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

// Runs on each open(), after FormCreate and before FormShow, and sets mask, captions, hidden
// columns and their order from the screen's current settings. It works with the table's field
// numbers throughout; only the last loop deals with positions on screen.
void TfrmOrdre::applyColumns()
{
    db::MemTable& lines = screen_->ordre().memOrdrelinje;
    auto* captions = static_cast<LineGridModel*>(grdOrdrelinje->model());
    captions->productColumn = lines.fieldIndex(receipt::Ol_Va_Id);
    captions->productMask = screen_->Va_Id_Mask();
    QList<int> shown;
    for (const auto& [field, caption] : gridColumns()) {
        const int column = lines.fieldIndex(field);
        shown.append(column);
        captions->captions.insert(column, caption);
    }
    const SalesScreen& screen = *screen_;
    // Lists just the columns that depend on something. A shown column missing from this map counts
    // as visible, through the default true in the lookup below. The profit column always starts
    // hidden here, and applyProfitColumn decides on it later in open().
    const QHash<int, bool> optional{
        {lines.fieldIndex(QStringLiteral("Ol_Visningsvare")),
         screen.actions()[QStringLiteral("actiShowStockItem")].visible},
        {lines.fieldIndex(QStringLiteral("Ol_Vr_Id")),
         !screen.settings().fAliasNameOnReceipt.trimmed().isEmpty()},
        {lines.fieldIndex(QStringLiteral("Ol_PrisEksMva")), screen.panels().pricesExclVat},
        {lines.fieldIndex(QStringLiteral("Ol_LinjesumEksMva")), screen.panels().pricesExclVat},
        {lines.fieldIndex(QStringLiteral("Ol_Dekningsbidrag")), false}};
    // Goes through all fields of the table, so one that gridColumns() does not name stays out of
    // sight.
    for (int column = 0; column < lines.fieldCount(); ++column)
        grdOrdrelinje->setColumnHidden(column, !shown.contains(column) || !optional.value(column, true));
    // The setting does two jobs: blank, it hides the alias column; filled, its trimmed text
    // replaces the standard caption.
    if (!screen.settings().fAliasNameOnReceipt.trimmed().isEmpty())
        captions->captions.insert(lines.fieldIndex(QStringLiteral("Ol_Vr_Id")),
                                  screen.settings().fAliasNameOnReceipt.trimmed());
    QHeaderView* header = grdOrdrelinje->horizontalHeader();
    // Positions left of i are already final, and each move shifts the rest, so the current
    // position must be read anew every time. With shown = 5, 2, 7 and columns in natural order,
    // column 5 moves to the front, which pushes column 2 to position 3; the next round takes it
    // from there to position 1.
    for (int i = 0; i < shown.size(); ++i)
        header->moveSection(header->visualIndex(shown[i]), i);
}

// Returns false when either step of the screen refuses; the window has then been told to close and
// will delete itself, so the caller must drop it. afterCreate runs between the two steps, when the
// receipt is set up but columns and layout have not been applied yet.
bool TfrmOrdre::open(const std::function<void()>& afterCreate)
{
    if (!screen_->FormCreate()) {
        CloseScreen();
        return false;
    }
    if (afterCreate)
        afterCreate();
    applyColumns();
    if (!screen_->FormShow()) {
        CloseScreen();
        return false;
    }
    // These steps move widgets between layouts and create extra buttons, so they may run once per
    // window only. A second run would add another restaurant button row and another stretch to the
    // direct buttons.
    if (!laidOut_) {
        applyRestaurantLayout();
        applyDirectButtons();
        applyMemberButton();
        bbtnSagio1->setVisible(screen_->panels().sagioReader1);
        bbtnSagio2->setVisible(screen_->panels().sagioReader2);
        laidOut_ = true;
    }
    // Must follow applyColumns, which hides the profit column on each open.
    applyProfitColumn();
    lookupPanels_->create();
    Refresh();
    return true;
}

// ---- profit column ----------------------------------------------------------------------------------------

void TfrmOrdre::applyProfitColumn()
{
    db::MemTable& lines = screen_->ordre().memOrdrelinje;
    const bool shown = screen_->ShowProfitColumn();
    grdOrdrelinje->setColumnHidden(lines.fieldIndex(QStringLiteral("Ol_Dekningsbidrag")), !shown);
    const int quantity = lines.fieldIndex(QStringLiteral("Ol_Antall"));
    // A quantity column of 100 pixels or more gives up 30 percent to make room for the profit
    // column: 120 becomes 84, while 99 stays 99.
    if (shown && grdOrdrelinje->columnWidth(quantity) >= 100)
        grdOrdrelinje->setColumnWidth(quantity, qRound(grdOrdrelinje->columnWidth(quantity) * 0.7));
}

// ---- restaurant layout ------------------------------------------------------------------------------------

void TfrmOrdre::applyRestaurantLayout()
{
    // Everything below rearranges the finished standard layout, so the buttons, the keypad and the
    // scan row must already exist.
    if (!screen_->RestaurantMode())
        return;
    db::MemTable& lines = screen_->ordre().memOrdrelinje;
    for (const char* field : {"Ol_Antall", "Ol_Salgspris", "Ol_PrisEksMva", "Ol_Rabatt"})
        grdOrdrelinje->setColumnHidden(lines.fieldIndex(QString::fromLatin1(field)), true);
    grdOrdrelinje->horizontalHeader()->hide();
    grdOrdrelinje->setColumnWidth(lines.fieldIndex(QStringLiteral("Ol_Linjesum")), 193);

    // The keypad moves beside the lines, without the keys the scan field needs; its third key ends 5 pixels
    // before its right edge.
    auto* topLayout = static_cast<QHBoxLayout*>(pnlTop->layout());
    // Adding the keypad here takes it out of the right-hand column. It becomes item 2, after the
    // grid at 0 and the arrows at 1, which is why the arrows are taken from index 1 further down.
    topLayout->addWidget(fraTastatur, 0, Qt::AlignTop);
    fraTastatur->setFixedWidth(250);
    QMargins keypadMargins = fraTastatur->layout()->contentsMargins();
    keypadMargins.setRight(5);
    fraTastatur->layout()->setContentsMargins(keypadMargins);
    for (const char* key : {"btnEnter", "bBtnBackSpace", "btnMinus"})
        if (auto* button = fraTastatur->findChild<QWidget*>(QString::fromLatin1(key)))
            button->hide();
    // The up and down buttons go to the left of the lines.
    if (QLayoutItem* arrows = topLayout->takeAt(1))
        topLayout->insertItem(0, arrows);

    lblScan->hide();
    const bool scanFieldVisible = screen_->settings().ScanFieldInRestaurantModeVisible;
    edVa_Id->setVisible(scanFieldVisible);
    if (scanFieldVisible)
        if (auto* enter = fraTastatur->findChild<QPushButton*>(QStringLiteral("btnEnter"))) {
            // The keypad's Enter stands 5 pixels right of the scan field, as high as the field.
            auto* field = new QHBoxLayout;
            field->setSpacing(5);
            // The new layout goes in at the field's index before the field is removed; the other
            // way round the field would no longer have an index to ask for. It also takes over the
            // stretch of 1, so the row keeps its proportions.
            scanRow_->insertLayout(scanRow_->indexOf(edVa_Id), field, 1);
            scanRow_->removeWidget(edVa_Id);
            field->addWidget(edVa_Id, 1);
            field->addWidget(enter);
            enter->setFixedHeight(qMax(edVa_Id->minimumHeight(), edVa_Id->sizeHint().height()));
            // Needed because the loop above hid this key along with the others.
            enter->show();
            // The key is now laid out in the scan row and no longer inside the keypad, so hiding
            // the keypad does not hide it. applyModeView uses this pointer to keep the two
            // together.
            scanFieldEnter_ = enter;
        }
    // The subtotal button stands beside the scan field, at the right edge of the lines.
    if (auto* subtotal = findChild<QToolButton*>(QStringLiteral("btnSubtotal")))
        scanRow_->addWidget(subtotal);
    // The copy print, take-away and park stand below the lines; the top panel holds them and the keypad.
    auto* restaurantButtons = new QWidget(pnlTop);
    restaurantButtons->setObjectName(QStringLiteral("pnlRestaurantButtons"));
    auto* row = new QHBoxLayout(restaurantButtons);
    row->setContentsMargins(0, 0, 0, 0);
    const std::pair<const char*, const char*> moved[] = {
        {"bbtnLoadParked", "actiPrintCopy"}, {"bbtnPark", "actiTakeAway"}, {"bbtnPark2", "actiParkOrder"}};
    for (const auto& [name, action] : moved) {
        // A second button on the same action as one in the panels: both trigger the same rule and
        // follow the same state. actionButton gives it the same object name as the first, so it is
        // renamed at once to keep searches by name unambiguous.
        QToolButton* button = actionButton(actions_.value(QString::fromLatin1(action)));
        button->setObjectName(QString::fromLatin1(name));
        row->addWidget(button);
        // Kept because Refresh puts an extra condition on the visibility of this button.
        if (qstrcmp(name, "bbtnPark") == 0)
            takeAwayButton_ = button;
    }
    row->addStretch();
    auto* linesColumn = new QVBoxLayout;
    linesColumn->setSpacing(4);
    // As with the scan field, the column is inserted at the grid's index before the grid leaves
    // that place.
    topLayout->insertLayout(topLayout->indexOf(grdOrdrelinje), linesColumn, 1);
    topLayout->removeWidget(grdOrdrelinje);
    linesColumn->addWidget(grdOrdrelinje, 1);
    linesColumn->addWidget(restaurantButtons);
    restaurantButtons->show();
    // Keeps the panel tall enough for the keypad's height, the 4 pixels of spacing and the button
    // row together.
    pnlTop->setMinimumHeight(fraTastatur->sizeHint().height() + linesColumn->spacing() +
                             restaurantButtons->sizeHint().height());
}

// ---- direct buttons ---------------------------------------------------------------------------------------

void TfrmOrdre::applyDirectButtons()
{
    // A comma-separated list of object names. Without the setting, split gives one empty entry,
    // which the loop skips.
    const QStringList names =
        screen_->ini()
            .ReadString(QStringLiteral("OrderDirectButtons"), QStringLiteral("ButtonNames"), QString())
            .split(QLatin1Char(','));
    auto* column = static_cast<QVBoxLayout*>(pnlDirectButtons->layout());
    for (const QString& name : names) {
        if (name.trimmed().isEmpty())
            continue;
        // Looks through the whole window, so a button can be taken from any panel, and it leaves
        // its old place when added here. A name that matches no button is skipped. Running after
        // the restaurant layout, it finds the buttons made there too.
        if (auto* button = findChild<QAbstractButton*>(name.trimmed())) {
            column->addWidget(button);
            // A new parent hides it; Refresh hides it again where its action is hidden.
            button->show();
        }
    }
    column->addStretch();
    // The stretch counts as one item, so the panel shows only when at least one button was found.
    pnlDirectButtons->setVisible(column->count() > 1);
}

// ---- purse readers ----------------------------------------------------------------------------------------

void TfrmOrdre::sagioReaderClicked(int reader)
{
    // Both stay off while the clerk chooses, so a second press cannot start a second choice.
    bbtnSagio1->setEnabled(false);
    bbtnSagio2->setEnabled(false);
    screen_->bbtnSagioClick(reader);
    bbtnSagio1->setEnabled(true);
    bbtnSagio2->setEnabled(true);
}

// ---- member button ----------------------------------------------------------------------------------------

void TfrmOrdre::applyMemberButton()
{
    const bool shown = screen_->panels().memberButton;
    bbtnMedlem->setVisible(shown);
    btnKuponger->setVisible(shown);
    if (!shown)
        return;
    bbtnMedlem->setText(QStringLiteral("Medlem"));
    // Forgets which mark was last shown, so the next Refresh sets the icon whatever its state.
    memberIconOn_.reset();
    const QString fileName =
        screen_->ini().ReadString(QStringLiteral("Oculos"), QStringLiteral("MainIconFileName"), QString());
    // Without a usable file the button stays a text button with "Medlem", and so it does when the
    // image cannot be read further down.
    if (fileName.isEmpty() || !QFileInfo::exists(fileName))
        return;
    const QPixmap glyph(fileName);
    if (glyph.isNull()) {
        Logger().LogError(QStringLiteral("Error setting Oculos icon {FileName}"), {TLogValue(fileName)});
        return;
    }
    bbtnMedlem->setIcon(glyph);
    bbtnMedlem->setIconSize(glyph.size());
    // The empty text has a second meaning: Refresh takes it as the sign that the shop's own icon
    // is in place and then leaves the icon alone.
    bbtnMedlem->setText(QString());
    bbtnMedlem->setToolButtonStyle(Qt::ToolButtonIconOnly);
    bbtnMedlem->setMinimumSize(glyph.width() + 4, ButtonHeight);
    // The width follows the picture plus 4 pixels, so a picture 60 pixels wide gives a button of
    // 64.
    bbtnMedlem->setFixedWidth(glyph.width() + 4);
}

// ---- back-office order modes ------------------------------------------------------------------------------

void TfrmOrdre::applyModeView()
{
    // Runs as part of Refresh, so what it hides stays hidden after each update. pnlGroups is only
    // ever hidden here, never shown. For the moved Enter key, isVisibleTo(this) asks whether the
    // keypad would show inside this window, which gives the right answer even while the window
    // itself is not on screen.
    const SalesScreen::ModeView& view = screen_->modeView();
    sBtnReturn->setVisible(view.returnVisible);
    for (QToolButton* button : std::as_const(nextMenuButtons_))
        button->setVisible(view.nextMenuVisible);
    fraTastatur->setVisible(view.keypadVisible);
    pnlTop->setVisible(view.topPanelVisible);
    if (auto* groups = findChild<QWidget*>(QStringLiteral("pnlGroups")); groups && !view.groupsVisible)
        groups->hide();
    // The keypad's Enter beside the scan field goes with the keypad.
    if (scanFieldEnter_)
        scanFieldEnter_->setVisible(fraTastatur->isVisibleTo(this));
}

void TfrmOrdre::productEntered()
{
    // The text is taken and the field emptied before the rules run, so that anything they put into
    // the field or ask of it is not wiped afterwards.
    const QString code = edVa_Id->text();
    edVa_Id->clear();
    screen_->codeEntered(code);
}

void TfrmOrdre::codeScanned(const QString& code)
{
    // A scanned code goes straight to the screen; text the clerk has begun to type stays in the
    // field.
    screen_->codeEntered(code);
}

void TfrmOrdre::SetReadyForScan()
{
    FocusProductField();
}

void TfrmOrdre::FocusProductField()
{
    // The restaurant layout can hide the field, and then focus stays where it is.
    if (edVa_Id->isVisible() && edVa_Id->isEnabled())
        edVa_Id->setFocus();
}

void TfrmOrdre::ClearProductField()
{
    edVa_Id->clear();
    FocusProductField();
}

void TfrmOrdre::ShowStatus(const QString& clerk, const QString& message)
{
    lblClerk->setText(clerk);
    lblMessage->setText(message);
}

void TfrmOrdre::ShowCardBalance(const QString& text)
{
    pnlMessagePanels3->setText(text);
}

void TfrmOrdre::SetHintBlinking(bool on)
{
    discountBlink_->SetDiscountMessageVisible(on);
}

// Shows the new total at once but puts off the full Refresh until control returns to the event
// loop. Ten calls while one code is handled give ten text updates and a single Refresh. If someone
// calls Refresh in the meantime, it clears refreshDue_ and the timer finds nothing to do. With
// this as the timer's context, the call is dropped if the window is destroyed first.
void TfrmOrdre::ShowTotal()
{
    showTotalText();
    if (refreshDue_)
        return;
    refreshDue_ = true;
    QTimer::singleShot(0, this, [this] {
        if (refreshDue_)
            Refresh();
    });
}

void TfrmOrdre::showTotalText()
{
    const db::MemTable& head = screen_->ordre().memOrdre;
    // Without a receipt row the label shows a zero total instead of reading a field from an empty
    // table.
    const Money total = head.isEmpty() ? Money() : head.asMoney(QStringLiteral("Or_TotalInklMva"));
    lblTotal->setText(QStringLiteral("Totalt: %1").arg(total.toString(locale(), 2)));
}

// Selecting the row it already shows would lay the grid out and repaint it again for nothing.
void TfrmOrdre::selectCurrentLine()
{
    // A record number below zero or beyond the model's rows leaves the selection as it is.
    const int current = screen_->ordre().memOrdrelinje.recNo();
    if (current < 0 || current >= lines_->rowCount())
        return;
    const QItemSelectionModel* selection = grdOrdrelinje->selectionModel();
    // Kept in view, as when the grid had been read again and the line selected anew.
    if (grdOrdrelinje->currentIndex().row() == current && selection->isRowSelected(current) &&
        selection->selectedRows().size() == 1) {
        grdOrdrelinje->scrollTo(grdOrdrelinje->currentIndex());
        return;
    }
    grdOrdrelinje->selectRow(current);
}

// Copies the screen's whole state onto the widgets and may be called at any time. The order
// counts: actions come first because the buttons read their visibility from them, and
// applyModeView comes after the general rules because the mode has the last word on the widgets it
// covers.
void TfrmOrdre::Refresh()
{
    // Cleared first, so a ShowTotal during the update can ask for another one.
    refreshDue_ = false;
    for (auto it = actions_.cbegin(); it != actions_.cend(); ++it) {
        const SalesActionRow& row = screen_->actions()[it.key()];
        it.value()->setText(row.caption);
        it.value()->setEnabled(row.enabled);
        it.value()->setVisible(row.visible);
    }
    const std::pair<const char*, ButtonPanel> panels[] = {{"pnlButtons", ButtonPanel::pnlButtons},
                                                          {"pnlButtons2", ButtonPanel::pnlButtons2},
                                                          {"pnlButtons3", ButtonPanel::pnlButtons3},
                                                          {"pnlLineButtons", ButtonPanel::pnlLineButtons},
                                                          {"pnlLineButtons2", ButtonPanel::pnlLineButtons2}};
    for (const auto& [name, panel] : panels)
        panels_.value(QString::fromLatin1(name))->setVisible(screen_->paging().isVisible(panel));
    // Shown here means shown within its panel: a button on a panel that is paged away still stays
    // out of sight.
    for (QToolButton* button : std::as_const(actionButtons_))
        button->setVisible(button->defaultAction()->isVisible());
    const QAction* pricePerCurrency = actions_.value(QStringLiteral("actiPricePerCurrency"));
    btnPricePerCurrency2->setText(pricePerCurrency->text());
    btnPricePerCurrency2->setVisible(pricePerCurrency->isVisible());
    btnPricePerCurrency2->setEnabled(pricePerCurrency->isEnabled());
    // In the restaurant layout take-away gives way to a back-office order action.
    if (takeAwayButton_)
        takeAwayButton_->setVisible(
            takeAwayButton_->defaultAction()->isVisible() &&
            !actions_.value(QStringLiteral("actiOpprettBongFraLumoraOrdre"))->isVisible() &&
            !actions_.value(QStringLiteral("actiBetalLumoraOrdre"))->isVisible());
    discountButtons_->Refresh();
    // Take-away on: its button in the restaurant layout shows "checked".
    if (const bool on = screen_->TakeAwayOn(); takeAwayIconOn_ != on) {
        actions_.value(QStringLiteral("actiTakeAway"))
            ->setIcon(on ? QIcon(QStringLiteral(":/BITMAP/checked")) : QIcon());
        // Remembers the state last shown, so the icon is only set when take-away changes and not
        // on each refresh.
        takeAwayIconOn_ = on;
    }
    if (takeAwayButton_)
        takeAwayButton_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // setChecked does not emit clicked, so showing the state does not start the return rules
    // again.
    sBtnReturn->setChecked(screen_->returnDown);
    // A press the receipt refused leaves the box as the receipt has it.
    cbDiscount->setChecked(screen_->ordre().LevelDiscountBoxChecked);
    QPalette returnPalette = sBtnReturn->palette();
    returnPalette.setColor(QPalette::ButtonText, screen_->returnDown ? Qt::red : Qt::black);
    sBtnReturn->setPalette(returnPalette);
    // The chosen reader's caption turns dark green and the other one black; with neither chosen
    // both are black.
    for (auto [button, reader] : {std::pair{bbtnSagio1, 1}, std::pair{bbtnSagio2, 2}}) {
        QPalette palette = button->palette();
        palette.setColor(QPalette::ButtonText,
                         screen_->ChosenSagioReader() == reader ? Qt::darkGreen : Qt::black);
        button->setPalette(palette);
    }
    // The keypad shows the quantity the next line takes: back to 1 once a line took it.
    if (Quantity::fromDoubleRounded(fraTastatur->Qty()) != screen_->keypadQuantity)
        fraTastatur->SetQty(screen_->keypadQuantity.toDouble());
    lookupPanels_->showSpecialButtonState();
    applyModeView();
    // Comes after the layout step, so from the first refresh on the screen's answer decides and
    // not the panel setting applyMemberButton used.
    bbtnMedlem->setVisible(screen_->MemberButtonVisible());
    // The member mark: a member of the customer club is on the sale; a shop's own icon stays.
    if (const bool member = !screen_->offers().members().BemberMemberId().isEmpty();
        !bbtnMedlem->text().isEmpty() && memberIconOn_ != member) {
        bbtnMedlem->setIcon(member ? style()->standardIcon(QStyle::SP_DialogYesButton) : QIcon());
        memberIconOn_ = member;
    }
    bbtnMedlem->setEnabled(screen_->MemberButtonEnabled());
    btnKuponger->setVisible(screen_->MemberButtonVisible());
    btnKuponger->setEnabled(screen_->CouponButtonEnabled());
    showTotalText();
    selectCurrentLine();
}

void TfrmOrdre::SetScreenEnabled(bool enabled)
{
    setEnabled(enabled);
}

// The way the screen closes its own window. closingItself_ tells closeEvent not to ask whether the
// receipt may be left, since the screen has already decided that.
void TfrmOrdre::CloseScreen()
{
    // Closed once: a failed next receipt may be told so by more than one step.
    if (closed_)
        return;
    closingItself_ = true;
    close();
}

// During a stock count the customer text turns red and bold as a warning; otherwise both are set
// back, so no trace remains once the count is over.
void TfrmOrdre::ShowCustomer(const QString& text, bool stockCount)
{
    pnlMessagePanels2->setText(text);
    QPalette palette = pnlMessagePanels2->palette();
    palette.setColor(QPalette::WindowText, stockCount ? Qt::red : Qt::black);
    pnlMessagePanels2->setPalette(palette);
    QFont font = pnlMessagePanels2->font();
    font.setBold(stockCount);
    pnlMessagePanels2->setFont(font);
}

QString TfrmOrdre::ProductFieldText() const
{
    return edVa_Id->text();
}

void TfrmOrdre::keyPressEvent(QKeyEvent* event)
{
    // Alt+F4 is accepted here and handed to the screen, so it goes no further as a key press.
    if (event->key() == Qt::Key_F4 && event->modifiers().testFlag(Qt::AltModifier)) {
        event->accept();
        screen_->refuseKeyboardClose();
        return;
    }
    QWidget::keyPressEvent(event);
}

// closingItself_ is read and cleared in one step, so the permission holds for a single close.
// After CloseScreen it is true and the question is skipped; on any other close FormCloseQuery
// decides, and a no ignores the event, which keeps the window open and undeleted.
void TfrmOrdre::closeEvent(QCloseEvent* event)
{
    // The screen closes itself once its receipt is saved, parked or cancelled; any other close must not
    // drop a receipt that has to stay.
    if (!std::exchange(closingItself_, false) && !screen_->FormCloseQuery()) {
        event->ignore();
        return;
    }
    // Set before FormClose runs, so a CloseScreen called from there returns at once instead of
    // closing a second time.
    closed_ = true;
    screen_->FormClose();
    QWidget::closeEvent(event);
}

// Only listens: the event goes on through the base class, so the field still handles its focus as
// usual.
bool TfrmOrdre::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edVa_Id && event->type() == QEvent::FocusIn)
        screen_->edVa_IdEnter();
    return QWidget::eventFilter(watched, event);
}

#include "moc_TfrmOrdre.cpp"
