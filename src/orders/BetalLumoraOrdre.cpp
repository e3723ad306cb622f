/*
 * Lets the user search for a customer, pick one of the customer's orders and hand the open sale
 * one payment line, either on account or against an invoice. A search fills customers_, the
 * focused customer decides orders_, and the focused order decides what the buttons may do; the
 * grids show these rows in the same order, so a grid row is also an index into them. Execute must
 * open the database before a search can run. Presses go through guarded, so a failure is shown and
 * the window stays open, while a payment adds its line and closes it.
 */
#include "orders/BetalLumoraOrdre.h"

#include "frame/Exception.h"
#include "frame/Percent.h"
#include "frame/Prompter.h"
#include "frame/Quantity.h"
#include "frame/ui/TastaturFull.h"
#include "orders/BackOfficeOrderDatabase.h"
#include "orders/BetalLumoraOrdreBelop.h"
#include "orders/GridNavigationButtons.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Makes an empty, read-only grid where a click selects the whole row, so the current row alone
// tells which record is meant.
QTableWidget* grid(const char* name, const QStringList& headers, QWidget* parent)
{
    auto* table = new QTableWidget(0, int(headers.size()), parent);
    table->setObjectName(QString::fromLatin1(name));
    table->setHorizontalHeaderLabels(headers);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->verticalHeader()->hide();
    return table;
}

// The rows' columns as the grid shows them: amounts in the till's format, dates as dd.mm.yyyy.
void fill(QTableWidget& table, const db::Rows& rows, const QStringList& columns, const QStringList& amounts,
          const QLocale& locale)
{
    table.setRowCount(rows.size());
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < columns.size(); ++c) {
            // Cells are looked up by column name, so the order of columns here must follow the
            // headers given to grid, not the order in the query.
            const QVariant value = rows.value(r, columns.at(c));
            QString text = value.toString();
            // A null amount stays an empty cell rather than becoming "kr 0,00"; the amount test
            // comes first, so a column listed in amounts is never formatted as a date.
            if (amounts.contains(columns.at(c)) && !value.isNull())
                text = QStringLiteral("kr ") +
                       Money::fromSqlValue(value).toString(locale, 2, Money::Grouping::Thousands);
            else if (value.metaType().id() == QMetaType::QDateTime ||
                     value.metaType().id() == QMetaType::QDate)
                text = value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
            table.setItem(r, c, new QTableWidgetItem(text));
        }
    table.resizeColumnsToContents();
    // Focusing the first row emits currentCellChanged when the current cell moves, which runs the
    // handlers connected in the constructor. A caller that doesn't want this must block the grid's
    // signals.
    if (rows.size() > 0)
        table.setCurrentCell(0, 0);
}

// Builds the part both kinds of payment share: quantity 1 at the full amount, with zero VAT and
// zero discount, so the line's sum is the amount paid. The callers append the customer or the
// order it belongs to.
ReceiptHeadValues paymentLine(const QString& product, Money amount, const QString& name)
{
    // One payment whatever the keypad holds.
    return {{QStringLiteral("Ol_Va_Id"), product},
            {QStringLiteral("Ol_Antall"), QVariant::fromValue(Quantity::fromUnits(1))},
            {QStringLiteral("Ol_Salgspris"), QVariant::fromValue(amount)},
            {QStringLiteral("Ol_Mvasats"), QVariant::fromValue(Percent())},
            {QStringLiteral("Ol_Rabatt"), QVariant::fromValue(Percent())},
            {QStringLiteral("Ol_Navn_Overstyrt"), true},
            {QStringLiteral("Ol_Navn"), name}};
}

// A blank reference becomes a null of string type rather than an empty text, so "   " and "" are
// both passed on as no reference.
QVariant reference(const QString& typed)
{
    const QString trimmed = typed.trimmed();
    return trimmed.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(trimmed);
}

} // namespace

