/*
 * Lets an approver decide on one stamp: approve it as stamped, with corrected times or as the work
 * plan, reject it, set it back to registered, or delete it. Execute fills the fields from the bar,
 * borrows the day's column from the approval screen and runs modally. An approval first passes
 * checks that can stop it by an exception or a cancelled question; then write stores it and closes
 * the dialog. Closing goes through done, which hands the column back and asks the screen to
 * reload.
 */
#include "timeclock/TfrmTimeKorrigering.h"

#include "frame/config/IniAccess.h"
#include "frame/Exception.h"
#include "frame/Functions.h"
#include "frame/Prompter.h"
#include "frame/routines/TimerWriter.h"
#include "frame/ui/DialogFunctions.h"
#include "frame/ui/OppgiGrunn.h"
#include "frame/ui/ShopReasons.h"
#include "frame/ui/Tastatur.h"
#include "frame/ui/TouchControls.h"
#include "timeclock/ArbPlanEditCheck.h"
#include "timeclock/ReportedAction.h"
#include "timeclock/TfrmTimeGodkjenning.h"
#include "timeclock/TfrmTimePauseKontroll.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// How far the worked time may exceed the plan before a reason is asked for; exactly 15 minutes
// over still passes.
constexpr std::chrono::minutes PlanMargin(15);

// An invalid moment becomes a null variant that still carries the QDateTime type, so a corrected
// time can be written as empty.
QVariant nullableMoment(const QDateTime& moment)
{
    return moment.isValid() ? QVariant(moment) : QVariant(QMetaType::fromType<QDateTime>());
}

void setDecisionFontSize(QPushButton* button, int size)
{
    QFont font = button->font();
    font.setPointSize(size);
    button->setFont(font);
}

} // namespace

// Both settings are off unless the ini file turns them on. The employee label is filled from the
// screen's selection while the controls are built, so the employee must be chosen before the
// dialog is created.
TfrmTimeKorrigering::TfrmTimeKorrigering(TfrmTimeGodkjenning& screen, QWidget* parent)
    : TfrmGeneric(parent)
    , screen_(screen)
{
    setObjectName(QStringLiteral("frmTimeKorrigering"));
    setWindowTitle(QStringLiteral("Korrigering og godkjenning av timer"));
    const IniAccess& ini = screen_.Services().ini;
    AllowCorrectedTimeIncudingMinutes =
        ini.ReadBool(QStringLiteral("TimeLog"), QStringLiteral("AllowCorrectedTimeIncudingMinutes"), false);
    IgnoreWorkPlanOnVerification =
        ini.ReadBool(QStringLiteral("TimeLog"), QStringLiteral("IgnoreWorkPlanOnVerification"), false);
    buildControls();
    FormCreate();
}

