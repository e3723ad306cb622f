/*
 * Runs logins through the real REST client against a test back office, with the window, clock and
 * prompts scripted. One back office, client and authenticator serve the whole run, while init()
 * builds a new World of settings, cache and identity for each test. A test sets the back office's
 * reply, opens a LoginSession, puts the user's actions in view.whileShown and calls Login, which
 * runs them while the window shows. Afterwards it checks the identity and the request that the
 * back office received.
 */
#include "backoffice/client/ApiWrapper.h"
#include "frame/config/IniFile.h"
#include "frame/data/ApiFacade.h"
#include "frame/data/Logg.h"
#include "frame/login/backoffice/BackOfficeAuthenticator.h"
#include "frame/login/Identity.h"
#include "frame/login/LoginSession.h"
#include "peers/backoffice/BackOfficePeer.h"
#include "support/HangGuard.h"
#include "support/LoginFakes.h"
#include "support/LoginShop.h"
#include "support/main/TestMain.h"
#include "support/ManualClock.h"
#include "support/ScriptedPrompter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Joins the department number 12 and till number 3 from the settings in initTestCase. The back
// office is started with this name and password, so the two places must be changed together.
const QString TillUser = QStringLiteral("12_3");
const QString TillPassword = QStringLiteral("hemmelig");

// The facade's availability as the login window asks for it.
class WrapperAvailability final : public IApiFacade
{
public:
    // Keeps a reference only, so the wrapper must outlive this object; cleanupTestCase releases
    // them in that order.
    explicit WrapperAvailability(TapiWrapper& wrapper)
        : wrapper_(wrapper)
    {}
    bool Available() const override { return wrapper_.Available(); }
    void StartCheckAvailable() override { wrapper_.StartCheckAvailable(); }

private:
    TapiWrapper& wrapper_;
};

// The inner body is passed as JSON text, not as a nested object, because the reply describes the
// raw answer the route is to give.
QJsonObject authenticateReply(const QJsonObject& body)
{
    return QJsonObject{{"route", "Identity/AuthenticateUser"},
                       {"status", 200},
                       {"body", QString::fromUtf8(QJsonDocument(body).toJson(QJsonDocument::Compact))}};
}

} // namespace

// Back-office and failover logins against the stand-in back office, through the REST client.
class TestBackOfficeLogin : public QObject
{
    Q_OBJECT

    std::unique_ptr<LoginShop> shop;
    BackOfficePeer peer;
    // Declared before the two members made from it, so that it is destroyed after them.
    std::unique_ptr<TapiWrapper> wrapper;
    std::unique_ptr<WrapperAvailability> availability;
    std::unique_ptr<IUserAuthenticator> authenticator;

    // State that must not leak from one test to the next. The order of the members matters: the
    // folder comes before the settings file inside it, and the clock before the cache and identity
    // that are built on it.
    struct World
    {
        QTemporaryDir folder;
        IniFile ini{folder.filePath(QStringLiteral("LumoraPOS.ini"))};
        ManualClock clock;
        ScriptedPrompter prompter;
        TIdentityCache cache{clock};
        TIdentityItem identity{clock};
        MapCardLookup cards;
        FakeLoginView view;
        std::unique_ptr<TLogg> journal;
    };
    std::unique_ptr<World> world;

    // The view gets a plain pointer to the session, since showing the window calls FormShow on it.
    // The caller must therefore keep the returned session alive until Login is over.
    std::unique_ptr<LoginSession> open()
    {
        LoginServices services{world->clock,    world->prompter, world->ini,      shop->connection(),
                               world->identity, world->cache,    *world->journal, world->cards};
        services.api = availability.get();
        services.authenticator = authenticator.get();
        auto session = std::make_unique<LoginSession>(services, world->view);
        world->view.session = session.get();
        return session;
    }

