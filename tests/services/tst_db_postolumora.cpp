#include "UploadRig.h"

#include "frame/data/ApiFacade.h"
#include "frame/db/Connection.h"
#include "frame/Exception.h"
#include "frame/log/TextLog.h"
#include "frame/mainwindow/PanelInfo.h"
#include "frame/mainwindow/ThreadList.h"
#include "frame/mainwindow/ThreadShutdown.h"
#include "services/OrderSelection.h"
#include "services/OrderUpload.h"
#include "services/OutgoingOperations.h"
#include "services/PosToLumora.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <memory>
#include <optional>

namespace {

const QString stampedColumn = QStringLiteral("OR_OVERFORT_TIL_LUMORA");

// The defaults describe a receipt that may be sent: ready, no stock count, not stamped. Tests fill
// it by position, so the order of the fields matters.
struct Receipt
{
    int id = 0;
    QDateTime time;
    int ready = 1;
    int stockCount = 0;
    bool stamped = false;
};

// Completion is set 30 seconds after the sale and the stamp, if wanted, 60 seconds after it. The
// values follow the column list, where the stock count comes before the ready flag, the reverse of
// the struct.
void addReceipt(db::Connection& c, const Receipt& receipt)
{
    c.exec(
        QStringLiteral(
            "INSERT INTO Ordre (OR_ID, OR_KU_ID, OR_AN_ID, OR_TIDSPUNKT, OR_TIDSPUNKTFERDIG, OR_STATUS, "
            "OR_VARETELLING, OR_KLAR_FOR_LUMORA, OR_OVERFORT_TIL_LUMORA) VALUES (?, 0, 7, ?, ?, 0, ?, ?, ?)"),
        {receipt.id, receipt.time, receipt.time.addSecs(30), receipt.stockCount, receipt.ready,
         receipt.stamped ? QVariant(receipt.time.addSecs(60)) : QVariant(QMetaType::fromType<QDateTime>())});
}

// A recent receipt marked ready, so the hour rule never holds it back.
Receipt readyReceipt(int id)
{
    return {id, QDateTime::currentDateTime().addSecs(-7200)};
}

// Sorted by receipt number, so a comparison tells which receipts were stamped but not in what
// order.
QList<int> stampedIds(db::Connection& c)
{
    const db::Rows rows = c.query(
        QStringLiteral("SELECT OR_ID FROM Ordre WHERE OR_OVERFORT_TIL_LUMORA IS NOT NULL ORDER BY OR_ID"));
    QList<int> ids;
    for (int r = 0; r < rows.size(); ++r)
        ids.append(rows.value(r, 0).toInt());
    return ids;
}

// Keeps the order of the array, so comparing the result also checks the order in which the orders
// are listed.
QList<int> idsOf(const QJsonArray& orders)
{
    QList<int> ids;
    for (const QJsonValue& order : orders)
        ids.append(order.toObject().value(QStringLiteral("id")).toInt());
    return ids;
}

// A receipt as the back office holds it.
QJsonObject heldOrder(int id)
{
    // The dates are fixed, while readyReceipt follows today's clock. A test receipt is still
    // recognised as held, so the match does not hang on the date. With id 0 it serves as a reply
    // that lacks the number.
    return {{"id", id},
            {"departmentId", UploadBackOffice::DepartmentId},
            {"cashPointId", UploadBackOffice::cashPointId()},
            {"customerId", 0},
            {"orderDate", "2026-03-05T12:00:00.000"},
            {"orderDateCompleted", "2026-03-05T12:00:30.000"},
            {"status", 0},
            {"isStocktaking", false}};
}

// The availability of a back office that answers from a given moment on the worker's clock.
class ScriptedAvailability final : public IApiFacade
{
public:
    // Keeps a reference to the clock, which must therefore outlive this object.
    ScriptedAvailability(const TWorkerClock& clock, qint64 upFromMs)
        : clock_(clock)
        , upFromMs_(upFromMs)
    {}

    bool Available() const override { return available_.load(); }
    // The check is answered within the call: once the clock has reached upFromMs, Available() is
    // true by the time this returns.
    void StartCheckAvailable() override
    {
        const qint64 now = clock_.ElapsedMs();
        // The exchange clears the flag, so just one check fails. It throws before the moment is
        // noted, which keeps the failed check out of checks().
        if (failFirstCheck.exchange(false))
            throw Exception(QStringLiteral("Kunne ikke starte sjekken"));
        QMutexLocker lock(&mutex_);
        // Checks started at the same moment on the clock are noted once, so the list shows moments
        // and not calls.
        if (checks_.isEmpty() || checks_.last() != now)
            checks_.append(now);
        // Set here and never cleared: this back office does not go away again once it is up.
        if (now >= upFromMs_)
            available_ = true;
    }
    // A const read that also notes when it first happened, hence the mutable member. Later reads
    // leave the noted time alone.
    TNullable<int> PosInternalCustomerId() const override
    {
        QMutexLocker lock(&mutex_);
        if (!firstIdReadMs_)
            firstIdReadMs_ = clock_.ElapsedMs();
        return UploadBackOffice::DepartmentId;
    }

