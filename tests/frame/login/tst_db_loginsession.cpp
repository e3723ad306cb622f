/*
 * Checks the rules of the login window without a screen: local numbers, back-office logins with
 * their cache and tokens, failover, cards, time-outs and the keyboard lock. Each test gets freshly
 * seeded employees and a new World of fakes, writes its settings, and then opens a LoginSession on
 * them. Login shows the fake view, which runs view.whileShown as the user's actions and cancels if
 * the window is still open afterwards. Results are read from the session, the shared identity and
 * cache, the journal and the questions the scripted back office recorded.
 */
#include "frame/config/IniFile.h"
#include "frame/data/Logg.h"
#include "frame/Exception.h"
#include "frame/login/Identity.h"
#include "frame/login/LocalKeyboard.h"
#include "frame/login/LoginSession.h"
#include "support/LoginFakes.h"
#include "support/LoginShop.h"
#include "support/main/TestMain.h"
#include "support/ManualClock.h"
#include "support/ScriptedAuthenticator.h"
#include "support/ScriptedPrompter.h"

#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QVariant>

namespace {

const QString General = QStringLiteral("General");

// The defaults give a local login without scanner. Designated initializers must name the fields in
// the order they are declared here.
struct Options
{
    bool backOffice = false;
    bool scanner = false;
    bool disableManualLogin = false;
};

} // namespace

// The rules of the login window on a shop database, with a scripted back office and scanner.
class TestLoginSession : public QObject
{
    Q_OBJECT

    std::unique_ptr<LoginShop> shop;

    // Rebuilt for every test. The folder must come before the settings file inside it, and the
    // clock before the cache and the identity, which are constructed with it.
    struct World
    {
        QTemporaryDir folder;
        IniFile ini{folder.filePath(QStringLiteral("LumoraPOS.ini"))};
        ManualClock clock;
        ScriptedPrompter prompter;
        TIdentityCache cache{clock};
        TIdentityItem identity{clock};
        MapCardLookup cards;
        FakeApi api;
        ScriptedAuthenticator backOffice;
        FakeScanner scanner;
        FakeLoginView view;
        std::unique_ptr<TLogg> journal;
    };
    std::unique_ptr<World> world;

    // Settings and availability must be in place before this call, because the session reads them
    // when it is made. The view is pointed at the newest session, so after a second open() the
    // window belongs to that one, even while an earlier session is still alive.
    std::unique_ptr<LoginSession> open(const Options& options = {})
    {
        LoginServices services{world->clock,    world->prompter, world->ini,      shop->connection(),
                               world->identity, world->cache,    *world->journal, world->cards};
        // The facade and the authenticator are given together or not at all; without them the
        // session has no configured back office.
        if (options.backOffice) {
            services.api = &world->api;
            services.authenticator = &world->backOffice;
        }
        if (options.scanner)
            services.scanner = &world->scanner;
        services.DisableManualLogin = options.disableManualLogin;
        auto session = std::make_unique<LoginSession>(services, world->view);
        world->view.session = session.get();
        return session;
    }

    // Meant to run from whileShown, while the window is open. Leaving the password out also clears
    // what an earlier attempt typed.
    void typeAndConfirm(LoginSession& session, const QString& number, const QString& password = QString())
    {
        session.SetAn_IdText(number);
        session.SetPasswordText(password);
        session.OKBtnClick();
    }

    // Opens a session of its own and lets it go on return, so the caller must set whileShown again
    // before another window shows. A failed QVERIFY here leaves only this helper: the failure is
    // recorded, but the calling test goes on.
    void loginThroughBackOffice(const QString& number, const QString& password)
    {
        const auto session = open({.backOffice = true});
        world->view.whileShown = [&] { typeAndConfirm(*session, number, password); };
        QVERIFY(session->Login(0, QString()));
    }

    // Call it before open().
    void setIni(const char* key, const QString& value)
    {
        world->ini.WriteString(General, QString::fromLatin1(key), value);
    }

private Q_SLOTS:
    void initTestCase() { shop = std::make_unique<LoginShop>(); }

    void init()
    {
        shop->clear();
        // Levels and flags differ on purpose of the rules below: 11 has level 2 and a 25 %
        // discount limit, 12 has level 5, 13 is inactive, AB1 has letters in its number, and 50 is
        // the extra card that gets lent out.
        shop->addEmployee(QStringLiteral("11"), QStringLiteral("Kari Nordmann"), 2, true, 25.0);
        shop->addEmployee(QStringLiteral("12"), QStringLiteral("Per Hansen"), 5);
        shop->addEmployee(QStringLiteral("13"), QStringLiteral("Inaktiv Ansatt"), 0, false);
        shop->addEmployee(QStringLiteral("AB1"), QStringLiteral("Bokstav Ansatt"), 1);
        shop->addEmployee(QStringLiteral("50"), QStringLiteral("EKSTRA 1"), 1);
        // clear() does not reset the department, so it is set each time. The spaces around it must
        // be gone when departmentPrefixesTheUserName reads "100" from the session.
        shop->setShopDepartment(QStringLiteral(" 100 "));
        world = std::make_unique<World>();
        world->journal = std::make_unique<TLogg>(shop->connection());
        // The keyboard switch is shared by the whole process, so a test that stopped while it was
        // off would affect the next one.
        LocalKeyboard::setEnabled(true);
    }

    void cleanup()
    {
        // Must come before the reset, which destroys the prompter.
        QCOMPARE(world->prompter.problems(), QString());
        world.reset();
    }

