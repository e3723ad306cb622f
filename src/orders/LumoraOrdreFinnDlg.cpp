/*
 * Looks up the order behind a typed or scanned parcel number, shows it and, once confirmed, sets
 * it in transit. A text change drops the order found so far and restarts a countdown; when the
 * typing has paused, tick calls Lookup, which refills found_. showFound derives the labels, the
 * warning and the button from found_ alone, so it has to run after each change to it. The dialog
 * itself only reads from the database; Execute does the writing after acceptance.
 */
#include "orders/LumoraOrdreFinnDlg.h"

#include "frame/Exception.h"
#include "frame/Prompter.h"
#include "frame/ui/Tastatur.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int ParcelCountdownMs = 500;
// Three ticks of 500 ms put the lookup about 1500 ms after the last change, so a number still
// being entered is not searched for piece by piece.
constexpr int ParcelTicksBeforeLookup = 3;
// Counted on the trimmed text, not on its digits: "AB1234" has six characters and is looked up as
// "1234".
constexpr int ParcelShortestNumber = 6;

} // namespace

TfrmLumoraOrdreFinnDlg::TfrmLumoraOrdreFinnDlg(BackOfficeDatabase::ConnectionFactory connect,
                                               QString IN_AVDNR, Prompter& prompter, QWidget* parent)
    : TfrmGeneric(parent)
    , connect_(std::move(connect))
    , IN_AVDNR_(std::move(IN_AVDNR))
    , prompter_(prompter)
    , countdown_(new QTimer(this))
{
    setObjectName(QStringLiteral("TfrmLumoraOrdreFinnDlg"));
    setWindowTitle(QStringLiteral("Søk etter pakke"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Kollinummer:"), this));
    edKolliNr = new QLineEdit(this);
    edKolliNr->setObjectName(QStringLiteral("edKolliNr"));
    left->addWidget(edKolliNr);
    auto* result = new QGridLayout;
    // Adds one caption and value row and returns the value label, which showFound fills later.
    // Capturing by reference is fine here because the lambda is used only inside the constructor.
    const auto field = [&](const QString& caption, const QString& name, int row) {
        result->addWidget(new QLabel(caption, this), row, 0);
        auto* value = new QLabel(this);
        value->setObjectName(name);
        value->setWordWrap(true);
        result->addWidget(value, row, 1);
        return value;
    };
    lblKunde = field(QStringLiteral("Kunde:"), QStringLiteral("lblKunde"), 0);
    lblOrdre = field(QStringLiteral("Ordre:"), QStringLiteral("lblOrdre"), 1);
    lblLevering = field(QStringLiteral("Levering:"), QStringLiteral("lblLevering"), 2);
    left->addLayout(result);
    lblAnnenAvd = new QLabel(QStringLiteral("Ordren tilhører en annen avd. Kontakt kundeservice."), this);
    lblAnnenAvd->setObjectName(QStringLiteral("lblAnnenAvd"));
    lblAnnenAvd->hide();
    left->addWidget(lblAnnenAvd);
    lblMelding = new QLabel(this);
    lblMelding->setObjectName(QStringLiteral("lblMelding"));
    left->addWidget(lblMelding);
    left->addStretch();
    top->addLayout(left, 2);
    fraTastatur = new TfraTastatur(this);
    fraTastatur->setObjectName(QStringLiteral("fraTastatur"));
    fraTastatur->Initialize();
    fraTastatur->SetEditControl(edKolliNr);
    fraTastatur->setPrompter(&prompter_);
    // This key is found by object name, so the check lets a keypad without it pass.
    if (auto* comma = fraTastatur->findChild<QPushButton*>(QStringLiteral("btnComma")))
        comma->hide();
    fraTastatur->btnAntall->hide();
    fraTastatur->btnMinus->hide();
    top->addWidget(fraTastatur, 1);
    layout->addLayout(top);
    auto* buttons = new QHBoxLayout;
    btnKlargjor = new QPushButton(QStringLiteral("Gjør klar for utlevering"), this);
    btnKlargjor->setObjectName(QStringLiteral("btnKlargjor"));
    btnAvbryt = new QPushButton(QStringLiteral("Avbryt"), this);
    btnAvbryt->setObjectName(QStringLiteral("btnAvbryt"));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in the number
    // field could then press one of these two, for example when a scanner ends its input with
    // Enter.
    btnKlargjor->setAutoDefault(false);
    btnAvbryt->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(btnKlargjor);
    buttons->addWidget(btnAvbryt);
    layout->addLayout(buttons);

    countdown_->setInterval(ParcelCountdownMs);
    QObject::connect(countdown_, &QTimer::timeout, this, &TfrmLumoraOrdreFinnDlg::tick);
    QObject::connect(edKolliNr, &QLineEdit::textChanged, this, &TfrmLumoraOrdreFinnDlg::changed);
    QObject::connect(btnKlargjor, &QPushButton::clicked, this, &TfrmLumoraOrdreFinnDlg::makeReady);
    QObject::connect(btnAvbryt, &QPushButton::clicked, this, &QDialog::reject);
    FormCreate();
    // With nothing found yet, this empties the labels and disables the hand-out button before the
    // first show.
    showFound();
}

// Compares with '0' to '9' directly, so digits of other scripts are dropped too. Leading zeros
// survive because the result stays text: "0037-12 A4" gives "0037124".
QString TfrmLumoraOrdreFinnDlg::ParcelDigits(const QString& text)
{
    QString digits;
    for (const QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits.append(c);
    return digits;
}

void TfrmLumoraOrdreFinnDlg::changed()
{
    // Dropped at once, not at the next lookup, so that the button cannot act on the order of the
    // previous number while a new one is being entered.
    found_.reset();
    lblMelding->clear();
    showFound();
    changePending_ = true;
    ticks_ = 0;
    // Starting a running QTimer restarts its interval, so the pause is measured from the latest
    // change.
    countdown_->start();
}

void TfrmLumoraOrdreFinnDlg::tick()
{
    if (!changePending_) {
        countdown_->stop();
        return;
    }
    // After a change at 0 ms, the ticks at 500 and 1000 ms return here with ticks_ at 1 and 2; the
    // one at 1500 ms goes on.
    if (++ticks_ < ParcelTicksBeforeLookup)
        return;
    // Cleared and stopped before Lookup, which may show a message: a tick delivered meanwhile must
    // not begin a second lookup. A number that is too short ends the countdown without a lookup.
    changePending_ = false;
    countdown_->stop();
    if (edKolliNr->text().trimmed().size() >= ParcelShortestNumber)
        Lookup();
}

void TfrmLumoraOrdreFinnDlg::Lookup()
{
    found_.reset();
    lblMelding->clear();
    // A number without digits would look for the empty parcel number.
    const QString digits = ParcelDigits(edKolliNr->text());
    if (digits.isEmpty()) {
        lblMelding->setText(QStringLiteral("Pakkenummeret må inneholde siffer"));
        showFound();
        return;
    }
    std::optional<WebOrderDatabase> database;
    // Opening the database and querying it fail differently: without a database the dialog is
    // rejected, while a failed query leaves it open for another try.
    try {
        database.emplace(connect_);
    } catch (const Exception& error) {
        prompter_.showMessage(error.message(), TMsgDlgType::mtError);
        reject();
        return;
    }
    try {
        // When this throws, found_ is still empty from the reset above, so showFound clears the
        // form.
        found_ = database->OrderByParcel(digits, IN_AVDNR_.trimmed());
    } catch (const Exception& error) {
        prompter_.showMessage(error.message(), TMsgDlgType::mtError);
    }
    showFound();
}

void TfrmLumoraOrdreFinnDlg::showFound()
{
    lblKunde->setText(found_ ? QStringLiteral("%1 %2").arg(found_->Ku_Id).arg(found_->Ku_Navn) : QString());
    lblOrdre->setText(found_ ? QString::number(found_->Or_Id) : QString());
    lblLevering->setText(found_ ? QStringLiteral("%1\n%2").arg(found_->Adr_Adresse1, found_->PostNrOgSted)
                                : QString());
    // An order that belongs elsewhere is still shown in full, but with the warning and without the
    // possibility to make it ready.
    const bool elsewhere = found_ && found_->BelongsElsewhere();
    lblAnnenAvd->setVisible(elsewhere);
    btnKlargjor->setEnabled(found_.has_value() && !elsewhere);
}

void TfrmLumoraOrdreFinnDlg::makeReady()
{
    // Repeats the button's condition, so acceptance does not rest on the button state alone.
    // Declining the question keeps the dialog open with the order still shown.
    if (!found_ || found_->BelongsElsewhere())
        return;
    if (!prompter_.confirm(QStringLiteral("Klargjøre ordre for utlevering"),
                           QStringLiteral("Vil du klargjøre denne ordren for utlevering")))
        return;
    accept();
}

bool TfrmLumoraOrdreFinnDlg::Execute()
{
    edKolliNr->setFocus();
    if (exec() != QDialog::Accepted || !found_)
        return false;
    // Runs after the dialog has closed, on a new database object since the one in Lookup was
    // local. An exception here passes to the caller, and true is returned only after the call has
    // succeeded.
    WebOrderDatabase(connect_).SetInTransit(found_->Or_Id);
    return true;
}

#include "moc_LumoraOrdreFinnDlg.cpp"
