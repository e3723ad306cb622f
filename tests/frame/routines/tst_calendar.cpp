/*
 * Checks the Easter, holiday, eve and ISO week functions against fixed tables and against rules
 * that must hold over long runs of dates. Table tests come in pairs: the _data method adds the
 * rows, and QtTest runs the test of the same name once per row, with QFETCH reading the values by
 * column name and type. Two tests loop over dates instead, comparing Easter with a second
 * algorithm and the holiday names with the holiday and eve answers. The tests share no state, so
 * their order doesn't matter.
 */
#include "frame/routines/Holidays.h"
#include "frame/routines/TimeParts.h"
#include "support/main/TestMain.h"

#include <QDateTime>
#include <QTest>

using namespace routines;

namespace {

// Easter by the epact method of the Gregorian reform, worked differently from the program's computus.
QDate easterByEpact(int year)
{
    // The year's place in the 19-year moon cycle, 1 to 19: 2024 gives 11.
    const int golden = year % 19 + 1;
    const int century = year / 100 + 1;
    // These divisions must drop the remainder: for 2024, century 21 gives 63 / 4 - 12 = 3 here and
    // 173 / 25 - 5 = 1 below.
    const int skippedLeapDays = 3 * century / 4 - 12;
    const int moonCorrection = (8 * century + 5) / 25 - 5;
    // A day counted from 1 March is a Sunday when sundayKey plus that day divides by 7: 2024 has
    // key 2517, and 2517 + 31 = 7 * 364.
    const int sundayKey = 5 * year / 4 - skippedLeapDays - 10;
    int epact = (11 * golden + 20 + moonCorrection - skippedLeapDays) % 30;
    // In C++ % keeps the sign of its left side, so a negative sum is lifted into 0 to 29.
    if (epact < 0)
        epact += 30;
    // Epact 24 must become 25: left alone it would give day 50 below, and the Sunday after could
    // then be 26 April, a day past the latest possible Easter.
    if ((epact == 25 && golden > 11) || epact == 24)
        ++epact;
    // The full moon, counted from 1 March and never before the 21st. In 2024 epact 19 gives 25; in
    // 2019 epact 24, raised to 25, gives 19, which moves on to 49, or 18 April.
    int day = 44 - epact;
    if (day < 21)
        day += 30;
    // Goes to the Sunday strictly after the full moon, 1 to 7 days on; a full moon on a Sunday
    // moves a whole week. For 2024: 25 + 7 - 2542 % 7 = 31 March. For 2019: 49 + 7 - 2559 % 7 =
    // 52, so 21 April.
    day = day + 7 - (sundayKey + day) % 7;
    return day > 31 ? QDate(year, 4, day - 31) : QDate(year, 3, day);
}

QDateTime at(int year, int month, int day, int hour = 12, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute));
}

} // namespace

