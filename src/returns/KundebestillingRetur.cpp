/*
 * Lets the clerk count a return against a customer order and hands the result back to the caller;
 * nothing is registered here. Whether order_ holds a value decides the whole dialog: without it
 * the scan field takes an order number, with it product codes. Counts live in order_->lines, whose
 * rows may come from several related orders, and the grid is a picture of them that showLines()
 * redraws. The methods that set or drop the order end in showState(), and complete() closes the
 * dialog so that Execute() can convert the lines.
 */
#include "returns/KundebestillingRetur.h"

#include "frame/config/IniAccess.h"
#include "frame/data/Lookups.h"
#include "frame/db/Connection.h"
#include "frame/Exception.h"
#include "frame/Prompter.h"
#include "frame/ui/Tastatur.h"
#include "returns/FocusedRowEmphasis.h"
#include "sales/DecodeEAN13.h"

#include <algorithm>
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

enum LineColumn
{
    OrderColVarenummer,
    OrderColVarenavn,
    OrderColKjopt,
    OrderColTidligereRetur,
    OrderColReturAntall,
    OrderColForhaandsmeldt,
    OrderColAarsak
};

// Index into order_->lines.rows, set on column 0 of product rows; the headings of grouped orders
// lack it, which is how they are told apart.
constexpr int OrderRowRole = Qt::UserRole + 1;

// Colour for a row's Ol_Status() and for the legend: 0 complete, 1 nothing returned, any other
// value partly returned.
QColor statusColour(int status)
{
    switch (status) {
    case 0:
        return QColor(0xFF, 0xAA, 0xA6);
    case 1:
        return QColor(0xC9, 0xFC, 0xCA);
    default:
        return QColor(0xFF, 0xFF, 0xBF);
    }
}

bool scannedDigitsOnly(const QString& text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}

} // namespace

