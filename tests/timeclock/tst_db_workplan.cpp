/*
 * Checks how a date is turned into a plan week and which plan line then applies to an employee.
 * One upgraded database is filled once in initTestCase, and the rows of theLineInForce read it
 * without changing it. Each line there differs from its neighbours in start date, status, hours or
 * week, so a wrong choice shows up as a wrong AP_ID.
 */
#include "support/main/TestMain.h"
#include "support/UpgradedDatabase.h"
#include "timeclock/WorkPlan.h"

#include <memory>
#include <QTest>

namespace {

// The plan's clock columns matter for their time of day, so a fixed date fills the date part and
// theLineInForce compares time() alone.
QDateTime planClock(int hour)
{
    return QDateTime(QDate(1900, 1, 1), QTime(hour, 0));
}

} // namespace

// The work plan's two-week rotation: the plan week of a date and the plan line in force on it.
class TestDbWorkPlan : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<UpgradedDatabase> database_;

private Q_SLOTS:
    void initTestCase()
    {
        database_ = std::make_unique<UpgradedDatabase>();
        db::Connection& c = database_->connection();
        c.exec(QStringLiteral("INSERT INTO ANSATT (AN_ID, AN_NAVN, AN_TP_ID) VALUES ('12', 'Per Leder', 1)"));
        const auto line = [&c](int id, int week, int weekday, const QDate& from, int start, int end,
                               int status) {
            c.exec(
                QStringLiteral("INSERT INTO ARBEIDSPLAN (AP_ID, AP_AN_ID, AP_UKENUMMER, AP_UKEDAG, AP_FRAKL, "
                               "AP_TILKL, AP_STATUS, AP_FRADATO) VALUES (?, '12', ?, ?, ?, ?, ?, ?)"),
                {id, week, weekday, planClock(start), planClock(end), status, QDateTime(from, QTime(0, 0))});
        };
        line(1, 2, 4, QDate(2026, 1, 1), 8, 16, 1);
        line(2, 2, 4, QDate(2026, 3, 1), 9, 17, 1);
        line(3, 2, 4, QDate(2026, 3, 6), 10, 18, 1);
        line(4, 2, 4, QDate(2026, 3, 4), 11, 19, 0);
        line(5, 2, 4, QDate(2026, 3, 4), 0, 0, 1);
        line(6, 1, 4, QDate(2026, 1, 1), 12, 20, 1);
    }

    // The expected values follow the parity of the ISO week, odd giving 1 and even 2. 5 March 2026
    // is in week 10, hence 2, while 3 January 2021 still belongs to week 53 of 2020, hence 1.
    void planWeek_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<int>("week");
        QTest::newRow("week 1 of 2026, Monday") << QDate(2025, 12, 29) << 1;
        QTest::newRow("week 53 of 2020") << QDate(2021, 1, 3) << 1;
        QTest::newRow("week 10") << QDate(2026, 3, 5) << 2;
        QTest::newRow("week 11, Sunday") << QDate(2026, 3, 15) << 1;
        QTest::newRow("week 12, Monday") << QDate(2026, 3, 16) << 2;
    }
    void planWeek()
    {
        QFETCH(QDate, date);
        QFETCH(int, week);
        QCOMPARE(PlanWeek(date), week);
    }
    void theLineInForce_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("startHour");
        QTest::newRow("the latest line begun") << QDate(2026, 3, 5) << 2 << 9;
        QTest::newRow("a line from the day itself") << QDate(2026, 3, 19) << 3 << 10;
        QTest::newRow("the odd week") << QDate(2026, 3, 12) << 6 << 12;
        QTest::newRow("another weekday") << QDate(2026, 3, 6) << 0 << 0;
        QTest::newRow("before every line") << QDate(2025, 12, 25) << 0 << 0;
    }
    void theLineInForce()
    {
        QFETCH(QDate, date);
        QFETCH(int, line);
        QFETCH(int, startHour);
        const std::optional<PlanLine> inForce =
            PlanLineInForce(database_->connection(), QStringLiteral("12"), date);
        QCOMPARE(inForce.has_value(), line != 0);
        if (inForce) {
            QCOMPARE(inForce->AP_ID, line);
            QCOMPARE(inForce->AP_FRAKL.time(), QTime(startHour, 0));
        }
    }
};

LUMORA_TEST_MAIN(TestDbWorkPlan)
#include "tst_db_workplan.moc"
