/*
 * Registers time for an employee without a stamp, from a table of buttons that each stand for one
 * time code. One Execute starts from a plan bar and the other from an empty day column; both
 * remember where they came from and show the window without waiting. A button press then runs
 * writeEntry, which asks for reason, times and break, checks them and inserts one finished row.
 * Afterwards the approval screen is reloaded and this window closes.
 */
#include "timeclock/TfrmTimeArbeidsplan.h"

#include "frame/config/IniAccess.h"
#include "frame/db/Connection.h"
#include "frame/db/NumberSeries.h"
#include "frame/Exception.h"
#include "frame/Functions.h"
#include "frame/Prompter.h"
#include "frame/routines/TimeParts.h"
#include "frame/routines/TimerWriter.h"
#include "frame/ui/DialogFunctions.h"
#include "frame/ui/FromToTime.h"
#include "frame/ui/OppgiGrunn.h"
#include "frame/ui/ShopReasons.h"
#include "frame/ui/TouchControls.h"
#include "frame/ui/VelgAnsatt.h"
#include "timeclock/ArbPlanEditCheck.h"
#include "timeclock/ReportedAction.h"
#include "timeclock/TfrmTimeGodkjenning.h"
#include "timeclock/TfrmTimePauseKontroll.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

struct CodeButton
{
    const char* name;
    const char* text;
    std::optional<int> code;
};

// The order here is the order on screen: the constructor fills two columns, so the third entry
// starts the second row.
const CodeButton CodeButtons[] = {
    {"btnSyk", "Stemple med kode SYK", 6},
    {"btnGlemt", "Glemt å stemple", std::nullopt},
    {"btnHelligdag", "Helligdag", 7},
    {"btnBSMote", "BS møte", 8},
    {"btnFerie", "Ferie", 9},
    {"btnAnnenAvdeling", "Arbeidet i annen butikk/avdeling", 10},
    {"btnSkole", "Skole", 11},
    {"btnPersonalmote", "Personalmøte", 12},
};

// Has to equal the code of btnSyk above, since the constructor compares the two to decide which
// button asks for a reason.
constexpr int SickLeaveCode = 6;

} // namespace

TfrmTimeArbeidsplan::TfrmTimeArbeidsplan(TfrmTimeGodkjenning& screen, QWidget* parent)
    : TfrmGeneric(parent)
    , screen_(screen)
{
    setObjectName(QStringLiteral("frmTimeArbeidsplan"));
    setWindowTitle(QStringLiteral("Arbeidsplan funksjoner"));
    setModal(false);
    // The opener creates the window with new and keeps no pointer, so closing is what frees it.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    lblAnsatt = new QLabel(this);
    lblAnsatt->setObjectName(QStringLiteral("lblAnsatt"));
    layout->addWidget(lblAnsatt);
    auto* grid = new QGridLayout;
    int index = 0;
    for (const CodeButton& entry : CodeButtons) {
        QPushButton* button =
            TouchControls::button(QString::fromUtf8(entry.text), QString::fromLatin1(entry.name), this);
        const std::optional<int> code = entry.code;
        connect(button, &QPushButton::clicked, this, [this, code] {
            RunReported(screen_.Services().prompter,
                        [this, code] { writeEntry(code, code && *code == SickLeaveCode); });
        });
        grid->addWidget(button, index / 2, index % 2);
        ++index;
    }
    layout->addLayout(grid);
    auto* bottom = new QHBoxLayout;
    btnVelgAnsatt =
        TouchControls::button(QStringLiteral("Velg ansatt"), QStringLiteral("btnVelgAnsatt"), this);
    btnHjelp = TouchControls::button(QStringLiteral("Hjelp"), QStringLiteral("btnHjelp"), this);
    btnAvbryt = TouchControls::button(QStringLiteral("Avbryt"), QStringLiteral("btnAvbryt"), this);
    for (QPushButton* button : {btnVelgAnsatt, btnHjelp, btnAvbryt})
        bottom->addWidget(button);
    layout->addLayout(bottom);
    connect(btnVelgAnsatt, &QPushButton::clicked, this,
            [this] { RunReported(screen_.Services().prompter, [this] { chooseEmployee(); }); });
    connect(btnHjelp, &QPushButton::clicked, this,
            [] { Functions::ShowHelp(QStringLiteral("TfrmTimeArbeidsplan")); });
    connect(btnAvbryt, &QPushButton::clicked, this, &QWidget::close);
    FormCreate();
}

void TfrmTimeArbeidsplan::SetEmployee(const QString& An_Id, const QString& An_Navn)
{
    anId_ = An_Id.trimmed();
    lblAnsatt->setText(anId_.isEmpty() ? QString() : anId_ + QStringLiteral("  ") + An_Navn.trimmed());
}

void TfrmTimeArbeidsplan::start()
{
    SetEmployee(screen_.SelectedAn_Id(), screen_.SelectedAn_Navn());
    SelectedGr_Id = -1;
    show();
}

// The bar must be a direct child of its day column, since the column is found through
// parentWidget. Choosing an employee is hidden because writeEntry takes the employee from the plan
// line.
void TfrmTimeArbeidsplan::Execute(TTimePanel* ATimePanel)
{
    CurrentTimePanel = ATimePanel;
    CurrentTimePanelParent = qobject_cast<TTimePanelParent*>(ATimePanel->parentWidget());
    btnVelgAnsatt->hide();
    start();
}

// CurrentTimePanel stays null here, and that is how writeEntry knows there is no plan to propose
// or fall back on.
void TfrmTimeArbeidsplan::Execute(TTimePanelParent* ATimePanelParent)
{
    CurrentTimePanelParent = ATimePanelParent;
    setWindowTitle(QStringLiteral("Manuell timeregistrering"));
    btnVelgAnsatt->show();
    start();
}