    // Follows one plain login from the typed number to every place that records it: the identity,
    // the session and the journal.
    void localLoginFillsTheIdentityAndTheJournal()
    {
        const auto session = open();
        QVERIFY(!session->PasswordVisible());
        QVERIFY(!session->DepartmentVisible());
        world->view.whileShown = [&] {
            QVERIFY(!session->OkEnabled());
            // The spaces are typed on purpose: the employee is found as "11", while Partial_An_Id
            // keeps the text exactly as typed.
            session->SetAn_IdText(QStringLiteral(" 11 "));
            QVERIFY(session->OkEnabled());
            session->OKBtnClick();
        };
        // Level 1 is asked for and the employee has 2, so the login is let through.
        QVERIFY(session->Login(1, QString()));

        const TIdentityItem& identity = world->identity;
        QCOMPARE(identity.An_Id(), QStringLiteral("11"));
        QCOMPARE(identity.An_Navn(), QStringLiteral("Kari Nordmann"));
        QCOMPARE(identity.An_Nivaa(), 2);
        QCOMPARE(identity.An_Maks_Rabatt(), Percent::fromWhole(25));
        QCOMPARE(identity.Partial_An_Id(), QStringLiteral(" 11 "));
        QVERIFY(identity.An_AvdNr().isEmpty());
        QVERIFY(!identity.IdentityCacheItem());
        QVERIFY(!identity.AuthenticateUserThroughApiFailoverActivated());
        // An exact comparison works because the manual clock has not moved since the login.
        QCOMPARE(identity.LoginTime(), world->clock.now());
        QCOMPARE(session->CurrentAn_Id(), QStringLiteral("11"));
        QCOMPARE(session->CurrentAn_Navn(), QStringLiteral("Kari Nordmann"));
        QCOMPARE(session->CurrentAn_Nivaa(), 2);
        QVERIFY(session->Token().isEmpty());
        QCOMPARE(shop->loginEvents(), QStringList{QStringLiteral("11")});

        // The window that holds an employee answers at once, whatever the level.
        QVERIFY(session->Login(9, QString()));
        // Still one: the second Login, although it asks for level 9, did not show the window
        // again.
        QCOMPARE(world->view.shown, 1);
    }

