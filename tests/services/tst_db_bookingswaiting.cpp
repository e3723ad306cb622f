/*
 * Follows bookings that the back office has refused or left unanswered until a clerk has dealt
 * with them. Receipts get their records through OutgoingOperations::Attempt with a Send that
 * throws, so the real code writes them, while the queues for web orders are filled with plain SQL.
 * TBookingsWaiting gathers them all into one list, which the indicator and the window show. The
 * clock stands still until a test moves it, which makes ages exact to the second.
 */
#include "frame/mainwindow/LumoraWaitingIndicator.h"
#include "services/BookingsWaiting.h"
#include "services/OrderUpload.h"
#include "services/OutgoingOperations.h"
#include "support/main/TestMain.h"
#include "support/ManualClock.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <QTableWidget>
#include <QTest>

namespace {

const QDateTime waitedFrom(QDate(2026, 3, 2), QTime(10, 0));

// A receipt whose create the back office refused, as the upload leaves it.
void refuseReceipt(db::Connection& c, const Clock& clock, const QString& receipt)
{
    OutgoingOperations::Peer backOffice;
    // The return type has to be written out: the body only throws, so the lambda would otherwise
    // return void.
    backOffice.Send = [](const OutgoingOperations::Record&) -> OutgoingOperations::State {
        throw OutgoingOperations::Refusal(QStringLiteral("HTTP 400 Bad Request"));
    };
    // Nothing is caught here, so Attempt must take a Refusal as an answer and keep its text with
    // the record.
    OutgoingOperations(c, clock).Attempt(TOrderUpload::Operation, receipt, backOffice);
}

// One whose answer never came.
void leaveReceiptUnanswered(db::Connection& c, const Clock& clock, const QString& receipt)
{
    OutgoingOperations::Peer backOffice;
    backOffice.Send = [](const OutgoingOperations::Record&) -> OutgoingOperations::State {
        throw Exception(QStringLiteral("Timeout"));
    };
    // Unlike a refusal, another exception may come out of Attempt once the record is left
    // unanswered. It is swallowed so that the test can go on from there.
    try {
        OutgoingOperations(c, clock).Attempt(TOrderUpload::Operation, receipt, backOffice);
    } catch (const Exception&) {
    }
}

// Keeps the order of the list, so comparing the names checks the sorting too.
QStringList bookingNames(const QList<WaitingBooking>& bookings)
{
    QStringList found;
    for (const WaitingBooking& booking : bookings)
        found << booking.Kind + QLatin1Char(' ') + booking.Number;
    return found;
}

} // namespace

