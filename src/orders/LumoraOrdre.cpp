/*
 * Drives the window where a clerk works through the web orders to be handed out from this shop.
 * Execute logs the clerk in, opens the database and calls LoadList, which fills orders_ and the
 * order grid row for row; showFocused then loads the lines of the current order into lines_ and
 * fills the details. The actions work on that focused order: they print its slips, notify its
 * customer or book the hand-over, and those that change an order's state reload the list
 * afterwards. Grid rows and orders_ share their index, so both are refilled together while
 * filling_ holds back the grid's change signal.
 */
#include "orders/LumoraOrdre.h"

#include "documents/PrintJob.h"
#include "frame/Clock.h"
#include "frame/config/IniAccess.h"
#include "frame/Exception.h"
#include "frame/Prompter.h"
#include "orders/NotificationAddressCall.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The ini section from which the addresses for SMS, e-mail and custom SMS are read.
const QString WebOrderIniSection = QStringLiteral("WebBrowser");
constexpr int WebOrderAddressWaitMs = 5000;
// Rows moved by the page buttons: from row 3, "Side ned" goes to row 13, or to the last row of a
// shorter list.
constexpr int WebOrderPage = 10;

// A null value comes out as an empty string, so callers can put the result straight into a label
// or cell.
QString webOrderCell(const db::Rows& rows, int row, const QString& column)
{
    return rows.value(row, column).toString().trimmed();
}

// Null, empty and blank-only values all count as not given; notifyCustomer relies on this before
// it makes a call.
bool webOrderGiven(const db::Rows& rows, int row, const QString& column)
{
    const QVariant value = rows.value(row, column);
    return !value.isNull() && !value.toString().trimmed().isEmpty();
}

// Starts without rows; the callers set the row count when they fill it. Cells can't be edited and
// selection is one whole row, so the current row alone identifies an order.
QTableWidget* webOrderGrid(const QString& name, const QStringList& columns, QWidget* parent)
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

// Percent-encodes one value for an address, the Nordic letters as UTF-8.
QString webOrderEncoded(const QString& value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

} // namespace