// The initialisers read the ini file through s_, because services has been moved from by then; s_
// must therefore be declared before ignoreEan13Decoding_.
TfrmKundebestillingRetur::TfrmKundebestillingRetur(ReturnDialogServices services, QWidget* parent)
    : TfrmGeneric(parent)
    , s_(std::move(services))
    , ignoreEan13Decoding_(
          s_.ini.ReadBool(QStringLiteral("General"), QStringLiteral("IgnoreEan13DeCoding"), false))
{
    setObjectName(QStringLiteral("frmKundebestillingRetur"));
    setWindowTitle(QStringLiteral("Retur av kundebestilling"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* find = new QVBoxLayout;
    lblScan = new QLabel(this);
    lblScan->setObjectName(QStringLiteral("lblScan"));
    meScan = new QLineEdit(this);
    meScan->setObjectName(QStringLiteral("meScan"));
    meScan->installEventFilter(this);
    btnFinn = new QPushButton(this);
    btnFinn->setObjectName(QStringLiteral("btnFinn"));
    lblOrdre = new QLabel(this);
    lblOrdre->setObjectName(QStringLiteral("lblOrdre"));
    lblMultipleOrders =
        new QLabel(QStringLiteral("Merk at ordrelinjer fra relaterte ordre også vises"), this);
    lblMultipleOrders->setObjectName(QStringLiteral("lblMultipleOrders"));
    find->addWidget(lblScan);
    find->addWidget(meScan);
    find->addWidget(btnFinn);
    find->addWidget(lblOrdre);
    find->addWidget(lblMultipleOrders);
    gbStatus = new QFrame(this);
    gbStatus->setObjectName(QStringLiteral("gbStatus"));
    auto* status = new QVBoxLayout(gbStatus);
    status->addWidget(new QLabel(QStringLiteral("Skann varene som returneres."), gbStatus));
    cbVisTastatur = new QCheckBox(QStringLiteral("Vis tastatur"), gbStatus);
    cbVisTastatur->setObjectName(QStringLiteral("cbVisTastatur"));
    status->addWidget(cbVisTastatur);
    find->addWidget(gbStatus);
    gbLegend = new QFrame(this);
    gbLegend->setObjectName(QStringLiteral("gbLegend"));
    auto* legend = new QHBoxLayout(gbLegend);
    const QStringList names{QStringLiteral("Komplett retur"), QStringLiteral("Ikke retur"),
                            QStringLiteral("Delvis retur")};
    for (int state = 0; state < names.size(); ++state) {
        auto* label = new QLabel(names[state], gbLegend);
        label->setAutoFillBackground(true);
        QPalette palette = label->palette();
        palette.setColor(QPalette::Window, statusColour(state));
        label->setPalette(palette);
        legend->addWidget(label);
    }
    find->addWidget(gbLegend);
    find->addStretch();
    top->addLayout(find, 1);
    keypad = new TfraTastatur(this);
    keypad->setObjectName(QStringLiteral("keypad"));
    keypad->Initialize();
    keypad->btnAntall->hide();
    keypad->btnMinus->hide();
    keypad->SetEditControl(meScan);
    top->addWidget(keypad);
    layout->addLayout(top);

    grdLines = new QTreeWidget(this);
    grdLines->setObjectName(QStringLiteral("grdLines"));
    grdLines->setHeaderLabels({QStringLiteral("Varenummer"), QStringLiteral("Varenavn"),
                               QStringLiteral("Ant. kjøpt"), QStringLiteral("Tidl. retur"),
                               QStringLiteral("Ant. retur"), QStringLiteral("Ant. forh. meldt"),
                               QStringLiteral("Årsak")});
    grdLines->setEditTriggers(QAbstractItemView::NoEditTriggers);
    emphasiseFocusedRow(*grdLines);
    layout->addWidget(grdLines, 1);
    lblSums = new QLabel(this);
    lblSums->setObjectName(QStringLiteral("lblSums"));
    layout->addWidget(lblSums);

    auto* buttons = new QHBoxLayout;
    btnSettAntall0 = new QPushButton(QStringLiteral("Sett antall=0"), this);
    btnSettAntall0->setObjectName(QStringLiteral("btnSettAntall0"));
    btnFullfor = new QPushButton(QStringLiteral("Fullfør retur"), this);
    btnFullfor->setObjectName(QStringLiteral("btnFullfor"));
    btnAvbryt = new QPushButton(QStringLiteral("Avbryt"), this);
    btnAvbryt->setObjectName(QStringLiteral("btnAvbryt"));
    buttons->addWidget(btnSettAntall0);
    buttons->addStretch();
    buttons->addWidget(btnFullfor);
    buttons->addWidget(btnAvbryt);
    layout->addLayout(buttons);
    resize(980, 720);

    connect(btnFinn, &QPushButton::clicked, this, [this] { order_ ? chooseAnotherOrder() : findOrder(); });
    connect(meScan, &QLineEdit::textChanged, this,
            [this] { btnFinn->setEnabled(order_ || !meScan->text().trimmed().isEmpty()); });
    connect(cbVisTastatur, &QCheckBox::toggled, this, [this](bool visible) {
        keypad->setVisible(visible);
        meScan->setFocus();
    });
    // Allows "Sett antall=0" only on a product row with a count. It runs on a change of current
    // row alone, which suffices because showLines() rebuilds the grid and sets the current row
    // anew after a count changes.
    connect(grdLines, &QTreeWidget::currentItemChanged, this, [this] {
        const QTreeWidgetItem* item = grdLines->currentItem();
        btnSettAntall0->setEnabled(
            item && item->data(0, OrderRowRole).isValid() && order_ &&
            !order_->lines.rows[item->data(0, OrderRowRole).toInt()].Ol_ReturAntall.isZero());
    });
    connect(btnSettAntall0, &QPushButton::clicked, this, [this] { setCountZero(); });
    connect(btnFullfor, &QPushButton::clicked, this, [this] { complete(); });
    connect(btnAvbryt, &QPushButton::clicked, this, [this] { cancel(); });
    showState();
    FormCreate();
}

// Runs the dialog modally. Empty when it was cancelled; otherwise the lines as a return against
// origin_, the order number that was typed, even where rows belong to related orders.
std::optional<ProductOrderReturn> TfrmKundebestillingRetur::Execute()
{
    if (exec() != QDialog::Accepted || !order_)
        return std::nullopt;
    return order_->lines.toProductOrderReturn(origin_);
}

bool TfrmKundebestillingRetur::KeyboardVisible() const
{
    // isHidden() reads the keypad's own state; isVisible() would be false as long as the dialog
    // itself is not shown.
    return !keypad->isHidden();
}

void TfrmKundebestillingRetur::SetKeyboardVisible(bool visible)
{
    keypad->setVisible(visible);
    // Without the blocker, the toggled handler would run and also move the focus to the scan
    // field.
    const QSignalBlocker quiet(cbVisTastatur);
    cbVisTastatur->setChecked(visible);
}

void TfrmKundebestillingRetur::showEvent(QShowEvent* event)
{
    TfrmGeneric::showEvent(event);
    meScan->setFocus();
}

bool TfrmKundebestillingRetur::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == meScan && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (order_)
                scan();
            else if (!meScan->text().trimmed().isEmpty())
                findOrder();
            // Reported as handled even for an empty field, so that Enter cannot press a dialog
            // button instead.
            return true;
        }
    }
    return TfrmGeneric::eventFilter(watched, event);
}

