#include "UploadRig.h"

#include "frame/Exception.h"
#include "services/OrderPaymentRegistrations.h"
#include "support/main/TestMain.h"
#include "support/ManualClock.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <QTest>

namespace {

const QDateTime tuesday(QDate(2026, 3, 3), QTime(10, 0));

struct Sent
{
    QStringList sent;
    // The answers in turn: true confirmed, false not, none a refusal that raises.
    QList<std::optional<bool>> answers;

    OrderPaymentRegistrations::Send send()
    {
        return [this](const OrderPaymentRegistration& r) {
            sent << QStringLiteral("%1/%2 %3 %4")
                        .arg(r.Or_Id)
                        .arg(r.ProductOrderId)
                        .arg(r.Amount.toString(QLocale::c()), r.Notes);
            const std::optional<bool> answer =
                answers.isEmpty() ? std::optional<bool>(true) : answers.takeFirst();
            if (!answer)
                throw Exception(QStringLiteral("Lumora.API svarer ikke"));
            return *answer;
        };
    }
};

} // namespace

// The payments on back-office orders a saved sale owes the back office: each sent until the back office
// confirms it, never once it has, and never by two senders at once.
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
        Sent peer;
        peer.answers = {std::nullopt, true};
        QCOMPARE(registrations.SendPending(peer.send()), 1);
        QCOMPARE(peer.sent, (QStringList{"1234/801 200.50 ", "1234/4711 -150.00 KONTANT -150,00"}));
        QCOMPARE(errorOf(c, 801), QStringLiteral("Lumora.API svarer ikke"));
        // The failed one again at the next pass, the confirmed one not.
        peer.sent.clear();
        QCOMPARE(registrations.SendPending(peer.send()), 0);
        QCOMPARE(peer.sent, QStringList{"1234/801 200.50 "});
        peer.sent.clear();
        QCOMPARE(registrations.SendPending(peer.send()), 0);
        QCOMPARE(peer.sent, QStringList());
        QCOMPARE(log_->lines(QStringLiteral("WRN")), QStringList());
    }

    void onlyTheReceiptsOwnAreSentAfterItsSave()
    {
        db::Connection& c = database_->connection();
        write(c, {1233, 700, Money::fromUnits(10), QString()});
        write(c, {1234, 4711, Money::fromUnits(150), QString()});
        ManualClock clock(tuesday);
        Sent peer;
        QCOMPARE(OrderPaymentRegistrations(c, logger_, clock).SendPending(peer.send(), 1234), 0);
        QCOMPARE(peer.sent, QStringList{"1234/4711 150.00 "});
    }

    // An attempt whose end was never recorded (the program killed between the send and its record): left
    // alone while it may still be under way, then sent once more, the repeat logged.
    void anAttemptWithoutOutcomeIsRepeatedOnceItIsOld_data()
    {
        QTest::addColumn<int>("secondsAgo");
        QTest::addColumn<bool>("sent");
        QTest::newRow("just claimed") << 0 << false;
        QTest::newRow("at the limit") << OrderPaymentRegistrations::LostAttemptSeconds << false;
        QTest::newRow("past the limit") << OrderPaymentRegistrations::LostAttemptSeconds + 1 << true;
    }
    void anAttemptWithoutOutcomeIsRepeatedOnceItIsOld()
    {
        QFETCH(int, secondsAgo);
        QFETCH(bool, sent);
        db::Connection& c = database_->connection();
        write(c, {1234, 4711, Money::fromUnits(150), QString()});
        c.exec("UPDATE ORDRE_LUMORA_BETALING SET OLB_FORSOK = 1, OLB_FORSOKT_SIST = ?",
               {tuesday.addSecs(-secondsAgo)});
        ManualClock clock(tuesday);
        Sent peer;
        QCOMPARE(OrderPaymentRegistrations(c, logger_, clock).SendPending(peer.send()), sent ? 0 : 1);
        QCOMPARE(peer.sent.size(), sent ? 1 : 0);
        QCOMPARE(log_->lines(QStringLiteral("WRN")).size(), sent ? 1 : 0);
    }

    // A row one sender claimed is left alone by another until its outcome is recorded.
    void aClaimedAttemptIsNotSentBySomeoneElse()
    {
        db::Connection& c = database_->connection();
        write(c, {1234, 4711, Money::fromUnits(150), QString()});
        ManualClock clock(tuesday);
        std::unique_ptr<db::Connection> other = database_->connect();
        Sent first;
        Sent second;
        OrderPaymentRegistrations secondSender(*other, logger_, clock);
        // The second sender starts its pass while the first is sending.
        first.answers = {true};
        int left = -1;
        OrderPaymentRegistrations::Send inner = first.send();
        QCOMPARE(
            OrderPaymentRegistrations(c, logger_, clock).SendPending([&](const OrderPaymentRegistration& r) {
                left = secondSender.SendPending(second.send());
                return inner(r);
            }),
            0);
        QCOMPARE(first.sent.size(), 1);
        QCOMPARE(second.sent, QStringList());
        QCOMPARE(left, 1);
    }

private:
    static void write(db::Connection& c, const OrderPaymentRegistration& r)
    {
        c.exec(OrderPaymentRegistrations::InsertSql(), OrderPaymentRegistrations::InsertValues(r, tuesday));
    }
    static QString errorOf(db::Connection& c, int ProductOrderId)
    {
        return c
            .query("SELECT OLB_FEIL FROM ORDRE_LUMORA_BETALING WHERE OLB_LUMORA_OR_ID = ?", {ProductOrderId})
            .value(0, 0)
            .toString();
    }

    std::unique_ptr<TestDatabase> database_;
    TLogger logger_;
    std::shared_ptr<RecordingLog> log_;
};

LUMORA_TEST_MAIN(TestDbOrderPaymentRegistrations)
#include "tst_db_orderpaymentregistrations.moc"
