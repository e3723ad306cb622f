/*
 * Checks the discount limit read from the employee table, and how a sale gets its clerk: from the
 * employee already logged in, or by asking for a login. The limit tests read a real test database,
 * while the login rules run against a scripted login and a clock moved by hand, so time-outs need
 * no waiting. Each SaleClerk gets the login, a function that looks up the maximum discount, and
 * the clock, and DoLogin then decides which identity it takes on.
 */
#include "ClerkFakes.h"
#include "frame/db/Connection.h"
#include "sales/window/SaleClerk.h"
#include "support/main/TestMain.h"
#include "support/ManualClock.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <QTest>

class TestDbSaleClerk : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestDatabase> database_;

private Q_SLOTS:
    void initTestCase()
    {
        database_ = std::make_unique<TestDatabase>();
        upgradeToProgramSchema(*database_);
        // One employee for each case: no limit set, below a hundred, above it and exactly on it.
        database_->connection().exec("INSERT INTO ANSATT (AN_ID, AN_NAVN, AN_MAKS_RABATT) VALUES "
                                     "('1', 'Uten', NULL), ('2', 'Femten', 15), ('3', 'Over', 150), "
                                     "('4', 'Hundre', 100)");
    }
    void cleanupTestCase() { database_.reset(); }

    void theMaximumDiscountIsTheEmployeesUpToAHundred_data()
    {
        QTest::addColumn<QString>("anId");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("null") << "1" << qint64(100);
        QTest::newRow("15") << "2" << qint64(15);
        QTest::newRow("150") << "3" << qint64(100);
        QTest::newRow("100, the limit") << "4" << qint64(100);
        // No row has this id, and the result is the same 100 as for a NULL limit.
        QTest::newRow("unknown employee") << "99" << qint64(100);
    }
    void theMaximumDiscountIsTheEmployeesUpToAHundred()
    {
        QFETCH(QString, anId);
        QFETCH(qint64, expected);
        QCOMPARE(GetEmployeeMaxDiscount(database_->connection(), anId), Percent::fromWhole(expected));
    }

    void theLoggedInEmployeeBecomesTheClerkWithTheirMaximum()
    {
        ScriptedSaleLogin login;
        ManualClock clock;
        // The identity carries 100 while the table holds 15 for this employee, so the 15 expected
        // below can only come from the lookup.
        login.employee = clerkWith("2", "Femten", 100);
        login.lastLogout = clock.now();
        SaleClerk clerk(
            login, [this](const QString& id) { return GetEmployeeMaxDiscount(database_->connection(), id); },
            clock);
        QVERIFY(clerk.DoLogin());
        QCOMPARE(clerk.An_Id, QStringLiteral("2"));
        QCOMPARE(clerk.An_Navn, QStringLiteral("Femten"));
        QCOMPARE(clerk.An_Maks_Rabatt, Percent::fromWhole(15));
        QVERIFY(login.proposed.isEmpty());
    }

    void aLoginIsAskedWhenTheRuleSaysSo_data()
    {
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<QString>("defaultAnId");
        QTest::addColumn<int>("autoLogout");
        QTest::addColumn<int>("sinceLogoutMs");
        QTest::addColumn<bool>("asked");
        QTest::newRow("nobody logged in") << false << QString() << 60000 << 0 << true;
        QTest::newRow("clerk forced") << true << QStringLiteral("4") << 60000 << 0 << true;
        // Zero asks even though no time has passed, so it works as a rule of its own and not as a
        // limit to be exceeded.
        QTest::newRow("log out before every sale") << true << QString() << 0 << 0 << true;
        // The limit itself still counts as logged in: 60000 ms does not ask, 60001 does.
        QTest::newRow("at the time-out") << true << QString() << 60000 << 60000 << false;
        QTest::newRow("past the time-out") << true << QString() << 60000 << 60001 << true;
    }
    void aLoginIsAskedWhenTheRuleSaysSo()
    {
        QFETCH(bool, loggedIn);
        QFETCH(QString, defaultAnId);
        QFETCH(int, autoLogout);
        QFETCH(int, sinceLogoutMs);
        QFETCH(bool, asked);
        ScriptedSaleLogin login;
        ManualClock clock;
        if (loggedIn)
            login.employee = clerkWith("2", "Femten", 100);
        login.autoLogout = autoLogout;
        login.lastLogout = clock.now();
        // Moved after lastLogout was taken, so the time elapsed is exactly sinceLogoutMs.
        clock.advanceMSecs(sinceLogoutMs);
        // The 40 here differs from the lookup's 15 and the logged-in employee's 100, so the final
        // maximum tells which source was used: 40 from an asked login, 15 otherwise.
        ClerkIdentity asking = clerkWith("4", "Hundre", 40);
        asking.simpleLogin = true;
        login.logins.enqueue(asking);
        SaleClerk clerk(
            login, [](const QString&) { return Percent::fromWhole(15); }, clock);
        clerk.DefaultAn_Id = defaultAnId;
        QVERIFY(clerk.DoLogin());
        // An asked login records one proposal even when no default clerk is set; that list holds
        // one empty string and so differs from the empty list.
        QCOMPARE(login.proposed, asked ? QStringList{defaultAnId} : QStringList{});
        QCOMPARE(clerk.An_Id, asked ? QStringLiteral("4") : QStringLiteral("2"));
        QCOMPARE(clerk.An_Maks_Rabatt, Percent::fromWhole(asked ? 40 : 15));
        QCOMPARE(clerk.SimpleLogin, asked);
    }

    void aCancelledLoginLeavesNoClerk()
    {
        // Nobody is logged in and no login is queued, so DoLogin has no identity to take.
        ScriptedSaleLogin login;
        ManualClock clock;
        SaleClerk clerk(
            login, [](const QString&) { return Percent::fromWhole(15); }, clock);
        QVERIFY(!clerk.DoLogin());
        QVERIFY(!clerk.HasLoggedIn());
    }
};

LUMORA_GUILESS_TEST_MAIN(TestDbSaleClerk)
#include "tst_db_saleclerk.moc"
