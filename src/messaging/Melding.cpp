/*
 * Runs the dialog in which a mail's recipients and text are written; the caller reads both back
 * through Recipients() and Text(). lastField_ is the shared state: it names the field that the
 * keyboard frame and the "." and "@" buttons write to, and eventFilter() moves it on a FocusIn. OK
 * goes through accept(), which keeps the dialog open until both inputs pass. Nothing is stored or
 * sent here.
 */
#include "messaging/Melding.h"

#include "frame/db/Connection.h"
#include "frame/Prompter.h"
#include "frame/ui/TastaturFull.h"
#include "messaging/MeldingPerson.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmMelding::TfrmMelding(MailboxServices services, QWidget* parent)
    : TfrmGeneric(parent)
    , services_(std::move(services))
{
    setObjectName(QStringLiteral("frmMelding"));
    setWindowTitle(QStringLiteral("Melding"));
    cbSendTil = new QComboBox(this);
    cbSendTil->setObjectName(QStringLiteral("cbSendTil"));
    cbSendTil->setEditable(true);
    // NoInsert keeps an address typed and confirmed with Enter out of the drop-down list, which
    // holds only the register's active addresses.
    cbSendTil->setInsertPolicy(QComboBox::NoInsert);
    memMelding = new QPlainTextEdit(this);
    memMelding->setObjectName(QStringLiteral("memMelding"));
    fraTastaturFull = new TfraTastaturFull(this);
    // services_.ini is a reference, so this pointer leads to the caller's object, which must
    // outlive the dialog.
    fraTastaturFull->setConfiguration(&services_.ini);
    fraTastaturFull->Initialize();
    btnPunktum = new QPushButton(QStringLiteral("."), this);
    btnAlfa = new QPushButton(QStringLiteral("@"), this);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnAvbryt = new QPushButton(QStringLiteral("Avbryt"), this);
    btnVelgMottakere = new QPushButton(QStringLiteral("Velg mottakere..."), this);

    auto* recipients = new QHBoxLayout;
    recipients->addWidget(cbSendTil, 1);
    recipients->addWidget(btnVelgMottakere);
    auto* characters = new QHBoxLayout;
    characters->addWidget(btnPunktum);
    characters->addWidget(btnAlfa);
    characters->addStretch(1);
    characters->addWidget(btnOK);
    characters->addWidget(btnAvbryt);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Send til:"), this));
    layout->addLayout(recipients);
    layout->addWidget(new QLabel(QStringLiteral("Meldingstekst:"), this));
    layout->addWidget(memMelding, 1);
    layout->addLayout(characters);
    layout->addWidget(fraTastaturFull);

    const db::Rows rows = services_.connection.query(
        QStringLiteral("SELECT MP_EPOST FROM MELDINGPERSON WHERE MP_AKTIV = 1 ORDER BY MP_EPOST"));
    for (int row = 0; row < rows.size(); ++row)
        cbSendTil->addItem(rows.value(row, 0).toString().trimmed());
    // The first item added to an empty combo box becomes current. Without this reset the dialog
    // would open with the first address already filled in as recipient.
    cbSendTil->setCurrentIndex(-1);
    cbSendTil->lineEdit()->clear();
    cbSendTil->lineEdit()->installEventFilter(this);
    memMelding->installEventFilter(this);
    // Gives the character buttons and the keyboard a target before any field has reported focus.
    lastField_ = cbSendTil->lineEdit();
    fraTastaturFull->SetEditControl(lastField_);
    connect(btnPunktum, &QPushButton::clicked, this, [this] { typeCharacter(QStringLiteral(".")); });
    connect(btnAlfa, &QPushButton::clicked, this, [this] { typeCharacter(QStringLiteral("@")); });
    connect(btnOK, &QPushButton::clicked, this, &TfrmMelding::accept);
    connect(btnAvbryt, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnVelgMottakere, &QPushButton::clicked, this, &TfrmMelding::chooseRecipients);
    FormCreate();
}

QString TfrmMelding::Recipients() const
{
    return cbSendTil->currentText();
}

QString TfrmMelding::Text() const
{
    return memMelding->toPlainText();
}

// The cast to QWidget holds because the filter is installed on widgets only. The event is passed
// on, so the field still handles its own focus.
bool TfrmMelding::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        lastField_ = static_cast<QWidget*>(watched);
        fraTastaturFull->SetEditControl(lastField_);
    }
    return TfrmGeneric::eventFilter(watched, event);
}

// The casts pick the insert call that fits the field. Clicking the button may have taken the
// focus, so it is given back for typing to go on.
void TfrmMelding::typeCharacter(const QString& character)
{
    if (auto* line = qobject_cast<QLineEdit*>(lastField_))
        line->insert(character);
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(lastField_))
        memo->insertPlainText(character);
    if (lastField_)
        lastField_->setFocus();
}

void TfrmMelding::chooseRecipients()
{
    // The picker's result replaces the whole recipient text and is not appended to it. Cancel
    // gives an empty string, which leaves the typed text as it was.
    TfrmMeldingPerson picker(services_, this);
    const QString chosen = picker.GetReceipientList(cbSendTil->currentText());
    if (!chosen.isEmpty())
        cbSendTil->setEditText(chosen);
    memMelding->setFocus();
}

void TfrmMelding::accept()
{
    if (!Recipients().contains(QLatin1Char('@'))) {
        services_.prompter.showMessage(
            QStringLiteral("En e-post adresse må inneholde tegnet @. F.eks. ola.nordmann@butikken.no"),
            TMsgDlgType::mtWarning);
        return;
    }
    // Trimming serves the check only: a text of just spaces and line breaks is refused, but Text()
    // returns the text untrimmed.
    if (Text().trimmed().isEmpty()) {
        services_.prompter.showMessage(QStringLiteral("Meldingen kan ikke være tom"), TMsgDlgType::mtWarning);
        return;
    }
    TfrmGeneric::accept();
}

#include "moc_Melding.cpp"
