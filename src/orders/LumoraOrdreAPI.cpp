/*
 * Shows a till window with orders fetched from the back office's API in one of four selections,
 * and runs what an employee does with them. A load queries the chosen type, adds the order history
 * and fills tables_; the grids, detail labels and button states are then redrawn from it, and
 * states_ decides what a later press may do. Execute() has to get through the login before the
 * first load, because the id and name it yields go onto slips, sale lines and deliveries. A load
 * replaces tables_, so pointers and references into it end there, and handlers copy what they need
 * beforehand. Work started by a button runs inside guarded(), which turns an Exception into a
 * message.
 */
#include "orders/LumoraOrdreAPI.h"

#include "customers/NySMSDlg.h"
#include "customers/SmsTemplates.h"
#include "documents/PrintJob.h"
#include "frame/Clock.h"
#include "frame/config/IniAccess.h"
#include "frame/Exception.h"
#include "frame/fiscalsetup/LumoraSMS.h"
#include "frame/Prompter.h"
#include "orders/Faktura.h"
#include "orders/KundeBestillingInfoDlg.h"
#include "orders/LumoraApiClickAndCollect.h"
#include "orders/LumoraOrdreDlg.h"
#include "orders/LumoraOrdreMerInfoDlg.h"
#include "orders/NotificationAddressCall.h"
#include "orders/OrdreBetalingDlg.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTableWidget>
#include <QThread>
#include <QVBoxLayout>

namespace {

// The ini section for the list and button settings; the login level and the e-mail address
// template are read from sections of their own.
const QString General = QStringLiteral("General");

// A grid without cell editing where a click takes the whole row. Check boxes put in its cells can
// still be ticked, since edit triggers don't govern them. The parent owns the grid.
QTableWidget* readOnlyGrid(const QString& name, const QStringList& columns, QWidget* parent)
{
    auto* grid = new QTableWidget(0, int(columns.size()), parent);
    grid->setObjectName(name);
    grid->setHorizontalHeaderLabels(columns);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    return grid;
}

// The grid takes ownership of the item once setItem() is called with it.
QTableWidgetItem* cell(const QString& text)
{
    return new QTableWidgetItem(text);
}

// Null gives an empty text. A value is moved to the till's local time first: 22:30 UTC on 31
// January reads 31.01 23:30 on a till one hour ahead, so the day can change as well.
QString dateText(const TNullable<QDateTime>& value, const QLocale& locale)
{
    return value.HasValue()
               ? locale.toString(value.GetValue().toLocalTime(), QStringLiteral("dd.MM.yyyy hh:mm"))
               : QString();
}

} // namespace

// arrange() has to run before the settings are applied, since they look up the grid and the
// buttons it creates. No order is loaded here; that waits for the login in Execute().
TfrmLumoraOrdreAPI::TfrmLumoraOrdreAPI(LumoraOrdreAPIParts parts, QWidget* parent)
    : TfrmGeneric(parent)
    , parts_(std::move(parts))
{
    setObjectName(QStringLiteral("TfrmLumoraOrdreAPI"));
    setWindowTitle(QStringLiteral("Ordrer"));
    // Closing also deletes the window, so a caller can't keep using its pointer afterwards. The
    // deletion is deferred to the event loop, which is why a handler may call close() and still
    // return normally.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    arrange();
    // Hides the lines grid only; showFocused() goes on filling it, so the rest of the code needs
    // no second path for this setting.
    grdLinjer->setVisible(
        parts_.ini.ReadBool(General, QStringLiteral("LumoraInternetOrderDeliveryDisplayProducts"), true));
    // Visibility is decided once, here. UpdateActions() changes only whether a button is enabled,
    // so a button hidden by its setting stays hidden whatever the focused order is.
    buttons_.value(QStringLiteral("btnSkrivFaktura"))
        ->setVisible(parts_.ini.ReadBool(General, QStringLiteral("EnablePrintInvoice"), false));
    buttons_.value(QStringLiteral("btnEndreBest"))
        ->setVisible(parts_.ini.ReadBool(General, QStringLiteral("LumoraInternetOrderPaymentEdit"), false));
    FormCreate();
    UpdateActions();
}

// The name is both the object name and the key in buttons_. UpdateActions() looks buttons up by
// that key without checking for null, so a renamed button must be renamed there too. The panel
// needs its layout before the first call.
QPushButton* TfrmLumoraOrdreAPI::button(const QString& name, const QString& caption, QWidget* panel)
{
    auto* b = new QPushButton(caption, panel);
    b->setObjectName(name);
    panel->layout()->addWidget(b);
    buttons_.insert(name, b);
    return b;
}