// arrange must run before grdLinjer is touched and before updateActions, which looks the buttons
// up by name. Since closing deletes the window, it has to be created on the heap, and no pointer
// to it may be used after it has closed.
TfrmLumoraOrdre::TfrmLumoraOrdre(LumoraOrdreParts parts, QWidget* parent)
    : TfrmGeneric(parent)
    , parts_(std::move(parts))
{
    setObjectName(QStringLiteral("TfrmLumoraOrdre"));
    setWindowTitle(QStringLiteral("Ordrer"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    arrange();
    // Hides only the grid. The lines are still loaded for each focused order, because the slips
    // are printed from lines_ and not from the grid.
    grdLinjer->setVisible(parts_.ini.ReadBool(
        QStringLiteral("General"), QStringLiteral("LumoraInternetOrderDeliveryDisplayProducts"), true));
    FormCreate();
    updateActions();
}

// The panel must already have its layout, since the button is added to it here. The name becomes
// the key in buttons_, so renaming a button means changing updateActions as well.
QPushButton* TfrmLumoraOrdre::button(const QString& name, const QString& caption, QWidget* panel)
{
    auto* b = new QPushButton(caption, panel);
    b->setObjectName(name);
    panel->layout()->addWidget(b);
    buttons_.insert(name, b);
    return b;
}

void TfrmLumoraOrdre::arrange()
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral(" Ordre som skal utleveres fra denne butikken"), this));
    auto* middle = new QHBoxLayout;
    grdOrdre = webOrderGrid(QStringLiteral("grdOrdre"),
                            {QStringLiteral("Ordrenr."), QStringLiteral("Kundenr."), QStringLiteral("Navn"),
                             QStringLiteral("SMS sendt"), QStringLiteral("E-post sendt"),
                             QStringLiteral("Ant. kolli")},
                            this);
    // Also runs when the clerk uses the keyboard or the mouse, not just the move buttons. While
    // LoadList fills the grid the signal is ignored, as grid and orders_ don't match yet.
    connect(grdOrdre, &QTableWidget::currentCellChanged, this, [this] {
        if (!filling_)
            guarded([this] { showFocused(); });
    });
    middle->addWidget(grdOrdre, 3);
    auto* detail = new QGroupBox(QStringLiteral("Ordre detaljer"), this);
    auto* form = new QGridLayout(detail);
    const QList<std::pair<QString, QString>> fields{
        {QStringLiteral("lblKunde"), QStringLiteral("Kunde:")},
        {QStringLiteral("lblAdresse"), QString()},
        {QStringLiteral("lblPoststed"), QString()},
        {QStringLiteral("lblMobil"), QStringLiteral("Mobil:")},
        {QStringLiteral("lblEpost"), QStringLiteral("Epost:")},
        {QStringLiteral("lblBetaling"), QStringLiteral("Betaling:")},
        {QStringLiteral("lblSMSSendt"), QStringLiteral("SMS sendt:")},
        {QStringLiteral("lblMailSendt"), QStringLiteral("E-post sendt:")},
        {QStringLiteral("lblOrdredato"), QStringLiteral("Ordredato")},
        {QStringLiteral("lblAntKolli"), QStringLiteral("Ant. kolli:")},
        {QStringLiteral("lblDiv"), QStringLiteral("Div:")}};
    // The object name doubles as the key in details_. showFocused fetches each label by that name
    // and uses it without a null check, so the two lists of names must agree.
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
    grdLinjer = webOrderGrid(QStringLiteral("grdLinjer"),
                             {QStringLiteral("Varenr"), QStringLiteral("Vare"), QStringLiteral("Bestilt"),
                              QStringLiteral("Levert"), QStringLiteral("Pris"), QStringLiteral("Rabatt")},
                             this);
    layout->addWidget(grdLinjer, 2);

    // Two button rows share the same place. The first has movement and the daily actions, the
    // second the rarer ones; "Neste meny" and "Tilbake" switch between them by index, so the order
    // of adding counts.
    panels_ = new QStackedWidget(this);
    auto* first = new QWidget(panels_);
    first->setLayout(new QHBoxLayout);
    auto* second = new QWidget(panels_);
    second->setLayout(new QHBoxLayout);
    panels_->addWidget(first);
    panels_->addWidget(second);
    layout->addWidget(panels_);
    // Connects a button to a member function through guarded, so that an Exception raised by the
    // action becomes a message instead of escaping into Qt's event loop.
    const auto press = [this](const QString& name, const QString& caption, QWidget* panel, auto action) {
        connect(button(name, caption, panel), &QPushButton::clicked, this,
                [this, action] { guarded([this, action] { (this->*action)(); }); });
    };
    // The move buttons need no guard of their own: they only change the current cell, and the
    // loading this sets off is guarded in the grid's handler.
    connect(button(QStringLiteral("btnOpp"), QStringLiteral("Opp"), first), &QPushButton::clicked, this,
            [this] { moveFocus(-1); });
    connect(button(QStringLiteral("btnSideOpp"), QStringLiteral("Side opp"), first), &QPushButton::clicked,
            this, [this] { moveFocus(-WebOrderPage); });
    connect(button(QStringLiteral("btnSideNed"), QStringLiteral("Side ned"), first), &QPushButton::clicked,
            this, [this] { moveFocus(WebOrderPage); });
    connect(button(QStringLiteral("btnNed"), QStringLiteral("Ned"), first), &QPushButton::clicked, this,
            [this] { moveFocus(1); });
    press(QStringLiteral("btnPakkseddel"), QStringLiteral("Pakkseddel"), first,
          &TfrmLumoraOrdre::printPackingList);
    press(QStringLiteral("btnVarsleKunde"), QStringLiteral("Varsle kunde"), first,
          &TfrmLumoraOrdre::notifyCustomer);
    press(QStringLiteral("btnUtlevering"), QStringLiteral("Utlevering"), first, &TfrmLumoraOrdre::handOut);
    connect(button(QStringLiteral("btnNesteMeny"), QStringLiteral("Neste meny"), first),
            &QPushButton::clicked, this, [this] { panels_->setCurrentIndex(1); });
    connect(button(QStringLiteral("btnTilbake1"), QStringLiteral("Tilbake"), first), &QPushButton::clicked,
            this, &QWidget::close);
    press(QStringLiteral("btnFinnPakke"), QStringLiteral("Finn pakke"), second, &TfrmLumoraOrdre::findParcel);
    press(QStringLiteral("btnTilpassetSMS"), QStringLiteral("Tilpasset SMS"), second,
          &TfrmLumoraOrdre::customSms);
    press(QStringLiteral("btnPlukkliste"), QStringLiteral("Plukkliste"), second,
          &TfrmLumoraOrdre::printPickList);
    connect(button(QStringLiteral("btnTilbake2"), QStringLiteral("Tilbake"), second), &QPushButton::clicked,
            this, [this] { panels_->setCurrentIndex(0); });
}

