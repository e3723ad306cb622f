/*
 * Lets the clerk find a customer, through the API when it is available and otherwise in a database
 * on a worker thread, and leaves the chosen id in SelectedCustomerID. Both ways store their result
 * in columns_ and rows_, from which showRows fills the grid; grid row n is rows_[n]. One button
 * both searches and chooses, told apart by its text: an edit or a change of mode sets it back to
 * "SØK", a result with rows sets it to "OK". Choosing refreshes the credit, checks the status,
 * copies the customer to the shop and then accepts.
 */
#include "customers/KundeSok.h"

#include "customers/CustomerLoyalty.h"
#include "customers/CustomerSearchApi.h"
#include "customers/GridNavigation.h"
#include "customers/KundeSokThread.h"
#include "customers/LojaleKunderDlg.h"
#include "customers/NyKunde.h"
#include "customers/OculosSettings.h"
#include "frame/config/IniAccess.h"
#include "frame/data/CustomerFromLumora.h"
#include "frame/db/Connection.h"
#include "frame/db/DataLink.h"
#include "frame/Exception.h"
#include "frame/Prompter.h"
#include "frame/ui/DialogFunctions.h"
#include "frame/ui/ScopedWindow.h"
#include "frame/ui/Tastatur.h"
#include "frame/ui/TastaturFull.h"
#include "frame/ui/TouchControls.h"

#include <algorithm>
#include <QApplication>
#include <QCheckBox>
#include <QEventLoop>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

using CustomerSearchText::Mode;

// OKBtnClick compares the button's text with this to tell a search from a choice, so the caption
// is state and not just a label.
const QString SearchCaption = QStringLiteral("SØK");
constexpr int EmptyBlinkMs = 500;

// The grid's columns and the result columns they show; the first is always there.
struct KundeSokColumn
{
    const char* caption;
    const char* field;
};
// The order matters: showRows keeps the first two columns visible whatever the result holds and
// hides the others when their field is missing. It also compares with "ku_saldo" in exactly this
// spelling to format the balance.
constexpr KundeSokColumn kundeSokColumns[] = {{"Kundenr.", "KU_ID"},
                                              {"Navn", "KU_NAVN"},
                                              {"Status", "ku_status"},
                                              {"Saldo", "ku_saldo"},
                                              {"", "ku_preview"}};

// The API rows say "Ku_Id" where the grid asks for "KU_ID", and QVariantMap's own lookup heeds
// case, so the keys are walked. A missing column gives an invalid QVariant.
QVariant valueIn(const QVariantMap& row, const QString& column)
{
    for (auto it = row.cbegin(); it != row.cend(); ++it)
        if (it.key().compare(column, Qt::CaseInsensitive) == 0)
            return it.value();
    return {};
}

// Gives the key as the row spells it, so that an insert replaces the value. Inserting "ku_saldo"
// beside "Ku_Saldo" would leave two entries, and valueIn would find the old one first, as capitals
// sort before small letters.
QString keyIn(const QVariantMap& row, const QString& column)
{
    for (auto it = row.cbegin(); it != row.cend(); ++it)
        if (it.key().compare(column, Qt::CaseInsensitive) == 0)
            return it.key();
    return column;
}

// Copies the values out of the result, so the rows outlive the query that made them. Of two
// columns with the same name, the later value is kept.
QList<QVariantMap> rowsOf(const db::Rows& rows)
{
    QList<QVariantMap> result;
    for (int r = 0; r < rows.size(); ++r) {
        QVariantMap row;
        for (int c = 0; c < rows.columns().size(); ++c)
            row.insert(rows.columns().at(c), rows.value(r, c));
        result.append(row);
    }
    return result;
}