void TfrmLumoraOrdreAPI::arrange()
{
    auto* layout = new QVBoxLayout(this);
    auto* types = new QGroupBox(QStringLiteral("Velg type ordre som skal vises"), this);
    auto* typeRow = new QHBoxLayout(types);
    rgTypeOrdre = new QButtonGroup(this);
    // The position in this list becomes the button id and so the list type: 0 to 3 are what
    // query(), typeChosen() and the SMS codes go by. Reordering the captions alone would show the
    // wrong orders. The double ampersand displays as a single one.
    const QStringList captions{QStringLiteral("Utlevering i butikk"), QStringLiteral("Klikk && Hent"),
                               QStringLiteral("Kundeordre"), QStringLiteral("Til betaling")};
    for (int index = 0; index < captions.size(); ++index) {
        auto* radio = new QRadioButton(captions.at(index), types);
        radio->setObjectName(QStringLiteral("rbType%1").arg(index));
        typeRow->addWidget(radio);
        rgTypeOrdre->addButton(radio, index);
    }
    rgTypeOrdre->button(0)->setChecked(true);
    // idClicked comes from a user's click, not from setChecked(), so preselecting the first type
    // starts no load. Clicking the type already chosen does load it again.
    connect(rgTypeOrdre, &QButtonGroup::idClicked, this, [this] { guarded([this] { typeChosen(); }); });
    layout->addWidget(types);

    searchPanel_ = new QWidget(this);
    auto* searchRow = new QHBoxLayout(searchPanel_);
    edSok = new QLineEdit(searchPanel_);
    edSok->setObjectName(QStringLiteral("edSok"));
    btnSok = new QPushButton(QStringLiteral("Søk"), searchPanel_);
    btnSok->setObjectName(QStringLiteral("btnSok"));
    btnVisAlle = new QPushButton(QStringLiteral("Vis alle"), searchPanel_);
    btnVisAlle->setObjectName(QStringLiteral("btnVisAlle"));
    searchRow->addWidget(edSok);
    searchRow->addWidget(btnSok);
    searchRow->addWidget(btnVisAlle);
    searchPanel_->hide();
    connect(edSok, &QLineEdit::textChanged, this,
            [this] { btnSok->setEnabled(!edSok->text().trimmed().isEmpty()); });
    // Set by hand because an empty box has sent no textChanged yet. From here on the button
    // follows the text, and spaces alone count as empty.
    btnSok->setEnabled(false);
    connect(btnSok, &QPushButton::clicked, this, [this] { guarded([this] { search(); }); });
    // With the box emptied, query() sends neither an order number nor a name, which lifts the
    // filter.
    connect(btnVisAlle, &QPushButton::clicked, this, [this] {
        edSok->clear();
        guarded([this] { search(); });
    });
    layout->addWidget(searchPanel_);

    auto* middle = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    grdOrdre = readOnlyGrid(QStringLiteral("grdOrdre"),
                            {QString(), QStringLiteral("Ordrenr."), QStringLiteral("Kundenr."),
                             QStringLiteral("Navn"), QStringLiteral("Referanse (kunde hvis ikke reg.)"),
                             QStringLiteral("SMS sendt"), QStringLiteral("Ant. kolli")},
                            this);
    // showOrders() moves the current cell while it rebuilds the grid. Without the filling_ check
    // the details would be redrawn during the rebuild, before the remaining rows exist.
    connect(grdOrdre, &QTableWidget::currentCellChanged, this, [this] {
        if (!filling_)
            showFocused();
    });
    // Outside a rebuild this is a tick being set or removed. The number of ticked rows is one of
    // the inputs to the button states, so they are worked out again.
    connect(grdOrdre, &QTableWidget::itemChanged, this, [this] {
        if (!filling_)
            UpdateActions();
    });
    left->addWidget(grdOrdre, 3);
    grdKolli = readOnlyGrid(QStringLiteral("grdKolli"), {QStringLiteral("Kollinummer")}, this);
    left->addWidget(grdKolli, 1);
    middle->addLayout(left, 3);

    auto* detail = new QGroupBox(QStringLiteral("Ordre detaljer"), this);
    auto* form = new QGridLayout(detail);
    // The first text of each pair is the key in details_ that showFocused() writes through, the
    // second is the caption. A field removed here must go there as well, or the lookup gives a
    // null label.
    const QList<std::pair<QString, QString>> fields{
        {QStringLiteral("lblKunde"), QStringLiteral("Kunde:")},
        {QStringLiteral("lblMobil"), QStringLiteral("Mobil:")},
        {QStringLiteral("lblEpost"), QStringLiteral("Epost:")},
        {QStringLiteral("lblBetaling"), QStringLiteral("Betaling:")},
        {QStringLiteral("lblSMSSendt"), QStringLiteral("SMS sendt:")},
        {QStringLiteral("lblMailSendt"), QStringLiteral("E-post sendt:")},
        {QStringLiteral("lblOrdredato"), QStringLiteral("Ordredato")},
        {QStringLiteral("lblAntKolli"), QStringLiteral("Ant. kolli:")},
        {QStringLiteral("lblDiv"), QStringLiteral("Div:")},
        {QStringLiteral("lblFakturadato"), QStringLiteral("Fakturadato")},
        {QStringLiteral("lblInternInfo"), QStringLiteral("Intern info:")},
        {QStringLiteral("lblLeveringsdato"), QStringLiteral("Leveringsdato")}};
    for (int row = 0; row < fields.size(); ++row) {
        form->addWidget(new QLabel(fields.at(row).second, detail), row, 0);
        auto* value = new QLabel(detail);
        value->setObjectName(fields.at(row).first);
        value->setWordWrap(true);
        form->addWidget(value, row, 1);
        details_.insert(fields.at(row).first, value);
    }
    middle->addWidget(detail, 2);
    layout->addLayout(middle, 3);

    grdLinjer = readOnlyGrid(QStringLiteral("grdLinjer"),
                             {QStringLiteral("Varenr"), QStringLiteral("Vare"), QStringLiteral("Bestilt"),
                              QStringLiteral("Levert"), QStringLiteral("Plukket"), QStringLiteral("Pris"),
                              QStringLiteral("Rabatt")},
                             this);
    layout->addWidget(grdLinjer, 2);

    // The buttons share two pages: "Neste meny" turns to index 1 and the second "Tilbake" back to
    // 0. Both panels get their layout at once because button() adds to it.
    panels_ = new QStackedWidget(this);
    auto* first = new QWidget(panels_);
    first->setLayout(new QHBoxLayout);
    auto* second = new QWidget(panels_);
    second->setLayout(new QHBoxLayout);
    panels_->addWidget(first);
    panels_->addWidget(second);
    layout->addWidget(panels_);

    connect(button(QStringLiteral("btnOpp"), QStringLiteral("Opp"), first), &QPushButton::clicked, this,
            [this] { moveFocus(-1); });
    connect(button(QStringLiteral("btnSideOpp"), QStringLiteral("Side opp"), first), &QPushButton::clicked,
            this, [this] { moveFocus(-10); });
    connect(button(QStringLiteral("btnSideNed"), QStringLiteral("Side ned"), first), &QPushButton::clicked,
            this, [this] { moveFocus(10); });
    connect(button(QStringLiteral("btnNed"), QStringLiteral("Ned"), first), &QPushButton::clicked, this,
            [this] { moveFocus(1); });
    connect(button(QStringLiteral("btnNesteMeny"), QStringLiteral("Neste meny"), first),
            &QPushButton::clicked, this, [this] { panels_->setCurrentIndex(1); });
    connect(button(QStringLiteral("btnVarsleKunde"), QStringLiteral("Varsle kunde"), first),
            &QPushButton::clicked, this, [this] { guarded([this] { notifyCustomer(); }); });
    btnUtlevering = button(QStringLiteral("btnUtlevering"), QStringLiteral("Utlevering"), first);
    connect(btnUtlevering, &QPushButton::clicked, this, [this] { guarded([this] { handOut(); }); });
    connect(button(QStringLiteral("btnKanseller"), QStringLiteral("Kanseller"), first), &QPushButton::clicked,
            this, [this] { guarded([this] { cancelOrder(); }); });
    connect(button(QStringLiteral("btnPlukkliste"), QStringLiteral("Plukkliste"), first),
            &QPushButton::clicked, this, [this] { guarded([this] { printPickList(); }); });
    // On the first page "Tilbake" closes the window; the button with the same caption on the
    // second page only turns back to the first.
    connect(button(QStringLiteral("btnTilbake1"), QStringLiteral("Tilbake"), first), &QPushButton::clicked,
            this, &QWidget::close);

    connect(button(QStringLiteral("btnFinnPakke"), QStringLiteral("Finn pakke"), second),
            &QPushButton::clicked, this, [this] { guarded([this] { findParcel(); }); });
    connect(button(QStringLiteral("btnSendEpost"), QStringLiteral("Send e-post"), second),
            &QPushButton::clicked, this, [this] { guarded([this] { sendEmail(); }); });
    connect(button(QStringLiteral("btnPakkseddel"), QStringLiteral("Pakkseddel"), second),
            &QPushButton::clicked, this, [this] { guarded([this] { printPackingList(); }); });
    connect(button(QStringLiteral("btnOppfrisk"), QStringLiteral("Oppfrisk"), second), &QPushButton::clicked,
            this, [this] { guarded([this] { RefreshKeepingOrder(); }); });
    connect(button(QStringLiteral("btnBetaling"), QStringLiteral("Betaling"), second), &QPushButton::clicked,
            this, [this] { guarded([this] { payment(); }); });
    connect(button(QStringLiteral("btnSkrivFaktura"), QStringLiteral("Skriv faktura"), second),
            &QPushButton::clicked, this, [this] { guarded([this] { printInvoice(); }); });
    connect(button(QStringLiteral("btnEndreBest"), QStringLiteral("Endre best."), second),
            &QPushButton::clicked, this, [this] { guarded([this] { editCustomerOrder(); }); });
    connect(button(QStringLiteral("btnKlarForHent"), QStringLiteral("Klar for hent"), second),
            &QPushButton::clicked, this, [this] { guarded([this] { readyForPickup(); }); });
    connect(button(QStringLiteral("btnMerInfo"), QStringLiteral("Mer info..."), second),
            &QPushButton::clicked, this, [this] { guarded([this] { moreInfo(); }); });
    connect(button(QStringLiteral("btnTilbake2"), QStringLiteral("Tilbake"), second), &QPushButton::clicked,
            this, [this] { panels_->setCurrentIndex(0); });
}