// What waits for the back office, as the status bar shows it and the clerk settles it.
class TestDbBookingsWaiting : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        database_ = std::make_unique<TestDatabase>();
        upgradeToProgramSchema(*database_);
    }

    void oneRefusedReceiptIsShownAndListed()
    {
        db::Connection& c = database_->connection();
        ManualClock clock(waitedFrom);
        // The clock is not moved after this: a refusal is shown at once, with no hour to wait.
        refuseReceipt(c, clock, QStringLiteral("43"));
        bool loggedIn = false;
        LumoraWaitingIndicator indicator(std::make_unique<TBookingsWaiting>(c, clock),
                                         [&] { return loggedIn; });
        indicator.Refresh();
        QVERIFY(!indicator.isHidden());
        QCOMPARE(indicator.text(), QStringLiteral("Lumora: 1 venter"));

        TBookingsWaiting waiting(c, clock);
        // The login state is captured by reference, so setting it further down takes effect in the
        // window that is already open.
        TfrmLumoraVenter list(waiting, [&] { return loggedIn; });
        QCOMPARE(list.grdVenter->rowCount(), 1);
        QCOMPARE(list.grdVenter->item(0, 0)->text(), QStringLiteral("Bong"));
        QCOMPARE(list.grdVenter->item(0, 1)->text(), QStringLiteral("43"));
        QCOMPARE(list.grdVenter->item(0, 2)->text(), QStringLiteral("02.03.2026 10:00"));
        QCOMPARE(list.grdVenter->item(0, 3)->text(), QStringLiteral("HTTP 400 Bad Request"));
        // Nobody logged in: nothing is decided.
        list.btnRegistrert->click();
        QCOMPARE(list.grdVenter->rowCount(), 1);
        loggedIn = true;
        list.btnRegistrert->click();
        QCOMPARE(list.grdVenter->rowCount(), 0);
        // Marking by hand ends in the same state as an answer from the back office would.
        QCOMPARE(OutgoingOperations(c).Find(TOrderUpload::Operation, "43")->Status,
                 OutgoingOperations::State::Confirmed);
        // The indicator has a TBookingsWaiting of its own and is asked to refresh before it is
        // expected to have noticed the clerk's choice.
        indicator.Refresh();
        QVERIFY(indicator.isHidden());
    }

    // The limit itself does not count as past: at exactly UnansweredSeconds nothing is listed, one
    // second later both the receipt and the cancellation are.
    void theUnansweredWaitAnHourBeforeTheyAreListed_data()
    {
        QTest::addColumn<int>("ageSeconds");
        QTest::addColumn<bool>("listed");
        QTest::newRow("at the hour") << TBookingsWaiting::UnansweredSeconds << false;
        QTest::newRow("past the hour") << TBookingsWaiting::UnansweredSeconds + 1 << true;
    }
    void theUnansweredWaitAnHourBeforeTheyAreListed()
    {
        QFETCH(int, ageSeconds);
        QFETCH(bool, listed);
        db::Connection& c = database_->connection();
        ManualClock clock(waitedFrom);
        leaveReceiptUnanswered(c, clock, QStringLiteral("44"));
        c.exec("INSERT INTO ORDRE_LUMORA_KANSELLERES (OAK_OR_ID, OAK_LAGT_TIL, OAK_FORSOKT_SIST) VALUES "
               "(801, ?, ?)",
               {waitedFrom, waitedFrom});
        // Queued, never tried yet: nothing to show.
        c.exec("INSERT INTO ORDRE_LUMORA_SLETTES (OAS_OR_ID, OAS_LAGT_TIL) VALUES (802, ?)", {waitedFrom});
        clock.advanceSecs(ageSeconds);
        TBookingsWaiting waiting(c, clock);
        QCOMPARE(bookingNames(waiting.Waiting()),
                 listed ? (QStringList{"Bong 44", "Kansellering av nettordre 801"}) : QStringList());
    }

    void theClerkSendsAgainOrMarksRegistered()
    {
        db::Connection& c = database_->connection();
        ManualClock clock(waitedFrom);
        leaveReceiptUnanswered(c, clock, QStringLiteral("44"));
        c.exec("INSERT INTO ORDRE_LUMORA_KANSELLERES (OAK_OR_ID, OAK_LAGT_TIL, OAK_FORSOKT_SIST) VALUES "
               "(801, ?, ?)",
               {waitedFrom, waitedFrom});
        // This deletion has been tried, unlike the one in the test before, so it is listed and
        // makes the third booking.
        c.exec(
            "INSERT INTO ORDRE_LUMORA_SLETTES (OAS_OR_ID, OAS_LAGT_TIL, OAS_FORSOKT_SIST) VALUES (802, ?, ?)",
            {waitedFrom, waitedFrom});
        clock.advanceSecs(2 * TBookingsWaiting::UnansweredSeconds);
        TBookingsWaiting waiting(c, clock);
        const QList<WaitingBooking> listed = waiting.Waiting();
        QCOMPARE(listed.size(), 3);
        // Walks a list fetched beforehand, so settling one booking does not disturb the loop.
        for (const WaitingBooking& booking : listed) {
            if (booking.Number == QLatin1String("801"))
                waiting.MarkRegistered(booking);
            else
                waiting.SendAgain(booking);
        }
        // Sending again empties the list without ending the booking: it goes back to waiting for
        // its next attempt.
        QVERIFY(waiting.Waiting().isEmpty());
        QCOMPARE(OutgoingOperations(c).Find(TOrderUpload::Operation, "44")->Status,
                 OutgoingOperations::State::ToSend);
        // Marking a cancellation as registered removes its row, so it will not be sent any more.
        QCOMPARE(c.query("SELECT COUNT(*) FROM ORDRE_LUMORA_KANSELLERES").value(0, 0).toInt(), 0);
        // The deletion keeps its row but loses the time of its last attempt, which makes it look
        // queued and never tried.
        QVERIFY(c.query("SELECT OAS_FORSOKT_SIST FROM ORDRE_LUMORA_SLETTES").value(0, 0).isNull());
    }

private:
    std::unique_ptr<TestDatabase> database_;
};

LUMORA_TEST_MAIN(TestDbBookingsWaiting)
#include "tst_db_bookingswaiting.moc"
