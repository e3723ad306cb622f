/*
 * Sends credit notes from TILGODELAPP to a test back office and checks that a note is stamped once
 * the reply confirms its number. The back office records the requests and can be told to give a
 * wrong reply or none. Database and back office are shared by all tests, so init() empties the one
 * and resets the other before each. A test adds notes, runs one pass through uploadOnWorker() and
 * then compares requests, log lines and stamps.
 */
#include "UploadRig.h"

#include "services/CreditSlipUpload.h"
#include "support/main/TestMain.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {

// The notes differ in number alone. TG_SYNKTIDSPUNKT is left out, which is what makes a note due
// for upload.
void addNote(db::Connection& c, const QString& id)
{
    c.exec(
        QStringLiteral("INSERT INTO TILGODELAPP (TG_ID, TG_AVDNR, TG_KASSENR, TG_AN_ID, TG_OR_ID, TG_BELOP, "
                       "TG_GYLDIGTIL) VALUES (?, '12', '3', '1042', 815, 250, ?)"),
        {id, QDateTime(QDate(2027, 3, 1), QTime(0, 0))});
}

QStringList stampedNotes(db::Connection& c)
{
    const db::Rows rows = c.query(
        QStringLiteral("SELECT TG_ID FROM TILGODELAPP WHERE TG_SYNKTIDSPUNKT IS NOT NULL ORDER BY TG_ID"));
    QStringList ids;
    for (int r = 0; r < rows.size(); ++r)
        ids.append(rows.value(r, 0).toString());
    return ids;
}

} // namespace

class TestDbCreditSlipUpload : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        upgradeToProgramSchema(database_);
        QVERIFY2(backOffice_.start(), "the stand-in back office did not answer");
    }
    void init()
    {
        // The reset comes first, so that a reply set up by one test does not answer the next.
        QVERIFY(backOffice_.peer().reset());
        QVERIFY(backOffice_.peer().keepOrders());
        database_.connection().exec(QStringLiteral("DELETE FROM TILGODELAPP"));
        log_ = std::make_shared<RecordingLog>();
        // The logger lives through all tests, so the old sink is taken out before the new one goes
        // in.
        logger_.ClearSinks();
        logger_.AddSink(log_);
    }

    void notesGoUpByNumberAndAreStamped()
    {
        // Inserted out of order, so that a pass following the order of insertion would fail.
        for (const char* id : {"T3", "T1", "T2"})
            addNote(database_.connection(), QString::fromLatin1(id));
        QCOMPARE(uploadOnWorker(), QString());
        QStringList order;
        QJsonObject first;
        // The requests are not filtered by path, so the comparison of the order also shows that
        // the pass sent nothing but the three notes.
        for (const QJsonValue& request : backOffice_.peer().requests()) {
            const QJsonObject body =
                QJsonDocument::fromJson(request.toObject().value(QStringLiteral("body")).toString().toUtf8())
                    .object();
            if (first.isEmpty())
                first = body;
            order.append(body.value(QStringLiteral("id")).toString());
        }
        QCOMPARE(order, (QStringList{"T1", "T2", "T3"}));
        QCOMPARE(first.value(QStringLiteral("shopOrderId")).toInt(), 815);
        QCOMPARE(first.value(QStringLiteral("amount")).toDouble(), 250.0);
        QCOMPARE(first.value(QStringLiteral("validThrough")).toString(),
                 QStringLiteral("2027-03-01T00:00:00.000"));
        QCOMPARE(stampedNotes(database_.connection()), (QStringList{"T1", "T2", "T3"}));
    }

    void aReplyNamingAnotherNoteStampsNothing()
    {
        addNote(database_.connection(), QStringLiteral("T1"));
        // "T100" begins with "T1" but is another number, so the reply must match in full and not
        // just at the start.
        QVERIFY(backOffice_.peer().setReply(
            QJsonObject{{"route", "PosVoucher/SaveFromPos"}, {"body", R"({"id":"T100","amount":250})"}}));
        QCOMPARE(uploadOnWorker(), QString());
        QCOMPARE(log_->lines(QStringLiteral("WRN")),
                 QStringList{R"(Voucher "T1" was answered by Lumora as "T100", and is not marked as sent)"});
        QCOMPARE(stampedNotes(database_.connection()), QStringList());
    }

    void aRefusedNoteEndsThePass()
    {
        addNote(database_.connection(), QStringLiteral("T1"));
        QVERIFY(backOffice_.peer().setReply(
            QJsonObject{{"route", "PosVoucher/SaveFromPos"}, {"action", "drop"}}));
        const QString raised = uploadOnWorker();
        // Only the beginning is compared, because the rest of the text depends on how the
        // connection failed.
        QVERIFY2(raised.startsWith(QStringLiteral("PosToLumora: Feil ved lagring av tilgodelapp nr. T1: ")),
                 qPrintable(raised));
        QCOMPARE(stampedNotes(database_.connection()), QStringList());
    }

private:
    // Runs one pass and returns the text of what it raised, empty when it went through. The
    // session is opened inside the lambda, so it is created on the thread that uses it.
    QString uploadOnWorker()
    {
        return runOnWorker([&] {
            db::Connection session(database_.dataLink());
            TCreditSlipUpload(session, backOffice_.api(), logger_,
                              {UploadBackOffice::cashPointId(), 10000, {}})
                .UploadCreditSlips();
        });
    }

    TestDatabase database_;
    UploadBackOffice backOffice_;
    TLogger logger_;
    std::shared_ptr<RecordingLog> log_ = std::make_shared<RecordingLog>();
};

LUMORA_TEST_MAIN(TestDbCreditSlipUpload)
#include "tst_db_creditslipupload.moc"
