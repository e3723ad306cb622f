/*
 * Runs a dialog that searches for orders, shows the lines of the chosen one, and then prints it,
 * sends its customer an SMS or copies it into a sale. A search fills rules_, whose list is
 * mirrored row by row in grdOrdre, so the grid's current row is the only record of which order is
 * chosen. Button handlers run through guarded, which turns exceptions into messages and refreshes
 * the buttons. The sale itself is reached only through the two callbacks given to Execute, so
 * these must be set before the OK button can work.
 */
#include "orders/OpprettBongFraLumoraOrdre.h"

#include "customers/NySMSDlg.h"
#include "frame/config/IniAccess.h"
#include "frame/Exception.h"
#include "frame/Functions.h"
#include "frame/Prompter.h"
#include "frame/ui/Tastatur.h"
#include "orders/NotificationAddressCall.h"

#include <QButtonGroup>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// In milliseconds, as the request's transfer timeout expects: 30000 is half a minute.
constexpr int collectSmsWaitMs = 30000;

// Cells are read-only and one whole row is selected at a time, which lets the current row stand
// for the chosen order. The parent owns the table.
QTableWidget* collectOrderGrid(QWidget* parent, const char* name, const QStringList& columns)
{
    auto* table = new QTableWidget(0, int(columns.size()), parent);
    table->setObjectName(QString::fromLatin1(name));
    table->setHorizontalHeaderLabels(columns);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
}

// The item has no owner until the caller passes it to setItem, which takes it over. Numbers are
// right-aligned so that their decimals line up.
QTableWidgetItem* collectCell(const QString& text, bool number = false)
{
    auto* item = new QTableWidgetItem(text);
    const Qt::Alignment alignment =
        number ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter;
    item->setTextAlignment(alignment);
    return item;
}

} // namespace

