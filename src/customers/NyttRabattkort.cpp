/*
 * Builds the card dialog in code and carries one card from the OK click to the closing state.
 * OKBtnClick() checks the back office file and the number, then create() asks the back office for
 * the card, keeps the reply in created_ and copies it into the shop database. The same reply
 * supplies the discount and the price rule that the caller reads after Execute(). A failure puts
 * the input widgets back so that the operator can try again in the same dialog, and created_ then
 * decides whether the back office is asked a second time.
 */
#include "customers/NyttRabattkort.h"

#include "customers/ScannerTakeover.h"
#include "customers/ShopDiscountCardCopy.h"
#include "frame/db/Connection.h"
#include "frame/db/DataLink.h"
#include "frame/Exception.h"
#include "frame/Prompter.h"
#include "frame/ui/Tastatur.h"
#include "frame/ui/TouchControls.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A column of the back office's reply, whose names come in the engine's own case.
QVariant replyValue(const QVariantMap& row, const char* name)
{
    // QVariantMap looks its keys up case-sensitively, so the row is walked instead. A column that
    // is not there gives an invalid QVariant, which the callers read as an empty string or as 0.
    for (auto it = row.constBegin(); it != row.constEnd(); ++it)
        if (it.key().compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return it.value();
    return {};
}

} // namespace

TfrmNyttRabattkort::TfrmNyttRabattkort(NyttRabattkortServices services, QWidget* parent)
    : TfrmGeneric(parent)
    , s_(std::move(services))
{
    setWindowTitle(QStringLiteral("Nytt rabattkort"));
    meRa_Id = new QLineEdit(this);
    meRa_Id->setObjectName(QStringLiteral("meRa_Id"));
    meRa_Id->setMaxLength(20);
    meTelefon = new QLineEdit(this);
    meTelefon->setObjectName(QStringLiteral("meTelefon"));
    meTelefon->setMaxLength(20);
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->hide();
    lblEngangsrabatt = new QLabel(this);
    lblEngangsrabatt->setObjectName(QStringLiteral("lblEngangsrabatt"));
    OKBtn = TouchControls::button(QStringLiteral("OK"), QStringLiteral("OKBtn"), this);
    CancelBtn = TouchControls::button(QStringLiteral("Avbryt"), QStringLiteral("CancelBtn"), this);
    CloseBtn = TouchControls::button(QStringLiteral("Lukk"), QStringLiteral("CloseBtn"), this);
    CloseBtn->hide();
    fraTastatur1 = new TfraTastatur(this);
    fraTastatur1->setObjectName(QStringLiteral("fraTastatur1"));
    fraTastatur1->Initialize();
    fraTastatur1->btnAntall->hide();
    fraTastatur1->btnMinus->hide();
    fraTastatur1->SetEditControl(meRa_Id);
    // Gives the label its text before a card exists; create() calls this again with the card's own
    // discount.
    SetSignOnDiscount(Percent());

    // The keypad types into the field being filled; leaving the phone field gives it back to the card.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // Focus that goes to anything else, such as a button, matches neither field, so the keypad
        // keeps the field it had.
        if (now == meTelefon)
            fraTastatur1->SetEditControl(meTelefon);
        else if (now == meRa_Id)
            fraTastatur1->SetEditControl(meRa_Id);
    });
    connect(OKBtn, &QPushButton::clicked, this, &TfrmNyttRabattkort::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // CloseBtn stays hidden until create() succeeds, so this way to accept() is not open before a
    // card exists.
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::accept);

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("Oppgi ønsket rabattkortnummer:"), this), 0, 0);
    fields->addWidget(meRa_Id, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("Oppgi telefon eller mobiltlf. nr.:"), this), 1, 0);
    fields->addWidget(meTelefon, 1, 1);
    fields->addWidget(new QLabel(QStringLiteral("(for å kontrollere om det er registrert før)"), this), 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CloseBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(fraTastatur1, 0, Qt::AlignHCenter);
    layout->addWidget(lblStatus);
    layout->addWidget(lblEngangsrabatt);
    layout->addLayout(buttons);
    FormCreate();
}

TfrmNyttRabattkort::~TfrmNyttRabattkort() = default;

bool TfrmNyttRabattkort::Execute()
{
    meRa_Id->setFocus();
    // The takeover is a local object, so it lasts as long as exec() runs and its lambda uses the
    // dialog only while the dialog lives.
    const ScannerTakeover scanned(s_.scanner, [this](const QString& code) { BarcodeScanned(code); });
    return exec() == QDialog::Accepted;
}

