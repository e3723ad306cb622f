/*
 * Sends staff hours from TIMER to a test back office and checks which stamps go in each mode, how
 * a sent one is marked, and when the payroll marking is cleared. A confirmed stamp gets 16 added
 * to its status, so 2 becomes 18. The marking IN_KLAR_HENT_TIMER stays until no stamps are left to
 * send. Tests add stamps with addStamps(), run passes through uploadOnWorker(), and compare
 * statuses, marking and recorded requests. Some hold the reply back and change the stamp or the
 * marking while the pass is under way.
 */
#include "UploadRig.h"

#include "frame/Exception.h"
#include "frame/routines/TimerWriter.h"
#include "services/HoursUpload.h"
#include "support/main/TestMain.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QThread>

#include <memory>

namespace {

// The payroll marking that init() sets. It is later than the stamps the tests add, the last of
// which is from 30 January.
const QDateTime payrollStamp(QDate(2026, 2, 1), QTime(0, 0));

// Closed stamps of one employee, one a day from 1 January on, approved as stamped.
void addStamps(db::Connection& c, int count, int status = 2)
{
    QList<routines::TimerRow> rows;
    // Number and date rise together: stamp 1 is from 1 January and stamp 30 from 30 January, both
    // 08:00 to 16:00. The lowest numbers are therefore also the oldest stamps.
    for (int i = 1; i <= count; ++i) {
        routines::TimerRow row;
        row.TI_ID = i;
        row.TI_AN_ID = QStringLiteral("1042");
        row.TI_TIDINN = QDateTime(QDate(2026, 1, 1).addDays(i - 1), QTime(8, 0));
        row.TI_TIDUT = row.TI_TIDINN.addSecs(8 * 3600);
        row.TI_INNMETODE = 0;
        row.TI_UTMETODE = 0;
        row.TI_STATUS = status;
        rows.append(row);
    }
    routines::TimerWriter(c).insert(rows);
}

// Ordered by number, so position 0 holds the status of stamp 1.
QList<int> statuses(db::Connection& c)
{
    const db::Rows rows = c.query(QStringLiteral("SELECT TI_STATUS FROM TIMER ORDER BY TI_ID"));
    QList<int> found;
    for (int r = 0; r < rows.size(); ++r)
        found.append(rows.value(r, 0).toInt());
    return found;
}

// A null means that the hours are not marked as ready.
QVariant readyStamp(db::Connection& c)
{
    return c.query(QStringLiteral("SELECT IN_KLAR_HENT_TIMER FROM INNSTILLINGER WHERE IN_ID = 1"))
        .first(QStringLiteral("IN_KLAR_HENT_TIMER"));
}

QList<int> repeated(int value, int count)
{
    return QList<int>(count, value);
}

} // namespace

