/*
 * Takes back goods from a web order: the clerk logs in, an order number is looked up in the back
 * office, products are scanned against its lines, and the counted return is registered and printed
 * as two slips. Enter in the scan field finds an order or counts a product, depending on loaded_,
 * which is true only while an order is being worked on. lines_ is the record of counts, reasons
 * and defect ticks, and showLines() rebuilds the grid from it after a count changes. showState()
 * sets the controls and must follow each change of loaded_.
 */
#include "returns/InternettRetur.h"

#include "backoffice/client/ApiWrapper.h"
#include "documents/PrintJob.h"
#include "frame/config/IniAccess.h"
#include "frame/data/Lookups.h"
#include "frame/db/Connection.h"
#include "frame/Exception.h"
#include "frame/Prompter.h"
#include "frame/ui/Tastatur.h"
#include "returns/CustomerOrderLookup.h"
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

enum WebLineColumn
{
    WebColVarenummer,
    WebColVarenavn,
    WebColKjopt,
    WebColTidligereRetur,
    WebColReturAntall,
    WebColForhaandsmeldt,
    WebColAarsak,
    WebColDefekt
};

// Kept on column 0 of each grid row: the index of its row in lines_.rows, by which defect ticks
// and "Sett antall=0" find their way back.
constexpr int WebRowRole = Qt::UserRole + 1;
constexpr int WebOrderType = 2;
constexpr int ShopInShopOrderType = 9;
constexpr int ReturnOfGoodsReason = 8;

// Row colour by Ol_Status(), shared with the legend: 0 red for a complete return, 1 green for
// none, and everything else yellow for a part return.
QColor webStatusColour(int status)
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

} // namespace

TfrmInternettRetur::TfrmInternettRetur(WebOrderReturnParts parts, QWidget* parent)
    : TfrmGeneric(parent)
    , p_(std::move(parts))
{
    setObjectName(QStringLiteral("frmInternettRetur"));
    setWindowTitle(QStringLiteral("Retur av internett-ordrer"));
    // close() also deletes the window, so nothing may use it once control is back in the event
    // loop.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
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
    gbStatus = new QFrame(this);
    gbStatus->setObjectName(QStringLiteral("gbStatus"));
    auto* status = new QVBoxLayout(gbStatus);
    status->addWidget(new QLabel(QStringLiteral("Skann varene som returneres."), gbStatus));
    cbVisTastatur = new QCheckBox(QStringLiteral("Vis tastatur"), gbStatus);
    cbVisTastatur->setObjectName(QStringLiteral("cbVisTastatur"));
    status->addWidget(cbVisTastatur);
    auto* legend = new QHBoxLayout;
    const QStringList names{QStringLiteral("Komplett retur"), QStringLiteral("Ikke retur"),
                            QStringLiteral("Delvis retur")};
    for (int state = 0; state < names.size(); ++state) {
        auto* label = new QLabel(names[state], gbStatus);
        label->setAutoFillBackground(true);
        QPalette palette = label->palette();
        palette.setColor(QPalette::Window, webStatusColour(state));
        label->setPalette(palette);
        legend->addWidget(label);
    }
    status->addLayout(legend);
    for (QWidget* widget : std::initializer_list<QWidget*>{lblScan, meScan, btnFinn, lblOrdre, gbStatus})
        find->addWidget(widget);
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
    grdLines->setRootIsDecorated(false);
    grdLines->setHeaderLabels({QStringLiteral("Varenummer"), QStringLiteral("Varenavn"),
                               QStringLiteral("Ant. kjøpt"), QStringLiteral("Tidl. retur"),
                               QStringLiteral("Ant. retur"), QStringLiteral("Ant. forh. meldt"),
                               QStringLiteral("Årsak"), QStringLiteral("Defekt")});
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
    btnTilbake = new QPushButton(QStringLiteral("Tilbake"), this);
    btnTilbake->setObjectName(QStringLiteral("btnTilbake"));
    buttons->addWidget(btnSettAntall0);
    buttons->addStretch();
    buttons->addWidget(btnFullfor);
    buttons->addWidget(btnTilbake);
    layout->addLayout(buttons);
    resize(980, 720);

    connect(btnFinn, &QPushButton::clicked, this, [this] { loaded_ ? chooseAnotherOrder() : findOrder(); });
    connect(meScan, &QLineEdit::textChanged, this,
            [this] { btnFinn->setEnabled(loaded_ || !meScan->text().trimmed().isEmpty()); });
    connect(cbVisTastatur, &QCheckBox::toggled, this, [this](bool visible) {
        keypad->setVisible(visible);
        meScan->setFocus();
    });
    connect(grdLines, &QTreeWidget::itemChanged, this,
            [this](QTreeWidgetItem* item, int column) { defectTicked(item, column); });
    connect(btnSettAntall0, &QPushButton::clicked, this, [this] {
        const QTreeWidgetItem* item = grdLines->currentItem();
        if (!item)
            return;
        // Only the count is cleared here; the row's reason and defect tick stay as they were.
        lines_.rows[item->data(0, WebRowRole).toInt()].Ol_ReturAntall = Quantity();
        showLines();
        meScan->setFocus();
    });
    connect(btnFullfor, &QPushButton::clicked, this, [this] { complete(); });
    connect(btnTilbake, &QPushButton::clicked, this, [this] { back(); });
    showState();
    FormCreate();
}

