/*
 * Asks modally for a gift card number and an amount and hands them back as one answer. Each change
 * of text is copied into entry_, which decides whether OK is enabled. Pressing OK lets entry_
 * judge the input: it is accepted, the operator is sent back to the number, or an exception leads
 * back to the amount. The event filter keeps the on-screen keypad on the focused field and steers
 * the Enter key between the two fields.
 */
#include "payment/OppgiBetalingInfo.h"

#include "frame/Exception.h"
#include "frame/ui/DialogFunctions.h"
#include "frame/ui/ScopedWindow.h"
#include "frame/ui/Tastatur.h"
#include "frame/ui/TouchControls.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLineEdit* infoField(const QString& name, QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    return field;
}

} // namespace

TfrmOppgiBetalingInfo::TfrmOppgiBetalingInfo(Prompter& prompter, const QLocale& locale, QWidget* parent)
    : TfrmGeneric(parent)
    , prompter_(prompter)
    , entry_(locale)
{
    setObjectName(QStringLiteral("frmOppgiBetalingInfo"));
    setWindowTitle(QStringLiteral("Oppgi informasjon om betalingen"));
    meGavekortNr = infoField(QStringLiteral("meGavekortNr"), this);
    meBelop = infoField(QStringLiteral("meBelop"), this);
    meBelop->setAlignment(Qt::AlignRight);
    meInfo1 = infoField(QStringLiteral("meInfo1"), this);
    lblInfo1 = new QLabel(QStringLiteral("Info 1:"), this);
    // Hidden here but wired like the other fields, so its text still goes into entry_ and the
    // answer.
    meInfo1->hide();
    lblInfo1->hide();
    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("Gavekortnr."), this), 0, 0);
    fields->addWidget(meGavekortNr, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("Beløp:"), this), 1, 0);
    fields->addWidget(meBelop, 1, 1);
    fields->addWidget(lblInfo1, 2, 0);
    fields->addWidget(meInfo1, 2, 1);

    fraTastatur1 = new TfraTastatur(this);
    fraTastatur1->setObjectName(QStringLiteral("fraTastatur1"));
    fraTastatur1->setPrompter(&prompter);

    OKBtn = TouchControls::button(QStringLiteral("OK"), QStringLiteral("OKBtn"), this);
    OKBtn->setEnabled(false);
    CancelBtn = TouchControls::button(QStringLiteral("Avbryt"), QStringLiteral("CancelBtn"), this);
    btnHelp = TouchControls::button(QStringLiteral("Hjelp"), QStringLiteral("btnHelp"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnHelp);
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(fraTastatur1, 0, Qt::AlignHCenter);
    layout->addLayout(buttons);

    for (QLineEdit* field : {meGavekortNr, meBelop, meInfo1}) {
        // Focus changes and key presses in a line edit are not signals, so the window has to watch
        // them through a filter. It is installed only now because the filter uses the keypad and
        // the OK button.
        field->installEventFilter(this);
        connect(field, &QLineEdit::textChanged, this, &TfrmOppgiBetalingInfo::fieldsChanged);
    }
    connect(OKBtn, &QPushButton::clicked, this, &TfrmOppgiBetalingInfo::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnHelp, &QPushButton::clicked, this, &TfrmOppgiBetalingInfo::btnHelpClick);
    SetFixedSize(true);
    FormCreate();
}

bool TfrmOppgiBetalingInfo::Execute(Money)
{
    meBelop->clear();
    // The window is not yet shown, so Qt keeps this as the field to focus when it opens; the
    // resulting FocusIn then points the keypad at the number.
    meGavekortNr->setFocus();
    return exec() == QDialog::Accepted;
}

void TfrmOppgiBetalingInfo::fieldsChanged()
{
    entry_.meGavekortNr = meGavekortNr->text();
    entry_.meBelop = meBelop->text();
    entry_.meInfo1 = meInfo1->text();
    OKBtn->setEnabled(entry_.OkEnabled());
}

bool TfrmOppgiBetalingInfo::eventFilter(QObject* watched, QEvent* event)
{
    // In the number field OK is the default button, so Enter presses it. In the amount field it is
    // not, since Enter there moves to the number instead. Focus in the info field leaves the
    // keypad and the default as they were.
    if (event->type() == QEvent::FocusIn) {
        if (watched == meGavekortNr) {
            fraTastatur1->SetEditControl(meGavekortNr);
            OKBtn->setDefault(true);
        } else if (watched == meBelop) {
            fraTastatur1->SetEditControl(meBelop);
            OKBtn->setDefault(false);
        }
    } else if (event->type() == QEvent::KeyPress && watched == meBelop) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Return is the main key and Enter the one on the numeric pad. With the number selected
        // afterwards, typing replaces it and a second Enter presses OK.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            meGavekortNr->setFocus();
            meGavekortNr->selectAll();
            // Consumes the key; passed on, it would reach the dialog, which may answer Enter by
            // clicking a button.
            return true;
        }
    }
    // FocusIn is passed on as well, because the field still needs it to show its cursor.
    return TfrmGeneric::eventFilter(watched, event);
}

void TfrmOppgiBetalingInfo::OKBtnClick()
{
    // Copies the fields once more, so that the check works on exactly what is on the screen.
    fieldsChanged();
    try {
        if (entry_.Ok(prompter_) == PaymentInfoEntry::OkOutcome::StayOnNumber) {
            // The window stays open and the typed texts stay in place; only the focus moves.
            meGavekortNr->setFocus();
            return;
        }
    } catch (const Exception& e) {
        // Focus and selection are set before the message, so once it is closed the next digit
        // typed replaces the rejected amount.
        meBelop->setFocus();
        meBelop->selectAll();
        prompter_.showMessage(e.message(), TMsgDlgType::mtWarning);
        return;
    }
    // Reached only when the check neither threw nor asked to stay; it ends exec(), and Execute()
    // returns true.
    accept();
}

void TfrmOppgiBetalingInfo::btnHelpClick()
{
    Functions::ShowHelp(QStringLiteral("TfrmOppgiBetalingInfo"));
    meGavekortNr->setFocus();
}

std::optional<PaymentInfoAnswer> PaymentInfoDialogWindow::Execute(Money amount)
{
    // A new window for each question, so nothing typed for an earlier payment carries over.
    ScopedWindow<TfrmOppgiBetalingInfo> window(prompter_, locale_, parent_);
    if (!window->Execute(amount))
        return std::nullopt;
    // The answer is built from the fields before the window is destroyed on leaving the scope.
    return PaymentInfoAnswer{window->Gavekortnummer(), window->Belop(), window->Info1()};
}

#include "moc_OppgiBetalingInfo.cpp"
