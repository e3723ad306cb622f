/*
 * Runs the upload loop program as a process of its own, so that SIGKILL ends it with no chance to
 * tidy up. Each row puts one booking in the database, tells the peer to hold back its first reply,
 * and starts the program twice, the second time with its clock moved ahead. The outcome is read
 * from both sides: the local records through the test's own connection, and the requests and
 * bookings from the peer. Each row gets a new database and a reset peer, while the peer itself is
 * started once for them all.
 */
#include "UploadRig.h"

#include "frame/db/Connection.h"
#include "frame/routines/TimerWriter.h"
#include "services/HoursUpload.h"
#include "services/OrderPaymentRegistrations.h"
#include "services/OrderUpload.h"
#include "services/OutgoingOperations.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <csignal>

#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

namespace {

// There is no default branch, so a compiler can warn when a state is added without a name. The
// return after the switch serves a value outside the enumeration.
QString stateName(OutgoingOperations::State state)
{
    switch (state) {
    case OutgoingOperations::State::ToSend:
        return QStringLiteral("to-send");
    case OutgoingOperations::State::Unanswered:
        return QStringLiteral("unanswered");
    case OutgoingOperations::State::Confirmed:
        return QStringLiteral("confirmed");
    case OutgoingOperations::State::Refused:
        return QStringLiteral("refused");
    case OutgoingOperations::State::SentNotFound:
        return QStringLiteral("sent-not-found");
    }
    return QString();
}

} // namespace

// Each booking kind with a question to ask the back office, against a back office that keeps the booking and
// holds its reply: the till killed while it waits, started again, and driven on, leaves one booking at the
// back office and its record confirmed. Each row logs "ONCE <operation> <fault> remote=<n> local=<state>".
class TestDbBookingsOnce : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY2(backOffice_.start(), "the stand-in back office did not answer"); }

    void init()
    {
        // The new database is made before the assignment drops the previous row's, so two exist
        // side by side for a moment.
        database_ = std::make_unique<TestDatabase>();
        upgradeToProgramSchema(*database_);
        // The program opens the same database through this file, so the tables must be in place
        // before it is started.
        udl_ = database_->writeDataLinkFile();
        // The routes are counted from the last reset; without it, requests from an earlier row
        // would spoil the count of one at the end.
        QVERIFY(backOffice_.peer().reset());
        QVERIFY(backOffice_.peer().keepOrders());
        // The order that the payment row pays on. It starts with no payments, so the single one
        // found at the end must have come from the program.
        QVERIFY(backOffice_.peer().holdProductOrders({QJsonObject{{"id", 60001},
                                                                  {"orderDate", "2026-03-04T09:00:00Z"},
                                                                  {"executedDate", "2026-03-04T09:00:00Z"},
                                                                  {"customerId", 1042},
                                                                  {"statusId", 0},
                                                                  {"orderLines", QJsonArray()},
                                                                  {"payments", QJsonArray()}}}));
    }

    // The reference is the key under which the record is looked up: the receipt's number, the time
    // stamp's id, or for a payment its first two numbers joined by a slash. Only the payment is
    // sent by the api worker.
    void aKeptBookingWithoutAnswerIsBookedOnce_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("reference");
        QTest::addColumn<bool>("apiWorker");
        QTest::newRow("receipt") << TOrderUpload::Operation << "7001" << false;
        QTest::newRow("hours") << THoursUpload::Operation << "31" << false;
        QTest::newRow("order payment") << OrderPaymentRegistrations::Operation << "1234/60001" << true;
    }
    void aKeptBookingWithoutAnswerIsBookedOnce()
    {
        QFETCH(QString, operation);
        QFETCH(QString, reference);
        QFETCH(bool, apiWorker);
        db::Connection& c = database_->connection();
        if (operation == TOrderUpload::Operation)
            c.exec(
                "INSERT INTO Ordre (OR_ID, OR_KU_ID, OR_AN_ID, OR_TIDSPUNKT, OR_TIDSPUNKTFERDIG, OR_STATUS, "
                "OR_VARETELLING, OR_KLAR_FOR_LUMORA) VALUES (7001, 0, 7, ?, ?, 0, 0, 1)",
                {QDateTime::currentDateTime().addSecs(-3600), QDateTime::currentDateTime()});
        if (operation == THoursUpload::Operation)
            addClosedStamp(c);
        if (operation == OrderPaymentRegistrations::Operation) {
            const OrderPaymentRegistration payment{1234, 60001, Money::fromUnits(100), QString()};
            const QDateTime at = QDateTime::currentDateTime();
            // The payment and its outgoing record are saved together with the same time, so the
            // program cannot find one without the other.
            db::Transaction save(c);
            c.exec(OrderPaymentRegistrations::InsertSql(),
                   OrderPaymentRegistrations::InsertValues(payment, at));
            const db::GroupedStatement record = OrderPaymentRegistrations::RecordStatement(payment, at);
            c.exec(record.sql, record.params);
            save.commit();
        }
        // Holds one reply only. The second run has to get ordinary answers, or it could never
        // learn that the booking exists.
        QVERIFY(
            backOffice_.peer().setReply(QJsonObject{{"route", operation}, {"action", "keep"}, {"times", 1}}));

        // Killed while it waits for the answer that never comes.
        QProcess first;
        start(first, apiWorker, 0);
        // The kill must wait until the peer has the request; an earlier one could leave nothing
        // booked, and the test would prove nothing about a lost answer.
        QVERIFY(QTest::qWaitFor([&] { return backOffice_.routes().contains(operation); }, 120000));
        ::kill(pid_t(first.processId()), SIGKILL);
        QVERIFY(first.waitForFinished(HangGuardMs));
        OutgoingOperations records(c);
        // The killed process could write nothing after the request, so the record must have been
        // marked unanswered before the reply was due.
        QCOMPARE(stateOf(records, operation, reference), OutgoingOperations::State::Unanswered);

        // Started again, later: it asks, finds the booking and ends the local change.
        const auto done = [&] {
            // A confirmed record is not enough: the receipt must also have its transfer time, and
            // the time stamp its status 17. For a payment the record is all that is looked at.
            if (stateOf(records, operation, reference) != OutgoingOperations::State::Confirmed)
                return false;
            if (operation == TOrderUpload::Operation)
                return !c.query("SELECT OR_OVERFORT_TIL_LUMORA FROM Ordre WHERE OR_ID = 7001")
                            .value(0, 0)
                            .isNull();
            if (operation == THoursUpload::Operation)
                return c.query("SELECT TI_STATUS FROM TIMER WHERE TI_ID = 31").value(0, 0).toInt() == 17;
            return true;
        };
        QProcess second;
        // Puts the second run's clock a minute past the in-flight time, so the record is old
        // enough to be taken up without the test waiting that long.
        start(second, apiWorker, OutgoingOperations::InFlightSeconds + 60);
        QVERIFY(QTest::qWaitFor(done, 120000));
        ::kill(pid_t(second.processId()), SIGKILL);
        QVERIFY(second.waitForFinished(HangGuardMs));

        // Counts the requests of both runs, so a booking sent again by the second would give 2.
        const int remote = int(backOffice_.routes().count(operation));
        const OutgoingOperations::State local = stateOf(records, operation, reference);
        // Logged before the comparisons, so the line is there for a failing row as well.
        qInfo().noquote() << QStringLiteral(
                                 "ONCE %1 keeps-the-booking-and-holds-its-reply remote=%2 local=%3")
                                 .arg(operation)
                                 .arg(remote)
                                 .arg(stateName(local));
        QCOMPARE(remote, 1);
        QCOMPARE(local, OutgoingOperations::State::Confirmed);
        // The count above is of requests; here and for payments the bookings the peer has kept are
        // counted too.
        if (operation == TOrderUpload::Operation)
            QCOMPARE(backOffice_.peer().orders().size(), 1);
        if (operation == OrderPaymentRegistrations::Operation)
            QCOMPARE(backOffice_.peer().productOrders().first().toObject().value("payments").toArray().size(),
                     1);
    }