void TfrmTimeKorrigering::buildControls()
{
    auto* layout = new QHBoxLayout(this);
    pnlDag = new QWidget(this);
    pnlDag->setObjectName(QStringLiteral("pnlDag"));
    pnlDag->setFixedWidth(105);
    layout->addWidget(pnlDag);

    auto* right = new QVBoxLayout;
    auto* employee =
        new QLabel(QStringLiteral("%1  %2").arg(screen_.SelectedAn_Id(), screen_.SelectedAn_Navn()), this);
    employee->setObjectName(QStringLiteral("lblAnsatt"));
    right->addWidget(employee);

    auto* stamped = new QGridLayout;
    edtStempletFra = new QLineEdit(this);
    edtStempletFra->setObjectName(QStringLiteral("edtStempletFra"));
    edtStempletTil = new QLineEdit(this);
    edtStempletTil->setObjectName(QStringLiteral("edtStempletTil"));
    for (QLineEdit* field : {edtStempletFra, edtStempletTil})
        field->setReadOnly(true);
    btnGodkjennStemplet = TouchControls::button(QStringLiteral("Godkjenn stemplet"),
                                                QStringLiteral("btnGodkjennStemplet"), this);
    stamped->addWidget(new QLabel(QStringLiteral("Stemplet inn:"), this), 0, 0);
    stamped->addWidget(edtStempletFra, 0, 1);
    stamped->addWidget(new QLabel(QStringLiteral("Stemplet ut:"), this), 1, 0);
    stamped->addWidget(edtStempletTil, 1, 1);
    stamped->addWidget(btnGodkjennStemplet, 0, 2, 2, 1);
    right->addLayout(stamped);

    lblDatoAdvarsel = new QLabel(QStringLiteral("NB! Fra og til dato er forskjellig"), this);
    lblDatoAdvarsel->setObjectName(QStringLiteral("lblDatoAdvarsel"));
    right->addWidget(lblDatoAdvarsel);

    // One panel holds the corrected fields, so they show and hide together. btnGodkjennKorrigert
    // joins them, since adding it to this panel's layout makes the panel its parent.
    pnlKorrigert = new QWidget(this);
    pnlKorrigert->setObjectName(QStringLiteral("pnlKorrigert"));
    auto* corrected = new QGridLayout(pnlKorrigert);
    meKorrigert_FraTid = new QLineEdit(pnlKorrigert);
    meKorrigert_FraTid->setObjectName(QStringLiteral("meKorrigert_FraTid"));
    meKorrigert_TilTid = new QLineEdit(pnlKorrigert);
    meKorrigert_TilTid->setObjectName(QStringLiteral("meKorrigert_TilTid"));
    for (QLineEdit* field : {meKorrigert_FraTid, meKorrigert_TilTid}) {
        // Times are typed as HHmm without a colon, 0730 for half past seven. The textChanged
        // handler below compares with this limit to tell that a field is full.
        field->setMaxLength(4);
        field->installEventFilter(this);
    }
    dtpFraDato = new QDateEdit(pnlKorrigert);
    dtpFraDato->setObjectName(QStringLiteral("dtpFraDato"));
    dtpTilDato = new QDateEdit(pnlKorrigert);
    dtpTilDato->setObjectName(QStringLiteral("dtpTilDato"));
    for (QDateEdit* date : {dtpFraDato, dtpTilDato}) {
        date->setCalendarPopup(true);
        date->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    }
    btnGodkjennKorrigert = TouchControls::button(QStringLiteral("Godkjenn korrigert"),
                                                 QStringLiteral("btnGodkjennKorrigert"), this);
    corrected->addWidget(new QLabel(QStringLiteral("Korrigert inn:"), pnlKorrigert), 0, 0);
    corrected->addWidget(dtpFraDato, 0, 1);
    corrected->addWidget(meKorrigert_FraTid, 0, 2);
    corrected->addWidget(new QLabel(QStringLiteral("Korrigert ut:"), pnlKorrigert), 1, 0);
    corrected->addWidget(dtpTilDato, 1, 1);
    corrected->addWidget(meKorrigert_TilTid, 1, 2);
    corrected->addWidget(btnGodkjennKorrigert, 0, 3, 2, 1);
    right->addWidget(pnlKorrigert);

    cbPausetrekk = new QComboBox(this);
    cbPausetrekk->setObjectName(QStringLiteral("cbPausetrekk"));
    // Filled before the signal is connected, as the first item added becomes current and reports a
    // change. The index itself is the value kept in Ti_TrekkPause, so reordering the labels would
    // change what stored values mean.
    cbPausetrekk->addItems(TfrmTimePauseKontroll::WindowLabels());
    right->addWidget(cbPausetrekk);

    fraTastatur = new TfraTastatur(this);
    fraTastatur->Initialize();
    fraTastatur->btnAntall->hide();
    fraTastatur->SetEditControl(meKorrigert_FraTid);
    right->addWidget(fraTastatur, 1);

    auto* buttons = new QGridLayout;
    btnKorriger = TouchControls::button(QStringLiteral("Korriger"), QStringLiteral("btnKorriger"), this);
    btnGodkjennSomArbPlan = TouchControls::button(QStringLiteral("Godkjenn som arb. plan"),
                                                  QStringLiteral("btnGodkjennSomArbPlan"), this);
    btnGodkjennesIkke =
        TouchControls::button(QStringLiteral("Godkjennes ikke"), QStringLiteral("btnGodkjennesIkke"), this);
    btnSomOpprinnelig =
        TouchControls::button(QStringLiteral("Som opprinnelig"), QStringLiteral("btnSomOpprinnelig"), this);
    btnSlett = TouchControls::button(QStringLiteral("Slett stempling"), QStringLiteral("btnSlett"), this);
    btnHjelp = TouchControls::button(QStringLiteral("Hjelp"), QStringLiteral("btnHjelp"), this);
    btnAvbryt = TouchControls::button(QStringLiteral("Avbryt"), QStringLiteral("btnAvbryt"), this);
    const QList<QPushButton*> all{
        btnKorriger, btnGodkjennSomArbPlan, btnGodkjennesIkke, btnSomOpprinnelig, btnSlett, btnHjelp,
        btnAvbryt};
    for (int i = 0; i < all.size(); ++i)
        buttons->addWidget(all.at(i), i / 4, i % 4);
    right->addLayout(buttons);
    layout->addLayout(right, 1);

    Prompter& prompter = screen_.Services().prompter;
    // Some steps refuse by throwing and leave the exception to their caller, so each button that
    // runs a step goes through RunReported.
    const auto reported = [this, &prompter](void (TfrmTimeKorrigering::*step)()) {
        return [this, &prompter, step] { RunReported(prompter, [this, step] { (this->*step)(); }); };
    };
    connect(btnGodkjennStemplet, &QPushButton::clicked, this,
            reported(&TfrmTimeKorrigering::approveAsStamped));
    connect(btnGodkjennKorrigert, &QPushButton::clicked, this,
            reported(&TfrmTimeKorrigering::approveCorrected));
    connect(btnGodkjennSomArbPlan, &QPushButton::clicked, this,
            reported(&TfrmTimeKorrigering::approveAsPlan));
    connect(btnGodkjennesIkke, &QPushButton::clicked, this, reported(&TfrmTimeKorrigering::rejectStamp));
    connect(btnSomOpprinnelig, &QPushButton::clicked, this,
            reported(&TfrmTimeKorrigering::setBackToRegistered));
    connect(btnSlett, &QPushButton::clicked, this, reported(&TfrmTimeKorrigering::deleteStamp));
    connect(btnKorriger, &QPushButton::clicked, this, reported(&TfrmTimeKorrigering::startCorrection));
    connect(btnAvbryt, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnHjelp, &QPushButton::clicked, this,
            [] { Functions::ShowHelp(QStringLiteral("TfrmTimeKorrigering")); });
    connect(cbPausetrekk, &QComboBox::currentIndexChanged, this, [this](int window) {
        if (CurrentTimePanel && window >= 0)
            CurrentTimePanel->Ti_TrekkPause = window;
    });
    for (QLineEdit* field : {meKorrigert_FraTid, meKorrigert_TilTid}) {
        // The focus test keeps texts set by code, as in Execute, from moving the cursor. On
        // arrival eventFilter selects the other field's text, so typing replaces it.
        connect(field, &QLineEdit::textChanged, this, [this, field](const QString& text) {
            // Four digits are a whole time: on to the other field.
            if (text.trimmed().size() == field->maxLength() && field->hasFocus())
                (field == meKorrigert_FraTid ? meKorrigert_TilTid : meKorrigert_FraTid)->setFocus();
        });
    }
}

