/*
 * Tests the writing of clock stamps: how TimerWriter checks a stamp, splits its hours by time code
 * and treats later changes. Stamps are described as short texts that stamp() turns into a
 * TimerRow; the writer stores them in TIMER and their hours in TIMERPRKODE, which storedHours()
 * reads back as text. The database is shared, but both tables are emptied before each test, so ids
 * can be used again. The last slots check pause times, the links between codes and profiles, and
 * week numbers computed in the database.
 */
#include "frame/routines/PauseTime.h"
#include "frame/routines/RoutineError.h"
#include "frame/routines/TimeParts.h"
#include "frame/routines/TimerWriter.h"
#include "support/main/TestMain.h"
#include "support/ManualClock.h"
#include "support/UpgradedDatabase.h"

#include <QDateTime>
#include <QList>
#include <QStringList>
#include <QTest>

using namespace routines;

namespace {

// Empty text gives an invalid QDateTime, which is how stamp() leaves a time unset.
QDateTime timerAt(const QString& text)
{
    return QDateTime::fromString(text.trimmed(), QStringLiteral("yyyy-MM-dd HH:mm"));
}

// "2026-03-09 08:00/2026-03-09 12:00", optionally followed by "|corr <in>/<out>", "|reason <id>",
// "|code <id>"; an empty clock-out leaves the stamp open.
TimerRow stamp(int id, const QString& employee, const QString& layout)
{
    // Fields the text does not mention keep the defaults of TimerRow; the break choice among them
    // is 1, as lockedStampsOnlyTakeTheirStatus() confirms.
    TimerRow row;
    row.TI_ID = id;
    row.TI_AN_ID = employee;
    const QStringList parts = layout.split(QLatin1Char('|'));
    // value() gives an empty text when a part is missing, so a layout ending in a slash and one
    // without a slash both leave the clock-out unset.
    const QStringList times = parts.first().split(QLatin1Char('/'));
    row.TI_TIDINN = timerAt(times.value(0));
    row.TI_TIDUT = timerAt(times.value(1));
    for (const QString& part : parts.mid(1)) {
        // The kind is the text before the first space and the value is the whole rest, since a
        // date and its time have a space between them too. An unknown kind is skipped without an
        // error.
        const QString kind = part.section(QLatin1Char(' '), 0, 0);
        const QString value = part.section(QLatin1Char(' '), 1);
        if (kind == QLatin1String("corr")) {
            // A value such as "2026-03-09 09:00/" sets the corrected clock-in and leaves the
            // corrected clock-out invalid, which the test of a half correction relies on.
            row.TI_KORRIGERTTIDINN = timerAt(value.section(QLatin1Char('/'), 0, 0));
            row.TI_KORRIGERTTIDUT = timerAt(value.section(QLatin1Char('/'), 1));
        } else if (kind == QLatin1String("reason")) {
            row.TI_GODKJENN_GR_ID = value.toInt();
        } else if (kind == QLatin1String("code")) {
            row.TI_MANUELL_TK_ID = value.toInt();
        }
    }
    return row;
}

} // namespace