// The common wrapper for presses, since an exception must not leave a Qt slot. EAbort ends the
// press silently, and another Exception is shown with its own text, so handlers can simply throw
// the message meant for the clerk.
void TfrmLumoraOrdreAPI::guarded(const std::function<void()>& press)
{
    try {
        press();
    } catch (const EAbort&) {
    } catch (const Exception& error) {
        parts_.prompter.showMessage(error.message(), TMsgDlgType::mtError);
    }
}

// A refused login closes the window before it was ever shown, and with that deletes it. The level
// defaults to 0 when the ini file has none.
void TfrmLumoraOrdreAPI::Execute(const QString& An_Id, ISalesScreen* AfrmOrdre)
{
    const int level = parts_.ini.ReadInteger(QStringLiteral("Security"),
                                             QStringLiteral("LumoraInternetOrderDeliveryLevel"), 0);
    QString id;
    QString name;
    if (!parts_.login(level, An_Id, id, name)) {
        close();
        return;
    }
    // The id and name the login confirmed are kept, not the proposed An_Id, as another employee
    // may have answered it.
    fAn_Id = id;
    fAn_Navn = name;
    // The sale the window was opened from. Collecting and paying hand it on and store the sale
    // they get back in its place.
    CurrentOrdre = AfrmOrdre;
    LoadOrders();
    show();
    raise();
}

// One of 0 to 3: the group is exclusive and its first button is checked from the start.
int TfrmLumoraOrdreAPI::listType() const
{
    return rgTypeOrdre->checkedId();
}

// Read anew for each load, so changed settings apply from the next one. Without shop settings the
// internet department flag is false.
OrderListSettings TfrmLumoraOrdreAPI::listSettings() const
{
    OrderListSettings s;
    s.ShowCustomerOrders = parts_.ini.ReadBool(General, QStringLiteral("ShowCustomerOrders"), true);
    s.ShowCustomerOrdersDays = parts_.ini.ReadInteger(General, QStringLiteral("ShowCustomerOrdersDays"), 31);
    const IapiLumoraSettingsDto shop = parts_.lumoraSettings();
    s.PosCustomerOrderViaInternetDepartment = shop && shop->PosCustomerOrderViaInternetDepartment;
    return s;
}

// UpdateActions() calls this on each change of focus or tick, so the settings callbacks behind it
// should stay quick. Without shop settings the transit customer is 0 and the internet department
// flag false.
OrderListActionSettings TfrmLumoraOrdreAPI::actionSettings() const
{
    OrderListActionSettings s;
    s.InternetOrderPaymentEnabled =
        parts_.ini.ReadBool(General, QStringLiteral("InternetOrderPaymentEnabled"), true);
    s.PosInternalCustomerId = parts_.posInternalCustomerId();
    const IapiLumoraSettingsDto shop = parts_.lumoraSettings();
    s.TransitInternalCustomerId = shop ? shop->TransitInternalCustomerId : 0;
    s.PosCustomerOrderViaInternetDepartment = shop && shop->PosCustomerOrderViaInternetDepartment;
    return s;
}