// Waits without freezing the window; the clerk's clicks and other events are handled meanwhile, so
// state can change before it returns.
void waitWithEvents(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

TfrmKundeSok::TfrmKundeSok(KundeSokServices services, QWidget* parent)
    : TfrmGeneric(parent)
    , s_(std::move(services))
    , fCustomerAliasTypeIdOnReceipt(
          s_.ini.ReadInteger(QStringLiteral("General"), QStringLiteral("CustomerAliasTypeIdOnReceipt"), -1))
{
    setObjectName(QStringLiteral("frmKundeSok"));
    setWindowTitle(QStringLiteral("Søk etter kunde"));
    meSearchString = new QLineEdit(this);
    meSearchString->setObjectName(QStringLiteral("meSearchString"));
    cbBegynneMed = new QCheckBox(QStringLiteral("Må begynne med"), this);
    cbBegynneMed->setObjectName(QStringLiteral("cbBegynneMed"));
    cbBegynneMed->setChecked(true);
    // Holds the addresses of the button members, so the loop below can create each button and
    // store it in its member.
    const std::pair<QRadioButton**, std::pair<const char*, const char*>> modes[] = {
        {&rbFindByName, {"Navn", "rbFindByName"}},
        {&rbFindByCustomerNo, {"Kundenr", "rbFindByCustomerNo"}},
        {&rbFindByMobileNo, {"Mobil", "rbFindByMobileNo"}},
        {&rbFindByEmail, {"E-post", "rbFindByEmail"}},
        {&rbFindByDiscountCardId, {"Medlemsnr", "rbFindByDiscountCardId"}}};
    auto* modeRow = new QHBoxLayout;
    for (const auto& [button, texts] : modes) {
        *button = new QRadioButton(QString::fromUtf8(texts.first), this);
        (*button)->setObjectName(QString::fromLatin1(texts.second));
        (*button)->setVisible(false);
        // clicked comes from the clerk and not from setChecked, so meSearchStringChange can switch
        // the mode without calling this slot through the signal.
        connect(*button, &QRadioButton::clicked, this, &TfrmKundeSok::rbFindByNameClick);
        modeRow->addWidget(*button);
    }
    rbFindByName->setChecked(true);
    modeRow->addStretch();

    viewKunde = new QTableWidget(0, int(std::size(kundeSokColumns)), this);
    viewKunde->setObjectName(QStringLiteral("viewKunde"));
    QStringList captions;
    for (const KundeSokColumn& column : kundeSokColumns)
        captions.append(QString::fromUtf8(column.caption));
    viewKunde->setHorizontalHeaderLabels(captions);
    viewKunde->horizontalHeader()->setStretchLastSection(true);
    viewKunde->verticalHeader()->hide();
    // GridNavigation reads this height to work out how many rows make a page.
    viewKunde->verticalHeader()->setDefaultSectionSize(TouchControls::ButtonHeight - 16);
    viewKunde->setSelectionBehavior(QAbstractItemView::SelectRows);
    viewKunde->setSelectionMode(QAbstractItemView::SingleSelection);
    viewKunde->setEditTriggers(QAbstractItemView::NoEditTriggers);
    navigation_ = new GridNavigation(viewKunde, this);

    lblSearching = new QLabel(QStringLiteral("Søker..."), this);
    lblSearching->setObjectName(QStringLiteral("lblSearching"));
    lblSearching->setVisible(false);

    OKBtn = TouchControls::button(SearchCaption, QStringLiteral("OKBtn"), this);
    OKBtn->setDefault(true);
    OKBtn->setEnabled(false);
    CancelBtn = TouchControls::button(QStringLiteral("Avbryt"), QStringLiteral("CancelBtn"), this);
    btnCashCustomer =
        TouchControls::button(QStringLiteral("Kontant"), QStringLiteral("btnCashCustomer"), this);
    btnCustomerNameOnly =
        TouchControls::button(QStringLiteral("Kun navn"), QStringLiteral("btnCustomerNameOnly"), this);
    btnHelp = TouchControls::button(QStringLiteral("Hjelp"), QStringLiteral("btnHelp"), this);
    btnNewCustomer = TouchControls::button(QStringLiteral("Registrere ny kunde..."),
                                           QStringLiteral("btnNewCustomer"), this);
    btnGetAndSetBalance =
        TouchControls::button(QStringLiteral("Saldo..."), QStringLiteral("btnGetAndSetBalance"), this);
    btnLojaleKunder =
        TouchControls::button(QStringLiteral("Vis info..."), QStringLiteral("btnLojaleKunder"), this);
    btnOculos = TouchControls::button(QStringLiteral("Fordel..."), QStringLiteral("btnOculos"), this);

    // Both keyboards type into the search field; the keypad serves the number modes of the API.
    fraTastaturFull1 = new TfraTastaturFull(this);
    fraTastaturFull1->setObjectName(QStringLiteral("fraTastaturFull1"));
    fraTastaturFull1->Initialize();
    fraTastaturFull1->SetEditControl(meSearchString);
    fraTastatur1 = new TfraTastatur(this);
    fraTastatur1->setObjectName(QStringLiteral("fraTastatur1"));
    fraTastatur1->Initialize();
    fraTastatur1->SetEditControl(meSearchString);
    fraTastatur1->btnAntall->hide();
    if (auto* clear = fraTastatur1->findChild<QPushButton*>(QStringLiteral("btnClear")))
        clear->hide();
    fraTastatur1->hide();

    // registerNewCustomer dereferences s_.newCustomer, so the button must stay hidden when that
    // service is missing, whatever the setting says.
    btnNewCustomer->setVisible(
        s_.newCustomer &&
        s_.ini.ReadBool(QStringLiteral("General"), QStringLiteral("EnableCustomerCreation"), false));
    btnCustomerNameOnly->setVisible(
        s_.ini.ReadBool(QStringLiteral("General"), QStringLiteral("EnableCustomerNameOnly"), false));
    btnLojaleKunder->setVisible(s_.loyalty.Enabled());
    showCouponClubButton();
    // Decides just what is visible from the start; the searches ask apiMode() again when they run.
    const bool api = apiMode();
    for (QRadioButton* button :
         {rbFindByName, rbFindByCustomerNo, rbFindByMobileNo, rbFindByEmail, rbFindByDiscountCardId})
        button->setVisible(api);
    btnGetAndSetBalance->setVisible(api);
    btnGetAndSetBalance->setEnabled(false);

    connect(meSearchString, &QLineEdit::textChanged, this, &TfrmKundeSok::meSearchStringChange);
    connect(meSearchString, &QLineEdit::returnPressed, this, [this] {
        if (OKBtn->isEnabled())
            OKBtnClick();
    });
    // Another match rule makes the shown result out of date, so this takes the same path as an
    // edit of the text.
    connect(cbBegynneMed, &QCheckBox::clicked, this, &TfrmKundeSok::meSearchStringChange);
    connect(OKBtn, &QPushButton::clicked, this, &TfrmKundeSok::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnCashCustomer, &QPushButton::clicked, this, [this] {
        // The same id as chooseNameOnly uses, where ManuallyCustomerName is filled as well.
        // Nothing is looked up or copied to the shop on this path.
        SelectedCustomerID = 1;
        accept();
    });
    connect(btnCustomerNameOnly, &QPushButton::clicked, this, &TfrmKundeSok::chooseNameOnly);
    connect(btnNewCustomer, &QPushButton::clicked, this, &TfrmKundeSok::registerNewCustomer);
    connect(btnHelp, &QPushButton::clicked, this, [this] {
        Functions::ShowHelp(QStringLiteral("TfrmKundeSok"));
        meSearchString->setFocus();
        meSearchString->selectAll();
    });
    connect(btnGetAndSetBalance, &QPushButton::clicked, this, [this] {
        try {
            fetchCredit();
        } catch (const std::exception& e) {
            s_.prompter.showMessage(QString::fromUtf8(e.what()), TMsgDlgType::mtError);
        }
    });
    connect(btnLojaleKunder, &QPushButton::clicked, this, [this] {
        // Before the first search there are no columns, and a click does nothing.
        if (hasColumn(QStringLiteral("Ku_Telefon")))
            s_.loyalty.ShowMemberInfo(focusedValue(QStringLiteral("Ku_Telefon")).toString());
    });
    connect(btnOculos, &QPushButton::clicked, this, &TfrmKundeSok::btnOculosClick);
    // The signal's first argument is the new row, -1 when no cell is current any more.
    connect(viewKunde, &QTableWidget::currentCellChanged, this,
            [this](int row) { btnGetAndSetBalance->setEnabled(row >= 0); });

    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(meSearchString, 1);
    searchRow->addWidget(cbBegynneMed);
    searchRow->addWidget(lblSearching);
    auto* moves = new QVBoxLayout;
    for (QPushButton* button :
         {navigation_->btnUp, navigation_->btnPageUp, navigation_->btnPageDown, navigation_->btnDown})
        moves->addWidget(button);
    moves->addStretch();
    moves->addWidget(btnGetAndSetBalance);
    moves->addWidget(btnLojaleKunder);
    moves->addWidget(btnOculos);
    auto* middle = new QHBoxLayout;
    middle->addWidget(viewKunde, 1);
    middle->addLayout(moves);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnHelp);
    buttons->addWidget(btnNewCustomer);
    buttons->addStretch();
    buttons->addWidget(btnCustomerNameOnly);
    buttons->addWidget(btnCashCustomer);
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto* keys = new QHBoxLayout;
    keys->addStretch();
    keys->addWidget(fraTastaturFull1);
    keys->addWidget(fraTastatur1);
    keys->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(searchRow);
    layout->addLayout(modeRow);
    layout->addLayout(middle, 1);
    layout->addLayout(keys);
    layout->addLayout(buttons);
    resize(1000, 760);
}