// Builds the widgets first and connects them afterwards, since the handlers reach across several
// of them. The closing updateButtons sets the state for empty grids: nothing to search for, pay,
// show or invoice.
TfrmBetalLumoraOrdre::TfrmBetalLumoraOrdre(BetalLumoraOrdreParts parts, QWidget* parent)
    : TfrmGeneric(parent)
    , parts_(std::move(parts))
{
    setObjectName(QStringLiteral("frmBetalLumoraOrdre"));
    setWindowTitle(QStringLiteral("Betale ordre eller til konto"));
    auto* layout = new QVBoxLayout(this);
    auto* searchRow = new QHBoxLayout;
    edSok = new QLineEdit(this);
    edSok->setObjectName(QStringLiteral("edSok"));
    edSok->setMaxLength(13);
    btnSok = new QPushButton(QStringLiteral("Søk"), this);
    btnSok->setObjectName(QStringLiteral("btnSok"));
    searchRow->addWidget(edSok);
    searchRow->addWidget(btnSok);
    layout->addLayout(searchRow);
    grdKunder = grid("grdKunder",
                     {QStringLiteral("Kundenr."), QStringLiteral("Navn"), QStringLiteral("Adresse"),
                      QStringLiteral("Poststed"), QStringLiteral("Telefon"), QStringLiteral("Saldo"),
                      QStringLiteral("Forfalt"), QStringLiteral("Tilgjengelig kreditt")},
                     this);
    layout->addWidget(grdKunder, 2);
    customerNavigation =
        new GridNavigationButtons([this] { return grdKunder; }, QStringLiteral("btnKunde"), this);
    layout->addLayout(customerNavigation->layout());
    pages = new QStackedWidget(this);
    grdOrdre = grid("grdOrdre",
                    {QStringLiteral("Ordrenr."), QStringLiteral("Fakturanr."), QStringLiteral("Fakturadato"),
                     QStringLiteral("Forfallsdato"), QStringLiteral("Beløp"), QStringLiteral("Saldo"),
                     QStringLiteral("Status"), QStringLiteral("Deres ref.")},
                    pages);
    grdLinjer = grid("grdLinjer",
                     {QStringLiteral("Varenr."), QStringLiteral("Varenavn"), QStringLiteral("Bestilt"),
                      QStringLiteral("Levert"), QStringLiteral("Pris"), QStringLiteral("Rabatt"),
                      QStringLiteral("Sum")},
                     pages);
    pages->addWidget(grdOrdre);
    pages->addWidget(grdLinjer);
    layout->addWidget(pages, 3);
    // The grid is asked for through the stacked widget, so the same buttons move in the orders or
    // in their lines, whichever page is on top. showLines therefore calls Update after switching
    // page.
    orderNavigation =
        new GridNavigationButtons([this] { return qobject_cast<QTableWidget*>(pages->currentWidget()); },
                                  QStringLiteral("btnOrdre"), this);
    layout->addLayout(orderNavigation->layout());
    fraTastaturFull = new TfraTastaturFull(this);
    fraTastaturFull->setObjectName(QStringLiteral("fraTastaturFull"));
    fraTastaturFull->SetEditControl(edSok);
    fraTastaturFull->hide();
    layout->addWidget(fraTastaturFull);
    edSok->installEventFilter(this);
    auto* buttons = new QHBoxLayout;
    const auto button = [this, buttons](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        buttons->addWidget(b);
        return b;
    };
    btnVisOrdrelinjer = button("btnVisOrdrelinjer", QStringLiteral("Vis ordrelinjer"));
    btnLagFaktura = button("btnLagFaktura", QStringLiteral("Lag faktura av ordre"));
    btnBetalMotFaktura = button("btnBetalMotFaktura", QStringLiteral("Betal mot valgt faktura"));
    btnBetalTilKonto = button("btnBetalTilKonto", QStringLiteral("Betal til konto"));
    buttons->addStretch();
    OKBtn = button("OKBtn", QStringLiteral("OK"));
    OKBtn->setEnabled(false);
    CancelBtn = button("CancelBtn", QStringLiteral("Avbryt"));
    layout->addLayout(buttons);

    connect(edSok, &QLineEdit::textChanged, this, [this] { updateButtons(); });
    connect(edSok, &QLineEdit::returnPressed, this, [this] { guarded([this] { search(); }); });
    connect(btnSok, &QPushButton::clicked, this, [this] { guarded([this] { search(); }); });
    // The signal also comes when only the column changes; comparing rows keeps a click along the
    // same customer from fetching the orders again.
    connect(grdKunder, &QTableWidget::currentCellChanged, this, [this](int row, int, int previous) {
        if (row != previous)
            guarded([this] { customerChanged(); });
    });
    connect(grdKunder, &QTableWidget::currentCellChanged, customerNavigation, &GridNavigationButtons::Update);
    connect(grdOrdre, &QTableWidget::currentCellChanged, this, [this] { updateButtons(); });
    connect(grdLinjer, &QTableWidget::currentCellChanged, orderNavigation, &GridNavigationButtons::Update);
    // Works as a toggle: with the orders on top it asks for the lines, otherwise for the orders.
    connect(btnVisOrdrelinjer, &QPushButton::clicked, this,
            [this] { guarded([this] { showLines(pages->currentWidget() == grdOrdre); }); });
    connect(btnBetalTilKonto, &QPushButton::clicked, this, [this] { guarded([this] { payOnAccount(); }); });
    connect(btnBetalMotFaktura, &QPushButton::clicked, this, [this] { guarded([this] { payInvoice(); }); });
    connect(btnLagFaktura, &QPushButton::clicked, this, [this] { guarded([this] { makeInvoice(); }); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    FormCreate();
    updateButtons();
}

// Defined here because the header only forward-declares BackOfficeOrderDatabase, and the
// unique_ptr needs the complete type to delete it.
TfrmBetalLumoraOrdre::~TfrmBetalLumoraOrdre() = default;

// Wraps the work of a signal handler, as an exception must not escape into Qt's event loop. EAbort
// ends the press silently; other standard exceptions are shown, with the message text taken from
// Exception itself when it is one and from what() as UTF-8 otherwise.
void TfrmBetalLumoraOrdre::guarded(const std::function<void()>& press)
{
    try {
        press();
    } catch (const EAbort&) {
    } catch (const std::exception& error) {
        const auto* own = dynamic_cast<const Exception*>(&error);
        parts_.prompter.showMessage(own ? own->message() : QString::fromUtf8(error.what()),
                                    TMsgDlgType::mtError);
    }
}

// Both refusals, a blank payment product and a missing connection, are raised to the caller before
// the window opens; they do not pass through guarded. The product is checked first, so no
// connection is made without it. Each call replaces the database object and thereby its
// connection.
bool TfrmBetalLumoraOrdre::Execute(AddLine addLine)
{
    if (parts_.paymentProduct.trimmed().isEmpty())
        throw Exception(QStringLiteral(
            "Denne funksjonen kan ikke brukes, fordi det ikke er definert varenummer for betaling"));
    database_ = std::make_unique<BackOfficeOrderDatabase>(parts_.connect);
    addLine_ = std::move(addLine);
    return exec() == QDialog::Accepted;
}

// Checks the grid's row against customers_ as well, so the result can be used as an index without
// a further test. With no current row Qt gives -1, which is passed on.
int TfrmBetalLumoraOrdre::customerRow() const
{
    const int row = grdKunder->currentRow();
    return row >= 0 && row < customers_.size() ? row : -1;
}

// The same check against orders_. The row stays valid while the lines page is on top, so the
// payment and invoice buttons still act on the order whose lines are shown.
int TfrmBetalLumoraOrdre::orderRow() const
{
    const int row = grdOrdre->currentRow();
    return row >= 0 && row < orders_.size() ? row : -1;
}

// Goes back to the orders page and empties the old orders before the query. If the query raises,
// no order of the former customer is left to pay, and the former customers stay listed.
void TfrmBetalLumoraOrdre::search()
{
    showLines(false);
    orders_ = db::Rows();
    grdOrdre->setRowCount(0);
    const QString text = edSok->text().trimmed();
    // Enter in the search field gets here even when btnSok is disabled, so a blank text must be
    // handled: it clears the customers without asking the database.
    customers_ = text.isEmpty() ? db::Rows() : database_->Customers(text);
    // fill focuses the first customer, which would run customerChanged through the signal and then
    // again below, fetching the orders twice. The direct call is needed in any case, because an
    // empty result or an unchanged current cell may give no signal.
    QSignalBlocker quiet(grdKunder);
    fill(*grdKunder, customers_,
         {QStringLiteral("ku_id"), QStringLiteral("ku_navn"), QStringLiteral("ku_adresse1"),
          QStringLiteral("ku_po_navn"), QStringLiteral("ku_telefon"), QStringLiteral("ku_saldo"),
          QStringLiteral("ku_forfalt_saldo"), QStringLiteral("TilgjengeligKreditt")},
         {QStringLiteral("ku_saldo"), QStringLiteral("ku_forfalt_saldo"),
          QStringLiteral("TilgjengeligKreditt")},
         parts_.locale);
    customerChanged();
}

// Fetches the orders of the focused customer, or empties them when there is none. Called by
// search, by a change of customer and by makeInvoice to read the new status.
void TfrmBetalLumoraOrdre::customerChanged()
{
    const int row = customerRow();
    // orders_ is replaced before the grid is filled, because filling can trigger updateButtons,
    // which reads the status from orders_.
    orders_ =
        row < 0 ? db::Rows() : database_->OrdersOf(customers_.value(row, QStringLiteral("ku_id")).toInt());
    fill(*grdOrdre, orders_,
         {QStringLiteral("or_id"), QStringLiteral("or_fakturanummer"), QStringLiteral("or_fakturadato"),
          QStringLiteral("or_forfallsdato"), QStringLiteral("or_belop"), QStringLiteral("or_saldo"),
          QStringLiteral("or_status"), QStringLiteral("or_DeresRef")},
         {QStringLiteral("or_belop"), QStringLiteral("or_saldo")}, parts_.locale);
    // The cash customer's orders are many: the order or invoice searched for is the one focused.
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    const QString text = edSok->text().trimmed();
    // Applies to customer 1 alone and only when the search was all digits; a name leaves the focus
    // on the first row from fill.
    if (row >= 0 && customers_.value(row, QStringLiteral("ku_id")).toInt() == 1 &&
        digits.match(text).hasMatch()) {
        // All order numbers are tried before the invoice numbers: with "1052" typed, order 1052 is
        // focused even if an earlier row has invoice number 1052.
        for (const char* column : {"or_id", "or_fakturanummer"}) {
            for (int r = 0; r < orders_.size(); ++r)
                if (orders_.value(r, QString::fromLatin1(column)).toString() == text) {
                    grdOrdre->setCurrentCell(r, 0);
                    updateButtons();
                    return;
                }
        }
    }
    // Needed although the grid's signal also calls it, since a refill that leaves cell 0,0 current
    // emits nothing while the status behind it may be new.
    updateButtons();
}

// Shows the lines of the focused order, or goes back to the orders when asked to or when no order
// is focused. The lines are fetched on each showing, and emptied on the way back.
void TfrmBetalLumoraOrdre::showLines(bool shown)
{
    const int row = orderRow();
    if (shown && row >= 0) {
        fill(*grdLinjer, database_->LinesOf(orders_.value(row, QStringLiteral("or_id")).toInt()),
             {QStringLiteral("Ol_Va_Id"), QStringLiteral("Ol_Navn"), QStringLiteral("Ol_Bestilt"),
              QStringLiteral("Ol_Levert"), QStringLiteral("Ol_Pris"), QStringLiteral("Ol_Rabatt"),
              QStringLiteral("Ol_Linjesum")},
             {QStringLiteral("Ol_Pris"), QStringLiteral("Ol_Linjesum")}, parts_.locale);
        pages->setCurrentWidget(grdLinjer);
    } else {
        grdLinjer->setRowCount(0);
        pages->setCurrentWidget(grdOrdre);
    }
    // The caption follows the page actually on top, not the argument, as a request for lines
    // without a focused order ends on the orders page.
    btnVisOrdrelinjer->setText(pages->currentWidget() == grdLinjer ? QStringLiteral("Skjul ordrelinjer")
                                                                   : QStringLiteral("Vis ordrelinjer"));
    orderNavigation->Update();
}

// Asks for an amount, confirms a large one and adds a line tied to the customer only. Cancelling
// either question returns with nothing added and the window still open.
void TfrmBetalLumoraOrdre::payOnAccount()
{
    const int row = customerRow();
    if (row < 0)
        return;
    const int ku_id = customers_.value(row, QStringLiteral("ku_id")).toInt();
    const Money balance = Money::fromSqlValue(customers_.value(row, QStringLiteral("ku_saldo")));
    TfrmBetalLumoraOrdreBelop amount(parts_.prompter, parts_.locale, this);
    // The balance is offered as the amount: 1500 is suggested as it is, while -200 is offered as
    // 0, which the amount window refuses until the user types something larger.
    if (!amount.Execute(QStringLiteral("Betal til konto"), QStringLiteral("Oppgi beløpet som skal betales"),
                        balance.isNegative() ? Money() : balance))
        return;
    const Money paid = amount.Amount();
    // Only an amount above the level is asked about; with a level of 10000, exactly 10000 passes
    // without a question.
    if (paid > parts_.PriceWarningLevel &&
        !parts_.prompter.confirm(QStringLiteral("Bekreft beløp"),
                                 QStringLiteral("Er beløpet virkelig %1").arg(paid.toString(parts_.locale))))
        return;
    ReceiptHeadValues line =
        paymentLine(parts_.paymentProduct, paid, QStringLiteral("Betalt akonto til kundenr. %1").arg(ku_id));
    // The customer is set and the order is a typed null; payInvoice does the opposite, so a line
    // names either one or the other.
    line.append({QStringLiteral("Ol_Lumora_Ku_Id"), ku_id});
    line.append({QStringLiteral("Ol_Lumora_Or_Id"), QVariant(QMetaType::fromType<qint64>())});
    line.append({QStringLiteral("Ol_Lumora_Deresref"), reference(amount.YourRef())});
    // The line is added before the window closes: if adding it raises, guarded shows why and
    // accept is not reached, so Execute can't report a payment that was not added.
    addLine_(line);
    accept();
}

// Adds a line tied to the focused order, whose invoice number is used in the prompt and in the
// extra text of the line.
void TfrmBetalLumoraOrdre::payInvoice()
{
    const int row = orderRow();
    if (row < 0)
        return;
    // Status 4 is stopped here and 5 goes on. The button is enabled for any focused order, so this
    // message is what tells the user to invoice first.
    if (orders_.value(row, QStringLiteral("or_status")).toInt() <= 4) {
        parts_.prompter.showMessage(
            QStringLiteral("Du må fakturere ordren først. Klikk på knappen \"Lag faktura av ordre\""),
            TMsgDlgType::mtInformation);
        return;
    }
    // Invoice number and balance come from the rows last fetched, not from a new query.
    const int invoice = orders_.value(row, QStringLiteral("or_fakturanummer")).toInt();
    const Money balance = Money::fromSqlValue(orders_.value(row, QStringLiteral("or_saldo")));
    TfrmBetalLumoraOrdreBelop amount(parts_.prompter, parts_.locale, this);
    if (!amount.Execute(QStringLiteral("Betal mot faktura"),
                        QStringLiteral("Oppgi beløpet som skal betales på faktura nr. %1").arg(invoice),
                        balance.isNegative() ? Money() : balance))
        return;
    ReceiptHeadValues line =
        paymentLine(parts_.paymentProduct, amount.Amount(), QStringLiteral("Betalt mot faktura"));
    // The customer is left null here, as the order identifies the payment.
    line.append({QStringLiteral("Ol_Lumora_Ku_Id"), QVariant(QMetaType::fromType<qint64>())});
    line.append(
        {QStringLiteral("Ol_Lumora_Or_Id"), orders_.value(row, QStringLiteral("or_id")).toLongLong()});
    line.append({QStringLiteral("Ol_Lumora_Deresref"), reference(amount.YourRef())});
    line.append({QStringLiteral("Ol_EkstraBongLinjer"), QStringLiteral("Faktura nr. %1").arg(invoice)});
    addLine_(line);
    accept();
}

// Has the focused order invoiced after a confirmation, then reads the orders again so that the new
// status and invoice number appear and the buttons follow.
void TfrmBetalLumoraOrdre::makeInvoice()
{
    const int row = orderRow();
    if (row < 0)
        return;
    // The values are copied out because customerChanged replaces orders_, and the order number is
    // needed afterwards to find the row again.
    BackOfficeInvoiceOrder order;
    order.or_id = orders_.value(row, QStringLiteral("or_id")).toInt();
    order.or_ku_id = orders_.value(row, QStringLiteral("or_ku_id")).toInt();
    order.or_status = orders_.value(row, QStringLiteral("or_status")).toInt();
    order.ku_type = orders_.value(row, QStringLiteral("ku_type"));
    order.or_eier_ik_ku_id = orders_.value(row, QStringLiteral("or_eier_ik_ku_id"));
    if (!parts_.prompter.confirm(QStringLiteral("Lag faktura av ordre"),
                                 QStringLiteral("Vil du lage faktura av ordre %1 ?").arg(order.or_id)))
        return;
    database_->MakeInvoice(order);
    customerChanged();
    // The refill put the focus on the first row or on the number searched for; this moves it back
    // to the invoiced order, so that it can be paid straight away. If the order is no longer
    // listed, the focus stays where it is.
    for (int r = 0; r < orders_.size(); ++r)
        if (orders_.value(r, QStringLiteral("or_id")).toInt() == order.or_id) {
            grdOrdre->setCurrentCell(r, 0);
            break;
        }
    updateButtons();
}

// Only watches the focus of the search field; the event is passed on to the base class, so the
// field still handles it itself.
bool TfrmBetalLumoraOrdre::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edSok && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        showKeyboard(event->type() == QEvent::FocusIn);
    return TfrmGeneric::eventFilter(watched, event);
}

// The keyboard is initialised the first time it is needed. If that fails, the error is shown and
// the keyboard stays hidden, so the field can still be used without it and the next focus tries
// again.
void TfrmBetalLumoraOrdre::showKeyboard(bool shown)
{
    if (shown && !fraTastaturFull->Initialized())
        guarded([this] { fraTastaturFull->Initialize(); });
    fraTastaturFull->setVisible(shown && fraTastaturFull->Initialized());
    // The button gives way to the keyboard and returns when it hides. isVisible is also false
    // while the window itself is not shown.
    btnBetalTilKonto->setVisible(!fraTastaturFull->isVisible());
}

// Derives the buttons' state from the search text, the focused rows and orders_, so it has to be
// called after a change to any of them.
void TfrmBetalLumoraOrdre::updateButtons()
{
    customerNavigation->Update();
    orderNavigation->Update();
    btnSok->setEnabled(!edSok->text().trimmed().isEmpty());
    btnBetalTilKonto->setEnabled(customerRow() >= 0);
    const int row = orderRow();
    btnBetalMotFaktura->setEnabled(row >= 0);
    btnVisOrdrelinjer->setEnabled(orders_.size() > 0);
    // Below 5 is the same limit as in payInvoice: an order can be either invoiced or paid, not
    // both.
    btnLagFaktura->setEnabled(row >= 0 && orders_.value(row, QStringLiteral("or_status")).toInt() < 5);
}

#include "moc_BetalLumoraOrdre.cpp"
