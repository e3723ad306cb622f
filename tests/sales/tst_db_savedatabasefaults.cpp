/*
 * Makes a receipt's save fail in two ways, with a SQLite file that may not grow and with a
 * PostgreSQL server that drops out of reach, then lifts the fault and saves the same receipt
 * again. Each case runs on one engine and is skipped on the other. The save goes through a
 * connection of the case's own, which carries the fault, while count reads the result through the
 * database's own connection. A failed save must leave the receipt uncommitted in memory and a
 * recovery file on disk; the save that follows must succeed and remove the file.
 */
#include "frame/db/DatabaseFault.h"
#include "frame/log/TextLog.h"
#include "SaveFixture.h"
#include "support/main/TestMain.h"
#include "support/TcpRelay.h"
#include "support/TestEnvironment.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QDateTime saleTime(QDate(2024, 3, 5), QTime(10, 15, 0));
// The fixed start of the clerk's message; the words for the particular fault follow it.
const QString notSaved =
    QStringLiteral("På grunn av en feil ble ikke denne transaksjonen lagret/utført. Feil: ");

// A log that cannot be opened reads as empty, so a check that expects text in it fails.
QString logText(const TextLog& log)
{
    QFile file(log.LogFilename());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

// A receipt's save on a database at fault: the clerk reads the system's words, the text log the database's
// own, and the receipt stays whole in memory until it is saved once the fault is gone.
class TestSaveDatabaseFaults : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestDatabase> database_;
    QTemporaryDir logFolder_;

    std::unique_ptr<OrderSaver> saverOn(db::Connection& connection, SaveNumberSeries& numbers,
                                        ScriptedPrompter& prompter, TextLog& log)
    {
        auto saver =
            std::make_unique<OrderSaver>(connection, numbers, prompter, saveSettings(database_->folder()));
        // The saver holds a reference to log, so a caller must declare the log before the saver
        // and let it live longer.
        saver->TextLog = [&log](const QString& text) { log.AddToLogFile(text); };
        return saver;
    }
    // Reads through another connection than the one that saves, so it sees what was committed and
    // nothing from a save still open.
    int count(const QString& sql, qint64 orId)
    {
        return database_->connection().query(sql, {orId}).value(0, 0).toInt();
    }
    bool recoveryFileOf(qint64 orId)
    {
        return QDir(saveSettings(database_->folder()).recoveryFolder)
            .exists(QStringLiteral("%1_sql.txt").arg(orId));
    }

private Q_SLOTS:
    void initTestCase()
    {
        database_ = std::make_unique<TestDatabase>();
        upgradeToProgramSchema(*database_);
        SigningKey::GenerateKeyFile(saveSettings(database_->folder()).signingKeyFile);
    }
    void cleanupTestCase() { database_.reset(); }

    void aReceiptOnAFullDiskIsKeptAndSavesOnceThereIsRoom()
    {
        if (database_->engine() != db::Engine::SQLite)
            QSKIP("the page limit is SQLite's");
        auto connection = database_->connect();
        SaveNumberSeries numbers(*connection);
        ScriptedPrompter prompter;
        TextLog log(logFolder_.path());
        auto saver = saverOn(*connection, numbers, prompter, log);
        // The file may not grow: a receipt of many lines needs pages it cannot get.
        connection->execBatch(QStringLiteral("VACUUM"));
        // VACUUM has just packed the file, so this count leaves no free pages inside it that the
        // save could use instead of growing.
        const int pages = connection->query(QStringLiteral("PRAGMA page_count")).value(0, 0).toInt();
        // The limit holds for the connection that sets it, so it must be set on the one the saver
        // uses.
        connection->query(QStringLiteral("PRAGMA max_page_count = %1").arg(pages));
        ReceiptTables t;
        // A receipt of few lines might still fit in the room left on existing pages; 400 lines do
        // not.
        fillReceipt(t, 601, saleTime, Money::fromUnits(4000), Money::fromUnits(3200), 400);

        prompter.expectMessage(notSaved +
                               QStringLiteral("Det er ikke mer plass på disken der databasen "
                                              "ligger. Ingenting ble lagret. Kontakt kundeservice."));
        QVERIFY(!saver->SaveOrder(t, QStringLiteral("7"), true));
        QCOMPARE(prompter.problems(), QString());
        const QString logged = logText(log);
        QVERIFY2(logged.contains(QStringLiteral("Ordre 601 ble ikke lagret: database or disk is full")),
                 qPrintable(logged));
        QVERIFY2(!logged.contains(QStringLiteral("Det er ikke mer plass")), qPrintable(logged));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ORDRE WHERE OR_ID = ?"), 601), 0);
        QVERIFY(recoveryFileOf(601));
        // Nothing may be lost from memory: the second save below uses these same tables without
        // filling them again.
        QVERIFY(!t.memOrdre.asBoolean(QStringLiteral("Or_IsCommited")));
        QCOMPARE(t.memOrdrelinje.recordCount(), 400);

        // Raises the limit far above what the file needs, so the fault is gone on the same
        // connection.
        connection->query(QStringLiteral("PRAGMA max_page_count = 1073741823"));
        QVERIFY(saver->SaveOrder(t, QStringLiteral("7"), true));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ORDRELINJE WHERE OL_OR_ID = ?"), 601), 400);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM BETALING WHERE BT_OR_ID = ?"), 601), 1);
        QVERIFY(!recoveryFileOf(601));
    }

    void theServerGoneBetweenSalesAndDuringOneLosesNoSale()
    {
        if (database_->engine() != db::Engine::PostgreSQL)
            QSKIP("PostgreSQL only");
        // The relay stands between the saver's connection and the server, so stopping it looks
        // like a lost server while the database's own connection goes on working.
        TcpRelay server(quint16(TestEnvironment::postgresPort()));
        QVERIFY(server.start());
        const db::DataLink direct = database_->dataLink();
        // The connection keeps the relay's port, so the relay must be started first and must come
        // back on the same port after each stop.
        db::Connection connection(db::DataLink::postgres(TestEnvironment::postgresHost(), server.port(),
                                                         direct.database(), direct.user(),
                                                         direct.password()));
        SaveNumberSeries numbers(connection);
        ScriptedPrompter prompter;
        TextLog log(logFolder_.path());
        auto saver = saverOn(connection, numbers, prompter, log);
        ReceiptTables t;
        fillReceipt(t, 701, saleTime, Money::fromUnits(10), Money::fromUnits(8));
        // This save puts the connection to use, so that the stop below cuts a live one.
        QVERIFY(saver->SaveOrder(t, QStringLiteral("7"), true));

        server.stop();
        QVERIFY(server.start());
        // The server is back but the old connection is dead. No message is scripted for this
        // receipt, so the save has to connect again without troubling the clerk.
        fillReceipt(t, 702, saleTime.addSecs(60), Money::fromUnits(20), Money::fromUnits(16));
        QVERIFY(saver->SaveOrder(t, QStringLiteral("7"), true));

        server.stop();
        // The relay was stopped after 702 and stays down for the whole save of 703, so connecting
        // again cannot help this time.
        fillReceipt(t, 703, saleTime.addSecs(120), Money::fromUnits(30), Money::fromUnits(24), 2);
        prompter.expectMessage(notSaved + db::DatabaseFault::serverGoneText());
        QVERIFY(!saver->SaveOrder(t, QStringLiteral("7"), true));
        QCOMPARE(prompter.problems(), QString());
        const QString logged = logText(log);
        // The log must name the failed connection as the cause, beside the receipt's number.
        QVERIFY2(
            logged.contains(QStringLiteral("Ordre 703 ble ikke lagret: Klarte ikke å koble til databasen")),
            qPrintable(logged));
        QVERIFY(recoveryFileOf(703));
        QVERIFY(!t.memOrdre.asBoolean(QStringLiteral("Or_IsCommited")));
        QCOMPARE(t.memOrdrelinje.recordCount(), 2);
        QCOMPARE(t.memBetalingTransaksjon.recordCount(), 1);

        QVERIFY(server.start());
        // The same saver and the same tables: the receipt is not filled again.
        QVERIFY(saver->SaveOrder(t, QStringLiteral("7"), true));
        QCOMPARE(prompter.problems(), QString());
        // Exactly one link for each receipt: none would mean a lost sale, two a sale saved twice,
        // the risk when a save is repeated after a lost connection.
        for (const qint64 orId : {701, 702, 703})
            QCOMPARE(
                count(QStringLiteral("SELECT COUNT(*) FROM ORDRE_SIGNATURKJEDE WHERE OSK_OR_ID = ?"), orId),
                1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ORDRELINJE WHERE OL_OR_ID = ?"), 703), 2);
        QVERIFY(!recoveryFileOf(703));
    }
};

LUMORA_TEST_MAIN(TestSaveDatabaseFaults)
#include "tst_db_savedatabasefaults.moc"