private:
    // The order of the arguments is the one the program's main reads. The word "upload" is needed
    // although only "api" is looked for, since the seconds must come fourth.
    void start(QProcess& victim, bool apiWorker, int aheadSeconds)
    {
        victim.setProcessChannelMode(QProcess::ForwardedChannels);
        QStringList arguments{udl_, backOffice_.peer().baseUrl()};
        arguments << (apiWorker ? QStringLiteral("api") : QStringLiteral("upload"))
                  << QString::number(aheadSeconds);
        victim.start(QStringLiteral(LUMORA_UPLOAD_LOOP_PATH), arguments);
        QVERIFY(victim.waitForStarted(HangGuardMs));
    }

    // Reads the record anew on each call, as another process changes it. A booking with no record
    // yet counts as still to be sent.
    static OutgoingOperations::State stateOf(OutgoingOperations& records, const QString& operation,
                                             const QString& reference)
    {
        const std::optional<OutgoingOperations::Record> record = records.Find(operation, reference);
        return record ? record->Status : OutgoingOperations::State::ToSend;
    }

    // Adds an employee and a finished shift of eight hours, 08:00 to 16:00, with status 1, which
    // the upload is to turn into 17.
    static void addClosedStamp(db::Connection& c)
    {
        c.exec(QStringLiteral("INSERT INTO ANSATT (AN_ID, AN_NAVN) VALUES ('1042', 'Kari')"));
        routines::TimerRow row;
        row.TI_ID = 31;
        row.TI_AN_ID = QStringLiteral("1042");
        row.TI_TIDINN = QDateTime(QDate(2026, 1, 5), QTime(8, 0));
        row.TI_TIDUT = row.TI_TIDINN.addSecs(8 * 3600);
        row.TI_INNMETODE = 0;
        row.TI_UTMETODE = 0;
        row.TI_STATUS = 1;
        routines::TimerWriter(c).insert(row);
    }

    std::unique_ptr<TestDatabase> database_;
    UploadBackOffice backOffice_;
    QString udl_;
};

LUMORA_TEST_MAIN(TestDbBookingsOnce)
#include "tst_db_bookingsonce.moc"