void TfrmNyttRabattkort::BarcodeScanned(const QString& code)
{
    // For example, 5901234123457 becomes 590123412345, while a code of another length goes in as
    // scanned, up to the field's 20 characters. An empty code clears the field and leaves the
    // focus where it was.
    meRa_Id->setText(code.size() == 13 ? code.left(12) : code);
    if (!meRa_Id->text().isEmpty())
        meTelefon->setFocus();
}

void TfrmNyttRabattkort::SetSignOnDiscount(Percent discount)
{
    fSignOnDiscount = discount;
    lblEngangsrabatt->setText(
        QStringLiteral("Engangsrabatt på dette kjøp: %1").arg(discount.toString(s_.locale, 2)));
}

void TfrmNyttRabattkort::OKBtnClick()
{
    // Errors end as a message here because an exception must not leave a slot called from Qt's
    // event loop. create() reports its own creation and copy errors, so this handler mainly serves
    // the two checks below.
    try {
        if (s_.backOfficeFile.isEmpty())
            throw Exception(QStringLiteral("Filen Lumora.UDL mangler. Denne funksjonen kan ikke benyttes"));
        const QString number = meRa_Id->text().trimmed();
        // create() relies on a number that is not empty: an empty one would equal the empty text
        // that replyValue() gives for an empty created_, and the back office would be skipped.
        if (number.isEmpty())
            throw Exception(QStringLiteral("Du må oppgi rabattkort nummer først"));
        create(number);
    } catch (const std::exception& e) {
        s_.prompter.showMessage(QString::fromUtf8(e.what()), TMsgDlgType::mtError);
    }
}

void TfrmNyttRabattkort::create(const QString& number)
{
    lblStatus->setText(QStringLiteral("Oppretter rabattkort nr. %1").arg(number));
    lblStatus->show();
    fraTastatur1->hide();
    lblEngangsrabatt->hide();
    // Paints the status text at once, since the database calls below keep the event loop from
    // doing it.
    repaint();
    try {
        // If card 1234 was created but its copy failed, a second OK with 1234 finds the same
        // number in created_ and goes straight to the copy. With 1235 the numbers differ, so a new
        // card is requested.
        if (replyValue(created_, "Pos_Ra_Id").toString().trimmed() != number) {
            // Cleared before the call, so that a failed request does not leave the reply of an
            // earlier card behind.
            created_.clear();
            db::Connection backOffice(db::DataLink::read(s_.backOfficeFile));
            const db::Rows reply =
                backOffice.query(QStringLiteral("SELECT * FROM OpprettPosRabattkort(?, ?, ?, ?, ?)"),
                                 {number, QVariant(), 0, QVariant(), meTelefon->text().trimmed()});
            if (reply.isEmpty())
                throw Exception(QStringLiteral("Rabattkortet ble ikke opprettet i Lumora"));
            QVariantMap row;
            for (const QString& column : reply.columns())
                row.insert(column, reply.first(column));
            // Stored before the copy below, because a copy that raises must still leave the reply
            // for the next attempt.
            created_ = row;
        }
        ShopDiscountCardCopy::Copy(s_.shop, created_, ShopDiscountCardCopy::Existing::Keep);
    } catch (const std::exception& e) {
        // Undoes the hiding done at the top and selects the number, so that typing replaces it.
        // created_ is left as it is.
        meRa_Id->setFocus();
        meRa_Id->selectAll();
        lblStatus->hide();
        fraTastatur1->show();
        lblEngangsrabatt->show();
        s_.prompter.showMessage(QStringLiteral("Klarte ikke å opprettet kortet. Følgende feil: %1")
                                    .arg(QString::fromUtf8(e.what())),
                                TMsgDlgType::mtError);
        return;
    }
    lblStatus->setText(QStringLiteral("Opprettet rabattkort nr. %1").arg(number));
    SetSignOnDiscount(Percent::fromSqlValue(replyValue(created_, "Engangsrabatt")));
    // Only the value 1 sets the flag. A null or missing column reads as 0 and gives false,
    // although the member starts as true.
    fDiscountOnlyOnRetailPrice = replyValue(created_, "Pos_Ra_KunPaaOrdPris").toInt() == 1;
    CancelBtn->hide();
    OKBtn->hide();
    CloseBtn->show();
    meRa_Id->setEnabled(false);
    meTelefon->setEnabled(false);
    fraTastatur1->hide();
    lblEngangsrabatt->show();
}

#include "moc_NyttRabattkort.cpp"