class TestDbHoursUpload : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        upgradeToProgramSchema(database_);
        QVERIFY2(backOffice_.start(), "the stand-in back office did not answer");
        db::Connection& c = database_.connection();
        c.exec(QStringLiteral("INSERT INTO ANSATT (AN_ID, AN_NAVN) VALUES ('1042', 'Kari')"));
        // readyStamp() reads row 1 and setReadyStamp() updates what is there. Without the row the
        // update would change nothing and give no error, so its presence is checked once here.
        QCOMPARE(
            c.query(QStringLiteral("SELECT COUNT(*) FROM INNSTILLINGER WHERE IN_ID = 1")).value(0, 0).toInt(),
            1);
    }
    void init()
    {
        QVERIFY(backOffice_.peer().reset());
        QVERIFY(backOffice_.peer().keepOrders());
        db::Connection& c = database_.connection();
        // The rows per code refer to a stamp through TPK_TI_ID, so they are deleted before the
        // stamps.
        c.exec(QStringLiteral("DELETE FROM TIMERPRKODE"));
        c.exec(QStringLiteral("DELETE FROM TIMER"));
        // Stamp numbers start at 1 again in the next test, so anything an earlier pass left here
        // could be taken to concern the new stamp.
        c.exec(QStringLiteral("DELETE FROM LUMORA_OPERASJON"));
        setReadyStamp(payrollStamp);
    }

    // Mode 0: the 20 lowest first, the other 10 in the next pass, and only then is the payroll run over.
    void thirtyApprovedStampsTakeTwoPassesBeforeTheStampIsCleared()
    {
        db::Connection& c = database_.connection();
        addStamps(c, 30);
        QCOMPARE(uploadOnWorker(0), QString());
        // Stamps 1 to 20 have gone from 2 to 18, and 21 to 30 are untouched. Since some remain,
        // the marking must still be set.
        QCOMPARE(statuses(c), repeated(18, 20) + repeated(2, 10));
        QVERIFY(!readyStamp(c).isNull());
        QCOMPARE(uploadOnWorker(0), QString());
        QCOMPARE(statuses(c), repeated(18, 30));
        QVERIFY(readyStamp(c).isNull());
        // 30 requests over two passes means that the second pass did not send the first 20 again.
        QCOMPARE(backOffice_.routes().count(QStringLiteral("ShopHours/Create")), 30);
    }

    // Mode 0 asks for both the marking and an approved stamp, mode 1 for neither, and mode 2 for
    // the marking alone. An unknown mode sends nothing. A stamp that already carries 16 stays
    // behind in a mode that would otherwise take it.
    void whichStampsGoInEachMode_data()
    {
        QTest::addColumn<QVariant>("mode");
        QTest::addColumn<bool>("stampSet");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("sent");
        QTest::newRow("mode unknown") << QVariant() << true << 2 << false;
        QTest::newRow("mode 0, approved") << QVariant(0) << true << 2 << true;
        QTest::newRow("mode 0, not yet approved") << QVariant(0) << true << 1 << false;
        QTest::newRow("mode 0 without the stamp") << QVariant(0) << false << 2 << false;
        QTest::newRow("mode 1 without the stamp") << QVariant(1) << false << 1 << true;
        QTest::newRow("mode 2 without the stamp") << QVariant(2) << false << 1 << false;
        QTest::newRow("mode 2 with the stamp") << QVariant(2) << true << 1 << true;
        QTest::newRow("already uploaded") << QVariant(1) << true << 18 << false;
    }
    void whichStampsGoInEachMode()
    {
        QFETCH(QVariant, mode);
        QFETCH(bool, stampSet);
        QFETCH(int, status);
        QFETCH(bool, sent);
        db::Connection& c = database_.connection();
        setReadyStamp(stampSet ? QVariant(payrollStamp) : QVariant());
        addStamps(c, 1, status);
        // A null mode becomes an empty TNullable. Calling toInt() on it would give 0 and test mode
        // 0 instead.
        QCOMPARE(uploadOnWorker(mode.isNull() ? TNullable<int>() : TNullable<int>(mode.toInt())), QString());
        QCOMPARE(backOffice_.routes().count(QStringLiteral("ShopHours/Create")), sent ? 1 : 0);
        // A sent stamp goes from 1 to 17 or from 2 to 18, so the original status can still be read
        // from the sum.
        QCOMPARE(statuses(c), QList<int>{sent ? status + 16 : status});
    }

    // While its upload waits for the back office, a stamp is refused for change, and its mark confirms only
    // the status that was sent.
    void aStampIsClaimedByItsUploadUntilTheAnswer()
    {
        db::Connection& c = database_.connection();
        addStamps(c, 1, 1);
        // The reply repeats number, clock-in and method just as addStamps() stored them. It is
        // held for 10 seconds, well within the 60 the upload is given to wait.
        QVERIFY(backOffice_.peer().setReply(
            QJsonObject{{"route", "ShopHours/Create"},
                        {"body", R"({"id":1,"timeIn":"2026-01-01T08:00:00.000","methodIn":0})"},
                        {"delayMs", 10000}}));
        QString raised = QStringLiteral("running");
        std::unique_ptr<QThread> upload(QThread::create([&] { raised = uploadOnWorker(1, 60000); }));
        upload->start();
        // The recorded request shows that the pass has read the stamp and is waiting for its
        // answer, which is the period the claim has to cover.
        QVERIFY(QTest::qWaitFor([&] { return createdBodies().size() == 1; }, 60000));
        QString refusal;
        try {
            // The change goes through TimerWriter, which is where the claim is enforced. If
            // nothing is thrown, refusal stays empty and the comparison below fails.
            routines::TimerWriter(c).update(QList<int>{1}, {{QStringLiteral("TI_STATUS"), 4}});
        } catch (const Exception& error) {
            refusal = error.message();
        }
        QCOMPARE(refusal, QStringLiteral("Denne er oppdatert, og kan ikke forandres"));
        QVERIFY(QTest::qWaitFor([&] { return upload->isFinished(); }, 120000));
        QCOMPARE(raised, QString());
        // The refused change left the status at 1, so the mark gives 1 + 16 = 17.
        QCOMPARE(statuses(c), QList<int>{17});
    }

    void aStampChangedBehindItsUploadIsNotMarked()
    {
        db::Connection& c = database_.connection();
        addStamps(c, 1, 1);
        QVERIFY(backOffice_.peer().setReply(
            QJsonObject{{"route", "ShopHours/Create"},
                        {"body", R"({"id":1,"timeIn":"2026-01-01T08:00:00.000","methodIn":0})"},
                        {"delayMs", 10000}}));
        QString raised = QStringLiteral("running");
        std::unique_ptr<QThread> upload(QThread::create([&] { raised = uploadOnWorker(1, 60000); }));
        upload->start();
        QVERIFY(QTest::qWaitFor([&] { return createdBodies().size() == 1; }, 60000));
        // Plain SQL goes round the refusal in TimerWriter, so the status does change while the
        // answer is awaited.
        c.exec(QStringLiteral("UPDATE TIMER SET TI_STATUS = 4 WHERE TI_ID = 1"));
        QVERIFY(QTest::qWaitFor([&] { return upload->isFinished(); }, 120000));
        QCOMPARE(raised, QString());
        // The stamp was sent with status 1 and now has 4, so the answer confirms something else
        // than what is stored. It stays at 4, neither 17 nor 20, and can go up in a later pass.
        QCOMPARE(statuses(c), QList<int>{4});
    }

    void aStampTheBackOfficeHoldsIsMarkedWithoutSending()
    {
        db::Connection& c = database_.connection();
        addStamps(c, 1);
        // The answer to the query already lists stamp 1 with the same clock-in and method. The
        // pass takes that as confirmation, marks the stamp and has nothing left to create.
        QVERIFY(backOffice_.peer().setReply(QJsonObject{
            {"route", "ShopHours/Query"},
            {"body",
             R"({"shopHours":[{"id":1,"departmentId":5012,"timeIn":"2026-01-01T08:00:00.000","methodIn":0,"status":2}]})"}}));
        QCOMPARE(uploadOnWorker(0), QString());
        QVERIFY(!backOffice_.routes().contains(QStringLiteral("ShopHours/Create")));
        QCOMPARE(statuses(c), QList<int>{18});
        // A stamp marked without being sent counts as done, so the marking is cleared here too.
        QVERIFY(readyStamp(c).isNull());
    }

    void theMessageOfAStamp()
    {
        db::Connection& c = database_.connection();
        routines::TimerRow row;
        row.TI_ID = 7;
        row.TI_AN_ID = QStringLiteral("1042");
        row.TI_TIDINN = QDateTime(QDate(2026, 1, 5), QTime(8, 0));
        row.TI_TIDUT = QDateTime(QDate(2026, 1, 5), QTime(16, 30));
        row.TI_KORRIGERTTIDINN = QDateTime(QDate(2026, 1, 5), QTime(7, 55));
        row.TI_KORRIGERTTIDUT = QDateTime(QDate(2026, 1, 5), QTime(16, 35));
        row.TI_TEKST = QStringLiteral("Varetelling");
        row.TI_INNMETODE = 1;
        row.TI_UTMETODE = 1;
        // Status 4 goes up in mode 0, so that mode is not limited to status 2.
        row.TI_STATUS = 4;
        // Inserting through TimerWriter also writes the rows in TIMERPRKODE, which the message
        // must carry along.
        routines::TimerWriter(c).insert(row);
        const int codes = c.query(QStringLiteral("SELECT COUNT(*) FROM TIMERPRKODE WHERE TPK_TI_ID = 7"))
                              .value(0, 0)
                              .toInt();
        QCOMPARE(uploadOnWorker(0), QString());
        const QJsonObject sent = createdBodies().first().toObject();
        QCOMPARE(sent.value(QStringLiteral("id")).toInt(), 7);
        QCOMPARE(sent.value(QStringLiteral("departmentId")).toInt(), UploadBackOffice::DepartmentId);
        QCOMPARE(sent.value(QStringLiteral("cashPointId")).toString(), UploadBackOffice::cashPointId());
        QCOMPARE(sent.value(QStringLiteral("employeeId")).toString(), QStringLiteral("1042"));
        QCOMPARE(sent.value(QStringLiteral("timeIn")).toString(), QStringLiteral("2026-01-05T08:00:00.000"));
        QCOMPARE(sent.value(QStringLiteral("timeOutCorrected")).toString(),
                 QStringLiteral("2026-01-05T16:35:00.000"));
        QCOMPARE(sent.value(QStringLiteral("text")).toString(), QStringLiteral("Varetelling"));
        QCOMPARE(sent.value(QStringLiteral("status")).toInt(), 4);
        // A field without a value is left out of the message.
        QVERIFY(!sent.contains(QStringLiteral("approvedReasonId")));
        const QJsonArray perCode = sent.value(QStringLiteral("shopHoursPerCodeDtos")).toArray();
        // The number of codes is counted in the database and not fixed here, so the test does not
        // depend on how the hours are split. The check that it is above 0 keeps two empty lists
        // from passing as equal.
        QCOMPARE(perCode.size(), codes);
        QVERIFY(codes > 0);
        QCOMPARE(perCode.first().toObject().value(QStringLiteral("workHourId")).toInt(), 7);
    }

    // The manager marks the hours ready again while the pass runs: that marking waits for the next pass.
    void aMarkingMadeDuringThePassIsKept()
    {
        db::Connection& c = database_.connection();
        addStamps(c, 2);
        const QDateTime newMarking(QDate(2026, 3, 1), QTime(9, 15));
        bool marked = false;
        QCOMPARE(runOnWorker([&] {
                     db::Connection session(database_.dataLink());
                     // The manager has a connection of its own, so the new marking is made outside
                     // the session the upload works in.
                     db::Connection manager(database_.dataLink());
                     TUploadSettings settings{
                         UploadBackOffice::cashPointId(), 10000, [&] {
                             // The pass may call this more than once. The flag lets the first call
                             // alone write the marking, and returning false lets the pass go on.
                             if (!marked)
                                 manager.exec(
                                     QStringLiteral("UPDATE INNSTILLINGER SET IN_KLAR_HENT_TIMER = ?"),
                                     {newMarking});
                             marked = true;
                             return false;
                         }};
                     THoursUpload(session, backOffice_.api(), backOffice_.api(), settings, 0).UploadHours();
                 }),
                 QString());
        QCOMPARE(statuses(c), (QList<int>{18, 18}));
        // Both stamps are sent, which would normally clear the marking. The one found now is not
        // the one the pass started with, so it is kept.
        QCOMPARE(readyStamp(c).toDateTime(), newMarking);
    }

    void aCreateWithoutAnswerLeavesTheStampAndTheMarking()
    {
        db::Connection& c = database_.connection();
        addStamps(c, 1);
        // An empty body is neither an error nor a confirmation: the pass ends without raising, but
        // the stamp keeps status 2 and the marking stays for another try.
        QVERIFY(backOffice_.peer().setReply(QJsonObject{{"route", "ShopHours/Create"}, {"body", ""}}));
        QCOMPARE(uploadOnWorker(0), QString());
        QCOMPARE(statuses(c), QList<int>{2});
        QVERIFY(!readyStamp(c).isNull());
    }

    void aRefusedStampEndsThePass()
    {
        db::Connection& c = database_.connection();
        addStamps(c, 2);
        QVERIFY(backOffice_.peer().setReply(
            QJsonObject{{"route", "ShopHours/Create"}, {"status", 500}, {"body", R"({"message":"nei"})"}}));
        const QString raised = uploadOnWorker(0);
        QVERIFY2(raised.startsWith(QStringLiteral("PosToLumora: Feil ved lagring av stempling nr. 1: ")),
                 qPrintable(raised));
        // Neither stamp is marked after the refusal of the first, and the marking remains, so both
        // are still due in the next pass.
        QCOMPARE(statuses(c), (QList<int>{2, 2}));
        QVERIFY(!readyStamp(c).isNull());
    }

