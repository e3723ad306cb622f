#include "UploadRig.h"

#include "frame/mainwindow/ThreadList.h"
#include "services/LumoraApiThread.h"
#include "services/WebOrderQueue.h"
#include "support/main/TestMain.h"
#include "support/ManualClock.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

#include <optional>

namespace {

// Monday 2 March 2026.
QDateTime monday(int hour, int minute = 0)
{
    return QDateTime(QDate(2026, 3, 2), QTime(hour, minute));
}

void queueDeletion(db::Connection& c, int orderId, const QDateTime& queued, const QVariant& lastTried = {})
{
    // A null lastTried is bound as a null of type QDateTime, not as an untyped one, and stands for
    // a row that was never tried.
    c.exec(QStringLiteral("INSERT INTO ORDRE_LUMORA_SLETTES (OAS_OR_ID, OAS_LAGT_TIL, OAS_FORSOKT_SIST) "
                          "VALUES (?, ?, ?)"),
           {orderId, queued, lastTried.isNull() ? QVariant(QMetaType::fromType<QDateTime>()) : lastTried});
}

void queueCancellation(db::Connection& c, int orderId, const QVariant& comment, const QVariant& historyType)
{
    c.exec(QStringLiteral("INSERT INTO ORDRE_LUMORA_KANSELLERES (OAK_OR_ID, OAK_KOMMENTAR, OAK_LAGT_TIL, "
                          "OAK_HISTORIKK_TYPE) VALUES (?, ?, ?, ?)"),
           {orderId, comment.isNull() ? QVariant(QMetaType::fromType<QString>()) : comment,
            QDateTime::currentDateTime(),
            historyType.isNull() ? QVariant(QMetaType::fromType<QString>()) : historyType});
}

// Table and column are pasted into the SQL, since a placeholder can only stand for a value; pass
// literals only. The sorting lets callers compare with a fixed list.
QList<int> queued(db::Connection& c, const QString& table, const QString& column)
{
    const db::Rows rows = c.query(QStringLiteral("SELECT %1 FROM %2 ORDER BY %1").arg(column, table));
    QList<int> ids;
    for (int r = 0; r < rows.size(); ++r)
        ids.append(rows.value(r, 0).toInt());
    return ids;
}

QList<int> dueIds(TWebOrderQueue& queue)
{
    const db::Rows rows = queue.Due();
    QList<int> ids;
    for (int r = 0; r < rows.size(); ++r)
        ids.append(rows.value(r, 0).toInt());
    return ids;
}

} // namespace

