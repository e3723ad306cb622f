/*
 * Checks the tables in the shop database where orders wait to be deleted or closed in the back
 * office. Each test queues the same order twice and reads the table directly, expecting a single
 * row.
 */
#include "frame/db/Connection.h"
#include "sales/BackOfficeOrderQueues.h"
#include "support/main/TestMain.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <QTest>

class TestDbBackOfficeOrderQueues : public QObject
{
    Q_OBJECT

private:
    // Shared by both tests, which stay apart by using different tables and order numbers.
    std::unique_ptr<TestDatabase> database_;
    db::Connection& connection() { return database_->connection(); }

private Q_SLOTS:
    void initTestCase()
    {
        database_ = std::make_unique<TestDatabase>();
        upgradeToProgramSchema(*database_);
    }
    void cleanupTestCase() { database_.reset(); }

    // The row carries the time it was added, while the time of the last attempt stays null because
    // nothing has tried to send it yet.
    void anOrderIsQueuedOnceForDeletion()
    {
        BackOfficeOrderQueues queues(connection(), QStringLiteral(" 12 "), QStringLiteral("3 "));
        queues.QueueLumoraOrderDelete(901);
        queues.QueueLumoraOrderDelete(901);
        const db::Rows rows = connection().query(
            "SELECT OAS_LAGT_TIL, OAS_FORSOKT_SIST FROM ORDRE_LUMORA_SLETTES WHERE OAS_OR_ID = 901");
        QCOMPARE(rows.size(), 1);
        QVERIFY(!rows.value(0, 0).isNull());
        QVERIFY(rows.value(0, 1).isNull());
    }

    // The first call wins: the comment keeps receipt 4567 and not 4568. Department and register
    // are given with blanks, which must be trimmed from the text.
    void aHandedOutOrderIsQueuedOnceForClosing()
    {
        BackOfficeOrderQueues queues(connection(), QStringLiteral(" 12 "), QStringLiteral("3 "));
        queues.QueueLumoraOrderCancel(902, true, 4567);
        queues.QueueLumoraOrderCancel(902, false, 4568);
        const db::Rows rows = connection().query(
            "SELECT OAK_KOMMENTAR, OAK_HISTORIKK_TYPE FROM ORDRE_LUMORA_KANSELLERES WHERE OAK_OR_ID = 902");
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.value(0, 0).toString(), QStringLiteral("Utlevert på bong 4567, avd. 12, kasse 3"));
        QCOMPARE(rows.value(0, 1).toString(), QStringLiteral("BUTIKKUTLEVERING"));
    }
};

LUMORA_GUILESS_TEST_MAIN(TestDbBackOfficeOrderQueues)
#include "tst_db_backofficeorderqueues.moc"