// The bar must stay alive until exec returns, as the buttons work on it through CurrentTimePanel.
// If its parent is no TTimePanelParent, column_ is null and no column is borrowed.
void TfrmTimeKorrigering::Execute(TTimePanel* ATimePanel)
{
    CurrentTimePanel = ATimePanel;
    column_ = qobject_cast<TTimePanelParent*>(ATimePanel->parentWidget());
    screen_.GetWorkPlanTimes(ATimePanel->DayNumber(), WorkPlanStartTime, WorkPlanEndTime);
    btnGodkjennSomArbPlan->setEnabled(WorkPlanStartTime.isValid());
    if (!btnGodkjennSomArbPlan->isEnabled()) {
        setDecisionFontSize(btnGodkjennSomArbPlan, 12);
        setDecisionFontSize(btnGodkjennKorrigert, 14);
        setDecisionFontSize(btnKorriger, 14);
    }
    const QLocale locale;
    const QString dateFormat = QStringLiteral("dddd d. MMM");
    const QDateTime in = ATimePanel->StartTime();
    const QDateTime out = ATimePanel->EndTime();
    edtStempletFra->setText(locale.toString(in, dateFormat) + QStringLiteral(" ") +
                            in.toString(QStringLiteral("hh:mm")));
    edtStempletTil->setText(locale.toString(out, dateFormat) + QStringLiteral(" ") +
                            out.toString(QStringLiteral("hh:mm")));
    const QDateTime correctedIn = ATimePanel->CorrectedStartTime();
    const QDateTime correctedOut = ATimePanel->CorrectedEndTime();
    meKorrigert_FraTid->setText(correctedIn.isValid() ? correctedIn.toString(QStringLiteral("HHmm"))
                                                      : QString());
    meKorrigert_TilTid->setText(correctedOut.isValid() ? correctedOut.toString(QStringLiteral("HHmm"))
                                                       : QString());
    // Without an earlier correction the dates come from the stamp, so the user need only type the
    // times, also for a shift that ends the next day.
    dtpFraDato->setDate(correctedIn.isValid() ? correctedIn.date() : in.date());
    dtpTilDato->setDate(correctedOut.isValid() ? correctedOut.date() : out.date());
    const bool corrected = correctedIn.isValid() || correctedOut.isValid();
    pnlKorrigert->setVisible(corrected);
    fraTastatur->setVisible(corrected);
    lblDatoAdvarsel->setVisible(in.date() != out.date());
    if (!AllowCorrectedTimeIncudingMinutes)
        btnGodkjennStemplet->setEnabled(Functions::IsQuarterHour(in.toString(QStringLiteral("HHmm"))) &&
                                        Functions::IsQuarterHour(out.toString(QStringLiteral("HHmm"))));
    cbPausetrekk->setCurrentIndex(ATimePanel->Ti_TrekkPause);
    // Must come before exec, which returns only after done has handed the column back.
    borrowColumn();
    exec();
}

