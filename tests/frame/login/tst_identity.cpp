/*
 * Checks how the logged-in identity and the cache of back-office logins work together, with time
 * moved by hand. A test puts a login into the cache with AddOrUpdate, hands the returned entry to
 * the identity through SetIdentityDetails, and then asks the identity for a token or a password.
 * Both answers come from that entry, until its token is too old or empty and the authenticator
 * given to SetIdentity is asked for a new one. Cache and identity take the same ManualClock, so
 * one advanceSecs call ages both.
 */
#include "frame/login/Identity.h"
#include "frame/login/PasswordHash.h"
#include "support/main/TestMain.h"
#include "support/ManualClock.h"
#include "support/ScriptedAuthenticator.h"

#include <QList>
#include <QStringList>
#include <QTest>

// The logged-in employee and the cache of back-office logins, without a screen or a database.
class TestIdentity : public QObject
{
    Q_OBJECT

    static QString user() { return QStringLiteral("Ola"); }
    static QString secret() { return QStringLiteral("Hemmelig1"); }

    // Level 3 and a 20 percent maximum discount differ from the logged-out values -1 and 100, so a
    // logout that left them alone would be noticed.
    TIdentityItemDetails details(const QString& anId, const TIdentityCacheItemPtr& entry = nullptr)
    {
        TIdentityItemDetails result;
        result.An_Id = anId;
        result.An_Navn = QStringLiteral("Kari");
        result.An_Nivaa = 3;
        result.An_Maks_Rabatt = Percent::fromWhole(20);
        result.Partial_An_Id = anId;
        result.An_AvdNr = QStringLiteral("100");
        result.IdentityCacheItem = entry;
        return result;
    }

private Q_SLOTS:
    void passwordHashIsExact_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("matches");
        QTest::newRow("the same") << secret() << secret() << true;
        QTest::newRow("another case") << secret() << secret().toLower() << false;
        QTest::newRow("empty") << secret() << QString() << false;
        QTest::newRow("non-ASCII, the same") << QStringLiteral("ø€") << QStringLiteral("ø€") << true;
        // The texts agree up to their last digit, so a hash that stopped at "å" or "æ" would
        // wrongly call them equal.
        QTest::newRow("differ only after a non-ASCII letter")
            << QStringLiteral("Blåbær1") << QStringLiteral("Blåbær2") << false;
    }
    void passwordHashIsExact()
    {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(bool, matches);
        QCOMPARE(PasswordHash::of(stored).matches(typed), matches);
    }

    void addOrUpdateUpdatesTheEntryOfTheSameLogin()
    {
        ManualClock clock;
        TIdentityCache cache(clock);
        const TIdentityCacheItemPtr first =
            cache.AddOrUpdate(user(), secret(), QStringLiteral("11"), QStringLiteral("t1"));
        clock.advanceSecs(5);
        // "OLA" with the same password is the same login as "Ola". The call must hand back the
        // first entry, changed in place, so that those who already hold it see token t2 and the
        // token time five seconds later.
        const TIdentityCacheItemPtr second =
            cache.AddOrUpdate(user().toUpper(), secret(), QStringLiteral("11"), QStringLiteral("t2"));
        QCOMPARE(second, first);
        QCOMPARE(cache.Count(), 1);
        QCOMPARE(first->Token(), QStringLiteral("t2"));
        QCOMPARE(first->TokenTime(), clock.now());

        // The password is part of what identifies an entry. The same name with another password
        // adds a second entry beside the first instead of overwriting it.
        cache.AddOrUpdate(user(), QStringLiteral("Annet"), QStringLiteral("11"), QStringLiteral("t3"));
        QCOMPARE(cache.Count(), 2);
    }

    void findComparesNameWithoutCaseAndPasswordExactly()
    {
        ManualClock clock;
        TIdentityCache cache(clock);
        const TIdentityCacheItemPtr entry =
            cache.AddOrUpdate(user(), secret(), QStringLiteral("11"), QStringLiteral("t"));
        // Without a password argument the name alone decides, in whatever case it is typed.
        QCOMPARE(cache.Find(QStringLiteral("OLA")), entry);
        QCOMPARE(cache.Find(QStringLiteral("oLa"), secret()), entry);
        QVERIFY(!cache.Find(user(), secret().toUpper()));
        QVERIFY(!cache.Find(QStringLiteral("Per"), secret()));
    }

    void blankPasswordFindsNoEntry()
    {
        ManualClock clock;
        TIdentityCache cache(clock);
        // The stored password is a single space, and even that same space must not find the entry.
        // An empty password must not fall back to the search by name alone either.
        cache.AddOrUpdate(user(), QStringLiteral(" "), QStringLiteral("11"), QStringLiteral("t"));
        QVERIFY(!cache.Find(user(), QString()));
        QVERIFY(!cache.Find(user(), QStringLiteral(" ")));
    }

    void lifetime_data()
    {
        QTest::addColumn<qint64>("secondsToLive");
        QTest::addColumn<qint64>("age");
        QTest::addColumn<bool>("found");
        // An entry is found while its age is less than the limit: 59 of 60 seconds is found,
        // exactly 60 is not. By the same comparison a limit of 0 fails at age 0. Negative limits
        // switch expiry off, tried here with an age of 400 days.
        QTest::newRow("60, added 59 s ago") << qint64(60) << qint64(59) << true;
        QTest::newRow("60, added 60 s ago") << qint64(60) << qint64(60) << false;
        QTest::newRow("60, added 61 s ago") << qint64(60) << qint64(61) << false;
        QTest::newRow("0 expires at once") << qint64(0) << qint64(0) << false;
        QTest::newRow("-1 never expires") << qint64(-1) << qint64(400 * 24 * 3600) << true;
        QTest::newRow("any negative never expires") << qint64(-5) << qint64(3600) << true;
    }
    void lifetime()
    {
        QFETCH(qint64, secondsToLive);
        QFETCH(qint64, age);
        QFETCH(bool, found);
        ManualClock clock;
        TIdentityCache cache(clock);
        cache.SetSecondsToLive(secondsToLive);
        const TIdentityCacheItemPtr entry =
            cache.AddOrUpdate(user(), secret(), QStringLiteral("11"), QStringLiteral("t"));
        clock.advanceSecs(age);
        QCOMPARE(bool(cache.Find(user(), secret())), found);
        // The test still holds the entry after the cache has given it up, so expiry has to empty
        // the token in the entry itself and not merely hide the entry from Find.
        QCOMPARE(entry->Token().isEmpty(), !found);
    }

    void expiredEntryGivesWayToALaterOne()
    {
        ManualClock clock;
        TIdentityCache cache(clock);
        cache.SetSecondsToLive(60);
        const TIdentityCacheItemPtr old =
            cache.AddOrUpdate(user(), secret(), QStringLiteral("11"), QStringLiteral("t1"));
        clock.advanceSecs(61);
        // The same name and password would normally update the old entry. At 61 seconds with a
        // limit of 60 it has expired, so a new entry is made and the old one is not brought back
        // to life with token t2.
        const TIdentityCacheItemPtr fresh =
            cache.AddOrUpdate(user(), secret(), QStringLiteral("11"), QStringLiteral("t2"));
        QVERIFY(fresh != old);
        QCOMPARE(cache.Find(user(), secret()), fresh);
        QVERIFY(old->Token().isEmpty());
    }

    void removedEntriesStayUsableForTheirHolders()
    {
        ManualClock clock;
        TIdentityCache cache(clock);
        const TIdentityCacheItemPtr entry =
            cache.AddOrUpdate(user(), secret(), QStringLiteral("11"), QStringLiteral("t"));
        TIdentityItem identity(clock);
        identity.SetIdentityDetails(details(QStringLiteral("11"), entry));

        // Removal differs from expiry: Delete and Clear take entries out of the cache but leave
        // their contents alone, so an identity that is logged in keeps its token and password. The
        // second Delete returns false because the name is already gone.
        QVERIFY(cache.Delete(QStringLiteral("OLA")));
        QVERIFY(!cache.Delete(user()));
        cache.AddOrUpdate(QStringLiteral("Per"), secret(), QStringLiteral("12"), QStringLiteral("t"));
        cache.Clear();
        QCOMPARE(cache.Count(), 0);
        QCOMPARE(identity.GetToken(), QStringLiteral("t"));
        QCOMPARE(identity.GetPasswordByAn_Id(QStringLiteral("11")), secret());
    }

    void loginAndLogoutTellTheEnabledObservers()
    {
        ManualClock clock;
        TIdentityItem identity(clock);
        QList<bool> seen;
        TIdentityObserver enabled;
        enabled.SetEnabled(true);
        // The callback reads the identity while it is being told, so login and logout must have
        // changed the state before they notify. A failing QCOMPARE in here leaves just the lambda,
        // but the test is still marked as failed.
        enabled.SetOnChange([&](TIdentityObserver* sender) {
            QCOMPARE(sender, &enabled);
            seen.append(identity.IsLoggedIn());
        });
        TIdentityObserver disabled;
        disabled.SetOnChange([&](TIdentityObserver*) { QFAIL("a disabled observer was told"); });
        identity.RegisterObserver(&enabled);
        // Registering the same observer twice must not tell it twice. The list compared below
        // would otherwise hold four values instead of true and false.
        identity.RegisterObserver(&enabled);
        identity.RegisterObserver(&disabled);

        identity.SetIdentityDetails(details(QStringLiteral("11")));
        QCOMPARE(identity.An_Nivaa(), 3);
        QCOMPARE(identity.LoginTime(), clock.now());
        QCOMPARE(identity.LastActivityTime(), clock.now());
        identity.Logout();
        QCOMPARE(seen, (QList<bool>{true, false}));
        // Logged out means a maximum discount of 100 percent and level -1, not zero for either.
        QCOMPARE(identity.An_Maks_Rabatt(), Percent::fromWhole(100));
        QCOMPARE(identity.An_Nivaa(), -1);
        QVERIFY(identity.An_Navn().isEmpty());
        QVERIFY(!identity.LoginTime().isValid());
        // What the next login of the same employee needs stays.
        QCOMPARE(identity.An_AvdNr(), QStringLiteral("100"));
        QCOMPARE(identity.Partial_An_Id(), QStringLiteral("11"));

        identity.UnregisterObserver(&enabled);
        identity.SetIdentityDetails(details(QStringLiteral("12")));
        // The second login happens after unregistering, so the list keeps the two values from
        // before.
        QCOMPARE(seen.size(), 2);
    }

    void observerGoneWithoutUnregisteringIsSkipped()
    {
        ManualClock clock;
        TIdentityItem identity(clock);
        // Made on the heap so that it can be destroyed before the identity. Logout then goes
        // through the observers, and the test passes if the deleted one is not called.
        auto* observer = new TIdentityObserver;
        observer->SetEnabled(true);
        identity.RegisterObserver(observer);
        delete observer;
        identity.Logout();
    }

    void tokenIsRenewedWhenDue()
    {
        ManualClock clock;
        TIdentityCache cache(clock);
        ScriptedAuthenticator backOffice;
        backOffice.addUser(user(), secret(), QStringLiteral("11"));
        TIdentityItem identity(clock);
        identity.SetIdentity(&backOffice);
        // With an authenticator but nobody logged in, the token is empty and no exception is
        // raised.
        QVERIFY(identity.GetToken().isEmpty());

        identity.SetIdentityDetails(
            details(QStringLiteral("11"),
                    cache.AddOrUpdate(user(), secret(), QStringLiteral("11"), QStringLiteral("first"))));
        // One second before the lifetime is over the old token is still handed out and the back
        // office is not asked. At exactly the lifetime it is renewed.
        clock.advanceSecs(TIdentityCacheItem::TokenLifetimeSeconds - 1);
        QCOMPARE(identity.GetToken(), QStringLiteral("first"));
        QVERIFY(backOffice.asked.isEmpty());

        clock.advanceSecs(1);
        QCOMPARE(identity.GetToken(), QStringLiteral("token-Ola-1"));
        QCOMPARE(backOffice.asked, QStringList{user()});
        // The renewed token is kept with a new time, so asking again at the same moment causes no
        // second request.
        QCOMPARE(identity.GetToken(), QStringLiteral("token-Ola-1"));
        QCOMPARE(backOffice.asked.size(), 1);
    }

    void refusedRenewalEmptiesTheTokenAndFailedRequestRaises()
    {
        ManualClock clock;
        TIdentityCache cache(clock);
        ScriptedAuthenticator backOffice;
        TIdentityItem identity(clock);
        identity.SetIdentity(&backOffice);
        identity.SetIdentityDetails(
            details(QStringLiteral("11"),
                    cache.AddOrUpdate(user(), secret(), QStringLiteral("11"), QStringLiteral("first"))));
        // The authenticator knows no users in this test, so it refuses the renewal. The result is
        // an empty token, not an exception and not the outdated "first".
        clock.advanceSecs(TIdentityCacheItem::TokenLifetimeSeconds);
        QVERIFY(identity.GetToken().isEmpty());
        // An empty token is asked for again at the next use.
        QVERIFY(identity.GetToken().isEmpty());
        QCOMPARE(backOffice.asked.size(), 2);

        // The password "!fail" makes the scripted request itself fail, which must reach the caller
        // as an exception, unlike a refusal. Being another password, it also gets an entry of its
        // own.
        identity.SetIdentityDetails(
            details(QStringLiteral("11"), cache.AddOrUpdate(user(), QStringLiteral("!fail"),
                                                            QStringLiteral("11"), QStringLiteral("t"))));
        clock.advanceSecs(TIdentityCacheItem::TokenLifetimeSeconds);
        QVERIFY_THROWS_EXCEPTION(Exception, identity.GetToken());
    }

    void cachedPasswordOnlyForTheSameEmployeeNumber()
    {
        ManualClock clock;
        TIdentityCache cache(clock);
        TIdentityItem identity(clock);
        QVERIFY(identity.GetPasswordByAn_Id(QStringLiteral("11")).isEmpty());
        // The details say 11 while the cache entry says A11. The password is released for the
        // entry's number, compared exactly, so neither "a11" nor the identity's own 11 gets it.
        identity.SetIdentityDetails(
            details(QStringLiteral("11"),
                    cache.AddOrUpdate(user(), secret(), QStringLiteral("A11"), QStringLiteral("t"))));
        QCOMPARE(identity.GetPasswordByAn_Id(QStringLiteral("A11")), secret());
        QVERIFY(identity.GetPasswordByAn_Id(QStringLiteral("a11")).isEmpty());
        QVERIFY(identity.GetPasswordByAn_Id(QStringLiteral("11")).isEmpty());
    }
};

// The moc include that follows is needed because the Q_OBJECT class is declared in a source file
// and not in a header.
LUMORA_GUILESS_TEST_MAIN(TestIdentity)
#include "tst_identity.moc"
