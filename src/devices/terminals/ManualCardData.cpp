/*
 * Runs a modal dialog in which card number, expiry and CVC are keyed, and hands the three texts
 * back as one entry, or nothing when it is cancelled. Changes to the number or the expiry, and the
 * start of a run, lead to refreshOk, which puts the field texts through the screen-free rules and
 * sets the error label and the OK button. The terminal type stored by Execute decides whether an
 * empty expiry will do, so it has to be in place before the rules are applied. Focus changes steer
 * the on-screen keyboard to the field in use.
 */
#include "devices/terminals/ManualCardData.h"

#include "frame/ui/DialogFunctions.h"
#include "frame/ui/Tastatur.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ManualCardDataRules {

bool expiryPasses(const QString& expiry)
{
    const QString trimmed = expiry.trimmed();
    if (trimmed.isEmpty())
        return true;
    // A single character fails, so the error shows while the month is half typed: "0" fails, "05"
    // passes and "0527" still passes, while "1327" fails on month 13.
    if (trimmed.size() < 2)
        return false;
    bool isNumber = false;
    const int month = trimmed.left(2).toInt(&isNumber);
    return isNumber && month >= 1 && month <= 12;
}

bool okEnabled(const QString& cardNumber, const QString& expiry, bool expiryRequired)
{
    // expiryPasses lets an empty expiry through, so the required case needs its own test. With a
    // number and no expiry the result is true when expiryRequired is false and false when it is
    // true.
    return !cardNumber.trimmed().isEmpty() && expiryPasses(expiry) &&
           !(expiryRequired && expiry.trimmed().isEmpty());
}

} // namespace ManualCardDataRules

TfrmManualCardData::TfrmManualCardData(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmManualCardData"));
    setWindowTitle(QStringLiteral("Oppgi kortdata manuelt"));
    auto field = [this](const char* name) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(name));
        // Without the filter the dialog would not see the field gain focus, and the keyboard would
        // go on writing to the field before it.
        edit->installEventFilter(this);
        return edit;
    };
    auto label = [this](const QString& text, const char* name) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    Label1 = label(QStringLiteral("Kortnummer:"), "Label1");
    meKortnummer = field("meKortnummer");
    Label2 = label(QStringLiteral("Gyldig til:"), "Label2");
    meGyldigTil = field("meGyldigTil");
    Label3 = label(QStringLiteral("Oppgi som MMÅÅ"), "Label3");
    Label4 = label(QStringLiteral("CVC nummer:"), "Label4");
    meCVC = field("meCVC");
    lblPeriodeFeil = label(QString(), "lblPeriodeFeil");
    fraTastatur1 = new TfraTastatur(this);
    fraTastatur1->setObjectName(QStringLiteral("fraTastatur1"));
    fraTastatur1->Initialize();
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setEnabled(false);
    CancelBtn = new QPushButton(QStringLiteral("Avbryt"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    btnHelp = new QPushButton(QStringLiteral("Hjelp"), this);
    btnHelp->setObjectName(QStringLiteral("btnHelp"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(meKortnummer, 0, 1);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(meGyldigTil, 1, 1);
    grid->addWidget(Label3, 1, 2);
    grid->addWidget(Label4, 2, 0);
    grid->addWidget(meCVC, 2, 1);
    grid->addWidget(lblPeriodeFeil, 3, 0, 1, 3);
    grid->addWidget(fraTastatur1, 4, 0, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnHelp);
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    grid->addLayout(buttons, 5, 0, 1, 3);

    connect(meKortnummer, &QLineEdit::textChanged, this, &TfrmManualCardData::refreshOk);
    connect(meGyldigTil, &QLineEdit::textChanged, this, [this] {
        // A change of the expiry text also points the keyboard here, even when no focus event came
        // first.
        fraTastatur1->SetEditControl(meGyldigTil);
        refreshOk();
    });
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnHelp, &QPushButton::clicked, this, [this] {
        Functions::ShowHelp(QStringLiteral("TfrmManualCardData"));
        // After the help the clerk is back in the number field with its text selected, so the next
        // key replaces the whole number.
        if (meKortnummer->isEnabled() && meKortnummer->isVisible()) {
            meKortnummer->setFocus();
            meKortnummer->selectAll();
        }
    });
}

bool TfrmManualCardData::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn)
        if (auto* edit = qobject_cast<QLineEdit*>(watched))
            fraTastatur1->SetEditControl(edit);
    // The event is only observed, not consumed; the line edit still needs it for its own focus
    // handling.
    return QDialog::eventFilter(watched, event);
}

void TfrmManualCardData::refreshOk()
{
    const bool expiryOk = ManualCardDataRules::expiryPasses(meGyldigTil->text());
    lblPeriodeFeil->setText(expiryOk ? QString() : QStringLiteral("Ugyldig periode oppgitt"));
    OKBtn->setEnabled(
        ManualCardDataRules::okEnabled(meKortnummer->text(), meGyldigTil->text(), expiryRequired()));
}

bool TfrmManualCardData::expiryRequired() const
{
    // One test drives two effects for these types: the expiry becomes mandatory in refreshOk and
    // the CVC field is hidden in Execute.
    return fBankTerminalType == bttBaxiDotNet || fBankTerminalType == bttBaxiDotNet_1_13;
}

bool TfrmManualCardData::Execute(TBankTerminalType ABankTerminalType)
{
    // Stored first because expiryRequired, and through it refreshOk, reads the member and not the
    // argument.
    fBankTerminalType = ABankTerminalType;
    // The BAXI .NET library takes the number and the expiry, no CVC.
    if (expiryRequired()) {
        Label4->hide();
        meCVC->hide();
    }
    refreshOk();
    return exec() == QDialog::Accepted;
}

QString TfrmManualCardData::CardNumber() const
{
    return meKortnummer->text();
}

QString TfrmManualCardData::ExpiryDate() const
{
    return meGyldigTil->text();
}

QString TfrmManualCardData::CVC() const
{
    return meCVC->text();
}

std::optional<ManualCardEntry> TfrmManualCardData::ask(TBankTerminalType family)
{
    // A new dialog for each request starts with empty fields and all of them shown, so nothing
    // keyed or hidden for one card carries over to the next.
    TfrmManualCardData dialog;
    if (!dialog.Execute(family))
        return std::nullopt;
    return ManualCardEntry{dialog.CardNumber(), dialog.ExpiryDate(), dialog.CVC()};
}

#include "moc_ManualCardData.cpp"
