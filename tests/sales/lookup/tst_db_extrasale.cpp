/*
 * Checks the list of upsell products against a database with the products A1, B2 and C3, of which
 * only A1 is listed at the start. Tests change an ExtraSaleProducts list with Add and Delete,
 * finish with ConfirmAndSave or ConfirmCancel, and read the table back through stored to see what
 * reached it. Questions are answered by a ScriptedPrompter, which has to be given its answers
 * before the call that asks.
 */
#include "frame/db/Connection.h"
#include "frame/Exception.h"
#include "sales/ExtraSaleProducts.h"
#include "support/main/TestMain.h"
#include "support/ScriptedPrompter.h"
#include "support/UpgradedDatabase.h"

#include <QTest>

#include <memory>

namespace {

// Stands in for the login window: it grants access when level is at least the level asked for and
// remembers what was asked. An asked of -1 means that Login has not been called.
struct ExtraSaleLevelLogin final : IExtraSaleLogin
{
    int level = 0;
    int asked = -1;
    // The id and name are written only on success; a refused login leaves the caller's strings as
    // they were.
    bool Login(int MinLevelNeeded, QString* An_Id, QString* An_Navn) override
    {
        asked = MinLevelNeeded;
        if (level < MinLevelNeeded)
            return false;
        *An_Id = QStringLiteral("7");
        *An_Navn = QStringLiteral("Kari");
        return true;
    }
};

// Reads the table and not the list in memory. Sorting makes the order comparable, and trimming
// removes any fill blanks around the ids.
QStringList stored(db::Connection& c)
{
    QStringList ids;
    const db::Rows rows = c.query("SELECT msv_va_id FROM mersalgvare ORDER BY msv_va_id");
    for (int r = 0; r < rows.size(); ++r)
        ids.append(rows.value(r, 0).toString().trimmed());
    return ids;
}

} // namespace

// The upsell list: kept in memory while the dialog waits, written in one transaction on OK.
class TestDbExtraSale : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before each test function, so every test gets a new database and none sees another's
    // rows.
    void init()
    {
        database_ = std::make_unique<UpgradedDatabase>();
        db::Connection& c = database_->connection();
        for (const char* id : {"A1", "B2", "C3"})
            c.exec("INSERT INTO vare (va_id, va_navn) VALUES (?, ?)",
                   {QString::fromLatin1(id), QStringLiteral("Vare")});
        c.exec("INSERT INTO mersalgvare (msv_va_id) VALUES ('A1')");
    }
    void cleanup() { database_.reset(); }

    void loginBelowTheLevelOpensNothing()
    {
        ScriptedPrompter prompter;
        ExtraSaleProducts list(database_->connection(), prompter);
        ExtraSaleLevelLogin login;
        // One below the default level of 2 is refused; exactly 2 is enough.
        login.level = 1;
        QVERIFY(!list.Login(login, ExtraSaleProducts::DefaultLevel));
        QCOMPARE(login.asked, 2);
        login.level = 2;
        QVERIFY(list.Login(login, ExtraSaleProducts::DefaultLevel));
        QCOMPARE(list.An_Navn, QStringLiteral("Kari"));
    }

    void addThenCancelLeavesTheTable()
    {
        ScriptedPrompter prompter;
        prompter.expectQuestion("Vil du forkaste endringene som er gjort?", true);
        ExtraSaleProducts list(database_->connection(), prompter);
        // Lower case and a trailing blank must still find product B2. The list then holds two
        // rows, while the table has only A1.
        list.Add(QStringLiteral("b2 "));
        QCOMPARE(list.Rows().size(), 2);
        QVERIFY2(!database_->connection().inTransaction(), "nothing held open while the clerk works");
        // Another connection (an upload thread) writes meanwhile without waiting.
        db::Connection other(database_->connection().dataLink());
        other.exec("UPDATE vare SET va_navn = 'Endret' WHERE va_id = 'C3'");
        // The answer true agrees to drop the changes, so ConfirmCancel returns true and the table
        // keeps A1 alone.
        QVERIFY(list.ConfirmCancel());
        QCOMPARE(stored(database_->connection()), QStringList{"A1"});
        QCOMPARE(prompter.problems(), QString());
    }

    void addingTwiceIsRefused()
    {
        ScriptedPrompter prompter;
        ExtraSaleProducts list(database_->connection(), prompter);
        try {
            // The listed id is A1, so the check for duplicates must ignore case. QFAIL is reached
            // only if Add returns without throwing.
            list.Add(QStringLiteral("a1"));
            QFAIL("added twice");
        } catch (const Exception& refusal) {
            QCOMPARE(refusal.message(), QStringLiteral("Denne vare er allerede lagt til"));
        }
    }

    void deleteAndAddConfirmed()
    {
        ScriptedPrompter prompter;
        // The questions are queued in the order they come: Delete asks the first at once,
        // ConfirmAndSave the second, and Add asks nothing.
        prompter.expectQuestion("Vil du slette ekstrasalgvare A1", true)
            .expectQuestion("Vil du lagre endringene som er gjort?", true);
        ExtraSaleProducts list(database_->connection(), prompter);
        QVERIFY(list.Delete(QStringLiteral("A1")));
        list.Add(QStringLiteral("C3"));
        QVERIFY(list.ConfirmAndSave());
        // One save carries both changes: A1 is removed and C3 is added.
        QCOMPARE(stored(database_->connection()), QStringList{"C3"});
        QVERIFY(!database_->connection().inTransaction());
        QCOMPARE(prompter.problems(), QString());
    }

    void declinedDeleteKeepsTheRow()
    {
        ScriptedPrompter prompter;
        prompter.expectQuestion("Vil du slette ekstrasalgvare A1", false);
        ExtraSaleProducts list(database_->connection(), prompter);
        // A declined question makes Delete return false and leaves the row in the list.
        QVERIFY(!list.Delete(QStringLiteral("A1")));
        QCOMPARE(list.Rows().size(), 1);
    }

    // The clash is created after both Adds, so the list's own check for duplicates cannot see it
    // and the error first comes from the database during the save.
    void failedSaveRollsBack()
    {
        ScriptedPrompter prompter;
        prompter.expectQuestion("Vil du lagre endringene som er gjort?", true);
        ExtraSaleProducts list(database_->connection(), prompter);
        list.Add(QStringLiteral("B2"));
        list.Add(QStringLiteral("C3"));
        // Someone else lists C3 first: the whole save fails and nothing of it stays.
        db::Connection(database_->connection().dataLink())
            .exec("INSERT INTO mersalgvare (msv_va_id) VALUES ('C3')");
        QVERIFY_THROWS_EXCEPTION(db::DatabaseError, list.ConfirmAndSave());
        // C3 is the other connection's row. B2 is absent although it did not clash itself, which
        // shows that the save was undone as a whole.
        QCOMPARE(stored(database_->connection()), (QStringList{"A1", "C3"}));
        QVERIFY(!database_->connection().inTransaction());
    }

private:
    // Held by pointer so that init can build a new database for each test and cleanup can close it
    // again.
    std::unique_ptr<UpgradedDatabase> database_;
};

// The tests open no windows, so they can run without a GUI application.
LUMORA_GUILESS_TEST_MAIN(TestDbExtraSale)
#include "tst_db_extrasale.moc"
