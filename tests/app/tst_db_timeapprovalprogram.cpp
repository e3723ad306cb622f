/*
 * Clicks through the approval of hours and the employee register of a till program and checks both
 * what the windows show and what the database holds afterwards. Each test builds a
 * TimeApprovalTill, seeds its rows, calls start() and then opens a window through the menu, for
 * the approval screen by way of approval(). Settings, clock and rows are in place before the
 * window that reads them opens. Handlers for modal windows and expected prompts are registered
 * before the click that leads to them, and nested dialogs are handled by nested handlers. Each
 * test ends by checking that the prompter has no problems to report.
 */
#include "app/TimeClockBinding.h"
#include "EmployeeBackOffice.h"
#include "frame/config/IniFile.h"
#include "frame/db/Connection.h"
#include "frame/login/Login.h"
#include "frame/mainwindow/Main.h"
#include "frame/routines/TimeParts.h"
#include "frame/ui/FromToTime.h"
#include "frame/ui/OppgiGrunn.h"
#include "frame/ui/VelgAnsatt.h"
#include "ProgramMainWindowRig.h"
#include "reports/ReportPrinters.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"
#include "support/WhenModal.h"
#include "timeclock/TfrmAnsatt.h"
#include "timeclock/TfrmTimeArbeidsplan.h"
#include "timeclock/TfrmTimeGodkjenning.h"
#include "timeclock/TfrmTimeKontroll.h"
#include "timeclock/TfrmTimeKorrigering.h"
#include "timeclock/TfrmTimekorrigeringPrDag.h"
#include "timeclock/TfrmTimeListeUtskrift.h"
#include "timeclock/TfrmTimerKlarForHent.h"

#include <functional>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Text that does not fit the format gives an invalid QDateTime. theFiveDecisions compares that
// with columns that should hold no corrected time.
QDateTime at(const QString& text)
{
    return QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm"));
}

// A null that still carries the date-time type, so the parameter bound for an open or uncorrected
// stamp has the same type as one with a moment in it.
QVariant nullMoment()
{
    return QVariant(QMetaType::fromType<QDateTime>());
}

// Finds the button by object name anywhere below the window. The enabled check matters because a
// click on a disabled button does nothing and the test would then fail somewhere less obvious. A
// failed QVERIFY2 returns from this function but not from its caller, which runs on with the
// failure already recorded.
void press(QWidget* window, const QString& name)
{
    auto* button = window->findChild<QPushButton*>(name);
    QVERIFY2(button, qPrintable(name));
    QVERIFY2(button->isEnabled(), qPrintable(name));
    QTest::mouseClick(button, Qt::LeftButton);
}

// Logs in as number 12, the manager seeded by the TimeApprovalTill constructor. The field is
// cleared first because keyClicks types into whatever text is already there.
void approverLogsIn(TfrmLogin* login)
{
    auto* number = login->findChild<QLineEdit*>(QStringLiteral("meAn_Id"));
    number->clear();
    QTest::keyClicks(number, QStringLiteral("12"));
    QTest::mouseClick(login->findChild<QPushButton*>(QStringLiteral("OKBtn")), Qt::LeftButton);
}

// The time list's printer: a PDF file.
class PdfFilePrinters final : public IReportPrinters
{
public:
    explicit PdfFilePrinters(QString file)
        : file_(std::move(file))
    {}
    QStringList names() const override { return {QStringLiteral("Kontor")}; }
    QString defaultName() const override { return QStringLiteral("Kontor"); }
    std::unique_ptr<QPagedPaintDevice> open(const QString&) override
    {
        // Whatever printer name is asked for, the output goes to the one file given to the
        // constructor, so a test knows where to look for the PDF. The caller owns the device.
        auto printer = std::make_unique<QPrinter>(QPrinter::ScreenResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(file_);
        return printer;
    }

private:
    QString file_;
};

// The till program with its time registration bound as the program binds it; Per (12) is the manager, Kari
// (13) works in the shop.
struct TimeApprovalTill : ProgramMainWindowRig
{
    // Holds the PDF of the time list. The folder is removed together with the till, so the file
    // has to be read while the till still exists.
    QTemporaryDir printed;

    // Seeds the shop's details, the two employees and the default settings. The callback runs
    // last, so a test can overwrite a default, as theClerkEditBitsEnableTheButtons does with
    // AllowClerkEdits.
    explicit TimeApprovalTill(const std::function<void(IniFile&)>& settings = {})
    {
        db::Connection& c = database.connection();
        c.exec(
            QStringLiteral("UPDATE INNSTILLINGER SET IN_AVDNR = '1001', IN_NAVN = 'Butikken AS', IN_ADR1 = "
                           "'Storgata 1', IN_ADR2 = '', IN_ADR3 = '0150 Oslo', IN_ORGNR = '987654321', "
                           "IN_TELEFON = '22334455'"));
        c.exec(QStringLiteral(
            "INSERT INTO ANSATT (AN_ID, AN_NAVN, AN_NIVAA, AN_AKTIV, AN_TP_ID, AN_AVDNR, "
            "AN_LONNSKONTO, AN_PERSONNR) VALUES ('12', 'Per Leder', 5, 1, 1, '1001', '1', '1'), "
            "('13', 'Kari Nordmann', 1, 1, 1, '1001', '2', '2')"));
        IniFile ini(iniFileName());
        ini.WriteString(QStringLiteral("TimeLog"), QStringLiteral("Enabled"), QStringLiteral("1"));
        ini.WriteString(QStringLiteral("General"), QStringLiteral("EnableClerkEdit"), QStringLiteral("1"));
        // 3 enables both registering and changing employees; theClerkEditBitsEnableTheButtons
        // shows what 1 and 2 give.
        ini.WriteString(QStringLiteral("General"), QStringLiteral("AllowClerkEdits"), QStringLiteral("3"));
        // With 0 the employee id is typed by hand. aNewEmployeeTakesTheBackOfficesId switches it
        // to 1 to have the id assigned.
        ini.WriteString(QStringLiteral("General"), QStringLiteral("AutoAssignClerkNumber"),
                        QStringLiteral("0"));
        if (settings)
            settings(ini);
    }

    QString pdfFile() const { return printed.filePath(QStringLiteral("timeliste.pdf")); }

    // Opens the main window, so settings and the clock are set before this call, and approval()
    // can be called only after it.
    void start()
    {
        // The qualified call is needed because the local variable hides the member function of the
        // same name, even within its own initializer.
        MainWindowParts parts = this->parts();
        const QString file = pdfFile();
        // The factory keeps its own copy of the path and makes a new printers object at each call,
        // handing over the ownership.
        BindTimeClock(parts, [file] {
            return std::unique_ptr<IReportPrinters>(std::make_unique<PdfFilePrinters>(file));
        });
        open(std::move(parts));
    }

