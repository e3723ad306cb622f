/*
 * Checks the durable record of operations owed to a peer, using a scripted peer that counts what
 * it is asked and sent, and a clock that moves only when a test advances it. Each test drives a
 * record through Add and Attempt, then reads back its state with Find, Waiting or IsUnanswered.
 * The recurring pattern is a first attempt that goes wrong, an advance of InFlightSeconds, and a
 * second attempt that may ask, send or do neither. The peer's counters are compared along with the
 * state, since a right state with one send too many would still be a double booking.
 */
#include "frame/db/NumberSeries.h"
#include "frame/db/SchemaUpgrade.h"
#include "frame/db/ScriptRunner.h"
#include "frame/db/ScriptSource.h"
#include "frame/log/Logger.h"
#include "services/OutgoingOperations.h"
#include "support/main/TestMain.h"
#include "support/ManualClock.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <QTest>

using State = OutgoingOperations::State;

namespace {

// Half of a record's key. The other half is the reference: "1234/801" is order 1234 and product
// order 801, as the rows written in the last test show.
const QString payment = QStringLiteral("ProductOrder/AddPosPayment");

// A peer that keeps what it is sent and answers each request in turn.
struct StandIn
{
    enum class Answer
    {
        Confirm,
        Accept,    // answered, but its query does not show it yet
        NoReply,   // kept, the reply lost
        TimeOut,   // not kept, no reply
        Refuse,    // the peer's own no
        HttpRefuse // "HTTP 400 ..." as the client reports it
    };
    // Goes up whenever the peer keeps a booking, also when the reply is lost. A booking sent twice
    // by mistake therefore shows as 2 here.
    int booked = 0;
    int asked = 0;
    int sent = 0;
    bool askable = true;
    QList<Answer> answers;
    // Runs inside Send, before the answer is picked. A test can use it to look at the database, or
    // start another attempt, while the request is still out.
    std::function<void()> whileSending;

    // The lambdas hold this StandIn by pointer, so it must outlive the Peer. Peers made from one
    // StandIn share its counters and its list of answers.
    OutgoingOperations::Peer peer()
    {
        OutgoingOperations::Peer p;
        // When askable is false, Ask stays an empty function, which is how a Peer says it has no
        // question to offer.
        if (askable)
            p.Ask = [this](const OutgoingOperations::Record&) {
                ++asked;
                return booked > 0;
            };
        p.Send = [this](const OutgoingOperations::Record&) {
            ++sent;
            if (whileSending)
                whileSending();
            // Once the list is used up the peer confirms. With {TimeOut}, the first send is lost
            // and the second is booked, so sent ends at 2 and booked at 1.
            const Answer answer = answers.isEmpty() ? Answer::Confirm : answers.takeFirst();
            switch (answer) {
            case Answer::Confirm:
                ++booked;
                return State::Confirmed;
            case Answer::Accept:
                ++booked;
                return State::SentNotFound;
            // Counted before the throw: the peer has the booking, but the sender sees the same
            // kind of exception as for TimeOut and can't tell the two apart.
            case Answer::NoReply:
                ++booked;
                throw Exception(QStringLiteral("Fikk ikke svar fra Lumora innen 30 sekunder"));
            case Answer::TimeOut:
                throw Exception(QStringLiteral("Timeout"));
            case Answer::Refuse:
                throw OutgoingOperations::Refusal(QStringLiteral("Ordren finnes ikke"));
            case Answer::HttpRefuse:
                // A plain Exception, not a Refusal, so its text is all that tells this answer from
                // a lost one.
                throw Exception(QStringLiteral("HTTP 400 Bad Request"));
            }
            // The cases above each return or throw. This line gives the lambda a value on the path
            // after the switch.
            return State::Unanswered;
        };
        return p;
    }
};

// Runs the defaults script with the pieces it needs. The runner's lambda refers to series, so
// series is declared first and outlives the runner.
void applyDefaults(db::Connection& connection)
{
    TLogger logger;
    db::ResourceScriptSource scripts;
    db::NumberSeries series(connection);
    db::ScriptRunner runner(connection, scripts, logger,
                            [&series](const QString& name) { return series.GetID(name); });
    ScriptedPrompter prompter;
    db::SchemaUpgrade(connection, runner, series, prompter).ApplyDefaultsScript();
}

// Turns a raised error into the state it left behind, so a test can compare states without caring
// which way Attempt ended. It relies on the record existing after a throw. Attempt makes that
// record itself, since several tests get here without calling Add.
State attempt(OutgoingOperations& records, StandIn& peer, bool clerkResends = false)
{
    try {
        return records.Attempt(payment, QStringLiteral("1234/801"), peer.peer(), clerkResends);
    } catch (const Exception&) {
        return records.Find(payment, QStringLiteral("1234/801"))->Status;
    }
}

} // namespace