// Each list type has its own request. The search text reaches types 2 and 3 only; the other two
// ignore what the hidden box may still hold.
IapiProductOrderQueryResponse TfrmLumoraOrdreAPI::query(int type) const
{
    const QString text = edSok->text().trimmed();
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    // Digits alone are taken as an order number, other text as part of a customer name. "1204"
    // sends order id 1204 and no name, "Nord 2" sends the name and no id, and an empty box sends
    // neither.
    const bool byId = !text.isEmpty() && digits.match(text).hasMatch();
    const TNullable<int> orderId = byId ? TNullable<int>(text.toInt()) : TNullable<int>();
    const TNullable<QString> name =
        !text.isEmpty() && !byId ? TNullable<QString>(text) : TNullable<QString>();
    const TapiProductOrderClient& client = parts_.productOrders;
    switch (type) {
    // Orders addressed to the shop's transit customer, for pickup in this department. The
    // department number is what limits the list to this shop; the till number isn't sent.
    case 0: {
        auto request = std::make_shared<TapiProductOrderQueryRequest>();
        request->IsOrderStatusOffer = false;
        request->OrderTypeId = 2;
        request->IsOrderStatusEffected = true;
        request->IsOrderStatusInvoiced = true;
        const IapiLumoraSettingsDto shop = parts_.lumoraSettings();
        request->CustomerToId = shop ? shop->TransitInternalCustomerId : 0;
        request->PickupDepartmentNumber = parts_.IN_AVDNR;
        request->IncludeCustomer = request->IncludeOrderLines = request->IncludePayments = true;
        request->IncludeAddresses = request->IncludeShippingPackages = true;
        return LumoraApiClickAndCollect::QueryProductOrders(client, request);
    }
    // Asked for by department and till, without the search text.
    case 1: {
        auto request = std::make_shared<TapiClickAndCollectOrderQueryRequest>();
        request->DepartmentNumber = parts_.IN_AVDNR;
        request->CashpointNumber = parts_.IN_KASSENR;
        request->IncludeCustomer = request->IncludeOrderLines = request->IncludePayments = true;
        request->IncludeAddresses = request->IncludeShippingPackages = true;
        return client.BeginClickAndCollectOrderQuery(request)->WaitForResultWithDialog();
    }
    case 2: {
        // At most one of order id and name is set, so the two filters are never combined.
        auto request = std::make_shared<TapiCustomerOrderQueryRequest>();
        request->DepartmentNumber = parts_.IN_AVDNR;
        request->CashpointNumber = parts_.IN_KASSENR;
        request->ProductOrderId = orderId;
        request->CustomerNameContains = name;
        request->IncludeCustomer = request->IncludeOrderLines = request->IncludePayments = true;
        request->IncludeAddresses = request->IncludeShippingPackages = true;
        return client.BeginCustomerOrderQuery(request)->WaitForResultWithDialog();
    }
    case 3: {
        // This request sets no Include flags, unlike the other three, so it doesn't ask for
        // customer, lines, payments, addresses or parcels explicitly.
        auto request = std::make_shared<TapiShopInShopUnpaidOrderQueryRequest>();
        request->DepartmentNumber = parts_.IN_AVDNR;
        request->CashpointNumber = parts_.IN_KASSENR;
        request->ProductOrderId = orderId;
        request->CustomerNameContains = name;
        return client.BeginShopInShopUnpaidQuery(request)->WaitForResultWithDialog();
    }
    // Reached if a type is added to the radio buttons without a request here; the clerk then gets
    // a message instead of another type's orders.
    default:
        throw Exception(QStringLiteral("Ugyldig utvalg"));
    }
}

// Fetches the history of all orders in the reply with one call. Null entries are skipped, and with
// no ids left the API isn't asked at all. A null answer counts as an empty history, so the orders
// are still listed without it.
QList<IapiProductOrderHistoryDto>
TfrmLumoraOrdreAPI::historyOf(const TapiProductOrderQueryResponse& reply) const
{
    QList<int> ids;
    for (const IapiProductOrderDto& order : reply.Orders.value_or(QList<IapiProductOrderDto>()))
        if (order)
            ids.append(order->Id);
    if (ids.isEmpty())
        return {};
    auto request = std::make_shared<TapiProductOrderHistoryRequest>();
    request->ProductOrderIds = ids;
    const IapiProductOrderHistoryResponse history =
        parts_.history.BeginQuery(request)->WaitForResultWithProcessMessages(30000);
    return history ? history->History.value_or(QList<IapiProductOrderHistoryDto>())
                   : QList<IapiProductOrderHistoryDto>();
}

// Empties tables_ before asking, so a failed or empty answer leaves an empty list and not the
// previous orders under a new selection. Pointers obtained from focusedOrder() are invalid after
// this call.
void TfrmLumoraOrdreAPI::LoadOrders()
{
    // Stays disabled during the waits, so that a click handled meanwhile can't start a second load
    // or act on tables that are being replaced.
    setEnabled(false);
    tables_ = {};
    // The destructor does the finishing so that it happens on a normal end, on a null reply and on
    // an exception alike: the window is usable again and the grid matches whatever tables_ then
    // holds.
    struct EnabledAgain
    {
        TfrmLumoraOrdreAPI& window;
        ~EnabledAgain()
        {
            window.setEnabled(true);
            window.showOrders();
        }
    } enabledAgain{*this};
    const int type = listType();
    const IapiProductOrderQueryResponse reply = query(type);
    if (!reply)
        return;
    // Needs the reply first, since the order ids in it are what the history is asked for.
    const QList<IapiProductOrderHistoryDto> history = historyOf(*reply);
    OrderTablesFill::Fill(tables_, *reply, history, type, listSettings(), parts_.clock.now().date(),
                          parts_.currencyUnit);
}

// Loads again and returns to the same order, found by number because its row may have moved: order
// 5012 in row 7 may come back in row 5. If it has left the list, the first row that showOrders()
// chose keeps the focus. Ticks are not restored.
void TfrmLumoraOrdreAPI::RefreshKeepingOrder()
{
    const ListedOrder* focused = focusedOrder();
    // The number is taken before the load, which destroys the order the pointer refers to.
    const int kept = focused ? focused->Or_Id : 0;
    LoadOrders();
    const int row = tables_.rowOf(kept);
    if (row >= 0)
        grdOrdre->setCurrentCell(row, 1);
}

// Row n of the grid is element n of tables_.orders, and focusedOrder() and selectedOrders() rely
// on that. Sorting the grid by itself would make them pick other orders than those shown.
void TfrmLumoraOrdreAPI::showOrders()
{
    // Silences the grid's signals while rows are incomplete; a single showFocused() at the end
    // replaces them.
    filling_ = true;
    grdOrdre->setRowCount(0);
    grdOrdre->setRowCount(int(tables_.orders.size()));
    for (int row = 0; row < tables_.orders.size(); ++row) {
        const ListedOrder& order = tables_.orders.at(row);
        auto* check = cell(QString());
        check->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        // A fresh item for each row, so ticks don't survive a load.
        check->setCheckState(Qt::Unchecked);
        grdOrdre->setItem(row, 0, check);
        grdOrdre->setItem(row, 1, cell(QString::number(order.Or_Id)));
        grdOrdre->setItem(row, 2, cell(QString::number(order.Or_Ku_Id)));
        grdOrdre->setItem(row, 3, cell(order.Ku_Navn));
        grdOrdre->setItem(row, 4, cell(order.Or_DeresRef));
        grdOrdre->setItem(row, 5, cell(order.SMSSendt));
        // An unknown parcel count leaves the cell empty, which keeps it apart from a count of 0.
        grdOrdre->setItem(
            row, 6, cell(order.AntKolli.HasValue() ? QString::number(order.AntKolli.GetValue()) : QString()));
    }
    grdOrdre->resizeColumnsToContents();
    if (!tables_.orders.isEmpty())
        grdOrdre->setCurrentCell(0, 1);
    filling_ = false;
    // Called directly because the signals were held back. It also clears the details when the list
    // is empty.
    showFocused();
}

