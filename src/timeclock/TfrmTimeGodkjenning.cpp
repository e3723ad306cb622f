/*
 * Shows one employee's week as seven day columns with planned and worked time side by side, and
 * opens the dialogs that correct, add, list or pay out those hours. Execute asks for a login and
 * then loads the week. LoadWeek dates the columns from the chosen year and week, refills the
 * employee grid and calls LoadBars, which replaces the bars and updates the totals. Choosing
 * another employee runs LoadBars alone. Fills of the lists and the grid block their signals, so
 * each caller has to start the next step itself.
 */
#include "timeclock/TfrmTimeGodkjenning.h"

#include "frame/actions/ReceiptPrinter.h"
#include "frame/config/IniAccess.h"
#include "frame/db/Connection.h"
#include "frame/Exception.h"
#include "frame/login/Login.h"
#include "frame/Prompter.h"
#include "frame/routines/Holidays.h"
#include "frame/routines/TimeParts.h"
#include "frame/ui/DialogFunctions.h"
#include "frame/ui/TouchControls.h"
#include "timeclock/ArbPlanEditCheck.h"
#include "timeclock/IsoWeekChoice.h"
#include "timeclock/ReportedAction.h"
#include "timeclock/TfrmTimeArbeidsplan.h"
#include "timeclock/TfrmTimeKorrigering.h"
#include "timeclock/TfrmTimekorrigeringPrDag.h"
#include "timeclock/TfrmTimeListeUtskrift.h"
#include "timeclock/TfrmTimerKlarForHent.h"
#include "timeclock/WorkPlan.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int ScaleWidth = 57;
constexpr int ColumnWidth = 101;
constexpr int ColumnHeight = 667;
// The 667 pixels of a column stand for 24 hours, so 240 pixels down is about 08:38. Earlier hours
// are reached by scrolling up.
constexpr int FirstShownPixel = 240;
const QString DashLine = QString(41, QLatin1Char('-'));

const QStringList& dayNames()
{
    static const QStringList names{QStringLiteral("Mandag"), QStringLiteral("Tirsdag"),
                                   QStringLiteral("Onsdag"), QStringLiteral("Torsdag"),
                                   QStringLiteral("Fredag"), QStringLiteral("Lørdag"),
                                   QStringLiteral("Søndag")};
    return names;
}

// Takes its colours from the same table as the bars, so legend and bars cannot drift apart. The
// result of ColoursOf is not looked at, so statusValue must be one it knows, as 0, 1, 2, 8 and 16
// are.
QLabel* legendPanel(const QString& text, int statusValue, QWidget* parent)
{
    auto* panel = new QLabel(text, parent);
    panel->setAlignment(Qt::AlignCenter);
    // A label does not paint its own background by default, and the status colour would stay
    // unseen.
    panel->setAutoFillBackground(true);
    panel->setMargin(4);
    TTimeStatus::Colours colours;
    TTimeStatus::ColoursOf(statusValue, colours);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, colours.background);
    palette.setColor(QPalette::WindowText, colours.text);
    panel->setPalette(palette);
    return panel;
}

// Moves a stored time of day to a given date by adding it to midnight: 07:15 on the 9th gives the
// 9th at 07:15, whatever date was stored with it.
QDateTime onDate(const QDate& date, const QDateTime& storedClockTime)
{
    return QDateTime(date, QTime(0, 0)).addMSecs(routines::DurationOf(storedClockTime).count());
}

} // namespace

// rules_ is built from services_.ini, so services_ must stay declared ahead of it; members are set
// up in the order of declaration. The parameter itself has been moved from and is not to be used.
TfrmTimeGodkjenning::TfrmTimeGodkjenning(TimeApprovalServices services, QWidget* parent)
    : TfrmGeneric(parent)
    , services_(std::move(services))
    , rules_(services_.ini)
{
    setObjectName(QStringLiteral("frmTimeGodkjenning"));
    setWindowTitle(QStringLiteral("Godkjenning av lønn"));
    setModal(false);
    setAttribute(Qt::WA_DeleteOnClose);
    tmrRefresh = new QTimer(this);
    // Fires once for each StartRefresh and then rests until the next.
    tmrRefresh->setSingleShot(true);
    tmrRefresh->setInterval(100);
    connect(tmrRefresh, &QTimer::timeout, this,
            [this] { RunReported(services_.prompter, [this] { LoadWeek(); }); });
    // The controls must exist before fillYears fills them. Its signals are blocked, so no week is
    // read from the database before Execute has let the user in.
    buildControls();
    fillYears();
    FormCreate();
    sbDager->verticalScrollBar()->setValue(FirstShownPixel);
}

