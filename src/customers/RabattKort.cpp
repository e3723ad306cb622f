/*
 * Finds a discount or employee card by its number and puts it on the sale. Typing, a scan, the
 * new-card dialog and the search dialog all end in the text of meRa_Id, whose change runs
 * lookup(); that fills card_ and the labels and decides whether OK is enabled. OKBtnClick() then
 * works from card_ without a new query. The handlers connected through guarded() report failures
 * by throwing, which leaves the dialog open.
 */
#include "customers/RabattKort.h"

#include "customers/ScannerTakeover.h"

#include "customers/DiscountCardSale.h"
#include "customers/NyttRabattkort.h"
#include "customers/RabattkortSok.h"
#include "frame/config/IniAccess.h"
#include "frame/db/DataLink.h"
#include "frame/Exception.h"
#include "frame/Money.h"
#include "frame/Prompter.h"
#include "frame/ui/TastaturFull.h"
#include "frame/ui/TouchControls.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmRabattKort::TfrmRabattKort(RabattKortServices services, QWidget* parent)
    : TfrmGeneric(parent)
    , s_(std::move(services))
{
    setWindowTitle(QStringLiteral("Rabattkort"));
    meRa_Id = new QLineEdit(this);
    meRa_Id->setObjectName(QStringLiteral("meRa_Id"));
    meRa_Id->setMaxLength(20);
    const auto label = [this](const char* name) {
        auto* made = new QLabel(this);
        made->setObjectName(QString::fromLatin1(name));
        return made;
    };
    lblNavn = label("lblNavn");
    lblRabatt = label("lblRabatt");
    lblStatus = label("lblStatus");
    lblGyldigTil = label("lblGyldigTil");
    lblType = label("lblType");
    OKBtn = TouchControls::button(QStringLiteral("OK"), QStringLiteral("OKBtn"), this);
    OKBtn->setEnabled(false);
    CancelBtn = TouchControls::button(QStringLiteral("Avbryt"), QStringLiteral("CancelBtn"), this);
    btnDoNotUseDiscountCard = TouchControls::button(QStringLiteral("Ikke bruk rabattkort"),
                                                    QStringLiteral("btnDoNotUseDiscountCard"), this);
    btnNew = TouchControls::button(QStringLiteral("Nytt rabattkort"), QStringLiteral("btnNew"), this);
    btnForgotCard =
        TouchControls::button(QStringLiteral("Glemt kort, søk"), QStringLiteral("btnForgotCard"), this);
    btnSaldo = TouchControls::button(QStringLiteral("Saldo..."), QStringLiteral("btnSaldo"), this);
    const bool backOffice = !s_.backOfficeFile.isEmpty();
    // Creating cards needs the back office file and a setting that is off unless the ini turns it
    // on.
    btnNew->setVisible(backOffice && s_.ini.ReadBool(QStringLiteral("General"),
                                                     QStringLiteral("EnableDiscountCardCreation"), false));
    btnSaldo->setEnabled(backOffice);
    fraTastatur = new TfraTastaturFull(this);
    fraTastatur->setObjectName(QStringLiteral("fraTastatur"));
    fraTastatur->Initialize();
    fraTastatur->SetEditControl(meRa_Id);
    fraTastatur->setVisible(
        !s_.ini.ReadBool(QStringLiteral("General"), QStringLiteral("DisableManualLogin"), false));

    // textChanged fires for setText() as well as for typing, but not when the new text equals the
    // old.
    connect(meRa_Id, &QLineEdit::textChanged, this, [this] { guarded([this] { lookup(); }); });
    connect(OKBtn, &QPushButton::clicked, this, [this] { guarded([this] { OKBtnClick(); }); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnDoNotUseDiscountCard, &QPushButton::clicked, this,
            [this] { guarded([this] { doNotUseDiscountCard(); }); });
    connect(btnNew, &QPushButton::clicked, this, [this] { guarded([this] { newCard(); }); });
    connect(btnForgotCard, &QPushButton::clicked, this, [this] { guarded([this] { forgotCard(); }); });
    connect(btnSaldo, &QPushButton::clicked, this, [this] { guarded([this] { showBalance(); }); });

    auto* texts = new QGridLayout;
    texts->addWidget(new QLabel(QStringLiteral("Oppgi eller skann kundens rabattkortnr."), this), 0, 0, 1, 2);
    texts->addWidget(meRa_Id, 1, 0, 1, 2);
    int row = 2;
    for (auto [caption, value] :
         {std::pair{"Navn:", lblNavn}, std::pair{"Rabatt:", lblRabatt}, std::pair{"Status:", lblStatus},
          std::pair{"Gyldig til:", lblGyldigTil}, std::pair{"Type.....:", lblType}}) {
        texts->addWidget(new QLabel(QString::fromUtf8(caption), this), row, 0);
        texts->addWidget(value, row++, 1);
    }
    auto* side = new QVBoxLayout;
    for (QPushButton* button : {btnNew, btnForgotCard, btnSaldo, btnDoNotUseDiscountCard})
        side->addWidget(button);
    side->addStretch();
    auto* top = new QHBoxLayout;
    top->addLayout(texts, 1);
    top->addLayout(side);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(fraTastatur, 0, Qt::AlignHCenter);
    layout->addLayout(buttons);
    FormCreate();
}

TfrmRabattKort::~TfrmRabattKort() = default;

// EAbort ends the work without a message; other standard exceptions are shown. Catching them here
// matters because Qt does not support exceptions leaving a slot.
template <typename Work> void TfrmRabattKort::guarded(Work work)
{
    try {
        work();
    } catch (const EAbort&) {
    } catch (const std::exception& e) {
        s_.prompter.showMessage(QString::fromUtf8(e.what()), TMsgDlgType::mtError);
    }
}

bool TfrmRabattKort::Execute()
{
    meRa_Id->setFocus();
    // Codes come to BarcodeScanned() for as long as this local lives, so it has to span exec().
    const ScannerTakeover scanned(s_.scanner, [this](const QString& code) { BarcodeScanned(code); });
    return exec() == QDialog::Accepted;
}

void TfrmRabattKort::BarcodeScanned(const QString& code)
{
    // Line ends and tabs go before the length is measured: "7012345678901\r" has 14 characters,
    // becomes 13 after trimming and is cut to 701234567890. A 12-character code passes unchanged.
    QString number = code;
    number.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\t'), QLatin1Char(' '));
    number = number.trimmed();
    if (number.size() == 13)
        number.truncate(12);
    meRa_Id->setText(number);
}

void TfrmRabattKort::lookup()
{
    // Emptying everything first means that a query that throws or finds nothing leaves no earlier
    // card that OK could use.
    card_ = {};
    OKBtn->setEnabled(false);
    for (QLabel* text : {lblNavn, lblRabatt, lblStatus, lblGyldigTil, lblType})
        text->clear();
    // If a number has several rows, the active one sorts first, and the first() calls below read
    // that row.
    card_ = s_.shop.query(QStringLiteral("SELECT * FROM vKort WHERE RA_ID = ? ORDER BY RA_AKTIV DESC"),
                          {meRa_Id->text()});
    if (card_.isEmpty())
        return;
    lblNavn->setText(card_.first(QStringLiteral("RA_NAVN")).toString());
    lblRabatt->setText(
        Percent::fromSqlValue(card_.first(QStringLiteral("RA_RABATT"))).toString(s_.locale, 2));
    lblStatus->setText(card_.first(QStringLiteral("StatusTekst")).toString());
    const QDateTime validTo = card_.dateTime(0, QStringLiteral("RA_GYLDIGTIL"));
    if (validTo.isValid())
        lblGyldigTil->setText(s_.locale.toString(validTo.date(), QStringLiteral("dd MMM yyyy")));
    lblType->setText(card_.first(QStringLiteral("KortType")).toString());
    // An inactive card still shows its details, but OK stays off.
    OKBtn->setEnabled(card_.first(QStringLiteral("RA_AKTIV")).toInt() == 1);
}

// Needs a row in card_, which holds because OK is enabled only after lookup() found an active
// card. A null AN_ID means a discount card; any other value is an employee's id and takes the
// employee path with the card's own rate.
void TfrmRabattKort::OKBtnClick()
{
    const bool backOfficeRules = card_.first(QStringLiteral("bruk_backoffice_regler")).toInt() == 1;
    const QVariant anId = card_.first(QStringLiteral("AN_ID"));
    if (anId.isNull()) {
        s_.sale.UseDiscountCard(card_.first(QStringLiteral("RA_ID")).toString().trimmed(), fSignOnDiscount,
                                backOfficeRules);
    } else {
        // Selling to oneself is allowed unless ClerkSellToSelf is turned off. The throw skips both
        // the sale call and accept(), so guarded() shows the message and another card can be
        // tried.
        if (anId.toString().trimmed() == s_.sale.ClerkId().trimmed() &&
            !s_.ini.ReadBool(QStringLiteral("General"), QStringLiteral("ClerkSellToSelf"), true))
            throw Exception(QStringLiteral("Du har ikke lov å selge til deg selv"));
        s_.sale.UseEmployeeCard(
            anId.toString().trimmed(), Percent::fromSqlValue(card_.first(QStringLiteral("RA_RABATT"))),
            card_.first(QStringLiteral("RA_KUNPAAORDPRIS")).toInt() == 1, backOfficeRules);
    }
    accept();
}

void TfrmRabattKort::doNotUseDiscountCard()
{
    if (!s_.prompter.confirm(QStringLiteral("Ikke bruk rabattkort"),
                             QStringLiteral("Rabattkort rabatt fjernes. Fortsette ?"))) {
        focusCardField();
        return;
    }
    s_.sale.RemoveCard();
    accept();
}

void TfrmRabattKort::focusCardField()
{
    // Selecting the old number lets the next typed one replace it.
    meRa_Id->setFocus();
    meRa_Id->selectAll();
}

void TfrmRabattKort::newCard()
{
    // The guard gives focus back on each way out, including a throw.
    const auto focusAfter = qScopeGuard([this] { focusCardField(); });
    std::optional<Percent> oneTime;
    {
        // The inner block destroys the dialog before OKBtnClick() can close this window.
        TfrmNyttRabattkort dialog({s_.shop, s_.prompter, s_.backOfficeFile, s_.locale, s_.scanner}, this);
        if (dialog.Execute()) {
            // Clearing first forces a change signal even if the same number comes back, so
            // lookup() queries the card again.
            meRa_Id->clear();
            meRa_Id->setText(dialog.meRa_Id->text().trimmed());
            oneTime = dialog.SignOnDiscount();
        }
    }
    // The signal is delivered at once, so OK already reflects the new card. With a one-time
    // discount an active card goes straight on the sale; without one the clerk presses OK.
    if (oneTime && OKBtn->isEnabled()) {
        fSignOnDiscount = oneTime;
        OKBtnClick();
    }
}

void TfrmRabattKort::forgotCard()
{
    const auto focusAfter = qScopeGuard([this] { focusCardField(); });
    TfrmRabattkortSok search({s_.shop, s_.prompter, s_.backOfficeFile}, this);
    search.setWindowState(Qt::WindowMaximized);
    // Unlike a new card with a one-time discount, a found card is looked up but waits for OK.
    if (search.Execute() && search.OKBtn->isEnabled()) {
        meRa_Id->clear();
        meRa_Id->setText(search.Ra_Id());
    }
}

void TfrmRabattKort::showBalance()
{
    const auto focusAfter = qScopeGuard([this] { focusCardField(); });
    const QVariant raId = card_.isEmpty() ? QVariant() : card_.first(QStringLiteral("RA_ID"));
    // The connection is opened for this one query and ends with the method; btnSaldo is enabled
    // only when there is a file to read.
    db::Connection backOffice(db::DataLink::read(s_.backOfficeFile));
    const db::Rows rows =
        backOffice.query(QStringLiteral("SELECT HentRabattkortBonus(?) AS BonusSaldo"), {raId});
    const Money balance = Money::fromSqlValue(rows.first(QStringLiteral("BonusSaldo")));
    s_.prompter.showMessage(QStringLiteral("Saldo er : %1").arg(balance.toString(s_.locale, 2)),
                            TMsgDlgType::mtConfirmation);
}

#include "moc_RabattKort.cpp"
