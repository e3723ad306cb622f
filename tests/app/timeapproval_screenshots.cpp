// Renders the weekly approval of hours on a small shop, with a plan and stamps of every status, into a PNG
// file: timeapproval_screenshots <folder>.
#include "app/TimeClockBinding.h"
#include "frame/db/Connection.h"
#include "frame/login/Login.h"
#include "frame/routines/TimeParts.h"
#include "ProgramMainWindowRig.h"
#include "support/WhenModal.h"
#include "support/WindowShots.h"
#include "timeclock/TfrmTimeGodkjenning.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QStyleFactory>
#include <QTest>

namespace {

// Fills one working week for employee 13, whose hours are shown for approval, and adds employee 12
// at AN_NIVAA 5 for the login in main. Both carry the department that the settings row is given
// here.
void seed(db::Connection& c)
{
    c.exec(QStringLiteral("UPDATE INNSTILLINGER SET IN_AVDNR = '1001'"));
    c.exec(
        QStringLiteral("INSERT INTO ANSATT (AN_ID, AN_NAVN, AN_NIVAA, AN_AKTIV, AN_TP_ID, AN_AVDNR) VALUES "
                       "('12', 'Per Leder', 5, 1, 1, '1001'), ('13', 'Kari Nordmann', 1, 1, 1, '1001')"));
    // The plan is 8 to 16 on each of the five days, so the stamps below either match it, as on day
    // 1, or depart from it, as on day 4, which ends at 17.
    for (int day = 1; day <= 5; ++day)
        c.exec(QStringLiteral(
                   "INSERT INTO ARBEIDSPLAN (AP_ID, AP_AN_ID, AP_UKENUMMER, AP_UKEDAG, AP_FRADATO, AP_FRAKL, "
                   "AP_TILKL, AP_STATUS) VALUES (?, '13', 2, ?, ?, ?, ?, 1)"),
               {day, day, QDateTime(QDate(2026, 1, 1), QTime(0, 0)),
                routines::StoredDuration(std::chrono::hours(8)),
                routines::StoredDuration(std::chrono::hours(16))});
    // Day 1 gives 2 March 2026, a Monday, which puts the stamps in the week of the rig's clock,
    // Thursday 5 March at 10:00. Hours are added to midnight as seconds, so toHour may pass 24.
    const auto stamp = [&c](int id, int day, int fromHour, int toHour, int status) {
        const QDateTime date(QDate(2026, 3, 1 + day), QTime(0, 0));
        c.exec(QStringLiteral(
                   "INSERT INTO TIMER (TI_ID, TI_AN_ID, TI_TIDINN, TI_TIDUT, TI_INNMETODE, TI_UTMETODE, "
                   "TI_STATUS, TI_TREKKPAUSE) VALUES (?, '13', ?, ?, 0, 0, ?, 1)"),
               {id, date.addSecs(fromHour * 3600), date.addSecs(toHour * 3600), status});
    };
    stamp(1, 1, 8, 16, 17);
    stamp(2, 2, 8, 16, 2);
    stamp(3, 3, 8, 12, 8);
    stamp(4, 3, 13, 16, 4);
    stamp(5, 4, 8, 17, 1);
    // Hour 26 of Friday 6 March is 02:00 on Saturday, a stamp that crosses midnight.
    stamp(6, 5, 22, 26, 1);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
    WindowShots shots(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots"));
    ProgramMainWindowRig till;
    seed(till.database.connection());
    till.iniFileName();
    IniFile(till.iniFileName())
        .WriteString(QStringLiteral("TimeLog"), QStringLiteral("Enabled"), QStringLiteral("1"));
    MainWindowParts parts = till.parts();
    // Has to come before open, which moves the parts into the window.
    BindTimeClock(parts);
    till.open(std::move(parts));
    // Arranged before the trigger below, because the login comes up while that call is still
    // running.
    whenModal<TfrmLogin>([](TfrmLogin* login) {
        auto* number = login->findChild<QLineEdit*>(QStringLiteral("meAn_Id"));
        number->clear();
        QTest::keyClicks(number, QStringLiteral("12"));
        QTest::mouseClick(login->findChild<QPushButton*>(QStringLiteral("OKBtn")), Qt::LeftButton);
    });
    till.window->findChild<QAction*>(QStringLiteral("actiTimeGodkjenning"))->trigger();
    auto* screen = till.window->findChild<TfrmTimeGodkjenning*>();
    if (!screen)
        return 1;
    screen->resize(1280, 900);
    shots.save(screen, QStringLiteral("TfrmTimeGodkjenning"));
    return shots.exitCode();
}