void TfrmTimeGodkjenning::buildControls()
{
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    cbAar = new QComboBox(this);
    cbAar->setObjectName(QStringLiteral("cbAar"));
    cbUke = new QComboBox(this);
    cbUke->setObjectName(QStringLiteral("cbUke"));
    lblUke = new QLabel(this);
    lblUke->setObjectName(QStringLiteral("lblUke"));
    top->addWidget(new QLabel(QStringLiteral("År:"), this));
    top->addWidget(cbAar);
    top->addWidget(new QLabel(QStringLiteral("Uke:"), this));
    top->addWidget(cbUke);
    top->addWidget(lblUke, 1);
    btnUtskrift = TouchControls::button(QStringLiteral("Utskrift"), QStringLiteral("btnUtskrift"), this);
    btnLonn = TouchControls::button(QStringLiteral("Lønn"), QStringLiteral("btnLonn"), this);
    btnHjelp = TouchControls::button(QStringLiteral("Hjelp"), QStringLiteral("btnHjelp"), this);
    btnOK = TouchControls::button(QStringLiteral("OK"), QStringLiteral("btnOK"), this);
    for (QPushButton* button : {btnUtskrift, btnLonn, btnHjelp, btnOK})
        top->addWidget(button);
    layout->addLayout(top);

    auto* middle = new QHBoxLayout;
    grdAnsatt = new QTableWidget(0, 2, this);
    grdAnsatt->setObjectName(QStringLiteral("grdAnsatt"));
    grdAnsatt->setHorizontalHeaderLabels({QStringLiteral("Ansattnr."), QStringLiteral("Navn")});
    grdAnsatt->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdAnsatt->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdAnsatt->setSelectionMode(QAbstractItemView::SingleSelection);
    grdAnsatt->verticalHeader()->hide();
    grdAnsatt->horizontalHeader()->setStretchLastSection(true);
    grdAnsatt->setMaximumWidth(260);
    auto* left = new QVBoxLayout;
    left->addWidget(grdAnsatt, 1);
    left->addWidget(buildLegend());
    middle->addLayout(left);
    middle->addWidget(buildDayArea(), 1);
    layout->addLayout(middle, 1);

    // fillWeeks blocks the signals of cbUke, so a new year leads to one LoadWeek here and not to a
    // second one from the handler below.
    connect(cbAar, &QComboBox::currentIndexChanged, this, [this] {
        fillWeeks();
        RunReported(services_.prompter, [this] { LoadWeek(); });
    });
    connect(cbUke, &QComboBox::currentIndexChanged, this,
            [this] { RunReported(services_.prompter, [this] { LoadWeek(); }); });
    connect(grdAnsatt, &QTableWidget::itemSelectionChanged, this,
            [this] { RunReported(services_.prompter, [this] { LoadBars(); }); });
    connect(btnOK, &QPushButton::clicked, this, &QWidget::close);
    connect(btnHjelp, &QPushButton::clicked, this,
            [] { Functions::ShowHelp(QStringLiteral("TfrmTimeGodkjenning")); });
    connect(btnUtskrift, &QPushButton::clicked, this, [this] {
        RunReported(services_.prompter, [this] {
            // Lives on the stack, so Execute must not return before the dialog is done with.
            TfrmTimeListeUtskrift list(*this, this);
            list.Execute();
        });
    });
    connect(btnLonn, &QPushButton::clicked, this, [this] {
        RunReported(services_.prompter, [this] {
            TfrmTimerKlarForHent payroll(*this, this);
            payroll.Execute();
        });
    });
}