// Moves the screen's own column widget, not a copy, into pnlDag and keeps its parent and geometry
// for returnColumn. Changing a widget's parent hides it, hence the show.
void TfrmTimeKorrigering::borrowColumn()
{
    if (!column_)
        return;
    SaveParent = column_->parentWidget();
    SaveGeometry = column_->geometry();
    column_->setParent(pnlDag);
    column_->setGeometry(0, 0, SaveGeometry.width(), SaveGeometry.height());
    column_->show();
    column_->Refresh();
}

// Must run before the dialog is destroyed: as a child of pnlDag the column would be deleted with
// it, leaving the screen a dangling pointer. Clearing SaveParent makes a second call do nothing.
void TfrmTimeKorrigering::returnColumn()
{
    if (!column_ || !SaveParent)
        return;
    column_->setParent(SaveParent);
    column_->setGeometry(SaveGeometry);
    column_->show();
    column_->Refresh();
    SaveParent = nullptr;
}

// accept and reject both end here, so the column goes back whatever the outcome. The screen
// reloads after a cancel too, as the combo may already have changed the bar's Ti_TrekkPause in
// memory.
void TfrmTimeKorrigering::done(int result)
{
    returnColumn();
    screen_.StartRefresh();
    TfrmGeneric::done(result);
}

// The filter is installed on the two corrected time fields alone, so the cast holds; watching a
// widget of another type would give null here. The on-screen keyboard follows the focus between
// them.
bool TfrmTimeKorrigering::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        auto* field = qobject_cast<QLineEdit*>(watched);
        fraTastatur->SetEditControl(field);
        field->selectAll();
    }
    return TfrmGeneric::eventFilter(watched, event);
}

// Compares the worked time with the day's plan bars and asks for a reason when it is too long;
// false means the question was cancelled and the approval must stop. With 7 h 30 min planned, 7 h
// 45 min passes and 7 h 46 min asks. Without plan bars the planned sum is zero, so anything above
// 15 minutes asks. Working less than planned passes.
bool TfrmTimeKorrigering::workPlanAllows(std::chrono::milliseconds worked)
{
    // Reset first, so that a reason chosen in an earlier attempt does not follow into this one;
    // write stores -1 as null.
    SelectedGr_Id = -1;
    if (IgnoreWorkPlanOnVerification || !column_)
        return true;
    const std::chrono::milliseconds planned =
        TfrmTimeGodkjenning::GetSumTimePanels(column_, {TTimePanelType::tptPlan});
    if (worked - planned <= PlanMargin)
        return true;
    ShopReasons reasons(screen_.Services().connection);
    TfrmOppgiGrunn chooser(reasons, this);
    const int reason = chooser.Execute(gtWorkGraterThanPlan);
    if (reason < 0)
        return false;
    SelectedGr_Id = reason;
    return true;
}