// Points into tables_.orders and lasts until the next load. Null when no row is current, and also
// while a load has emptied the tables but the grid still has its old rows, which is why the row is
// checked against the list size.
const ListedOrder* TfrmLumoraOrdreAPI::focusedOrder() const
{
    const int row = grdOrdre->currentRow();
    return row >= 0 && row < tables_.orders.size() ? &tables_.orders.at(row) : nullptr;
}

// Redraws details, lines and parcels for the focused order from the tables already loaded, without
// asking the API. It ends in UpdateActions() on both paths, as the buttons depend on the focus.
void TfrmLumoraOrdreAPI::showFocused()
{
    const ListedOrder* order = focusedOrder();
    const QLocale& l = parts_.locale;
    const auto set = [this](const char* name, const QString& text) {
        details_.value(QString::fromLatin1(name))->setText(text);
    };
    // Emptied first, so that nothing of the previous order remains when no row is focused.
    grdLinjer->setRowCount(0);
    grdKolli->setRowCount(0);
    if (!order) {
        for (QLabel* label : std::as_const(details_))
            label->clear();
        UpdateActions();
        return;
    }
    set("lblKunde",
        QStringList{order->Ku_Navn, order->Ku_Adresse1, order->Ku_Po_Id + QLatin1Char(' ') + order->Po_Navn}
            .join(QLatin1Char('\n')));
    set("lblMobil", order->Ku_Mobil);
    set("lblEpost", order->Ku_Epost);
    set("lblBetaling", order->Or_BetaltBelop.toString(l));
    set("lblSMSSendt", order->SMSSendt);
    set("lblMailSendt", order->MailSendt);
    set("lblOrdredato", dateText(TNullable<QDateTime>(order->Or_Dato), l));
    set("lblAntKolli", QString::number(order->Or_AntKolli));
    set("lblDiv", order->Melding);
    set("lblFakturadato", dateText(order->Or_Fakturadato, l));
    set("lblInternInfo", order->Or_Interninfo);
    set("lblLeveringsdato", dateText(order->Or_LevDato, l));
    const QList<ListedOrderLine> lines = tables_.linesOf(order->Or_Id);
    grdLinjer->setRowCount(int(lines.size()));
    for (int row = 0; row < lines.size(); ++row) {
        const ListedOrderLine& line = lines.at(row);
        grdLinjer->setItem(row, 0, cell(line.Ol_Va_Id));
        grdLinjer->setItem(row, 1, cell(line.Ol_Navn));
        grdLinjer->setItem(row, 2, cell(line.Ol_Bestilt.toString(l)));
        grdLinjer->setItem(row, 3, cell(line.Ol_Levert.toString(l)));
        // Null means no picked quantity is given and shows as an empty cell, while a quantity of
        // zero is written out.
        grdLinjer->setItem(
            row, 4, cell(line.Ol_Plukket.HasValue() ? line.Ol_Plukket.GetValue().toString(l) : QString()));
        grdLinjer->setItem(row, 5, cell(line.Ol_Pris.toString(l)));
        grdLinjer->setItem(row, 6, cell(line.Ol_Rabatt.toString(l)));
    }
    grdLinjer->resizeColumnsToContents();
    const QList<ListedParcel> parcels = tables_.parcelsOf(order->Or_Id);
    // Without parcels one row is kept for the placeholder text, and the loop below doesn't run.
    // With three parcels there are three rows and no placeholder.
    grdKolli->setRowCount(parcels.isEmpty() ? 1 : int(parcels.size()));
    if (parcels.isEmpty())
        grdKolli->setItem(0, 0, cell(QStringLiteral("<Ingen kolli>")));
    for (int row = 0; row < parcels.size(); ++row)
        grdKolli->setItem(row, 0, cell(parcels.at(row).Kol_Id));
    UpdateActions();
}

// Counts ticked boxes, not the focused row: three ticks give 3 even if the focus is on a fourth
// order. The null check covers rows whose items haven't been set yet.
int TfrmLumoraOrdreAPI::selectedCount() const
{
    int count = 0;
    for (int row = 0; row < grdOrdre->rowCount(); ++row)
        if (const QTableWidgetItem* check = grdOrdre->item(row, 0);
            check && check->checkState() == Qt::Checked)
            ++count;
    return count;
}

// Works out what is allowed and keeps it in states_, which handOut() and printInvoice() read when
// pressed. It therefore has to run after a change of focus, ticks, list type or tables, or a press
// would follow the state of another order.
void TfrmLumoraOrdreAPI::UpdateActions()
{
    states_ = OrderListActions::For(focusedOrder(), grdOrdre->currentRow(), grdOrdre->rowCount(),
                                    selectedCount(), listType(), actionSettings());
    const auto enable = [this](const char* name, bool on) {
        buttons_.value(QString::fromLatin1(name))->setEnabled(on);
    };
    enable("btnOpp", states_.up);
    enable("btnSideOpp", states_.up);
    enable("btnNed", states_.down);
    enable("btnSideNed", states_.down);
    enable("btnPlukkliste", states_.pickList);
    enable("btnBetaling", states_.payment);
    enable("btnVarsleKunde", states_.notify);
    enable("btnPakkseddel", states_.packingList);
    enable("btnSendEpost", states_.email);
    enable("btnKanseller", states_.cancel);
    enable("btnEndreBest", states_.editOrder);
    enable("btnKlarForHent", states_.readyForPickup);
    enable("btnSkrivFaktura", states_.printInvoice);
    // One button serves several ways of handing out. Its caption comes from the same
    // states_.handOut that handOut() switches on, so text and action agree.
    btnUtlevering->setText(OrderListActions::HandOutCaption(states_.handOut));
    btnUtlevering->setEnabled(states_.handOutEnabled);
}

// Stops at the ends of the list: from row 4 of 12, ten rows down would be 14 and becomes 11. An
// empty grid has to return early, because clamp needs an upper bound that isn't below the lower
// one. The details follow through the grid's signal.
void TfrmLumoraOrdreAPI::moveFocus(int rows)
{
    if (grdOrdre->rowCount() == 0)
        return;
    const int row = std::clamp(grdOrdre->currentRow() + rows, 0, grdOrdre->rowCount() - 1);
    grdOrdre->setCurrentCell(row, 1);
}

