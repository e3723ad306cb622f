/*
 * Checks the earliest and latest minute allowed for a manually typed stamp. The state carries the
 * last stamp in, the last stamp out and the number of open rows, and the requested direction
 * decides how it is read. Fixed times are passed for both the automatic stamp and the present, so
 * no real clock is involved.
 */
#include "support/main/TestMain.h"
#include "timeclock/ManualTimeBounds.h"

#include <QTest>

namespace {

QDateTime boundsAt(const QString& text)
{
    return QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm"));
}

} // namespace

// The span a forgotten stamp may be typed in, by where the employee stands and what the clock was asked.
class TestManualTimeBounds : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void forgottenStampBounds_data()
    {
        QTest::addColumn<int>("openRows");
        QTest::addColumn<bool>("checkingIn");
        QTest::addColumn<QDateTime>("minTime");
        QTest::addColumn<QDateTime>("maxTime");
        const QDateTime automatic = boundsAt("2026-03-05 10:00");
        const QDateTime now = boundsAt("2026-03-05 10:05");
        // With no open row the last stamp out, at 16:00, sets the lower bound, and the typed time
        // starts one minute after it.
        QTest::newRow("out, stamping in") << 0 << true << boundsAt("2026-03-04 16:01") << now;
        QTest::newRow("in, stamping out") << 1 << false << boundsAt("2026-03-05 08:01") << now;
        // Stamping in while already in means that a stamp out is missing. It must fall after 08:00
        // and no later than the automatic stamp at 10:00, not the later present time.
        QTest::newRow("in, stamping in") << 1 << true << boundsAt("2026-03-05 08:01") << automatic;
        QTest::newRow("out, stamping out") << 0 << false << boundsAt("2026-03-04 16:01") << automatic;
    }
    void forgottenStampBounds()
    {
        QFETCH(int, openRows);
        QFETCH(bool, checkingIn);
        QFETCH(QDateTime, minTime);
        QFETCH(QDateTime, maxTime);
        const TimeClockState state{boundsAt("2026-03-05 08:00"), boundsAt("2026-03-04 16:00"), openRows};
        const ManualTimeBounds bounds = ManualTimeBounds::For(state, checkingIn, boundsAt("2026-03-05 10:00"),
                                                              boundsAt("2026-03-05 10:05"));
        QCOMPARE(bounds.MinTime, minTime);
        QCOMPARE(bounds.MaxTime, maxTime);
    }

    // A stamp in at 09:59 puts the minimum at 10:00. A maximum of 10:00 then counts as empty,
    // while 10:01 leaves room.
    void noMinuteBetweenTheBounds()
    {
        const TimeClockState state{boundsAt("2026-03-05 09:59"), QDateTime(), 1};
        QVERIFY(ManualTimeBounds::For(state, true, boundsAt("2026-03-05 10:00"), boundsAt("2026-03-05 10:00"))
                    .Empty());
        QVERIFY(
            !ManualTimeBounds::For(state, true, boundsAt("2026-03-05 10:01"), boundsAt("2026-03-05 10:01"))
                 .Empty());
    }
};

LUMORA_GUILESS_TEST_MAIN(TestManualTimeBounds)
#include "tst_manualtimebounds.moc"