// Control returns to the caller at once, as show() does not block. An_Id is only the suggestion
// for the login; the employee the login returns is the one handed to the registration and the
// slips.
void TfrmInternettRetur::Execute(const QString& An_Id)
{
    const int level = p_.services.ini.ReadInteger(QStringLiteral("Security"),
                                                  QStringLiteral("LumoraInternetOrderDeliveryLevel"), 0);
    QString id;
    QString name;
    if (!p_.login(level, An_Id, id, name)) {
        close();
        return;
    }
    An_Id_ = id;
    An_Navn_ = name;
    show();
    raise();
    activateWindow();
    SetReadyForScan();
}

void TfrmInternettRetur::SetReadyForScan()
{
    if (meScan->isVisible() && meScan->isEnabled())
        meScan->setFocus();
}

bool TfrmInternettRetur::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == meScan && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // An order is refused by throwing; the text is shown here, and the field keeps what
            // was typed.
            try {
                if (loaded_)
                    scan();
                else if (!meScan->text().trimmed().isEmpty())
                    findOrder();
            } catch (const Exception& error) {
                p_.services.prompter.showMessage(error.message(), TMsgDlgType::mtError);
            }
            // Enter is swallowed after failures too, since it would otherwise reach the dialog and
            // could press its default button.
            return true;
        }
    }
    return TfrmGeneric::eventFilter(watched, event);
}

// Asks the back office for one order, by its id or by the number occurring as text in its internal
// info, and waits for the answer. Returns null when nothing matches, so that findOrder() can try
// the other search, and throws when the match is ambiguous or of the wrong kind.
IapiProductOrderDto TfrmInternettRetur::queryOrder(int number, bool byInternalInfo) const
{
    auto request = TapiProductOrderQueryRequest::Create();
    if (byInternalInfo)
        request->InternalInfoContains = QString::number(number);
    else
        request->ProductOrderId = number;
    request->IncludeOrderLines = true;
    request->IncludeCustomer = true;
    request->IncludeAddresses = true;
    request->IsOrderStatusEffected = true;
    const IapiProductOrderQueryResponse reply =
        p_.services.api->ProductOrder().BeginQuery(request)->WaitForResultWithDialog();
    QList<IapiProductOrderDto> orders =
        reply ? reply->Orders.value_or(QList<IapiProductOrderDto>()) : QList<IapiProductOrderDto>();
    orders.removeAll(nullptr);
    if (orders.isEmpty())
        return nullptr;
    // Picking one would be a guess; a search by internal info may match several, as 12 also occurs
    // in "4123".
    if (orders.size() > 1)
        throw Exception(QStringLiteral("Mer enn en ordre funnet med ordrenummer %1").arg(number));
    const IapiProductOrderDto order = orders.first();
    // Tested before TypeId so that these orders get the message that tells the clerk to use the
    // ordinary return.
    if (order->TypeExId == ShopInShopOrderType)
        throw Exception(QStringLiteral(
            "Shop-in-shop (kundebestillinger) må registreres som vanlig retur (ikke internett-retur)"));
    if (order->TypeId != WebOrderType)
        throw Exception(QStringLiteral("Kun internett-ordre kan registreres som internett-retur"));
    return order;
}