// rules_ is built from parts_, not from the parameter, which has been moved from by then. This
// relies on parts_ being declared before rules_ in the class, since members are initialised in
// declaration order.
TfrmOpprettBongFraLumoraOrdre::TfrmOpprettBongFraLumoraOrdre(OpprettBongFraLumoraOrdreParts parts,
                                                             QWidget* parent)
    : TfrmGeneric(parent)
    , parts_(std::move(parts))
    , rules_(parts_.api, parts_.IN_AVDNR, QLocale())
{
    setObjectName(QStringLiteral("frmOpprettBongFraLumoraOrdre"));
    setWindowTitle(QStringLiteral("Opprett bong fra Lumora ordre"));
    resize(900, 640);
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* selection = new QGroupBox(QStringLiteral("Utvalg"), this);
    auto* selectionLayout = new QVBoxLayout(selection);
    rbKlikkOgHent = new QRadioButton(QStringLiteral("Klikk && hent ordre"), selection);
    rbKlikkOgHent->setObjectName(QStringLiteral("rbKlikkOgHent"));
    rbOrdrenummer = new QRadioButton(QStringLiteral("Søk på ordrenummer"), selection);
    rbOrdrenummer->setObjectName(QStringLiteral("rbOrdrenummer"));
    auto* choice = new QButtonGroup(this);
    choice->addButton(rbKlikkOgHent);
    choice->addButton(rbOrdrenummer);
    // Checked before any signal is connected: updateButtons uses buttons that are created further
    // down, and must not run until they exist.
    rbKlikkOgHent->setChecked(true);
    edOrdrenummer = new QLineEdit(selection);
    edOrdrenummer->setObjectName(QStringLiteral("edOrdrenummer"));
    // Thirteen digits are more than an int can hold, so search still has to check the conversion.
    edOrdrenummer->setMaxLength(13);
    selectionLayout->addWidget(rbKlikkOgHent);
    selectionLayout->addWidget(rbOrdrenummer);
    selectionLayout->addWidget(edOrdrenummer);
    left->addWidget(selection);
    fraTastatur = new TfraTastatur(this);
    fraTastatur->setObjectName(QStringLiteral("fraTastatur"));
    fraTastatur->Initialize();
    fraTastatur->SetEditControl(edOrdrenummer);
    fraTastatur->btnAntall->hide();
    // The key is looked up by its object name, and a keypad without it is accepted.
    if (auto* comma = fraTastatur->findChild<QPushButton*>(QStringLiteral("btnComma")))
        comma->hide();
    left->addWidget(fraTastatur);
    btnSok = new QPushButton(QStringLiteral("Søk"), this);
    btnSok->setObjectName(QStringLiteral("btnSok"));
    btnSok->setMinimumHeight(50);
    left->addWidget(btnSok);
    left->addStretch();
    layout->addLayout(left);

    auto* right = new QVBoxLayout;
    pcOrdre = new QTabWidget(this);
    pcOrdre->setObjectName(QStringLiteral("pcOrdre"));
    grdOrdre = collectOrderGrid(pcOrdre, "grdOrdre",
                                {QStringLiteral("Ordrenummer"), QStringLiteral("Kundenummer"),
                                 QStringLiteral("Kundenavn"), QStringLiteral("Ordresum")});
    pcOrdre->addTab(grdOrdre, QStringLiteral("Ordrer"));
    auto* details = new QWidget(pcOrdre);
    auto* detailsLayout = new QVBoxLayout(details);
    lblKunde = new QLabel(details);
    lblKunde->setObjectName(QStringLiteral("lblKunde"));
    detailsLayout->addWidget(lblKunde);
    grdLinjer =
        collectOrderGrid(details, "grdLinjer",
                         {QStringLiteral("Varenummer"), QStringLiteral("Varenavn"), QStringLiteral("Pris"),
                          QStringLiteral("Bestilt"), QStringLiteral("Linjesum")});
    detailsLayout->addWidget(grdLinjer);
    pcOrdre->addTab(details, QStringLiteral("Detaljer på valgt ordre i liste"));
    right->addWidget(pcOrdre, 1);
    auto* buttons = new QHBoxLayout;
    // Buttons appear in the order of the calls. The stretch added between the calls pushes OK and
    // Avbryt to the right edge.
    const auto button = [this, buttons](const char* name, const QString& caption) {
        auto* pushButton = new QPushButton(caption, this);
        pushButton->setObjectName(QString::fromLatin1(name));
        pushButton->setMinimumHeight(50);
        buttons->addWidget(pushButton);
        return pushButton;
    };
    btnPlukkliste = button("btnPlukkliste", QStringLiteral("Skriv plukkliste"));
    btnVarsle = button("btnVarsle", QStringLiteral("Varsle kunde"));
    buttons->addStretch();
    OKBtn = button("OKBtn", QStringLiteral("OK"));
    CancelBtn = button("CancelBtn", QStringLiteral("Avbryt"));
    right->addLayout(buttons);
    layout->addLayout(right, 1);

    connect(rbKlikkOgHent, &QRadioButton::toggled, this, [this] { updateButtons(); });
    connect(rbOrdrenummer, &QRadioButton::toggled, this, [this](bool on) {
        updateButtons();
        if (on)
            edOrdrenummer->setFocus();
    });
    connect(edOrdrenummer, &QLineEdit::textChanged, this, [this] { updateButtons(); });
    connect(btnSok, &QPushButton::clicked, this, [this] { guarded([this] { search(); }); });
    // Fires when the current cell moves, also when search selects the first row, so the details
    // follow both the clerk and the program.
    connect(grdOrdre, &QTableWidget::currentCellChanged, this, [this] { orderChanged(); });
    connect(grdOrdre, &QTableWidget::cellDoubleClicked, this, [this] { pcOrdre->setCurrentIndex(1); });
    connect(OKBtn, &QPushButton::clicked, this, [this] { guarded([this] { createSale(); }); });
    connect(btnPlukkliste, &QPushButton::clicked, this, [this] { guarded([this] { printPickList(); }); });
    connect(btnVarsle, &QPushButton::clicked, this, [this] { guarded([this] { notifyCustomer(); }); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    FormCreate();
    // No order is current yet, so this leaves the three order buttons disabled until a search
    // finds something.
    updateButtons();
}

TfrmOpprettBongFraLumoraOrdre::~TfrmOpprettBongFraLumoraOrdre() = default;

// Stores the callbacks before the dialog opens, because createSale calls them without testing for
// empty ones. exec returns only when the dialog is closed.
void TfrmOpprettBongFraLumoraOrdre::Execute(SetHead setHead, AddLine addLine)
{
    setHead_ = std::move(setHead);
    addLine_ = std::move(addLine);
    exec();
}

// Runs a button's action so that no standard exception escapes into Qt's event loop. EAbort ends
// the action silently. An Exception shows its own QString message, and other standard exceptions
// show what() read as UTF-8. The buttons are refreshed after success and failure alike, which
// matters because search disables OK before it starts.
void TfrmOpprettBongFraLumoraOrdre::guarded(const std::function<void()>& action)
{
    try {
        action();
    } catch (const EAbort&) {
    } catch (const std::exception& error) {
        const auto* own = dynamic_cast<const Exception*>(&error);
        parts_.prompter.showMessage(own ? own->message() : QString::fromUtf8(error.what()),
                                    TMsgDlgType::mtError);
    }
    updateButtons();
}

// Grid rows and the list share the same index, because search fills them in step. The result is
// null when no row is current or the row lies outside the list. The pointer refers to an element
// of that list, so fetch it anew after a search instead of keeping it.
const CollectOrderRow* TfrmOpprettBongFraLumoraOrdre::currentOrder() const
{
    const int row = grdOrdre->currentRow();
    const QList<CollectOrderRow>& orders = rules_.memOrdreListe();
    return row >= 0 && row < orders.size() ? &orders.at(row) : nullptr;
}

void TfrmOpprettBongFraLumoraOrdre::updateButtons()
{
    // Must come first, since the search button's condition reads the field's enabled state. With
    // the order number choice, the button needs numeric text; with the other choice, the text is
    // ignored.
    edOrdrenummer->setEnabled(rbOrdrenummer->isChecked());
    btnSok->setEnabled(rbKlikkOgHent->isChecked() ||
                       (edOrdrenummer->isEnabled() && Functions::IsNumeric(edOrdrenummer->text())));
    const bool current = currentOrder() != nullptr;
    for (QPushButton* button : {OKBtn, btnPlukkliste, btnVarsle})
        button->setEnabled(current);
}

void TfrmOpprettBongFraLumoraOrdre::search()
{
    // Old results are removed before the number is checked. If the check or the search then
    // throws, no row is current and the order buttons stay disabled, so the clerk cannot act on an
    // order from the previous search.
    OKBtn->setEnabled(false);
    grdOrdre->setRowCount(0);
    grdLinjer->setRowCount(0);
    lblKunde->clear();
    // Stays empty unless the order number choice is checked, so text left in the field does not
    // affect the other search.
    std::optional<int> number;
    if (rbOrdrenummer->isChecked()) {
        bool ok = false;
        // Being numeric is not enough: 9999999999 fits the field but exceeds the int range, so
        // toInt fails and the clerk gets a message.
        const int typed = edOrdrenummer->text().toInt(&ok);
        if (!ok)
            throw Exception(QStringLiteral("Ordrenummeret %1 er ikke gyldig").arg(edOrdrenummer->text()));
        number = typed;
    }
    rules_.Search(number);
    const QList<CollectOrderRow>& orders = rules_.memOrdreListe();
    grdOrdre->setRowCount(int(orders.size()));
    for (int row = 0; row < orders.size(); ++row) {
        const CollectOrderRow& order = orders.at(row);
        grdOrdre->setItem(row, 0, collectCell(QString::number(order.Or_Id), true));
        grdOrdre->setItem(row, 1, collectCell(QString::number(order.Or_Ku_Id), true));
        grdOrdre->setItem(row, 2, collectCell(order.Ku_Navn));
        grdOrdre->setItem(row, 3, collectCell(order.OrdreSum.toString(QLocale(), 2), true));
    }
    if (!orders.isEmpty())
        grdOrdre->setCurrentCell(0, 0);
    // Selecting the first row already triggers this through the signal. The direct call covers an
    // empty result, where no cell becomes current, and still clears the details.
    orderChanged();
}

// Rebuilds the details from nothing each time, so no line of the previous order can remain.
// Without a current order, the label and the lines stay empty.
void TfrmOpprettBongFraLumoraOrdre::orderChanged()
{
    grdLinjer->setRowCount(0);
    lblKunde->clear();
    const CollectOrderRow* order = currentOrder();
    if (order) {
        // Three lines of text: name, street address, then postcode and place separated by a space.
        lblKunde->setText(QStringList{order->Ku_Navn, order->Ku_Adresse1,
                                      order->Ku_Po_Id + QLatin1Char(' ') + order->Po_Navn}
                              .join(QLatin1Char('\n')));
        const QList<CollectOrderLine> lines = rules_.LinesOf(order->Or_Id);
        grdLinjer->setRowCount(int(lines.size()));
        for (int row = 0; row < lines.size(); ++row) {
            const CollectOrderLine& line = lines.at(row);
            grdLinjer->setItem(row, 0, collectCell(line.Ol_Va_Id));
            grdLinjer->setItem(row, 1, collectCell(line.Ol_Navn));
            grdLinjer->setItem(row, 2, collectCell(line.Ol_Pris.toString(QLocale(), 2), true));
            grdLinjer->setItem(row, 3, collectCell(line.Ol_Bestilt.toString(QLocale(), 2), true));
            grdLinjer->setItem(row, 4, collectCell(line.Ol_Linjesum.toString(QLocale(), 2), true));
        }
    }
    updateButtons();
}

// Copies the current order into the sale through the callbacks, head first and then one call per
// line. accept comes last, so an exception on the way leaves the dialog open with guarded's
// message.
void TfrmOpprettBongFraLumoraOrdre::createSale()
{
    const CollectOrderRow* order = currentOrder();
    if (!order)
        return;
    // Answering no closes the whole dialog as cancelled; it does not return to the list.
    if (!parts_.prompter.confirm(QStringLiteral("Lage ordre"), QStringLiteral("Vil du opprette en bong?"))) {
        reject();
        return;
    }
    // Done before either callback is called, so if this step throws, nothing has been written to
    // the sale.
    ClickAndCollectSale::EnsureCustomer(parts_.shop, order->Or_Ku_Id, order->Ku_Navn);
    setHead_(ClickAndCollectSale::SaleHead(*order));
    for (const CollectOrderLine& line : rules_.LinesOf(order->Or_Id))
        addLine_(ClickAndCollectSale::SaleLine(line));
    accept();
}

void TfrmOpprettBongFraLumoraOrdre::printPickList()
{
    const CollectOrderRow* order = currentOrder();
    if (!order)
        return;
    // The pattern is fixed but the month name follows the default locale: in English, 5 March 2024
    // at 14:07:09 gives "05 Mar 2024 14:07:09".
    const QString date = QLocale().toString(order->Or_Dato, QStringLiteral("dd MMM yyyy hh:mm:ss"));
    parts_.print(rules_.PickList(*order, parts_.IN_NAVN, date,
                                 QDir(parts_.reportFolder).filePath(QStringLiteral("PickList.txt"))));
}

// Lets the clerk edit a proposed text and number, then sends them by calling the address built
// from the configured format. The order itself is not changed here.
void TfrmOpprettBongFraLumoraOrdre::notifyCustomer()
{
    const CollectOrderRow* order = currentOrder();
    if (!order)
        return;
    const QString text = ClickAndCollectSale::DefaultSmsText(order->Or_Id, parts_.IN_NAVN);
    // The template source returns an empty list, so the composer gets no templates from here.
    TfrmNySMSDlg composer(
        parts_.prompter, [](int, const QStringList*) { return QList<SmsTemplate>(); }, this);
    if (parts_.smsSender)
        composer.SetLumoraSMS(parts_.smsSender());
    // The order's mobile number and the default text are only proposals. What is sent is read back
    // from the composer afterwards, and a false result ends here with nothing sent.
    if (!composer.Execute(order->Ku_Mobil.trimmed(), text, -1, nullptr))
        return;
    const QString address = ClickAndCollectSale::SmsAddress(
        parts_.ini.ReadString(QStringLiteral("WebBrowser"), QStringLiteral("CustomSMSUrl"), QString()),
        composer.PhoneNumber(), composer.SmsMessage());
    try {
        // Blocks this method until the answer arrives or the transfer times out, while the nested
        // event loop keeps handling events.
        NotificationAddressCall(collectSmsWaitMs).Get(address);
    } catch (const Exception& error) {
        // Caught here and not left to guarded, so that a failed sending shows as a warning with
        // the reason in parentheses. Exceptions of other types still go on to guarded.
        parts_.prompter.showMessage(QStringLiteral("Kunne ikke sende SMS.") + QLatin1Char('\r') +
                                        QLatin1Char('(') + error.message() + QLatin1Char(')') +
                                        QLatin1Char('\r'),
                                    TMsgDlgType::mtWarning);
        return;
    }
    parts_.prompter.showMessage(QStringLiteral("Fullført sending av SMS"), TMsgDlgType::mtInformation);
}

#include "moc_OpprettBongFraLumoraOrdre.cpp"
