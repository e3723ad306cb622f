/*
 * Checks when a new sale may start and which screen it gets. The opener asks the fiscal check, the
 * settings and the parked receipts, and a refusal surfaces as an exception, with the organisation
 * number and parking rules also showing a message. When nothing objects, the opener asks the host
 * for a screen, and the tests read the settings that this screen received. A screen created hidden
 * serves as a spare that the sale action can show later.
 */
#include "FakeMainWindow.h"
#include "frame/actions/SalesOpener.h"
#include "frame/config/IniDocument.h"
#include "frame/Exception.h"
#include "frame/login/Identity.h"
#include "support/main/TestMain.h"
#include "support/ManualClock.h"
#include "support/ScriptedPrompter.h"

#include <QDateTime>
#include <QTest>
#include <QVariant>

namespace {

class FixedParkedOrders final : public IParkedOrders
{
public:
    int ParkedOrderCount() override { return count; }
    int count = 0;
};

class MapSettingsRow final : public ISettingsRow
{
public:
    QVariant Value(const QString& column) const override { return values.value(column); }
    // A number is present from the start, so tests about other rules are not stopped by the
    // organisation number.
    QVariantMap values{{QStringLiteral("IN_ORGNR"), QStringLiteral("987654321")}};
};

class RefusingStart final : public IOrderStartCheck
{
public:
    void CheckCanStartOrder() override
    {
        // Silent while the message is empty, so sales pass the fiscal check unless a test sets a
        // text.
        if (!message.isEmpty())
            throw Exception(message);
    }
    QString message;
};

} // namespace

class TestSalesOpener : public QObject
{
    Q_OBJECT

    struct Fixture
    {
        FakeSalesScreenHost host;
        FakeMainWindow window;
        RefusingStart fiscal;
        FixedParkedOrders parked;
        MapSettingsRow settings;
        IniDocument ini;
        ScriptedPrompter prompter;
        // A fixed moment with single-digit parts and 42 milliseconds, so missing zero padding
        // would show up in the generated name.
        ManualClock clock{QDateTime(QDate(2025, 3, 14), QTime(9, 5, 7, 42))};
        // Declared last because it takes the objects above, which have to exist before it and
        // outlive it.
        SalesOpener opener{host, window, fiscal, parked, settings, ini, prompter, clock};
    };

private Q_SLOTS:
    void parkedReceiptsLimitTheSales_data()
    {
        QTest::addColumn<int>("maxParkCount");
        QTest::addColumn<int>("parked");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("no parking, none parked") << 0 << 0 << true;
        QTest::newRow("no parking, one parked") << 0 << 1 << false;
        // The limit itself is still allowed: two parked with a limit of two passes, and three do
        // not.
        QTest::newRow("two allowed, two parked") << 2 << 2 << true;
        QTest::newRow("two allowed, three parked") << 2 << 3 << false;
        // A count of -1 stands for a failed query and does not block the sale.
        QTest::newRow("count failed") << 0 << -1 << true;
    }
    void parkedReceiptsLimitTheSales()
    {
        QFETCH(int, maxParkCount);
        QFETCH(int, parked);
        QFETCH(bool, allowed);
        Fixture f;
        f.ini.WriteInteger(QStringLiteral("General"), QStringLiteral("MaxParkCount"), maxParkCount);
        f.parked.count = parked;
        if (allowed) {
            QVERIFY(f.opener.NewOrder(QString(), QString(), false, false, false));
        } else {
            // The message names one more than the limit, since the open sale counts along with the
            // parked ones: a limit of 2 gives "3 ekspedisjoner".
            f.prompter.expectMessage(
                QStringLiteral("Du kan bare ha %1 ekspedisjoner samtidig").arg(maxParkCount + 1));
            QVERIFY_THROWS_EXCEPTION(EAbort, f.opener.NewOrder(QString(), QString(), false, false, false));
            // The refusal has to come before a screen is created.
            QCOMPARE(f.opener.GetOrderCount(), 0);
        }
        QCOMPARE(f.prompter.problems(), QString());
    }

    void missingOrganisationNumberRefusesEverySale_data()
    {
        QTest::addColumn<QVariant>("orgNr");
        // Blanks alone count as missing, just as a null value does.
        QTest::newRow("blanks") << QVariant(QStringLiteral("   "));
        QTest::newRow("null") << QVariant();
    }
    void missingOrganisationNumberRefusesEverySale()
    {
        QFETCH(QVariant, orgNr);
        Fixture f;
        f.settings.values[QStringLiteral("IN_ORGNR")] = orgNr;
        f.prompter.expectMessage(QStringLiteral("Organisasjonsnummer mangler"));
        QVERIFY_THROWS_EXCEPTION(EAbort, f.opener.NewOrder(QString(), QString(), false, false, false));
        QCOMPARE(f.prompter.problems(), QString());
        // The check runs before the main window is touched, so a refused sale leaves its groups as
        // they were.
        QCOMPARE(f.window.groupsHidden, 0);
    }

    void fiscalRefusalPassesOn()
    {
        Fixture f;
        f.fiscal.message = QStringLiteral("Kontrollenheten svarer ikke");
        // The fiscal check's own exception reaches the caller. No message is scripted, so the
        // opener is not expected to prompt.
        QVERIFY_THROWS_EXCEPTION(Exception, f.opener.NewOrder(QString(), QString(), false, false, false));
        QCOMPARE(f.opener.GetOrderCount(), 0);
    }

    void newSaleIsNamedAfterItsCreationTime()
    {
        Fixture f;
        f.opener.NewOrder(QStringLiteral("10"), QStringLiteral("Kari"), true, true, true);
        const NewSalesScreen& started = f.host.Last()->Settings();
        // The letter A is followed by day, month, year, hour, minute, second and milliseconds: 14
        // 03 2025 09 05 07 042.
        QCOMPARE(started.name, QStringLiteral("A14032025090507042"));
        QCOMPARE(started.defaultAnId, QStringLiteral("10"));
        QVERIFY(started.hidden && started.doNotAssignOrderNo && started.lumoraInternetOrderPaymentMode);
        QCOMPARE(f.window.groupsHidden, 1);
        // A hidden screen is the spare and also the current sale, so both getters return the same
        // object.
        QCOMPARE(f.opener.GetInvisibleOrder(), f.host.Last());
        QCOMPARE(f.opener.GetCurrentFrmOrdre(), f.host.Last());
    }

    void saleActionShowsTheHiddenSpare()
    {
        Fixture f;
        f.opener.NewOrder(QString(), QString(), true, false, false);
        f.opener.actiEkspedereExecute(nullptr);
        // The count stays at one because the action shows the waiting screen instead of creating a
        // second. Once shown it is no longer the spare, so the getter returns null.
        QCOMPARE(f.opener.GetOrderCount(), 1);
        QVERIFY(f.host.Last()->IsVisible());
        QCOMPARE(f.opener.GetInvisibleOrder(), nullptr);
    }

    void saleActionLogsOutWithoutAutomaticLogout()
    {
        Fixture f;
        TIdentityItem employee(f.clock);
        // No automatic logout is configured. The action resets the logout time and starts a
        // visible sale without a default employee, although one was passed in.
        f.opener.actiEkspedereExecute(&employee);
        QCOMPARE(f.window.logoutTimeResets, 1);
        QCOMPARE(f.host.Last()->Settings().defaultAnId, QString());
        QVERIFY(!f.host.Last()->Settings().hidden);
    }
};

LUMORA_GUILESS_TEST_MAIN(TestSalesOpener)
#include "tst_salesopener.moc"
