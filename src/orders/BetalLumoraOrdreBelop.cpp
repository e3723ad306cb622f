/*
 * Asks for an amount and a reference in a modal window and keeps both in its fields, where the
 * caller reads them through Amount and YourRef once Execute has returned true. OK closes the
 * window only when the amount parses and is above zero. The number pad writes to the amount, and
 * the full keyboard appears while the reference has the focus.
 */
#include "orders/BetalLumoraOrdreBelop.h"

#include "frame/Exception.h"
#include "frame/Prompter.h"
#include "frame/ui/Tastatur.h"
#include "frame/ui/TastaturFull.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// The number pad is initialised at once, while the full keyboard waits until the reference field
// gets the focus.
TfrmBetalLumoraOrdreBelop::TfrmBetalLumoraOrdreBelop(Prompter& prompter, const QLocale& locale,
                                                     QWidget* parent)
    : TfrmGeneric(parent)
    , prompter_(prompter)
    , locale_(locale)
{
    setObjectName(QStringLiteral("frmBetalLumoraOrdreBelop"));
    setWindowTitle(QStringLiteral("Betal"));
    SetFixedSize(true);
    auto* layout = new QVBoxLayout(this);
    lblMsg = new QLabel(this);
    lblMsg->setObjectName(QStringLiteral("lblMsg"));
    lblMsg->setWordWrap(true);
    layout->addWidget(lblMsg);
    auto* form = new QFormLayout;
    meBelop = new QLineEdit(this);
    meBelop->setObjectName(QStringLiteral("meBelop"));
    meBelop->setAlignment(Qt::AlignRight);
    form->addRow(QStringLiteral("Beløp:"), meBelop);
    edDeresRef = new QLineEdit(this);
    edDeresRef->setObjectName(QStringLiteral("edDeresRef"));
    edDeresRef->setMaxLength(20);
    form->addRow(QStringLiteral("Deres referanse:"), edDeresRef);
    layout->addLayout(form);
    fraTastatur = new TfraTastatur(this);
    fraTastatur->Initialize();
    fraTastatur->SetEditControl(meBelop);
    // Clearing leaves "0" rather than an empty field; OK refuses that too, but as an amount that
    // is too small.
    fraTastatur->SetClearValue(QStringLiteral("0"));
    fraTastatur->btnAntall->hide();
    fraTastatur->btnMinus->hide();
    layout->addWidget(fraTastatur);
    fraTastaturFull = new TfraTastaturFull(this);
    fraTastaturFull->setObjectName(QStringLiteral("fraTastaturFull"));
    fraTastaturFull->SetEditControl(edDeresRef);
    fraTastaturFull->hide();
    layout->addWidget(fraTastaturFull);
    edDeresRef->installEventFilter(this);
    auto* buttons = new QHBoxLayout;
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    // As the default button, OK is also pressed by Enter.
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Avbryt"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    layout->addLayout(buttons);
    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    FormCreate();
}

// The suggested amount is selected, so the first key typed replaces it. The reference is not reset
// here; it stays from an earlier call on the same object.
bool TfrmBetalLumoraOrdreBelop::Execute(const QString& ACaption, const QString& Msg, Money DefaultAmount)
{
    setWindowTitle(ACaption);
    lblMsg->setText(Msg);
    meBelop->setText(DefaultAmount.toString(locale_));
    meBelop->setFocus();
    meBelop->selectAll();
    return exec() == QDialog::Accepted;
}

// Shows the full keyboard when the reference gets the focus and hides it when it loses it. A
// failed Initialize is reported and leaves the keyboard hidden; the event goes on to the field in
// either case.
bool TfrmBetalLumoraOrdreBelop::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edDeresRef && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        const bool shown = event->type() == QEvent::FocusIn;
        try {
            if (shown && !fraTastaturFull->Initialized())
                fraTastaturFull->Initialize();
        } catch (const Exception& error) {
            prompter_.showMessage(error.message(), TMsgDlgType::mtError);
        }
        fraTastaturFull->setVisible(shown && fraTastaturFull->Initialized());
    }
    return TfrmGeneric::eventFilter(watched, event);
}

// Parses the field on each call and raises on text that is no amount, such as "abc". After an
// accepted OK the text has already passed this test.
Money TfrmBetalLumoraOrdreBelop::Amount() const
{
    const std::optional<Money> amount = Money::tryParse(meBelop->text().trimmed(), locale_);
    if (!amount)
        throw Exception(QStringLiteral("'%1' er ikke et gyldig beløp").arg(meBelop->text()));
    return *amount;
}

QString TfrmBetalLumoraOrdreBelop::YourRef() const
{
    return edDeresRef->text().left(20);
}

// An unreadable amount and one of zero or less end in the same catch: the message is shown and the
// window stays open for a correction.
void TfrmBetalLumoraOrdreBelop::OKBtnClick()
{
    try {
        // A payment window would take a negative amount as a payout.
        if (!Amount().isPositive())
            throw Exception(QStringLiteral("Beløpet må være større enn 0"));
        accept();
    } catch (const Exception& error) {
        prompter_.showMessage(error.message(), TMsgDlgType::mtError);
    }
}

#include "moc_BetalLumoraOrdreBelop.cpp"
