/*
 * Leads the clerk through address, shipping option, drop point and summary on the pages of one
 * stacked widget. next and back decide the path, showStep switches the page, and updateButtons
 * enables the forward button when the current step has what the next one needs. The table rows
 * double as indexes into the option list of booking_ and into shownDropPoints_, so a grid and its
 * list must be filled together. Button presses and look-ups run through guarded, which shows
 * errors and then refreshes the buttons. The getters read the widgets directly and so still answer
 * after Execute has returned.
 */
#include "orders/LeveringApiDlg.h"

#include "frame/Exception.h"
#include "frame/Prompter.h"
#include "frame/ui/TastaturFull.h"
#include "sales/ReceiptTables.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The date field's lowest date stands for no agreed date.
const QDate noAgreedDeliveryDate(2000, 1, 1);

// The table starts without rows and is filled by loadOptions or showDropPoints. Selection is one
// whole row and cells can't be edited, so currentRow alone tells what the clerk chose.
QTableWidget* deliveryGrid(QWidget* parent, const char* name, const QStringList& columns)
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

// The item has no parent here; the table takes ownership when the caller passes it to setItem.
QTableWidgetItem* deliveryCell(const QString& text,
                               Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(alignment);
    return item;
}

} // namespace

// A maxLength of 0 or less sets no limit of its own and leaves the default of QLineEdit;
// edPoststed is made that way.
QLineEdit* TfrmLeveringApiDlg::field(QWidget* parent, const char* name, int maxLength)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    return edit;
}