// EAbort ends the action silently, while any other Exception is shown to the clerk. Actions may
// therefore raise to stop half-way; exceptions of other types pass through.
void TfrmLumoraOrdre::guarded(const std::function<void()>& press)
{
    try {
        press();
    } catch (const EAbort&) {
    } catch (const Exception& error) {
        parts_.prompter.showMessage(error.message(), TMsgDlgType::mtError);
    }
}

// A refused login or a failed database connection closes the window, which also deletes it, before
// it has been shown. The caller must not count on the window still existing when this returns.
void TfrmLumoraOrdre::Execute(const QString& An_Id)
{
    const int level = parts_.ini.ReadInteger(QStringLiteral("Security"),
                                             QStringLiteral("LumoraInternetOrderDeliveryLevel"), 0);
    QString id;
    QString name;
    if (!parts_.login(level, An_Id, id, name)) {
        close();
        return;
    }
    // The clerk is the one login returns, not the An_Id passed in. The id goes into the delivery
    // booking and the name onto the slips.
    FAn_Id = id;
    FAn_Navn = name;
    try {
        // Has to succeed before LoadList, which uses database_ without testing it.
        database_ = std::make_unique<WebOrderDatabase>(parts_.connect);
    } catch (const Exception& error) {
        parts_.prompter.showMessage(error.message(), TMsgDlgType::mtError);
        close();
        return;
    }
    show();
    raise();
    // A failed first load leaves the window open with the error shown, unlike a failed connection
    // above.
    try {
        LoadList();
    } catch (const Exception& error) {
        parts_.prompter.showMessage(
            QStringLiteral("Klarer ikke å koble til for å finne ordrer (%1)").arg(error.message()),
            TMsgDlgType::mtError);
    }
}