class TestDbLumoraApiThread : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        upgradeToProgramSchema(database_);
        QVERIFY2(backOffice_.start(), "the stand-in back office did not answer");
    }
    // Qt Test calls this before each test function and again for each data row, so the order
    // inserted by one row of a table never meets the one inserted by the next.
    void init()
    {
        // Tests set replies on this shared back office and compare its requests with exact lists,
        // so nothing may carry over from the test before.
        QVERIFY(backOffice_.peer().reset());
        database_.connection().exec(QStringLiteral("DELETE FROM ORDRE_LUMORA_SLETTES"));
        database_.connection().exec(QStringLiteral("DELETE FROM ORDRE_LUMORA_KANSELLERES"));
        log_ = std::make_shared<RecordingLog>();
        // Without this the logs of earlier tests would stay attached beside the new one.
        logger_.ClearSinks();
        logger_.AddSink(log_);
    }

    // A failed attempt is tried again in the first cycle of the next clock hour.
    void aFailedRowIsDueAgainInTheNextHour_data()
    {
        // A QVariant rather than a QDateTime, so that a row can say "never tried" with a null.
        QTest::addColumn<QVariant>("lastTried");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<bool>("due");
        QTest::newRow("never tried") << QVariant() << monday(10, 1) << true;
        // The clock hour decides, not the time passed: a failure at 10:59 is not due at 10:59:59
        // but is at 11:00, while one at 11:00 still waits at 11:59, 59 minutes later.
        QTest::newRow("failed 10:59, at 10:59")
            << QVariant(monday(10, 59)) << monday(10, 59).addSecs(59) << false;
        QTest::newRow("failed 10:59, at 11:00") << QVariant(monday(10, 59)) << monday(11) << true;
        QTest::newRow("failed 11:00, at 11:59") << QVariant(monday(11)) << monday(11, 59) << false;
        QTest::newRow("failed 11:00, at 12:00") << QVariant(monday(11)) << monday(12) << true;
    }
    void aFailedRowIsDueAgainInTheNextHour()
    {
        QFETCH(QVariant, lastTried);
        QFETCH(QDateTime, now);
        QFETCH(bool, due);
        queueDeletion(database_.connection(), 7, monday(10), lastTried);
        // The queue is given the clock's address, so the clock is declared first and outlives it.
        const ManualClock clock(now);
        TWebOrderQueue queue(database_.connection(), TWebOrderQueue::Kind::Deletions, &clock);
        QCOMPARE(dueIds(queue), due ? QList<int>{7} : QList<int>());
    }

    // Queued Monday 10:00 and failing every hour for three days: kept, and listed as failing.
    void aRowFailingForDaysIsKept()
    {
        db::Connection& c = database_.connection();
        queueDeletion(c, 7, monday(10));
        // Order 8 is never reported as failed: it must stay in the table, yet be absent from
        // Failing().
        queueDeletion(c, 8, monday(11));
        ManualClock clock(monday(10));
        TWebOrderQueue queue(c, TWebOrderQueue::Kind::Deletions, &clock);
        int attempts = 0;
        // Both ends are included: three days of 24 hourly steps plus the first one give 73 passes.
        // Each pass falls in a new clock hour, so order 7 should be due in every one.
        for (QDateTime at = monday(10); at <= monday(10).addDays(3); at = at.addSecs(3600)) {
            clock.set(at);
            if (dueIds(queue).contains(7)) {
                queue.Failed(7);
                ++attempts;
            }
        }
        QCOMPARE(attempts, 73);
        QCOMPARE(queued(c, QStringLiteral("ORDRE_LUMORA_SLETTES"), QStringLiteral("OAS_OR_ID")),
                 (QList<int>{7, 8}));
        const db::Rows failing = queue.Failing();
        QCOMPARE(failing.size(), 1);
        QCOMPARE(failing.value(0, 0).toInt(), 7);
        // The failures may change the attempt time, but the time of queueing has to survive all 73
        // of them.
        QCOMPARE(failing.dateTime(0, QStringLiteral("OAS_LAGT_TIL")), monday(10));
        QCOMPARE(log_->lines(QStringLiteral("WRN")), QStringList());
    }

    // One cycle against the stand-in back office: the poll reaches the main thread, and the queued orders
    // are deleted and cancelled in the back office and leave their queues.
    void aCycleHandsOverThePollAndWorksOffTheQueues()
    {
        db::Connection& c = database_.connection();
        queueDeletion(c, 31, QDateTime::currentDateTime());
        // Both nulls have a visible result in the request: the comment goes out empty and the
        // history type becomes KANSELLERT.
        queueCancellation(c, 41, QVariant(), QVariant());
        // The blanks around the history type must be gone in the request, and the comment brings a
        // non-ASCII letter, commas and spaces to be encoded.
        queueCancellation(c, 42, QStringLiteral("Utlevert på bong 9, avd. 12, kasse 3"),
                          QStringLiteral(" BUTIKKUTLEVERING "));
        std::optional<std::pair<int, QDateTime>> handed;
        bool onMainThread = false;
        const std::optional<QStringList> errors = runOneCycle([&](int orders, const QDateTime& newest) {
            handed = std::make_pair(orders, newest);
            onMainThread = QThread::currentThread() == qApp->thread();
        });
        // No value means the worker did not end in time; an empty list means it ended without
        // errors.
        QVERIFY(errors);
        QCOMPARE(*errors, QStringList());
        QVERIFY(handed);
        QCOMPARE(handed->first, 758);
        QCOMPARE(handed->second, QDateTime(QDate(2024, 3, 4), QTime(13, 45, 7, 123)));
        QVERIFY(onMainThread);
        // The order matters as well: the poll, then deletions, then cancellations. In the last
        // query "på" becomes p%C3%A5 (UTF-8 bytes), a comma %2C and a space a plus sign.
        QCOMPARE(
            targets(),
            (QStringList{"POST /ProductOrder/ClickAndCollectStatusQuery?",
                         "DELETE /ProductOrder/DeleteOrder?productOrderId=31&",
                         "PUT /ProductOrder/CancelOrder?productOrderId=41&comment=&historytype=KANSELLERT&",
                         "PUT /ProductOrder/CancelOrder?productOrderId=42&comment=Utlevert+p%C3%A5+bong+9%2C+"
                         "avd.+12%2C+kasse+3&historytype=BUTIKKUTLEVERING&"}));
        QCOMPARE(queued(c, QStringLiteral("ORDRE_LUMORA_SLETTES"), QStringLiteral("OAS_OR_ID")),
                 QList<int>());
        QCOMPARE(queued(c, QStringLiteral("ORDRE_LUMORA_KANSELLERES"), QStringLiteral("OAK_OR_ID")),
                 QList<int>());
    }

    void aFailingPollStillLetsBothQueuesRun()
    {
        db::Connection& c = database_.connection();
        queueDeletion(c, 31, QDateTime::currentDateTime());
        queueCancellation(c, 41, QVariant(), QVariant());
        QVERIFY(backOffice_.peer().setReply(QJsonObject{{"route", "ProductOrder/ClickAndCollectStatusQuery"},
                                                        {"status", 500},
                                                        {"body", R"({"message":"nei"})"}}));
        bool handed = false;
        const std::optional<QStringList> errors = runOneCycle([&](int, const QDateTime&) { handed = true; });
        QVERIFY(errors);
        // The one entry belongs to the poll; the queued orders go through and add none.
        QCOMPARE(errors->size(), 1);
        QVERIFY(!handed);
        QCOMPARE(queued(c, QStringLiteral("ORDRE_LUMORA_SLETTES"), QStringLiteral("OAS_OR_ID")),
                 QList<int>());
        QCOMPARE(queued(c, QStringLiteral("ORDRE_LUMORA_KANSELLERES"), QStringLiteral("OAK_OR_ID")),
                 QList<int>());
    }

    void aRefusedDeletionStaysWithItsAttemptTime_data()
    {
        QTest::addColumn<QJsonObject>("reply");
        // Three ways to fail: a reply without an error status whose body says false, an HTTP
        // error, and no reply at all. Each must leave the row in place.
        QTest::newRow("answered false")
            << QJsonObject{{"route", "ProductOrder/DeleteOrder"}, {"body", "false"}};
        QTest::newRow("error") << QJsonObject{
            {"route", "ProductOrder/DeleteOrder"}, {"status", 500}, {"body", "{}"}};
        QTest::newRow("connection lost")
            << QJsonObject{{"route", "ProductOrder/DeleteOrder"}, {"action", "drop"}};
    }
    void aRefusedDeletionStaysWithItsAttemptTime()
    {
        QFETCH(QJsonObject, reply);
        db::Connection& c = database_.connection();
        queueDeletion(c, 31, QDateTime::currentDateTime());
        QVERIFY(backOffice_.peer().setReply(reply));
        const std::optional<QStringList> errors = runOneCycle({});
        QVERIFY(errors);
        // A refused deletion is not an entry in ErrorList; the attempt time on its row is what
        // records it.
        QCOMPARE(*errors, QStringList());
        // The row was queued with a null here, so a value shows that the worker noted the attempt.
        QVERIFY(
            !c.query(QStringLiteral("SELECT OAS_FORSOKT_SIST FROM ORDRE_LUMORA_SLETTES WHERE OAS_OR_ID = 31"))
                 .first(QStringLiteral("OAS_FORSOKT_SIST"))
                 .isNull());
    }

    // Turned off, the worker only idles until it is cancelled.
    void withoutAnIntervalNothingIsAsked()
    {
        // With an order waiting, an empty request list shows that the worker did not ask, not that
        // it had nothing to ask about.
        queueDeletion(database_.connection(), 31, QDateTime::currentDateTime());
        const std::optional<QStringList> errors = runOneCycle({}, 0);
        QVERIFY(errors);
        QCOMPARE(backOffice_.routes(), QStringList());
        QCOMPARE(queued(database_.connection(), QStringLiteral("ORDRE_LUMORA_SLETTES"),
                        QStringLiteral("OAS_OR_ID")),
                 QList<int>{31});
    }