// booking_ is built from parts_, not from the parameter, which has already been moved from. This
// works because the class declares parts_ before booking_; swapping the two members would hand the
// booking uninitialised settings.
TfrmLeveringApiDlg::TfrmLeveringApiDlg(LeveringApiDlgParts parts, QWidget* parent)
    : TfrmGeneric(parent)
    , parts_(std::move(parts))
    , booking_(parts_.api, parts_.posInternalCustomerId)
{
    setObjectName(QStringLiteral("frmLeveringApiDlg"));
    setWindowTitle(QStringLiteral("Leveringsdetaljer"));
    resize(820, 640);
    auto* layout = new QVBoxLayout(this);
    pcSteps = new QStackedWidget(this);
    pcSteps->setObjectName(QStringLiteral("pcSteps"));
    layout->addWidget(pcSteps, 1);

    // The four pages must be added in the order of the Step enum, because showStep passes the enum
    // value straight to setCurrentIndex. A new page needs its enum value at the same position.
    auto* addressPage = new QWidget(pcSteps);
    auto* form = new QFormLayout(addressPage);
    edNavn = field(addressPage, "edNavn", 50);
    edAdresse1 = field(addressPage, "edAdresse1", 50);
    edAdresse2 = field(addressPage, "edAdresse2", 50);
    edPostnr = field(addressPage, "edPostnr", 15);
    edPoststed = field(addressPage, "edPoststed", 0);
    edLand = field(addressPage, "edLand", 15);
    // The country has no row in the form, so it is hidden to keep it from showing loose on the
    // page. Its text still counts: Address, CountryCode and the post place look-up all read it.
    edLand->hide();
    edMobil = field(addressPage, "edMobil", 50);
    edEpost = field(addressPage, "edEpost", 50);
    form->addRow(QStringLiteral("Navn:"), edNavn);
    form->addRow(QStringLiteral("Adresse:"), edAdresse1);
    form->addRow(QString(), edAdresse2);
    form->addRow(QStringLiteral("Postnr.:"), edPostnr);
    form->addRow(QStringLiteral("Poststed:"), edPoststed);
    form->addRow(QStringLiteral("Mobil:"), edMobil);
    form->addRow(QStringLiteral("E-post:"), edEpost);
    auto* dateRow = new QHBoxLayout;
    deLeveringsdato = new QDateEdit(addressPage);
    deLeveringsdato->setObjectName(QStringLiteral("deLeveringsdato"));
    deLeveringsdato->setCalendarPopup(true);
    deLeveringsdato->calendarWidget()->setVerticalHeaderFormat(QCalendarWidget::ISOWeekNumbers);
    // A date edit shows its special value text when the date equals the minimum. The minimum, the
    // initial date and the date set by btnTomDato must therefore be the same constant, or an unset
    // date would appear as 1 January 2000 instead of a blank.
    deLeveringsdato->setMinimumDate(noAgreedDeliveryDate);
    deLeveringsdato->setSpecialValueText(QStringLiteral(" "));
    deLeveringsdato->setDate(noAgreedDeliveryDate);
    btnIdag = new QPushButton(QStringLiteral("I dag"), addressPage);
    btnIdag->setObjectName(QStringLiteral("btnIdag"));
    btnTomDato = new QPushButton(QStringLiteral("Tøm"), addressPage);
    btnTomDato->setObjectName(QStringLiteral("btnTomDato"));
    dateRow->addWidget(deLeveringsdato, 1);
    dateRow->addWidget(btnIdag);
    dateRow->addWidget(btnTomDato);
    form->addRow(QStringLiteral("Avtalt leveringsdato:"), dateRow);
    memInterninfo = new QPlainTextEdit(addressPage);
    memInterninfo->setObjectName(QStringLiteral("memInterninfo"));
    memInterninfo->setMaximumHeight(80);
    form->addRow(QStringLiteral("Interninformasjon:"), memInterninfo);
    pcSteps->addWidget(addressPage);

    auto* optionPage = new QWidget(pcSteps);
    auto* optionLayout = new QVBoxLayout(optionPage);
    optionLayout->addWidget(new QLabel(QStringLiteral("Velg ønsket levering"), optionPage));
    grdShippingOption =
        deliveryGrid(optionPage, "grdShippingOption", {QStringLiteral("Levering"), QStringLiteral("Pris")});
    optionLayout->addWidget(grdShippingOption);
    pcSteps->addWidget(optionPage);

    auto* dropPointPage = new QWidget(pcSteps);
    auto* dropPointLayout = new QVBoxLayout(dropPointPage);
    dropPointLayout->addWidget(new QLabel(QStringLiteral("Velg utleveringssted"), dropPointPage));
    grdUtleveringssted = deliveryGrid(dropPointPage, "grdUtleveringssted",
                                      {QStringLiteral("Utleveringssted"), QStringLiteral("Avd. nr.")});
    dropPointLayout->addWidget(grdUtleveringssted);
    pcSteps->addWidget(dropPointPage);

    auto* summaryPage = new QWidget(pcSteps);
    auto* summaryLayout = new QVBoxLayout(summaryPage);
    summaryLayout->addWidget(new QLabel(
        QStringLiteral("Oppsummering av valgt levering nedenfor. Trykk OK for å gå videre."), summaryPage));
    lblOppsummering = new QLabel(summaryPage);
    lblOppsummering->setObjectName(QStringLiteral("lblOppsummering"));
    lblOppsummering->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    summaryLayout->addWidget(lblOppsummering, 1);
    pcSteps->addWidget(summaryPage);

    fraTastaturFull = new TfraTastaturFull(this);
    fraTastaturFull->setObjectName(QStringLiteral("fraTastaturFull"));
    fraTastaturFull->hide();
    layout->addWidget(fraTastaturFull);

    auto* buttons = new QHBoxLayout;
    // Each button joins the row as it is created, so the order of the calls is the order on
    // screen, and the stretch added between them pushes the later three to the right.
    const auto button = [this, buttons](const char* name, const QString& caption) {
        auto* pushButton = new QPushButton(caption, this);
        pushButton->setObjectName(QString::fromLatin1(name));
        pushButton->setMinimumHeight(50);
        buttons->addWidget(pushButton);
        return pushButton;
    };
    btnHjelp = button("btnHjelp", QStringLiteral("Hjelp"));
    buttons->addStretch();
    btnTilbake = button("btnTilbake", QStringLiteral("Tilbake"));
    btnNeste = button("btnNeste", QStringLiteral("Neste"));
    btnAvbryt = button("btnAvbryt", QStringLiteral("Avbryt"));
    layout->addLayout(buttons);

    // The filter lets eventFilter follow the focus for the keyboard, and each edit rechecks
    // whether the address is complete. edLand is left out, as a hidden field takes no focus.
    for (QLineEdit* edit : {edNavn, edAdresse1, edAdresse2, edPostnr, edPoststed, edMobil, edEpost}) {
        edit->installEventFilter(this);
        connect(edit, &QLineEdit::textChanged, this, [this] { updateButtons(); });
    }
    memInterninfo->installEventFilter(this);
    // Runs on each change of the text, also while the clerk is still typing, so lookUpPostCity
    // must cope with partial post codes.
    connect(edPostnr, &QLineEdit::textChanged, this, [this] { guarded([this] { lookUpPostCity(); }); });
    connect(edLand, &QLineEdit::textChanged, this, [this] { guarded([this] { lookUpPostCity(); }); });
    connect(btnIdag, &QPushButton::clicked, this, [this] { deLeveringsdato->setDate(QDate::currentDate()); });
    connect(btnTomDato, &QPushButton::clicked, this,
            [this] { deLeveringsdato->setDate(noAgreedDeliveryDate); });
    connect(grdShippingOption, &QTableWidget::currentCellChanged, this, [this] { updateButtons(); });
    connect(grdUtleveringssted, &QTableWidget::currentCellChanged, this, [this] { updateButtons(); });
    connect(btnNeste, &QPushButton::clicked, this, [this] { guarded([this] { next(); }); });
    connect(btnTilbake, &QPushButton::clicked, this, [this] { guarded([this] { back(); }); });
    connect(btnAvbryt, &QPushButton::clicked, this, &QDialog::reject);
    FormCreate();
    showStep(AddressStep);
}