// Rebuilds orders_ and the grid from the database, then focuses the order with number keepOrder.
// With 0, or when that order is no longer listed, the first row gets the focus. Every pointer from
// focusedOrder is invalid after this call.
void TfrmLumoraOrdre::LoadList(int keepOrder)
{
    orders_.clear();
    lines_.clear();
    // Removing the rows moves the current cell, which would otherwise start showFocused in the
    // middle of the reload.
    filling_ = true;
    grdOrdre->setRowCount(0);
    filling_ = false;
    const db::Rows rows = database_->OrderList(parts_.IN_AVDNR.trimmed(), parts_.IN_KASSENR.trimmed());
    // These two columns may be absent from the result, so they are looked for first; without them
    // the fields stay empty and their labels blank.
    const bool payment = rows.columns().contains(QStringLiteral("Bb_Navn"), Qt::CaseInsensitive);
    const bool message = rows.columns().contains(QStringLiteral("Melding"), Qt::CaseInsensitive);
    for (int row = 0; row < rows.size(); ++row) {
        WebOrderRow web;
        ListedOrder& o = web.order;
        o.Or_Id = rows.value(row, QStringLiteral("or_id")).toInt();
        o.Or_Ku_Id = rows.value(row, QStringLiteral("or_ku_id")).toInt();
        o.Ku_Navn = webOrderCell(rows, row, QStringLiteral("ku_navn"));
        o.Ku_Adresse1 = webOrderCell(rows, row, QStringLiteral("ku_adresse1"));
        o.Ku_Po_Id = webOrderCell(rows, row, QStringLiteral("ku_po_id"));
        o.Po_Navn = webOrderCell(rows, row, QStringLiteral("po_navn"));
        o.Ku_Mobil = webOrderCell(rows, row, QStringLiteral("ku_mobil"));
        o.Ku_Epost = webOrderCell(rows, row, QStringLiteral("ku_epost"));
        o.SMSSendt = webOrderCell(rows, row, QStringLiteral("SMSSendt"));
        o.MailSendt = webOrderCell(rows, row, QStringLiteral("MailSendt"));
        o.Or_AntKolli = rows.value(row, QStringLiteral("or_antkolli")).toInt();
        o.Or_Dato = rows.value(row, QStringLiteral("or_dato")).toDateTime();
        if (message)
            o.Melding = webOrderCell(rows, row, QStringLiteral("Melding"));
        if (payment)
            web.Bb_Navn = webOrderCell(rows, row, QStringLiteral("Bb_Navn"));
        // Kept apart from the display text so that notifyCustomer can tell whether there is
        // anything to send to.
        web.hasMobil = webOrderGiven(rows, row, QStringLiteral("ku_mobil"));
        web.hasEpost = webOrderGiven(rows, row, QStringLiteral("ku_epost"));
        orders_.append(web);
    }
    // Setting the current cell below would trigger a load of the lines. Held back here, they are
    // loaded once by the showFocused call at the end.
    filling_ = true;
    grdOrdre->setRowCount(int(orders_.size()));
    // With orders 101, 102 and 103 and keepOrder 103, focus starts at 0 and ends at 2. An empty
    // list gives -1, and no cell is made current.
    int focus = orders_.isEmpty() ? -1 : 0;
    for (int row = 0; row < orders_.size(); ++row) {
        const ListedOrder& o = orders_.at(row).order;
        const QStringList texts{
            QString::number(o.Or_Id),      QString::number(o.Or_Ku_Id), o.Ku_Navn, o.SMSSendt, o.MailSendt,
            QString::number(o.Or_AntKolli)};
        for (int column = 0; column < texts.size(); ++column)
            grdOrdre->setItem(row, column, new QTableWidgetItem(texts.at(column)));
        if (keepOrder != 0 && o.Or_Id == keepOrder)
            focus = row;
    }
    if (focus >= 0)
        grdOrdre->setCurrentCell(focus, 0);
    filling_ = false;
    // Called for an empty list too, so that the details and lines of the former order are cleared
    // and the buttons disabled.
    showFocused();
}

// Null when no row is current, as currentRow is then -1, or when the row lies outside orders_. The
// pointer goes into orders_ itself, so callers that reload must first copy the order or its
// number.
const WebOrderRow* TfrmLumoraOrdre::focusedOrder() const
{
    const int row = grdOrdre->currentRow();
    return row >= 0 && row < orders_.size() ? &orders_.at(row) : nullptr;
}