TfrmKundeSok::~TfrmKundeSok() = default;

// Asked anew on each call, as the service may be absent altogether or report itself unavailable.
bool TfrmKundeSok::apiMode() const
{
    return s_.api && s_.api->Available();
}

// Name is the fallback, which matches the button checked in the constructor.
Mode TfrmKundeSok::selectedMode() const
{
    if (rbFindByCustomerNo->isChecked())
        return Mode::CustomerNo;
    if (rbFindByMobileNo->isChecked())
        return Mode::Mobile;
    if (rbFindByEmail->isChecked())
        return Mode::Email;
    if (rbFindByDiscountCardId->isChecked())
        return Mode::DiscountCardId;
    return Mode::Name;
}

void TfrmKundeSok::FindByDiscountCardId(const QString& id)
{
    if (id.isEmpty())
        return;
    // The text goes in first: its change signal runs meSearchStringChange, which picks a mode from
    // the text in API mode. Checked before that, the card mode would be overwritten.
    meSearchString->setText(id);
    rbFindByDiscountCardId->setChecked(true);
    search();
}

// In API mode each edit picks the mode from the text again, so a mode the clerk chose by hand
// lasts until the next edit. The card number mode is not among the cases and comes from its button
// or FindByDiscountCardId.
void TfrmKundeSok::meSearchStringChange()
{
    if (apiMode()) {
        switch (CustomerSearchText::ModeFor(meSearchString->text())) {
        case Mode::Email:
            rbFindByEmail->setChecked(true);
            break;
        case Mode::Mobile:
            rbFindByMobileNo->setChecked(true);
            break;
        case Mode::CustomerNo:
            rbFindByCustomerNo->setChecked(true);
            break;
        default:
            rbFindByName->setChecked(true);
        }
    }
    rbFindByNameClick();
}