QWidget* TfrmTimeGodkjenning::buildLegend()
{
    auto* legend = new QWidget(this);
    auto* column = new QVBoxLayout(legend);
    column->addWidget(legendPanel(QStringLiteral("Arbeidsplan"), 0, legend));
    column->addWidget(legendPanel(QStringLiteral("Registrerte timer"), 1, legend));
    column->addWidget(legendPanel(QStringLiteral("Godkjente timer"), 2, legend));
    // The totals leave these hours out, although their bars stay on screen.
    column->addWidget(legendPanel(QStringLiteral("Avviste timer"), 8, legend));
    column->addWidget(legendPanel(QStringLiteral("Oppdatert. Kan ikke endres"), 16, legend));
    return legend;
}

// Builds three strips: day headers on top, the scrolling columns in the middle and the totals
// below. Only the middle one scrolls, so headers and totals stay in sight and have to be lined up
// with the columns by calculation.
QWidget* TfrmTimeGodkjenning::buildDayArea()
{
    auto* area = new QWidget(this);
    auto* column = new QVBoxLayout(area);
    column->setSpacing(0);
    // The headers and totals stand in strips of their own over and under their day columns.
    constexpr int ScrollFrame = 1;
    // The columns lie inside the scroll area's frame while the strips do not, hence the extra
    // pixel. Monday starts at 1 + 57 = 58 and Sunday at 58 + 6 * 101 = 664.
    const auto dayX = [](int day) { return ScrollFrame + ScaleWidth + ColumnWidth * (day - 1); };
    auto* headers = new QWidget(area);
    headers->setFixedHeight(34);
    column->addWidget(headers);

    auto* days = new QWidget(area);
    days->setObjectName(QStringLiteral("pnlDager"));
    // 57 + 7 * 101 gives a width of 764 pixels.
    days->setFixedSize(ScaleWidth + 7 * ColumnWidth, ColumnHeight);
    auto* scale = new QWidget(days);
    scale->setGeometry(0, 0, ScaleWidth, ColumnHeight);
    for (int hour = 0; hour < 24; ++hour) {
        auto* label = new QLabel(QStringLiteral("%1:00").arg(hour, 2, 10, QLatin1Char('0')), scale);
        // Multiplying before dividing keeps the labels evenly spread: hour 23 lands at 4 + 15341 /
        // 24 = 643, whereas a rounded step of 27 pixels would put it 18 pixels too high.
        label->move(4, 4 + hour * ColumnHeight / 24);
    }
    for (int day = 1; day <= 7; ++day) {
        auto* dayColumn = new TTimePanelParent(day, days);
        dayColumn->setGeometry(ScaleWidth + ColumnWidth * (day - 1), 0, ColumnWidth, ColumnHeight);
        dayColumn->DoOnClick = [this](TTimePanelParent* clicked) {
            RunReported(services_.prompter, [this, clicked] { columnClicked(clicked); });
        };
        // Appended from Monday to Sunday. LoadWeek, the queries and the plan week rely on first()
        // being Monday and last() being Sunday.
        columns_.append(dayColumn);
    }
    sbDager = new QScrollArea(area);
    sbDager->setObjectName(QStringLiteral("sbDager"));
    sbDager->setWidget(days);
    // The 24 pixels beyond the content leave space for the frame and the vertical scroll bar.
    sbDager->setFixedWidth(days->width() + 24);
    column->addWidget(sbDager, 1);

    auto* totals = new QWidget(area);
    totals->setFixedHeight(44);
    auto* planCaption = new QLabel(QStringLiteral("Plan:"), totals);
    planCaption->move(2, 2);
    auto* workCaption = new QLabel(QStringLiteral("Arbeidet:"), totals);
    workCaption->move(2, 22);
    column->addWidget(totals);
    // Headers and totals are appended in day order, so the one for a day is found at day - 1, as
    // showTotals does.
    for (int day = 1; day <= 7; ++day) {
        auto* header = new QPushButton(dayNames().at(day - 1), headers);
        header->setObjectName(QStringLiteral("btnDag%1").arg(day));
        header->setGeometry(dayX(day), 0, ColumnWidth, 32);
        connect(header, &QPushButton::clicked, this,
                [this, day] { RunReported(services_.prompter, [this, day] { dayHeaderClicked(day); }); });
        DayHeaders.append(header);
        auto* plan = new QLabel(totals);
        plan->setObjectName(QStringLiteral("lblPlan%1").arg(day));
        plan->setAlignment(Qt::AlignCenter);
        plan->setGeometry(dayX(day), 2, ColumnWidth, 20);
        auto* work = new QLabel(totals);
        work->setObjectName(QStringLiteral("lblArbeidet%1").arg(day));
        work->setAlignment(Qt::AlignCenter);
        work->setGeometry(dayX(day), 22, ColumnWidth, 20);
        PlanTotals.append(plan);
        WorkTotals.append(work);
    }
    area->setFixedWidth(sbDager->width());
    return area;
}