void TfrmLumoraOrdreAPI::typeChosen()
{
    const bool searching = listType() == 2 || listType() == 3;
    // The text is cleared only when the panel was hidden until now. Going between types 2 and 3
    // keeps it, so the same search can be repeated in the other list.
    if (searching && searchPanel_->isHidden())
        edSok->clear();
    searchPanel_->setVisible(searching);
    LoadOrders();
}

// Built anew for each printing, so that the slip carries the current time and the employee logged
// in. The parts are copied and parts_.slips is left unchanged.
OrderSlips TfrmLumoraOrdreAPI::slips() const
{
    OrderSlipParts slipParts = parts_.slips;
    slipParts.now = parts_.clock.now();
    slipParts.An_Navn = fAn_Navn;
    return OrderSlips(std::move(slipParts));
}

void TfrmLumoraOrdreAPI::printPickList()
{
    if (const ListedOrder* order = focusedOrder())
        parts_.printSlip(slips().PickList(*order, tables_.linesOf(order->Or_Id)));
}

// Both flags are false here. The web hand-out prints the same slip twice with the first flag true
// and the second true, then false.
void TfrmLumoraOrdreAPI::printPackingList()
{
    if (const ListedOrder* order = focusedOrder())
        parts_.printSlip(slips().PackingList(*order, tables_.linesOf(order->Or_Id), false, false));
}

// An order already invoiced goes straight to printing. Otherwise the right, the clerk's consent
// and the deliveries are checked in turn before an invoice is created.
void TfrmLumoraOrdreAPI::printInvoice()
{
    const ListedOrder* focused = focusedOrder();
    if (!focused)
        return;
    TFaktura invoice(parts_.productOrders, parts_.slips.shop, parts_.slips.locale);
    invoice.SetOrderId(focused->Or_Id);
    if (!invoice.IsInvoiced()) {
        // The right is needed for creating an invoice, not for printing an existing one.
        if (!states_.createInvoice)
            throw Exception(QStringLiteral("Du har ikke rettigheter til å utstede faktura"));
        if (!parts_.prompter.confirm(QStringLiteral("Bekreft"), QStringLiteral("Vil du fakturere ordren?")))
            return;
        // Nothing delivered is refused outright, while a partial delivery, such as 2 of 5 items,
        // only brings a second question.
        if (!invoice.IsAnythingDelivered())
            throw Exception(QStringLiteral("Ingen varer er utlevert. Kan ikke fakturere ordren"));
        if (!invoice.IsDeliveryComplete() &&
            !parts_.prompter.confirm(
                QStringLiteral("Bekreft"),
                QStringLiteral("Alle varene er ikke levert. Vil du likevel fakturere ordren?")))
            return;
        invoice.CreateInvoice();
    }
    // Asked again after the creation, so nothing is printed unless the order now counts as
    // invoiced.
    if (!invoice.IsInvoiced())
        throw Exception(QStringLiteral("Kan ikke skrive ut faktura, fordi ordren er ikke fakturert"));
    parts_.printSlip(invoice.Print());
}

void TfrmLumoraOrdreAPI::moreInfo()
{
    const ListedOrder* focused = focusedOrder();
    if (!focused)
        return;
    // Number and data are copied before the dialogs open, since a load would take the focused
    // order away.
    const int orderId = focused->Or_Id;
    const QString data = focused->Or_Data;
    // The chooser is told whether there is a timeline to show. The timeline case below calls the
    // callback without testing it, so it relies on the chooser not returning that choice
    // otherwise.
    TfrmLumoraOrdreMerInfoDlg chooser(static_cast<bool>(parts_.displayTimeline), this);
    switch (chooser.Execute()) {
    case aomirTimeline:
        parts_.displayTimeline(orderId);
        return;
    case aomirOrder: {
        TfrmLumoraOrdreDlg editor(parts_.productOrders, parts_.prompter, this);
        // The list is loaded again only when the editor reports true.
        if (editor.Execute(orderId))
            RefreshKeepingOrder();
        return;
    }
    case aomirHistory: {
        TfrmKundeBestillingInfoDlg history(this);
        history.Execute(data);
        return;
    }
    default:
        return;
    }
}

// Copies of the ticked orders in grid order. Being copies, they outlast a load. The focused order
// is included only if it is ticked too.
QList<ListedOrder> TfrmLumoraOrdreAPI::selectedOrders() const
{
    QList<ListedOrder> selected;
    for (int row = 0; row < grdOrdre->rowCount() && row < tables_.orders.size(); ++row)
        if (const QTableWidgetItem* check = grdOrdre->item(row, 0);
            check && check->checkState() == Qt::Checked)
            selected << tables_.orders.at(row);
    return selected;
}

// What happens was settled by the last UpdateActions(). Depending on it the order goes into a
// sale, is finished, or is handed out by one of the two methods for web and customer orders.
void TfrmLumoraOrdreAPI::handOut()
{
    const ListedOrder* focused = focusedOrder();
    if (!focused)
        return;
    OrdersIntoSale sales(parts_.sales, parts_.prompter);
    switch (states_.handOut) {
    case HandOutAction::Hent: {
        // A copy, so that the order lasts through the collecting. The ticked orders are passed
        // beside it. The window closes only when a sale comes back; otherwise it stays open with
        // its list.
        const ListedOrder order = *focused;
        if (ISalesScreen* sale =
                sales.Collect(CurrentOrdre, order, selectedOrders(), tables_, fAn_Id, fAn_Navn)) {
            CurrentOrdre = sale;
            close();
        }
        return;
    }
    // Closes only if the order was finished, so the clerk can go on from the same list when it
    // wasn't.
    case HandOutAction::FinishOrder:
        if (sales.FinishOrder(focused->Or_Id))
            close();
        return;
    case HandOutAction::WebHandOut:
        handOutWebOrder(*focused);
        return;
    case HandOutAction::CustomerHandOut:
        handOutCustomerOrder(*focused);
        return;
    default:
        parts_.notAvailable();
        return;
    }
}