class TestCalendar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void easterSundayOfKnownYears_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<QDate>("easter");
        QTest::newRow("earliest possible") << 1818 << QDate(1818, 3, 22);
        QTest::newRow("latest possible") << 1943 << QDate(1943, 4, 25);
        QTest::newRow("2000") << 2000 << QDate(2000, 4, 23);
        QTest::newRow("2008 early") << 2008 << QDate(2008, 3, 23);
        QTest::newRow("2019") << 2019 << QDate(2019, 4, 21);
        QTest::newRow("2024") << 2024 << QDate(2024, 3, 31);
        QTest::newRow("2025") << 2025 << QDate(2025, 4, 20);
        QTest::newRow("2026") << 2026 << QDate(2026, 4, 5);
        QTest::newRow("2038 late") << 2038 << QDate(2038, 4, 25);
        QTest::newRow("2285 earliest again") << 2285 << QDate(2285, 3, 22);
    }
    void easterSundayOfKnownYears()
    {
        QFETCH(int, year);
        QFETCH(QDate, easter);
        QCOMPARE(EasterSunday(year), easter);
    }

    void easterSundayAgreesWithTheEpactMethod()
    {
        // Starts with the first full year of the Gregorian calendar. The year is the failure
        // message, since a loop has no row name to show.
        for (int year = 1583; year <= 4099; ++year) {
            const QDate easter = EasterSunday(year);
            QVERIFY2(easter == easterByEpact(year), qPrintable(QString::number(year)));
            QCOMPARE(easter.dayOfWeek(), 7);
        }
    }

    void holidayNames_data()
    {
        QTest::addColumn<QDateTime>("moment");
        QTest::addColumn<QString>("name");
        QTest::newRow("1 May") << at(2024, 5, 1) << QStringLiteral("1. Mai");
        QTest::newRow("17 May") << at(2024, 5, 17, 23, 59) << QStringLiteral("17. Mai");
        // The rows at 0:00 and 23:59 show that a name holds for the whole day. The movable days
        // follow Easter, 31 March in 2024: Ascension Day is 39 days later, 9 May, and Whit Monday
        // 50 days later, 20 May.
        QTest::newRow("Maundy Thursday") << at(2024, 3, 28, 0, 0) << QStringLiteral("Skjærtorsdag");
        QTest::newRow("Good Friday") << at(2024, 3, 29) << QStringLiteral("Langfredag");
        QTest::newRow("Easter Saturday") << at(2024, 3, 30) << QStringLiteral("Påskeaften");
        QTest::newRow("Easter Sunday") << at(2024, 3, 31) << QStringLiteral("1. Påskedag");
        QTest::newRow("Easter Monday") << at(2024, 4, 1) << QStringLiteral("2. Påskedag");
        QTest::newRow("Ascension Day") << at(2024, 5, 9) << QStringLiteral("Kristi Himmelf.dag");
        QTest::newRow("Whit Saturday") << at(2024, 5, 18) << QStringLiteral("Pinseaften");
        QTest::newRow("Whit Sunday") << at(2024, 5, 19) << QStringLiteral("1. Pinsedag");
        QTest::newRow("Whit Monday") << at(2024, 5, 20) << QStringLiteral("2. Pinsedag");
        QTest::newRow("Christmas Eve") << at(2024, 12, 24) << QStringLiteral("Julaften");
        QTest::newRow("Christmas Day") << at(2024, 12, 25) << QStringLiteral("1. Juledag");
        QTest::newRow("Boxing Day") << at(2024, 12, 26) << QStringLiteral("2. Juledag");
        QTest::newRow("New Year's Eve") << at(2024, 12, 31) << QStringLiteral("1. Nyttårsaften");
        QTest::newRow("New Year's Day") << at(2025, 1, 1, 0, 0) << QStringLiteral("1. Nyttårsdag");
        QTest::newRow("Ascension Day 2025") << at(2025, 5, 29) << QStringLiteral("Kristi Himmelf.dag");
        QTest::newRow("Whit Monday 2025") << at(2025, 6, 9) << QStringLiteral("2. Pinsedag");
        QTest::newRow("ordinary day") << at(2024, 3, 27) << QString();
        QTest::newRow("day after Whit Monday") << at(2024, 5, 21) << QString();
    }
    void holidayNames()
    {
        QFETCH(QDateTime, moment);
        QFETCH(QString, name);
        QCOMPARE(GetHolidayName(moment), name);
        // An ordinary day must give a null string, not just an empty one; QString's == treats the
        // two as equal, so the comparison above can't tell them apart.
        QCOMPARE(GetHolidayName(moment).isNull(), name.isNull());
    }

    void holidaysAndEves_data()
    {
        QTest::addColumn<QDateTime>("moment");
        QTest::addColumn<bool>("holiday");
        QTest::addColumn<bool>("eve");
        QTest::newRow("1 May") << at(2024, 5, 1) << true << false;
        QTest::newRow("17 May") << at(2024, 5, 17) << true << false;
        QTest::newRow("Maundy Thursday") << at(2024, 3, 28) << true << false;
        QTest::newRow("Good Friday") << at(2024, 3, 29) << true << false;
        QTest::newRow("Easter Saturday morning") << at(2024, 3, 30, 0, 0) << false << true;
        QTest::newRow("Easter Saturday night") << at(2024, 3, 30, 23, 59) << false << true;
        // The two answers may overlap: at exactly 0:00 Easter Sunday is still an eve as well as a
        // holiday, and a minute later only a holiday.
        QTest::newRow("Easter Sunday at midnight") << at(2024, 3, 31, 0, 0) << true << true;
        QTest::newRow("Easter Sunday a minute on") << at(2024, 3, 31, 0, 1) << true << false;
        QTest::newRow("Easter Monday") << at(2024, 4, 1) << true << false;
        // Ascension Day counts as an eve and not as a holiday, though it has a name of its own.
        QTest::newRow("Ascension Day") << at(2024, 5, 9) << false << true;
        QTest::newRow("Whit Saturday") << at(2024, 5, 18) << false << true;
        QTest::newRow("Whit Sunday") << at(2024, 5, 19) << true << false;
        QTest::newRow("Whit Monday") << at(2024, 5, 20) << true << false;
        QTest::newRow("Christmas Eve") << at(2024, 12, 24) << false << true;
        QTest::newRow("Christmas Day") << at(2024, 12, 25) << true << false;
        QTest::newRow("Boxing Day") << at(2024, 12, 26) << true << false;
        QTest::newRow("New Year's Eve") << at(2024, 12, 31) << false << true;
        QTest::newRow("New Year's Day") << at(2025, 1, 1) << true << false;
        QTest::newRow("ordinary Wednesday") << at(2024, 3, 27) << false << false;
        QTest::newRow("ordinary Sunday") << at(2024, 3, 24) << false << false;
    }
    void holidaysAndEves()
    {
        QFETCH(QDateTime, moment);
        QFETCH(bool, holiday);
        QFETCH(bool, eve);
        QCOMPARE(IsHoliday(moment), holiday);
        QCOMPARE(IsEve(moment), eve);
    }

    // The named days are exactly the holidays and the eves, whichever list a day comes from.
    void namedDaysAreTheHolidaysAndEves()
    {
        for (QDate day(1990, 1, 1); day.year() <= 2060; day = day.addDays(1)) {
            const QDateTime noon(day, QTime(12, 0));
            // The != works as an exclusive or: 27 March 2024 has a null name and is neither
            // holiday nor eve, so true != false passes. Noon keeps clear of the overlap at
            // midnight.
            QVERIFY2(GetHolidayName(noon).isNull() != (IsHoliday(noon) || IsEve(noon)),
                     qPrintable(day.toString(Qt::ISODate)));
        }
    }

    void isoWeeks_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<int>("week");
        QTest::newRow("week 53 of 2020") << QDate(2020, 12, 31) << 53;
        // An ISO week belongs to the year that holds its Thursday. Friday 1 January 2021 has its
        // Thursday on 31 December 2020, hence week 53; Monday 29 December 2008 has it on 1 January
        // 2009, hence week 1.
        QTest::newRow("1 January 2021 in week 53") << QDate(2021, 1, 1) << 53;
        QTest::newRow("Sunday 3 January 2021") << QDate(2021, 1, 3) << 53;
        QTest::newRow("Monday 4 January 2021") << QDate(2021, 1, 4) << 1;
        QTest::newRow("29 December 2008 in week 1") << QDate(2008, 12, 29) << 1;
        QTest::newRow("Sunday 3 January 2010") << QDate(2010, 1, 3) << 53;
        QTest::newRow("30 December 2019 in week 1") << QDate(2019, 12, 30) << 1;
        QTest::newRow("1 January 2026 a Thursday") << QDate(2026, 1, 1) << 1;
        QTest::newRow("Sunday 28 December 2025") << QDate(2025, 12, 28) << 52;
        QTest::newRow("mid-year") << QDate(2024, 3, 5) << 10;
        QTest::newRow("31 December 2026") << QDate(2026, 12, 31) << 53;
    }
    void isoWeeks()
    {
        QFETCH(QDate, date);
        QFETCH(int, week);
        QCOMPARE(ISOweek(date), week);
        // The date and time overload must agree up to the last second of the day.
        QCOMPARE(ISOweek(QDateTime(date, QTime(23, 59, 59))), week);
    }
};

LUMORA_GUILESS_TEST_MAIN(TestCalendar)
#include "tst_calendar.moc"