void TfrmTimeGodkjenning::fillYears()
{
    const QDate today = services_.clock.now().date();
    // The handler of cbAar would refill the weeks and load one at each change. It is kept quiet,
    // and fillWeeks is called once at the end instead.
    const QSignalBlocker quiet(cbAar);
    cbAar->clear();
    for (const int year : IsoWeekChoice::Years(today))
        cbAar->addItem(QString::number(year), year);
    cbAar->setCurrentIndex(cbAar->count() - 1);
    fillWeeks();
}

void TfrmTimeGodkjenning::fillWeeks()
{
    const QDate today = services_.clock.now().date();
    const int year = cbAar->currentData().toInt();
    const QSignalBlocker quiet(cbUke);
    cbUke->clear();
    for (const int week : IsoWeekChoice::Weeks(year, today))
        cbUke->addItem(QString::number(week), week);
    // Looks for today's week number in whichever year is chosen, so in week 30 an earlier year
    // also opens at its week 30. When that number is not offered, the first week is taken.
    const int current = cbUke->findData(routines::ISOweek(today));
    cbUke->setCurrentIndex(current >= 0 ? current : 0);
}

// A filled anId_ means that the login has been passed, so calling this again does nothing.
void TfrmTimeGodkjenning::Execute()
{
    if (!anId_.isEmpty())
        return;
    TfrmLogin login(services_.login, this);
    const int level =
        services_.ini.ReadInteger(QStringLiteral("Security"), QStringLiteral("ApproveWorkingHoursLevel"), 1);
    if (!login.Login(level, services_.login.identity.An_Id())) {
        // WA_DeleteOnClose gives the window up for deletion here, so the method must return
        // without touching it further.
        close();
        return;
    }
    anId_ = login.CurrentAn_Id();
    anNavn_ = login.CurrentAn_Navn();
    LoadWeek();
    show();
    // Comes after show, so the question appears with the loaded week already behind it.
    offerAutomaticClockOuts();
}

QDateTime TfrmTimeGodkjenning::WeekEnd() const
{
    const QDate sunday = IsoWeekChoice::Sunday(cbAar->currentData().toInt(), cbUke->currentData().toInt());
    // Set to the last millisecond of Sunday, so that a stamp late that evening still belongs to
    // the week.
    return QDateTime(sunday, QTime(23, 59, 59, 999));
}

// The column dates have to be set first, because loadEmployees and both bar loaders take the
// week's limits from them.
void TfrmTimeGodkjenning::LoadWeek()
{
    const QDate sunday = WeekEnd().date();
    for (TTimePanelParent* column : columns_) {
        // Counts back from Sunday, which is day 7. With Sunday the 14th, Monday is 14 + 1 - 7, the
        // 8th.
        const QDate day = sunday.addDays(column->DayNumber() - 7);
        column->StartDate = QDateTime(day, QTime(0, 0));
        column->EndDate = QDateTime(day, QTime(23, 59, 59, 999));
    }
    lblUke->setText(columns_.first()->StartDate.toString(QStringLiteral("dd.MM")) + QStringLiteral(" - ") +
                    columns_.last()->StartDate.toString(QStringLiteral("dd.MM")));
    loadEmployees();
    // Called outright, since loadEmployees changes the selection with signals blocked.
    LoadBars();
}

