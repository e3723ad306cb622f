/*
 * Lets the clerk write a text message to a phone number, starting from a template or a given
 * message. Execute fills the fields and runs the dialog; after it returns true, the caller reads
 * PhoneNumber() and SmsMessage(), as nothing is sent here. The focus decides which of the two
 * on-screen keyboards shows. OK closes the dialog only when the number has passed the checks in
 * OKBtnClick.
 */
#include "customers/NySMSDlg.h"

#include "frame/Exception.h"
#include "frame/fiscalsetup/SmsSender.h"
#include "frame/Functions.h"
#include "frame/Prompter.h"
#include "frame/ui/Tastatur.h"
#include "frame/ui/TastaturFull.h"
#include "frame/ui/TouchControls.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Keeps the digits 0 to 9 and drops the rest, including a leading plus: "+47 12-34" becomes
// "471234". The explicit range leaves out digits of other scripts, which QChar::isDigit would
// accept.
QString digitsOf(const QString& text)
{
    QString digits;
    for (const QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
    return digits;
}

} // namespace

TfrmNySMSDlg::TfrmNySMSDlg(Prompter& prompter, TemplateLoader templates, QWidget* parent)
    : QDialog(parent)
    , prompter_(prompter)
    , templates_(std::move(templates))
{
    setObjectName(QStringLiteral("frmNySMSDlg"));
    setWindowTitle(QStringLiteral("Send tilpasset SMS"));
    edTelefon = new QLineEdit(this);
    edTelefon->setObjectName(QStringLiteral("edTelefon"));
    leMal = new QComboBox(this);
    leMal->setObjectName(QStringLiteral("leMal"));
    meTekst = new QPlainTextEdit(this);
    meTekst->setObjectName(QStringLiteral("meTekst"));
    meTekst->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Telefonnummer:"), edTelefon);
    fields->addRow(QStringLiteral("Velg mal:"), leMal);
    fields->addRow(QStringLiteral("Melding:"), meTekst);

    fraTastatur = new TfraTastatur(this);
    fraTastatur->Initialize();
    fraTastatur->btnAntall->hide();
    fraTastatur->btnMinus->hide();
    fraTastatur->SetEditControl(edTelefon);
    fraTastaturFull = new TfraTastaturFull(this);
    fraTastaturFull->setObjectName(QStringLiteral("fraTastaturFull"));
    fraTastaturFull->SetEditControl(edTelefon);
    fraTastaturFull->hide();

    OKBtn = TouchControls::button(QStringLiteral("Send SMS"), QStringLiteral("OKBtn"), this);
    OKBtn->setDefault(true);
    CancelBtn = TouchControls::button(QStringLiteral("Avbryt"), QStringLiteral("CancelBtn"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(fraTastatur, 0, Qt::AlignHCenter);
    layout->addWidget(fraTastaturFull);
    layout->addLayout(buttons);

    // The template list is watched too: focus on it is neither phone nor message, so both
    // keyboards are hidden.
    for (QWidget* field :
         {static_cast<QWidget*>(edTelefon), static_cast<QWidget*>(leMal), static_cast<QWidget*>(meTekst)})
        field->installEventFilter(this);
    connect(leMal, &QComboBox::currentIndexChanged, this, [this](int index) {
        // The index is -1 when the list has no selection, so it is checked before the template is
        // read.
        if (index >= 0 && index < memSmsMal_.size())
            meTekst->setPlainText(memSmsMal_.at(index).Tekst);
    });
    connect(OKBtn, &QPushButton::clicked, this, &TfrmNySMSDlg::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

bool TfrmNySMSDlg::Execute(const QString& DefaultPhoneNumber, const QString& DefaultMessage, int Or_Id,
                           const QStringList* TemplateCodeList)
{
    edTelefon->setText(digitsOf(DefaultPhoneNumber));
    memSmsMal_ = templates_ ? templates_(Or_Id, TemplateCodeList) : QList<SmsTemplate>();
    {
        // The first addItem selects an entry, which would otherwise run the handler and write a
        // template's text while the list is being filled.
        const QSignalBlocker quiet(leMal);
        leMal->clear();
        for (const SmsTemplate& entry : memSmsMal_)
            leMal->addItem(entry.Tittel);
    }
    meTekst->clear();
    if (!memSmsMal_.isEmpty()) {
        leMal->setCurrentIndex(0);
        // Set by hand, because filling the list has already made 0 the current index and
        // setCurrentIndex(0) then sends no signal.
        meTekst->setPlainText(memSmsMal_.first().Tekst);
    }
    // A given message replaces the first template's text; one of spaces alone leaves the template
    // standing.
    if (!DefaultMessage.trimmed().isEmpty())
        meTekst->setPlainText(DefaultMessage);
    return exec() == QDialog::Accepted;
}

QString TfrmNySMSDlg::PhoneNumber() const
{
    return digitsOf(edTelefon->text());
}

QString TfrmNySMSDlg::SmsMessage() const
{
    return meTekst->toPlainText().trimmed();
}

bool TfrmNySMSDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        const bool phone = watched == edTelefon;
        const bool message = watched == meTekst;
        fraTastatur->setVisible(phone);
        fraTastaturFull->setVisible(message);
        if (message) {
            // The full keyboard is set up and bound again each time the message gets the focus, as
            // it starts out bound to the phone field.
            fraTastaturFull->Initialize();
            fraTastaturFull->SetEditControl(meTekst);
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Shows the text and returns without throwing, so each caller has to return itself to keep the
// dialog open.
void TfrmNySMSDlg::refuse(const QString& text)
{
    edTelefon->setFocus();
    prompter_.showMessage(text, TMsgDlgType::mtError);
}

void TfrmNySMSDlg::OKBtnClick()
{
    const QString typed = edTelefon->text().trimmed();
    if (typed.isEmpty()) {
        refuse(QStringLiteral("Du må oppgi et telefonnumer"));
        return;
    }
    // Tests the number as typed, with any spaces or signs, while the sender below gets the digits
    // alone.
    if (!Functions::IsValidPhoneNumber(typed)) {
        refuse(QStringLiteral("Du må oppgi et gyldig telefonnumer"));
        return;
    }
    // The sender is optional; without one the format test above is enough. Its refusal arrives as
    // an Exception, whose message is shown to the clerk.
    if (sender_) {
        try {
            sender_->ValidatePhoneNumber(PhoneNumber(), -1);
        } catch (const Exception& e) {
            refuse(e.message());
            return;
        }
    }
    accept();
}

#include "moc_NySMSDlg.cpp"
