/*
 * Logs a clerk in through TfrmLogin wrapped in LoginWindowExtraSaleLogin, against a real test
 * database. The one clerk, 11, has level 2: asking for level 2 succeeds, asking for level 3 opens
 * the window, which the test cancels. Database, journal and keyboard layouts are shared by the
 * tests, while identity, cache and window are made anew in each, so no login carries over.
 */
#include "frame/config/IniDocument.h"
#include "frame/data/Logg.h"
#include "frame/login/AccessCardLookup.h"
#include "frame/login/Login.h"
#include "frame/ui/TastaturFull.h"
#include "sales/window/SalesLookupWindows.h"
#include "support/main/TestMain.h"
#include "support/ManualClock.h"
#include "support/ModalDriver.h"
#include "support/ScriptedPrompter.h"
#include "support/SeededKeyboardLayouts.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <QLineEdit>
#include <QTest>

namespace {

// Knows no card: each lookup gives an empty clerk id, so a login can only come from the suggested
// clerk or the window.
class NoAccessCards final : public IAccessCardLookup
{
public:
    QString GetAn_IdFromAk_Id(const QString&, bool) override { return {}; }
};

} // namespace

// The upsell list's login through the real login window.
class TestDbExtraSaleLogin : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestDatabase> database_;
    SeededKeyboardLayouts layouts_;
    IniDocument ini_ = IniDocument::fromBytes("");
    ManualClock clock_{QDateTime(QDate(2026, 3, 5), QTime(14, 30))};
    ScriptedPrompter prompter_;
    NoAccessCards cards_;
    std::unique_ptr<TLogg> journal_;

private Q_SLOTS:
    void initTestCase()
    {
        // Given as a default for the whole class, so it is set before a login window is built and
        // taken back at the end, as the layouts belong to this test object.
        TfraTastaturFull::setDefaultServices(nullptr, &layouts_);
        database_ = std::make_unique<TestDatabase>();
        upgradeToProgramSchema(*database_);
        db::Connection& c = database_->connection();
        c.exec(
            "INSERT INTO ANSATT (AN_ID, AN_NAVN, AN_NIVAA, AN_AKTIV) VALUES ('11', 'Kari Nordmann', 2, 1)");
        journal_ = std::make_unique<TLogg>(c);
    }
    void cleanupTestCase()
    {
        // The journal goes first because it was built on the database's connection.
        journal_.reset();
        database_.reset();
        TfraTastaturFull::setDefaultServices(nullptr, nullptr);
    }

    // No handler for a modal window is set up here: level 2 meets the level asked for, and the
    // login fills in both id and name.
    void suggestedClerkWithTheLevelLogsIn()
    {
        TIdentityCache cache(clock_);
        TIdentityItem identity(clock_);
        TfrmLogin window(LoginServices{clock_, prompter_, ini_, database_->connection(), identity, cache,
                                       *journal_, cards_});
        LoginWindowExtraSaleLogin login(window, QStringLiteral("11"));
        QString An_Id;
        QString An_Navn;
        QVERIFY(login.Login(2, &An_Id, &An_Navn));
        QCOMPARE(An_Id, QStringLiteral("11"));
        QCOMPARE(An_Navn, QStringLiteral("Kari Nordmann"));
        QCOMPARE(prompter_.problems(), QString());
    }

    void clerkBelowTheLevelIsAskedAndCancelRefuses()
    {
        TIdentityCache cache(clock_);
        TIdentityItem identity(clock_);
        TfrmLogin window(LoginServices{clock_, prompter_, ini_, database_->connection(), identity, cache,
                                       *journal_, cards_});
        LoginWindowExtraSaleLogin login(window, QStringLiteral("11"));
        bool asked = false;
        // Registered before Login(), which does not return until the window it opens is closed.
        ModalDriver::onNextModal([&asked](QWidget* shown) {
            asked = true;
            QCOMPARE(shown->findChild<QLineEdit*>(QStringLiteral("meAn_Id"))->text(), QStringLiteral("11"));
            ModalDriver::click(shown, "CancelBtn");
        });
        QString none;
        QVERIFY(!login.Login(3, &none, &none));
        // A refusal alone would also pass if the window had never opened, so the flag proves that
        // the clerk was asked.
        QVERIFY(asked);
        QCOMPARE(none, QString());
    }
};

LUMORA_TEST_MAIN(TestDbExtraSaleLogin)
#include "tst_db_extrasalelogin.moc"