// Runs after each change of text or mode. The rows stay in the grid, but the button searches
// again, so an old result cannot be chosen with it under a new text.
void TfrmKundeSok::rbFindByNameClick()
{
    if (apiMode()) {
        // Customer and mobile numbers get the keypad, the other modes the full keyboard; the
        // "begins with" box is open for names alone.
        const bool number = rbFindByCustomerNo->isChecked() || rbFindByMobileNo->isChecked();
        fraTastatur1->setVisible(number);
        fraTastaturFull1->setVisible(!number);
        cbBegynneMed->setEnabled(rbFindByName->isChecked());
    }
    OKBtn->setText(SearchCaption);
    OKBtn->setEnabled(!meSearchString->text().trimmed().isEmpty());
    meSearchString->setFocus();
}

void TfrmKundeSok::OKBtnClick()
{
    // Turned off first, since events are handled during an empty result's blink and a second press
    // would start the work again. showRows sets the button anew from the result.
    OKBtn->setEnabled(false);
    if (OKBtn->text() == SearchCaption) {
        search();
        return;
    }
    try {
        // EAbort ends the choice without a message; other errors are shown, and the window stays
        // open in both cases.
        chooseFocusedRow();
    } catch (const EAbort&) {
    } catch (const std::exception& e) {
        s_.prompter.showMessage(QString::fromUtf8(e.what()), TMsgDlgType::mtError);
    }
}