void TfrmInternettRetur::findOrder()
{
    bool number = false;
    // Text that is no whole number, or one above 2147483647, leaves number false, and no search is
    // made.
    const int orderNumber = meScan->text().trimmed().toInt(&number);
    if (number && p_.services.api) {
        IapiProductOrderDto found = queryOrder(orderNumber, false);
        if (!found &&
            p_.services.ini.ReadBool(QStringLiteral("General"),
                                     QStringLiteral("InternetReturnEnableSearchByInternalInfo"), false))
            found = queryOrder(orderNumber, true);
        if (!found)
            throw Exception(QStringLiteral("Ordren ble ikke funnet"));
        // A completion belongs to the order it was started on; another order object must not
        // inherit it, so complete() will make a new one.
        if (found != order_)
            completion_.reset();
        order_ = found;
    }
    if (order_)
        load();
    showState();
}

// Builds the return lines of order_ from scratch, so no count, reason or tick from an earlier
// order is left.
void TfrmInternettRetur::load()
{
    lines_ = CustomerOrderReturnLines();
    lines_.rows = CustomerOrderLookup::rowsOf(*order_);
    Ku_Navn_ = order_->Customer ? order_->Customer->Name.Value() : QString();
    CustomerOrderLookup(*p_.services.api, p_.services.shop).applyCreditNotes(order_->Id, 0, lines_);
    // Set last: an exception above leaves the window still asking for an order.
    loaded_ = true;
}

// True means the caller may go on: there are no counts to lose, or the clerk agrees to lose them.
bool TfrmInternettRetur::dropCounted(const QString& question)
{
    if (!loaded_ || !lines_.anyCounted())
        return true;
    return p_.services.prompter.confirm(QStringLiteral("Bekreft"), question);
}

void TfrmInternettRetur::chooseAnotherOrder()
{
    if (!dropCounted(
            QStringLiteral("Du har begynt å registrere retur. Vil du avbryte og velge en ny ordre?")))
        return;
    // order_ and completion_ stay, so Origin_Or_Id() still gives the previous order until
    // findOrder() replaces it.
    loaded_ = false;
    lines_ = CustomerOrderReturnLines();
    showState();
}

void TfrmInternettRetur::back()
{
    if (dropCounted(QStringLiteral("Du har begynt å registrere retur. Vil du avbryte?")))
        close();
}

// Turns a scanned code into a product number in three steps: an all-digit code is tried as an
// EAN-13 to decode, the result is looked up among the shop's products, and then the code as
// scanned is looked up as an alias. With none of them matching, the clerk is told and the result
// of the first step is returned.
QString TfrmInternettRetur::productOf(const QString& code) const
{
    QString product = code;
    TDecodeEAN13 decoder;
    const bool decode =
        !p_.services.ini.ReadBool(QStringLiteral("General"), QStringLiteral("IgnoreEan13DeCoding"), false);
    const QString trimmed = code.trimmed();
    if (decode && !trimmed.isEmpty() &&
        std::all_of(trimmed.begin(), trimmed.end(), [](QChar c) { return c.isDigit(); }) &&
        decoder.Decode(trimmed))
        product = decoder.DecodedEAN13;
    if (Functions::VaIdExists(product, p_.services.shop))
        return product;
    // The alias is sought by code, not product: a decoded number would miss an alias registered
    // under the full scanned code.
    const QString aliased =
        p_.services.shop.query(QStringLiteral("SELECT VR_VA_ID FROM VAREALIAS WHERE VR_ID = ?"), {code})
            .first(QStringLiteral("VR_VA_ID"))
            .toString()
            .trimmed();
    if (!aliased.isEmpty())
        return aliased;
    p_.services.prompter.showMessage(QStringLiteral("Varenr %1 ble ikke funnet").arg(code),
                                     TMsgDlgType::mtError);
    return product;
}