TfrmLeveringApiDlg::~TfrmLeveringApiDlg() = default;

// Keeps a pointer to the sale because loadOptions needs it later, from within the modal loop. The
// sale must therefore live at least until exec returns.
bool TfrmLeveringApiDlg::Execute(ReceiptTables& sale)
{
    sale_ = &sale;
    const DeliveryAddress address = DeliveryBooking::FromSale(sale, parts_.shop);
    {
        // The sale's own address needs no look-up of its post place.
        const QSignalBlocker postCode(edPostnr);
        // Both blockers last until the end of this block. They silence the fields' other
        // connections too, so the button state is not refreshed by setting the post code.
        const QSignalBlocker country(edLand);
        edNavn->setText(address.Name);
        edAdresse1->setText(address.Address1);
        edAdresse2->setText(address.Address2);
        edPostnr->setText(address.PostCode);
        edPoststed->setText(address.City);
        edMobil->setText(address.Mobile);
        edEpost->setText(address.EMail);
        memInterninfo->setPlainText(address.InternalInfo);
    }
    // Must follow the filling: it returns a dialog used before to its first page and rechecks the
    // address, including the fields whose signals were blocked.
    showStep(AddressStep);
    return exec() == QDialog::Accepted;
}

// Built anew from the fields on each call, so it reflects what the clerk has typed so far.
// updateButtons, loadOptions and the summary all use it.
DeliveryAddress TfrmLeveringApiDlg::Address() const
{
    DeliveryAddress address;
    address.Name = edNavn->text();
    address.Address1 = edAdresse1->text();
    address.Address2 = edAdresse2->text();
    address.PostCode = edPostnr->text();
    address.City = edPoststed->text();
    address.Country = edLand->text();
    address.Mobile = edMobil->text();
    address.EMail = edEpost->text();
    // The blank date must not leave the dialog as a real one: with 1 January 2000 in the field
    // DeliveryDate stays unset, while 2 January 2000 would be passed on.
    if (deLeveringsdato->date() != noAgreedDeliveryDate)
        address.DeliveryDate = deLeveringsdato->date();
    address.InternalInfo = memInterninfo->toPlainText();
    return address;
}

QString TfrmLeveringApiDlg::CountryCode() const
{
    return DeliveryBooking::CountryCode(edLand->text());
}

// The pointer refers into the list held by booking_, so fetch it again after the options have been
// reloaded instead of keeping it. Without a current row the table reports -1, which gives null.
const ShippingOptionRow* TfrmLeveringApiDlg::CurrentOption() const
{
    const int row = grdShippingOption->currentRow();
    const QList<ShippingOptionRow>& options = booking_.memShippingOption();
    return row >= 0 && row < options.size() ? &options.at(row) : nullptr;
}