void TfrmTimeGodkjenning::loadEmployees()
{
    // Read before the rows are replaced, so that the same employee can be found again in the new
    // week.
    const QString keep = SelectedAn_Id();
    // Two groups are joined: employees with a stamp in the week, even if inactive or from another
    // department, and active employees of this department with a plan for it. A corrected start
    // counts before the stamped one, as in loadWorkBars, so an employee is listed in the week
    // where the bar is drawn.
    const db::Rows rows = services_.connection.query(
        QStringLiteral(
            "SELECT AN_ID, AN_NAVN FROM ANSATT WHERE AN_ID IN (SELECT TI_AN_ID FROM TIMER WHERE TI_STATUS <> "
            "3 "
            "AND COALESCE(TI_KORRIGERTTIDINN, TI_TIDINN) BETWEEN ? AND ?) OR (AN_AKTIV = 1 AND AN_AVDNR = "
            "(SELECT MIN(IN_AVDNR) FROM INNSTILLINGER) AND AN_ID IN (SELECT AP_AN_ID FROM ARBEIDSPLAN WHERE "
            "AP_STATUS = 1 AND AP_UKENUMMER = ?)) ORDER BY AN_NAVN"),
        {columns_.first()->StartDate, columns_.last()->EndDate, PlanWeek(columns_.last()->StartDate.date())});
    const QSignalBlocker quiet(grdAnsatt);
    grdAnsatt->setRowCount(rows.size());
    for (int r = 0; r < rows.size(); ++r) {
        grdAnsatt->setItem(r, 0,
                           new QTableWidgetItem(rows.value(r, QStringLiteral("AN_ID")).toString().trimmed()));
        grdAnsatt->setItem(
            r, 1, new QTableWidgetItem(rows.value(r, QStringLiteral("AN_NAVN")).toString().trimmed()));
    }
    // Without this, an old selection could remain and stop the fallback to the first row below.
    grdAnsatt->clearSelection();
    if (rows.isEmpty())
        return;
    SelectEmployee(keep);
    if (grdAnsatt->selectedItems().isEmpty())
        grdAnsatt->selectRow(0);
}

// Gives an empty text when no row is chosen. LoadBars then shows no bars, and dayHeaderClicked
// refuses.
QString TfrmTimeGodkjenning::SelectedAn_Id() const
{
    const QList<QTableWidgetItem*> chosen = grdAnsatt->selectedItems();
    return chosen.isEmpty() ? QString() : grdAnsatt->item(chosen.first()->row(), 0)->text();
}

QString TfrmTimeGodkjenning::SelectedAn_Navn() const
{
    const QList<QTableWidgetItem*> chosen = grdAnsatt->selectedItems();
    return chosen.isEmpty() ? QString() : grdAnsatt->item(chosen.first()->row(), 1)->text();
}

// Selects without a signal, so the bars on screen stay those of the previous employee until the
// caller runs LoadBars. An id that is not in the grid leaves the selection alone.
void TfrmTimeGodkjenning::SelectEmployee(const QString& An_Id)
{
    for (int r = 0; r < grdAnsatt->rowCount(); ++r) {
        if (grdAnsatt->item(r, 0)->text() == An_Id.trimmed()) {
            const QSignalBlocker quiet(grdAnsatt);
            grdAnsatt->selectRow(r);
            return;
        }
    }
}

// The old bars go first, or each reload would draw on top of them. The totals are refreshed even
// when no employee is chosen, which clears the sums of the previous one.
void TfrmTimeGodkjenning::LoadBars()
{
    for (TTimePanelParent* column : columns_)
        column->RemoveTimePanels();
    const QString employee = SelectedAn_Id();
    if (!employee.isEmpty()) {
        loadPlanBars(employee);
        loadWorkBars(employee);
    }
    showTotals();
}

