/*
 * Checks the cash rounding, the clock and duration helpers and the choice of a break window for a
 * work period. Most slots are tables of inputs and expected results, with moments built on one
 * fixed date and amounts read from text. The Norwegian default locale is set once before the first
 * test and is shared state: the decimal sign in the hour texts depends on it, so a test that
 * changes it must put it back. Error cases compare the exact message, and the break tests replace
 * the user's dialog with a scripted one that also records what it was asked.
 */
#include "frame/Exception.h"
#include "frame/Functions.h"
#include "support/main/TestMain.h"

#include <QDateTime>
#include <QLocale>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// Turns an expected exception into its message so that it fits in a QCOMPARE. Naming E narrows the
// check to that type and those derived from it; an exception of another type passes through and
// fails the test. When nothing is thrown, the placeholder text makes the comparison fail readably.
template <typename E = Exception, typename F> QString roundingThrownMessage(F&& call)
{
    try {
        call();
    } catch (const E& e) {
        return e.message();
    }
    return QStringLiteral("<no exception>");
}

// Amounts in the tables use a decimal point, so they are read with the C locale; the default
// locale set for the tests is Norwegian.
Money amount(const QString& text)
{
    return Money::parse(text, QLocale::c());
}

// The shared default date puts moments on the same day unless a row names another one. A clock-out
// at 2:00 therefore lies before a clock-in at 18:00.
QDateTime at(int hour, int minute, int second = 0, const QDate& date = QDate(2024, 3, 5))
{
    return QDateTime(date, QTime(hour, minute, second));
}

// Plays the break window: expects one question at most and answers it from the script.
class ScriptedBreakWindowChooser final : public Functions::BreakWindowChooser
{
public:
    // The default -2 is neither the -1 of a cancelled dialog nor one of the window numbers in
    // these tests. It serves the tests that expect no usable answer to be needed.
    explicit ScriptedBreakWindowChooser(int answer = -2)
        : answer_(answer)
    {}

    int chooseBreakWindow(const QString& text, int preselectedWindow) override
    {
        // The count rises with each question while the text and preselection are overwritten, so
        // the recorded values belong to the last question. Check the count too when it matters
        // that there was just one.
        ++calls;
        shownText = text;
        preselected = preselectedWindow;
        return answer_;
    }

    int calls = 0;
    QString shownText;
    // Starts at -1 because 0 is a real suggestion, meaning no deduction.
    int preselected = -1;

private:
    int answer_;
};

} // namespace

