/*
 * Checks the period chooser by running the SQL condition it builds against receipts in ORDRE and
 * comparing the numbers that come back. Receipts are inserted with OR_ID set to their place in a
 * list plus one, so an expected result can be worked out in the test or written as plain numbers.
 * The presets are compared with rules written in C++, the open period and the date range with
 * fixed lists. A PeriodChoice is initialised first, then given its preset and dates, and finally
 * asked for the condition in the dialect of the connection.
 */
#include "ReportRig.h"

#include "reports/PeriodChoice.h"
#include "support/main/TestMain.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QTest>

namespace {

// Receipts at moments around now, and which of them each preset selects by the till's own reading of it.
struct Moments
{
    // The place in the list fixes the receipt's number: index 0 is stored as OR_ID 1.
    QList<QDateTime> times;
    // Gives the numbers in rising order, the same order as selected(), so the two lists can be
    // compared directly.
    QList<int> expected(const std::function<bool(const QDateTime&)>& in) const
    {
        QList<int> ids;
        for (int i = 0; i < times.size(); ++i)
            if (in(times.at(i)))
                ids << i + 1;
        return ids;
    }
};

// The condition is appended after 1=1, so its SQL has to begin with its own AND. Its parameters go
// along separately and are the query's only ones.
QList<int> selected(db::Connection& c, const SqlCondition& where)
{
    const db::Rows rows = c.query(QStringLiteral("SELECT OR_ID FROM ORDRE WHERE 1=1") + where.sql +
                                      QStringLiteral(" ORDER BY OR_ID"),
                                  where.params);
    QList<int> ids;
    for (int r = 0; r < rows.size(); ++r)
        ids << rows.value(r, "OR_ID").toInt();
    return ids;
}

} // namespace