// Draws at most one plan bar a day. Lines come newest first within a weekday, and the first one
// already in force on that date wins.
void TfrmTimeGodkjenning::loadPlanBars(const QString& employee)
{
    // A start or end stored as zero stands for no plan, and the query drops such lines.
    const QDateTime noPlan = routines::StoredDuration(routines::Duration(0));
    const db::Rows lines = services_.connection.query(
        QStringLiteral(
            "SELECT AP_ID, AP_UKEDAG, AP_FRAKL, AP_TILKL, AP_FRADATO FROM ARBEIDSPLAN WHERE AP_AN_ID = ? "
            "AND AP_UKENUMMER = ? AND AP_STATUS = 1 AND AP_FRAKL > ? AND AP_TILKL > ? "
            "ORDER BY AP_UKEDAG, AP_FRADATO DESC"),
        {employee, PlanWeek(columns_.last()->StartDate.date()), noPlan, noPlan});
    for (int day = 1; day <= 7; ++day) {
        for (int r = 0; r < lines.size(); ++r) {
            if (lines.value(r, QStringLiteral("AP_UKEDAG")).toInt() != day)
                continue;
            TTimePanelParent* column = Column(day);
            if (!column)
                throw Exception(QStringLiteral("En feil oppstod under innlesing av arbeidsplan"));
            const QDate date = column->StartDate.date();
            // With lines valid from the 1st and the 15th, a column for the 10th passes over the
            // newer line and uses the older one, while a column for the 17th uses the newer.
            if (lines.dateTime(r, QStringLiteral("AP_FRADATO")).date() > date)
                continue;
            auto* bar = new TTimePanel(column);
            bar->TimePanelType = TTimePanelType::tptPlan;
            bar->ID = lines.value(r, QStringLiteral("AP_ID")).toInt();
            bar->setGeometry(column->contentsRect().left(), 0, column->contentsRect().width() / 2, 50);
            bar->Status().SetStatusValue(0);
            // Only the time of day comes from the plan line. The date is the column's, as one line
            // can serve many weeks.
            bar->SetStartTime(onDate(date, lines.dateTime(r, QStringLiteral("AP_FRAKL"))));
            bar->SetEndTime(onDate(date, lines.dateTime(r, QStringLiteral("AP_TILKL"))));
            bar->DoOnClick = [this](TTimePanel* clicked) {
                RunReported(services_.prompter, [this, clicked] { planBarClicked(clicked); });
            };
            // A child added to a parent that is already visible stays hidden until it is shown
            // explicitly.
            bar->show();
            // Older lines for the same weekday are replaced by the one just drawn.
            break;
        }
    }
}

// Draws the stamps that have both an in and an out time; an open stamp has no length to show. Rows
// with status 3 are left out, as in loadEmployees.
void TfrmTimeGodkjenning::loadWorkBars(const QString& employee)
{
    const db::Rows rows = services_.connection.query(
        QStringLiteral("SELECT TI_ID, TI_STATUS, TI_GODKJENN_GR_ID, TI_TREKKPAUSE, TI_TIDINN, TI_TIDUT, "
                       "TI_KORRIGERTTIDINN, TI_KORRIGERTTIDUT FROM TIMER WHERE TI_AN_ID = ? "
                       "AND COALESCE(TI_KORRIGERTTIDINN, TI_TIDINN) BETWEEN ? AND ? AND TI_STATUS <> 3 "
                       "AND TI_TIDINN IS NOT NULL AND TI_TIDUT IS NOT NULL "
                       "ORDER BY COALESCE(TI_KORRIGERTTIDINN, TI_TIDINN) DESC"),
        {employee, columns_.first()->StartDate, columns_.last()->EndDate});
    for (int r = 0; r < rows.size(); ++r) {
        const QDateTime correctedIn = rows.dateTime(r, QStringLiteral("TI_KORRIGERTTIDINN"));
        const QDateTime stampedIn = rows.dateTime(r, QStringLiteral("TI_TIDINN"));
        // The corrected start decides the day. A shift that runs past midnight stays whole in the
        // column where it began.
        const QDateTime effectiveIn = correctedIn.isValid() ? correctedIn : stampedIn;
        TTimePanelParent* column = Column(effectiveIn.date().dayOfWeek());
        if (!column)
            throw Exception(QStringLiteral("En feil oppstod under innlesing av timeregistrering"));
        auto* bar = new TTimePanel(column);
        bar->TimePanelType = TTimePanelType::tptWork;
        const QRect inside = column->contentsRect();
        // The right half of the column, beside the plan bar on the left.
        bar->setGeometry(inside.left() + inside.width() / 2, 0, inside.width() / 2, 50);
        bar->ID = rows.value(r, QStringLiteral("TI_ID")).toInt();
        bar->Status().SetStatusValue(rows.value(r, QStringLiteral("TI_STATUS")).toInt());
        const QVariant reason = rows.value(r, QStringLiteral("TI_GODKJENN_GR_ID"));
        // A null would read as 0 and look like a reason with that id, so -1 stands for none.
        bar->Ti_Godkjenn_Gr_Id = reason.isNull() ? -1 : reason.toInt();
        bar->Ti_TrekkPause = rows.value(r, QStringLiteral("TI_TREKKPAUSE")).toInt();
        // Stamped and corrected times are handed over separately, so that the bar can give both
        // the clocked and the displayed length.
        bar->SetStartTime(stampedIn);
        bar->SetEndTime(rows.dateTime(r, QStringLiteral("TI_TIDUT")));
        bar->SetCorrectedStartTime(correctedIn);
        bar->SetCorrectedEndTime(rows.dateTime(r, QStringLiteral("TI_KORRIGERTTIDUT")));
        // Has to follow the times above, because the holiday is looked up from the start the bar
        // displays.
        bar->SetComments(routines::GetHolidayName(bar->DisplayStartTime()));
        bar->DoOnClick = [this](TTimePanel* clicked) {
            RunReported(services_.prompter, [this, clicked] { workBarClicked(clicked); });
        };
        bar->show();
    }
}