class TestRounding : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this before the first test function, so the locale is in place for all of them.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::NorwegianBokmal, QLocale::Norway)); }

    // The functions return what must be added to reach the rounded amount, not the amount itself:
    // 12.32 goes to 12.30, so the result is -0.02. Steps are in hundredths, and ties go away from
    // zero on both sides, so 12.375 gives 0.025 and -12.375 gives -0.025.
    void cashRounding_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("difference");
        QTest::newRow("0.05 down") << 5 << "12.32"
                                   << "-0.02";
        QTest::newRow("0.05 half goes up") << 5 << "12.375"
                                           << "0.025";
        QTest::newRow("0.05 negative") << 5 << "-12.32"
                                       << "0.02";
        QTest::newRow("0.05 negative half away from zero") << 5 << "-12.375"
                                                           << "-0.025";
        // The fourth decimal has to count: 12.3749 is just below the middle of 12.35 and 12.40 and
        // goes down by 0.0249. Cutting or rounding to three decimals first could move such values
        // onto or across the tie.
        QTest::newRow("0.05 just below half") << 5 << "12.3749"
                                              << "-0.0249";
        // 16.025 is 320.5 steps of 0.05. Rounding half to even would pick 320 and give 16.00, so
        // this row tells the two rules apart. Neither 16.025 nor 8.075 has an exact binary form,
        // which makes them good probes for arithmetic done in floating point.
        QTest::newRow("0.05 16.025 to 16.05") << 5 << "16.025"
                                              << "0.025";
        QTest::newRow("0.05 8.075 to 8.10") << 5 << "8.075"
                                            << "0.025";
        QTest::newRow("0.05 already round") << 5 << "12.30"
                                            << "0";
        QTest::newRow("0.05 zero") << 5 << "0"
                                   << "0";
        QTest::newRow("0.50 down") << 50 << "10.24"
                                   << "-0.24";
        // 10.25 is 20.5 steps of 0.50, and 10.50 further down is 10.5 steps of 1.00. Both would
        // fall to the even step below under half-to-even rounding, but must go up here.
        QTest::newRow("0.50 half goes up") << 50 << "10.25"
                                           << "0.25";
        QTest::newRow("0.50 three quarters") << 50 << "10.75"
                                             << "0.25";
        QTest::newRow("0.50 negative half") << 50 << "-10.25"
                                            << "-0.25";
        QTest::newRow("0.50 just below half") << 50 << "10.249"
                                              << "-0.249";
        QTest::newRow("1.00 half") << 100 << "10.50"
                                   << "0.5";
        QTest::newRow("1.00 negative half") << 100 << "-10.50"
                                            << "-0.5";
        QTest::newRow("1.00 down") << 100 << "10.4999"
                                   << "-0.4999";
        QTest::newRow("1.00 negative up") << 100 << "-10.51"
                                          << "-0.49";
    }
    void cashRounding()
    {
        QFETCH(int, step);
        QFETCH(QString, value);
        QFETCH(QString, difference);
        const auto round = step == 5 ? Functions::RoundingDiff005
                                     : (step == 50 ? Functions::RoundingDiff050 : Functions::RoundingDiff100);
        QCOMPARE(round(amount(value)).toPlainString(), difference);
    }

    // Rule 1 rounds up, -1 down and 0 to the nearest step; a moment already on a step stays put.
    // Rounding works on the whole moment, not just the clock, so 23:55 rounded up lands on the
    // next date.
    void roundTime_data()
    {
        QTest::addColumn<int>("stepSeconds");
        QTest::addColumn<int>("rule");
        QTest::addColumn<QDateTime>("time");
        QTest::addColumn<QDateTime>("rounded");
        QTest::newRow("up to the quarter") << 900 << 1 << at(8, 7) << at(8, 15);
        QTest::newRow("up stays on a quarter") << 900 << 1 << at(8, 15) << at(8, 15);
        QTest::newRow("down to the quarter") << 900 << -1 << at(16, 52) << at(16, 45);
        QTest::newRow("nearest") << 900 << 0 << at(8, 8) << at(8, 15);
        // Ties go to the even step, unlike the cash rounding. 8:07:30 is 32.5 quarters of an hour
        // and falls to 32, which is 8:00; 8:22:30 is 33.5 and rises to 34, which is 8:30.
        QTest::newRow("half to even, down") << 900 << 0 << at(8, 7, 30) << at(8, 0);
        QTest::newRow("half to even, up") << 900 << 0 << at(8, 22, 30) << at(8, 30);
        QTest::newRow("up past midnight") << 900 << 1 << at(23, 55) << at(0, 0, 0, QDate(2024, 3, 6));
        // Seven seconds don't divide a day, so the starting point of the count shows. Counting
        // from midnight would give 00:00:00. The expected value matches a count from 30 December
        // 1899: the 45356 days up to this date leave 4 seconds over when divided by 7, and with
        // the 2 seconds past midnight that makes 6 to go back.
        QTest::newRow("odd step counts from the epoch")
            << 7 << -1 << at(0, 0, 2) << at(23, 59, 56, QDate(2024, 3, 4));
    }
    void roundTime()
    {
        QFETCH(int, stepSeconds);
        QFETCH(int, rule);
        QFETCH(QDateTime, time);
        QFETCH(QDateTime, rounded);
        QCOMPARE(Functions::RoundTime(stepSeconds, rule, time), rounded);
    }

    // Each call has one bad argument and one good one, so its message can come from one check
    // alone. A step of 0 has no multiples to round to.
    void roundTimeRefusesOtherRulesAndSteps()
    {
        QCOMPARE(roundingThrownMessage([] { Functions::RoundTime(900, 2, at(8, 0)); }),
                 QStringLiteral("RoundRule i funksjonen RoundTime må være mellom -1 og 1"));
        QCOMPARE(roundingThrownMessage([] { Functions::RoundTime(0, 1, at(8, 0)); }),
                 QStringLiteral("Step i funksjonen RoundTime må være større enn 0"));
    }

    // Accepts four digits with an optional colon in the middle, up to and including 2400, and
    // looks no further than the minutes. The point in "08.30" is refused as a separator. "+830"
    // matters because a plain integer conversion would take the sign as part of the number.
    void isValidTimeText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("0830") << "0830" << true;
        QTest::newRow("08:30") << "08:30" << true;
        QTest::newRow("2400") << "2400" << true;
        QTest::newRow("0000") << "0000" << true;
        QTest::newRow("2359") << "2359" << true;
        QTest::newRow("further characters ignored") << "08:30:15" << true;
        QTest::newRow("0860") << "0860" << false;
        QTest::newRow("2500") << "2500" << false;
        QTest::newRow("830") << "830" << false;
        QTest::newRow("08.30") << "08.30" << false;
        QTest::newRow("ab12") << "ab12" << false;
        QTest::newRow("08:3") << "08:3" << false;
        QTest::newRow("sign") << "+830" << false;
        QTest::newRow("empty") << QString() << false;
    }
    void isValidTimeText()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(Functions::IsValidTimeText(text), valid);
    }

    void textToTime()
    {
        QCOMPARE(Functions::TextToTime(QStringLiteral("08:30")), QTime(8, 30));
        QCOMPARE(Functions::TextToTime(QStringLiteral("0830")), QTime(8, 30));
        QCOMPARE(Functions::TextToTime(QStringLiteral("2359")), QTime(23, 59));
    }

    // The two texts fail at different stages. 0860 is turned down by the validity check, while
    // 2400 counts as valid text but has no clock time to convert to, so it ends in a conversion
    // error. A caller can't take a positive IsValidTimeText as proof that TextToTime will succeed.
    void textToTimeRefusesInvalidTexts()
    {
        QCOMPARE(roundingThrownMessage([] { Functions::TextToTime(QStringLiteral("0860")); }),
                 QStringLiteral("0860 er ikke en gyldig streng for konvertering til tid"));
        QCOMPARE(roundingThrownMessage<EConvertError>([] { Functions::TextToTime(QStringLiteral("2400")); }),
                 QStringLiteral("Invalid argument to time encode"));
    }

    void isQuarterHour_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("quarter");
        QTest::newRow("0815") << "0815" << true;
        QTest::newRow("0800") << "0800" << true;
        QTest::newRow("08:45") << "08:45" << true;
        QTest::newRow("0810") << "0810" << false;
        QTest::newRow("1659") << "1659" << false;
    }
    void isQuarterHour()
    {
        QFETCH(QString, text);
        QFETCH(bool, quarter);
        QCOMPARE(Functions::IsQuarterHour(text), quarter);
    }

    // The minutes are converted to a number before they are judged, so non-digits raise an error
    // instead of giving false. The quoted '4x' shows that the colon is skipped when the minutes
    // are cut out.
    void isQuarterHourOfNonDigitsRaisesConversionError()
    {
        QCOMPARE(
            roundingThrownMessage<EConvertError>([] { Functions::IsQuarterHour(QStringLiteral("08:4x")); }),
            QStringLiteral("'4x' is not a valid integer value"));
    }

    // Days stand first, and the hour and minute parts each bring their own leading blank, which is
    // why a text without days begins with one. Parts that are zero are left out. Seconds are
    // dropped, not rounded: 2:05:59 is still 5 minutes. The order of the two moments doesn't
    // matter.
    void durationText_data()
    {
        QTest::addColumn<QDateTime>("from");
        QTest::addColumn<QDateTime>("to");
        QTest::addColumn<QString>("text");
        QTest::newRow("day and hours") << at(8, 0) << at(10, 0, 0, QDate(2024, 3, 6)) << "1 dager 2 timer";
        QTest::newRow("hours alone begin with a blank") << at(8, 0) << at(10, 0) << " 2 timer";
        QTest::newRow("hours and minutes") << at(8, 0) << at(10, 5, 59) << " 2 timer 5 minutter";
        QTest::newRow("minutes") << at(8, 0) << at(8, 3) << " 3 minutter";
        QTest::newRow("whole day") << at(8, 0) << at(8, 0, 0, QDate(2024, 3, 7)) << "2 dager";
        QTest::newRow("under a minute") << at(8, 0) << at(8, 0, 59) << "Mindre enn 1 minutt";
        QTest::newRow("either order") << at(10, 5) << at(8, 0) << " 2 timer 5 minutter";
    }
    void durationText()
    {
        QFETCH(QDateTime, from);
        QFETCH(QDateTime, to);
        QFETCH(QString, text);
        QCOMPARE(Functions::DurationText(from, to), text);
    }

    // The emptyForZero flag has effect at zero alone; the 1.33 h row sets it and still gets a
    // text. Clock form rounds to the nearest minute: 4,788,000 ms is 79.8 minutes and shows as
    // 01:20, while 3,564,000 ms is 59.4 and shows as 00:59. Hours don't wrap at 24, so long totals
    // such as 125:30 stay readable.
    void hoursText_data()
    {
        QTest::addColumn<bool>("emptyForZero");
        QTest::addColumn<bool>("decimal");
        QTest::addColumn<qint64>("msecs");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero, empty") << true << false << qint64(0) << "";
        QTest::newRow("zero, decimal") << false << true << qint64(0) << "0,00";
        QTest::newRow("zero, clock") << false << false << qint64(0) << "00:00";
        QTest::newRow("1.33 h, decimal") << false << true << qint64(4'788'000) << "1,33";
        QTest::newRow("1.33 h, clock") << true << false << qint64(4'788'000) << "01:20";
        QTest::newRow("7.5 h, clock") << false << false << qint64(27'000'000) << "07:30";
        QTest::newRow("7.5 h, decimal") << false << true << qint64(27'000'000) << "7,50";
        QTest::newRow("125.5 h, clock") << false << false << qint64(451'800'000) << "125:30";
        // Ties in the decimal form go to the even hundredth. 18,000 ms is 0.005 hours and becomes
        // 0,00, while 54,000 ms is 0.015 hours and becomes 0,02.
        QTest::newRow("half hundredth to even, down") << false << true << qint64(18'000) << "0,00";
        QTest::newRow("half hundredth to even, up") << false << true << qint64(54'000) << "0,02";
        QTest::newRow("0.99 h, clock") << false << false << qint64(3'564'000) << "00:59";
        QTest::newRow("negative, clock") << false << false << qint64(-4'788'000) << "-01:20";
        QTest::newRow("negative, decimal") << false << true << qint64(-4'788'000) << "-1,33";
    }
    void hoursText()
    {
        QFETCH(bool, emptyForZero);
        QFETCH(bool, decimal);
        QFETCH(qint64, msecs);
        QFETCH(QString, text);
        QCOMPARE(Functions::HoursText(emptyForZero, decimal, std::chrono::milliseconds(msecs)), text);
    }

    void hoursTextUsesTheUsersDecimalSeparator()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        const QString text = Functions::HoursText(false, true, 27'000'000ms);
        // The locale is restored before the comparison because a failing QCOMPARE returns at once
        // and would leave the American locale in force for the tests that follow.
        QLocale::setDefault(QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
        QCOMPARE(text, QStringLiteral("7.50"));
    }

    // The overlap runs from the later start to the earlier end: 8-12 with 11-14 shares 11 to 12,
    // or 60 minutes. Intervals that merely touch or lie apart give 0, not a negative length.
    void intervalOverlap_data()
    {
        QTest::addColumn<bool>("timesOnly");
        QTest::addColumn<QDateTime>("start1");
        QTest::addColumn<QDateTime>("end1");
        QTest::addColumn<QDateTime>("start2");
        QTest::addColumn<QDateTime>("end2");
        QTest::addColumn<int>("minutes");
        QTest::newRow("second starts inside")
            << false << at(8, 0) << at(12, 0) << at(11, 0) << at(14, 0) << 60;
        QTest::newRow("second ends inside") << false << at(8, 0) << at(12, 0) << at(7, 0) << at(9, 30) << 90;
        QTest::newRow("first inside second") << false << at(9, 0) << at(10, 0) << at(8, 0) << at(12, 0) << 60;
        QTest::newRow("second inside first") << false << at(8, 0) << at(12, 0) << at(9, 0) << at(9, 15) << 15;
        QTest::newRow("touching") << false << at(8, 0) << at(12, 0) << at(12, 0) << at(13, 0) << 0;
        QTest::newRow("apart") << false << at(8, 0) << at(9, 0) << at(10, 0) << at(11, 0) << 0;
        const QDate otherDay(2020, 1, 1);
        // The same clock times on different dates overlap by an hour when only times count, and
        // not at all when the dates take part.
        QTest::newRow("other day, times only")
            << true << at(8, 0) << at(12, 0) << at(11, 0, 0, otherDay) << at(14, 0, 0, otherDay) << 60;
        QTest::newRow("other day, whole moments")
            << false << at(8, 0) << at(12, 0) << at(11, 0, 0, otherDay) << at(14, 0, 0, otherDay) << 0;
    }
    void intervalOverlap()
    {
        QFETCH(bool, timesOnly);
        QFETCH(QDateTime, start1);
        QFETCH(QDateTime, end1);
        QFETCH(QDateTime, start2);
        QFETCH(QDateTime, end2);
        QFETCH(int, minutes);
        QCOMPARE(Functions::IntervalOverlap(timesOnly, start1, end1, start2, end2),
                 std::chrono::milliseconds(std::chrono::minutes(minutes)));
    }

    // Window 3 is 16:00-19:00 and shares nothing with work from 8:00 to 12:00, so the chooser is
    // asked. Cancel (-1) and no deduction (0) are returned as they are; window 1, 9:00-13:00,
    // overlaps by three hours and is accepted.
    void breakOutsideTheWorkPeriodAsksForAnother_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("result");
        QTest::newRow("cancel") << -1 << -1;
        QTest::newRow("no deduction") << 0 << 0;
        QTest::newRow("the suggested window") << 1 << 1;
    }
    void breakOutsideTheWorkPeriodAsksForAnother()
    {
        QFETCH(int, answer);
        QFETCH(int, result);
        ScriptedBreakWindowChooser chooser(answer);
        QCOMPARE(Functions::KontrollerPausetrekk(3, at(8, 0), at(12, 0), chooser), result);
        QCOMPARE(chooser.calls, 1);
        QCOMPARE(chooser.shownText, QStringLiteral("Arb.tid: 08:00-12:00, pause:16:00-19:00"));
        // Window 1 is preselected whatever the script answers, since the suggestion is made before
        // the answer is known.
        QCOMPARE(chooser.preselected, 1);
    }

    // The answer is checked against the work period as well. Window 2 is 13:00-16:00 and misses
    // 8:00-12:00 entirely, so it ends in an exception.
    void chosenBreakMustOverlapThirtyMinutes()
    {
        ScriptedBreakWindowChooser chooser(2);
        QCOMPARE(roundingThrownMessage(
                     [&chooser] { Functions::KontrollerPausetrekk(3, at(8, 0), at(12, 0), chooser); }),
                 QStringLiteral("Ugyldig pausetrekk, fordi pausen utgjør mindre enn 30 minutter"));
    }

    // These windows are returned without a question. Work from 12:30 shares exactly 30 minutes
    // with 9:00-13:00, which shows that the limit itself is enough. Window 0 means no deduction
    // and needs no overlap.
    void breakInsideTheWorkPeriodIsKept_data()
    {
        QTest::addColumn<int>("breakWindow");
        QTest::addColumn<QDateTime>("clockIn");
        QTest::addColumn<QDateTime>("clockOut");
        QTest::newRow("08-14 with 09-13") << 1 << at(8, 0) << at(14, 0);
        QTest::newRow("exactly 30 minutes") << 1 << at(12, 30) << at(15, 0);
        QTest::newRow("no deduction") << 0 << at(6, 0) << at(8, 0);
        // Both moments carry the same date, so 2:00 lies before 18:00. The period is then cut at
        // 23:59 and doesn't continue into the next day.
        QTest::newRow("clock-out before clock-in counts to 23:59") << 4 << at(18, 0) << at(2, 0);
    }
    void breakInsideTheWorkPeriodIsKept()
    {
        QFETCH(int, breakWindow);
        QFETCH(QDateTime, clockIn);
        QFETCH(QDateTime, clockOut);
        ScriptedBreakWindowChooser chooser;
        QCOMPARE(Functions::KontrollerPausetrekk(breakWindow, clockIn, clockOut, chooser), breakWindow);
        QCOMPARE(chooser.calls, 0);
    }

    // The suggestion is the window with the largest overlap, and the lowest number wins a tie:
    // 12:30-13:30 shares 30 minutes with window 1 and 30 with window 2, so 1 is offered. With no
    // overlap at all the suggestion is 0. The text still shows the window that was originally
    // asked for.
    void suggestedBreakWindow_data()
    {
        QTest::addColumn<int>("breakWindow");
        QTest::addColumn<QDateTime>("clockIn");
        QTest::addColumn<QDateTime>("clockOut");
        QTest::addColumn<int>("suggested");
        QTest::addColumn<QString>("text");
        QTest::newRow("largest overlap")
            << 1 << at(18, 0) << at(2, 0) << 4 << "Arb.tid: 18:00-23:59, pause:09:00-13:00";
        QTest::newRow("first of equal ones")
            << 3 << at(12, 30) << at(13, 30) << 1 << "Arb.tid: 12:30-13:30, pause:16:00-19:00";
        QTest::newRow("none overlaps")
            << 2 << at(6, 0) << at(8, 0) << 0 << "Arb.tid: 06:00-08:00, pause:13:00-16:00";
    }
    void suggestedBreakWindow()
    {
        QFETCH(int, breakWindow);
        QFETCH(QDateTime, clockIn);
        QFETCH(QDateTime, clockOut);
        QFETCH(int, suggested);
        QFETCH(QString, text);
        // Cancelling keeps the answer out of the overlap check, so each row can look at the
        // suggestion without risking an exception.
        ScriptedBreakWindowChooser chooser(-1);
        QCOMPARE(Functions::KontrollerPausetrekk(breakWindow, clockIn, clockOut, chooser), -1);
        QCOMPARE(chooser.preselected, suggested);
        QCOMPARE(chooser.shownText, text);
    }

    // Both the window passed in and the one chosen in the dialog must be a known number. The
    // second call starts from the valid window 3, which doesn't fit the period, so that the
    // question is asked and the 7 can come back.
    void unknownBreakWindowIsRefused()
    {
        ScriptedBreakWindowChooser chooser;
        QCOMPARE(roundingThrownMessage(
                     [&chooser] { Functions::KontrollerPausetrekk(5, at(8, 0), at(14, 0), chooser); }),
                 QStringLiteral("Ugyldig pausetrekk (5)"));
        ScriptedBreakWindowChooser answersOutOfRange(7);
        QCOMPARE(roundingThrownMessage([&answersOutOfRange] {
                     Functions::KontrollerPausetrekk(3, at(8, 0), at(12, 0), answersOutOfRange);
                 }),
                 QStringLiteral("Ugyldig pausetrekk (7)"));
    }
};

LUMORA_GUILESS_TEST_MAIN(TestRounding)
#include "tst_rounding.moc"