// The period presets evaluated on the database's clock, and the date range with the whole of its last
// second.
class TestDbPeriodChoice : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void presetsSelectByTheDatabasesClock_data()
    {
        // The preset is used both as the index in the combo box and as the index in the table of
        // rules below.
        QTest::addColumn<int>("preset");
        QTest::addColumn<bool>("isoWeek");
        QTest::newRow("SISTE TIMEN") << int(PeriodChoice::LastHour) << false;
        QTest::newRow("I DAG") << int(PeriodChoice::Today) << false;
        QTest::newRow("I GÅR") << int(PeriodChoice::Yesterday) << false;
        QTest::newRow("DENNE UKE, seven days") << int(PeriodChoice::ThisWeek) << false;
        QTest::newRow("DENNE UKE, ISO week") << int(PeriodChoice::ThisWeek) << true;
    }
    void presetsSelectByTheDatabasesClock()
    {
        QFETCH(int, preset);
        QFETCH(bool, isoWeek);
        TestDatabase database;
        upgradeToProgramSchema(database);
        db::Connection& c = database.connection();
        const QDateTime now = QDateTime::currentDateTime();
        // Qt counts Monday as day 1, so on a Thursday, day 4, this goes 1 - 4 = -3 days back.
        const QDate monday = now.date().addDays(1 - now.date().dayOfWeek());
        // The moments fall on both sides of the limits: 30 minutes and 2 hours around the last
        // hour, 3 and 8 days around the seven days. The last two are Sunday 23:59:59 and Monday
        // 00:00:01, which separate the ISO week from the seven-day reading on most weekdays.
        Moments m{{now.addSecs(-30 * 60), now.addSecs(-2 * 3600),
                   QDateTime(now.date().addDays(-1), QTime(12, 0)), now.addDays(-3), now.addDays(-8),
                   QDateTime(monday, QTime(0, 0)).addSecs(-1), QDateTime(monday, QTime(0, 0, 1))}};
        for (int i = 0; i < m.times.size(); ++i)
            c.exec("INSERT INTO ORDRE (OR_ID, OR_STATUS, OR_AN_ID, OR_TIDSPUNKT) VALUES (?, 0, 'K1', ?)",
                   {i + 1, db::SqlDialect::dateTimeText(m.times.at(i))});
        PeriodChoice period;
        period.Initialize(now);
        period.cbTidspunkt->setCurrentIndex(preset);
        // The widget is not shown in the test, so isVisible() would be false in any case.
        // isVisibleTo tells whether the panel would appear along with its parent.
        QVERIFY(!period.pnlIntervall->isVisibleTo(&period));
        const SqlCondition where =
            period.condition(c.dialect(), PeriodChoice::OpenPeriod::WithoutParked,
                             isoWeek ? PeriodChoice::Week::IsoWeek : PeriodChoice::Week::LastSevenDays);
        const QDate today = now.date();
        // Indexed by preset, so the order has to follow the enum. The first slot is an empty
        // function, which throws if it is called; no data row uses that preset.
        const std::function<bool(const QDateTime&)> rules[] = {
            {},
            [&](const QDateTime& t) { return t > now.addSecs(-3600); },
            [&](const QDateTime& t) { return t.date() == today; },
            [&](const QDateTime& t) { return t.date() == today.addDays(-1); },
            [&](const QDateTime& t) {
                if (isoWeek)
                    return t.date().weekNumber() == today.weekNumber() && t.date().year() == today.year();
                return t > now.addDays(-7);
            }};
        QCOMPARE(selected(c, where), m.expected(rules[preset]));
    }

    void theOpenPeriodLeavesParkedReceiptsOutWhereAsked()
    {
        TestDatabase database;
        upgradeToProgramSchema(database);
        db::Connection& c = database.connection();
        // Receipts 1 and 2 have no OR_OP_ID and belong to the open period, while 3 has one and
        // stays out of both results. Receipt 2 differs from 1 by its status 2, which WithoutParked
        // leaves out.
        c.exec("INSERT INTO ORDRE (OR_ID, OR_STATUS, OR_OP_ID) VALUES (1, 0, NULL), (2, 2, NULL), (3, 0, 5)");
        PeriodChoice period;
        period.Initialize(QDateTime::currentDateTime());
        QCOMPARE(selected(c, period.condition(c.dialect(), PeriodChoice::OpenPeriod::AnyStatus)),
                 (QList<int>{1, 2}));
        QCOMPARE(selected(c, period.condition(c.dialect(), PeriodChoice::OpenPeriod::WithoutParked)),
                 (QList<int>{1}));
    }

    // The range covers its days from 00:00:00 to the last millisecond, times of day in the fields aside.
    void aDateRangeHoldsItsWholeLastSecond_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QList<int>>("ids");
        // Receipts 2 to 4 lie on 4 March, 1 in the last millisecond of the day before and 5 at the
        // midnight after. Number 5 is in none of the lists, and a start after the end gives no
        // receipts instead of swapped dates.
        QTest::newRow("one day") << QDate(2026, 3, 4) << QDate(2026, 3, 4) << QList<int>{2, 3, 4};
        QTest::newRow("two days") << QDate(2026, 3, 3) << QDate(2026, 3, 4) << QList<int>{1, 2, 3, 4};
        QTest::newRow("start after end") << QDate(2026, 3, 5) << QDate(2026, 3, 4) << QList<int>{};
    }
    void aDateRangeHoldsItsWholeLastSecond()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QList<int>, ids);
        TestDatabase database;
        upgradeToProgramSchema(database);
        db::Connection& c = database.connection();
        const QDate day(2026, 3, 4);
        // The fourth moment, 23:59:59.500, is the critical one: a range ending at 23:59:59 sharp
        // would lose it, and one that included the next midnight would take in the fifth.
        const QList<QDateTime> times{QDateTime(day.addDays(-1), QTime(23, 59, 59, 999)),
                                     QDateTime(day, QTime(0, 0)), QDateTime(day, QTime(23, 59, 59)),
                                     QDateTime(day, QTime(23, 59, 59, 500)),
                                     QDateTime(day.addDays(1), QTime(0, 0))};
        for (int i = 0; i < times.size(); ++i)
            c.exec("INSERT INTO ORDRE (OR_ID, OR_STATUS, OR_TIDSPUNKT) VALUES (?, 0, ?)",
                   {i + 1, db::SqlDialect::dateTimeText(times.at(i))});
        PeriodChoice period;
        period.Initialize(QDateTime::currentDateTime());
        period.cbTidspunkt->setCurrentIndex(PeriodChoice::DateRange);
        // The date fields belong to this preset and have to appear once it is chosen, in contrast
        // to the other presets tested above.
        QVERIFY(period.pnlIntervall->isVisibleTo(&period));
        period.dtpFra->setDate(from);
        period.dtpTil->setDate(to);
        QCOMPARE(selected(c, period.condition(c.dialect(), PeriodChoice::OpenPeriod::AnyStatus)), ids);
    }
};

LUMORA_TEST_MAIN(TestDbPeriodChoice)
#include "tst_db_periodchoice.moc"