// Adds up the displayed length of the bars of the given types. Bit 8 is tested rather than the
// whole value, so 24, which is 16 + 8, is left out as well even though its bar is grey.
std::chrono::milliseconds TfrmTimeGodkjenning::GetSumTimePanels(const TTimePanelParent* parent,
                                                                const QList<TTimePanelType>& types)
{
    std::chrono::milliseconds sum(0);
    for (const TTimePanel* bar : parent->TimePanels()) {
        // A rejected stamp is no time worked.
        if (types.contains(bar->TimePanelType) && !(bar->Status().StatusValue() & 8))
            sum += bar->TotalDisplayTime();
    }
    return sum;
}

// Same choice of bars as GetSumTimePanels, but adds TotalTime instead of TotalDisplayTime.
std::chrono::milliseconds TfrmTimeGodkjenning::GetSumTimePanelsAsClocked(const TTimePanelParent* parent,
                                                                         const QList<TTimePanelType>& types)
{
    std::chrono::milliseconds sum(0);
    for (const TTimePanel* bar : parent->TimePanels()) {
        if (types.contains(bar->TimePanelType) && !(bar->Status().StatusValue() & 8))
            sum += bar->TotalTime();
    }
    return sum;
}

void TfrmTimeGodkjenning::showTotals()
{
    for (TTimePanelParent* column : columns_) {
        const int index = column->DayNumber() - 1;
        PlanTotals.at(index)->setText(rules_.HoursText(GetSumTimePanels(column, {TTimePanelType::tptPlan})));
        WorkTotals.at(index)->setText(rules_.HoursText(GetSumTimePanels(column, {TTimePanelType::tptWork})));
    }
}

// Both times are made invalid first, so a day without a plan is told by isValid. loadPlanBars
// draws no more than one plan bar a day, so the first is the plan.
void TfrmTimeGodkjenning::GetWorkPlanTimes(int DayNumber, QDateTime& start, QDateTime& end) const
{
    start = QDateTime();
    end = QDateTime();
    const TTimePanelParent* column = Column(DayNumber);
    if (!column)
        return;
    const QList<TTimePanel*> plans = column->TimePanels(TTimePanelType::tptPlan);
    if (plans.isEmpty())
        return;
    start = plans.first()->StartTime();
    end = plans.first()->EndTime();
}

void TfrmTimeGodkjenning::StartRefresh()
{
    // Starting a running timer begins its 100 ms again, so several calls close together end in one
    // LoadWeek. It runs from the event loop, after the caller has finished with the bars that it
    // replaces.
    tmrRefresh->start();
}

void TfrmTimeGodkjenning::workBarClicked(TTimePanel* bar)
{
    // The same limit as for the grey colour: from 16 up the hours are closed, so 18 is refused
    // while 2 and 8 can still be corrected.
    if (bar->Status().StatusValue() > 15)
        throw Exception(QStringLiteral("Denne er oppdatert, og kan ikke forandres"));
    TfrmTimeKorrigering correction(*this, this);
    correction.Execute(bar);
}