bool TfrmTimeKorrigering::checkBreak(const QDateTime& from, const QDateTime& to)
{
    TfrmTimePauseKontroll chooser(this);
    const int window = Functions::KontrollerPausetrekk(cbPausetrekk->currentIndex(), from, to, chooser);
    if (window < 0)
        return false;
    // The bar is set as well as the combo, because setCurrentIndex sends no signal when the index
    // is unchanged, and write reads the bar.
    cbPausetrekk->setCurrentIndex(window);
    CurrentTimePanel->Ti_TrekkPause = window;
    return true;
}

// Keeps the stamped times: write gets empty corrected times, which clears those of an earlier
// decision. The quarter-hour rule comes before the questions, so a stamp it refuses raises none.
void TfrmTimeKorrigering::approveAsStamped()
{
    const QDateTime in = CurrentTimePanel->StartTime();
    const QDateTime out = CurrentTimePanel->EndTime();
    const TimeLogRules& rules = screen_.Rules();
    rules.CheckQuarterHour(in.toString(QStringLiteral("HHmm")));
    rules.CheckQuarterHour(out.toString(QStringLiteral("HHmm")));
    // The plan covers the whole day, so the column's worked bars are summed, not just this stamp.
    // If this one is a rejected bar of 4 hours beside a worked one of 3, the sum of 3 becomes 7
    // below.
    std::chrono::milliseconds worked =
        TfrmTimeGodkjenning::GetSumTimePanelsAsClocked(column_, {TTimePanelType::tptWork});
    // The stamp being approved counts even while it stands rejected.
    if (CurrentTimePanel->Status().StatusValue() & 8)
        worked += CurrentTimePanel->TotalTime();
    if (!workPlanAllows(worked) || !checkBreak(in, out))
        return;
    write(2, QDateTime(), QDateTime(), SelectedGr_Id);
}

// A malformed text and a time that TextToTime refuses end in the same message, so the user reads
// which field is wrong instead of a conversion error.
QDateTime TfrmTimeKorrigering::correctedMoment(const QDateEdit* date, const QLineEdit* time,
                                               const QString& refusal) const
{
    if (!Functions::IsValidTimeText(time->text()))
        throw Exception(refusal);
    try {
        return QDateTime(date->date(), Functions::TextToTime(time->text()));
    } catch (const Exception&) {
        throw Exception(refusal);
    }
}

void TfrmTimeKorrigering::approveCorrected()
{
    const QDateTime from = correctedMoment(dtpFraDato, meKorrigert_FraTid,
                                           QStringLiteral("Korrigert innstemplet klokkeslett er ugyldig"));
    const QDateTime to = correctedMoment(dtpTilDato, meKorrigert_TilTid,
                                         QStringLiteral("Korrigert utstemplet klokkeslett er ugyldig"));
    // The dates count: 2200 to 0600 on the same date is refused, and passes this test once the to
    // date is the next day. Equal moments pass.
    if (from > to)
        throw Exception(QStringLiteral("Fra tidspunktet må være før til tidspunktet"));
    screen_.Rules().CheckQuarterHour(meKorrigert_FraTid->text());
    screen_.Rules().CheckQuarterHour(meKorrigert_TilTid->text());
    const QString refusal =
        CheckIfArbPlanEditIsAllowed(screen_.Services().connection, screen_.SelectedAn_Id(), to, from);
    if (!refusal.isEmpty())
        throw Exception(refusal);
    if (!workPlanAllows(std::chrono::milliseconds(from.msecsTo(to))) || !checkBreak(from, to))
        return;
    write(4, from, to, SelectedGr_Id);
}