// The option is checked first because the grid can still hold the points of an option chosen
// earlier. If the clerk goes back from the drop points of one option and picks another without
// them, the grid still has a current row, but the answer must be null.
const DropPointRow* TfrmLeveringApiDlg::CurrentDropPoint() const
{
    const ShippingOptionRow* option = CurrentOption();
    const int row = grdUtleveringssted->currentRow();
    if (!option || !option->SupportsDropPoint || row < 0 || row >= shownDropPoints_.size())
        return nullptr;
    return &shownDropPoints_.at(row);
}

QString TfrmLeveringApiDlg::ShippingId() const
{
    const ShippingOptionRow* option = CurrentOption();
    return option ? option->Id : QString();
}

QString TfrmLeveringApiDlg::DeliveryPointId() const
{
    const DropPointRow* point = CurrentDropPoint();
    return point ? point->Id : QString();
}

// Without a current option there is nothing to print and the list is empty; a null drop point is
// passed on for options that have none.
QStringList TfrmLeveringApiDlg::ReceiptPrintLines() const
{
    const ShippingOptionRow* option = CurrentOption();
    return option ? DeliveryBooking::ReceiptPrintLines(Address(), *option, CurrentDropPoint())
                  : QStringList();
}

// Focusing the first field here also brings up the keyboard, since the focus change passes through
// eventFilter.
void TfrmLeveringApiDlg::showEvent(QShowEvent* event)
{
    TfrmGeneric::showEvent(event);
    if (pcSteps->currentIndex() == AddressStep)
        edNavn->setFocus();
}

// Observes focus changes and passes the event on, so the fields behave as usual. Moving from one
// field to another gives a FocusOut and then a FocusIn, so the keyboard is detached for a moment
// and then attached to the new field.
bool TfrmLeveringApiDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn)
        showKeyboard(qobject_cast<QWidget*>(watched));
    else if (event->type() == QEvent::FocusOut)
        showKeyboard(nullptr);
    return TfrmGeneric::eventFilter(watched, event);
}

// The keyboard is initialised when a field first gets the focus. An error is shown by guarded and
// not passed on, which is why Initialized is asked again before the keyboard is made visible. A
// null field detaches and hides it.
void TfrmLeveringApiDlg::showKeyboard(QWidget* field)
{
    if (field && !fraTastaturFull->Initialized())
        guarded([this] { fraTastaturFull->Initialize(); });
    fraTastaturFull->SetEditControl(field);
    fraTastaturFull->setVisible(field && pcSteps->currentIndex() == AddressStep &&
                                fraTastaturFull->Initialized());
}

// EAbort ends the action silently, and its clause has to stand first because clauses are tried in
// order. Other errors are shown, with the application's own message text where there is one. The
// buttons are refreshed after success and failure alike, so an action that stopped halfway can't
// leave them in an old state.
void TfrmLeveringApiDlg::guarded(const std::function<void()>& action)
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

// A look-up without a result leaves the post place as it stands, so a place typed by hand is not
// wiped out.
void TfrmLeveringApiDlg::lookUpPostCity()
{
    if (edPostnr->text().isEmpty())
        return;
    if (const std::optional<QString> city = booking_.PostCity(edPostnr->text(), edLand->text()))
        edPoststed->setText(*city);
}

// The one place that changes the page, so that the back button, the caption of the forward button
// and the keyboard follow the step. The buttons are checked last, since updateButtons reads the
// current page.
void TfrmLeveringApiDlg::showStep(Step step)
{
    pcSteps->setCurrentIndex(step);
    btnTilbake->setVisible(step != AddressStep);
    btnNeste->setText(step == SummaryStep ? QStringLiteral("OK") : QStringLiteral("Neste"));
    if (step != AddressStep)
        fraTastaturFull->hide();
    updateButtons();
}

// next dereferences the current option without a check of its own and relies on the forward button
// being disabled here while there is none. A change to these conditions has to be matched there.
void TfrmLeveringApiDlg::updateButtons()
{
    switch (pcSteps->currentIndex()) {
    case AddressStep:
        btnNeste->setEnabled(DeliveryBooking::AddressComplete(Address()));
        break;
    case OptionStep:
        btnNeste->setEnabled(CurrentOption() != nullptr);
        break;
    case DropPointStep:
        btnNeste->setEnabled(CurrentDropPoint() != nullptr);
        break;
    default:
        btnNeste->setEnabled(true);
    }
}