void TfrmTimeGodkjenning::planBarClicked(TTimePanel* bar)
{
    // Asked here with the planned times, before a window opens. writeEntry asks again with the
    // times the user enters.
    const QString refusal =
        CheckIfArbPlanEditIsAllowed(services_.connection, SelectedAn_Id(), bar->EndTime(), bar->StartTime());
    if (!refusal.isEmpty())
        throw Exception(refusal);
    // Shown without waiting, so it cannot live on the stack; it frees itself when closed.
    auto* entry = new TfrmTimeArbeidsplan(*this, this);
    entry->Execute(bar);
}

// No check of the times here, as an empty day has none yet. writeEntry makes it once they are
// entered.
void TfrmTimeGodkjenning::columnClicked(TTimePanelParent* column)
{
    auto* entry = new TfrmTimeArbeidsplan(*this, this);
    entry->Execute(column);
}

void TfrmTimeGodkjenning::dayHeaderClicked(int dayNumber)
{
    if (SelectedAn_Id().isEmpty())
        throw Exception(QStringLiteral("Du må velge en ansatt først"));
    TfrmTimekorrigeringPrDag day(*this, this);
    day.Execute(Column(dayNumber));
}

void TfrmTimeGodkjenning::offerAutomaticClockOuts()
{
    // Covers registered rows from all weeks and all departments, not just the week on screen. Once
    // a row is approved its status is no longer 1 and it drops out of the question.
    const db::Rows rows = services_.connection.query(QStringLiteral(
        "SELECT TI_AN_ID, AN_NAVN, COALESCE(TI_KORRIGERTTIDINN, TI_TIDINN) AS INN, "
        "COALESCE(TI_KORRIGERTTIDUT, TI_TIDUT) AS UT FROM TIMER JOIN ANSATT ON (AN_ID = TI_AN_ID) "
        "WHERE TI_STATUS = 1 AND TI_UTMETODE = 2 ORDER BY TI_AN_ID, INN"));
    if (rows.isEmpty())
        return;
    if (!services_.prompter.confirm(
            QStringLiteral("Automatisk utstemplet"),
            QStringLiteral(
                "Det finnes timer som er automatisk utstemplet. Vil du skrive ut en liste over disse nå?")))
        return;
    printAutomaticClockOuts(rows);
}

void TfrmTimeGodkjenning::printAutomaticClockOuts(const db::Rows& rows)
{
    IReceiptPrinter* printer = services_.receiptPrinter;
    // Without a receipt printer the list is dropped quietly, even after a yes.
    if (!printer)
        return;
    printer->Print(DashLine);
    printer->Print(QStringLiteral(" PERSONER SOM ER AUTOMATISK STEMPLET UT"));
    printer->Print(DashLine);
    printer->Print(QString());
    const QString format = QStringLiteral("dd.MM hh:mm");
    for (int r = 0; r < rows.size(); ++r) {
        // arg pads a short text but does not cut a long one, so left does the cutting. The id is
        // set right in 8 places and the name left in 20, which keeps the names in line.
        printer->Print(QStringLiteral("%1 %2")
                           .arg(rows.value(r, QStringLiteral("TI_AN_ID")).toString().trimmed().left(8), 8)
                           .arg(rows.value(r, QStringLiteral("AN_NAVN")).toString().trimmed().left(20), -20));
        // The format gives exactly 11 characters, and a missing time becomes 11 spaces. The line
        // is 35 characters long and fits within the 41 dashes.
        printer->Print(QStringLiteral(" Inn: %1   Ut: %2")
                           .arg(rows.dateTime(r, QStringLiteral("INN")).toString(format).left(11), -11)
                           .arg(rows.dateTime(r, QStringLiteral("UT")).toString(format).left(11), -11));
        printer->Print(QString());
    }
    printer->Print(QString());
    printer->Print(QString());
    printer->Print(DashLine);
    printer->Print(QStringLiteral("Totalt %1 automatiske utstemplinger").arg(rows.size()));
    printer->Print(QString());
    printer->Print(QString());
    // Buffered lines have to reach the paper before it is cut.
    printer->FlushBuffer();
    printer->CutPaper();
}

void TfrmTimeGodkjenning::closeEvent(QCloseEvent* event)
{
    // A refresh still waiting would otherwise load the week for a window that has been closed.
    tmrRefresh->stop();
    TfrmGeneric::closeEvent(event);
}

#include "moc_TfrmTimeGodkjenning.cpp"
