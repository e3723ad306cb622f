/*
 * Tests the rules that turn a time stamp into hours per time code: the break to deduct, the part
 * of an interval inside a rule's hours, the overlap of two intervals, durations stored as dates,
 * and finally TimeSplit::split, which gives the hours for a whole stamp. The tables hold times as
 * text; ruleAt turns them into QDateTime, and hoursText writes the resulting map as one line, so a
 * failure shows all codes at once. Weekdays matter in the split tests, so a changed date can
 * change the expected codes.
 */
#include "frame/routines/PauseTime.h"
#include "frame/routines/TimeParts.h"
#include "frame/routines/TimeSplit.h"
#include "support/main/TestMain.h"

#include <QDateTime>
#include <QMap>
#include <QSet>
#include <QStringList>
#include <QTest>

using namespace routines;
using namespace std::chrono_literals;

namespace {

// Text that does not fit the format, the empty text included, gives an invalid QDateTime. The open
// stamp row relies on this to pass a missing end time.
QDateTime ruleAt(const QString& text)
{
    return QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm"));
}

// "0=9:00 5=1:30": hours and minutes per time code.
QString hoursText(const QMap<int, Duration>& hours)
{
    // QMap iterates in key order, so the codes come out ascending and the expected texts must list
    // them that way.
    QStringList parts;
    for (auto it = hours.cbegin(); it != hours.cend(); ++it) {
        const qint64 minutes = std::chrono::duration_cast<std::chrono::minutes>(it.value()).count();
        const qint64 seconds = std::chrono::duration_cast<std::chrono::seconds>(it.value()).count() % 60;
        QString part = QStringLiteral("%1=%2:%3")
                           .arg(it.key())
                           .arg(minutes / 60)
                           .arg(minutes % 60, 2, 10, QLatin1Char('0'));
        // Seconds are written only when there are some, so the usual texts stay short while a
        // result that is off by seconds still fails the comparison.
        if (seconds != 0)
            part += QStringLiteral(":%1").arg(seconds, 2, 10, QLatin1Char('0'));
        parts.append(part);
    }
    return parts.join(QLatin1Char(' '));
}

// With all these codes allowed, a code missing from a result was left out by the time rules and
// not by the profile's selection.
const QSet<int> EveryCode = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};

} // namespace

class TestTimeRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pauseTime_data()
    {
        QTest::addColumn<int>("choice");
        QTest::addColumn<QString>("stampIn");
        QTest::addColumn<QString>("stampOut");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<int>("minutes");
        // One minute short of five hours, so no break is taken; the next row reaches five hours
        // exactly and gets the full 30 minutes.
        QTest::newRow("4 h 59 min across the window: no break") << 1 << "2026-03-02 08:00"
                                                                << "2026-03-02 12:59"
                                                                << "2026-03-02 08:00"
                                                                << "2026-03-02 12:59" << 0;
        QTest::newRow("5 h: 30 min") << 1 << "2026-03-02 08:00"
                                     << "2026-03-02 13:00"
                                     << "2026-03-02 08:00"
                                     << "2026-03-02 13:00" << 30;
        // The break is the overlap of interval and window, so an interval that ends 20 minutes
        // into the window loses only those 20.
        QTest::newRow("overlap shorter than 30 min") << 2 << "2026-03-02 08:00"
                                                     << "2026-03-02 13:20"
                                                     << "2026-03-02 08:00"
                                                     << "2026-03-02 13:20" << 20;
        QTest::newRow("window outside the interval") << 4 << "2026-03-02 08:00"
                                                     << "2026-03-02 17:00"
                                                     << "2026-03-02 08:00"
                                                     << "2026-03-02 17:00" << 0;
        // The interval from 13:00 to 16:00 shares no more than an end point with the window, and a
        // shared end point has no length.
        QTest::newRow("interval only touches the window") << 3 << "2026-03-02 08:00"
                                                          << "2026-03-02 19:00"
                                                          << "2026-03-02 13:00"
                                                          << "2026-03-02 16:00" << 0;
        QTest::newRow("no deduction") << 0 << "2026-03-02 08:00"
                                      << "2026-03-02 17:00"
                                      << "2026-03-02 08:00"
                                      << "2026-03-02 17:00" << 0;
        QTest::newRow("unknown choice") << 5 << "2026-03-02 08:00"
                                        << "2026-03-02 17:00"
                                        << "2026-03-02 08:00"
                                        << "2026-03-02 17:00" << 0;
        // Choice 1 took its break between 08:00 and 13:00 above, and this night has none of those
        // hours. It still gets 30 minutes, because the window begins on the date of the start and
        // ends on the date of the end.
        QTest::newRow("window placed from the start's to the end's date") << 1 << "2026-03-02 20:00"
                                                                          << "2026-03-03 06:00"
                                                                          << "2026-03-02 20:00"
                                                                          << "2026-03-03 06:00" << 30;
        // The interval is nine hours long, but without a stamp out there is no deduction.
        QTest::newRow("open stamp") << 1 << "2026-03-02 08:00"
                                    << ""
                                    << "2026-03-02 08:00"
                                    << "2026-03-02 17:00" << 0;
    }
    void pauseTime()
    {
        QFETCH(int, choice);
        QFETCH(QString, stampIn);
        QFETCH(QString, stampOut);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(int, minutes);
        // A plain number given to Duration counts milliseconds, hence minutes * 60 * 1000.
        QCOMPARE(GetPauseTime(choice, ruleAt(from), ruleAt(to), ruleAt(stampIn), ruleAt(stampOut)),
                 Duration(minutes * 60 * 1000));
    }

    void ruleTimeIsThePartInsideTheRuleOnTheFirstDay_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<int>("minutes");
        QTest::newRow("inside") << "2026-03-02 16:00"
                                << "2026-03-02 22:00" << 180;
        // The rule used below runs from 18:00 to 21:00, so only 19:30 to 21:00 counts, which is 90
        // minutes.
        QTest::newRow("partly") << "2026-03-02 19:30"
                                << "2026-03-02 22:00" << 90;
        QTest::newRow("before") << "2026-03-02 08:00"
                                << "2026-03-02 17:00" << 0;
        QTest::newRow("ends ruleAt the start") << "2026-03-02 08:00"
                                               << "2026-03-02 18:00" << 0;
        // The second day has two hours inside the rule, 18:00 to 20:00, but the rule is laid on
        // the date of the start only.
        QTest::newRow("next day not counted") << "2026-03-02 22:00"
                                              << "2026-03-03 20:00" << 0;
    }
    void ruleTimeIsThePartInsideTheRuleOnTheFirstDay()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(int, minutes);
        QCOMPARE(TimeRegelTid(ruleAt(from), ruleAt(to), QTime(18, 0), QTime(21, 0)),
                 Duration(minutes * 60 * 1000));
    }

    void timeTouchComparesTimesOfDayOnlyWhenAsked()
    {
        const QDateTime monday = ruleAt("2026-03-02 08:00");
        const QDateTime mondayNoon = ruleAt("2026-03-02 12:00");
        const QDateTime tuesday = ruleAt("2026-03-03 10:00");
        const QDateTime tuesdayAfternoon = ruleAt("2026-03-03 14:00");
        // As real moments the two intervals lie on different days and do not meet. By time of day,
        // 08:00 to 12:00 and 10:00 to 14:00 share 10:00 to 12:00, hence the two hours in the next
        // check.
        QCOMPARE(TimeTouch(monday, mondayNoon, tuesday, tuesdayAfternoon, false), Duration(0));
        QCOMPARE(TimeTouch(monday, mondayNoon, tuesday, tuesdayAfternoon, true), Duration(2h));
    }

    void dateAndTimeParts()
    {
        const QDateTime moment(QDate(2026, 3, 2), QTime(18, 30, 15, 250));
        QCOMPARE(DatePart(moment), QDateTime(QDate(2026, 3, 2), QTime(0, 0)));
        QCOMPARE(TimePart(moment), Duration(18h + 30min + 15s + 250ms));
    }

    void storedDurationCountsFromTheFirstOfJanuary1900()
    {
        QCOMPARE(StoredDuration(7h + 30min), QDateTime(QDate(1900, 1, 1), QTime(7, 30)));
        // Whole days move the date: 26 hours is one day past 1 January and 2 hours, so reading
        // only the time of day would lose 24 hours.
        QCOMPARE(StoredDuration(26h), QDateTime(QDate(1900, 1, 2), QTime(2, 0)));
        // The round trip has to hold for zero, for lengths beyond a day and down to a single
        // millisecond.
        for (const Duration length :
             {Duration(0), Duration(90s), Duration(7h + 7min + 30s), Duration(49h + 1ms)})
            QCOMPARE(DurationOf(StoredDuration(length)), length);
    }

    void hoursPerTimeCode_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::addColumn<int>("manualCode"); // -1: none
        QTest::addColumn<int>("breakChoice");
        QTest::addColumn<int>("profile");
        QTest::addColumn<QString>("hours");
        // Code 0 carries the span from in to out. Break choice 1 takes nothing from it, so 08:00
        // to 17:00 stays 9:00.
        QTest::newRow("Monday day shift") << "2026-03-02 08:00"
                                          << "2026-03-02 17:00" << -1 << 1 << 1 << "0=9:00";
        // Of the six hours, the one after 21:00 goes to code 5 and leaves 5:00 in the span. Code 1
        // is counted beside the span: 18:00 to 21:00 less the half-hour break of choice 4 gives
        // 2:30.
        QTest::newRow("Monday evening with evening opening")
            << "2026-03-02 16:00"
            << "2026-03-02 22:00" << -1 << 4 << 1 << "0=5:00 1=2:30 5=1:00";
        // The ten minutes after 21:00 become code 2 instead of code 5. They are not taken out of
        // the span, which keeps its full 5:10.
        QTest::newRow("Monday ending by 21:15 gets code 2")
            << "2026-03-02 16:00"
            << "2026-03-02 21:10" << -1 << 0 << 1 << "0=5:10 1=3:00 2=0:10";
        // Code 5 runs on past midnight, 21:00 to 01:00, and its 4:00 come off the seven-hour span.
        // Code 1 has the three hours before 21:00.
        QTest::newRow("Friday into Saturday night")
            << "2026-03-06 18:00"
            << "2026-03-07 01:00" << -1 << 0 << 1 << "0=3:00 1=3:00 5=4:00";
        // Codes 2 and 3 are counted beside the span, so code 0 keeps all eight hours.
        QTest::newRow("Saturday afternoon and evening")
            << "2026-03-07 10:00"
            << "2026-03-07 18:00" << -1 << 2 << 1 << "0=8:00 2=2:30 3=2:00";
        // The break shortens code 5 from 10:00 to 9:30. Code 0 is the span less code 5, so the
        // half hour of the break is what remains there.
        QTest::newRow("Sunday: code 5 less the break, nothing else")
            << "2026-03-08 10:00"
            << "2026-03-08 20:00" << -1 << 1 << 1 << "0=0:30 5=9:30";
        // The same hours on an ordinary Monday give codes 1 and 5 as well, as the evening row
        // above shows.
        QTest::newRow("17 May on a weekday: only the span") << "2027-05-17 16:00"
                                                            << "2027-05-17 22:00" << -1 << 1 << 1 << "0=6:00";
        // Code 4 behaves as code 5 does on a Sunday: six hours less the break is 5:30, and 0:30
        // stays in code 0.
        QTest::newRow("Christmas Eve on a Thursday: code 4")
            << "2026-12-24 09:00"
            << "2026-12-24 15:00" << -1 << 1 << 1 << "0=0:30 4=5:30";
        // Four hours are too short for a break, so code 4 takes the whole span. Nothing is left
        // for code 0, and a code without hours gets no entry.
        QTest::newRow("short Christmas Eve: no break") << "2026-12-24 09:00"
                                                       << "2026-12-24 13:00" << -1 << 1 << 1 << "4=4:00";
        // The chosen code 9 takes the place of code 0, and although the date is a Sunday no code 5
        // is added.
        QTest::newRow("holiday absence code: span only") << "2026-03-08 10:00"
                                                         << "2026-03-08 18:00" << 9 << 1 << 1 << "9=8:00";
        QTest::newRow("hand-chosen standard code keeps the supplements")
            << "2026-03-02 16:00"
            << "2026-03-02 21:00" << 0 << 0 << 1 << "0=5:00 1=3:00";
        // The same stamp as in the code 2 row with each figure times 1.5: 5:10 becomes 7:45, 3:00
        // becomes 4:30 and 0:10 becomes 0:15.
        QTest::newRow("profile 3: every hour counts 1.5")
            << "2026-03-02 16:00"
            << "2026-03-02 21:10" << -1 << 0 << 3 << "0=7:45 1=4:30 2=0:15";
        QTest::newRow("zero length") << "2026-03-02 08:00"
                                     << "2026-03-02 08:00" << -1 << 1 << 1 << "";
    }
    void hoursPerTimeCode()
    {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QFETCH(int, manualCode);
        QFETCH(int, breakChoice);
        QFETCH(int, profile);
        QFETCH(QString, hours);
        TimerRow stamp;
        stamp.TI_TIDINN = ruleAt(in);
        stamp.TI_TIDUT = ruleAt(out);
        stamp.TI_TREKKPAUSE = breakChoice;
        // Code 0 is a real choice, so only a negative number leaves the field unset.
        if (manualCode >= 0)
            stamp.TI_MANUELL_TK_ID = manualCode;
        QCOMPARE(hoursText(TimeSplit::split(stamp, profile, EveryCode)), hours);
    }

    void correctedTimesCountFirst()
    {
        TimerRow stamp;
        stamp.TI_TIDINN = ruleAt("2026-03-02 08:00");
        stamp.TI_TIDUT = ruleAt("2026-03-02 12:00");
        // The stamped times would give 4:00 and the corrected ones give 8:00, so the result tells
        // which pair was used.
        stamp.TI_KORRIGERTTIDINN = ruleAt("2026-03-02 09:00");
        stamp.TI_KORRIGERTTIDUT = ruleAt("2026-03-02 17:00");
        QCOMPARE(hoursText(TimeSplit::split(stamp, 1, EveryCode)), QStringLiteral("0=8:00"));
    }

    void openStampHasNoHours()
    {
        TimerRow stamp;
        // TI_TIDUT is left unset, and split then returns an empty map instead of counting up to
        // some other moment.
        stamp.TI_TIDINN = ruleAt("2026-03-02 08:00");
        QVERIFY(TimeSplit::split(stamp, 1, EveryCode).isEmpty());
    }

    // A code the time profile does not apply gets no row, and then takes nothing from the span either.
    void codesOutsideTheProfileGetNoRow()
    {
        // With code 5 allowed this Sunday would move hours out of code 0; without it the full six
        // hours stay there.
        TimerRow sunday;
        sunday.TI_TIDINN = ruleAt("2026-03-08 10:00");
        sunday.TI_TIDUT = ruleAt("2026-03-08 16:00");
        QCOMPARE(hoursText(TimeSplit::split(sunday, 2, {0, 1, 2, 3, 4})), QStringLiteral("0=6:00"));

        // Code 1 is not in the set, so its evening hours are dropped, while code 5 still takes its
        // hour from the six-hour span.
        TimerRow evening;
        evening.TI_TIDINN = ruleAt("2026-03-02 16:00");
        evening.TI_TIDUT = ruleAt("2026-03-02 22:00");
        evening.TI_TREKKPAUSE = 0;
        QCOMPARE(hoursText(TimeSplit::split(evening, 2, {0, 5})), QStringLiteral("0=5:00 5=1:00"));
    }
};

LUMORA_GUILESS_TEST_MAIN(TestTimeRules)
#include "tst_timerules.moc"