void TfrmKundeSok::search()
{
    const QString text = meSearchString->text();
    // Counts the text as typed, spaces included: "ab" asks first, while three spaces pass here and
    // stop at the blank check below.
    if (text.size() < 3 &&
        !s_.prompter.confirm(
            QStringLiteral("Kundesøk"),
            QStringLiteral("Det kan ta lang tid å søke på bare %1 tegn. Vil du likevel fortsette ?")
                .arg(text.size())))
        return;
    if (text.trimmed().isEmpty())
        return;
    if (apiMode())
        searchApi();
    else
        searchDatabase();
}

void TfrmKundeSok::searchApi()
{
    // The request is built before anything visible changes, so a text that cannot be turned into
    // one gives a message and leaves the earlier result standing.
    IapiCustomerQueryRequest request;
    try {
        request = CustomerSearchText::ApiRequest(selectedMode(), meSearchString->text(),
                                                 fCustomerAliasTypeIdOnReceipt);
    } catch (const std::exception& e) {
        s_.prompter.showMessage(QString::fromUtf8(e.what()), TMsgDlgType::mtError);
        return;
    }
    lblSearching->setVisible(true);
    QString error;
    QList<QVariantMap> rows;
    bool replied = false;
    try {
        const IapiCustomerQueryResponse reply = s_.api->Query(request);
        // An empty reply, or one without a customer list, still counts as answered and gives a
        // result of no rows; null entries are skipped.
        if (reply && reply->Customers)
            for (const IapiCustomerDto& customer : *reply->Customers)
                if (customer)
                    rows.append(CustomerSearchText::RowOf(*customer, fCustomerAliasTypeIdOnReceipt));
        replied = true;
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
    }
    lblSearching->setVisible(false);
    // After a failed query columns_ and rows_ keep their earlier content, and showRows puts that
    // result back. The error is shown last, when the grid is settled.
    if (replied) {
        // Set by hand even when no customer matched: showRows takes columns without rows as an
        // empty answer, and hasColumn decides from these names what can be shown or fetched.
        columns_ = {
            QStringLiteral("Ku_Id"),       QStringLiteral("Ku_Navn"),    QStringLiteral("Ku_Status"),
            QStringLiteral("Ku_Telefon"),  QStringLiteral("Ku_Epost"),   QStringLiteral("Ku_Adresse1"),
            QStringLiteral("Ku_Adresse2"), QStringLiteral("Ku_Po_Id"),   QStringLiteral("Ku_Po_Navn"),
            QStringLiteral("Ku_Saldo"),    QStringLiteral("Ku_Preview"), QStringLiteral("Ku_Mobil"),
            QStringLiteral("Ku_Bb_Id"),    QStringLiteral("Ku_Type"),    QStringLiteral("Kua_Id"),
            QStringLiteral("Ku_La_Id")};
        rows_ = rows;
    }
    showRows(columns_, rows_);
    if (!error.isEmpty())
        s_.prompter.showMessage(error, TMsgDlgType::mtError);
}