    // A missing limit and one outside 0 to 100 both come out as 100 %, that is, no restriction. A
    // stored 0 is a real limit and stays 0.
    void highestDiscount_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<Percent>("expected");
        QTest::newRow("none") << QVariant() << Percent::fromWhole(100);
        QTest::newRow("0") << QVariant(0.0) << Percent();
        // 125 with one decimal is 12.5.
        QTest::newRow("12.5") << QVariant(12.5) << Percent::fromDecimal(125, 1);
        QTest::newRow("100") << QVariant(100.0) << Percent::fromWhole(100);
        QTest::newRow("above 100") << QVariant(150.0) << Percent::fromWhole(100);
        QTest::newRow("negative") << QVariant(-5.0) << Percent::fromWhole(100);
    }
    void highestDiscount()
    {
        QFETCH(QVariant, stored);
        QFETCH(Percent, expected);
        // Added on top of the employees from init(); the next clear() removes it.
        shop->addEmployee(QStringLiteral("60"), QStringLiteral("Rabatt Ansatt"), 1, true, stored);
        const auto session = open();
        world->view.whileShown = [&] { typeAndConfirm(*session, QStringLiteral("60")); };
        QVERIFY(session->Login(0, QString()));
        QCOMPARE(session->CurrentAn_Maks_Rabatt(), expected);
        QCOMPARE(world->identity.An_Maks_Rabatt(), expected);
    }

    void refusal_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown") << QStringLiteral("99") << QStringLiteral("Ugyldig brukerkode");
        QTest::newRow("blank") << QStringLiteral("  ") << QStringLiteral("Ugyldig brukerkode");
        QTest::newRow("inactive") << QStringLiteral("13")
                                  << QStringLiteral("Denne brukerkoden er ikke aktivert");
        // Placed in the SQL text, this number would make the condition true for every employee. It
        // has to be looked up as a plain value, which matches nobody.
        QTest::newRow("quote in number")
            << QStringLiteral("11' OR '1'='1") << QStringLiteral("Ugyldig brukerkode");
    }
    // A refusal does not end the dialog: the message is shown, the number is emptied and the focus
    // returns to it. Login gives false only because the script then leaves the window open and the
    // fake view cancels it.
    void refusal()
    {
        QFETCH(QString, number);
        QFETCH(QString, message);
        const auto session = open();
        world->prompter.expectMessage(message);
        world->view.whileShown = [&] {
            typeAndConfirm(*session, number);
            QVERIFY(world->view.visible);
            QVERIFY(session->An_IdText().isEmpty());
            QCOMPARE(world->view.focused.last(), LoginField::Number);
        };
        QVERIFY(!session->Login(0, QString()));
        QVERIFY(!world->identity.IsLoggedIn());
        QVERIFY(session->CurrentAn_Id().isEmpty());
        QVERIFY(shop->loginEvents().isEmpty());
    }

    // Employee 11 has level 2 and the function asks for 3. The refusal must not disturb employee
    // 12, who logged in earlier: the identity stays with 12 and the journal gets no second event.
    void lowLevelIsRefusedAndLeavesTheLoggedInEmployee()
    {
        const auto first = open();
        world->view.whileShown = [&] { typeAndConfirm(*first, QStringLiteral("12")); };
        QVERIFY(first->Login(0, QString()));

        const auto session = open();
        world->prompter.expectMessage(QStringLiteral("Denne funksjonen krever et høyere tilgangsnivå"));
        world->view.whileShown = [&] { typeAndConfirm(*session, QStringLiteral("11")); };
        QVERIFY(!session->Login(3, QString()));
        QCOMPARE(world->identity.An_Id(), QStringLiteral("12"));
        QVERIFY(session->CurrentAn_Id().isEmpty());
        QCOMPARE(shop->loginEvents(), QStringList{QStringLiteral("12")});
    }

    // The text is changed as soon as it is set, before OK. Back-office names keep their case, as
    // backOfficeLogin checks.
    void numberIsUpperCasedInLocalMode()
    {
        const auto session = open();
        world->view.whileShown = [&] {
            session->SetAn_IdText(QStringLiteral("ab1"));
            QCOMPARE(session->An_IdText(), QStringLiteral("AB1"));
            session->OKBtnClick();
        };
        QVERIFY(session->Login(0, QString()));
        QCOMPARE(world->identity.An_Id(), QStringLiteral("AB1"));
    }

    void typedCardNumber_data()
    {
        QTest::addColumn<bool>("cardAsManualLogin");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("loggedIn");
        // Without its last digit 7000000000128 is 700000000012, the active card added in the test.
        // In the same way 7000000000999 leads to 700000000099, the inactive one.
        QTest::newRow("card with check digit") << true << QStringLiteral("7000000000128") << true;
        QTest::newRow("card without check digit") << true << QStringLiteral("700000000012") << true;
        QTest::newRow("inactive card") << true << QStringLiteral("7000000000999") << false;
        QTest::newRow("cards not taken") << false << QStringLiteral("7000000000128") << false;
        // An ordinary employee number must keep working when typed cards are allowed.
        QTest::newRow("own number still counts") << true << QStringLiteral("12") << true;
    }
    void typedCardNumber()
    {
        QFETCH(bool, cardAsManualLogin);
        QFETCH(QString, typed);
        QFETCH(bool, loggedIn);
        // Both cards belong to employee 12, so the active flag alone decides between the two rows.
        shop->addCard(QStringLiteral("700000000012"), QStringLiteral("12"));
        shop->addCard(QStringLiteral("700000000099"), QStringLiteral("12"), false);
        setIni("EnableCardAsManualLogin", cardAsManualLogin ? QStringLiteral("1") : QStringLiteral("0"));
        const auto session = open();
        // The expected message must be scripted before Login, which is when it appears.
        if (!loggedIn)
            world->prompter.expectMessage(QStringLiteral("Ugyldig brukerkode"));
        world->view.whileShown = [&] { typeAndConfirm(*session, typed); };
        QCOMPARE(session->Login(0, QString()), loggedIn);
        QCOMPARE(world->identity.An_Id(), loggedIn ? QStringLiteral("12") : QString());
    }

    // An extra card is lent out under a borrower's name until its settlement is finished, and for
    // a limited time after that. The rows cover who the login becomes and where that time ends.
    void extraCard_data()
    {
        QTest::addColumn<int>("finishedMinutesAgo"); // -1: the settlement is still open
        QTest::addColumn<int>("validMinutes");       // 0: the default
        QTest::addColumn<QString>("linkedTo");
        QTest::addColumn<bool>("ignoreExtraCard");
        QTest::addColumn<QString>("expectedId");
        QTest::addColumn<QString>("expectedName");
        QTest::newRow("open settlement")
            << -1 << 0 << QString() << false << QStringLiteral("50") << QStringLiteral("Lise");
        // A linked registration logs in as the linked employee, with that employee's number and
        // name instead of the card's.
        QTest::newRow("linked to an employee") << -1 << 0 << QStringLiteral("11") << false
                                               << QStringLiteral("11") << QStringLiteral("Kari Nordmann");
        // With the extra card ignored, the name comes from employee 50 itself and not from the
        // registration.
        QTest::newRow("own name kept")
            << -1 << 0 << QString() << true << QStringLiteral("50") << QStringLiteral("EKSTRA 1");
        QTest::newRow("finished 14 minutes ago")
            << 14 << 0 << QString() << false << QStringLiteral("50") << QStringLiteral("Lise");
        // The limit is exclusive: with the default, 14 minutes is still accepted and 15 is not.
        QTest::newRow("finished 15 minutes ago") << 15 << 0 << QString() << false << QString() << QString();
        QTest::newRow("finished 16 minutes ago") << 16 << 0 << QString() << false << QString() << QString();
        // 16 minutes is refused by default, so this row passes only if the setting of 20 is used.
        QTest::newRow("16 minutes within 20")
            << 16 << 20 << QString() << false << QStringLiteral("50") << QStringLiteral("Lise");
    }
    void extraCard()
    {
        QFETCH(int, finishedMinutesAgo);
        QFETCH(int, validMinutes);
        QFETCH(QString, linkedTo);
        QFETCH(bool, ignoreExtraCard);
        QFETCH(QString, expectedId);
        QFETCH(QString, expectedName);
        // 0 makes the registration one without a settlement, which is the open case.
        int settlement = 0;
        if (finishedMinutesAgo >= 0) {
            settlement = 7;
            // Counted back from the manual clock, the time the session goes by: 14 minutes ago is
            // 840 seconds earlier.
            shop->addSettlement(settlement, world->clock.now().addSecs(-60 * finishedMinutesAgo));
        }
        shop->addExtraCardRegistration(1, QStringLiteral("50"), settlement, QStringLiteral("Lise"), linkedTo);
        if (validMinutes > 0)
            setIni("ExtraCardValidMinutesAfterCashCount", QString::number(validMinutes));

        const auto session = open();
        session->SetIgnoreExtraCard(ignoreExtraCard);
        // An empty expected number marks the rows in which the card has run out.
        if (expectedId.isEmpty())
            world->prompter.expectMessage(QStringLiteral("Ugyldig brukerkode"));
        world->view.whileShown = [&] { typeAndConfirm(*session, QStringLiteral("50")); };
        QCOMPARE(session->Login(0, QString()), !expectedId.isEmpty());
        QCOMPARE(session->CurrentAn_Id(), expectedId);
        QCOMPARE(session->CurrentAn_Navn(), expectedName);
    }

    // Both registrations would be accepted by themselves: the first was settled 5 minutes ago,
    // within the default time, and the second is open. The second must win, which shows as
    // employee 12 through its link.
    void latestExtraCardRegistrationCounts()
    {
        shop->addSettlement(7, world->clock.now().addSecs(-60 * 5));
        shop->addExtraCardRegistration(1, QStringLiteral("50"), 7, QStringLiteral("Lise"));
        shop->addExtraCardRegistration(2, QStringLiteral("50"), 0, QStringLiteral("Nora"),
                                       QStringLiteral("12"));
        const auto session = open();
        world->view.whileShown = [&] { typeAndConfirm(*session, QStringLiteral("50")); };
        QVERIFY(session->Login(0, QString()));
        QCOMPARE(session->CurrentAn_Id(), QStringLiteral("12"));
        QCOMPARE(session->CurrentAn_Navn(), QStringLiteral("Per Hansen"));
    }

    // When Login is given the number of the logged-in employee, it checks that number against the
    // database first and opens the window only if the check fails.
    void loggedInEmployeeIsCheckedAgainWithoutTheWindow()
    {
        const auto first = open();
        world->view.whileShown = [&] { typeAndConfirm(*first, QStringLiteral("11")); };
        QVERIFY(first->Login(0, QString()));
        // Set to zero so that the next count covers the second session alone.
        world->view.shown = 0;

        const auto again = open();
        // The level asked for equals the employee's own, which is enough.
        QVERIFY(again->Login(2, QStringLiteral("11")));
        QCOMPARE(world->view.shown, 0);
        QCOMPARE(again->CurrentAn_Id(), QStringLiteral("11"));

        // No longer active: the window opens on the number and says why.
        shop->connection().exec(QStringLiteral("UPDATE ANSATT SET AN_AKTIV = 0 WHERE AN_ID = '11'"));
        // The old script types into the first session. Without a script the view shows, finds
        // nobody to act and cancels.
        world->view.whileShown = nullptr;
        const auto inactive = open();
        world->prompter.expectMessage(QStringLiteral("Denne brukerkoden er ikke aktivert"));
        QVERIFY(!inactive->Login(0, QStringLiteral("11")));
        QCOMPARE(world->view.shown, 1);
        // The failed check does not log anybody out: the identity still holds employee 11.
        QCOMPARE(world->identity.An_Id(), QStringLiteral("11"));
    }

    // The proposed number decides, not the employee who is logged in. The first script is still
    // set and would type 11 if the window opened, so ending on 12 shows that the proposal itself
    // was accepted.
    void proposedEmployeeIsCheckedAsItself()
    {
        const auto first = open();
        world->view.whileShown = [&] { typeAndConfirm(*first, QStringLiteral("11")); };
        QVERIFY(first->Login(0, QString()));

        const auto other = open();
        QVERIFY(other->Login(0, QStringLiteral("12")));
        QCOMPARE(other->CurrentAn_Id(), QStringLiteral("12"));
        QCOMPARE(world->identity.An_Id(), QStringLiteral("12"));
    }

    // Goes through the two-field login with the Enter key. In the number field Enter only moves on
    // to the password; in the password field it confirms.
    void backOfficeLogin()
    {
        world->backOffice.addUser(QStringLiteral("kari"), QStringLiteral("Pw1"), QStringLiteral("11"));
        setIni("AuthenticateUserThroughApi", QStringLiteral("1"));
        const auto session = open({.backOffice = true});
        QVERIFY(session->PasswordVisible());
        // OK is not the default button here, which leaves Enter to the fields.
        QVERIFY(!session->OkIsDefault());
        world->view.whileShown = [&] {
            session->SetAn_IdText(QStringLiteral("kari"));
            QCOMPARE(session->An_IdText(), QStringLiteral("kari"));
            // In this mode a name alone is not enough to confirm.
            QVERIFY(!session->OkEnabled());
            session->EnterInField(LoginField::Number);
            QCOMPARE(world->view.focused.last(), LoginField::Password);
            session->SetPasswordText(QStringLiteral("Pw1"));
            session->EnterInField(LoginField::Password);
        };
        QVERIFY(session->Login(0, QString()));
        QCOMPARE(world->backOffice.asked, QStringList{QStringLiteral("kari")});
        QCOMPARE(world->identity.An_Id(), QStringLiteral("11"));
        // The identity keeps both: the employee number from the back office and the name that was
        // typed.
        QCOMPARE(world->identity.Partial_An_Id(), QStringLiteral("kari"));
        // The scripted back office numbers its tokens, so the 1 shows that this is the first one
        // it issued.
        QCOMPARE(session->Token(), QStringLiteral("token-kari-1"));
        QCOMPARE(world->identity.GetToken(), QStringLiteral("token-kari-1"));
        // The password is looked up by employee number although the user typed a name; later
        // renewals and checks need it.
        QCOMPARE(world->identity.GetPasswordByAn_Id(QStringLiteral("11")), QStringLiteral("Pw1"));
        QCOMPARE(world->cache.Count(), 1);
        QCOMPARE(shop->loginEvents(), QStringList{QStringLiteral("11")});
    }

    // The cache answers only when name and password both match. The name may differ in case, the
    // password may not. The number of questions asked tells whether the cache or the back office
    // decided.
    void cachedBackOfficeLoginNeedsTheSamePassword()
    {
        world->backOffice.addUser(QStringLiteral("kari"), QStringLiteral("Pw1"), QStringLiteral("11"));
        setIni("AuthenticateUserThroughApi", QStringLiteral("1"));
        loginThroughBackOffice(QStringLiteral("kari"), QStringLiteral("Pw1"));

        // Again with the same password, in another case of the name: from the cache.
        loginThroughBackOffice(QStringLiteral("KARI"), QStringLiteral("Pw1"));
        // Still the one question from the first login.
        QCOMPARE(world->backOffice.asked.size(), 1);

        // The number alone no longer finds the cached login.
        const auto numberOnly = open({.backOffice = true});
        world->view.whileShown = [&] {
            numberOnly->SetAn_IdText(QStringLiteral("kari"));
            QVERIFY(!numberOnly->OkEnabled());
        };
        QVERIFY(!numberOnly->Login(0, QString()));

        // A wrong password is put to the back office, whose refusal removes the cached login.
        const auto wrong = open({.backOffice = true});
        world->prompter.expectMessage(QStringLiteral("Ugyldig brukerkode (Feil brukernavn eller passord)"));
        world->view.whileShown = [&] {
            // "pw1" differs from the cached "Pw1" only in case, which is enough to send it to the
            // back office.
            typeAndConfirm(*wrong, QStringLiteral("kari"), QStringLiteral("pw1"));
            QVERIFY(wrong->PasswordText().isEmpty());
            // Unlike a local refusal, this one keeps the name and empties only the password.
            QCOMPARE(wrong->An_IdText(), QStringLiteral("kari"));
            QCOMPARE(world->view.focused.last(), LoginField::Number);
        };
        QVERIFY(!wrong->Login(0, QString()));
        QCOMPARE(world->backOffice.asked.size(), 2);
        QCOMPARE(world->cache.Count(), 0);
        // The logged-in employee keeps the entry it holds.
        QCOMPARE(world->identity.GetPasswordByAn_Id(QStringLiteral("11")), QStringLiteral("Pw1"));
    }

    void cacheLifetimeDecidesWhetherTheBackOfficeIsAsked_data()
    {
        QTest::addColumn<int>("secondsToLive");
        QTest::addColumn<int>("secondsLater");
        QTest::addColumn<int>("questions");
        // At -1, the default, a login 100 seconds later is answered from the cache, so the first
        // login's question remains the only one.
        QTest::newRow("default, 100 s later") << -1 << 100 << 1;
        QTest::newRow("default, a day later: only the token is renewed") << -1 << 86400 << 2;
        // With 60 seconds to live the entry still serves after 59 and no longer after 61.
        QTest::newRow("60, 59 s later") << 60 << 59 << 1;
        QTest::newRow("60, 61 s later") << 60 << 61 << 2;
        // Zero means no reuse at all, even when no time has passed between the two logins.
        QTest::newRow("0") << 0 << 0 << 2;
    }
    void cacheLifetimeDecidesWhetherTheBackOfficeIsAsked()
    {
        QFETCH(int, secondsToLive);
        QFETCH(int, secondsLater);
        QFETCH(int, questions);
        // Set before the first login, so that the entry made by it falls under this lifetime.
        world->cache.SetSecondsToLive(secondsToLive);
        world->backOffice.addUser(QStringLiteral("kari"), QStringLiteral("Pw1"), QStringLiteral("11"));
        setIni("AuthenticateUserThroughApi", QStringLiteral("1"));
        loginThroughBackOffice(QStringLiteral("kari"), QStringLiteral("Pw1"));
        world->clock.advanceSecs(secondsLater);
        loginThroughBackOffice(QStringLiteral("kari"), QStringLiteral("Pw1"));
        // The total includes the first login: 1 means that the second did not reach the back
        // office, 2 that it did.
        QCOMPARE(world->backOffice.asked.size(), questions);
    }

    // A cached login whose token is too old gets a new token in passing. If the back office
    // refuses the renewal, the login still succeeds on the cached entry.
    void tokenOfACachedLoginIsRenewedWhenDue()
    {
        world->backOffice.addUser(QStringLiteral("kari"), QStringLiteral("Pw1"), QStringLiteral("11"));
        setIni("AuthenticateUserThroughApi", QStringLiteral("1"));
        loginThroughBackOffice(QStringLiteral("kari"), QStringLiteral("Pw1"));
        world->clock.advanceSecs(TIdentityCacheItem::TokenLifetimeSeconds + 1);
        loginThroughBackOffice(QStringLiteral("kari"), QStringLiteral("Pw1"));
        // The second token issued, so exactly one renewal was granted.
        QCOMPARE(world->identity.GetToken(), QStringLiteral("token-kari-2"));

        // A refused renewal keeps the token that was there.
        world->backOffice.users.clear();
        world->clock.advanceSecs(TIdentityCacheItem::TokenLifetimeSeconds + 1);
        loginThroughBackOffice(QStringLiteral("kari"), QStringLiteral("Pw1"));
        // Read from the cache entry, because GetToken() may itself ask for a renewal and so add to
        // the count below.
        QCOMPARE(world->identity.IdentityCacheItem()->Token(), QStringLiteral("token-kari-2"));
        // The login, the granted renewal and the refused one.
        QCOMPARE(world->backOffice.asked.size(), 3);
    }

    void backOfficeNotAvailable()
    {
        world->backOffice.addUser(QStringLiteral("kari"), QStringLiteral("Pw1"), QStringLiteral("11"));
        setIni("AuthenticateUserThroughApi", QStringLiteral("1"));
        loginThroughBackOffice(QStringLiteral("kari"), QStringLiteral("Pw1"));
        // Switched off only after the first login has filled the cache.
        world->api.available = false;

        // A login the back office accepted before still counts.
        loginThroughBackOffice(QStringLiteral("kari"), QStringLiteral("Pw1"));

        const auto session = open({.backOffice = true});
        world->prompter.expectMessage(QStringLiteral("Lumora.Api er ikke tilgjengelig. Kan ikke logge inn"));
        world->view.whileShown = [&] {
            // This name has no cached login, so with the back office away nothing can confirm it.
            typeAndConfirm(*session, QStringLiteral("per"), QStringLiteral("x"));
        };
        QVERIFY(!session->Login(0, QString()));
        // Neither login made during the outage was put to the back office.
        QCOMPARE(world->backOffice.asked.size(), 1);
    }

    // A request that breaks off differs from a refusal: it says nothing about the user, so the
    // cached login must stay. The exception's own text is shown, without the usual refusal text
    // around it.
    void failedRequestIsShownAndKeepsTheCache()
    {
        setIni("AuthenticateUserThroughApi", QStringLiteral("1"));
        // The cached password differs from the one typed below, so the cache cannot answer and the
        // request is really made.
        world->cache.AddOrUpdate(QStringLiteral("per"), QStringLiteral("Pw2"), QStringLiteral("12"),
                                 QStringLiteral("t"));
        const auto session = open({.backOffice = true});
        world->prompter.expectMessage(QStringLiteral("Tidsavbrudd"));
        world->view.whileShown = [&] {
            typeAndConfirm(*session, QStringLiteral("per"), QStringLiteral("!fail"));
        };
        QVERIFY(!session->Login(0, QString()));
        QCOMPARE(world->cache.Count(), 1);
        QVERIFY(!world->identity.IsLoggedIn());
    }

    // With failover set and the back office away, the session turns to local logins as soon as it
    // is made: it empties the cache, shows the notice and hides the password field.
    void failoverToLocalLogins()
    {
        setIni("AuthenticateUserThroughApi", QStringLiteral("1"));
        setIni("AuthenticateUserThroughApiFailover", QStringLiteral("1"));
        world->cache.AddOrUpdate(QStringLiteral("kari"), QStringLiteral("Pw1"), QStringLiteral("11"),
                                 QStringLiteral("t"));
        world->api.available = false;
        const auto session = open({.backOffice = true});
        // Opening starts one availability check by itself; the test does not ask for one.
        QCOMPARE(world->api.checks, 1);
        QCOMPARE(world->cache.Count(), 0);
        QVERIFY(session->AuthenticateUserThroughApiFailoverActivated());
        QVERIFY(session->FailoverNoticeVisible());
        // The setting in the file is still 1; the session reports the mode it works in.
        QVERIFY(!session->AuthenticateUserThroughApi());
        QVERIFY(!session->PasswordVisible());

        world->view.whileShown = [&] { typeAndConfirm(*session, QStringLiteral("11")); };
        QVERIFY(session->Login(0, QString()));
        QVERIFY(world->backOffice.asked.isEmpty());
        QVERIFY(world->identity.AuthenticateUserThroughApiFailoverActivated());
        // A local login has no cache entry, and thus no password or token to renew with.
        QVERIFY(!world->identity.IdentityCacheItem());
    }

    // The same settings as in failoverToLocalLogins, but with the back office available: the mode
    // stays on and the cached login is kept. No window is needed, since all of this is settled by
    // open().
    void failoverNotNeededWhileTheBackOfficeAnswers()
    {
        setIni("AuthenticateUserThroughApi", QStringLiteral("1"));
        setIni("AuthenticateUserThroughApiFailover", QStringLiteral("1"));
        world->cache.AddOrUpdate(QStringLiteral("kari"), QStringLiteral("Pw1"), QStringLiteral("11"),
                                 QStringLiteral("t"));
        const auto session = open({.backOffice = true});
        QVERIFY(session->AuthenticateUserThroughApi());
        QVERIFY(!session->AuthenticateUserThroughApiFailoverActivated());
        QCOMPARE(world->cache.Count(), 1);
    }

    void backOfficeSettingsNeedAConfiguredBackOffice()
    {
        setIni("AuthenticateUserThroughApi", QStringLiteral("1"));
        setIni("AuthenticateUserThroughApiFailover", QStringLiteral("1"));
        // Opened without facade and authenticator, so both settings must read as off although the
        // file says 1.
        const auto session = open();
        QVERIFY(!session->AuthenticateUserThroughApi());
        QVERIFY(!session->AuthenticateUserThroughApiFailover());
    }

    // A back-office login needs a typed password, which cannot be given when typing is switched
    // off. Login therefore throws before it shows the window.
    void backOfficeLoginRefusedWhenManualLoginIsDisabled()
    {
        setIni("AuthenticateUserThroughApi", QStringLiteral("1"));
        const auto session = open({.backOffice = true, .disableManualLogin = true});
        QVERIFY_THROWS_EXCEPTION(Exception, session->Login(0, QString()));
        // Called again only to read the message; the line above has already made sure that it
        // throws.
        try {
            session->Login(0, QString());
        } catch (const Exception& error) {
            QCOMPARE(error.message(), QStringLiteral("Pålogging kan ikke gjennomføres gjennom Lumora.api "
                                                     "fordi manuell pålogging er slått av"));
        }
        QCOMPARE(world->view.shown, 0);
    }

    // The department is put directly in front of the trimmed name: "100" and " kari " are asked
    // for as "100kari".
    void departmentPrefixesTheUserName()
    {
        world->backOffice.addUser(QStringLiteral("100kari"), QStringLiteral("Pw1"), QStringLiteral("11"));
        setIni("AuthenticateUserThroughApi", QStringLiteral("1"));
        setIni("PrefixDepartmentIdAtLogin", QStringLiteral("1"));
        const auto session = open({.backOffice = true});
        QVERIFY(session->DepartmentVisible());
        QCOMPARE(session->DepartmentText(), QStringLiteral("100"));
        world->view.whileShown = [&] {
            typeAndConfirm(*session, QStringLiteral(" kari "), QStringLiteral("Pw1"));
        };
        QVERIFY(session->Login(0, QString()));
        QCOMPARE(world->backOffice.asked, QStringList{QStringLiteral("100kari")});
        QCOMPARE(world->identity.An_AvdNr(), QStringLiteral("100"));

        // Checking the logged-in employee again takes department, typed number and password from the login.
        const auto again = open({.backOffice = true});
        // Emptied so that the department can only come from the earlier login. Without it the name
        // would be "kari", which the cache does not hold, and the back office would be asked a
        // second time.
        again->SetDepartmentText(QString());
        QVERIFY(again->Login(0, QStringLiteral("11")));
        QCOMPARE(world->view.shown, 1);
        QCOMPARE(world->backOffice.asked.size(), 1);
    }

    // The time runs on the manual clock and is looked at only in TimerTick. The window closes once
    // the deadline has passed, not when it is reached: at 30 seconds it is still open, at 31 it is
    // gone.
    void unattendedWindowClosesItself()
    {
        setIni("AutoTimeoutResultSeconds", QStringLiteral("30"));
        const auto session = open();
        QVERIFY(session->TimerEnabled());
        world->view.whileShown = [&] {
            QCOMPARE(session->AutoTimeoutResultTime(), world->clock.now().addSecs(30));
            world->clock.advanceSecs(30);
            session->TimerTick();
            QVERIFY(world->view.visible);
            world->clock.advanceSecs(1);
            session->TimerTick();
            QVERIFY(!world->view.visible);
        };
        QVERIFY(!session->Login(0, QString()));
        // Closing by time counts as cancelled; AutoTimeoutFired tells it apart from a user who
        // cancels.
        QCOMPARE(world->view.result, std::optional<bool>(false));
        QVERIFY(session->AutoTimeoutFired());
        QVERIFY(!session->TimerEnabled());
    }

    void noTimeOutByDefaultOrWhenTheCallerSwitchesItOff()
    {
        setIni("AutoTimeoutResultSeconds", QStringLiteral("30"));
        const auto session = open();
        // The caller's 0 overrides the 30 from the settings file.
        session->SetAutoTimeoutResultSeconds(0);
        QVERIFY(!session->TimerEnabled());
        world->view.whileShown = [&] {
            // An hour is far beyond the 30 seconds, so a deadline that was still kept would close
            // the window on this tick.
            world->clock.advanceSecs(3600);
            session->TimerTick();
            typeAndConfirm(*session, QStringLiteral("11"));
        };
        QVERIFY(session->Login(0, QString()));
        QVERIFY(!session->AutoTimeoutFired());
    }

    // While the back office is being asked, the wait dialog keeps events running, so timer ticks
    // can arrive in the middle of a login.
    void timeOutWaitsWhileTheBackOfficeIsAsked()
    {
        world->backOffice.addUser(QStringLiteral("kari"), QStringLiteral("Pw1"), QStringLiteral("11"));
        setIni("AuthenticateUserThroughApi", QStringLiteral("1"));
        setIni("AutoTimeoutResultSeconds", QStringLiteral("30"));
        const auto session = open({.backOffice = true});
        world->backOffice.whileAsking = [&] {
            // Twice the 30 seconds allowed. The tick must still leave the window open, or the
            // login would be cancelled before its answer came.
            world->clock.advanceSecs(60);
            session->TimerTick();
        };
        world->view.whileShown = [&] {
            typeAndConfirm(*session, QStringLiteral("kari"), QStringLiteral("Pw1"));
        };
        QVERIFY(session->Login(0, QString()));
        QVERIFY(!session->AutoTimeoutFired());
    }

    // Follows a scan from the raw code to the employee, and checks that the scanner is handed back
    // as it was found.
    void scannedCardLogsIn()
    {
        world->cards.cards.insert(QStringLiteral("123456789012"), QStringLiteral("12"));
        bool ownHandlerCalled = false;
        // A handler that was there before the login window. It must stay silent during the login
        // and be back afterwards.
        world->scanner.handler = [&] { ownHandlerCalled = true; };
        const auto session = open({.scanner = true});
        // The tab and the carriage return are removed and the thirteenth digit is dropped, which
        // leaves 123456789012 for the lookup.
        world->view.whileShown = [&] { world->scanner.scan(QStringLiteral("\t1234567890128\r")); };
        QVERIFY(session->Login(0, QString()));
        QCOMPARE(world->cards.asked, QStringList{QStringLiteral("123456789012")});
        QCOMPARE(world->cards.ignoredExtraCard, QList<bool>{false});
        QCOMPARE(world->identity.An_Id(), QStringLiteral("12"));
        // Switched off once and then on again, so the scanner ends up enabled.
        QCOMPARE(world->scanner.enabledChanges, (QList<bool>{false, true}));
        QVERIFY(!ownHandlerCalled);
        // The session still exists here, so the old handler must come back when the login ends,
        // not when the session is destroyed.
        world->scanner.scan(QStringLiteral("x"));
        QVERIFY(ownHandlerCalled);
    }

    void codesWaitingWhenTheWindowShowsAreTaken()
    {
        world->cards.cards.insert(QStringLiteral("CARD7"), QStringLiteral("11"));
        // Put straight into the list instead of through scan(), so no handler is called: the code
        // is simply waiting when the window shows.
        world->scanner.codes.append(QStringLiteral("CARD7"));
        const auto session = open({.scanner = true});
        session->SetIgnoreExtraCard(true);
        // There is no script, so the login can succeed only if FormShow takes the waiting code.
        QVERIFY(session->Login(0, QString()));
        QCOMPARE(world->cards.ignoredExtraCard, QList<bool>{true});
        QCOMPARE(world->identity.An_Id(), QStringLiteral("11"));
    }

    // A card gives only the name, and the back office also wants a password. The scan therefore
    // fills in the name and moves the focus, and nothing is asked until the user confirms.
    void cardInBackOfficeModeAsksForThePassword()
    {
        setIni("AuthenticateUserThroughApi", QStringLiteral("1"));
        world->cards.cards.insert(QStringLiteral("CARD7"), QStringLiteral("kari"));
        const auto session = open({.backOffice = true, .scanner = true});
        world->view.whileShown = [&] {
            world->scanner.scan(QStringLiteral("CARD7"));
            QCOMPARE(session->An_IdText(), QStringLiteral("kari"));
            QCOMPARE(world->view.focused.last(), LoginField::Password);
            QVERIFY(world->view.visible);
        };
        QVERIFY(!session->Login(0, QString()));
        QVERIFY(world->backOffice.asked.isEmpty());
    }

    // With typing disabled the lock covers the real keyboard, the one on the screen and the button
    // that would bring it up. It lasts while the window is open and is lifted when the login ends.
    void disabledManualLoginLocksTheKeyboardButTakesCards()
    {
        world->cards.cards.insert(QStringLiteral("CARD7"), QStringLiteral("11"));
        const auto session = open({.scanner = true, .disableManualLogin = true});
        world->view.whileShown = [&] {
            QVERIFY(!session->LocalKeyboardEnabled());
            QVERIFY(!LocalKeyboard::enabled());
            QVERIFY(!session->KeyboardVisible());
            QVERIFY(!session->ShowKeyboardButtonVisible());
            // An unknown card neither closes the window nor loosens the lock; the next card is
            // still taken.
            world->scanner.scan(QStringLiteral("UNKNOWN"));
            QVERIFY(world->view.visible);
            QVERIFY(!LocalKeyboard::enabled());
            world->scanner.scan(QStringLiteral("CARD7"));
        };
        QVERIFY(session->Login(0, QString()));
        QCOMPARE(world->identity.An_Id(), QStringLiteral("11"));
        // Shows that the process-wide switch was turned back on after the login.
        QVERIFY(LocalKeyboard::enabled());
    }

    // The caller can allow a way around the lock. The button is visible until it is pressed; then
    // the screen keyboard takes its place, the real one works again and a typed number logs in as
    // usual.
    void keyboardButtonUnlocksTyping()
    {
        const auto session = open({.disableManualLogin = true});
        // The button needs this call: in disabledManualLoginLocksTheKeyboardButTakesCards, which
        // does not make it, the button stays hidden.
        session->SetDisplayEnableKeyboardButton(true);
        world->view.whileShown = [&] {
            QVERIFY(session->ShowKeyboardButtonVisible());
            QVERIFY(!LocalKeyboard::enabled());
            session->btnShowKeyboardClick();
            QVERIFY(session->KeyboardVisible());
            QVERIFY(!session->ShowKeyboardButtonVisible());
            QVERIFY(LocalKeyboard::enabled());
            QCOMPARE(world->view.focused.last(), LoginField::Number);
            typeAndConfirm(*session, QStringLiteral("11"));
        };
        QVERIFY(session->Login(0, QString()));
    }

    // Looks through every column of the journal row instead of a chosen few, so a column added
    // later is covered too.
    void journalEventCarriesNoSecret()
    {
        world->backOffice.addUser(QStringLiteral("kari"), QStringLiteral("Pw1"), QStringLiteral("11"));
        setIni("AuthenticateUserThroughApi", QStringLiteral("1"));
        loginThroughBackOffice(QStringLiteral("kari"), QStringLiteral("Pw1"));
        const db::Rows rows = shop->connection().query(QStringLiteral("SELECT * FROM LOGG"));
        // Exactly one row, which makes checking row 0 a check of the whole journal.
        QCOMPARE(rows.size(), 1);
        for (int column = 0; column < rows.columns().size(); ++column) {
            const QString value = rows.value(0, column).toString();
            QVERIFY(!value.contains(QStringLiteral("Pw1")));
            // Every token from the scripted back office begins with this text.
            QVERIFY(!value.contains(QStringLiteral("token-")));
        }
    }
};

LUMORA_GUILESS_TEST_MAIN(TestLoginSession)
#include "tst_db_loginsession.moc"
