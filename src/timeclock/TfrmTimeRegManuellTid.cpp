/*
 * Asks for the date and time of a forgotten stamp and returns the moment, or a null one if the
 * dialog is cancelled. Execute works out the permitted bounds from the clock state and prepares
 * the fields before it opens the window. OKBtnClick checks the typed moment against those bounds
 * and stores it in chosen_, which Execute hands back after the dialog closes. Nothing is written
 * to a database here.
 */
#include "timeclock/TfrmTimeRegManuellTid.h"

#include "frame/Clock.h"
#include "frame/Functions.h"
#include "frame/Prompter.h"
#include "frame/ui/Tastatur.h"
#include "frame/ui/TouchControls.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The quotes keep the letters of kl. from being read as format codes: 5 March 2024 07:30 gives "05
// 03 24 kl. 07:30".
QString validTimeText(const QDateTime& moment)
{
    return moment.toString(QStringLiteral("dd MM yy 'kl.' hh:mm"));
}

} // namespace

TfrmTimeRegManuellTid::TfrmTimeRegManuellTid(const Clock& clock, Prompter& prompter, QWidget* parent)
    : TfrmGeneric(parent)
    , clock_(clock)
    , prompter_(prompter)
{
    setObjectName(QStringLiteral("frmTimeRegManuellTid"));
    setWindowTitle(QStringLiteral("Manuell registrering av tidspunkt"));
    auto* layout = new QVBoxLayout(this);
    lblPrompt = new QLabel(this);
    lblPrompt->setObjectName(QStringLiteral("lblPrompt"));
    lblMerknad = new QLabel(this);
    lblMerknad->setObjectName(QStringLiteral("lblMerknad"));
    lblMerknad->setWordWrap(true);
    lblGrenser = new QLabel(this);
    lblGrenser->setObjectName(QStringLiteral("lblGrenser"));
    lblVent =
        new QLabel(QStringLiteral("Du må gå tilbake og vente 1 minutt før du kan registre tiden din"), this);
    lblVent->setObjectName(QStringLiteral("lblVent"));
    dtpDato = new QDateEdit(this);
    dtpDato->setObjectName(QStringLiteral("dtpDato"));
    dtpDato->setCalendarPopup(true);
    edTid = new QLineEdit(this);
    edTid->setObjectName(QStringLiteral("edTid"));
    edTid->setMaxLength(4);
    fraTastatur = new TfraTastatur(this);
    fraTastatur->setObjectName(QStringLiteral("fraTastatur"));
    fraTastatur->Initialize();
    fraTastatur->SetEditControl(edTid);
    fraTastatur->btnMinus->hide();
    fraTastatur->btnAntall->hide();
    // Looked up by object name, so the keypad may lack this key; the result is tested before use.
    if (auto* comma = fraTastatur->findChild<QPushButton*>(QStringLiteral("btnComma")))
        comma->hide();
    OKBtn = TouchControls::button(QStringLiteral("OK"), QStringLiteral("OKBtn"), this);
    CancelBtn = TouchControls::button(QStringLiteral("Avbryt"), QStringLiteral("CancelBtn"), this);

    // The casts give the braced list a single element type, without which the loop would not
    // compile. The order of the list is the order on the screen.
    for (QWidget* widget :
         {static_cast<QWidget*>(lblPrompt), static_cast<QWidget*>(lblMerknad),
          static_cast<QWidget*>(lblGrenser), static_cast<QWidget*>(lblVent), static_cast<QWidget*>(dtpDato),
          static_cast<QWidget*>(edTid), static_cast<QWidget*>(fraTastatur)})
        layout->addWidget(widget);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    layout->addLayout(buttons);

    // OK follows the text on every change, but only as to its form; the bounds are checked on the
    // click, when the date counts too.
    connect(edTid, &QLineEdit::textChanged, this,
            [this](const QString& text) { OKBtn->setEnabled(Functions::IsValidTimeText(text)); });
    connect(dtpDato, &QDateEdit::editingFinished, edTid, &QLineEdit::selectAll);
    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    SetFixedSize(true);
    FormCreate();
}

// Leaves out the date when the bound falls on the day of the automatic time, so automaticTime_
// must be set before this is called.
QString TfrmTimeRegManuellTid::boundText(const QDateTime& bound) const
{
    return bound.date() == automaticTime_.date() ? bound.toString(QStringLiteral("hh:mm"))
                                                 : bound.toString(QStringLiteral("dd MM yy hh:mm"));
}

QDateTime TfrmTimeRegManuellTid::Execute(const TimeClockState& state, const QDateTime& automaticTime,
                                         const QString& Prompt, bool AIsCheckingIn)
{
    automaticTime_ = automaticTime;
    isCheckingIn_ = AIsCheckingIn;
    bounds_ = ManualTimeBounds::For(state, AIsCheckingIn, automaticTime, clock_.now());
    chosen_ = {};
    // Starts on the day of the earliest permitted time, unless that lies more than a year back.
    // With an automatic time on 17 March 2024, a lower bound on 16 March 2023 gives 17 March 2024,
    // while one on 17 March 2023 is used as it is.
    dtpDato->setDate(bounds_.MinTime.date() < automaticTime.date().addYears(-1) ? automaticTime.date()
                                                                                : bounds_.MinTime.date());
    lblGrenser->setText(boundText(bounds_.MinTime) + QStringLiteral(" - ") + boundText(bounds_.MaxTime));
    lblVent->setVisible(bounds_.Empty());
    lblPrompt->setText(Prompt);
    // The notice names the opposite stamp: someone checking in has forgotten to check out, so a
    // time out is what gets registered.
    lblMerknad->setText(
        AIsCheckingIn
            ? QStringLiteral(
                  "Det blir kun registrert en manuell utstempling for den du glemte. Hvis du ønsker å "
                  "stemple inn nå, så må du gjøre det i tillegg")
            : QStringLiteral(
                  "Det blir kun registrert en manuell innstempling for den du glemte. Hvis du ønsker å "
                  "stemple ut nå, så må du gjøre det i tillegg"));
    edTid->clear();
    // Needed besides clear(), which sends no textChanged when the field is already empty, as on
    // the first run.
    OKBtn->setEnabled(false);
    edTid->setFocus();
    if (exec() != QDialog::Accepted)
        return {};
    return chosen_;
}

// Both bounds are themselves permitted: with 08:00 to 16:30 on one day, 16:30 passes and 16:45 is
// refused. A refusal leaves the dialog open and chosen_ null, so the clerk can type again or
// cancel.
void TfrmTimeRegManuellTid::OKBtnClick()
{
    if (!Functions::IsValidTimeText(edTid->text()))
        return;
    const QDateTime typed(dtpDato->date(), Functions::TextToTime(edTid->text()));
    QString refusal;
    if (typed > bounds_.MaxTime)
        refusal = QStringLiteral("Siste gyldige tidspunkt er %1").arg(validTimeText(bounds_.MaxTime));
    else if (typed < bounds_.MinTime)
        refusal = QStringLiteral("Første gyldige tidspunkt er %1").arg(validTimeText(bounds_.MinTime));
    if (!refusal.isEmpty()) {
        edTid->setFocus();
        prompter_.showMessage(refusal, TMsgDlgType::mtError);
        return;
    }
    // Set before accept(), since Execute reads it as soon as exec() returns.
    chosen_ = typed;
    accept();
}

#include "moc_TfrmTimeRegManuellTid.cpp"
