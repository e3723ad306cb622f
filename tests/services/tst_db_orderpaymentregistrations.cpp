#include "UploadRig.h"

#include "frame/Exception.h"
#include "services/OrderPaymentRegistrations.h"
#include "services/OutgoingOperations.h"
#include "support/main/TestMain.h"
#include "support/ManualClock.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <QTest>

namespace {

const QDateTime tuesday(QDate(2026, 3, 3), QTime(10, 0));

// The back office's orders and the payments they hold, by order; each request answered in turn.
struct BackOffice
{
    enum class Answer
    {
        Confirm,
        KeepNoReply, // the payment kept, the reply lost
        LoseNoReply, // nothing kept, no reply
        Refuse       // the back office's own no
    };
    QHash<int, QList<Money>> payments;
    QStringList sent;
    int asked = 0;
    QList<Answer> answers;
    std::function<void()> whileSending;

    OrderPaymentRegistrations::Peer peer()
    {
        return {[this](const OrderPaymentRegistration& r) {
                    ++asked;
                    return int(payments.value(r.ProductOrderId).count(r.Amount));
                },
                [this](const OrderPaymentRegistration& r) {
                    sent << QStringLiteral("%1/%2 %3 %4")
                                .arg(r.Or_Id)
                                .arg(r.ProductOrderId)
                                .arg(r.Amount.toString(QLocale::c()), r.Notes);
                    if (whileSending)
                        whileSending();
                    const Answer answer = answers.isEmpty() ? Answer::Confirm : answers.takeFirst();
                    if (answer == Answer::Refuse)
                        throw Exception(QStringLiteral("HTTP 400 Bad Request"));
                    if (answer != Answer::LoseNoReply)
                        payments[r.ProductOrderId] << r.Amount;
                    if (answer != Answer::Confirm)
                        throw Exception(QStringLiteral("Timeout"));
                    return true;
                }};
    }
};

} // namespace