void TfrmLeveringApiDlg::next()
{
    switch (pcSteps->currentIndex()) {
    case AddressStep:
        // The page changes before the load. If the load raises, the clerk is left on the option
        // step with the error shown, and can go back to correct the address.
        showStep(OptionStep);
        loadOptions();
        break;
    case OptionStep:
        if (CurrentOption()->SupportsDropPoint) {
            // Here the points are fetched before the page changes, so an error leaves the clerk on
            // the option step, and showStep already finds the first point selected when it checks
            // the buttons.
            showDropPoints();
            showStep(DropPointStep);
        } else {
            lblOppsummering->setText(
                DeliveryBooking::Summary(Address(), *CurrentOption(), nullptr).join('\n'));
            showStep(SummaryStep);
        }
        break;
    case DropPointStep:
        lblOppsummering->setText(
            DeliveryBooking::Summary(Address(), *CurrentOption(), CurrentDropPoint()).join('\n'));
        showStep(SummaryStep);
        break;
    default:
        // Cleared first, so that a shop found in an earlier run does not survive a choice of
        // ordinary delivery. If the look-up of the shop raises, accept is not reached and the
        // dialog stays open on the summary.
        shopId_.Clear();
        if (CurrentOption()->IsShopDelivery && CurrentDropPoint())
            shopId_ = booking_.ShopId(*CurrentDropPoint());
        accept();
    }
}

// Retraces the path next took: from the summary of an option with drop points it goes to the drop
// points, then the options, then the address; without drop points that step is skipped. Going
// forward from the address again reloads the options.
void TfrmLeveringApiDlg::back()
{
    switch (pcSteps->currentIndex()) {
    case SummaryStep:
        showStep(CurrentOption() && CurrentOption()->SupportsDropPoint ? DropPointStep : OptionStep);
        break;
    case DropPointStep:
        showStep(OptionStep);
        break;
    case OptionStep:
        showStep(AddressStep);
        edNavn->setFocus();
        break;
    default:
        break;
    }
}

// The grids and the list of points are emptied before the request, so that options priced for an
// earlier address can't be chosen while the new ones are missing.
void TfrmLeveringApiDlg::loadOptions()
{
    grdShippingOption->setRowCount(0);
    grdUtleveringssted->setRowCount(0);
    shownDropPoints_.clear();
    // A failed load leaves both lists empty and the step without a way forward.
    booking_.LoadShippingOptions(Address(), *sale_);
    const QList<ShippingOptionRow>& options = booking_.memShippingOption();
    grdShippingOption->setRowCount(int(options.size()));
    for (int row = 0; row < options.size(); ++row) {
        grdShippingOption->setItem(row, 0, deliveryCell(options.at(row).Name));
        grdShippingOption->setItem(
            row, 1,
            deliveryCell(options.at(row).Price.toString(QLocale(), 2), Qt::AlignRight | Qt::AlignVCenter));
    }
    // Choosing the first row fires currentCellChanged, which enables the forward button. With no
    // options there is no current row and the button stays disabled.
    if (!options.isEmpty())
        grdShippingOption->setCurrentCell(0, 0);
    grdShippingOption->setFocus();
}

// Needs a current option. Row n of the grid is entry n of shownDropPoints_, which CurrentDropPoint
// depends on, so the grid must not be sorted or filtered on its own.
void TfrmLeveringApiDlg::showDropPoints()
{
    const ShippingOptionRow* option = CurrentOption();
    shownDropPoints_ = booking_.DropPointsOf(option->Id);
    grdUtleveringssted->setRowCount(int(shownDropPoints_.size()));
    for (int row = 0; row < shownDropPoints_.size(); ++row) {
        grdUtleveringssted->setItem(row, 0, deliveryCell(shownDropPoints_.at(row).Navn));
        grdUtleveringssted->setItem(row, 1, deliveryCell(shownDropPoints_.at(row).DepartmentId));
    }
    // The department number is shown just for deliveries to a shop. The column is hidden rather
    // than removed, so its index stays valid for the next option.
    grdUtleveringssted->setColumnHidden(1, !option->IsShopDelivery);
    if (!shownDropPoints_.isEmpty())
        grdUtleveringssted->setCurrentCell(0, 0);
    grdUtleveringssted->setFocus();
}

#include "moc_LeveringApiDlg.cpp"