    // Starts a check and runs the event loop until the client reports the wanted state. Waiting
    // for the running checks to end as well keeps a late answer from changing the state during the
    // test. Gives false after HangGuardMs.
    bool waitForAvailability(bool available)
    {
        wrapper->StartCheckAvailable();
        return QTest::qWaitFor(
            [&] { return wrapper->Available() == available && wrapper->RunningChecks() == 0; }, HangGuardMs);
    }

    QJsonObject lastAuthenticationBody()
    {
        const QJsonArray requests = peer.requests();
        // Goes backwards to find the newest request. The empty object returned when there is none
        // is what the failover test uses to show that nobody was asked.
        for (qsizetype index = requests.size() - 1; index >= 0; --index) {
            const QJsonObject request = requests.at(index).toObject();
            if (request.value("path").toString() == QLatin1String("/Identity/AuthenticateUser"))
                return QJsonDocument::fromJson(request.value("body").toString().toUtf8()).object();
        }
        return {};
    }

private Q_SLOTS:
    void initTestCase()
    {
        shop = std::make_unique<LoginShop>();
        QVERIFY(peer.start(TillUser, TillPassword));
        TapiWrapperSettings settings;
        settings.BaseUrl = peer.baseUrl();
        settings.DepartmentNumber = QStringLiteral("12");
        settings.TillNumber = QStringLiteral("3");
        settings.ApiPassword = TillPassword;
        wrapper = std::make_unique<TapiWrapper>(settings);
        availability = std::make_unique<WrapperAvailability>(*wrapper);
        authenticator = BackOfficeAuthenticator::ForApi(*wrapper);
        QVERIFY(authenticator);
        // The availability facade alone is not enough to authenticate with: ForApi gives null for
        // it.
        QVERIFY(!BackOfficeAuthenticator::ForApi(*availability));
    }

    void init()
    {
        shop->clear();
        shop->addEmployee(QStringLiteral("11"), QStringLiteral("Kari Nordmann"), 2);
        // Comes before the availability check, because an earlier test may have left the back
        // office refusing connections.
        QVERIFY(peer.reset());
        QVERIFY(waitForAvailability(true));
        world = std::make_unique<World>();
        world->journal = std::make_unique<TLogg>(shop->connection());
        // Written before open(), since a session acts on its settings as soon as it is made. The
        // failover setting is not written, so a test that needs it adds it.
        world->ini.WriteString(QStringLiteral("General"), QStringLiteral("AuthenticateUserThroughApi"),
                               QStringLiteral("1"));
    }

    void cleanup()
    {
        // Checked first, as the prompter goes away with the world.
        QCOMPARE(world->prompter.problems(), QString());
        world.reset();
    }

    void cleanupTestCase()
    {
        // The reverse of the order in which they were made: the authenticator and the facade both
        // depend on the wrapper.
        authenticator.reset();
        availability.reset();
        wrapper.reset();
        peer.stop();
    }

    // The typed name is "kari" but the identity must hold 11, the employee number from the reply.
    // The last checks show that name and password were sent as typed.
    void acceptedLogin()
    {
        QVERIFY(peer.setReply(authenticateReply(
            {{"internalCustomerEmployeeId", "11"}, {"token", "stand-in-token"}, {"success", true}})));
        const auto session = open();
        world->view.whileShown = [&] {
            session->SetAn_IdText(QStringLiteral("kari"));
            session->SetPasswordText(QStringLiteral("Pw1"));
            session->OKBtnClick();
        };
        QVERIFY(session->Login(0, QString()));
        QCOMPARE(world->identity.An_Id(), QStringLiteral("11"));
        QCOMPARE(session->Token(), QStringLiteral("stand-in-token"));
        const QJsonObject sent = lastAuthenticationBody();
        QCOMPARE(sent.value("username").toString(), QStringLiteral("kari"));
        QCOMPARE(sent.value("password").toString(), QStringLiteral("Pw1"));
    }