    std::atomic<bool> failFirstCheck{false};

    QList<qint64> checks() const
    {
        QMutexLocker lock(&mutex_);
        return checks_;
    }
    // When a pass first needed the till's id: the start of its first receipt.
    std::optional<qint64> firstIdReadMs() const
    {
        QMutexLocker lock(&mutex_);
        return firstIdReadMs_;
    }

private:
    const TWorkerClock& clock_;
    const qint64 upFromMs_;
    std::atomic<bool> available_{false};
    // The worker thread writes the noted times and the test thread reads them. The lock is mutable
    // so that the const methods can take it.
    mutable QMutex mutex_;
    QList<qint64> checks_;
    mutable std::optional<qint64> firstIdReadMs_;
};

} // namespace

class TestDbPosToLumora : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once for the class. The schema is upgraded here, and after that init just deletes rows.
    void initTestCase()
    {
        upgradeToProgramSchema(database_);
        QVERIFY2(backOffice_.start(), "the stand-in back office did not answer");
        logger_.AddSink(log_);
    }
    // What an earlier test left would change this one: an unstamped receipt would join the next
    // pass, and an old operation record with the same number would decide whether a receipt is
    // asked about or sent.
    void init()
    {
        QVERIFY(backOffice_.peer().reset());
        QVERIFY(backOffice_.peer().keepOrders());
        database_.connection().exec(QStringLiteral("DELETE FROM Ordre"));
        database_.connection().exec(QStringLiteral("DELETE FROM LUMORA_OPERASJON"));
        database_.connection().exec(QStringLiteral("DELETE FROM GAVEKORT"));
        // A new log has no lines and no onLine hook. The old sink is cleared before the new one is
        // added, so lines go to this log alone.
        log_ = std::make_shared<RecordingLog>();
        logger_.ClearSinks();
        logger_.AddSink(log_);
    }

    void threeReceiptsGoUpInOnePassAndAreStamped()
    {
        for (int id : {11, 12, 13})
            addReceipt(database_.connection(), readyReceipt(id));
        QCOMPARE(runPass(), QString());
        QCOMPARE(idsOf(backOffice_.peer().orders()), (QList<int>{11, 12, 13}));
        QCOMPARE(stampedIds(database_.connection()), (QList<int>{11, 12, 13}));
        // Asked first, sent, then confirmed by a second question before the stamp.
        QCOMPARE(backOffice_.routes().mid(0, 3),
                 (QStringList{"ShopOrder/Query", "ShopOrder/Create", "ShopOrder/Query"}));
        QCOMPARE(log_->lines(QStringLiteral("ERR")), QStringList());
    }

    void theMessageOfAReceiptIsTheGoldenOne()
    {
        // Two days ago keeps the receipt well inside the age limit whenever the test is run, and
        // noon gives a time without stray milliseconds for the text compared below.
        const QDateTime sold = QDateTime::currentDateTime().addDays(-2);
        const QDateTime at(sold.date(), QTime(12, 0));
        addGoldenReceipt(database_.connection(), at);
        QCOMPARE(runPass(), QString());
        const QJsonArray orders = backOffice_.peer().orders();
        QCOMPARE(orders.size(), 1);

        // The fixture is found through the environment, so LUMORA_SOURCE_DIR must point at the
        // source tree when the test runs.
        QFile file(qEnvironmentVariable("LUMORA_SOURCE_DIR") +
                   QStringLiteral("/tests/fixtures/services/ShopOrder.json"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString golden =
            QString::fromUtf8(file.readAll())
                .replace(QStringLiteral("${ORDERDATE}"),
                         at.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz")))
                .replace(QStringLiteral("${COMPLETED}"),
                         at.addSecs(31).toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz")));
        const QJsonObject expected = QJsonDocument::fromJson(golden.toUtf8()).object();
        // A fixture that does not parse gives an empty object. It is caught here instead of
        // showing up as a difference in keys.
        QVERIFY(!expected.isEmpty());
        const QJsonObject sent = orders.first().toObject();
        compareKeyForKey(sent, expected, QStringLiteral("order"));
    }

    // A receipt not marked ready is held until the clock hour of its sale is over, however short
    // that is. One sold at 10:59:59.999 is taken at 11:00, while one sold at 11:00 is still held
    // at 11:59:59.999, almost an hour later.
    void theHourRuleOnTheDatabasesClock_data()
    {
        QTest::addColumn<QDateTime>("sold");
        QTest::addColumn<int>("ready");
        QTest::addColumn<int>("stockCount");
        QTest::addColumn<bool>("stamped");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<bool>("taken");
        const QDate day(2026, 3, 5);
        const auto at = [day](int h, int m, int s = 0, int ms = 0) {
            return QDateTime(day, QTime(h, m, s, ms));
        };
        QTest::newRow("10:59 at 11:00") << at(10, 59, 59, 999) << 0 << 0 << false << at(11, 0) << true;
        QTest::newRow("10:59 at 10:59") << at(10, 59) << 0 << 0 << false << at(10, 59, 59, 999) << false;
        QTest::newRow("11:00 at 11:59") << at(11, 0) << 0 << 0 << false << at(11, 59, 59, 999) << false;
        QTest::newRow("11:00 at 12:00") << at(11, 0) << 0 << 0 << false << at(12, 0) << true;
        // The ready flag lifts the hour rule: sold at 11:00:00, taken one second later.
        QTest::newRow("11:00 ready at 11:00") << at(11, 0) << 1 << 0 << false << at(11, 0, 1) << true;
        // Ready and old enough, yet left out: a stock count is not a sale to send, and the next
        // row shows the same for a stamp.
        QTest::newRow("stock count") << at(8, 0) << 1 << 1 << false << at(12, 0) << false;
        QTest::newRow("already stamped") << at(8, 0) << 1 << 0 << true << at(12, 0) << false;
        // The age limit is tested on both sides: 364 days is taken, while exactly 365 is already
        // too old.
        QTest::newRow("364 days old") << at(12, 0).addDays(-364) << 1 << 0 << false << at(12, 0) << true;
        QTest::newRow("365 days old") << at(12, 0).addDays(-365) << 1 << 0 << false << at(12, 0) << false;
        QTest::newRow("366 days old") << at(12, 0).addDays(-366) << 1 << 0 << false << at(12, 0) << false;
    }
    void theHourRuleOnTheDatabasesClock()
    {
        QFETCH(QDateTime, sold);
        QFETCH(int, ready);
        QFETCH(int, stockCount);
        QFETCH(bool, stamped);
        QFETCH(QDateTime, now);
        QFETCH(bool, taken);
        db::Connection& c = database_.connection();
        // The moment is passed to OpenAt, so the rows at the edge of an hour do not depend on when
        // the test is run.
        addReceipt(c, {1, sold, ready, stockCount, stamped});
        QCOMPARE(TOrderSelection::OpenAt(c, now).size(), taken ? 1 : 0);
    }

    // Without a moment given, the rule reads the database server's own clock.
    void theSelectionReadsTheDatabasesClock()
    {
        db::Connection& c = database_.connection();
        const db::SqlDialect& d = c.dialect();
        // The server works out both times itself, so a difference between its clock and this
        // machine's plays no part. A sale 120 minutes back lies in an earlier clock hour whatever
        // the minute is now.
        c.exec(QStringLiteral("INSERT INTO Ordre (OR_ID, OR_TIDSPUNKT, OR_VARETELLING, OR_KLAR_FOR_LUMORA) "
                              "VALUES (1, %1, 0, 0), (2, %2, 0, 0)")
                   .arg(d.addMinutes(d.now(), QStringLiteral("-120")), d.now()));
        const db::Rows rows = TOrderSelection::Open(c);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.value(0, QStringLiteral("OR_ID")).toInt(), 1);
    }

    // Since 61 is prime, id * 7 % 61 gives each number from 1 to 60 once, in mixed order: 60
    // becomes 54 and 59 becomes 47.
    void sixtyReceiptsTakeTwoPasses()
    {
        // Written out of order: the pass goes by receipt number.
        for (int id = 60; id >= 1; --id)
            addReceipt(database_.connection(), readyReceipt(id * 7 % 61));
        QCOMPARE(runPass(), QString());
        QList<int> all;
        for (int id = 1; id <= 60; ++id)
            all.append(id * 7 % 61);
        std::sort(all.begin(), all.end());
        // A pass takes at most 50 receipts. The first stamps 1 to 50 and the second takes the
        // remaining 10.
        QCOMPARE(stampedIds(database_.connection()), all.mid(0, 50));
        QCOMPARE(runPass(), QString());
        QCOMPARE(stampedIds(database_.connection()), all);
        QCOMPARE(idsOf(backOffice_.peer().orders()), all);
    }

    void aReceiptTheBackOfficeHoldsIsStampedWithoutSending_data()
    {
        QTest::addColumn<int>("copies");
        QTest::addColumn<QStringList>("warnings");
        QTest::newRow("once") << 1 << QStringList{"Order 21 was already in Lumora. Updating it as sent"};
        // Several copies are worth a warning of their own but do not stop the stamp: the second
        // line is the same as for one copy.
        QTest::newRow("twice") << 2
                               << QStringList{"Order 21 is in Lumora 2 times",
                                              "Order 21 was already in Lumora. Updating it as sent"};
    }
    void aReceiptTheBackOfficeHoldsIsStampedWithoutSending()
    {
        QFETCH(int, copies);
        QFETCH(QStringList, warnings);
        QJsonArray held;
        for (int i = 0; i < copies; ++i)
            held.append(heldOrder(21));
        // Fills the back office before the pass, so the first question finds the receipt and no
        // create is needed.
        QVERIFY(backOffice_.peer().keepOrders(held));
        addReceipt(database_.connection(), readyReceipt(21));
        QCOMPARE(runPass(), QString());
        QVERIFY(!backOffice_.routes().contains(QStringLiteral("ShopOrder/Create")));
        QCOMPARE(stampedIds(database_.connection()), QList<int>{21});
        // The number of orders held is unchanged, so the pass added no copy of its own.
        QCOMPARE(backOffice_.peer().orders().size(), copies);
        QCOMPARE(log_->lines(QStringLiteral("WRN")), warnings);
    }

    void aCreateAnsweredWithoutTheNumberLeavesTheReceiptForNextPass()
    {
        const QString withoutNumber =
            QString::fromUtf8(QJsonDocument(heldOrder(0)).toJson(QJsonDocument::Compact));
        // The reply has status 200 but its order has number 0, so it does not prove that the
        // receipt was created.
        QVERIFY(backOffice_.peer().setReply(
            QJsonObject{{"route", "ShopOrder/Create"}, {"status", 200}, {"body", withoutNumber}}));
        addReceipt(database_.connection(), readyReceipt(31));
        addReceipt(database_.connection(), readyReceipt(32));
        QCOMPARE(runPass(), QString());
        QCOMPARE(stampedIds(database_.connection()), QList<int>());
        // Receipt 32 is tried although 31 failed: this kind of failure gives two error lines for
        // the receipt and lets the pass go on. An answer with status 500 ends it.
        QCOMPARE(log_->lines(QStringLiteral("ERR")),
                 (QStringList{"Order 31 was not sent to Lumora", "Order 31 could not be sent to Lumora",
                              "Order 32 was not sent to Lumora", "Order 32 could not be sent to Lumora"}));
    }

    // Created, answered with its number, never found by the query: only asked about from then on.
    void aReceiptAnsweredButNeverFoundIsCreatedOnce()
    {
        // Query finds nothing from here on, both before a create and after it, while creates are
        // still kept. That is the case of a booking accepted but not visible.
        QVERIFY(backOffice_.peer().setReply(
            QJsonObject{{"route", "ShopOrder/Query"}, {"status", 200}, {"body", R"({"shopOrders":[]})"}}));
        for (int id : {42, 43})
            addReceipt(database_.connection(), readyReceipt(id));
        // The first pass creates both receipts. The next two passes may only ask, so the count of
        // creates stays at 2, one for each receipt.
        for (int pass = 0; pass < 3; ++pass)
            QCOMPARE(runPass(), QString());
        QCOMPARE(idsOf(backOffice_.peer().orders()), (QList<int>{42, 43}));
        QCOMPARE(backOffice_.routes().count(QStringLiteral("ShopOrder/Create")), 2);
        QCOMPARE(stampedIds(database_.connection()), QList<int>());
        QCOMPARE(OutgoingOperations(database_.connection()).Find(TOrderUpload::Operation, "43")->Status,
                 OutgoingOperations::State::SentNotFound);
    }

    // The back office's no to one receipt: the others of the pass go on, and it waits behind them, listed
    // with the back office's text.
    void aRefusedReceiptHoldsBackNothingElse()
    {
        // 42 and 44 are found by the first question and need no create, so the 400 set below meets
        // 43 alone. Without this, the fixed reply would refuse them all.
        QVERIFY(backOffice_.peer().keepOrders({heldOrder(42), heldOrder(44), heldOrder(45)}));
        QVERIFY(backOffice_.peer().setReply(
            QJsonObject{{"route", "ShopOrder/Create"}, {"status", 400}, {"body", R"({"message":"nei"})"}}));
        for (int id : {42, 43, 44})
            addReceipt(database_.connection(), readyReceipt(id));
        // A gift card waiting to be synchronised. Its sync time, read below, shows that the pass
        // went on to other kinds after the refusal.
        database_.connection().exec(
            QStringLiteral("INSERT INTO GAVEKORT (GA_ID, GA_AVDNR, GA_KASSENR, GA_AN_ID, GA_OL_ID, GA_BELOP) "
                           "VALUES ('G9', '12', '3', '1042', 4, 100)"));
        SteppedWorkerClock clock;
        const std::optional<QStringList> errors = runThreadForOnePass(clock, backOffice_.api());
        QVERIFY(errors);
        // A refusal is logged and kept in the record, but it is not raised out of the pass, so the
        // thread's error list stays empty.
        QCOMPARE(*errors, QStringList());
        QCOMPARE(stampedIds(database_.connection()), (QList<int>{42, 44}));
        // The kinds behind the receipts went on in the same pass.
        QVERIFY(!database_.connection()
                     .query(QStringLiteral("SELECT GA_SYNKTIDSPUNKT FROM GAVEKORT WHERE GA_ID = 'G9'"))
                     .value(0, 0)
                     .isNull());
        const QList<OutgoingOperations::Record> waiting =
            OutgoingOperations(database_.connection()).Waiting(QDateTime::currentDateTime());
        // The limit is the present moment: a refused record needs no age to be listed, as an
        // unanswered one does.
        QCOMPARE(waiting.size(), 1);
        QCOMPARE(waiting.first().Reference, QStringLiteral("43"));
        QCOMPARE(waiting.first().Answer,
                 QStringLiteral("PosToLumora: Feil ved sending av bong nr. 43: HTTP 400 Bad Request"));
        QCOMPARE(
            log_->lines(QStringLiteral("ERR")).last(),
            QStringLiteral("Order 43 was refused by Lumora: \"PosToLumora: Feil ved sending av bong nr. 43: "
                           "HTTP 400 Bad Request\""));
        // Tried again, after the receipts that came since.
        addReceipt(database_.connection(), readyReceipt(45));
        // Reads the selection without running a pass. 45 comes before 43 although its number is
        // higher, so a refused receipt cannot take a place ahead of new ones.
        const db::Rows next = TOrderSelection::Open(database_.connection());
        QCOMPARE(next.size(), 2);
        QCOMPARE(next.value(0, QStringLiteral("OR_ID")).toInt(), 45);
        QCOMPARE(next.value(1, QStringLiteral("OR_ID")).toInt(), 43);
    }

    // Status 500 says nothing about the one receipt, unlike 400, so the error leaves the pass and
    // 42 is not tried after 41.
    void aCreateAnsweredWithAnErrorEndsThePass()
    {
        QVERIFY(backOffice_.peer().setReply(
            QJsonObject{{"route", "ShopOrder/Create"}, {"status", 500}, {"body", R"({"message":"nei"})"}}));
        addReceipt(database_.connection(), readyReceipt(41));
        addReceipt(database_.connection(), readyReceipt(42));
        SteppedWorkerClock clock;
        const std::optional<QStringList> errors = runThreadForOnePass(clock, backOffice_.api());
        QVERIFY(errors);
        QCOMPARE(errors->size(), 1);
        QVERIFY2(errors->first().startsWith(QStringLiteral("PosToLumora: Feil ved sending av bong nr. 41: ")),
                 qPrintable(errors->first()));
        QCOMPARE(backOffice_.routes().count(QStringLiteral("ShopOrder/Create")), 1);
        QCOMPARE(stampedIds(database_.connection()), QList<int>());
        const QStringList logged = log_->lines(QStringLiteral("ERR"));
        // Two lines for one error: the upload logs the receipt and the time spent, then the thread
        // logs what reached it. The milliseconds vary from run to run, so just the start and end
        // of the first line are compared.
        QCOMPARE(logged.size(), 2);
        QVERIFY2(logged.first().startsWith(
                     QStringLiteral("An error occured while sending Order 41 to Lumora, after ")),
                 qPrintable(logged.first()));
        QVERIFY(logged.first().endsWith(QStringLiteral(" ms")));
        QVERIFY(logged.last().startsWith(
            QStringLiteral("Error in TPosToLumoraThread \"PosToLumora: Feil ved sending")));
    }

    // The back office answers from 12 s on: checks at 0, 5, 10 and 15 s, and the first pass right after the
    // last.
    void theThreadWaitsForTheBackOffice()
    {
        addReceipt(database_.connection(), readyReceipt(51));
        SteppedWorkerClock clock;
        // Up from 12000, while checks come every 5000. The one at 10000 is too early and the one
        // at 15000 is the first to succeed.
        ScriptedAvailability availability(clock, 12000);
        const std::optional<QStringList> errors = runThreadForOnePass(clock, availability);
        QVERIFY(errors);
        QCOMPARE(*errors, QStringList());
        QCOMPARE(availability.checks(), (QList<qint64>{0, 5000, 10000, 15000}));
        // The same moment as the last check: no further wait lies between learning that the back
        // office is up and the first receipt.
        QCOMPARE(availability.firstIdReadMs(), std::optional<qint64>(15000));
        QCOMPARE(stampedIds(database_.connection()), QList<int>{51});
    }

    // A check that cannot be started is an error line, and the wait goes on with a new check 5 s later.
    void aCheckThatCannotStartIsHandledAndTheWaitGoesOn()
    {
        addReceipt(database_.connection(), readyReceipt(52));
        SteppedWorkerClock clock;
        // Up from 0, so the delay seen below comes from the failed check and nothing else.
        ScriptedAvailability availability(clock, 0);
        availability.failFirstCheck = true;
        const std::optional<QStringList> errors = runThreadForOnePass(clock, availability);
        QVERIFY(errors);
        QCOMPARE(*errors, QStringList{"Kunne ikke starte sjekken"});
        // The check at 0 threw before it was noted, so the list starts with the retry at 5000.
        QCOMPARE(availability.checks(), QList<qint64>{5000});
        QCOMPARE(availability.firstIdReadMs(), std::optional<qint64>(5000));
        QCOMPARE(stampedIds(database_.connection()), QList<int>{52});
    }

    void cancelledBetweenPassesTheThreadEndsAtTheNextStep()
    {
        SteppedWorkerClock clock;
        ScriptedAvailability availability(clock, 0);
        TThreadList list;
        auto* thread = new TPosToLumoraThread(list, backOffice_.api(), availability, logger_, clock);
        configure(*thread);
        std::atomic<qint64> endedAt{-1};
        // Called at each sleep of the worker with the time on the clock. At 20000 the first pass
        // is over and the thread is waiting for the next.
        clock.onSleep = [thread](qint64 now) {
            if (now == 20000)
                thread->SetIsCancelled(true);
        };
        bool ended = false;
        TNullable<int> timeimporttype;
        // What the checks need is copied out of the thread here, while it ends, so the pointer is
        // not used afterwards.
        thread->SetOnTerminate([&](IWorkerThread&) {
            ended = true;
            endedAt = clock.ElapsedMs();
            timeimporttype = thread->Timeimporttype();
        });
        thread->Resume();
        QTRY_VERIFY_WITH_TIMEOUT(ended, HangGuardMs);
        // Ending at 20000 exactly means the cancel was seen at the step where it was set, and the
        // rest of the wait was dropped.
        QCOMPARE(endedAt.load(), qint64(20000));
        // One pass: one department look-up (the mode is learned then) and one check of the back office.
        QCOMPARE(backOffice_.routes().count(QStringLiteral("Region/Query")), 1);
        QCOMPARE(availability.checks(), QList<qint64>{0});
        // The department has no time-import mode of its own.
        QCOMPARE(timeimporttype, TNullable<int>(1));
    }

    // Cancelled during the pass, the receipt in hand is finished and the others wait for the next run.
    void cancelledDuringAPassTheReceiptInHandIsFinished()
    {
        for (int id : {71, 72, 73})
            addReceipt(database_.connection(), readyReceipt(id));
        SteppedWorkerClock clock;
        TThreadList list;
        auto* thread = new TPosToLumoraThread(list, backOffice_.api(), backOffice_.api(), logger_, clock);
        configure(*thread);
        // The cancel is set from the log line of the first receipt, which puts it inside the pass
        // and before 72 is begun.
        log_->onLine = [thread](const QString& line) {
            if (line.contains(QStringLiteral("Order 71 successfully sent")))
                thread->SetIsCancelled(true);
        };
        bool ended = false;
        thread->SetOnTerminate([&ended](IWorkerThread&) { ended = true; });
        thread->Resume();
        QTRY_VERIFY_WITH_TIMEOUT(ended, HangGuardMs);
        // The hook holds a pointer to the thread. It is removed once the thread has ended, so that
        // later lines cannot reach it.
        log_->onLine = nullptr;
        // The stamp of 71 is in place although the cancel came while it was being handled. Sent
        // but not stamped would leave the two sides apart.
        QCOMPARE(stampedIds(database_.connection()), QList<int>{71});
        QCOMPARE(idsOf(backOffice_.peer().orders()), QList<int>{71});
    }

    void closingTheWindowDuringAStalledRequest()
    {
        // The create gets no reply, so the worker is caught inside a request when the window
        // closes.
        QVERIFY(backOffice_.peer().setReply(QJsonObject{{"route", "ShopOrder/Create"}, {"action", "hang"}}));
        addReceipt(database_.connection(), readyReceipt(61));
        SteppedWorkerClock clock;
        QTemporaryDir folder;
        TextLog textLog(folder.path());
        TThreadList list;
        TPanelInfo panel;
        // The wait handed in is qWait, which keeps the event loop running, so events can still be
        // delivered while the shutdown waits.
        ThreadShutdown shutdown(list, panel, textLog, logger_, [](int ms) { QTest::qWait(ms); });
        auto* thread = new TPosToLumoraThread(list, backOffice_.api(), backOffice_.api(), logger_, clock);
        configure(*thread);
        // Must come after configure, which sets 10000. The shorter limit lets the stalled request
        // give up after 1.5 seconds.
        thread->RequestWaitMs = 1500;
        // Reports the ended thread to the list, which is expected to be empty once the shutdown is
        // done.
        thread->SetOnTerminate([&](IWorkerThread& ended) { list.SyncThreadDone(ended, textLog); });
        thread->Resume();
        // Waits until the create has reached the back office. Closing earlier would test an idle
        // thread and not a stalled request.
        QTRY_VERIFY_WITH_TIMEOUT(backOffice_.routes().contains(QStringLiteral("ShopOrder/Create")),
                                 HangGuardMs);
        shutdown.Clearthreads(thread, nullptr);
        QVERIFY(list.IsEmpty());
        QCOMPARE(panel.AMessage(), QStringLiteral("Alle tråder er avsluttet"));
        // The create was never answered, so the receipt must not count as sent and stays for the
        // next run.
        QCOMPARE(stampedIds(database_.connection()), QList<int>());
    }

private:
    // Settings shared by the tests that run the thread. The cash point is the one heldOrder uses,
    // so held orders belong to this till. Call it before Resume, and before changing a single
    // setting.
    void configure(TPosToLumoraThread& thread) const
    {
        thread.SetDescription(QStringLiteral("PosToLumora thread"));
        thread.POSConnectionString = database_.dataLink();
        thread.CashPointId = UploadBackOffice::cashPointId();
        thread.DepartmentNumber = QStringLiteral("12");
        thread.RequestWaitMs = 10000;
    }

    // One pass of receipts on a worker thread with its own connection; the text of what it raised.
    QString runPass()
    {
        QString raised;
        // The test thread waits with qWaitFor, so its event loop keeps running during the pass.
        // The text in raised is written by the worker and read after it has finished, which is why
        // it needs no lock.
        std::unique_ptr<QThread> worker(QThread::create([&] {
            try {
                db::Connection session(database_.dataLink());
                TOrderUpload(session, backOffice_.api(), backOffice_.api(), logger_,
                             {UploadBackOffice::cashPointId(), 10000, {}})
                    .UploadOrders();
            } catch (const Exception& error) {
                // Both kinds of exception are caught here, since one that left the thread's
                // function would end the whole test program. An empty result means that nothing
                // was raised.
                raised = error.message();
            } catch (const std::exception& error) {
                raised = QString::fromUtf8(error.what());
            }
        }));
        worker->start();
        if (!QTest::qWaitFor([&] { return worker->isFinished(); }, 120000))
            return QStringLiteral("the pass did not end");
        return raised;
    }

    // The upload thread until its first pass is over (it is cancelled in the wait that follows); its
    // ErrorList, read when it ended; none when it did not end.
    std::optional<QStringList> runThreadForOnePass(SteppedWorkerClock& clock, IApiFacade& availability)
    {
        TThreadList list;
        auto* thread = new TPosToLumoraThread(list, backOffice_.api(), availability, logger_, clock);
        configure(*thread);
        // Doubles as the sign that the thread has ended: it has no value until the termination
        // callback runs, and an empty list is a valid result.
        std::optional<QStringList> errors;
        bool passed = false;
        // The first sleep that sees the back office available just sets passed, and the cancel
        // comes at the sleep after that. The order of the two tests matters: the other way round,
        // the cancel would come at the first sleep that sees it up, which may still be the wait
        // before the pass.
        clock.onSleep = [&passed, thread, &availability](qint64) {
            if (passed)
                thread->SetIsCancelled(true);
            if (availability.Available())
                passed = true;
        };
        thread->SetOnTerminate([&errors, thread](IWorkerThread&) { errors = thread->ErrorList; });
        thread->Resume();
        if (!QTest::qWaitFor([&] { return errors.has_value(); }, 60000))
            return std::nullopt;
        return errors;
    }

    // Walks both values together, led by the expected one, and builds a path with .key and [index]
    // parts, so a failure names the place and not just the whole message.
    static void compareKeyForKey(const QJsonValue& sent, const QJsonValue& expected, const QString& path)
    {
        if (expected.isObject()) {
            QVERIFY2(sent.isObject(), qPrintable(path));
            const QJsonObject s = sent.toObject();
            const QJsonObject e = expected.toObject();
            // keys() comes sorted, so the order of members does not matter, but a missing key and
            // an extra one both fail.
            QCOMPARE(s.keys(), e.keys());
            for (const QString& key : e.keys()) {
                compareKeyForKey(s.value(key), e.value(key), path + QLatin1Char('.') + key);
                // A failed check returns from this call alone. Without this test the callers up
                // the recursion would go on comparing.
                if (QTest::currentTestFailed())
                    return;
            }
            return;
        }
        if (expected.isArray()) {
            QVERIFY2(sent.isArray(), qPrintable(path));
            // The sizes are compared first, so the loop below never reads past the end of the sent
            // array.
            QCOMPARE(sent.toArray().size(), expected.toArray().size());
            for (int i = 0; i < expected.toArray().size(); ++i) {
                compareKeyForKey(sent.toArray().at(i), expected.toArray().at(i),
                                 path + QStringLiteral("[%1]").arg(i));
                if (QTest::currentTestFailed())
                    return;
            }
            return;
        }
        // The comparison includes the type, so the number 1 and the text "1" differ. The value is
        // wrapped in an array because a JSON document cannot hold a bare value.
        QVERIFY2(
            sent == expected,
            qPrintable(path + QStringLiteral(": ") +
                       QString::fromUtf8(QJsonDocument(QJsonArray{sent}).toJson(QJsonDocument::Compact))));
    }

    // Builds one receipt that touches many tables: discount card, two goods, coupon, payment and
    // bank details. Its numbers must agree with the fixture, so a change to either needs the same
    // change in the other.
    static void addGoldenReceipt(db::Connection& c, const QDateTime& at)
    {
        // Adds the currency if it is missing, since the payment below refers to it and the schema
        // may already have it.
        c.exec(QStringLiteral("INSERT INTO VALUTA (VU_ID) SELECT 'NOK' WHERE NOT EXISTS "
                              "(SELECT 1 FROM VALUTA WHERE VU_ID = 'NOK')"));
        // Rows that refer to others go first: coupon links before coupons and order lines,
        // payments and lines before the receipt.
        c.exec(QStringLiteral("DELETE FROM KUPONGORDRELINJE"));
        c.exec(QStringLiteral("DELETE FROM KUPONG"));
        c.exec(QStringLiteral("DELETE FROM BETALINGBANKINFO"));
        c.exec(QStringLiteral("DELETE FROM Betaling"));
        c.exec(QStringLiteral("DELETE FROM Ordrelinje"));
        c.exec(QStringLiteral("DELETE FROM Ordre"));
        c.exec(QStringLiteral("DELETE FROM Rabattkort WHERE RA_ID = 'RK-9'"));
        c.exec(QStringLiteral("DELETE FROM Vare WHERE VA_ID IN ('1001', '1002')"));
        c.exec(QStringLiteral("DELETE FROM PRISTILBUD WHERE PR_ID = 77"));
        c.exec(QStringLiteral("INSERT INTO Rabattkort (RA_ID, RA_NAVN, RA_RABATT, RA_GYLDIGTIL) "
                              "VALUES ('RK-9', 'Stamkunde', 10, ?)"),
               {QDateTime(QDate(2027, 12, 31), QTime(0, 0))});
        // The blanks after the first name belong to the data, as do those after VISA below. The
        // fixture settles how they come out in the message.
        c.exec(QStringLiteral(
            "INSERT INTO Vare (VA_ID, VA_NAVN) VALUES ('1001', 'Ullsokker  '), ('1002', 'Lue')"));
        c.exec(
            QStringLiteral(
                "INSERT INTO Ordre (OR_ID, OR_KU_ID, OR_AN_ID, OR_TIDSPUNKT, OR_TIDSPUNKTFERDIG, "
                "OR_STATUS, OR_RA_ID, OR_TELEFON, OR_VARETELLING, OR_KLAR_FOR_LUMORA, OR_ENKEL_INNLOGGING) "
                "VALUES (1001, 4321, 1042, ?, ?, 0, 'RK-9', '90000000', 0, 1, 0)"),
            {at, at.addSecs(31)});
        // Two at 149.90 less 10 percent is 269.82, and one at 99 makes 368.82, the amount of the
        // payment below.
        c.exec(QStringLiteral(
            "INSERT INTO Ordrelinje (OL_ID, OL_OR_ID, OL_VA_ID, OL_ANTALL, OL_SALGSPRIS, OL_MVASATS, "
            "OL_RABATT, OL_KOSTPRIS) VALUES (9001, 1001, '1001', 2, 149.9, 25, 10, 55), "
            "(9002, 1001, '1002', 1, 99, 25, 0, 40)"));
        c.exec(QStringLiteral(
                   "INSERT INTO PRISTILBUD (PR_ID, PR_FRADATO, PR_TILDATO, PR_TYPE) VALUES (77, ?, ?, 1)"),
               {QDateTime(QDate(2026, 1, 1), QTime(0, 0)), QDateTime(QDate(2030, 1, 1), QTime(0, 0))});
        c.exec(QStringLiteral(
                   "INSERT INTO KUPONG (KUP_ID, KUP_PR_ID, KUP_AKTIVERT, KUP_OPPR_ANTALL, KUP_BRUKT_ANTALL, "
                   "KUP_MERKET_BRUKT) VALUES ('KUP-1', 77, 1, 1, 1, ?)"),
               {QDateTime(QDate(2026, 3, 1), QTime(12, 0, 5))});
        // Ties the coupon to the first line, 9001. Both rows have to exist by now, so this comes
        // after them.
        c.exec(QStringLiteral("INSERT INTO KUPONGORDRELINJE (KOL_OL_ID, KOL_KUP_ID) VALUES (9001, 'KUP-1')"));
        c.exec(QStringLiteral(
            "INSERT INTO Betaling (BT_ID, BT_OR_ID, BT_BF_ID, BT_BELOP, BT_VU_ID, BT_VU_KURS, BT_INFO1) "
            "VALUES (5001, 1001, 3, 368.82, 'NOK', 1, 'VISA  ')"));
        c.exec(QStringLiteral(
            "INSERT INTO BETALINGBANKINFO (BBI_ID, BBI_BT_ID, BBI_KO_ID, BBI_KORTDATA, BBI_TIDSSTEMPEL, "
            "BBI_TRANID, BBI_AUTH) VALUES (6001, 5001, 4, '************1234', '20260301120000', "
            "'123456', 'A1B2C3')"));
    }

    TestDatabase database_;
    UploadBackOffice backOffice_;
    TLogger logger_;
    // Shared with the logger, which gets the same pointer as a sink, so the tests can read lines
    // the worker has written.
    std::shared_ptr<RecordingLog> log_ = std::make_shared<RecordingLog>();
};

LUMORA_TEST_MAIN(TestDbPosToLumora)
#include "tst_db_postolumora.moc"
