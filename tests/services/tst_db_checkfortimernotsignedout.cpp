/*
 * Closes forgotten shifts by running the automatic clock-out against a test database and reading
 * back what it stored. A test builds its own ClockOutShop, adds shifts with shift(), runs the
 * check once with check() and compares the TIMER row that row() returns. The time comes from a
 * manual clock, so the configured 23:00 is reached without waiting. The shifts must be in place
 * before check(), since the clock-out is started and awaited inside that call.
 */
#include "frame/mainwindow/ThreadList.h"
#include "services/CheckForTimerNotSignedOut.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"
#include "support/ManualClock.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <memory>
#include <QTest>

namespace {

// Reads a time written to the minute. Text in another form gives an invalid QDateTime and no
// error, so a mistyped time shows up only in a later comparison.
QDateTime signoutAt(const QString& text)
{
    return QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm"));
}

// A shop whose staff forgot to stamp out; each test adds its shifts and runs the check once.
struct ClockOutShop
{
    // The schema goes in first, because the insert needs the ANSATT table. The shifts in the tests
    // refer to these three employees by number.
    ClockOutShop()
    {
        upgradeToProgramSchema(database);
        database.connection().exec(QStringLiteral("INSERT INTO ANSATT (AN_ID, AN_NAVN, AN_TP_ID) VALUES "
                                                  "('A1', 'Kari Nordmann', 1), ('A2', 'Ola Nordmann', 1), "
                                                  "('A3', 'Ingrid Hansen', 1)"));
    }

    // TI_TIDUT and TI_UTMETODE are left out of the insert, which is what makes the shift open. An
    // empty correctedIn means that the clock-in was not corrected.
    void shift(int id, const QString& employee, const QString& clockIn, int status = 1,
               const QString& correctedIn = QString())
    {
        // The missing correction is bound as a null of type QDateTime, so the parameter keeps its
        // date type even without a value.
        database.connection().exec(
            QStringLiteral("INSERT INTO TIMER (TI_ID, TI_AN_ID, TI_TIDINN, TI_KORRIGERTTIDINN, TI_INNMETODE, "
                           "TI_STATUS, TI_TREKKPAUSE) VALUES (?, ?, ?, ?, 0, ?, 0)"),
            {id, employee, signoutAt(clockIn),
             correctedIn.isEmpty() ? QVariant(QMetaType::fromType<QDateTime>())
                                   : QVariant(signoutAt(correctedIn)),
             status});
    }

    // Runs the check at the moment and waits for its end on this thread; the error lines it handed over.
    QStringList check(const QString& moment, int second = 5)
    {
        // The clock is set before the checker exists, so the checker cannot see the earlier time.
        // With the default of 5 seconds, "2026-03-05 23:00" becomes 23:00:05, just past the
        // configured time.
        clock.set(signoutAt(moment).addSecs(second));
        TThreadList list;
        QStringList errors;
        bool ended = false;
        // The handler writes to errors and ended by reference, and the checker is also handed the
        // list. All three are declared before it, so they are destroyed after it.
        TCheckForTimerNotSignedOut checker(
            database.dataLink(), QTime(23, 0),
            [&](IWorkerThread& thread) {
                errors = thread.Errors();
                ended = true;
            },
            list, clock);
        // qWaitFor keeps this thread's event loop running while it waits, so calls queued to the
        // thread still arrive. On timeout a line of text is returned, which makes the caller's
        // comparison fail with a readable reason.
        if (!QTest::qWaitFor([&] { return checker.Done(); }, HangGuardMs))
            return {QStringLiteral("the check did not end")};
        // A check that finished without calling its handler must not pass for one without errors,
        // so it gets a line of its own.
        return ended ? errors : QStringList{QStringLiteral("no end handler")};
    }

    // Gives clock-out, method and status at positions 0, 1 and 2. The method stays an unconverted
    // QVariant, so that a null can be told from a number.
    QVariantList row(int id)
    {
        const db::Rows rows = database.connection().query(
            QStringLiteral("SELECT TI_TIDUT, TI_UTMETODE, TI_STATUS FROM TIMER WHERE TI_ID = ?"), {id});
        return {rows.dateTime(0, QStringLiteral("TI_TIDUT")), rows.value(0, QStringLiteral("TI_UTMETODE")),
                rows.value(0, QStringLiteral("TI_STATUS")).toInt()};
    }

    TestDatabase database;
    ManualClock clock{signoutAt(QStringLiteral("2026-03-05 23:00"))};
};

} // namespace