// Puts a payment for the focused order into the sale. Cancelling the amount dialog leaves the sale
// as it was and the window open.
void TfrmLumoraOrdreAPI::payment()
{
    const ListedOrder* focused = focusedOrder();
    if (!focused)
        return;
    const ListedOrder order = *focused;
    TfrmOrdreBetalingDlg amount(parts_.locale, this);
    if (!amount.Execute(order.OrdreSum, order.Or_BetaltBelop))
        return;
    OrdersIntoSale sales(parts_.sales, parts_.prompter);
    // The sale returned replaces the one passed in, since the line may have gone into another
    // sale.
    CurrentOrdre = sales.AddOrderPaymentLine(CurrentOrdre, order, amount.GetAmount(), fAn_Id, fAn_Navn);
    close();
}

// Opens the order in the editor and, if the clerk asked for it there, continues with a payment. An
// edit that ends without saving changes nothing here and loads nothing.
void TfrmLumoraOrdreAPI::editCustomerOrder()
{
    const ListedOrder* focused = focusedOrder();
    if (!focused)
        return;
    if (!parts_.customerOrderEditor) {
        parts_.notAvailable();
        return;
    }
    const ListedOrder order = *focused;
    std::unique_ptr<TfrmKundebestilling> editor = parts_.customerOrderEditor(this);
    if (!editor->Edit(fAn_Id, order.Or_Id))
        return;
    // Everything needed from the editor is read now, because it is destroyed before the list is
    // loaded and the payment asked for.
    const bool pay = editor->InitiatePaymentOnClose();
    const CustomerOrderHead head = editor->editor().head();
    const QString An_Id = editor->An_Id();
    const QString An_Navn = editor->An_Navn();
    editor.reset();
    RefreshKeepingOrder();
    if (!pay)
        return;
    TfrmOrdreBetalingDlg amount(parts_.locale, this);
    if (!amount.Execute(head.Or_OrdresumInklMva, head.Or_BetaltBelop))
        return;
    // The clerk may have chosen another order in the editor: the one saved is paid.
    ListedOrder saved = order;
    saved.Or_Id = head.Or_Id;
    saved.Or_Ku_Id = head.Or_Ku_Id;
    OrdersIntoSale sales(parts_.sales, parts_.prompter);
    // The line gets the employee the editor ended with, which need not be the one logged in to
    // this window; the local An_Id and An_Navn hold that employee.
    CurrentOrdre = sales.AddOrderPaymentLine(CurrentOrdre, saved, amount.GetAmount(), An_Id, An_Navn);
    close();
}

void TfrmLumoraOrdreAPI::handOutCustomerOrder(const ListedOrder& focused)
{
    if (!parts_.customerHandOut) {
        parts_.notAvailable();
        return;
    }
    // Copied because the parameter refers into the list that LoadOrders() replaces below. The
    // order is then found again by this number, and if it has left the list, the first row keeps
    // the focus.
    const int orderId = focused.Or_Id;
    if (!parts_.customerHandOut(this, orderId, fAn_Id, fAn_Navn))
        return;
    LoadOrders();
    const int row = tables_.rowOf(orderId);
    if (row >= 0)
        grdOrdre->setCurrentCell(row, 1);
}

// The list is loaded again only if the finder reports that it made an order ready; otherwise the
// rows and ticks stay as they are.
void TfrmLumoraOrdreAPI::findParcel()
{
    if (!parts_.findParcel) {
        parts_.notAvailable();
        return;
    }
    if (parts_.findParcel(this))
        RefreshKeepingOrder();
}

// The slips are printed and the clerk confirms them before the delivery is reported to the back
// office. An order whose slip failed thus stays undelivered there and can be handed out again.
void TfrmLumoraOrdreAPI::handOutWebOrder(const ListedOrder& focused)
{
    if (!parts_.deliveries) {
        parts_.notAvailable();
        return;
    }
    // Copied because the parameter refers into tables_, while the order is needed through several
    // questions and the printing.
    const ListedOrder order = focused;
    if (order.Or_Kansellert)
        throw Exception(QStringLiteral("Du kan ikke utlevere denne ordren, fordi den er kansellert"));
    if (!parts_.prompter.confirm(QStringLiteral("Utlevere ordre"), QStringLiteral("Vil du utlevere ordren?")))
        return;
    const QList<ListedOrderLine> lines = tables_.linesOf(order.Or_Id);
    const OrderSlips printer = slips();
    parts_.printSlip(printer.PackingList(order, lines, true, true));
    parts_.printSlip(printer.PackingList(order, lines, true, false));
    // A no ends the hand-out here with a message from guarded(); nothing has been reported to the
    // back office yet.
    if (!parts_.prompter.confirm(QStringLiteral("Utskrift"),
                                 QStringLiteral("Er utleveringsseddel utskrevet OK?")))
        throw Exception(QStringLiteral("Utlevering er avbrutt"));
    // The delivery is registered on the employee who logged in to this window.
    auto request = std::make_shared<TapiProductOrderSetDeliveredRequest>();
    request->ProductOrderId = order.Or_Id;
    request->DepartmentEmployeeId = fAn_Id;
    parts_.deliveries->BeginSetDelivered(request)->WaitForResultWithDialog();
    RefreshKeepingOrder();
}

// Cancelling takes two calls: the order itself, then the event that tells of the cancelled pickup.
// The second is sent only after the first succeeded.
void TfrmLumoraOrdreAPI::cancelOrder()
{
    const ListedOrder* focused = focusedOrder();
    if (!focused)
        return;
    const int orderId = focused->Or_Id;
    // An effected order, one with something delivered or one with a payment can't be cancelled.
    // The paid amount is compared without its sign, so a negative one blocks as well, while one
    // below the limit in either direction doesn't.
    if (focused->Or_Effektuert || focused->Or_BetaltBelop.abs() >= Money::fromUnits(1) ||
        focused->NoeErLevert)
        throw Exception(QStringLiteral("Du kan ikke kansellere denne ordren"));
    if (!parts_.prompter.confirm(QStringLiteral("Kansellere ordre?"),
                                 QStringLiteral("Vil du kansellere ordre %1").arg(orderId)))
        return;
    if (!parts_.productOrders
             .BeginCancelOrder(orderId, TNullable<QString>(QStringLiteral("Kansellert")),
                               TNullable<QString>(QStringLiteral("KANSELLERT")))
             ->WaitForResultWithDialog())
        throw Exception(QStringLiteral("Klarte ikke å kansellere ordre %1 i Lumora.").arg(orderId));
    // Loaded before the event is sent, so the list shows the cancellation even if the event fails.
    // The error below then concerns the message only; the order remains cancelled.
    RefreshKeepingOrder();
    if (!parts_.productOrders.BeginTriggerOrderPickupCancelEvent(orderId)->WaitForResultWithDialog())
        throw Exception(
            QStringLiteral("Klarte ikke å sende melding til Lumora om at utlevering er kansellert"));
}