void TfrmKundeSok::searchDatabase()
{
    if (!s_.threadList)
        return;
    const bool backOffice = !s_.backOfficeFile.isEmpty();
    // With a back-office file the search goes to the database it names, otherwise to the shop's
    // own.
    const db::DataLink link = backOffice ? db::DataLink::read(s_.backOfficeFile) : s_.shop.dataLink();
    // Text, match rule and the locked-customer choice are handed over now, so later edits do not
    // affect a running search.
    auto* thread = new TKundeSokThread(
        *s_.threadList, link, backOffice, CanSelectLockedCustomers,
        CustomerSearchText::DatabaseSearch(meSearchString->text(), cbBegynneMed->isChecked()));
    // The search may end after the window is gone; the QPointer is null then. The callback is
    // copied for the same reason, so that the handler needs nothing from a destroyed window.
    QPointer<TfrmKundeSok> window(this);
    auto done = s_.syncThreadDone;
    thread->SetOnTerminate([window, done](IWorkerThread& ended) {
        auto& search = static_cast<TKundeSokThread&>(ended);
        try {
            // AKundeSokThread names the latest search. If the clerk started another one meanwhile,
            // the older result fails this comparison and is dropped.
            if (window && window->AKundeSokThread == &search)
                window->databaseSearchDone(search);
        } catch (...) {
            // The rows of a search the clerk no longer waits for are not worth a message.
        }
        // Called for a dropped result too, since the end of the thread has to be reported whether
        // or not its rows were used.
        if (done)
            done(ended);
    });
    // Stored before Resume(), so the handler can recognise the thread however quickly it ends.
    AKundeSokThread = thread;
    lblSearching->setVisible(true);
    thread->Resume();
}

void TfrmKundeSok::databaseSearchDone(TKundeSokThread& thread)
{
    AKundeSokThread = nullptr;
    lblSearching->setVisible(false);
    // Must come before showRows: it sets the button back to "SØK", and in the other order a result
    // with rows could not be chosen.
    meSearchStringChange();
    const TQueryResult& result = thread.ReturnDataset();
    columns_ = result.Rows.columns();
    // Copies the rows while the thread still holds its dataset; the window keeps nothing that
    // points into it.
    rows_ = rowsOf(result.Rows);
    showRows(columns_, rows_);
}

// Tells whether the last result had the column at all, which a null value in a row does not tell.
bool TfrmKundeSok::hasColumn(const QString& name) const
{
    return columns_.contains(name, Qt::CaseInsensitive);
}

// Invalid when no row is focused or the column is missing, so the callers' toString() gives an
// empty text and toInt() gives 0.
QVariant TfrmKundeSok::focusedValue(const QString& column) const
{
    const int row = viewKunde->currentRow();
    return row >= 0 && row < rows_.size() ? valueIn(rows_.at(row), column) : QVariant();
}

// An empty map when no row is focused; otherwise a copy, so later changes to rows_ do not reach
// it.
QVariantMap TfrmKundeSok::FocusedRow() const
{
    const int row = viewKunde->currentRow();
    return row >= 0 && row < rows_.size() ? rows_.at(row) : QVariantMap();
}

void TfrmKundeSok::showRows(const QStringList& columns, const QList<QVariantMap>& rows)
{
    // An empty answer hides the grid for half a second, so the clerk sees that the search ran even
    // if the grid was empty before. Without columns no search has answered yet, and there is no
    // blink.
    if (rows.isEmpty() && !columns.isEmpty()) {
        viewKunde->setVisible(false);
        QApplication::processEvents();
        waitWithEvents(EmptyBlinkMs);
        viewKunde->setVisible(true);
        meSearchString->setFocus();
    }
    viewKunde->setRowCount(int(rows.size()));
    for (int c = 0; c < int(std::size(kundeSokColumns)); ++c) {
        const QString field = QString::fromLatin1(kundeSokColumns[c].field);
        // The first two columns stay; the status, balance and preview columns depend on what the
        // result delivered.
        const bool shown = c < 2 || hasColumn(field);
        viewKunde->setColumnHidden(c, !shown);
        for (int r = 0; r < rows.size(); ++r) {
            const QVariant value = shown ? valueIn(rows.at(r), field) : QVariant();
            QString text = value.toString().trimmed();
            // A balance is formatted as money in the window's locale. A null one stays blank and
            // is not shown as zero.
            if (field == QLatin1String("ku_saldo") && !value.isNull())
                text = Money::fromSqlValue(value).toString(locale());
            viewKunde->setItem(r, c, new QTableWidgetItem(text));
        }
    }
    // Rows make the next press a choice; without them the button is off until the text or mode
    // changes.
    const bool any = !rows.isEmpty();
    OKBtn->setEnabled(any);
    OKBtn->setText(any ? QStringLiteral("OK") : SearchCaption);
    viewKunde->setEnabled(true);
    // Focuses the name in the first row, so "OK" has a customer to choose; the cell change also
    // enables the balance button.
    if (any)
        viewKunde->setCurrentCell(0, 1);
    // Needed besides the grid's signal: when the focus stays on row 0 while the number of rows
    // changes, no signal comes.
    navigation_->update();
}