    // "Godkjenn timer" as Per, Kari chosen in the list.
    TfrmTimeGodkjenning* approval()
    {
        // The login handler comes before the trigger, because the login appears while the trigger
        // is still running. Kari can be selected only if the employee list has her: with no stamp
        // or plan line seeded the list is empty, as aDayHeaderNeedsAnEmployee checks. Seed her
        // rows before this call, since the bars are loaded here. The result is null if the screen
        // did not open.
        whenModal<TfrmLogin>(approverLogsIn);
        window->findChild<QAction*>(QStringLiteral("actiTimeGodkjenning"))->trigger();
        auto* screen = window->findChild<TfrmTimeGodkjenning*>();
        if (screen)
            screen->SelectEmployee(QStringLiteral("13"));
        if (screen)
            screen->LoadBars();
        return screen;
    }

    // Inserts a stamp directly, past the program's own checks. Leaving out the end makes an open
    // shift, and corrected times left out are stored as null. The status values follow
    // theFiveDecisions: 1 undecided, 2 approved as stamped, 4 approved with corrected times, 8
    // rejected; 17 stands for an uploaded stamp. Both methods are 0 here, while an entry made in
    // the absence window gets 1.
    void stamp(int id, const QString& in, const QString& out, int status = 1, const QString& employee = "13",
               const QString& correctedIn = QString(), const QString& correctedOut = QString())
    {
        database.connection().exec(
            QStringLiteral("INSERT INTO TIMER (TI_ID, TI_AN_ID, TI_TIDINN, TI_TIDUT, TI_KORRIGERTTIDINN, "
                           "TI_KORRIGERTTIDUT, TI_INNMETODE, TI_UTMETODE, TI_STATUS, TI_TREKKPAUSE) "
                           "VALUES (?, ?, ?, ?, ?, ?, 0, 0, ?, 1)"),
            {id, employee, at(in), out.isEmpty() ? nullMoment() : QVariant(at(out)),
             correctedIn.isEmpty() ? nullMoment() : QVariant(at(correctedIn)),
             correctedOut.isEmpty() ? nullMoment() : QVariant(at(correctedOut)), status});
    }
    // A plan line from 1 January 2026 of the weekday in weeks of that parity, from and to as minutes of the
    // day.
    void plan(int id, int planWeek, int weekday, int fromMinutes, int toMinutes)
    {
        // Weekday 1 is Monday, and plan week 2 covers the even weeks. plan(1, 2, 1, 8 * 60, 16 *
        // 60) thus gives 08:00 to 16:00 on Monday 2 March 2026, which lies in ISO week 10. The
        // employee is fixed to Kari, and an end of 24 * 60 means midnight at the end of the day.
        database.connection().exec(
            QStringLiteral(
                "INSERT INTO ARBEIDSPLAN (AP_ID, AP_AN_ID, AP_UKENUMMER, AP_UKEDAG, AP_FRADATO, AP_FRAKL, "
                "AP_TILKL, AP_STATUS) VALUES (?, '13', ?, ?, ?, ?, ?, 1)"),
            {id, planWeek, weekday, QDateTime(QDate(2026, 1, 1), QTime(0, 0)),
             routines::StoredDuration(std::chrono::minutes(fromMinutes)),
             routines::StoredDuration(std::chrono::minutes(toMinutes))});
    }
    void reason(int id, int type, const QString& name)
    {
        // The type row goes in first, so that the reason refers to an existing type, and only if
        // it is missing, so that several reasons can share one type.
        database.connection().exec(
            QStringLiteral("INSERT INTO GRUNNTYPE (GT_ID, GT_NAVN) SELECT ?, 'Type' WHERE NOT "
                           "EXISTS (SELECT 1 FROM GRUNNTYPE WHERE GT_ID = ?)"),
            {type, type});
        database.connection().exec(
            QStringLiteral("INSERT INTO GRUNN (GR_ID, GR_GT_ID, GR_NAVN, GR_AKTIV) VALUES (?, ?, ?, 1)"),
            {id, type, name});
    }
    // Reads a stamp back from the database instead of from the screen, so the tests see what was
    // saved. An unknown id gives an empty result.
    db::Rows row(int id)
    {
        return database.connection().query(
            QStringLiteral(
                "SELECT TI_AN_ID, TI_TIDINN, TI_TIDUT, TI_KORRIGERTTIDINN, TI_KORRIGERTTIDUT, TI_STATUS, "
                "TI_INNMETODE, TI_UTMETODE, TI_MANUELL_TK_ID, TI_SYK_GR_ID, TI_TREKKPAUSE, "
                "TI_GODKJENN_GR_ID FROM TIMER WHERE TI_ID = ?"),
            {id});
    }
    // Returns the whole table, not just rows added lately. It serves tests that seed no stamps,
    // where each row found must come from the program.
    db::Rows newRows()
    {
        return database.connection().query(
            QStringLiteral("SELECT TI_AN_ID, TI_TIDINN, TI_TIDUT, TI_STATUS, TI_INNMETODE, TI_UTMETODE, "
                           "TI_MANUELL_TK_ID, TI_SYK_GR_ID, TI_TREKKPAUSE FROM TIMER ORDER BY TI_ID"));
    }
};

// Gives the first bar of that type on the day, or null if there is none. Days count from 1 for
// Monday, whereas the lists PlanTotals and WorkTotals count from 0, so column 2 belongs to index
// 1.
TTimePanel* bar(TfrmTimeGodkjenning* screen, int day, TTimePanelType type)
{
    const QList<TTimePanel*> bars = screen->Column(day)->TimePanels(type);
    return bars.isEmpty() ? nullptr : bars.first();
}

} // namespace