// Reads the lines afresh each time the focus changes, so lines_ belongs to the focused order; the
// slips depend on that. Without a focused order, or before the database is open, lines_ stays
// empty and so does the grid.
void TfrmLumoraOrdre::showFocused()
{
    const WebOrderRow* focused = focusedOrder();
    lines_.clear();
    if (focused && database_) {
        const db::Rows rows = database_->LinesOf(focused->order.Or_Id);
        for (int row = 0; row < rows.size(); ++row) {
            ListedOrderLine line;
            line.Ol_Or_Id = focused->order.Or_Id;
            line.Ol_Va_Id = webOrderCell(rows, row, QStringLiteral("ol_va_id"));
            line.Ol_Navn = webOrderCell(rows, row, QStringLiteral("ol_navn"));
            line.Ol_Bestilt = Quantity::fromSqlValue(rows.value(row, QStringLiteral("ol_bestilt")));
            line.Ol_Levert = Quantity::fromSqlValue(rows.value(row, QStringLiteral("ol_levert")));
            line.Ol_Pris = Money::fromSqlValue(rows.value(row, QStringLiteral("ol_pris")));
            line.Ol_Rabatt = Percent::fromSqlValue(rows.value(row, QStringLiteral("ol_rabatt")));
            line.Ol_Mvasats = Percent::fromSqlValue(rows.value(row, QStringLiteral("ol_mvasats")));
            lines_.append(line);
        }
    }
    // Quantities, prices and the date on screen follow the locale used for the slips.
    const QLocale locale = parts_.slips.locale;
    grdLinjer->setRowCount(int(lines_.size()));
    for (int row = 0; row < lines_.size(); ++row) {
        const ListedOrderLine& line = lines_.at(row);
        const QStringList texts{line.Ol_Va_Id,
                                line.Ol_Navn,
                                line.Ol_Bestilt.toString(locale),
                                line.Ol_Levert.toString(locale),
                                line.Ol_Pris.toString(locale),
                                line.Ol_Rabatt.toString(locale)};
        for (int column = 0; column < texts.size(); ++column)
            grdLinjer->setItem(row, column, new QTableWidgetItem(texts.at(column)));
    }
    // Stands in when nothing is focused, so that the text labels are simply set to blank. Customer
    // number and parcel count test focused themselves, since a number would otherwise show as
    // digits.
    const ListedOrder empty;
    const ListedOrder& o = focused ? focused->order : empty;
    // The name must be one that arrange put into details_; an unknown one gives a null label.
    const auto set = [this](const char* name, const QString& text) {
        details_.value(QString::fromLatin1(name))->setText(text);
    };
    set("lblKunde", focused ? QStringLiteral("%1 %2").arg(o.Or_Ku_Id).arg(o.Ku_Navn) : QString());
    set("lblAdresse", o.Ku_Adresse1);
    set("lblPoststed", QStringLiteral("%1 %2").arg(o.Ku_Po_Id, o.Po_Navn).trimmed());
    set("lblMobil", o.Ku_Mobil);
    set("lblEpost", o.Ku_Epost);
    set("lblBetaling", focused ? focused->Bb_Navn : QString());
    set("lblSMSSendt", o.SMSSendt);
    set("lblMailSendt", o.MailSendt);
    set("lblOrdredato",
        o.Or_Dato.isValid() ? locale.toString(o.Or_Dato, QStringLiteral("dd.MM.yyyy")) : QString());
    set("lblAntKolli", focused ? QString::number(o.Or_AntKolli) : QString());
    set("lblDiv", o.Melding);
    updateActions();
}

// Enables the buttons by position and by whether an order is focused. With three rows and row 0
// current, the up buttons are off and the down buttons on; at row 2 it is the reverse. "Finn
// pakke" and "Tilpasset SMS" are left alone, as they work without a focused order.
void TfrmLumoraOrdre::updateActions()
{
    const int row = grdOrdre->currentRow();
    const int rows = grdOrdre->rowCount();
    const bool current = focusedOrder() != nullptr;
    buttons_.value(QStringLiteral("btnOpp"))->setEnabled(rows > 0 && row > 0);
    buttons_.value(QStringLiteral("btnSideOpp"))->setEnabled(rows > 0 && row > 0);
    buttons_.value(QStringLiteral("btnNed"))->setEnabled(rows > 0 && row < rows - 1);
    buttons_.value(QStringLiteral("btnSideNed"))->setEnabled(rows > 0 && row < rows - 1);
    for (const char* name : {"btnPakkseddel", "btnVarsleKunde", "btnUtlevering", "btnPlukkliste"})
        buttons_.value(QString::fromLatin1(name))->setEnabled(current);
}

void TfrmLumoraOrdre::moveFocus(int rows)
{
    // Needed before the clamp, whose upper bound would be -1 for an empty grid, below its lower
    // bound of 0.
    if (grdOrdre->rowCount() == 0)
        return;
    // With 12 rows and row 5 current, a page up gives -5 and lands on row 0, a page down gives 15
    // and lands on row 11. The changed cell then loads the order through the grid's signal.
    grdOrdre->setCurrentCell(std::clamp(grdOrdre->currentRow() + rows, 0, grdOrdre->rowCount() - 1), 0);
}

void TfrmLumoraOrdre::printPickList()
{
    const WebOrderRow* focused = focusedOrder();
    if (!focused || !parts_.prompter.confirm(QStringLiteral("Utskrift av plukkliste"),
                                             QStringLiteral("Vil du skrive ut plukkliste?")))
        return;
    // A copy, because the time and the clerk's name apply to this print only; parts_.slips remains
    // the common template.
    OrderSlipParts slips = parts_.slips;
    slips.now = parts_.clock.now();
    slips.An_Navn = FAn_Navn;
    parts_.printSlip(OrderSlips(std::move(slips)).WebOrderPickList(focused->order, lines_));
}