// Counts one item of the scanned product. Each refusal returns early with the text left in the
// field, so the clerk can see and correct it; the field is emptied only after a count.
void TfrmInternettRetur::scan()
{
    const QString code = meScan->text();
    const QString product = productOf(code);
    if (!lines_.hasProduct(product)) {
        p_.services.prompter.showMessage(
            QStringLiteral("Varenr %1 kan ikke returneres fordi den ikke er med i opprinnelig kjøp")
                .arg(code),
            TMsgDlgType::mtError);
        return;
    }
    QString refusal;
    // countOne() gives the index of the row it counted on, or a negative number with the refusal
    // text, so the sign must be checked before rows is indexed.
    const int counted = lines_.countOne(product, &refusal);
    if (counted < 0) {
        p_.services.prompter.showMessage(refusal, TMsgDlgType::mtError);
        return;
    }
    OrderReturnRow& row = lines_.rows[counted];
    // Asked after counting and only while the row has no reason, so three scans on one row bring
    // up one question if the first is answered. A cancelled question keeps the count, and the next
    // scan on the row asks again.
    if (row.Ol_Retur_Gr_Id == 0 && p_.chooseReason) {
        const int reason = p_.chooseReason(this);
        if (reason > 0) {
            row.Ol_Retur_Gr_Id = reason;
            row.Ol_Retur_Gr_Navn =
                p_.services.shop.query(QStringLiteral("SELECT GR_NAVN FROM GRUNN WHERE GR_ID = ?"), {reason})
                    .first(QStringLiteral("GR_NAVN"))
                    .toString()
                    .trimmed();
        }
    }
    meScan->clear();
    meScan->setFocus();
    showLines();
}

// Registers the return first and prints afterwards, so a registration that throws leaves no slip.
// An Exception is shown and the window stays open with its counts.
void TfrmInternettRetur::complete()
{
    Prompter& prompter = p_.services.prompter;
    if (!lines_.counted().isPositive()) {
        prompter.showMessage(QStringLiteral("Du må først velge en eller flere varer som skal returneres"),
                             TMsgDlgType::mtError);
        return;
    }
    if (!prompter.confirm(QStringLiteral("Fullføre retur"), QStringLiteral("Vil du fullføre retur?")))
        return;
    try {
        // Kept in a member, not made per press: when complete() throws, the next press goes on
        // with the same object, which lives until another order is found or the window goes.
        if (!completion_)
            completion_ = std::make_unique<WebOrderReturnCompletion>(
                *p_.services.api, p_.logger,
                [&prompter](const QString& text) { prompter.showMessage(text, TMsgDlgType::mtError); });
        WebOrderReturnParty party{An_Id_,
                                  An_Navn_,
                                  p_.IN_AVDNR,
                                  p_.shop.IN_KASSENR,
                                  p_.services.api->PosInternalCustomerId().GetValueOrDefault(),
                                  p_.defectProductsCustomerId ? p_.defectProductsCustomerId() : 0};
        // Taken once, so the registration and both slips bear the same time.
        const QDateTime now = p_.now();
        completion_->complete(*order_, lines_, party, now);
        const WebOrderReturnSlip slip(p_.shop, p_.packingListTemplate);
        for (bool signature : {false, true})
            p_.play(slip.Slip(order_->Id, Ku_Navn_, lines_, An_Navn_, now, signature));
        prompter.showMessage(
            QStringLiteral("Retur er registrert med retur-ordrenr. %1").arg(completion_->ReturnOrderId()),
            TMsgDlgType::mtInformation);
        close();
    } catch (const Exception& error) {
        prompter.showMessage(error.message(), TMsgDlgType::mtError);
    }
}

bool TfrmInternettRetur::KeyboardVisible() const
{
    return !keypad->isHidden();
}