// Replaces the balance of the focused row with the credit the API reports. It returns quietly in
// database mode or without a balance column or a focused row, so chooseFocusedRow can call it each
// time.
void TfrmKundeSok::fetchCredit()
{
    const int row = viewKunde->currentRow();
    if (!apiMode() || !hasColumn(QStringLiteral("ku_saldo")) || row < 0 || row >= rows_.size())
        return;
    // If the call throws, the row is still unchanged, and a choice in progress stops there.
    const Money credit = s_.api->GetAvailableCredit(focusedValue(QStringLiteral("Ku_Id")).toInt());
    QVariantMap& chosen = rows_[row];
    chosen.insert(keyIn(chosen, QStringLiteral("ku_saldo")), credit.toSqlValue());
    // A credit above zero sets the status to "OK"; zero or less leaves the status as the search
    // gave it.
    if (hasColumn(QStringLiteral("ku_status")) && credit > Money())
        chosen.insert(keyIn(chosen, QStringLiteral("ku_status")), QStringLiteral("OK"));
    // showRows moves the focus to the first row, so the row is restored afterwards. Without that,
    // choosing row 3 would go on with the customer in row 0.
    showRows(columns_, rows_);
    viewKunde->setCurrentCell(row, 1);
}

void TfrmKundeSok::chooseFocusedRow()
{
    // Comes before the status is read, because a positive credit can change it to "OK" and so
    // permit the choice.
    fetchCredit();
    const QString status = focusedValue(QStringLiteral("ku_status")).toString().trimmed();
    // Refuses when the result has a status other than "OK", a blank one included, the window
    // demands "OK" and locked customers are not allowed. A result without a status column is not
    // checked.
    if (hasColumn(QStringLiteral("ku_status")) && status != QLatin1String("OK") && CanSelectOKStatusOnly &&
        !CanSelectLockedCustomers)
        throw Exception(QStringLiteral("Denne kunden har status %1, og kan ikke velges").arg(status));
    const QVariantMap row = FocusedRow();
    // Set before the copy is confirmed, so the id counts only when the dialog was accepted.
    SelectedCustomerID = valueIn(row, QStringLiteral("KU_ID")).toInt();
    CustomerFromLumora(s_.shop).CreateCustomerFromLumora(row);
    // The copy reports its own errors; the window stays open when the customer did not reach the shop.
    if (s_.shop.query(QStringLiteral("SELECT KU_ID FROM KUNDE WHERE KU_ID = ?"), {SelectedCustomerID})
            .isEmpty())
        throw EAbort();
    // Reached once the customer is found in the shop's KUNDE table, so the loyalty service is not
    // told of a choice that failed.
    s_.loyalty.CustomerChosen(row);
    accept();
}

void TfrmKundeSok::chooseNameOnly()
{
    const QString placeholder = QStringLiteral("Kundens navn");
    const QString name = Functions::VelgTekst(QStringLiteral("Oppgi kundenavn"), QStringLiteral("Navn"), true,
                                              placeholder, true);
    // The untouched placeholder counts as no name, like an empty answer; the earlier name is
    // cleared and the window stays open.
    if (name.isEmpty() || name == placeholder) {
        ManuallyCustomerName.clear();
        return;
    }
    ManuallyCustomerName = name;
    SelectedCustomerID = 1;
    accept();
}