class TestTimer : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<UpgradedDatabase> database_;
    // The refusal rows are built around this moment: 12:00 is still accepted as a clock-in, while
    // 12:01 is in the future.
    ManualClock clock_{QDateTime(QDate(2026, 3, 12), QTime(12, 0))};

    db::Connection& connection() { return database_->connection(); }
    // Makes a new writer per call, so nothing is carried over in the object and later calls find
    // earlier stamps through the database.
    TimerWriter writer() { return TimerWriter(connection(), clock_); }

    int stampCount() { return count(connection(), QStringLiteral("SELECT COUNT(*) FROM TIMER")); }

    // "0=5:00 1=2:30": the stored hours of the stamp per time code.
    QString storedHours(int stampId)
    {
        // A stamp without hours gives an empty text. Sorting by code keeps the text stable, as SQL
        // promises no row order without it.
        const db::Rows rows = connection().query(
            QStringLiteral(
                "SELECT TPK_TK_ID, TPK_TID FROM TIMERPRKODE WHERE TPK_TI_ID = ? ORDER BY TPK_TK_ID"),
            {stampId});
        QStringList parts;
        for (int i = 0; i < rows.size(); ++i) {
            // TPK_TID holds a length as a date and time, which DurationOf() turns into a duration.
            // 150 minutes become 2:30, and the padding below makes 300 minutes 5:00 and not 5:0.
            const qint64 minutes = std::chrono::duration_cast<std::chrono::minutes>(
                                       DurationOf(rows.dateTime(i, QStringLiteral("TPK_TID"))))
                                       .count();
            parts.append(QStringLiteral("%1=%2:%3")
                             .arg(rows.value(i, 0).toInt())
                             .arg(minutes / 60)
                             .arg(minutes % 60, 2, 10, QLatin1Char('0')));
        }
        return parts.join(QLatin1Char(' '));
    }

    // The write must throw a RoutineError with exactly this number and text; an unrelated
    // exception type passes through. A failed check returns from this helper alone, so the calling
    // slot goes on with its next line, though the failure is recorded.
    void expectRefusal(const std::function<void()>& write, int number, const QString& message)
    {
        try {
            write();
            QFAIL("the write was not refused");
        } catch (const RoutineError& error) {
            QCOMPARE(error.message(), message);
            QCOMPARE(error.number(), number);
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        database_ = std::make_unique<UpgradedDatabase>();
        // The three employees differ in time profile, 1, 2 and 3, which affects how their hours
        // are counted. They stay for the whole run, as init() empties just the stamps and their
        // hours.
        connection().exec(QStringLiteral("INSERT INTO ANSATT (AN_ID, AN_NAVN, AN_TP_ID) VALUES "
                                         "('E1', 'Ola Timelønn', 1), ('E2', 'Kari Fastlønn', 2), "
                                         "('E3', 'Per Vikar', 3)"));
        // The sick leave cases below name this reason as 72, so it has to exist before they run.
        connection().exec(
            QStringLiteral("INSERT INTO GRUNN (GR_ID, GR_GT_ID, GR_NAVN) VALUES (72, 11, 'EGENMELDING')"));
    }
    // Qt Test calls this before each slot and each data row, not just once per slot.
    void init() { database_->empty({QStringLiteral("TIMERPRKODE"), QStringLiteral("TIMER")}); }
    void cleanupTestCase() { database_.reset(); }

    void insertWritesTheHoursPerTimeCode()
    {
        TimerRow evening =
            stamp(1, QStringLiteral("E1"), QStringLiteral("2026-03-02 16:00/2026-03-02 22:00"));
        evening.TI_TREKKPAUSE = 4;
        TimerRow sunday = stamp(2, QStringLiteral("E1"), QStringLiteral("2026-03-08 10:00/2026-03-08 20:00"));
        writer().insert({evening, sunday});
        // The six hours on the clock are split into 5:00 on code 0 and 1:00 on code 5, while the
        // 2:30 on code 1 come on top. Break choice 4 matters: with the default choice the same
        // times give 3:00 on code 1.
        QCOMPARE(storedHours(1), QStringLiteral("0=5:00 1=2:30 5=1:00"));
        QCOMPARE(storedHours(2), QStringLiteral("0=0:30 5=9:30"));
        // Compares the whole row, so unset fields must come back unset as well.
        QCOMPARE(writer().find(1), std::optional<TimerRow>(evening));
    }

    // From 16:00 to 21:10 is 5:10, and one and a half times that is 7:45 on code 0. Codes 1 and 2
    // fit the same factor: 4:30 stands for 3:00 and 0:15 for 0:10.
    void timeProfileThreeCountsEveryHourOneAndAHalfTimes()
    {
        TimerRow evening =
            stamp(1, QStringLiteral("E3"), QStringLiteral("2026-03-02 16:00/2026-03-02 21:10"));
        evening.TI_TREKKPAUSE = 0;
        writer().insert(evening);
        QCOMPARE(storedHours(1), QStringLiteral("0=7:45 1=4:30 2=0:15"));
    }

    // With code 5 switched off for profile 2, Sunday hours are not lost: the six hours from 10:00
    // to 16:00 land on code 0 in full.
    void aCodeTheProfileDoesNotApplyGetsNoRow()
    {
        connection().exec(QStringLiteral(
            "UPDATE TIMEPROFILTIMEKODE SET TPTK_ANVENDES = 0 WHERE TPTK_TP_ID = 2 AND TPTK_TK_ID = 5"));
        writer().insert(stamp(1, QStringLiteral("E2"), QStringLiteral("2026-03-08 10:00/2026-03-08 16:00")));
        // Switched on again before the comparison, as a failing QCOMPARE leaves the slot and the
        // change would stay behind for later slots.
        connection().exec(QStringLiteral(
            "UPDATE TIMEPROFILTIMEKODE SET TPTK_ANVENDES = 1 WHERE TPTK_TP_ID = 2 AND TPTK_TK_ID = 5"));
        QCOMPARE(storedHours(1), QStringLiteral("0=6:00"));
    }

    void clockingOutSplitsTheOpenStamp()
    {
        writer().insert(stamp(1, QStringLiteral("E1"), QStringLiteral("2026-03-09 15:00/")));
        // An open stamp has no length yet, so no hours are stored for it.
        QCOMPARE(storedHours(1), QString());
        // Stamp 99 does not exist and is passed over, so the count of changed rows is 1. Column
        // names are matched without regard to case, as ti_tidut shows.
        const int changed = writer().update(
            {1, 99}, {{QStringLiteral("ti_tidut"), timerAt(QStringLiteral("2026-03-09 19:00"))},
                      {QStringLiteral("TI_UTMETODE"), 0}});
        QCOMPARE(changed, 1);
        // The update works out the hours from the new clock-out: 15:00 to 19:00 gives 4:00 on code
        // 0, with 1:00 on code 1 on top.
        QCOMPARE(storedHours(1), QStringLiteral("0=4:00 1=1:00"));
        QCOMPARE(writer().find(1)->TI_UTMETODE, std::optional<int>(0));
    }

    // The existing stamp is stored first and must be accepted; the written one must then be
    // refused. Overlaps and sick leave give number 50001, the other rules 30006.
    void refusals_data()
    {
        QTest::addColumn<QString>("existing"); // empty: none
        QTest::addColumn<QString>("written");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("message");
        const QString future = QStringLiteral("Du kan ikke sette inn tidspunkt fremover i tid");
        const QString overlap =
            QStringLiteral("Du kan ikke ha stemplinger hvor tidspunkt overlapper hverandre..");
        const QString sickLeave =
            QStringLiteral("Du kan ikke bruke egenmelding her, fordi egenmeldinger er brukt opp i perioden");
        QTest::newRow("clock-in in the future") << ""
                                                << "2026-03-12 12:01/" << 30006 << future;
        QTest::newRow("clock-out in the future") << ""
                                                 << "2026-03-12 08:00/2026-03-12 12:01" << 30006 << future;
        // The clocked times are in the past; the corrected clock-out at 13:00 alone breaks the
        // rule.
        QTest::newRow("corrected time in the future")
            << ""
            << "2026-03-12 08:00/2026-03-12 11:00|corr 2026-03-12 08:00/2026-03-12 13:00" << 30006 << future;
        QTest::newRow("only one corrected time")
            << ""
            << "2026-03-09 08:00/2026-03-09 12:00|corr 2026-03-09 09:00/" << 30006
            << QStringLiteral("Når du korrigerer tidspunkt, så må både inn og ut tidspunkt korrigeres.");
        QTest::newRow("clock-out before clock-in")
            << ""
            << "2026-03-09 12:00/2026-03-09 08:00" << 30006
            << QStringLiteral("Ut tidspunkt må være større enn inn tidspunkt.");
        QTest::newRow("corrected clock-out before corrected clock-in")
            << ""
            << "2026-03-09 08:00/2026-03-09 12:00|corr 2026-03-09 12:00/2026-03-09 09:00" << 30006
            << QStringLiteral("Korrigert ut tidspunkt må være større enn korrigert inn tidspunkt.");
        // This stamp also begins after an open one, which further down counts as an overlap, but
        // the rule about open stamps answers first.
        QTest::newRow("a second open stamp")
            << "2026-03-11 08:00/"
            << "2026-03-12 08:00/" << 30006
            << QStringLiteral("Du kan ikke ha mer enn 1 stempling uten tid ut.");
        QTest::newRow("overlap") << "2026-03-09 08:00/2026-03-09 12:00"
                                 << "2026-03-09 11:00/2026-03-09 13:00" << 50001 << overlap;
        QTest::newRow("inside another") << "2026-03-09 08:00/2026-03-09 16:00"
                                        << "2026-03-09 09:00/2026-03-09 10:00" << 50001 << overlap;
        // A corrected stamp takes up its corrected hours: 13:00 to 14:00 is clear of the clocked
        // 08:00 to 10:00 but falls inside 12:00 to 16:00.
        QTest::newRow("overlap with the corrected times")
            << "2026-03-09 08:00/2026-03-09 10:00|corr 2026-03-09 12:00/2026-03-09 16:00"
            << "2026-03-09 13:00/2026-03-09 14:00" << 50001 << overlap;
        // An open stamp has no end, so it blocks the time from its start onwards, here even on the
        // next day.
        QTest::newRow("after an open stamp began") << "2026-03-09 08:00/"
                                                   << "2026-03-10 09:00/2026-03-10 10:00" << 50001 << overlap;
        // Gaps of 1 and of 17 days are accepted in acceptedNeighbours_data(); 2 and 16 days are
        // tested here as the refused ends of the span between them.
        QTest::newRow("self-certified sick leave 2 days after another")
            << "2026-03-02 08:00/2026-03-02 16:00|reason 72"
            << "2026-03-04 08:00/2026-03-04 16:00|reason 72" << 50001 << sickLeave;
        // The stored leave is the later one here. From 22 February to 10 March is 16 days, so the
        // rule looks forward in time as well as back.
        QTest::newRow("self-certified sick leave 16 days before another")
            << "2026-03-10 08:00/2026-03-10 16:00|reason 72"
            << "2026-02-22 08:00/2026-02-22 16:00|reason 72" << 50001 << sickLeave;
        QTest::newRow("time code of another shop")
            << ""
            << "2026-03-09 08:00/2026-03-09 16:00|code 10" << 30006
            << QStringLiteral("Du skal kun stemple i den butikken du faktisk har arbeidet");
    }
    void refusals()
    {
        QFETCH(QString, existing);
        QFETCH(QString, written);
        QFETCH(int, number);
        QFETCH(QString, message);
        if (!existing.isEmpty())
            writer().insert(stamp(1, QStringLiteral("E1"), existing));
        // Counted once the existing stamp is in, so the comparison below holds with and without
        // one.
        const int before = stampCount();
        expectRefusal([&] { writer().insert(stamp(2, QStringLiteral("E1"), written)); }, number, message);
        QCOMPARE(stampCount(), before);
    }

    // These rows sit just on the allowed side of the limits tested in refusals_data().
    void acceptedNeighbours_data()
    {
        QTest::addColumn<QString>("existing");
        QTest::addColumn<QString>("written");
        // One stamp ends at 12:00 and the next starts at 12:00. They share no time, so the overlap
        // comparison has to be strict.
        QTest::newRow("touching stamps") << "2026-03-09 08:00/2026-03-09 12:00"
                                         << "2026-03-09 12:00/2026-03-09 16:00";
        QTest::newRow("the same hours of another day") << "2026-03-09 08:00/2026-03-09 12:00"
                                                       << "2026-03-10 08:00/2026-03-10 12:00";
        QTest::newRow("open stamp after a closed one") << "2026-03-09 08:00/2026-03-09 12:00"
                                                       << "2026-03-12 08:00/";
        QTest::newRow("clock-in right now") << ""
                                            << "2026-03-12 12:00/";
        QTest::newRow("sick leave on the next day") << "2026-03-02 08:00/2026-03-02 16:00|reason 72"
                                                    << "2026-03-03 08:00/2026-03-03 16:00|reason 72";
        QTest::newRow("sick leave 17 days later") << "2026-02-20 08:00/2026-02-20 16:00|reason 72"
                                                  << "2026-03-09 08:00/2026-03-09 16:00|reason 72";
    }
    void acceptedNeighbours()
    {
        QFETCH(QString, existing);
        QFETCH(QString, written);
        if (!existing.isEmpty())
            writer().insert(stamp(1, QStringLiteral("E1"), existing));
        writer().insert(stamp(2, QStringLiteral("E1"), written));
        QVERIFY(writer().find(2).has_value());
    }

    // Overlap is judged per employee: hours that would be refused a second time for E1 are
    // accepted for E2.
    void stampsOfAnotherEmployeeDoNotOverlap()
    {
        writer().insert(stamp(1, QStringLiteral("E1"), QStringLiteral("2026-03-09 08:00/2026-03-09 16:00")));
        writer().insert(stamp(2, QStringLiteral("E2"), QStringLiteral("2026-03-09 08:00/2026-03-09 16:00")));
        QCOMPARE(stampCount(), 2);
    }

    void aRefusedStatementWritesNoneOfItsRows()
    {
        const TimerRow good =
            stamp(1, QStringLiteral("E1"), QStringLiteral("2026-03-09 08:00/2026-03-09 12:00"));
        // Starts at 11:00, before the good stamp ends at 12:00, so the clash lies between two rows
        // of the same insert and neither is in the table beforehand.
        const TimerRow bad =
            stamp(2, QStringLiteral("E1"), QStringLiteral("2026-03-09 11:00/2026-03-09 14:00"));
        // The outer transaction shows that the refusal undoes its own statement and leaves the
        // transaction open: the count is 0 before the commit, and the commit still has something
        // to end.
        connection().beginTransaction();
        expectRefusal(
            [&] {
                writer().insert({good, bad});
            },
            50001, QStringLiteral("Du kan ikke ha stemplinger hvor tidspunkt overlapper hverandre.."));
        QCOMPARE(stampCount(), 0);
        connection().commit();
        QCOMPARE(stampCount(), 0);
    }

    void lockedStampsOnlyTakeTheirStatus()
    {
        TimerRow approved =
            stamp(1, QStringLiteral("E1"), QStringLiteral("2026-03-02 16:00/2026-03-02 22:00"));
        approved.TI_STATUS = 2;
        writer().insert(approved);
        // The hours of a stamp that only gets locked stay as they are.
        connection().exec(QStringLiteral("DELETE FROM TIMERPRKODE WHERE TPK_TI_ID = 1 AND TPK_TK_ID = 5"));
        QCOMPARE(writer().update({1}, {{QStringLiteral("TI_STATUS"), 18}}), 1);
        // The deleted hours on code 5 serve as a marker: a new split would have brought them back
        // as 5=1:00.
        QCOMPARE(storedHours(1), QStringLiteral("0=5:00 1=3:00"));
        // Writing the same values again is no change.
        QCOMPARE(writer().update({1}, {{QStringLiteral("TI_STATUS"), 18}}), 1);

        const QString locked = QStringLiteral("Du kan ikke endre timer som er oppdatert/lønnskjørt");
        // Once the status is 18, a new break choice and a different status are both refused. The
        // two find() calls below show that the row kept its values.
        expectRefusal([&] { writer().update({1}, {{QStringLiteral("TI_TREKKPAUSE"), 0}}); }, 30006, locked);
        expectRefusal([&] { writer().update({1}, {{QStringLiteral("TI_STATUS"), 20}}); }, 30006, locked);
        QCOMPARE(writer().find(1)->TI_STATUS, 18);
        QCOMPARE(writer().find(1)->TI_TREKKPAUSE, 1);
    }

    void unknownColumnIsRefused()
    {
        writer().insert(stamp(1, QStringLiteral("E1"), QStringLiteral("2026-03-09 08:00/2026-03-09 12:00")));
        // TI_ID is a real column, but update() does not take it. The second name begins like a
        // known column and goes on with other text, so a match on the start of a name would not be
        // enough.
        QVERIFY_THROWS_EXCEPTION(Exception, writer().update({1}, {{QStringLiteral("TI_ID"), 5}}));
        QVERIFY_THROWS_EXCEPTION(Exception, writer().update({1}, {{QStringLiteral("TI_TIDINN; DROP"), 5}}));
    }

    void pauseTimeOfAStoredStamp()
    {
        // Clocked for two hours but corrected to eight; the pause is asked for over the corrected
        // times.
        TimerRow corrected =
            stamp(1, QStringLiteral("E1"),
                  QStringLiteral("2026-03-09 08:00/2026-03-09 10:00|corr 2026-03-09 08:00/2026-03-09 16:00"));
        writer().insert(corrected);
        const QDateTime from = timerAt(QStringLiteral("2026-03-09 08:00"));
        const QDateTime to = timerAt(QStringLiteral("2026-03-09 16:00"));
        // 30 minutes in milliseconds: 30 * 60 * 1000 = 1800000. A stamp id that does not exist
        // gives no pause instead of an error.
        QCOMPARE(GetPauseTime(connection(), 1, 1, from, to), Duration(30 * 60 * 1000));
        QCOMPARE(GetPauseTime(connection(), 99, 1, from, to), Duration(0));
    }

    // The database adds the links by itself: a new code gets one row per profile, switched on, and
    // a new profile gets one row per code.
    void newTimeCodesAndProfilesApplyEverywhere()
    {
        const int profiles = count(connection(), QStringLiteral("SELECT COUNT(*) FROM TIMEPROFIL"));
        connection().exec(
            QStringLiteral("INSERT INTO TIMEKODE (TK_ID, TK_NAVN, TK_SUMMER_TK_ID) VALUES (13, 'KURS', 13)"));
        QCOMPARE(count(connection(),
                       QStringLiteral("SELECT COUNT(*) FROM TIMEPROFILTIMEKODE WHERE TPTK_TK_ID = 13")),
                 profiles);
        QCOMPARE(
            count(connection(),
                  QStringLiteral(
                      "SELECT COUNT(*) FROM TIMEPROFILTIMEKODE WHERE TPTK_TK_ID = 13 AND TPTK_ANVENDES = 1")),
            profiles);

        // Counted with code 13 in place, so the new profile must be linked to that code too.
        const int codes = count(connection(), QStringLiteral("SELECT COUNT(*) FROM TIMEKODE"));
        connection().exec(QStringLiteral("INSERT INTO TIMEPROFIL (TP_ID, TP_NAVN) VALUES (6, 'LÆRLING')"));
        QCOMPARE(count(connection(),
                       QStringLiteral("SELECT COUNT(*) FROM TIMEPROFILTIMEKODE WHERE TPTK_TP_ID = 6")),
                 codes);

        // The deletes must take the link rows along. Profile 6 was not counted in profiles, but
        // code 13 was counted in codes, hence codes - 1 in the product.
        connection().exec(QStringLiteral("DELETE FROM TIMEPROFIL WHERE TP_ID = 6"));
        connection().exec(QStringLiteral("DELETE FROM TIMEKODE WHERE TK_ID = 13"));
        QCOMPARE(count(connection(), QStringLiteral("SELECT COUNT(*) FROM TIMEPROFILTIMEKODE")),
                 profiles * (codes - 1));
    }

    void isoWeekInTheDatabaseMatchesTheProgram()
    {
        QList<QDate> days;
        // Week numbers are hardest around New Year, when early January can belong to week 52 or 53
        // and late December to week 1. From 24 December to 8 January is 16 days, and 41 years give
        // 656 days.
        for (int year = 2000; year <= 2040; ++year) {
            for (QDate day(year - 1, 12, 24); day <= QDate(year, 1, 8); day = day.addDays(1))
                days.append(day);
        }
        for (const QDate& day : days) {
            // Late in the evening, so that rounding the time up to the next day would show as a
            // wrong week.
            const QDateTime moment(day, QTime(23, 30));
            QVERIFY2(scalar(connection(), QStringLiteral("SELECT ISOweek(?)"), {moment}).toInt() ==
                         ISOweek(day),
                     qPrintable(day.toString(Qt::ISODate)));
        }
        // Plain SQL is enough, as this needs a stored date and none of the writer's rules. 3
        // January 2021 is a Sunday and still belongs to week 53 of 2020.
        connection().exec(QStringLiteral("INSERT INTO TIMER (TI_ID, TI_AN_ID, TI_TIDINN, TI_INNMETODE) "
                                         "VALUES (1, 'E1', ?, 0)"),
                          {QDateTime(QDate(2021, 1, 3), QTime(8, 0))});
        QCOMPARE(count(connection(), QStringLiteral("SELECT ISOweek(TI_TIDINN) FROM TIMER")), 53);
    }
};

LUMORA_GUILESS_TEST_MAIN(TestTimer)
#include "tst_db_timer.moc"