    void refusedLogin()
    {
        QVERIFY(peer.setReply(authenticateReply({{"success", false}, {"errorMessage", "Ukjent bruker"}})));
        const auto session = open();
        // The reply's errorMessage is added in parentheses to the fixed text.
        world->prompter.expectMessage(QStringLiteral("Ugyldig brukerkode (Ukjent bruker)"));
        world->view.whileShown = [&] {
            session->SetAn_IdText(QStringLiteral("kari"));
            session->SetPasswordText(QStringLiteral("feil"));
            session->OKBtnClick();
        };
        // A refusal leaves the window open; the fake view then closes it as cancelled, and that
        // makes Login return false.
        QVERIFY(!session->Login(0, QString()));
        QVERIFY(!world->identity.IsLoggedIn());
        QCOMPARE(world->cache.Count(), 0);
    }

    void failoverWhenTheBackOfficeIsGone()
    {
        world->ini.WriteString(QStringLiteral("General"),
                               QStringLiteral("AuthenticateUserThroughApiFailover"), QStringLiteral("1"));
        // Put in so that the check after open() can show that failover empties the cache.
        world->cache.AddOrUpdate(QStringLiteral("kari"), QStringLiteral("Pw1"), QStringLiteral("11"),
                                 QStringLiteral("t"));
        QVERIFY(peer.refuse());
        // The client must know of the outage before open(), because the session chooses failover
        // when it is made.
        QVERIFY(waitForAvailability(false));

        const auto session = open();
        QVERIFY(session->AuthenticateUserThroughApiFailoverActivated());
        QCOMPARE(world->cache.Count(), 0);
        world->view.whileShown = [&] {
            // Local login takes the employee number, without a password, instead of the
            // back-office name.
            session->SetAn_IdText(QStringLiteral("11"));
            session->OKBtnClick();
        };
        QVERIFY(session->Login(0, QString()));
        QVERIFY(world->identity.AuthenticateUserThroughApiFailoverActivated());
        // Relies on the reset in init() having cleared the requests of earlier tests.
        QVERIFY(lastAuthenticationBody().isEmpty());
    }

    void theBackOfficeRenewsTheLoggedInEmployeesToken()
    {
        QVERIFY(peer.setReply(authenticateReply(
            {{"internalCustomerEmployeeId", "11"}, {"token", "fornyet"}, {"success", true}})));
        // No session is opened here, so the test gives the identity its authenticator itself.
        world->identity.SetIdentity(authenticator.get());
        TIdentityItemDetails login;
        login.An_Id = QStringLiteral("11");
        login.IdentityCacheItem = world->cache.AddOrUpdate(QStringLiteral("kari"), QStringLiteral("Pw1"),
                                                           QStringLiteral("11"), QStringLiteral("gammelt"));
        world->identity.SetIdentityDetails(login);
        // Exactly the lifetime: a token that has reached this age already counts as due.
        world->clock.advanceSecs(TIdentityCacheItem::TokenLifetimeSeconds);
        QCOMPARE(world->identity.GetToken(), QStringLiteral("fornyet"));
        // The renewal uses the name and password kept in the cache entry, not the employee number.
        QCOMPARE(lastAuthenticationBody().value("username").toString(), QStringLiteral("kari"));
        QCOMPARE(lastAuthenticationBody().value("password").toString(), QStringLiteral("Pw1"));
    }

    // With failover not set, an outage must end in a message and a failed login, without falling
    // back to local employee numbers.
    void unavailableWithoutFailover()
    {
        QVERIFY(peer.refuse());
        QVERIFY(waitForAvailability(false));
        const auto session = open();
        world->prompter.expectMessage(QStringLiteral("Lumora.Api er ikke tilgjengelig. Kan ikke logge inn"));
        world->view.whileShown = [&] {
            session->SetAn_IdText(QStringLiteral("kari"));
            session->SetPasswordText(QStringLiteral("Pw1"));
            session->OKBtnClick();
        };
        QVERIFY(!session->Login(0, QString()));
    }
};

LUMORA_TEST_MAIN(TestBackOfficeLogin)
#include "backoffice_login.moc"