// The payments on back-office orders a saved sale owes the back office: each sent until the back office
// confirms it, never once it has; one whose answer was lost is asked about, not sent again blindly.
class TestDbOrderPaymentRegistrations : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        database_ = std::make_unique<TestDatabase>();
        upgradeToProgramSchema(*database_);
        log_ = std::make_shared<RecordingLog>();
        logger_.ClearSinks();
        logger_.AddSink(log_);
    }

    void aPaymentIsSentUntilConfirmedAndThenNoMore()
    {
        db::Connection& c = database_->connection();
        write(c, {1234, 4711, Money::fromUnits(-150), QStringLiteral("KONTANT -150,00")});
        write(c, {1234, 801, Money::fromDecimal(20050, 2), QString()});
        ManualClock clock(tuesday);
        OrderPaymentRegistrations registrations(c, logger_, clock);
        BackOffice backOffice;
        backOffice.answers = {BackOffice::Answer::Refuse};
        QCOMPARE(registrations.SendPending(backOffice.peer()), 1);
        QCOMPARE(backOffice.sent, (QStringList{"1234/801 200.50 ", "1234/4711 -150.00 KONTANT -150,00"}));
        QCOMPARE(stateOf(c, "1234/801"), int(OutgoingOperations::State::Refused));
        QCOMPARE(answerOf(c, "1234/801"), QStringLiteral("HTTP 400 Bad Request"));
        // The refused one again at the next pass, the confirmed one not.
        backOffice.sent.clear();
        QCOMPARE(registrations.SendPending(backOffice.peer()), 0);
        QCOMPARE(backOffice.sent, QStringList{"1234/801 200.50 "});
        backOffice.sent.clear();
        QCOMPARE(registrations.SendPending(backOffice.peer()), 0);
        QCOMPARE(backOffice.sent, QStringList());
        QCOMPARE(backOffice.payments.value(801).size(), 1);
        QCOMPARE(backOffice.payments.value(4711).size(), 1);
    }

    void onlyTheReceiptsOwnAreSentAfterItsSave()
    {
        db::Connection& c = database_->connection();
        write(c, {1233, 700, Money::fromUnits(10), QString()});
        write(c, {1234, 4711, Money::fromUnits(150), QString()});
        ManualClock clock(tuesday);
        BackOffice backOffice;
        QCOMPARE(OrderPaymentRegistrations(c, logger_, clock).SendPending(backOffice.peer(), 1234), 0);
        QCOMPARE(backOffice.sent, QStringList{"1234/4711 150.00 "});
    }

    // A reply that never came: left alone while its sender may still wait, then the order is asked whether
    // it holds the payment, beyond the payments of that amount it held before the first attempt.
    void aPaymentWhoseAnswerWasLostIsAskedAbout_data()
    {
        QTest::addColumn<BackOffice::Answer>("first");
        QTest::addColumn<int>("heldBefore");
        QTest::addColumn<int>("paymentsAfter");
        QTest::newRow("kept") << BackOffice::Answer::KeepNoReply << 0 << 1;
        QTest::newRow("lost") << BackOffice::Answer::LoseNoReply << 0 << 1;
        QTest::newRow("kept, one alike before") << BackOffice::Answer::KeepNoReply << 1 << 2;
        QTest::newRow("lost, one alike before") << BackOffice::Answer::LoseNoReply << 1 << 2;
    }
    void aPaymentWhoseAnswerWasLostIsAskedAbout()
    {
        QFETCH(BackOffice::Answer, first);
        QFETCH(int, heldBefore);
        QFETCH(int, paymentsAfter);
        db::Connection& c = database_->connection();
        write(c, {1234, 4711, Money::fromUnits(150), QString()});
        ManualClock clock(tuesday);
        OrderPaymentRegistrations registrations(c, logger_, clock);
        BackOffice backOffice;
        for (int i = 0; i < heldBefore; ++i)
            backOffice.payments[4711] << Money::fromUnits(150);
        backOffice.payments[4711] << Money::fromUnits(100);
        backOffice.answers = {first};
        QCOMPARE(registrations.SendPending(backOffice.peer()), 1);
        QCOMPARE(stateOf(c, "1234/4711"), int(OutgoingOperations::State::Unanswered));
        QCOMPARE(registrations.SendPending(backOffice.peer()), 1);
        QCOMPARE(backOffice.sent.size(), 1);
        clock.advanceSecs(OutgoingOperations::InFlightSeconds);
        QCOMPARE(registrations.SendPending(backOffice.peer()), 0);
        QCOMPARE(backOffice.payments.value(4711).count(Money::fromUnits(150)), paymentsAfter);
        QCOMPARE(backOffice.sent.size(), first == BackOffice::Answer::KeepNoReply ? 1 : 2);
        QCOMPARE(stateOf(c, "1234/4711"), int(OutgoingOperations::State::Confirmed));
    }

    // A payment begun before its state had a record of its own, its answer lost: any payment of its amount
    // on the order counts as this one.
    void aPaymentBegunBeforeItsRecordIsAskedAbout()
    {
        db::Connection& c = database_->connection();
        c.exec(
            OrderPaymentRegistrations::InsertSql(),
            OrderPaymentRegistrations::InsertValues({1234, 4711, Money::fromUnits(150), QString()}, tuesday));
        c.exec("INSERT INTO LUMORA_OPERASJON (LOP_TYPE, LOP_REFERANSE, LOP_STATUS, LOP_FORSOK, LOP_LAGT_TIL, "
               "LOP_FORSOKT_SIST) VALUES ('ProductOrder/AddPosPayment', '1234/4711', 1, 1, ?, ?)",
               {tuesday, tuesday});
        ManualClock clock(tuesday.addSecs(OutgoingOperations::InFlightSeconds));
        BackOffice backOffice;
        backOffice.payments[4711] << Money::fromUnits(150);
        QCOMPARE(OrderPaymentRegistrations(c, logger_, clock).SendPending(backOffice.peer()), 0);
        QCOMPARE(backOffice.sent, QStringList());
    }

    // A row one sender claimed is left alone by another until its outcome is recorded.
    void aClaimedAttemptIsNotSentBySomeoneElse()
    {
        db::Connection& c = database_->connection();
        write(c, {1234, 4711, Money::fromUnits(150), QString()});
        ManualClock clock(tuesday);
        std::unique_ptr<db::Connection> other = database_->connect();
        BackOffice first;
        BackOffice second;
        OrderPaymentRegistrations secondSender(*other, logger_, clock);
        // The second sender starts its pass while the first is sending.
        int left = -1;
        first.whileSending = [&] {
            if (left == -1)
                left = secondSender.SendPending(second.peer());
        };
        QCOMPARE(OrderPaymentRegistrations(c, logger_, clock).SendPending(first.peer()), 0);
        QCOMPARE(first.sent.size(), 1);
        QCOMPARE(second.sent, QStringList());
        QCOMPARE(left, 1);
    }

private:
    static void write(db::Connection& c, const OrderPaymentRegistration& r)
    {
        // As the sale's save writes it, in one transaction.
        db::Transaction save(c);
        c.exec(OrderPaymentRegistrations::InsertSql(), OrderPaymentRegistrations::InsertValues(r, tuesday));
        const db::GroupedStatement record = OrderPaymentRegistrations::RecordStatement(r, tuesday);
        c.exec(record.sql, record.params);
        save.commit();
    }
    static int stateOf(db::Connection& c, const QString& reference)
    {
        return int(OutgoingOperations(c).Find(OrderPaymentRegistrations::Operation, reference)->Status);
    }
    static QString answerOf(db::Connection& c, const QString& reference)
    {
        return OutgoingOperations(c).Find(OrderPaymentRegistrations::Operation, reference)->Answer;
    }

    std::unique_ptr<TestDatabase> database_;
    TLogger logger_;
    std::shared_ptr<RecordingLog> log_;
};

LUMORA_TEST_MAIN(TestDbOrderPaymentRegistrations)
#include "tst_db_orderpaymentregistrations.moc"