void TfrmInternettRetur::SetKeyboardVisible(bool visible)
{
    keypad->setVisible(visible);
    const QSignalBlocker quiet(cbVisTastatur);
    cbVisTastatur->setChecked(visible);
}

void TfrmInternettRetur::showState()
{
    SetKeyboardVisible(!loaded_);
    btnFinn->setText(loaded_ ? QStringLiteral("Velg annen ordre") : QStringLiteral("Finn ordre"));
    lblScan->setText(loaded_ ? QStringLiteral("Scan eller tast varer")
                             : QStringLiteral("Scan eller tast ordrenr."));
    gbStatus->setVisible(loaded_);
    btnFullfor->setEnabled(loaded_);
    lblOrdre->setText(loaded_ ? QStringLiteral("Ordre %1, %2").arg(order_->Id).arg(Ku_Navn_) : QString());
    meScan->clear();
    // The field is empty now, so only "Velg annen ordre" can be pressed; clear() sends no
    // textChanged when the field was empty already, hence the explicit call.
    btnFinn->setEnabled(loaded_);
    showLines();
    meScan->setFocus();
}

// Rebuilds the grid from lines_ and keeps the focus on the same position. Of the cell contents
// only the defect tick is read back, by defectTicked().
void TfrmInternettRetur::showLines()
{
    // Items are filled while already in the tree, so their setters send itemChanged; the flag
    // keeps defectTicked() from taking those for clicks.
    filling_ = true;
    // Must be read before clear(), which takes the current item away. With no current item the
    // first row is meant.
    const int focused = grdLines->currentItem() ? grdLines->indexOfTopLevelItem(grdLines->currentItem()) : 0;
    grdLines->clear();
    const QLocale locale;
    Quantity bought;
    Quantity before;
    if (loaded_) {
        for (int index = 0; index < lines_.rows.size(); ++index) {
            const OrderReturnRow& row = lines_.rows[index];
            auto* item = new QTreeWidgetItem(grdLines);
            item->setData(0, WebRowRole, index);
            item->setText(WebColVarenummer, row.Ol_Va_Id);
            item->setText(WebColVarenavn, row.Ol_Va_Navn);
            item->setText(WebColKjopt, row.Ol_Levert.toString(locale));
            item->setText(WebColTidligereRetur, row.Ol_AlleredeReturnert.toString(locale));
            item->setText(WebColReturAntall, row.Ol_ReturAntall.toString(locale));
            item->setText(WebColForhaandsmeldt, row.Ol_ForhaandsmeldtAntall.toString(locale));
            item->setText(WebColAarsak, row.Ol_Retur_Gr_Navn);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            item->setCheckState(WebColDefekt, row.Ol_Defekt ? Qt::Checked : Qt::Unchecked);
            if (const std::optional<int> status = row.Ol_Status())
                for (int column = 0; column < grdLines->columnCount(); ++column)
                    item->setBackground(column, webStatusColour(*status));
            bought += row.Ol_Levert;
            before += row.Ol_AlleredeReturnert;
        }
        // Limited to the last row: position 4 in a grid of three gives min(4, 2), row index 2.
        if (grdLines->topLevelItemCount() > 0)
            grdLines->setCurrentItem(
                grdLines->topLevelItem(std::min(focused, grdLines->topLevelItemCount() - 1)));
    }
    lblSums->setText(loaded_ ? QStringLiteral("Ant. kjøpt %1   Tidl. retur %2   Ant. retur %3")
                                   .arg(bought.toString(locale), before.toString(locale),
                                        lines_.counted().toString(locale))
                             : QString());
    filling_ = false;
}

void TfrmInternettRetur::defectTicked(QTreeWidgetItem* item, int column)
{
    if (filling_ || column != WebColDefekt)
        return;
    // Moving the focus bolds the row in this column too and ends up here; the tick is then stored
    // as it already was, which changes nothing.
    lines_.rows[item->data(0, WebRowRole).toInt()].Ol_Defekt = item->checkState(WebColDefekt) == Qt::Checked;
}

#include "moc_InternettRetur.cpp"
