/*
 * Follows one or two card readers, shows the customer and balance of the selected reader's card,
 * and puts that card on the open sale. Watcher signals, Execute and OkClick update a reader's
 * LastcardNumber; showCard or clearCard then sets the labels, Ku_Id_ and Saldo_, and UpdateOrder
 * passes these to the sale, so it has to run last. Disabling stops only the updates to the sale,
 * while the display keeps following the readers.
 */
#include "devices/readers/MifareKort.h"

#include "devices/readers/CardReaderWatcher.h"
#include "devices/readers/MifareAccountLookup.h"
#include "devices/readers/VelgMifareKortleser.h"
#include "frame/config/IniAccess.h"
#include "frame/db/Connection.h"
#include "frame/db/MemTable.h"
#include "frame/Exception.h"
#include "frame/ProgramFolder.h"
#include "frame/Prompter.h"

#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

Money iniMoney(const IniAccess& ini, const QString& key, Money defaultValue)
{
    // Read as text and parsed in the C locale, so "12.50" means the same whatever locale the till
    // uses. A blank value counts as a missing key.
    const QString text = ini.ReadString(QStringLiteral("Mifare"), key, QString()).trimmed();
    return text.isEmpty() ? defaultValue : Money::parse(text, QLocale::c());
}

QString stateText(TSCCardState state)
{
    switch (state) {
    case TSCCardState::sccsUnknown:
        return QStringLiteral("Ukjent");
    case TSCCardState::sccsExclusive:
    case TSCCardState::sccsShared:
        return QStringLiteral("OK");
    case TSCCardState::sccsAvailable:
        return QStringLiteral("Tilgjengelig");
    case TSCCardState::sccsBadCard:
        return QStringLiteral("Ugyldig kort");
    case TSCCardState::sccsNoCard:
        return QStringLiteral("Kort mangler");
    }
    return QStringLiteral("Ukjent 2");
}

} // namespace

TfrmMifareKort::Settings TfrmMifareKort::Settings::fromIni(const IniAccess& ini)
{
    const QString section = QStringLiteral("Mifare");
    Settings s;
    s.Reader1Name = ini.ReadString(section, QStringLiteral("Reader1Name"), QString());
    s.Reader1Description =
        ini.ReadString(section, QStringLiteral("Reader1Description"), s.Reader1Description);
    s.Reader2Name = ini.ReadString(section, QStringLiteral("Reader2Name"), QString());
    s.Reader2Description =
        ini.ReadString(section, QStringLiteral("Reader2Description"), s.Reader2Description);
    // Read as an integer in whole units, unlike the two amounts below, which may have decimals.
    s.CreditLimitExceedValue =
        Money::fromUnits(ini.ReadInteger(section, QStringLiteral("CreditLimitExceedValue"), 0));
    s.WarningAmount = iniMoney(ini, QStringLiteral("WarningAmount"), s.WarningAmount);
    s.MaxBalance = iniMoney(ini, QStringLiteral("MaxBalance"), s.MaxBalance);
    return s;
}