void TfrmLumoraOrdre::printPackingList()
{
    const WebOrderRow* focused = focusedOrder();
    if (!focused || !parts_.prompter.confirm(QStringLiteral("Utskrift av pakkseddel"),
                                             QStringLiteral("Vil du skrive ut pakkseddel?")))
        return;
    OrderSlipParts slips = parts_.slips;
    slips.now = parts_.clock.now();
    slips.An_Navn = FAn_Navn;
    // Both flags are false for a plain packing list, whereas handOut passes true for the first of
    // them. Nothing is booked here, so it can be printed repeatedly.
    parts_.printSlip(OrderSlips(std::move(slips)).PackingList(focused->order, lines_, false, false));
}

// Prints two slips, asks whether they came out well, and only then books the delivery. A no to the
// first question ends quietly; a no to the second raises, which guarded shows as an error, and the
// order remains undelivered.
void TfrmLumoraOrdre::handOut()
{
    const WebOrderRow* focused = focusedOrder();
    if (!focused)
        return;
    // Copied rather than pointed to, so the order stays the same through the prompts and prints
    // even if orders_ is refilled.
    const ListedOrder order = focused->order;
    if (!parts_.prompter.confirm(QStringLiteral("Utlevere ordre"), QStringLiteral("Vil du utlevere ordren?")))
        return;
    OrderSlipParts slips = parts_.slips;
    slips.now = parts_.clock.now();
    slips.An_Navn = FAn_Navn;
    const OrderSlips printer(std::move(slips));
    // The two slips come from the same time and clerk and differ only in the last flag.
    parts_.printSlip(printer.PackingList(order, lines_, true, true));
    parts_.printSlip(printer.PackingList(order, lines_, true, false));
    // Booked only once the clerk has the signed slip in hand.
    if (!parts_.prompter.confirm(QStringLiteral("Utskrift"),
                                 QStringLiteral("Er utleveringsseddel utskrevet OK?")))
        throw Exception(QStringLiteral("Utlevering er avbrutt"));
    database_->ShopOrderDelivered(order.Or_Id, FAn_Id);
    // Reloads without an order to keep, so the focus goes to the first row.
    LoadList();
}

// Reports both outcomes itself: an Exception from the call becomes a warning and doesn't reach the
// caller. Code after this call therefore runs whether or not the sending succeeded.
void TfrmLumoraOrdre::callAddress(const QString& address, const QString& done, const QString& failed)
{
    // Keeps the clerk from starting another action while the address is being called.
    setEnabled(false);
    // The destructor enables the window on every way out, including the early return after a
    // failure and an exception that isn't caught here.
    struct EnabledAgain
    {
        QWidget& window;
        ~EnabledAgain() { window.setEnabled(true); }
    } enabledAgain{*this};
    try {
        NotificationAddressCall(WebOrderAddressWaitMs).Get(address);
    } catch (const Exception& error) {
        // Both texts go into one arg call, so a %1 or %2 inside the first is not taken for a
        // placeholder, as it could be with chained calls.
        parts_.prompter.showMessage(QStringLiteral("%1\n(%2)\n").arg(failed, error.message()),
                                    TMsgDlgType::mtWarning);
        return;
    }
    parts_.prompter.showMessage(done, TMsgDlgType::mtInformation);
}