// Sends an event for the order and changes nothing in the window: the list isn't loaded again
// afterwards.
void TfrmLumoraOrdreAPI::readyForPickup()
{
    const ListedOrder* focused = focusedOrder();
    if (!focused)
        return;
    const int orderId = focused->Or_Id;
    if (!parts_.prompter.confirm(QStringLiteral("Ordren klar for henting"),
                                 QStringLiteral("Er ordren klar for henting?")))
        return;
    if (!parts_.productOrders.BeginTriggerOrderReadyForPickupEvent(orderId)->WaitForResultWithDialog())
        throw Exception(
            QStringLiteral("Klarte ikke å sende melding til Lumora om at ordren er klar for henting"));
}

// The clerk confirms number and text in the composer before anything is sent; cancelling there
// ends the method without a message.
void TfrmLumoraOrdreAPI::notifyCustomer()
{
    const ListedOrder* focused = focusedOrder();
    if (!focused)
        return;
    if (!parts_.lumoraSMS) {
        parts_.notAvailable();
        return;
    }
    // Number and mobile are copied up front, since they are used after dialogs during which the
    // list could change.
    const int orderId = focused->Or_Id;
    const QString mobile = focused->Ku_Mobil;
    setEnabled(false);
    // Enables the window again however the method ends: sent, cancelled in the composer or left by
    // an exception.
    struct EnabledAgain
    {
        QWidget& window;
        ~EnabledAgain() { window.setEnabled(true); }
    } enabledAgain{*this};
    TLumoraSMS& sender = parts_.lumoraSMS();
    // Template codes by list type, in the order of the radio buttons: type 1 takes the second
    // entry, and type 3 has an empty list. They are static, so the pointer given to the composer
    // stays valid.
    static const QStringList codes[] = {{QStringLiteral("INTERNETT_KLAR_FOR_HENT_TIL_KUNDE")},
                                        {QStringLiteral("KLIKK_HENT_ORDRE_KLAR_FOR_HENT_TIL_KUNDE")},
                                        {QStringLiteral("BUTIKK_KLAR_FOR_HENT_TIL_KUNDE")},
                                        {}};
    // Keeps the index within the four entries even if no radio button were checked, which would
    // give -1.
    const int type = std::clamp(listType(), 0, 3);
    TfrmNySMSDlg composer(
        parts_.prompter,
        [&sender](int Or_Id, const QStringList* list) {
            return SmsTemplates::FromReply(sender.GetTemplateList(Or_Id), list);
        },
        this);
    composer.SetLumoraSMS(&sender);
    if (!composer.Execute(mobile, QString(), orderId, &codes[type]))
        return;
    // Uses the number and text as they stand in the composer, which may differ from the customer's
    // registered mobile.
    sender.SendSms(composer.PhoneNumber(), composer.SmsMessage(), orderId, fAn_Id);
    // The back office writes the SMS into the history a moment after it took it.
    QThread::msleep(1000);
    RefreshKeepingOrder();
}

// Asks the back office to send the e-mail by calling an address from the ini file with the order
// number filled in. The e-mail address isn't passed along; it is only checked for being present.
void TfrmLumoraOrdreAPI::sendEmail()
{
    const ListedOrder* focused = focusedOrder();
    if (!focused)
        return;
    const int orderId = focused->Or_Id;
    // Spaces alone count as no address. Read before the question, while the focused order is
    // certainly still there.
    const bool hasAddress = !focused->Ku_Epost.trimmed().isEmpty();
    if (!parts_.prompter.confirm(
            QStringLiteral("Varsle"),
            QStringLiteral("Vil du sende e-post og varsle at pakke er klar for henting")))
        return;
    setEnabled(false);
    struct EnabledAgain
    {
        QWidget& window;
        ~EnabledAgain() { window.setEnabled(true); }
    } enabledAgain{*this};
    const QString format =
        parts_.ini.ReadString(QStringLiteral("WebBrowser"), QStringLiteral("EmailToCustomerUrl"), QString())
            .trimmed();
    // Without a configured address there is nothing to call, so the clerk is told which setting is
    // needed. This comes before the check of the customer's address.
    if (format.isEmpty())
        throw Exception(
            QStringLiteral("For å bruke Epost funksjon må Epost url oppgis i EmailToCustomerUrl i "
                           "WebBrowser i ini filen"));
    if (!hasAddress)
        throw Exception(QStringLiteral(
            "Det er ikke oppgitt epost adresse på denne kunden. Epost kan derfor ikke sendes"));
    // The history is fetched after a failure as well, so the details show what the back office
    // recorded of the attempt. The clerk then gets a new message with the original cause in
    // brackets.
    try {
        NotificationAddressCall(5000).Get(NotificationAddressCall::WithOrderId(format, orderId));
    } catch (const Exception& error) {
        refreshHistoryOf(orderId);
        throw Exception(QStringLiteral("Kunne ikke sende E-post.\n(%1)\n").arg(error.message()));
    }
    refreshHistoryOf(orderId);
    parts_.prompter.showMessage(QStringLiteral("Fullført sending av Epost"), TMsgDlgType::mtInformation);
}

// Updates the history of one order in place. Unlike a full load this keeps focus, ticks and the
// other rows.
void TfrmLumoraOrdreAPI::refreshHistoryOf(int Or_Id)
{
    auto request = std::make_shared<TapiProductOrderHistoryRequest>();
    request->ProductOrderIds = QList<int>{Or_Id};
    const IapiProductOrderHistoryResponse history =
        parts_.history.BeginQuery(request)->WaitForResultWithProcessMessages(30000);
    // Looked up after the wait, as the row could have changed during it. An order no longer
    // listed, or a missing answer, leaves everything as it was.
    const int row = tables_.rowOf(Or_Id);
    if (!history || row < 0)
        return;
    OrderTablesFill::ApplyOrderHistory(tables_.orders[row],
                                       history->History.value_or(QList<IapiProductOrderHistoryDto>()));
    // The details are redrawn only if they show this order; another focused order isn't disturbed.
    if (focusedOrder() && focusedOrder()->Or_Id == Or_Id)
        showFocused();
}

void TfrmLumoraOrdreAPI::search()
{
    LoadOrders();
    // Moves the keyboard from the search box to the result. It works because LoadOrders() has
    // enabled the window again by now; a disabled widget can't take the focus.
    grdOrdre->setFocus();
}

#include "moc_LumoraOrdreAPI.cpp"