// The automatic clock-out closes what staff left open at the configured time of day, one shift at a time.
class TestDbCheckForTimerNotSignedOut : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The clock stands at 23:00:05 on 5 March in all rows. An invalid clockOut together with a
    // null method means that the shift is expected to stay open.
    void eachOpenShiftGetsTheFirstTimeAfterItsClockIn_data()
    {
        QTest::addColumn<QString>("clockIn");
        QTest::addColumn<int>("status");
        QTest::addColumn<QDateTime>("clockOut");
        QTest::addColumn<QVariant>("method");
        const QVariant none;
        QTest::newRow("08:10 today") << "2026-03-05 08:10" << 1 << signoutAt("2026-03-05 23:00")
                                     << QVariant(2);
        QTest::newRow("approved, still open")
            << "2026-03-05 08:10" << 2 << signoutAt("2026-03-05 23:00") << QVariant(2);
        // Yesterday's 23:00 came before this clock-in, so the first 23:00 after it is today's.
        QTest::newRow("23:30 yesterday")
            << "2026-03-04 23:30" << 1 << signoutAt("2026-03-05 23:00") << QVariant(2);
        // The clock-out must come after the clock-in. For a shift begun at 23:00 sharp that is
        // 23:00 tomorrow, which has not come yet.
        QTest::newRow("at the time itself: tomorrow") << "2026-03-05 23:00" << 1 << QDateTime() << none;
        // An uploaded shift carries 16 in its status, and 17 is 16 + 1. Such shifts are left open
        // although 23:00 has passed.
        QTest::newRow("uploaded, 16") << "2026-03-05 08:10" << 16 << QDateTime() << none;
        QTest::newRow("uploaded, 17") << "2026-03-05 08:10" << 17 << QDateTime() << none;
    }
    void eachOpenShiftGetsTheFirstTimeAfterItsClockIn()
    {
        QFETCH(QString, clockIn);
        QFETCH(int, status);
        QFETCH(QDateTime, clockOut);
        QFETCH(QVariant, method);
        ClockOutShop shop;
        shop.shift(1, QStringLiteral("A1"), clockIn, status);
        QCOMPARE(shop.check(QStringLiteral("2026-03-05 23:00")), QStringList());
        const QVariantList stored = shop.row(1);
        QCOMPARE(stored.at(0).toDateTime(), clockOut);
        // Null is compared before the number, since toInt() turns a null into 0 and would hide the
        // difference.
        QCOMPARE(stored.at(1).isNull(), method.isNull());
        if (!method.isNull())
            QCOMPARE(stored.at(1).toInt(), method.toInt());
        // Clocking out leaves the status as it was, so an approved shift stays at 2.
        QCOMPARE(stored.at(2).toInt(), status);
    }

    // The refused shift has a number between two that can be closed, so the check must get past it
    // whichever end it starts from.
    void aRefusedShiftKeepsNoOtherOpen()
    {
        ClockOutShop shop;
        shop.shift(1, QStringLiteral("A1"), QStringLiteral("2026-03-04 23:30"));
        // Corrected in without a corrected out: the time rules refuse any clock-out but a corrected one.
        shop.shift(2, QStringLiteral("A2"), QStringLiteral("2026-03-05 09:00"), 1,
                   QStringLiteral("2026-03-05 09:00"));
        shop.shift(3, QStringLiteral("A3"), QStringLiteral("2026-03-05 08:10"));
        const QStringList errors = shop.check(QStringLiteral("2026-03-05 23:00"));
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().contains(QStringLiteral("både inn og ut tidspunkt")),
                 qPrintable(errors.first()));
        QCOMPARE(shop.row(1).at(0).toDateTime(), signoutAt(QStringLiteral("2026-03-05 23:00")));
        QVERIFY(!shop.row(2).at(0).toDateTime().isValid());
        QCOMPARE(shop.row(3).at(0).toDateTime(), signoutAt(QStringLiteral("2026-03-05 23:00")));
        // Clocking out also writes rows in TIMERPRKODE. The count covers shifts 1 and 3 together
        // and does not show that both have some.
        const int hours =
            shop.database.connection()
                .query(QStringLiteral("SELECT COUNT(*) FROM TIMERPRKODE WHERE TPK_TI_ID IN (1, 3)"))
                .value(0, 0)
                .toInt();
        QVERIFY(hours > 0);
    }

    // A receipt holds the shifts back when its status is 0 and OR_OP_ID is null. Either a
    // settlement or status 1 is enough to let the clock-out go ahead.
    void anUnsettledReceiptHoldsEveryShiftOpen_data()
    {
        QTest::addColumn<int>("receiptStatus");
        QTest::addColumn<QVariant>("settlement");
        QTest::addColumn<bool>("closed");
        QTest::newRow("status 0, unsettled") << 0 << QVariant() << false;
        QTest::newRow("status 0, settled") << 0 << QVariant(7) << true;
        QTest::newRow("status 1, unsettled") << 1 << QVariant() << true;
    }
    void anUnsettledReceiptHoldsEveryShiftOpen()
    {
        QFETCH(int, receiptStatus);
        QFETCH(QVariant, settlement);
        QFETCH(bool, closed);
        ClockOutShop shop;
        shop.database.connection().exec(
            QStringLiteral("INSERT INTO ORDRE (OR_ID, OR_STATUS, OR_OP_ID) VALUES (?, ?, ?)"),
            {4711, receiptStatus, settlement.isNull() ? QVariant(QMetaType::fromType<int>()) : settlement});
        shop.shift(1, QStringLiteral("A1"), QStringLiteral("2026-03-05 08:10"));
        // Holding the shifts back is not reported as an error, so the list is empty whether or not
        // the shift was closed.
        QCOMPARE(shop.check(QStringLiteral("2026-03-05 23:00")), QStringList());
        QCOMPARE(shop.row(1).at(0).toDateTime().isValid(), closed);
    }
};

LUMORA_TEST_MAIN(TestDbCheckForTimerNotSignedOut)
#include "tst_db_checkfortimernotsignedout.moc"