void TfrmKundeSok::registerNewCustomer()
{
    // Needs s_.newCustomer; the constructor shows the button only when it is set.
    ScopedWindow<TfrmNyKunde> window(*s_.newCustomer, this);
    const QString text = meSearchString->text();
    const bool digits = !text.isEmpty() && std::all_of(text.cbegin(), text.cend(), [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    });
    // Carries the search text over where it fits: "12345678" has eight digits and goes to the
    // mobile field, "1234" is dropped, and text that is not all digits becomes the name.
    if (window->EnableLumoraCustomerCreation()) {
        if (!digits)
            window->meCustomerName->setText(text);
        else if (text.size() == 8)
            window->meMobile->setText(text);
    }
    // -1 means that no customer was created, and an exception from Execute leaves it so; both lead
    // back to the search field with its text selected.
    int created = -1;
    try {
        created = window->Execute(s_.employeeId);
    } catch (const std::exception& e) {
        s_.prompter.showMessage(QString::fromUtf8(e.what()), TMsgDlgType::mtError);
    }
    if (created == -1) {
        meSearchString->setFocus();
        meSearchString->selectAll();
        return;
    }
    // Without back-office creation the returned id is taken as the choice at once, with no search
    // and no copying.
    if (!window->EnableLumoraCustomerCreation()) {
        SelectedCustomerID = created;
        accept();
        return;
    }
    // A customer of the back office is found and chosen as any other, so that it reaches the shop too.
    meSearchString->setText(QString::number(created));
    // setText gives no change signal when the field already holds this number, so the call is made
    // here as well; the button must say "SØK" for OKBtnClick to search.
    meSearchStringChange();
    meSearchString->selectAll();
    // Starts the search for the new number; the clerk still confirms the customer with "OK" once
    // the row is there.
    if (meSearchString->isEnabled() && meSearchString->isVisible())
        OKBtnClick();
}

void TfrmKundeSok::showCouponClubButton()
{
    btnOculos->setVisible(LoyaltyTypeOf(s_.ini) == TLoyaltyType::ltOculos);
    const QString iconFile =
        s_.ini.ReadString(QStringLiteral("Oculos"), QStringLiteral("MainIconFileName"), QString());
    // A missing or unreadable image file gives a null pixmap, and the button falls back to the
    // text "Medlem".
    const QPixmap icon = QFile::exists(iconFile) ? QPixmap(iconFile) : QPixmap();
    if (icon.isNull()) {
        btnOculos->setText(QStringLiteral("Medlem"));
        return;
    }
    btnOculos->setText(QString());
    btnOculos->setIcon(QIcon(icon));
    btnOculos->setIconSize(icon.size());
    // With an icon the button is made as wide as the image plus 4 pixels, in place of its usual
    // width.
    btnOculos->setFixedWidth(icon.width() + 4);
}

void TfrmKundeSok::btnOculosClick()
{
    try {
        // The settings are read at each click, so the dialog works with the values of that moment.
        TfrmLojaleKunderDlg dialog({TLoyaltyType::ltOculos, OculosSettings::read(s_.ini), s_.prompter, {}, 0},
                                   this);
        // The dialog gets the department number from the shop's settings table before it runs; an
        // error in the query ends in the message below, and the dialog is not shown.
        dialog.SetAvdNr(s_.shop.query(QStringLiteral("SELECT IN_AVDNR FROM INNSTILLINGER"))
                            .first(QStringLiteral("IN_AVDNR"))
                            .toString()
                            .trimmed());
        dialog.Execute(QString(), QString());
    } catch (const std::exception& e) {
        s_.prompter.showMessage(QString::fromUtf8(e.what()), TMsgDlgType::mtError);
    }
}

#include "moc_KundeSok.cpp"