// Cancelling the choice clears the employee too, and writeEntry then refuses until one has been
// chosen.
void TfrmTimeArbeidsplan::chooseEmployee()
{
    TfrmVelgAnsatt chooser(screen_.Services().connection, this, &screen_.Services().prompter);
    if (chooser.Execute())
        SetEmployee(chooser.SelectedAn_Id(), chooser.SelectedAn_Navn());
    else
        SetEmployee(QString(), QString());
}

void TfrmTimeArbeidsplan::planLine(QString& employee, QDateTime& from, QDateTime& to) const
{
    const db::Rows line = screen_.Services().connection.query(
        QStringLiteral("SELECT AP_AN_ID, AP_FRAKL, AP_TILKL FROM ARBEIDSPLAN WHERE AP_ID = ?"),
        {CurrentTimePanel->ID});
    if (line.isEmpty())
        throw Exception(QStringLiteral("En feil oppstod under innlesing av arbeidsplan"));
    employee = line.value(0, QStringLiteral("AP_AN_ID")).toString().trimmed();
    // The stored values count only as time of day and are added to midnight of the column's date:
    // 08:30 on a column for the 14th becomes the 14th at 08:30.
    const QDateTime day(CurrentTimePanelParent->StartDate.date(), QTime(0, 0));
    from = day.addMSecs(routines::DurationOf(line.dateTime(0, QStringLiteral("AP_FRAKL"))).count());
    to = day.addMSecs(routines::DurationOf(line.dateTime(0, QStringLiteral("AP_TILKL"))).count());
}

// Each dialog can be cancelled, which returns with nothing written and this window still open. The
// database is not written to before all questions are answered and the check has passed.
void TfrmTimeArbeidsplan::writeEntry(std::optional<int> timeCode, bool sickLeave)
{
    TimeApprovalServices& services = screen_.Services();
    if (anId_.isEmpty())
        throw Exception(QStringLiteral("Du må velge en ansatt først"));
    // Cleared at each press, so a reason from an earlier sick leave attempt that was cancelled
    // later on cannot follow another code into the row.
    SelectedGr_Id = -1;
    if (sickLeave) {
        ShopReasons reasons(services.connection);
        TfrmOppgiGrunn chooser(reasons, this);
        SelectedGr_Id = chooser.Execute(gtStampWithCodeIll);
        if (SelectedGr_Id < 0)
            return;
    }

    QString fromText = CurrentTimePanel ? CurrentTimePanel->StartTime().toString(QStringLiteral("HHmm"))
                                        : QStringLiteral("0000");
    QString toText = CurrentTimePanel ? CurrentTimePanel->EndTime().toString(QStringLiteral("HHmm"))
                                      : QStringLiteral("0000");
    const bool anyMinute = services.ini.ReadBool(QStringLiteral("TimeLog"),
                                                 QStringLiteral("AllowCorrectedTimeIncudingMinutes"), false);
    FromToTimeDialog times(this, &services.prompter, anyMinute);
    if (!times.execute(QStringLiteral("Oppgi fra og til tidspunkt"), fromText, toText))
        return;
    const QDate day = CurrentTimePanelParent->StartDate.date();
    QDateTime from(day, Functions::TextToTime(fromText));
    QDateTime to(day, Functions::TextToTime(toText));

    TfrmTimePauseKontroll breakChooser(this);
    // A negative answer ends the entry; any other is stored in TI_TREKKPAUSE.
    const int breakWindow = Functions::KontrollerPausetrekk(1, from, to, breakChooser);
    if (breakWindow < 0)
        return;

    QString employee = anId_;
    if (CurrentTimePanel) {
        QDateTime planFrom;
        QDateTime planTo;
        planLine(employee, planFrom, planTo);
        // On a plan bar a start of 00:00 means the whole planned time. With a plan from 08:00 to
        // 16:00, entering 00:00 to 00:00 registers 08:00 to 16:00.
        if (from.time() == QTime(0, 0)) {
            from = planFrom;
            to = planTo;
        }
    }
    // Tested after the plan times may have replaced the typed ones, so it judges the times that
    // are written. The end is passed before the start.
    const QString refusal = CheckIfArbPlanEditIsAllowed(services.connection, employee, to, from);
    if (!refusal.isEmpty())
        throw Exception(refusal);

    routines::TimerRow row;
    row.TI_AN_ID = employee;
    row.TI_TIDINN = from;
    row.TI_TIDUT = to;
    row.TI_INNMETODE = 1;
    // A value other than 2 keeps the row out of the approval screen's list of automatic
    // clock-outs.
    row.TI_UTMETODE = 1;
    // Status 1 is what the screen's legend calls "Registrerte timer", so the row still awaits
    // approval.
    row.TI_STATUS = 1;
    row.TI_MANUELL_TK_ID = timeCode;
    if (SelectedGr_Id >= 0)
        row.TI_SYK_GR_ID = SelectedGr_Id;
    row.TI_TREKKPAUSE = breakWindow;
    try {
        row.TI_ID = int(db::NumberSeries(services.connection).GetID(QStringLiteral("TI_ID")));
        routines::TimerWriter(services.connection, services.clock).insert(row);
    } catch (const std::exception& error) {
        services.prompter.showMessage(QString::fromUtf8(error.what()), TMsgDlgType::mtError);
    }
    // LoadWeek removes the old bars, so CurrentTimePanel must not be used from here on.
    // SelectEmployee selects silently, and so LoadBars has to follow it to show that employee's
    // week.
    screen_.LoadWeek();
    screen_.SelectEmployee(employee);
    screen_.LoadBars();
    close();
}

#include "moc_TfrmTimeArbeidsplan.cpp"