// The settings parameter is moved into settings_, so limit_ and readers_ are built from the
// member. This relies on settings_ being declared before them.
TfrmMifareKort::TfrmMifareKort(Parts parts, Settings settings, QWidget* parent, QLocale locale)
    : TfrmGeneric(parent)
    , parts_(std::move(parts))
    , settings_(std::move(settings))
    , limit_(settings_.CreditLimitExceedValue)
    , readers_{Reader{settings_.Reader1Name, settings_.Reader1Description},
               Reader{settings_.Reader2Name, settings_.Reader2Description}}
    , locale_(std::move(locale))
    , card_(new QLabel(this))
    , name_(new QLabel(this))
    , blocked_(new QLabel(this))
    , balance_(new QLabel(this))
    , amount_(new QLabel(this))
    , warning_(new QLabel(MifareCreditLimit::refusal(), this))
    , status_(new QLabel(this))
    , reader_(new QLabel(readers_[0].description, this))
    , ok_(new QPushButton(QStringLiteral("OK"), this))
{
    setWindowTitle(QStringLiteral("Mifare kort"));
    status_->setObjectName(QStringLiteral("lblStatus"));
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Kortnummer"), card_);
    fields->addRow(QStringLiteral("Navn"), name_);
    fields->addRow(QStringLiteral("Sperret"), blocked_);
    fields->addRow(QStringLiteral("Saldo"), balance_);
    fields->addRow(QStringLiteral("Beløp"), amount_);
    fields->addRow(QStringLiteral("Status"), status_);
    auto* cancel = new QPushButton(QStringLiteral("Avbryt"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ok_);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Betaling med Mifare kort / konto"), this));
    layout->addLayout(fields);
    layout->addWidget(warning_);
    reader_->setVisible(twoReaders());
    layout->addWidget(reader_);
    layout->addLayout(buttons);
    warning_->setStyleSheet(QStringLiteral("color: red"));
    warning_->hide();
    ok_->setEnabled(false);
    connect(ok_, &QPushButton::clicked, this, &TfrmMifareKort::OkClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(&parts_.watcher, &CardReaderWatcher::CardStateChanged, this,
            [this](const QString&, TSCCardState state) { status_->setText(stateText(state)); });
    connect(&parts_.watcher, &CardReaderWatcher::CardLaid, this, &TfrmMifareKort::OnCardNumber);
    connect(&parts_.watcher, &CardReaderWatcher::CardTaken, this, &TfrmMifareKort::OnCardTaken);
    connect(&parts_.watcher, &CardReaderWatcher::CardUnreadable, this,
            [this](const QString&, const QString& message) { askToLayTheCardAgain(message); });
    // Only the default: AskReader is public and can be replaced. The answer is an index into
    // readers_, so the right side is 1.
    AskReader = [this]() -> std::optional<int> {
        TfrmVelgMifareKortleser choice(readers_[0].description, readers_[1].description, this);
        if (!choice.Execute())
            return std::nullopt;
        return choice.ReaderSide() == TfrmVelgMifareKortleser::TReaderSide::rsRight ? 1 : 0;
    };
    FormCreate();
}

QString TfrmMifareKort::WarningText() const
{
    return warning_->isHidden() ? QString() : warning_->text();
}

int TfrmMifareKort::readerOf(const QString& name) const
{
    // Any name other than the second reader's maps to reader 0, and with one reader configured
    // every name does.
    return twoReaders() && name == readers_[1].name ? 1 : 0;
}

bool TfrmMifareKort::Execute(Money amount)
{
    Reader& reader = readers_[selected_];
    // The card may have been lying there before the dialog opened, so it is read afresh. If the
    // read raises, the amount and the dialog are still untouched.
    reader.LastcardNumber = parts_.watcher.ReadUID(reader.name);
    // Set before RefreshOrdre, because showCard compares this amount with the balance to decide
    // whether OK is enabled.
    PurchaseAmount_ = amount;
    amount_->setText(amount.toString(locale_, 2));
    AllowCardChange_ = true;
    RefreshOrdre();
    return exec() == QDialog::Accepted;
}

void TfrmMifareKort::RefreshOrdre()
{
    if (readers_[selected_].LastcardNumber != 0)
        showCard();
    else
        clearCard();
    UpdateOrder();
}

void TfrmMifareKort::Enable()
{
    MiFareEnabled_ = true;
    // Brings the sale up to date with a card laid or taken while updates were disabled.
    RefreshOrdre();
}

void TfrmMifareKort::OnCardNumber(const QString& name, quint32 number)
{
    const int event = readerOf(name);
    // Compared before the new number is stored. The same card reported again only moves the
    // selection to its reader, while a number of 0 counts as a change each time.
    const bool changed = number == 0 || number != readers_[event].LastcardNumber;
    readers_[event].LastcardNumber = number;
    chooseReader(event, changed);
    if (!changed)
        return;
    showCard();
    UpdateOrder();
}

void TfrmMifareKort::OnCardTaken(const QString& name)
{
    const int event = readerOf(name);
    readers_[event].LastcardNumber = 0;
    status_->setText(QStringLiteral("Kort mangler"));
    // A card taken from the reader that is not selected leaves the shown customer and the sale
    // alone.
    if (event != selected_)
        return;
    const int other = 1 - event;
    // The card still lying on the other reader takes over: with cards on both and 0 selected,
    // taking the card from 0 selects 1.
    if (twoReaders() && readers_[other].LastcardNumber != 0) {
        selected_ = other;
        reader_->setText(readers_[selected_].description);
        showCard();
    } else {
        clearCard();
    }
    UpdateOrder();
}

void TfrmMifareKort::chooseReader(int eventReader, bool changed)
{
    const bool bothHoldCards =
        twoReaders() && readers_[0].LastcardNumber != 0 && readers_[1].LastcardNumber != 0;
    // The clerk is asked only when a new card arrives while both readers hold one. Cancelling that
    // question selects the first reader.
    if (!bothHoldCards || !changed)
        selected_ = eventReader;
    else
        selected_ = AskReader().value_or(0);
    reader_->setText(readers_[selected_].description);
}

void TfrmMifareKort::clearCard()
{
    ok_->setEnabled(false);
    warning_->hide();
    card_->clear();
    name_->clear();
    blocked_->clear();
    balance_->clear();
    // Marks that no customer is known; UpdateOrder tests for it with Ku_Id_ >= 0.
    Ku_Id_ = -1;
    Saldo_ = Money();
}

void TfrmMifareKort::showCard()
{
    const quint32 number = readers_[selected_].LastcardNumber;
    // Clearing first means that an early return or an exception below leaves OK disabled and
    // nothing of the previous card's customer behind.
    clearCard();
    status_->setText(QStringLiteral("OK"));
    card_->setText(QString::number(number));
    try {
        const std::optional<MifareCustomer> customer = MifareAccountLookup::customerOf(parts_.shop, number);
        // A card without a customer shows a zero balance and cannot pay, but its number still goes
        // to the sale through UpdateOrder.
        if (!customer) {
            balance_->setText(Money().toString(locale_, 2));
            return;
        }
        name_->setText(customer->name);
        blocked_->setText(customer->Sperret ? QStringLiteral("Ja") : QStringLiteral("Nei"));
        blocked_->setStyleSheet(customer->Sperret ? QStringLiteral("color: red") : QString());
        // The back-office connection is made for this lookup alone and released on leaving the
        // block. Without one, the exception ends in the handler below, with the name shown and OK
        // still disabled.
        std::unique_ptr<db::Connection> backOffice = parts_.backOffice ? parts_.backOffice() : nullptr;
        if (!backOffice)
            throw Exception(
                QStringLiteral("Du kan ikke betale fra Mifare kontoen, fordi filen %1 ikke finnes")
                    .arg(QDir(ProgramFolder::path()).filePath(QStringLiteral("Lumora.UDL"))));
        Ku_Id_ = customer->Ku_Id;
        Saldo_ = MifareAccountLookup::balanceOf(*backOffice, Ku_Id_);
        balance_->setText(Saldo_.toString(locale_, 2));
        const bool allowed = limit_.allows(Saldo_, PurchaseAmount_, customer->Sperret);
        ok_->setEnabled(allowed);
        warning_->setVisible(!allowed);
    } catch (const std::exception& e) {
        askToLayTheCardAgain(QString::fromUtf8(e.what()));
    }
}

void TfrmMifareKort::askToLayTheCardAgain(const QString& why)
{
    parts_.prompter.showMessage(
        QStringLiteral("Be kunden fjerne og legge kortet på kortleseren på nytt. (%1)").arg(why),
        TMsgDlgType::mtWarning);
}

void TfrmMifareKort::UpdateOrder()
{
    if (!MiFareEnabled_)
        return;
    db::MemTable* sale = parts_.currentSale ? parts_.currentSale() : nullptr;
    if (!sale)
        return;
    const quint32 number = readers_[selected_].LastcardNumber;
    const QString cardNumber = number != 0 ? QString::number(number) : QString();
    // Checked before put or take is given the sale row, while the row still tells which card it
    // had. No card compares as empty text.
    const bool cardChanged = sale->asString(QStringLiteral("Or_MifareKort")).trimmed() != cardNumber;
    // An unknown customer is passed on as nullopt, not as -1.
    if (number != 0)
        saleCustomer_.put(*sale, number, Ku_Id_ >= 0 ? std::optional<qint64>(Ku_Id_) : std::nullopt, Saldo_);
    else if (!saleCustomer_.take(*sale))
        return;
    // A failure here is reported to the clerk but does not stop the check for a changed card that
    // follows.
    if (parts_.customerChanged) {
        try {
            parts_.customerChanged(cardNumber);
        } catch (const std::exception& e) {
            parts_.prompter.showMessage(
                QStringLiteral("Klarte ikke å tilordne kort (%1)").arg(QString::fromUtf8(e.what())),
                TMsgDlgType::mtWarning);
        }
    }
    // While AllowCardChange_ is set, as it is from Execute until OK is pressed, a different card
    // changes only the sale and the dialog.
    if (cardChanged && !AllowCardChange_)
        paymentFollowsNewCard();
}

void TfrmMifareKort::paymentFollowsNewCard()
{
    // The order counts: the payment screen is given the new total even when this dialog is hidden,
    // and only the message and the closing depend on visibility.
    if (!parts_.paymentTakesNewTotal || !parts_.paymentTakesNewTotal() || !isVisible())
        return;
    parts_.prompter.showMessage(
        QStringLiteral("Et nytt kort er satt inn, og beløpet er endret. Trykk på Mifare knappen en gang til"),
        TMsgDlgType::mtWarning);
    reject();
}

void TfrmMifareKort::OkClick()
{
    ok_->setEnabled(false);
    // From here a different card found by the read below counts as a new payer, and UpdateOrder
    // can close the dialog through paymentFollowsNewCard.
    AllowCardChange_ = false;
    Reader& reader = readers_[selected_];
    try {
        reader.LastcardNumber = parts_.watcher.ReadUID(reader.name);
    } catch (...) {
        // After a failed read the dialog stays open, so card changes are allowed again before the
        // error goes on.
        AllowCardChange_ = true;
        throw;
    }
    RefreshOrdre();
    // Another card came and the payment screen took its total: the dialog is closed already.
    if (!isVisible())
        return;
    db::MemTable* sale = parts_.currentSale ? parts_.currentSale() : nullptr;
    // The sale's own field is tested, not LastcardNumber, so the dialog is accepted only if the
    // card number is on the sale.
    if (!sale || sale->asString(QStringLiteral("Or_MifareKort")).trimmed().isEmpty()) {
        parts_.prompter.showMessage(
            QStringLiteral("Kan ikke gjennomføre Mifare transaksjon, fordi kortnummer mangler"),
            TMsgDlgType::mtError);
        return;
    }
    accept();
}

#include "moc_MifareKort.cpp"