// "Godkjenn timer" and "Ansatt" of the main window: the approval of hours, its dialogs and the employee
// register, through their real windows on the shop database.
class TestDbTimeApprovalProgram : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theWeekListsFollowTheIsoWeeks()
    {
        TimeApprovalTill till;
        // Monday 30 December 2024 is in calendar year 2024 but belongs to ISO week 1 of 2025, so a
        // list built from the calendar year would select the wrong year.
        till.clock.set(QDateTime(QDate(2024, 12, 30), QTime(10, 0)));
        till.start();
        TfrmTimeGodkjenning* screen = till.approval();
        QVERIFY(screen);
        QStringList years;
        for (int i = 0; i < screen->cbAar->count(); ++i)
            years << screen->cbAar->itemText(i);
        QCOMPARE(years, QStringList({"2023", "2024", "2025"}));
        QCOMPARE(screen->cbAar->currentText(), QStringLiteral("2025"));
        // Week 1 is the week of the clock's date, and no later week of 2025 is offered yet.
        QCOMPARE(screen->cbUke->count(), 1);
        QCOMPARE(screen->cbUke->itemText(0), QStringLiteral("1"));
        QCOMPARE(screen->lblUke->text(), QStringLiteral("30.12 - 05.01"));
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    void weekFiftyThreeIsTheWeekOfTheLastDecember()
    {
        TimeApprovalTill till;
        till.clock.set(QDateTime(QDate(2022, 6, 1), QTime(10, 0)));
        till.start();
        TfrmTimeGodkjenning* screen = till.approval();
        // The year is chosen first because the weeks on offer depend on it; the last index is read
        // from the list after that. 2020 began on a Wednesday and was a leap year, which gives it
        // 53 ISO weeks.
        screen->cbAar->setCurrentIndex(screen->cbAar->findText(QStringLiteral("2020")));
        QCOMPARE(screen->cbUke->itemText(screen->cbUke->count() - 1), QStringLiteral("53"));
        screen->cbUke->setCurrentIndex(screen->cbUke->count() - 1);
        // Week 53 of 2020 runs over the new year and ends on Sunday 3 January 2021.
        QCOMPARE(screen->lblUke->text(), QStringLiteral("28.12 - 03.01"));
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    void barsStandOnTheDayScaleAndRejectedHoursAreNotWorked()
    {
        TimeApprovalTill till;
        // The shift runs from Monday into Tuesday, to see how a bar is drawn when its end lies
        // beyond the column's day.
        till.stamp(1, "2026-03-02 22:00", "2026-03-03 02:00");
        // The end is 1440 minutes, one past the last minute of the day. It has to stay the end of
        // Tuesday and not turn into 00:00.
        till.plan(1, 2, 2, 8 * 60, 24 * 60);
        // Wednesday gets four rejected hours and two approved ones, so the total tells whether the
        // rejected ones were counted.
        till.stamp(2, "2026-03-04 08:00", "2026-03-04 12:00", 8);
        till.stamp(3, "2026-03-04 13:00", "2026-03-04 15:00", 2);
        till.start();
        TfrmTimeGodkjenning* screen = till.approval();
        QVERIFY(screen);

        TTimePanel* night = bar(screen, 1, TTimePanelType::tptWork);
        QVERIFY(night);
        const QRect inside = screen->Column(1)->contentsRect();
        // Positions are fractions of the column's inner height. With a height of 480 pixels, 22:00
        // lies at 22 / 24 * 480 = 440 below the top.
        QCOMPARE(night->y(), inside.top() + qRound(22.0 / 24 * inside.height()));
        // The bar is cut at the last second of its own day, 86399 of 86400. With 480 pixels that
        // is 479.99, rounded to 480, so it reaches the bottom edge without leaving the column. The
        // remaining hours show in the label with the next day's date.
        QCOMPARE(night->y() + night->height(), inside.top() + qRound(inside.height() * 86399.0 / 86400));
        QCOMPARE(night->lblStart->text(), QStringLiteral("22:00"));
        QCOMPARE(night->lblNextDay->text(), QStringLiteral("03.03 "));

        TTimePanel* plan = bar(screen, 2, TTimePanelType::tptPlan);
        QVERIFY(plan);
        QCOMPARE(plan->lblEnd->text(), QStringLiteral("24:00"));
        // 24:00 less 08:00 gives 16 hours. Had the end been read as 00:00, this sum would not come
        // out.
        QCOMPARE(screen->PlanTotals.at(1)->text(), QStringLiteral("16,00"));

        // Both bars stay visible, but the total is 2,00 and not 6,00: status 8 keeps a stamp on
        // the screen and out of the sum.
        QCOMPARE(screen->Column(3)->TimePanels(TTimePanelType::tptWork).size(), 2);
        QCOMPARE(screen->WorkTotals.at(2)->text(), QStringLiteral("2,00"));
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    void anUploadedStampCannotBeChanged()
    {
        TimeApprovalTill till;
        till.stamp(1, "2026-03-02 08:00", "2026-03-02 16:00", 17);
        till.start();
        TfrmTimeGodkjenning* screen = till.approval();
        TTimePanel* uploaded = bar(screen, 1, TTimePanelType::tptWork);
        QVERIFY(uploaded);
        QCOMPARE(uploaded->palette().color(QPalette::Window), QColor(0x9E9E9E));
        // The refusal is registered before the click that brings it up. No handler for the
        // correction dialog is set up, because this click should not open it.
        till.prompter.expectMessage(QStringLiteral("Denne er oppdatert, og kan ikke forandres"));
        QTest::mouseClick(uploaded, Qt::LeftButton);
        QCOMPARE(till.row(1).value(0, QStringLiteral("TI_STATUS")).toInt(), 17);
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    // QtTest pairs this with the slot of the same name without the suffix and runs that once per
    // row, each time with a new till and database.
    void theFiveDecisions_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("correctedIn");
        QTest::addColumn<QString>("correctedOut");
        // Approving with the stamped times does not keep the corrected ones: the seeded correction
        // is to be gone afterwards. The same goes for rejecting and for going back to the first
        // state.
        QTest::newRow("as stamped") << "btnGodkjennStemplet" << 2 << ""
                                    << "";
        QTest::newRow("as corrected") << "btnGodkjennKorrigert" << 4 << "2026-03-02 09:00"
                                      << "2026-03-02 16:00";
        // The plan's times are written as corrected times, so this decision ends in the same
        // status 4 as an approved correction.
        QTest::newRow("as the plan") << "btnGodkjennSomArbPlan" << 4 << "2026-03-02 08:00"
                                     << "2026-03-02 16:00";
        QTest::newRow("rejected") << "btnGodkjennesIkke" << 8 << ""
                                  << "";
        QTest::newRow("as at first") << "btnSomOpprinnelig" << 1 << ""
                                     << "";
    }
    void theFiveDecisions()
    {
        QFETCH(QString, button);
        QFETCH(int, status);
        QFETCH(QString, correctedIn);
        QFETCH(QString, correctedOut);
        TimeApprovalTill till;
        till.plan(1, 2, 1, 8 * 60, 16 * 60);
        // Plan, stamp and correction have different starting times, 08:00, 08:30 and 09:00, so the
        // stored start shows which of them a button used.
        till.stamp(1, "2026-03-02 08:30", "2026-03-02 16:30", 1, "13", "2026-03-02 09:00",
                   "2026-03-02 16:00");
        till.start();
        TfrmTimeGodkjenning* screen = till.approval();
        // The dialog opens during the click below, so its handler has to be waiting by then. The
        // button name is captured by value, and the pressed button is what ends the dialog.
        whenModal<TfrmTimeKorrigering>([button](TfrmTimeKorrigering* dialog) { press(dialog, button); });
        QTest::mouseClick(bar(screen, 1, TTimePanelType::tptWork), Qt::LeftButton);

        const db::Rows row = till.row(1);
        QCOMPARE(row.value(0, QStringLiteral("TI_STATUS")).toInt(), status);
        QCOMPARE(row.dateTime(0, QStringLiteral("TI_KORRIGERTTIDINN")), at(correctedIn));
        QCOMPARE(row.dateTime(0, QStringLiteral("TI_KORRIGERTTIDUT")), at(correctedOut));
        // Whatever the decision, the stamped time itself must stay untouched; a decision changes
        // the status and the corrected columns.
        QCOMPARE(row.dateTime(0, QStringLiteral("TI_TIDINN")), at("2026-03-02 08:30"));
        QVERIFY(row.isNull(0, QStringLiteral("TI_GODKJENN_GR_ID")));
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    void workPastThePlanByMoreThanAQuarterAsksForAReason_data()
    {
        QTest::addColumn<QString>("clockOut");
        QTest::addColumn<bool>("asks");
        // The plan ends at 16:00 and the stamp begins with it, so the clock-out minutes are the
        // overtime. 15 minutes still pass without a question, and the 16th brings it.
        QTest::newRow("14 minutes over") << "2026-03-02 16:14" << false;
        QTest::newRow("15 minutes over") << "2026-03-02 16:15" << false;
        QTest::newRow("16 minutes over") << "2026-03-02 16:16" << true;
    }
    void workPastThePlanByMoreThanAQuarterAsksForAReason()
    {
        QFETCH(QString, clockOut);
        QFETCH(bool, asks);
        // 16:14 and 16:16 lie off the quarter hour. With the default settings the button for
        // approving as stamped is disabled for such a stamp, as
        // aStampOffTheQuarterHourIsCorrectedToTheQuartersInside shows, and press() would fail on
        // it.
        TimeApprovalTill till([](IniFile& ini) {
            ini.WriteString(QStringLiteral("TimeLog"), QStringLiteral("AllowCorrectedTimeIncudingMinutes"),
                            QStringLiteral("1"));
        });
        till.plan(1, 2, 1, 8 * 60, 16 * 60);
        till.stamp(1, "2026-03-02 08:00", clockOut);
        // Gives the reason dialog a choice of the type for work beyond the plan.
        till.reason(41, gtWorkGraterThanPlan, QStringLiteral("Travel dag"));
        till.start();
        TfrmTimeGodkjenning* screen = till.approval();
        bool asked = false;
        whenModal<TfrmTimeKorrigering>([&asked, asks](TfrmTimeKorrigering* dialog) {
            if (asks) {
                // The reason dialog opens from within the press below, so its handler is set up
                // inside the outer one and just before that press. In the rows that should not
                // ask, it is not set up at all.
                whenModal<TfrmOppgiGrunn>([&asked](TfrmOppgiGrunn* reasons) {
                    asked = true;
                    // Turning down the reason has to stop the approval, which is why the status is
                    // expected to stay 1 in this case.
                    reasons->reject();
                });
            }
            press(dialog, QStringLiteral("btnGodkjennStemplet"));
        });
        QTest::mouseClick(bar(screen, 1, TTimePanelType::tptWork), Qt::LeftButton);
        QCOMPARE(asked, asks);
        QCOMPARE(till.row(1).value(0, QStringLiteral("TI_STATUS")).toInt(), asks ? 1 : 2);
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    void aStampOffTheQuarterHourIsCorrectedToTheQuartersInside()
    {
        TimeApprovalTill till;
        till.plan(1, 2, 1, 8 * 60, 16 * 60);
        // Both ends miss a quarter hour and are moved inwards: 08:07 goes on to 08:15 and 15:52
        // goes back to 15:45. The corrected shift is thus never longer than the stamped one.
        till.stamp(1, "2026-03-02 08:07", "2026-03-02 15:52");
        till.start();
        TfrmTimeGodkjenning* screen = till.approval();
        QStringList seen;
        whenModal<TfrmTimeKorrigering>([&seen](TfrmTimeKorrigering* dialog) {
            // Read before anything is pressed, so it shows the state in which the dialog opens for
            // a stamp off the quarter.
            seen << (dialog->btnGodkjennStemplet->isEnabled() ? "enabled" : "disabled");
            press(dialog, QStringLiteral("btnKorriger"));
            // The fields give their text without the colon, hence 0815 and 1545 in the comparison.
            seen << dialog->meKorrigert_FraTid->text() << dialog->meKorrigert_TilTid->text();
            press(dialog, QStringLiteral("btnGodkjennKorrigert"));
        });
        QTest::mouseClick(bar(screen, 1, TTimePanelType::tptWork), Qt::LeftButton);
        QCOMPARE(seen, QStringList({"disabled", "0815", "1545"}));
        QCOMPARE(till.row(1).dateTime(0, QStringLiteral("TI_KORRIGERTTIDINN")), at("2026-03-02 08:15"));
        QCOMPARE(till.row(1).value(0, QStringLiteral("TI_STATUS")).toInt(), 4);
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    void absenceOnThePlanBarWritesItsCode_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QVariant>("code");
        QTest::addColumn<QVariant>("reason");
        // Holiday stores code 9 and no reason, sickness code 6 and a chosen reason, and a
        // forgotten stamp neither of them. The null variants stand for columns that must stay
        // null.
        QTest::newRow("Ferie") << "btnFerie" << QVariant(9) << QVariant();
        QTest::newRow("Stemple med kode SYK") << "btnSyk" << QVariant(6) << QVariant(51);
        QTest::newRow("Glemt å stemple") << "btnGlemt" << QVariant() << QVariant();
    }
    void absenceOnThePlanBarWritesItsCode()
    {
        QFETCH(QString, button);
        QFETCH(QVariant, code);
        QFETCH(QVariant, reason);
        TimeApprovalTill till;
        till.plan(1, 2, 1, 8 * 60, 16 * 60);
        // Id 51 is what the sickness row expects in TI_SYK_GR_ID, and the name is the text of the
        // button the handler below looks for.
        till.reason(51, gtStampWithCodeIll, QStringLiteral("Egenmelding"));
        till.start();
        TfrmTimeGodkjenning* screen = till.approval();
        QTest::mouseClick(bar(screen, 1, TTimePanelType::tptPlan), Qt::LeftButton);
        // The entry window is not modal: the click returns while it is still open, and it is found
        // among the screen's children.
        auto* entry = screen->findChild<TfrmTimeArbeidsplan*>();
        QVERIFY(entry && entry->isVisible());
        // A plan bar already belongs to an employee, so the window offers no choice of another
        // one.
        QVERIFY(!entry->btnVelgAnsatt->isVisible());
        // The reason dialog is expected for sickness alone. Its handler has to be ready before the
        // button is pressed, like the one for the times further down.
        if (!reason.isNull()) {
            whenModal<TfrmOppgiGrunn>([](TfrmOppgiGrunn* reasons) {
                for (QPushButton* choice : reasons->findChildren<QPushButton*>()) {
                    if (choice->text() == QStringLiteral("Egenmelding"))
                        QTest::mouseClick(choice, Qt::LeftButton);
                }
            });
        }
        // The times are accepted as proposed. The stored 08:00 to 16:00 therefore shows that the
        // dialog was filled in from the plan line.
        whenModal<FromToTimeDialog>([](FromToTimeDialog* times) { press(times, QStringLiteral("OKBtn")); });
        press(entry, button);

        const db::Rows rows = till.newRows();
        // On failure the prompts seen so far are printed, because a refused entry is most likely
        // explained by a message.
        QVERIFY2(rows.size() == 1, qPrintable(till.prompter.seen().join(QLatin1Char('|'))));
        QCOMPARE(rows.value(0, QStringLiteral("TI_AN_ID")).toString().trimmed(), QStringLiteral("13"));
        QCOMPARE(rows.dateTime(0, QStringLiteral("TI_TIDINN")), at("2026-03-02 08:00"));
        QCOMPARE(rows.dateTime(0, QStringLiteral("TI_TIDUT")), at("2026-03-02 16:00"));
        QCOMPARE(rows.value(0, QStringLiteral("TI_STATUS")).toInt(), 1);
        // A manual entry is marked with method 1 at both ends, and its status 1 means that it
        // still has to be approved like any other stamp.
        QCOMPARE(rows.value(0, QStringLiteral("TI_INNMETODE")).toInt(), 1);
        QCOMPARE(rows.value(0, QStringLiteral("TI_UTMETODE")).toInt(), 1);
        QCOMPARE(rows.value(0, QStringLiteral("TI_TREKKPAUSE")).toInt(), 1);
        // The null check is separate from the number, because toInt() gives 0 for a null column as
        // well and would hide the difference between no code and code 0.
        QCOMPARE(rows.value(0, QStringLiteral("TI_MANUELL_TK_ID")).isNull(), code.isNull());
        QCOMPARE(rows.value(0, QStringLiteral("TI_MANUELL_TK_ID")).toInt(), code.toInt());
        QCOMPARE(rows.value(0, QStringLiteral("TI_SYK_GR_ID")).isNull(), reason.isNull());
        QCOMPARE(rows.value(0, QStringLiteral("TI_SYK_GR_ID")).toInt(), reason.toInt());
        // The test does not reload the bars itself, so the new bar shows that the screen did so
        // after saving.
        QCOMPARE(bar(screen, 1, TTimePanelType::tptWork) != nullptr, true);
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    void absenceTimesInTheWrongOrderAreRefused()
    {
        TimeApprovalTill till;
        till.plan(1, 2, 1, 8 * 60, 16 * 60);
        till.start();
        TfrmTimeGodkjenning* screen = till.approval();
        QTest::mouseClick(bar(screen, 1, TTimePanelType::tptPlan), Qt::LeftButton);
        auto* entry = screen->findChild<TfrmTimeArbeidsplan*>();
        till.prompter.expectMessage(QStringLiteral("Fra tidspunktet må være før til tidspunktet"));
        bool stayedOpen = false;
        // The visibility is read between OK and Cancel: a refused dialog has to stay open so the
        // times can be corrected. Cancel then closes it without a row being written.
        whenModal<FromToTimeDialog>([&stayedOpen](FromToTimeDialog* times) {
            times->meKorrigert_FraTid->setText(QStringLiteral("1600"));
            times->meKorrigert_TilTid->setText(QStringLiteral("0800"));
            press(times, QStringLiteral("OKBtn"));
            stayedOpen = times->isVisible();
            press(times, QStringLiteral("CancelBtn"));
        });
        press(entry, QStringLiteral("btnFerie"));
        QVERIFY2(stayedOpen, qPrintable(till.prompter.seen().join(QLatin1Char('|'))));
        QCOMPARE(till.newRows().size(), 0);
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    void aManualEntryNeedsAnEmployee()
    {
        TimeApprovalTill till;
        // The plan line is there to bring Kari into the employee list; without it nobody could be
        // selected.
        till.plan(1, 2, 1, 8 * 60, 16 * 60);
        till.start();
        TfrmTimeGodkjenning* screen = till.approval();
        // Wednesday has neither plan nor stamp, so the click lands on the bare column and opens a
        // manual entry instead of a bar's window.
        QTest::mouseClick(screen->Column(3), Qt::LeftButton, {}, QPoint(10, 10));
        auto* entry = screen->findChild<TfrmTimeArbeidsplan*>();
        QVERIFY(entry);
        QCOMPARE(entry->windowTitle(), QStringLiteral("Manuell timeregistrering"));
        QCOMPARE(entry->An_Id(), QStringLiteral("13"));
        // The entry starts with Kari taken from the screen. Rejecting the chooser leaves it with
        // no employee at all, not with the previous one, so the absence button after it must
        // refuse.
        whenModal<TfrmVelgAnsatt>([](TfrmVelgAnsatt* chooser) { chooser->reject(); });
        press(entry, QStringLiteral("btnVelgAnsatt"));
        till.prompter.expectMessage(QStringLiteral("Du må velge en ansatt først"));
        press(entry, QStringLiteral("btnHelligdag"));
        QCOMPARE(till.newRows().size(), 0);
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    void markingReadyForPayrollSavesItsSlip()
    {
        TimeApprovalTill till;
        // The seconds matter here: the moment of marking becomes part of the slip's file name as
        // well as the stored setting.
        till.clock.set(QDateTime(QDate(2026, 3, 31), QTime(15, 0, 20)));
        // The shift is ended and approved, so nothing holds the marking back.
        till.stamp(1, "2026-03-30 08:00", "2026-03-30 16:00", 2);
        till.start();
        TfrmTimeGodkjenning* screen = till.approval();
        till.prompter.expectQuestion(QStringLiteral("Er alle timer frem til nå klar for lønnskjøring ?"),
                                     true);
        till.prompter.expectMessage(QStringLiteral("Timene er nå klargjort for lønnskjøring"));
        whenModal<TfrmTimerKlarForHent>([](TfrmTimerKlarForHent* payroll) {
            // 31 March is the last day of its month, so the extra question about that does not
            // come up; whatHoldsBackThePayrollMark covers the other case.
            payroll->dtpGodkjennTil->setDate(QDate(2026, 3, 31));
            press(payroll, QStringLiteral("btnKlar"));
        });
        press(screen, QStringLiteral("btnLonn"));
        // The setting holds the clock's moment of marking, 15:00:20, and not just the date picked
        // in the dialog.
        QCOMPARE(till.database.connection()
                     .query(QStringLiteral("SELECT IN_KLAR_HENT_TIMER FROM INNSTILLINGER"))
                     .dateTime(0, QStringLiteral("IN_KLAR_HENT_TIMER")),
                 QDateTime(QDate(2026, 3, 31), QTime(15, 0, 20)));
        // Day, month, year and time are run together, so 31 March 2026 15:00:20 becomes
        // 31032026150020. The folder Timelog lies beside the database.
        QFile slip(QDir(till.database.folder()).filePath(QStringLiteral("Timelog/31032026150020.txt")));
        QVERIFY2(slip.open(QIODevice::ReadOnly), qPrintable(slip.fileName()));
        QFile golden(QStringLiteral(LUMORA_TIMECLOCK_FIXTURES_DIR "/payroll_ready_slip.txt"));
        QVERIFY(golden.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(slip.readAll()), QString::fromUtf8(golden.readAll()));
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    void whatHoldsBackThePayrollMark_data()
    {
        QTest::addColumn<QDate>("picked");
        QTest::addColumn<int>("openStatus");
        QTest::addColumn<bool>("marked");
        // Status 0 means that no stamp is seeded. In the other rows the stamp has no end, and
        // status 17 alone decides that such an open shift no longer stops the marking.
        QTest::newRow("not the month's last day") << QDate(2026, 3, 30) << 0 << false;
        QTest::newRow("an open shift before it") << QDate(2026, 3, 31) << 1 << false;
        QTest::newRow("an uploaded open shift") << QDate(2026, 3, 31) << 17 << true;
    }
    void whatHoldsBackThePayrollMark()
    {
        QFETCH(QDate, picked);
        QFETCH(int, openStatus);
        QFETCH(bool, marked);
        TimeApprovalTill till;
        till.clock.set(QDateTime(QDate(2026, 3, 31), QTime(15, 0)));
        if (openStatus > 0)
            till.stamp(1, "2026-03-30 08:00", QString(), openStatus);
        till.start();
        TfrmTimeGodkjenning* screen = till.approval();
        // On 30 March, 30 is compared with 31 days and the program asks whether to go on.
        // Answering no ends it there, so neither the second question nor a closing message is
        // expected.
        if (picked.day() != picked.daysInMonth()) {
            till.prompter.expectQuestion(
                QStringLiteral("Du har ikke valgt siste dag i måneden. Fortsette likevel?"), false);
        } else {
            till.prompter.expectQuestion(QStringLiteral("Er alle timer frem til nå klar for lønnskjøring ?"),
                                         true);
            // The question is answered yes for both kinds of open shift; the difference comes
            // afterwards, in the closing message and the stored setting.
            till.prompter.expectMessage(
                marked ? QStringLiteral("Timene er nå klargjort for lønnskjøring")
                       : QStringLiteral("Kan ikke kjøre lønn før punktene i listen er korrigert"));
        }
        whenModal<TfrmTimerKlarForHent>([picked](TfrmTimerKlarForHent* payroll) {
            payroll->dtpGodkjennTil->setDate(picked);
            press(payroll, QStringLiteral("btnKlar"));
        });
        press(screen, QStringLiteral("btnLonn"));
        // The column is null until a marking succeeds, so whether it holds anything tells if the
        // month was marked, whatever the messages said.
        QCOMPARE(!till.database.connection()
                      .query(QStringLiteral("SELECT IN_KLAR_HENT_TIMER FROM INNSTILLINGER"))
                      .isNull(0, QStringLiteral("IN_KLAR_HENT_TIMER")),
                 marked);
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    void thePayrollReportHasAColumnPerSummingCode()
    {
        TimeApprovalTill till;
        db::Connection& c = till.database.connection();
        // Decides which time codes have a column of their own. Codes 1, 3 and those above 5 are
        // summed into 0, code 4 into 2, and code 5 into itself under the name Kveld. The report
        // must follow these links and not list each code.
        c.exec(QStringLiteral("UPDATE TIMEKODE SET TK_SUMMER_TK_ID = 0 WHERE TK_ID IN (1, 3) OR TK_ID > 5"));
        c.exec(QStringLiteral("UPDATE TIMEKODE SET TK_SUMMER_TK_ID = 2 WHERE TK_ID = 4"));
        c.exec(QStringLiteral("UPDATE TIMEKODE SET TK_NAVN = 'Kveld', TK_SUMMER_TK_ID = 5 WHERE TK_ID = 5"));
        // Both stamps are approved, one as stamped and one as corrected. An undecided one would
        // stop the printing, as theTimeListWaitsForTheControlsFindings shows.
        till.stamp(1, "2026-03-02 08:00", "2026-03-02 15:30", 2);
        till.stamp(2, "2026-03-03 08:00", "2026-03-03 12:00", 4, "12");
        // Stores time of one code for a stamp. The stamp id must match one seeded above.
        const auto hours = [&c](int stamp, int code, int minutes) {
            c.exec(QStringLiteral("INSERT INTO TIMERPRKODE (TPK_TI_ID, TPK_TK_ID, TPK_TID) VALUES (?, ?, ?)"),
                   {stamp, code, routines::StoredDuration(std::chrono::minutes(minutes))});
        };
        // Code 0 gets 7 hours from Kari and 4 from Per, together the 11,00 looked for in the
        // totals. The half hour belongs to code 5 and must not be mixed into that sum, which would
        // give 11,50.
        hours(1, 0, 7 * 60);
        hours(1, 5, 30);
        hours(2, 0, 4 * 60);
        till.start();
        TfrmTimeGodkjenning* screen = till.approval();
        whenModal<TfrmTimeListeUtskrift>(
            [](TfrmTimeListeUtskrift* list) { press(list, QStringLiteral("btnSkrivUt")); });
        press(screen, QStringLiteral("btnUtskrift"));

        QProcess pdftotext;
        // Uses the pdftotext program, which has to be installed where the tests run. -layout keeps
        // the text in its place on the page, so that column headings come out in reading order,
        // and the last dash sends the result to standard output.
        pdftotext.start(QStringLiteral("pdftotext"),
                        {QStringLiteral("-layout"), till.pdfFile(), QStringLiteral("-")});
        // Also false when the program could not be started, so a missing tool fails here and not
        // in the text search below.
        QVERIFY(pdftotext.waitForFinished(HangGuardMs));
        const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
        int from = 0;
        for (const QString& expected :
             {QStringLiteral("LØNNSNR"), QStringLiteral("NAVN"), QStringLiteral("FAST"),
              QStringLiteral("MERKNADER"), QStringLiteral("UB42"), QStringLiteral("Kveld"),
              QStringLiteral("Totalt:"), QStringLiteral("11,00")}) {
            // Each search begins after the previous hit, so the words must appear in this order.
            // That ties 11,00 to the totals: the same number earlier on the page would not count.
            const int found = text.indexOf(expected, from);
            QVERIFY2(found >= 0, qPrintable(expected + QStringLiteral(" in ") + text));
            from = found + int(expected.size());
        }
        // UB21 is the name of code 1, as the test of the day header shows. It sums into code 0 and
        // must not get a column.
        QVERIFY2(!text.contains(QStringLiteral("UB21")), qPrintable(text));
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    void aDayHeaderShowsTheDaysHoursPerTimeCode()
    {
        TimeApprovalTill till;
        till.stamp(1, "2026-03-02 08:00", "2026-03-02 20:00", 2);
        db::Connection& c = till.database.connection();
        // 600 and 120 minutes split the twelve hours of stamp 1 into ten of code 0 and two of code
        // 1, which the window shows as 10,00 and 2,00.
        for (const auto& [code, minutes] : {std::pair{0, 600}, std::pair{1, 120}})
            c.exec(QStringLiteral("INSERT INTO TIMERPRKODE (TPK_TI_ID, TPK_TK_ID, TPK_TID) VALUES (1, ?, ?)"),
                   {code, routines::StoredDuration(std::chrono::minutes(minutes))});
        till.start();
        TfrmTimeGodkjenning* screen = till.approval();
        QStringList rows;
        // Copies the grid's texts while the window is open, because the comparison runs after the
        // press has returned.
        whenModal<TfrmTimekorrigeringPrDag>([&rows](TfrmTimekorrigeringPrDag* day) {
            for (int r = 0; r < day->grdTimekoder->rowCount(); ++r)
                rows << day->grdTimekoder->item(r, 0)->text() + QLatin1Char(' ') +
                            day->grdTimekoder->item(r, 1)->text() + QLatin1Char(' ') +
                            day->grdTimekoder->item(r, 2)->text();
        });
        press(screen, QStringLiteral("btnDag1"));
        QCOMPARE(rows, QStringList({"0 STANDARD 10,00", "1 UB21 2,00"}));
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    void aDayHeaderNeedsAnEmployee()
    {
        TimeApprovalTill till;
        till.start();
        TfrmTimeGodkjenning* screen = till.approval();
        // No stamps and no plan lines leave the list empty, so the selection made in approval()
        // found nobody and the day button has no employee to show.
        QCOMPARE(screen->grdAnsatt->rowCount(), 0);
        till.prompter.expectMessage(QStringLiteral("Du må velge en ansatt først"));
        press(screen, QStringLiteral("btnDag3"));
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    void theTimeListWaitsForTheControlsFindings()
    {
        TimeApprovalTill till;
        // Ended but still undecided, which is the one finding the control is expected to list.
        till.stamp(1, "2026-03-02 08:00", "2026-03-02 16:00", 1);
        till.start();
        TfrmTimeGodkjenning* screen = till.approval();
        QStringList findings;
        whenModal<TfrmTimeListeUtskrift>([&findings](TfrmTimeListeUtskrift* list) {
            // The control opens from the print button of the list window, so its handler is set up
            // inside the list's handler, before that press.
            whenModal<TfrmTimeKontroll>([&findings](TfrmTimeKontroll* control) {
                findings << control->lblOverskrift->text();
                for (int r = 0; r < control->lbFunn->count(); ++r)
                    findings << control->lbFunn->item(r)->text();
                press(control, QStringLiteral("CancelBtn"));
            });
            press(list, QStringLiteral("btnSkrivUt"));
            // After the control has been cancelled, printing must be possible again from the same
            // window. The check returns from the handler alone if it fails.
            QVERIFY(list->btnSkrivUt->isEnabled());
        });
        press(screen, QStringLiteral("btnUtskrift"));
        // The heading carries the number of findings, and the finding names the weekday and the
        // employee, so that the right hours can be found on the screen.
        QCOMPARE(findings, QStringList({"Følgende må fullføres/korrigeres før timelisten er gyldig (1 stk.)",
                                        "Mangler godkjenning av timer på mandag for Kari Nordmann"}));
        // With findings left, printing must stop before the printer is opened; otherwise the file
        // would be there.
        QVERIFY(!QFile::exists(till.pdfFile()));
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    void theClerkEditBitsEnableTheButtons_data()
    {
        QTest::addColumn<int>("allowClerkEdits");
        QTest::addColumn<bool>("adds");
        QTest::addColumn<bool>("changes");
        // The lowest bit allows new employees. The second bit does nothing alone: changing needs
        // both, so 2 enables neither button and 3 enables both.
        QTest::newRow("1: new only") << 1 << true << false;
        QTest::newRow("2: neither") << 2 << false << false;
        QTest::newRow("3: both") << 3 << true << true;
    }
    void theClerkEditBitsEnableTheButtons()
    {
        QFETCH(int, allowClerkEdits);
        QFETCH(bool, adds);
        QFETCH(bool, changes);
        TimeApprovalTill till([allowClerkEdits](IniFile& ini) {
            ini.WriteString(QStringLiteral("General"), QStringLiteral("AllowClerkEdits"),
                            QString::number(allowClerkEdits));
        });
        till.start();
        QList<bool> seen;
        // The employee register asks for a login too. Both handlers are set up before the trigger,
        // since both windows appear while it is running.
        whenModal<TfrmLogin>(approverLogsIn);
        whenModal<TfrmAnsatt>([&seen](TfrmAnsatt* employees) {
            // The states are copied before the window is closed, as it may not be there when they
            // are compared.
            seen << employees->btnRegistrerNy->isEnabled() << employees->btnEndre->isEnabled();
            press(employees, QStringLiteral("btnLukk"));
        });
        till.window->findChild<QAction*>(QStringLiteral("actiAnsatt"))->trigger();
        QCOMPARE(seen, QList<bool>({adds, changes}));
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    void aNewEmployeeTakesTheBackOfficesId()
    {
        // Declared before the till and so destroyed after it, which keeps the back office in place
        // for as long as the program can reach it.
        EmployeeBackOffice backOffice;
        TimeApprovalTill till([](IniFile& ini) {
            ini.WriteString(QStringLiteral("General"), QStringLiteral("AutoAssignClerkNumber"),
                            QStringLiteral("1"));
        });
        // Tells the program how to reach the back office. It has to lie in the database folder
        // before the program starts.
        backOffice.writeDataLinkFile(till.database.folder());
        // An active employee of the same shop, who is nevertheless expected to be left out of the
        // list compared below.
        till.database.connection().exec(QStringLiteral("INSERT INTO ANSATT (AN_ID, AN_NAVN, AN_AKTIV, "
                                                       "AN_AVDNR) VALUES ('99', 'Ekstra kasse', 1, '1001')"));
        till.start();
        QStringList listed;
        // The id is still blank when the question is asked, which leaves the two spaces in the
        // text. It comes from the back office during the save.
        till.prompter.expectQuestion(QStringLiteral("Vil du registrere Ola Hansen med ansatt id  ?"), true);
        whenModal<TfrmLogin>(approverLogsIn);
        whenModal<TfrmAnsatt>([&listed](TfrmAnsatt* employees) {
            // The names are read before anything is registered, so the new employee is not
            // expected among them.
            for (int r = 0; r < employees->grdAnsatt->rowCount(); ++r)
                listed << employees->grdAnsatt->item(r, 1)->text();
            press(employees, QStringLiteral("btnRegistrerNy"));
            // With assigned ids and a back office at hand there is nothing to type, so the id
            // field is hidden. anEmptyFieldIsRefused shows it visible when the back office is
            // absent.
            QVERIFY(!employees->edtId->isVisible());
            employees->edtNavn->setText(QStringLiteral("Ola Hansen"));
            employees->edtLonnskonto->setText(QStringLiteral("5001"));
            employees->edtPersonnr->setText(QStringLiteral("01019912345"));
            press(employees, QStringLiteral("btnLagre"));
            press(employees, QStringLiteral("btnLukk"));
        });
        till.window->findChild<QAction*>(QStringLiteral("actiAnsatt"))->trigger();
        QCOMPARE(listed, QStringList({"Per Leder", "Kari Nordmann"}));
        const db::Rows saved = till.database.connection().query(QStringLiteral(
            "SELECT AN_ID, AN_AVDNR, AN_LONNSKONTO, AN_PERSONNR FROM ANSATT WHERE AN_NAVN = 'Ola Hansen'"));
        QVERIFY2(saved.size() == 1, qPrintable(till.prompter.seen().join(QLatin1Char('|'))));
        // 900 was typed nowhere in this test; it is the id given by the back office, and the till
        // must store the same one.
        QCOMPARE(saved.value(0, QStringLiteral("AN_ID")).toString().trimmed(), QStringLiteral("900"));
        QCOMPARE(saved.value(0, QStringLiteral("AN_AVDNR")).toString().trimmed(), QStringLiteral("1001"));
        // The back office must hold the same employee, with the same id, shop and pay account as
        // the till.
        QCOMPARE(backOffice.rows(), QStringList({"900|1001|Ola Hansen|5001|01019912345|1|1"}));
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    void aFailedSaveLeavesNeitherDatabaseWithTheEmployee()
    {
        EmployeeBackOffice backOffice;
        TimeApprovalTill till;
        backOffice.writeDataLinkFile(till.database.folder());
        // Id 14 is taken by an inactive employee, so saving a new employee under it clashes in the
        // till's own database, while the back office has no such row.
        till.database.connection().exec(QStringLiteral(
            "INSERT INTO ANSATT (AN_ID, AN_NAVN, AN_AKTIV, AN_AVDNR) VALUES ('14', 'Sluttet', 0, '1001')"));
        till.start();
        till.prompter.expectQuestion(QStringLiteral("Vil du registrere Ola Hansen med ansatt id 14 ?"), true);
        // Some message must follow the failed save, but its wording is left open.
        till.prompter.expectMessageStartingWith(QString());
        whenModal<TfrmLogin>(approverLogsIn);
        whenModal<TfrmAnsatt>([](TfrmAnsatt* employees) {
            press(employees, QStringLiteral("btnRegistrerNy"));
            employees->edtId->setText(QStringLiteral("14"));
            employees->edtNavn->setText(QStringLiteral("Ola Hansen"));
            employees->edtLonnskonto->setText(QStringLiteral("5001"));
            employees->edtPersonnr->setText(QStringLiteral("01019912345"));
            press(employees, QStringLiteral("btnLagre"));
            // The close button must still work after the failed save; press() checks that it is
            // enabled.
            press(employees, QStringLiteral("btnLukk"));
        });
        till.window->findChild<QAction*>(QStringLiteral("actiAnsatt"))->trigger();
        // The row that was there first must keep its name, so the save may neither replace it nor
        // take it over.
        QCOMPARE(till.database.connection()
                     .query(QStringLiteral("SELECT AN_NAVN FROM ANSATT WHERE AN_ID = '14'"))
                     .value(0, 0)
                     .toString(),
                 QStringLiteral("Sluttet"));
        // The half of the save that goes to the back office must not remain when the other half
        // fails. A new employee has to be in both databases or in neither.
        QCOMPARE(backOffice.rows(), QStringList());
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    void anEmptyFieldIsRefused_data()
    {
        QTest::addColumn<QString>("payAccount");
        QTest::addColumn<QString>("personalNumber");
        QTest::addColumn<bool>("autoAssign");
        QTest::newRow("no pay account") << ""
                                        << "01019912345" << false;
        QTest::newRow("no personal number") << "5001"
                                            << "" << false;
        // Assigned ids are switched on here, but no data link file is written. The id must then be
        // typed, and leaving it out is refused like any other missing value.
        QTest::newRow("no id without the back office") << "5001"
                                                       << "01019912345" << true;
    }
    void anEmptyFieldIsRefused()
    {
        QFETCH(QString, payAccount);
        QFETCH(QString, personalNumber);
        QFETCH(bool, autoAssign);
        TimeApprovalTill till([autoAssign](IniFile& ini) {
            ini.WriteString(QStringLiteral("General"), QStringLiteral("AutoAssignClerkNumber"),
                            autoAssign ? QStringLiteral("1") : QStringLiteral("0"));
        });
        till.start();
        till.prompter.expectMessage(QStringLiteral("Du må fylle inn en verdi i feltet"));
        whenModal<TfrmLogin>(approverLogsIn);
        whenModal<TfrmAnsatt>([&](TfrmAnsatt* employees) {
            press(employees, QStringLiteral("btnRegistrerNy"));
            // Holds for all three rows, whether assigning ids is switched on or not, because there
            // is no back office to give one.
            QVERIFY(employees->edtId->isVisible());
            employees->edtId->setText(autoAssign ? QString() : QStringLiteral("15"));
            employees->edtNavn->setText(QStringLiteral("Ola Hansen"));
            employees->edtLonnskonto->setText(payAccount);
            employees->edtPersonnr->setText(personalNumber);
            press(employees, QStringLiteral("btnLagre"));
            // After the refusal the form stays in editing, with Save still enabled, so the user
            // can fill in what is missing. Cancel is needed before the window is closed.
            QVERIFY(employees->btnLagre->isEnabled());
            press(employees, QStringLiteral("btnAvbryt"));
            press(employees, QStringLiteral("btnLukk"));
        });
        till.window->findChild<QAction*>(QStringLiteral("actiAnsatt"))->trigger();
        QCOMPARE(till.database.connection()
                     .query(QStringLiteral("SELECT COUNT(*) FROM ANSATT WHERE AN_NAVN = 'Ola Hansen'"))
                     .value(0, 0)
                     .toInt(),
                 0);
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }
};

// The class is declared with Q_OBJECT in a source file, so the moc output has to be included here,
// after the class, for the test slots to be found.
LUMORA_TEST_MAIN(TestDbTimeApprovalProgram)
#include "tst_db_timeapprovalprogram.moc"