// The previous order is dropped before the search, so a text that is no int, a failed search and
// an exception all end with an empty order_ and the dialog asking again.
void TfrmKundebestillingRetur::findOrder()
{
    order_.reset();
    origin_ = -1;
    bool number = false;
    const int orderId = meScan->text().trimmed().toInt(&number);
    try {
        if (number && s_.api)
            order_ = CustomerOrderLookup(*s_.api, s_.shop).find(orderId);
    } catch (const Exception& error) {
        order_.reset();
        s_.prompter.showMessage(error.message(), TMsgDlgType::mtError);
    }
    if (order_)
        origin_ = orderId;
    showState();
}

// True means go ahead; the question is put only when counts would be lost.
bool TfrmKundebestillingRetur::dropCounted(const QString& question)
{
    if (!order_ || !order_->lines.anyCounted())
        return true;
    return s_.prompter.confirm(QStringLiteral("Bekreft"), question);
}

void TfrmKundebestillingRetur::chooseAnotherOrder()
{
    if (!dropCounted(
            QStringLiteral("Du har begynt å registrere retur. Vil du avbryte og velge en ny ordre?")))
        return;
    order_.reset();
    origin_ = -1;
    showState();
}

void TfrmKundebestillingRetur::cancel()
{
    if (dropCounted(QStringLiteral("Du har begynt å registrere retur. Vil du avbryte?")))
        reject();
}

// Requires a positive total count, then a confirmation. accept() ends exec() and leaves order_
// intact for Execute() to convert.
void TfrmKundebestillingRetur::complete()
{
    if (!order_ || !order_->lines.counted().isPositive()) {
        s_.prompter.showMessage(QStringLiteral("Du må først velge en eller flere varer som skal returneres"),
                                TMsgDlgType::mtError);
        return;
    }
    if (s_.prompter.confirm(QStringLiteral("Fullføre retur"),
                            QStringLiteral("Vil du legge valgte retur-varer inn i retur-bongen?")))
        accept();
}

// Finds the product number behind a code: decoded if it is all digits and decodes as EAN-13,
// otherwise as it stands, and if the shop does not know that, through VAREALIAS. An unknown code
// is reported and still returned, and scan() then decides by the order's own lines.
QString TfrmKundebestillingRetur::productOf(const QString& code) const
{
    QString product = code;
    TDecodeEAN13 decoder;
    if (!ignoreEan13Decoding_ && scannedDigitsOnly(code.trimmed()) && decoder.Decode(code.trimmed()))
        product = decoder.DecodedEAN13;
    if (Functions::VaIdExists(product, s_.shop))
        return product;
    const QString aliased =
        s_.shop.query(QStringLiteral("SELECT VR_VA_ID FROM VAREALIAS WHERE VR_ID = ?"), {code})
            .first(QStringLiteral("VR_VA_ID"))
            .toString()
            .trimmed();
    if (!aliased.isEmpty())
        return aliased;
    s_.prompter.showMessage(QStringLiteral("Varenr %1 ble ikke funnet").arg(code), TMsgDlgType::mtError);
    return product;
}

// Adds one to the return count of the scanned product; the caller must have checked that order_ is
// set. The code stays in the field when it is refused and is removed when it is counted, ready for
// the next scan.
void TfrmKundebestillingRetur::scan()
{
    const QString code = meScan->text();
    const QString product = productOf(code);
    if (!order_->lines.hasProduct(product)) {
        s_.prompter.showMessage(
            QStringLiteral("Varenr %1 kan ikke returneres fordi den ikke er med i opprinnelig kjøp")
                .arg(code),
            TMsgDlgType::mtError);
        return;
    }
    QString refusal;
    if (order_->lines.countOne(product, &refusal) < 0) {
        s_.prompter.showMessage(refusal, TMsgDlgType::mtError);
        return;
    }
    meScan->clear();
    meScan->setFocus();
    showLines();
}

// Takes back the count of the focused row. A group heading carries no row index: toInt() would
// turn its missing value into 0 and clear the first row, hence the isValid() test.
void TfrmKundebestillingRetur::setCountZero()
{
    const QTreeWidgetItem* item = grdLines->currentItem();
    if (!order_ || !item || !item->data(0, OrderRowRole).isValid())
        return;
    order_->lines.rows[item->data(0, OrderRowRole).toInt()].Ol_ReturAntall = Quantity();
    showLines();
    meScan->setFocus();
}