// Tries SMS first and e-mail second, each on its own terms. A customer with an e-mail address but
// no mobile number gets an error message for the SMS and is still sent the e-mail.
void TfrmLumoraOrdre::notifyCustomer()
{
    const WebOrderRow* focused = focusedOrder();
    if (!focused)
        return;
    // The number is saved because the reload on the next line replaces the rows focused points
    // into.
    const int orderId = focused->order.Or_Id;
    // Fetches the list again so that the checks below use the mobile number and e-mail address as
    // they are now.
    LoadList(orderId);
    // Catches per step, since an Exception left to guarded would end the whole action and skip the
    // e-mail.
    const auto step = [this](const std::function<void()>& run) {
        try {
            run();
        } catch (const Exception& error) {
            parts_.prompter.showMessage(error.message(), TMsgDlgType::mtError);
        }
    };
    // Searches by order number, as the reload may have moved the order or dropped it. Null means
    // it is gone, and the steps then refuse just as they do for a missing number or address.
    const auto current = [this, orderId]() -> const WebOrderRow* {
        for (const WebOrderRow& row : orders_)
            if (row.order.Or_Id == orderId)
                return &row;
        return nullptr;
    };
    // The configured address is checked before the customer's data, so a till without SMSUrl
    // reports that first, whoever the customer is.
    step([&] {
        const QString format =
            parts_.ini.ReadString(WebOrderIniSection, QStringLiteral("SMSUrl"), QString()).trimmed();
        if (format.isEmpty())
            throw Exception(QStringLiteral(
                "For å bruke SMS funksjon må SMS url oppgis i SMSUrl i WebOrderIniSection i ini filen"));
        const WebOrderRow* row = current();
        if (!row || !row->hasMobil)
            throw Exception(QStringLiteral(
                "Det er ikke oppgitt mobil nummer på denne kunden. SMS kan derfor ikke sendes"));
        callAddress(NotificationAddressCall::WithOrderId(format, orderId),
                    QStringLiteral("Fullført sending av SMS"), QStringLiteral("Kunne ikke sende SMS."));
    });
    step([&] {
        const QString format =
            parts_.ini.ReadString(WebOrderIniSection, QStringLiteral("EmailToCustomerUrl"), QString())
                .trimmed();
        if (format.isEmpty())
            throw Exception(
                QStringLiteral("For å bruke Epost funksjon må Epost url oppgis i EmailToCustomerUrl i "
                               "WebOrderIniSection i ini filen"));
        const WebOrderRow* row = current();
        if (!row || !row->hasEpost)
            throw Exception(QStringLiteral(
                "Det er ikke oppgitt epost adresse på denne kunden. Epost kan derfor ikke sendes"));
        callAddress(NotificationAddressCall::WithOrderId(format, orderId),
                    QStringLiteral("Fullført sending av E-post"), QStringLiteral("Kunne ikke sende E-post."));
    });
    // Brings in the sent marks as the database now has them, with the same order in focus if it is
    // still listed.
    LoadList(orderId);
}

// Works without a focused order too; the dialog then starts with an empty phone number. No value
// back from the dialog ends the action without a message.
void TfrmLumoraOrdre::customSms()
{
    const WebOrderRow* focused = focusedOrder();
    const QString phone = focused ? focused->order.Ku_Mobil.trimmed() : QString();
    const std::optional<std::pair<QString, QString>> sms = parts_.composeSms(this, phone);
    if (!sms)
        return;
    const QString format =
        parts_.ini.ReadString(WebOrderIniSection, QStringLiteral("CustomSMSUrl"), QString()).trimmed();
    if (format.isEmpty())
        throw Exception(
            QStringLiteral("For å bruke SMS funksjon må tilpasset SMS url oppgis i CustomSMSUrl i "
                           "WebOrderIniSection i ini filen"));
    // Each value is encoded once, where it goes in; the address around them stays as configured.
    QString address = format;
    // Search position for the next %s. For "to=%s&text=%s" with "123" and "a b", the first hole is
    // at 3 and from becomes 6; the second is found at 12, giving "to=123&text=a%20b".
    qsizetype from = 0;
    for (const QString& value : {sms->first, sms->second}) {
        const qsizetype hole = address.indexOf(QLatin1String("%s"), from);
        // An address with a single %s takes just the first value, and one without any is called as
        // it stands.
        if (hole < 0)
            break;
        const QString filled = webOrderEncoded(value);
        // Replaces the two characters of %s.
        address.replace(hole, 2, filled);
        from = hole + filled.size();
    }
    callAddress(address, QStringLiteral("Fullført sending av SMS"), QStringLiteral("Kunne ikke sende SMS."));
}

// The callback is optional; without it, or when it returns false, the list is left untouched.
void TfrmLumoraOrdre::findParcel()
{
    if (!parts_.findParcel || !parts_.findParcel(this))
        return;
    // The new database object is built before the old one is released, so if opening raises, the
    // former one stays in use.
    database_ = std::make_unique<WebOrderDatabase>(parts_.connect);
    LoadList();
}

#include "moc_LumoraOrdre.cpp"