// Turns the plan into a correction: the fields get the plan's clock times on the stamp's dates,
// and approveCorrected runs its own checks and stores the result. The break is settled first, so
// cancelling there leaves the fields untouched.
void TfrmTimeKorrigering::approveAsPlan()
{
    if (!WorkPlanStartTime.isValid())
        throw Exception(QStringLiteral("Arbeidsplan eksisterer ikke"));
    if (!checkBreak(WorkPlanStartTime, WorkPlanEndTime))
        return;
    dtpFraDato->setDate(CurrentTimePanel->StartTime().date());
    meKorrigert_FraTid->setText(WorkPlanStartTime.toString(QStringLiteral("HHmm")));
    // A plan that ends at midnight ends at the start of the next day.
    const bool endsAtMidnight = WorkPlanEndTime.date() > WorkPlanStartTime.date();
    // With a plan of 1600 to 0000 and a stamp that starts on a Monday, the to date becomes Tuesday
    // and the time 0000; on Monday it would lie before the from moment and be refused.
    dtpTilDato->setDate(endsAtMidnight ? CurrentTimePanel->StartTime().date().addDays(1)
                                       : CurrentTimePanel->EndTime().date());
    meKorrigert_TilTid->setText(WorkPlanEndTime.toString(QStringLiteral("HHmm")));
    approveCorrected();
}

void TfrmTimeKorrigering::rejectStamp()
{
    write(8, QDateTime(), QDateTime(), -1);
}

void TfrmTimeKorrigering::setBackToRegistered()
{
    write(1, QDateTime(), QDateTime(), -1);
}

// Each decision except deletion ends here. All five columns are written every time, so nothing of
// an earlier decision remains: rejecting a corrected stamp empties both corrected times and the
// reason. A failure is shown and the dialog closes in either case; the reload started by done then
// shows what is stored.
void TfrmTimeKorrigering::write(int status, const QDateTime& correctedIn, const QDateTime& correctedOut,
                                int reason)
{
    TimeApprovalServices& services = screen_.Services();
    try {
        routines::TimerWriter writer(services.connection, services.clock);
        writer.update(QList<int>{CurrentTimePanel->ID},
                      {{QStringLiteral("TI_STATUS"), status},
                       {QStringLiteral("TI_TREKKPAUSE"), CurrentTimePanel->Ti_TrekkPause},
                       {QStringLiteral("TI_KORRIGERTTIDINN"), nullableMoment(correctedIn)},
                       {QStringLiteral("TI_KORRIGERTTIDUT"), nullableMoment(correctedOut)},
                       {QStringLiteral("TI_GODKJENN_GR_ID"), reason < 0 ? QVariant() : QVariant(reason)}});
    } catch (const std::exception& error) {
        services.prompter.showMessage(QString::fromUtf8(error.what()), TMsgDlgType::mtError);
    }
    accept();
}

// Calls remove on the stamp instead of writing a status as rejectStamp does; a no to the question
// leaves the dialog open.
void TfrmTimeKorrigering::deleteStamp()
{
    TimeApprovalServices& services = screen_.Services();
    if (!services.prompter.confirm(QStringLiteral("Slett stempling"),
                                   QStringLiteral("Skal stemplingen slettes permanent ?")))
        return;
    try {
        routines::TimerWriter(services.connection, services.clock).remove(CurrentTimePanel->ID);
    } catch (const std::exception& error) {
        services.prompter.showMessage(QString::fromUtf8(error.what()), TMsgDlgType::mtError);
    }
    accept();
}

// Only reveals the fields and suggests times; nothing is stored until "Godkjenn korrigert". A
// field that already holds text keeps it.
void TfrmTimeKorrigering::startCorrection()
{
    pnlKorrigert->show();
    fraTastatur->show();
    if (meKorrigert_FraTid->text().trimmed().isEmpty())
        meKorrigert_FraTid->setText(
            Functions::RoundTime(900, 1, CurrentTimePanel->StartTime()).toString(QStringLiteral("HHmm")));
    if (meKorrigert_TilTid->text().trimmed().isEmpty())
        meKorrigert_TilTid->setText(
            Functions::RoundTime(900, -1, CurrentTimePanel->EndTime()).toString(QStringLiteral("HHmm")));
    // Focus comes last: given earlier, the four suggested digits would make the textChanged
    // handler jump to the other field.
    meKorrigert_FraTid->setFocus();
}

#include "moc_TfrmTimeKorrigering.cpp"
