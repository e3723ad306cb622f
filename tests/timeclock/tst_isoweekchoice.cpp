/*
 * Checks the year and week lists against a given day, and the conversion of a year and week back
 * to a date. The dates cluster around New Year, where the ISO week year and the calendar year
 * differ. Today is passed in as an argument, so the results do not depend on the day the tests
 * run.
 */
#include "support/main/TestMain.h"
#include "timeclock/IsoWeekChoice.h"

#include <QTest>

// The years and weeks the approval screen offers and the Sunday that ends a chosen week.
class TestIsoWeekChoice : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theChoicesEndAtTheCurrentWeek_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("currentYear");
        QTest::addColumn<int>("lastWeek");
        // 30 December 2024 is the Monday of ISO week 1 of 2025, so 2025 is already the current
        // year and offers that one week.
        QTest::newRow("week 1 begun in December") << QDate(2024, 12, 30) << 2025 << 2025 << 1;
        QTest::newRow("the year before it") << QDate(2024, 12, 30) << 2024 << 2025 << 52;
        QTest::newRow("the last day before week 1") << QDate(2024, 12, 29) << 2024 << 2024 << 52;
        QTest::newRow("mid-year") << QDate(2026, 3, 5) << 2026 << 2026 << 10;
        QTest::newRow("a year of 53 weeks") << QDate(2026, 3, 5) << 2020 << 2026 << 53;
        // 2 January 2021 lies in week 53 of 2020, yet the current year is 2021. The running week
        // does not belong to 2021, so its list is not cut short and holds all 52 weeks.
        QTest::newRow("January in the last week of before") << QDate(2021, 1, 2) << 2021 << 2021 << 52;
    }
    void theChoicesEndAtTheCurrentWeek()
    {
        QFETCH(QDate, today);
        QFETCH(int, year);
        QFETCH(int, currentYear);
        QFETCH(int, lastWeek);
        QCOMPARE(IsoWeekChoice::CurrentYear(today), currentYear);
        QCOMPARE(IsoWeekChoice::Years(today), QList<int>({currentYear - 2, currentYear - 1, currentYear}));
        // The list ends at the current week for the current year and at the year's own last week
        // for an earlier one.
        const QList<int> weeks = IsoWeekChoice::Weeks(year, today);
        QCOMPARE(weeks.first(), 1);
        QCOMPARE(weeks.last(), lastWeek);
    }

    void theSundayOfAWeek_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("week");
        QTest::addColumn<QDate>("sunday");
        QTest::newRow("week 1 starting in December") << 2025 << 1 << QDate(2025, 1, 5);
        QTest::newRow("week 53 of 2020") << 2020 << 53 << QDate(2021, 1, 3);
        QTest::newRow("week 10 of 2026") << 2026 << 10 << QDate(2026, 3, 8);
        QTest::newRow("week 52 of 2026") << 2026 << 52 << QDate(2026, 12, 27);
    }
    void theSundayOfAWeek()
    {
        QFETCH(int, year);
        QFETCH(int, week);
        QFETCH(QDate, sunday);
        QCOMPARE(IsoWeekChoice::Sunday(year, week), sunday);
    }
};

LUMORA_TEST_MAIN(TestIsoWeekChoice)
#include "tst_isoweekchoice.moc"
