/*
 * Starts the program with the reset option on a database that already holds a signed receipt, and
 * then sells again. SavingTill can save receipts without a window and can start the program on the
 * same database, so both ends of the reset are checked against the same tables. The prompter's
 * expected answers must be set before start, which runs the reset before it returns.
 */
#include "frame/config/IniFile.h"
#include "frame/config/IniTemplate.h"
#include "frame/data/MainDataModule.h"
#include "frame/db/Connection.h"
#include "frame/log/Logger.h"
#include "frame/mainwindow/Main.h"
#include "frame/mainwindow/StartOptions.h"
#include "frame/ProgramFolder.h"
#include "sales/SaveFixture.h"
#include "support/main/TestMain.h"
#include "support/ManualClock.h"

#include <memory>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QDateTime saleTime(QDate(2026, 3, 5), QTime(10, 15));

// A till of department 12, till 3, whose receipts are saved and signed as the sale saves them.
struct SavingTill
{
    // The environment variable and program folder are set first, so that configuration and program
    // files end up in the temporary directories. The key is written to the path that saveSettings
    // names, the same settings save() hands to OrderSaver. The ini template is written before the
    // single setting is added to it.
    SavingTill()
    {
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        ProgramFolder::setPath(database.folder());
        database.writeDataLinkFile();
        upgradeToProgramSchema(database);
        SigningKey::GenerateKeyFile(saveSettings(database.folder()).signingKeyFile);
        const QString iniFileName = QDir(database.folder()).filePath(QStringLiteral("LumoraPOS.ini"));
        IniTemplate::writeIfMissing(iniFileName);
        IniFile(iniFileName)
            .WriteString(QStringLiteral("Database"), QStringLiteral("SkipSQLServerRunningTest"),
                         QStringLiteral("1"));
    }
    // The window holds a plain pointer to the data module, so it goes first; the members' own
    // order would destroy the module first. The program folder is static and must not point to a
    // deleted directory afterwards.
    ~SavingTill()
    {
        window.reset();
        dataModule.reset();
        ProgramFolder::setPath({});
    }

    // A cash sale of the given number with its VAT row, saved in one transaction with its chain link.
    bool save(qint64 orId)
    {
        ReceiptTables receipt;
        fillReceipt(receipt, orId, saleTime, Money::fromUnits(10), Money::fromUnits(8));
        receipt.memMoms.append();
        receipt.memMoms.setValue("Sats", QVariant::fromValue(Percent::fromWhole(25)));
        // The basis includes the VAT: 10 at 25 % holds 10 × 25 / 125 = 2, which leaves the 8 given
        // to fillReceipt as the total without VAT.
        receipt.memMoms.setValue("Grunnlag", QVariant::fromValue(Money::fromUnits(10)));
        receipt.memMoms.setValue("Belop", QVariant::fromValue(Money::fromUnits(2)));
        receipt.memMoms.post();
        // Number series and saver are made anew for each receipt. Nothing in memory links 501 to
        // 502, so the chain position of the second comes from the database.
        SaveNumberSeries numbers(database.connection());
        OrderSaver saver(database.connection(), numbers, prompter, saveSettings(database.folder()));
        return saver.SaveOrder(receipt, QStringLiteral("7"), true);
    }

    // The program's start with the command line's options, up to its end or its main loop.
    void start(const StartOptions& options)
    {
        MainWindowParts parts;
        parts.prompter = &prompter;
        parts.logger = &logger;
        parts.clock = &clock;
        // Counts the request to end the program instead of ending the test process. The data
        // module gets a callback on the same counter.
        parts.terminate = [this] { ++terminations; };
        parts.pauseWithEvents = [](int) {};
        // The window comes first because the data module is built from its configuration and log.
        // Options and data module must both be set before DoAfterShow, which acts on them.
        window = std::make_unique<TfrmMain>(std::move(parts));
        window->SetStartOptions(options);
        dataModule = std::make_unique<TdmMainForm>(window->Configuration(), prompter, window->Log(),
                                                   database.folder(), [this] { ++terminations; });
        window->SetDataModule(dataModule.get());
        window->DoAfterShow();
    }

    // A table name cannot be bound as a query parameter, so it is put into the text; the callers
    // pass fixed names.
    qint64 count(const QString& table)
    {
        return database.connection()
            .query(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table))
            .value(0, 0)
            .toLongLong();
    }

    QTemporaryDir config;
    TestDatabase database;
    ScriptedPrompter prompter;
    TLogger logger;
    // One hour after the sale: 10:15 plus 3600 seconds is 11:15 when the program starts.
    ManualClock clock{saleTime.addSecs(3600)};
    int terminations = 0;
    // Declared after the prompter, logger and clock, which the window has pointers to, so these
    // outlive it.
    std::unique_ptr<TfrmMain> window;
    std::unique_ptr<TdmMainForm> dataModule;
};

} // namespace

// "resetdb" on the command line of a till that has sold: the database emptied, signature chain and all.
class TestResetDatabaseProgram : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void resetDbAfterASavedReceiptEmptiesTheChainAndEndsTheStart()
    {
        SavingTill till;
        QVERIFY(till.save(501));
        // Shows that there was a chain link to delete; without it the zero counts below would
        // prove nothing.
        QCOMPARE(till.count(QStringLiteral("ORDRE_SIGNATURKJEDE")), 1);

        till.prompter.expectQuestion(QStringLiteral("Skal alle data (bonger osv.) slettes?"), true);
        till.prompter.expectMessage(QStringLiteral("Databasen er nullstilt. Start LumoraPOS på nytt."));
        StartOptions options;
        options.ResetDB = true;
        till.start(options);
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
        // Window and data module share the counter, so 1 means that the program was ended once, by
        // one of them.
        QCOMPARE(till.terminations, 1);
        for (const QString table : {"ORDRE", "ORDRELINJE", "BETALING", "ORDRE_MVA_SATS", "LOGG",
                                    "ORDRE_SIGNATURKJEDE", "SIGNATURKJEDE_HODE"})
            QVERIFY2(till.count(table) == 0, qPrintable(table));

        // The till's next receipt starts a new chain.
        QVERIFY(till.save(502));
        // Position 1 shows a fresh chain. Had the link of 501 still been counted, receipt 502
        // would have continued after it.
        QCOMPARE(
            till.database.connection()
                .query(QStringLiteral("SELECT OSK_POSISJON FROM ORDRE_SIGNATURKJEDE WHERE OSK_OR_ID = 502"))
                .value(0, 0)
                .toLongLong(),
            qint64(1));
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }
};

LUMORA_TEST_MAIN(TestResetDatabaseProgram)
#include "tst_db_resetdatabaseprogram.moc"