private:
    // The worker until its first cycle is over (it is cancelled in the sleep that follows); its ErrorList.
    std::optional<QStringList> runOneCycle(const ClickAndCollectHandler& handler, int checkSeconds = 60)
    {
        SteppedWorkerClock clock;
        TThreadList list;
        auto* thread =
            new TLumoraApiThread(list, backOffice_.api(), backOffice_.api(), logger_, nullptr, clock);
        // Connection, interval and handlers are all in place before Resume() lets the worker run.
        thread->POSConnectionString = database_.dataLink();
        thread->CheckSeconds = checkSeconds;
        thread->RequestWaitMs = 10000;
        thread->ClickAndCollectInfoEvent = handler;
        // Any sleep ends the run, whatever its length, so a worker with CheckSeconds 0 also stops
        // at its first idle sleep.
        clock.onSleep = [thread](qint64) { thread->SetIsCancelled(true); };
        std::optional<QStringList> errors;
        // The list is copied out here, and nothing below touches the thread object again.
        thread->SetOnTerminate([&errors, thread](IWorkerThread&) { errors = thread->ErrorList; });
        thread->Resume();
        // qWaitFor() keeps processing events on the main thread; a plain blocking wait would keep
        // the poll's result from being delivered there.
        if (!QTest::qWaitFor([&] { return errors.has_value(); }, 60000))
            return std::nullopt;
        return errors;
    }

    // Gives method and target with the query string, such as "DELETE
    // /ProductOrder/DeleteOrder?productOrderId=31&", in the order the back office lists its
    // requests.
    QStringList targets()
    {
        QStringList found;
        for (const QJsonValue& request : backOffice_.peer().requests())
            found.append(request.toObject().value(QStringLiteral("method")).toString() + QLatin1Char(' ') +
                         request.toObject().value(QStringLiteral("target")).toString());
        return found;
    }

    TestDatabase database_;
    UploadBackOffice backOffice_;
    TLogger logger_;
    std::shared_ptr<RecordingLog> log_ = std::make_shared<RecordingLog>();
};

LUMORA_TEST_MAIN(TestDbLumoraApiThread)
#include "tst_db_lumoraapithread.moc"
