#include "UploadRig.h"

#include "frame/db/Connection.h"
#include "services/OrderSelection.h"
#include "services/OrderUpload.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <csignal>
#include <random>

#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QTest>
#include <QThread>

namespace {

constexpr int kills = 20;
// New receipts before each run, so that every run has work in hand when it is killed.
constexpr int receiptsPerRun = 5;
// 20 kills with 5 receipts each give 100 receipts, with ids 1 to 100.
constexpr int receipts = kills * receiptsPerRun;

// Adds the ids from first to first + count - 1. Round 3 passes 3 * 5 + 1 = 16 and gets 16 to 20,
// so the rounds never overlap.
void addReceipts(db::Connection& c, int first, int count)
{
    for (int id = first; id < first + count; ++id)
        c.exec(
            QStringLiteral("INSERT INTO Ordre (OR_ID, OR_KU_ID, OR_AN_ID, OR_TIDSPUNKT, OR_TIDSPUNKTFERDIG, "
                           "OR_STATUS, OR_VARETELLING, OR_KLAR_FOR_LUMORA) VALUES (?, 0, 7, ?, ?, 0, 0, 1)"),
            {id, QDateTime::currentDateTime().addSecs(-3600), QDateTime::currentDateTime()});
}

} // namespace

// The till killed at random moments while it uploads: afterwards, and after a run without kills, every
// receipt is in the back office once and stamped.
class TestDbUploadCrash : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        upgradeToProgramSchema(database_);
        QVERIFY2(backOffice_.start(), "the stand-in back office did not answer");
        QVERIFY(backOffice_.peer().keepOrders());
        udl_ = database_.writeDataLinkFile();
    }

    void everyReceiptOnceAfterKills()
    {
        // The fixed seed repeats the same sequence of waits, which makes a failure easier to
        // reproduce.
        std::mt19937 random(20261217);
        for (int kill = 0; kill < kills; ++kill) {
            addReceipts(database_.connection(), kill * receiptsPerRun + 1, receiptsPerRun);
            QProcess loop;
            loop.setProcessChannelMode(QProcess::ForwardedChannels);
            loop.start(QStringLiteral(LUMORA_UPLOAD_LOOP_PATH), {udl_, backOffice_.peer().baseUrl()});
            QVERIFY(loop.waitForStarted(HangGuardMs));
            QTest::qWait(std::uniform_int_distribution<int>(500, 2500)(random));
            ::kill(pid_t(loop.processId()), SIGKILL);
            QVERIFY(loop.waitForFinished(HangGuardMs));
            // A process that had ended by itself would report a normal exit; this proves the kill
            // hit a running one.
            QCOMPARE(loop.exitStatus(), QProcess::CrashExit);
        }

        // Then the passes of a run without kills, until nothing is left (a pass takes 50 at most).
        QString raised;
        int left = 0;
        // With 100 receipts this allows 100 / 50 + 1 = 3 passes, one more than full passes need.
        // An error ends the loop early.
        for (int pass = 0; pass < receipts / 50 + 1 && raised.isEmpty(); ++pass) {
            // The pass gets a thread and a database session of its own. Exceptions are caught
            // inside it, since one leaving the thread would end the process.
            std::unique_ptr<QThread> worker(QThread::create([&] {
                try {
                    db::Connection session(database_.dataLink());
                    TOrderUpload(session, backOffice_.api(), backOffice_.api(), logger_,
                                 {UploadBackOffice::cashPointId(), 10000, {}})
                        .UploadOrders();
                    left = TOrderSelection::Open(session).size();
                } catch (const std::exception& error) {
                    raised = QString::fromUtf8(error.what());
                }
            }));
            worker->start();
            // left and raised are shared without a lock, so they are read only once the thread has
            // finished.
            QVERIFY(QTest::qWaitFor([&] { return worker->isFinished(); }, 120000));
            if (left == 0)
                break;
        }
        // Compared before left, which is still 0 if the first pass throws and would then look like
        // success.
        QCOMPARE(raised, QString());
        QCOMPARE(left, 0);

        QList<int> sent;
        for (const QJsonValue& order : backOffice_.peer().orders())
            sent.append(order.toObject().value(QStringLiteral("id")).toInt());
        std::sort(sent.begin(), sent.end());
        QList<int> all;
        for (int id = 1; id <= receipts; ++id)
            all.append(id);
        // Comparing sorted lists, not sets, catches a receipt sent twice as well as one never
        // sent.
        QCOMPARE(sent, all);
        // Arrival alone is not enough: a receipt without its stamp would still count as not
        // transferred.
        QCOMPARE(
            database_.connection()
                .query(QStringLiteral("SELECT count(*) AS n FROM Ordre WHERE OR_OVERFORT_TIL_LUMORA IS NULL"))
                .value(0, QStringLiteral("n"))
                .toInt(),
            0);
    }

private:
    TestDatabase database_;
    UploadBackOffice backOffice_;
    TLogger logger_;
    QString udl_;
};

LUMORA_TEST_MAIN(TestDbUploadCrash)
#include "tst_db_uploadcrash.moc"