// Relies on order_ and origin_ being final, as it shows both. The note on related orders appears
// from two orders up.
void TfrmKundebestillingRetur::showState()
{
    const bool loaded = order_.has_value();
    SetKeyboardVisible(!loaded);
    btnFinn->setText(loaded ? QStringLiteral("Velg annen ordre") : QStringLiteral("Finn ordre"));
    lblScan->setText(loaded ? QStringLiteral("Scan eller tast varer")
                            : QStringLiteral("Scan eller tast ordrenr."));
    gbStatus->setVisible(loaded);
    gbLegend->setVisible(loaded);
    btnFullfor->setEnabled(loaded);
    lblMultipleOrders->setVisible(loaded && order_->Orders.size() > 1);
    lblOrdre->setText(loaded ? QStringLiteral("Ordre %1, %2").arg(origin_).arg(order_->Ku_Navn) : QString());
    meScan->clear();
    btnFinn->setEnabled(loaded);
    showLines();
    meScan->setFocus();
}

// Redraws the grid from order_, flat for one order and with a heading per order number for
// several. The focus follows the row index, not the screen position, since grouping can place rows
// differently from their order in the list.
void TfrmKundebestillingRetur::showLines()
{
    const QTreeWidgetItem* current = grdLines->currentItem();
    // Read before clear() removes the item. On a heading the value is invalid and the fallback
    // after the loop applies.
    const QVariant focused = current ? current->data(0, OrderRowRole) : QVariant();
    grdLines->clear();
    if (!order_) {
        lblSums->clear();
        return;
    }
    const QLocale locale;
    const bool grouped = order_->Orders.size() > 1;
    grdLines->setRootIsDecorated(grouped);
    QHash<int, QTreeWidgetItem*> groups;
    Quantity bought;
    Quantity before;
    for (int index = 0; index < order_->lines.rows.size(); ++index) {
        const OrderReturnRow& row = order_->lines.rows[index];
        QTreeWidgetItem* parentItem = nullptr;
        if (grouped) {
            // Headings arise at the first row of their order, so rows of orders 10, 11, 10 give
            // heading 10 with two children and heading 11 with one, and no heading is empty.
            parentItem = groups.value(row.Ol_Or_Id);
            if (!parentItem) {
                parentItem =
                    new QTreeWidgetItem(grdLines, {QStringLiteral("Ordrenummer %1").arg(row.Ol_Or_Id)});
                // Takes effect only on an item already in a tree, as this one is through its
                // constructor.
                parentItem->setFirstColumnSpanned(true);
                groups.insert(row.Ol_Or_Id, parentItem);
            }
        }
        auto* item = parentItem ? new QTreeWidgetItem(parentItem) : new QTreeWidgetItem(grdLines);
        // Set before setCurrentItem() below, whose signal handler reads the index to decide on
        // btnSettAntall0.
        item->setData(0, OrderRowRole, index);
        item->setText(OrderColVarenummer, row.Ol_Va_Id);
        item->setText(OrderColVarenavn, row.Ol_Va_Navn);
        item->setText(OrderColKjopt, row.Ol_Levert.toString(locale));
        item->setText(OrderColTidligereRetur, row.Ol_AlleredeReturnert.toString(locale));
        item->setText(OrderColReturAntall, row.Ol_ReturAntall.toString(locale));
        item->setText(OrderColForhaandsmeldt, row.Ol_ForhaandsmeldtAntall.toString(locale));
        item->setText(OrderColAarsak, row.Ol_Retur_Gr_Navn);
        if (const std::optional<int> status = row.Ol_Status())
            for (int column = 0; column < grdLines->columnCount(); ++column)
                item->setBackground(column, statusColour(*status));
        if (focused.isValid() && focused.toInt() == index)
            grdLines->setCurrentItem(item);
        // Totals run over all orders shown: bought 2 and 3, returned before 1 and 0, add up to 5
        // and 1.
        bought += row.Ol_Levert;
        before += row.Ol_AlleredeReturnert;
    }
    // Expands the headings that exist now, so it has to come after the rows.
    grdLines->expandAll();
    // With headings, the first product row is the first heading's child, which exists because a
    // heading is made only together with a row.
    if (!grdLines->currentItem() && !order_->lines.rows.isEmpty())
        grdLines->setCurrentItem(grouped ? grdLines->topLevelItem(0)->child(0) : grdLines->topLevelItem(0));
    lblSums->setText(
        QStringLiteral("Ant. kjøpt %1   Tidl. retur %2   Ant. retur %3")
            .arg(bought.toString(locale), before.toString(locale), order_->lines.counted().toString(locale)));
}

#include "moc_KundebestillingRetur.cpp"