// The durable record of one booking owed to a peer: written with its local change, committed as sent before
// the request leaves, asked about after a lost answer, never sent twice by itself.
class TestDbOutgoingOperations : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before each test and before each data row, so no row sees a record left by the one
    // before it.
    void init()
    {
        database_ = std::make_unique<TestDatabase>();
        upgradeToProgramSchema(*database_);
    }

    void aRecordIsWrittenWithItsChangeAndOnce()
    {
        db::Connection& c = database_->connection();
        ManualClock clock;
        OutgoingOperations records(c, clock);
        // Add takes part in the caller's transaction: after the rollback the record is gone
        // together with the change it belongs to.
        c.beginTransaction();
        records.Add(payment, QStringLiteral("1234/801"), QStringLiteral("før"));
        c.rollback();
        QVERIFY(!records.Find(payment, QStringLiteral("1234/801")));

        c.beginTransaction();
        records.Add(payment, QStringLiteral("1234/801"), QStringLiteral("før"));
        c.commit();
        // A second Add for the same key changes nothing. The data stays "før", and the state and
        // the count of attempts are untouched.
        records.Add(payment, QStringLiteral("1234/801"), QStringLiteral("etter"));
        const OutgoingOperations::Record record = *records.Find(payment, QStringLiteral("1234/801"));
        QCOMPARE(record.Status, State::ToSend);
        QCOMPARE(record.Data, QStringLiteral("før"));
        QCOMPARE(record.Added, clock.now());
        QCOMPARE(record.Attempts, 0);
        QVERIFY(!record.LastAttempt.isValid());
    }

    void theSentStateIsCommittedBeforeTheRequestLeaves()
    {
        db::Connection& c = database_->connection();
        ManualClock clock;
        OutgoingOperations records(c, clock);
        // A second connection shows what others can see during the send, apart from what the first
        // connection alone would read back.
        std::unique_ptr<db::Connection> other = database_->connect();
        StandIn peer;
        std::optional<OutgoingOperations::Record> seen;
        peer.whileSending = [&] { seen = OutgoingOperations(*other, clock).Find(payment, "1234/801"); };
        QCOMPARE(attempt(records, peer), State::Confirmed);
        QVERIFY(seen);
        // The state on disk during the send is already Unanswered, with the attempt counted. If
        // the program stopped here, the next run would find a request that may have arrived, not
        // one still to send.
        QCOMPARE(seen->Status, State::Unanswered);
        QCOMPARE(seen->Attempts, 1);
        QCOMPARE(seen->LastAttempt, clock.now());
        // The limit lies one second after the attempt, so it is the confirmation and not the age
        // that keeps the record off the list.
        QVERIFY(records.Waiting(clock.now().addSecs(1)).isEmpty());

        c.beginTransaction();
        // Inside a caller's open transaction the sent state could not be committed on its own
        // before the request, so Attempt must throw.
        QVERIFY_THROWS_EXCEPTION(Exception, records.Attempt(payment, "1234/802", peer.peer()));
        c.rollback();
    }

    // The columns booked and sent are totals after the second attempt. In "lost, asked" the first
    // send is dropped, the question finds 0 bookings, and the second send gets the default
    // Confirm: booked 1, sent 2.
    void aLostAnswerIsAskedAboutBeforeAnythingIsSentAgain_data()
    {
        QTest::addColumn<StandIn::Answer>("first");
        QTest::addColumn<bool>("askable");
        QTest::addColumn<bool>("clerkResends");
        QTest::addColumn<int>("booked");
        QTest::addColumn<int>("sent");
        QTest::addColumn<State>("left");
        // The peer kept the booking: an answer to the question confirms it.
        QTest::newRow("kept, asked") << StandIn::Answer::NoReply << true << false << 1 << 1
                                     << State::Confirmed;
        // The peer never had it: "not there" sends it again.
        QTest::newRow("lost, asked") << StandIn::Answer::TimeOut << true << false << 1 << 2
                                     << State::Confirmed;
        // No question: nothing goes again by itself, whether the peer has it or not.
        QTest::newRow("kept, cannot ask")
            << StandIn::Answer::NoReply << false << false << 1 << 1 << State::Unanswered;
        QTest::newRow("lost, cannot ask")
            << StandIn::Answer::TimeOut << false << false << 0 << 1 << State::Unanswered;
        // The clerk's word sends it again.
        QTest::newRow("lost, clerk resends")
            << StandIn::Answer::TimeOut << false << true << 1 << 2 << State::Confirmed;
        // Answered but not found: only asked about.
        QTest::newRow("accepted, not found yet")
            << StandIn::Answer::Accept << true << false << 1 << 1 << State::Confirmed;
    }

    void aLostAnswerIsAskedAboutBeforeAnythingIsSentAgain()
    {
        QFETCH(StandIn::Answer, first);
        QFETCH(bool, askable);
        QFETCH(bool, clerkResends);
        ManualClock clock;
        OutgoingOperations records(database_->connection(), clock);
        StandIn peer;
        peer.askable = askable;
        peer.answers = {first};
        const State afterFirst = attempt(records, peer);
        // Accept is the one first answer here that returns normally. The others throw, and
        // attempt() then reads Unanswered from the record.
        QCOMPARE(afterFirst, first == StandIn::Answer::Accept ? State::SentNotFound : State::Unanswered);
        QCOMPARE(peer.asked, 0);
        // While its sender may still be waiting, nobody else touches it.
        QCOMPARE(attempt(records, peer), afterFirst);
        QCOMPARE(peer.sent, 1);
        QCOMPARE(peer.asked, 0);

        // Advancing by exactly InFlightSeconds is enough: the bound itself already counts as no
        // longer in flight.
        clock.advanceSecs(OutgoingOperations::InFlightSeconds);
        QFETCH(int, booked);
        QFETCH(int, sent);
        QFETCH(State, left);
        QCOMPARE(attempt(records, peer, clerkResends), left);
        QCOMPARE(peer.booked, booked);
        QCOMPARE(peer.sent, sent);
        // Once settled nothing more is asked or sent.
        const int asked = peer.asked;
        // Moves past the in-flight time once more, so that it is not this wait that holds the
        // third attempt back.
        clock.advanceSecs(OutgoingOperations::InFlightSeconds);
        attempt(records, peer);
        QCOMPARE(peer.sent, sent);
        // The rows left unsettled are the two without a question, where the addition is 0. An
        // askable row left unsettled would expect one more question.
        QCOMPARE(peer.asked, left == State::Confirmed ? asked : asked + (askable ? 1 : 0));
    }

    void aSentButUnseenBookingIsNeverSentAgain()
    {
        ManualClock clock;
        OutgoingOperations records(database_->connection(), clock);
        StandIn peer;
        peer.answers = {StandIn::Answer::Accept};
        OutgoingOperations::Peer unseen = peer.peer();
        // Answers "not there" each time but still counts on the shared peer, so the totals below
        // cover both functions.
        unseen.Ask = [&peer](const OutgoingOperations::Record&) {
            ++peer.asked;
            return false;
        };
        QCOMPARE(records.Attempt(payment, "1234/801", unseen), State::SentNotFound);
        // For an Unanswered record "not there" leads to a new send, but for SentNotFound it does
        // not. Three passes give three questions and still one send.
        for (int pass = 0; pass < 3; ++pass) {
            clock.advanceSecs(OutgoingOperations::InFlightSeconds);
            QCOMPARE(records.Attempt(payment, "1234/801", unseen), State::SentNotFound);
        }
        QCOMPARE(peer.sent, 1);
        QCOMPARE(peer.asked, 3);
    }

    void theAnswerThatCouldNotBeHadIsKeptAndRaised()
    {
        ManualClock clock;
        OutgoingOperations records(database_->connection(), clock);
        StandIn peer;
        peer.answers = {StandIn::Answer::TimeOut};
        QVERIFY_THROWS_EXCEPTION(Exception, records.Attempt(payment, "1234/801", peer.peer()));
        QCOMPARE(records.Find(payment, "1234/801")->Answer, QStringLiteral("Timeout"));
        clock.advanceSecs(OutgoingOperations::InFlightSeconds);
        OutgoingOperations::Peer mute = peer.peer();
        // Here the question itself fails. Without an answer nothing may be sent, so the record
        // stays Unanswered and the newer error text replaces "Timeout".
        mute.Ask = [](const OutgoingOperations::Record&) -> bool {
            throw Exception(QStringLiteral("Lumora.API svarer ikke"));
        };
        QVERIFY_THROWS_EXCEPTION(Exception, records.Attempt(payment, "1234/801", mute));
        const OutgoingOperations::Record record = *records.Find(payment, "1234/801");
        QCOMPARE(record.Status, State::Unanswered);
        QCOMPARE(record.Answer, QStringLiteral("Lumora.API svarer ikke"));
        QCOMPARE(peer.sent, 1);
    }

    void aRefusalKeepsThePeersTextAndMayGoAgain_data()
    {
        QTest::addColumn<QString>("error");
        QTest::addColumn<State>("left");
        // The empty text makes the test's peer throw a Refusal. The other rows throw a plain
        // Exception with the text given.
        QTest::newRow("refusal") << "" << State::Refused;
        QTest::newRow("HTTP 400") << "HTTP 400 Bad Request" << State::Refused;
        // The status may end the text, with no reason phrase after it.
        QTest::newRow("HTTP 409") << "HTTP 409" << State::Refused;
        // Not let in, or too busy: nothing said about the booking.
        QTest::newRow("HTTP 401") << "HTTP 401 Unauthorized" << State::Unanswered;
        QTest::newRow("HTTP 429") << "HTTP 429 Too Many Requests" << State::Unanswered;
        QTest::newRow("HTTP 500") << "HTTP 500 Internal Server Error" << State::Unanswered;
        // This text begins with "HTTP 400", so a plain prefix test would wrongly take it for a
        // refusal. The number has to end after three digits.
        QTest::newRow("HTTP 4000 is no status") << "HTTP 4000" << State::Unanswered;
    }

    void aRefusalKeepsThePeersTextAndMayGoAgain()
    {
        QFETCH(QString, error);
        QFETCH(State, left);
        ManualClock clock;
        OutgoingOperations records(database_->connection(), clock);
        OutgoingOperations::Peer peer;
        int sent = 0;
        peer.Send = [&](const OutgoingOperations::Record&) -> State {
            ++sent;
            if (error.isEmpty())
                throw OutgoingOperations::Refusal(QStringLiteral("Ordren finnes ikke"));
            throw Exception(error);
        };
        // Both ways out are accepted: a returned state must be Refused, and a raised error must
        // carry the client's text unchanged.
        try {
            QCOMPARE(records.Attempt(payment, "1234/801", peer), State::Refused);
        } catch (const Exception& raised) {
            QCOMPARE(raised.message(), error);
        }
        const OutgoingOperations::Record record = *records.Find(payment, "1234/801");
        QCOMPARE(record.Status, left);
        QCOMPARE(record.Answer, error.isEmpty() ? QStringLiteral("Ordren finnes ikke") : error);
        // A refused booking is listed at once, and the peer does not have it, so the next attempt sends it.
        QCOMPARE(records.Waiting(clock.now()).size(), left == State::Refused ? 1 : 0);
        if (left == State::Refused) {
            peer.Send = [&](const OutgoingOperations::Record&) {
                ++sent;
                return State::Confirmed;
            };
            // The clock has not moved since the refusal. A refused record, unlike an unanswered
            // one, need not wait out InFlightSeconds.
            QCOMPARE(records.Attempt(payment, "1234/801", peer), State::Confirmed);
            QCOMPARE(sent, 2);
        }
    }

    void twoSendersNeverSendOneBookingTogether()
    {
        ManualClock clock;
        OutgoingOperations records(database_->connection(), clock);
        std::unique_ptr<db::Connection> other = database_->connect();
        StandIn peer;
        // Starts as a state the inner attempt must not return, so the comparison below also fails
        // if that attempt never ran.
        State second = State::ToSend;
        bool once = true;
        // The inner attempt uses the same peer. If it did send, it would come back into this hook,
        // and the flag stops that from going on without end.
        peer.whileSending = [&] {
            if (std::exchange(once, false))
                second = OutgoingOperations(*other, clock).Attempt(payment, "1234/801", peer.peer());
        };
        QCOMPARE(records.Attempt(payment, "1234/801", peer.peer()), State::Confirmed);
        QCOMPARE(second, State::Unanswered);
        QCOMPARE(peer.sent, 1);
        QCOMPARE(peer.asked, 0);
    }

    // The limit is strict: an attempt exactly 3600 seconds old is not listed, and one of 3601
    // seconds is.
    void waitingListsTheRefusedAndTheLongUnanswered_data()
    {
        QTest::addColumn<int>("ageSeconds");
        QTest::addColumn<bool>("listed");
        QTest::newRow("just under the hour") << 3599 << false;
        QTest::newRow("at the hour") << 3600 << false;
        QTest::newRow("past the hour") << 3601 << true;
    }

    void waitingListsTheRefusedAndTheLongUnanswered()
    {
        QFETCH(int, ageSeconds);
        QFETCH(bool, listed);
        ManualClock clock;
        OutgoingOperations records(database_->connection(), clock);
        StandIn peer;
        peer.answers = {StandIn::Answer::NoReply};
        attempt(records, peer);
        // Added but never attempted, so it stays off the list at whatever age. The next record is
        // sent and confirmed, since the one NoReply is used up, and is left out too.
        records.Add(payment, QStringLiteral("1235/802"));
        records.Add(payment, QStringLiteral("1236/803"));
        records.Attempt(payment, "1236/803", peer.peer());
        clock.advanceSecs(ageSeconds);
        // At an age of 3601 the attempt lies one second before this limit. At 3600 it falls
        // exactly on it.
        const QList<OutgoingOperations::Record> waiting = records.Waiting(clock.now().addSecs(-3600));
        QCOMPARE(waiting.size(), listed ? 1 : 0);
        if (listed) {
            QCOMPARE(waiting.first().Reference, QStringLiteral("1234/801"));
            QCOMPARE(waiting.first().Answer, QStringLiteral("Fikk ikke svar fra Lumora innen 30 sekunder"));
        }
        // Holds in all three rows: IsUnanswered goes by the state and not by the age.
        QVERIFY(records.IsUnanswered(payment, QStringLiteral("1234/801")));
        QVERIFY(!records.IsUnanswered(payment, QStringLiteral("1235/802")));
        // Settles the record without asking or sending. It then leaves both the list and the
        // unanswered check.
        records.MarkConfirmed(payment, QStringLiteral("1234/801"));
        QVERIFY(records.Waiting(clock.now()).isEmpty());
        QVERIFY(!records.IsUnanswered(payment, QStringLiteral("1234/801")));
    }

    // The defaults script makes records from rows of the payment table: no attempt gives ToSend,
    // an attempt without confirmation gives Unanswered with its error text, and a confirmed row
    // gives Confirmed.
    void paymentsBegunBeforeTheRecordAreAskedAbout()
    {
        db::Connection& c = database_->connection();
        const QDateTime at(QDate(2026, 3, 3), QTime(10, 0));
        const auto write = [&](int productOrderId, int attempts, const QVariant& error,
                               const QVariant& confirmed) {
            c.exec(
                "INSERT INTO ORDRE_LUMORA_BETALING (OLB_OR_ID, OLB_LUMORA_OR_ID, OLB_BELOP, OLB_LAGT_TIL, "
                "OLB_FORSOK, OLB_FORSOKT_SIST, OLB_FEIL, OLB_BEKREFTET) VALUES (1234, ?, 100, ?, ?, ?, ?, ?)",
                {productOrderId, at, attempts,
                 attempts ? QVariant(at) : QVariant(QMetaType::fromType<QDateTime>()), error, confirmed});
        };
        // Nulls that still carry a type, so each parameter is bound as the kind of value its
        // column holds.
        const QVariant none(QMetaType::fromType<QString>());
        const QVariant never(QMetaType::fromType<QDateTime>());
        write(801, 0, none, never);
        write(802, 1, QStringLiteral("Timeout"), never);
        write(803, 1, none, QVariant(at));
        // At every connect.
        applyDefaults(c);
        // The second run must find the records of the first and add none, hence the count of 3
        // below.
        applyDefaults(c);
        OutgoingOperations records(c);
        QCOMPARE(records.Find(payment, "1234/801")->Status, State::ToSend);
        QCOMPARE(records.Find(payment, "1234/802")->Status, State::Unanswered);
        QCOMPARE(records.Find(payment, "1234/802")->Answer, QStringLiteral("Timeout"));
        QCOMPARE(records.Find(payment, "1234/803")->Status, State::Confirmed);
        QCOMPARE(c.query("SELECT COUNT(*) FROM LUMORA_OPERASJON").value(0, 0).toInt(), 3);
    }

private:
    // Replaced in init. Connections got from connect() are locals of a test, so they are gone
    // before the database they belong to.
    std::unique_ptr<TestDatabase> database_;
};

LUMORA_TEST_MAIN(TestDbOutgoingOperations)
#include "tst_db_outgoingoperations.moc"