private:
    // There is no WHERE, so the value goes to every row of the settings. A missing stamp is bound
    // as a null of type QDateTime to keep the parameter's date type.
    void setReadyStamp(const QVariant& stamp)
    {
        database_.connection().exec(QStringLiteral("UPDATE INNSTILLINGER SET IN_KLAR_HENT_TIMER = ?"),
                                    {stamp.isNull() ? QVariant(QMetaType::fromType<QDateTime>()) : stamp});
    }

    // Runs one pass on a worker with its own session and returns what it raised, empty when it
    // went through. The same API object fills both back office arguments.
    QString uploadOnWorker(TNullable<int> mode, int waitMs = 10000)
    {
        return runOnWorker([&] {
            db::Connection session(database_.dataLink());
            THoursUpload(session, backOffice_.api(), backOffice_.api(),
                         {UploadBackOffice::cashPointId(), waitMs, {}}, mode)
                .UploadHours();
        });
    }

    // Picks out the create requests by path, since a pass also queries the back office. It reads
    // the list anew at each call, so it can be polled while an upload is waiting.
    QJsonArray createdBodies()
    {
        QJsonArray bodies;
        for (const QJsonValue& request : backOffice_.peer().requests())
            if (request.toObject().value(QStringLiteral("path")) == QLatin1String("/ShopHours/Create"))
                bodies.append(QJsonDocument::fromJson(
                                  request.toObject().value(QStringLiteral("body")).toString().toUtf8())
                                  .object());
        return bodies;
    }

    TestDatabase database_;
    UploadBackOffice backOffice_;
};

LUMORA_TEST_MAIN(TestDbHoursUpload)
#include "tst_db_hoursupload.moc"
