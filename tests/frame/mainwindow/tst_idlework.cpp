/*
 * Checks what IdleWork does at an idle moment with the work noted in PendingWork. A fake host
 * answers its questions from plain fields and writes the actions asked of it into one list, so a
 * comparison covers both the actions and their order. The tests set a flag, call
 * ApplicationEvents1Idle once or twice, and then look at the list and at the flags left in
 * PendingWork.
 */
#include "frame/Exception.h"
#include "frame/mainwindow/IdleWork.h"
#include "support/main/TestMain.h"

#include <QStringList>
#include <QTest>

namespace {

class FakeIdleHost final : public IIdleHost
{
public:
    bool pointTerminalRestarts = false;
    bool salesScreen = false;
    bool changeIniMerged = false;
    bool upgradeFails = false;
    QStringList calls;

    // Questions such as this one leave no entry in calls; the list holds actions alone.
    bool RestartsBankTerminalOnReboot() override { return pointTerminalRestarts; }
    void RestartBankTerminal() override { calls.append(QStringLiteral("restart terminal")); }
    void PauseWithEvents(int milliseconds) override
    {
        calls.append(QStringLiteral("pause %1").arg(milliseconds));
    }
    void CloseBrowser() override { calls.append(QStringLiteral("close browser")); }
    bool RestartWindows() override
    {
        calls.append(QStringLiteral("restart system"));
        return true;
    }
    bool SalesScreenExists() override { return salesScreen; }
    bool ApplyLumoraPosChangeIni() override
    {
        calls.append(QStringLiteral("merge change file"));
        return changeIniMerged;
    }
    void RunUpgrade(bool merged) override
    {
        // The bool is written as a number, giving "upgrade 1" after a merge and "upgrade 0"
        // without one. The entry is made before the exception, so a failed attempt is counted too.
        calls.append(QStringLiteral("upgrade %1").arg(merged));
        if (upgradeFails)
            throw Exception(QStringLiteral("Klarte ikke å slette filen LumoraPos.OLD"));
    }
};

} // namespace

class TestIdleWork : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rebootRunsOnceAtTheFirstIdleMoment_data()
    {
        QTest::addColumn<bool>("pointTerminal");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("plain till") << false << QStringList{"close browser", "restart system"};
        QTest::newRow("Point terminal restarts with it")
            << true << QStringList{"restart terminal", "pause 1000", "close browser", "restart system"};
    }
    void rebootRunsOnceAtTheFirstIdleMoment()
    {
        QFETCH(bool, pointTerminal);
        QFETCH(QStringList, calls);
        PendingWork pending;
        pending.RebootOnIdle = true;
        FakeIdleHost host;
        host.pointTerminalRestarts = pointTerminal;
        IdleWork idle(pending, host);
        idle.ApplicationEvents1Idle();
        // The second idle moment must add nothing; a repeated reboot would double the list and
        // fail the comparison.
        idle.ApplicationEvents1Idle();
        QCOMPARE(host.calls, calls);
        QVERIFY(pending.RebootRequested);
    }

    void upgradeMergesTheChangeFileFirst()
    {
        PendingWork pending;
        pending.CheckUpgradeOnIdle = true;
        FakeIdleHost host;
        host.changeIniMerged = true;
        // The temporary IdleWork is gone after this statement, but its results remain in pending
        // and host, which it was given.
        IdleWork(pending, host).ApplicationEvents1Idle();
        QCOMPARE(host.calls, (QStringList{"merge change file", "upgrade 1"}));
        QVERIFY(!pending.CheckUpgradeOnIdle);
        QVERIFY(!pending.Upgrading);
    }

    void anOpenSaleDropsTheUpgradeForTheDay()
    {
        PendingWork pending;
        pending.CheckUpgradeOnIdle = true;
        FakeIdleHost host;
        host.salesScreen = true;
        IdleWork idle(pending, host);
        idle.ApplicationEvents1Idle();
        // The sale ends between the two idle moments. The list staying empty after the second
        // shows that the upgrade was dropped at the first and not merely put off.
        host.salesScreen = false;
        idle.ApplicationEvents1Idle();
        QVERIFY(host.calls.isEmpty());
        QVERIFY(!pending.CheckUpgradeOnIdle);
    }

    void aFailedUpgradeIsShownOnceNotAtEveryIdleMoment()
    {
        PendingWork pending;
        pending.CheckUpgradeOnIdle = true;
        FakeIdleHost host;
        host.upgradeFails = true;
        IdleWork idle(pending, host);
        QVERIFY_THROWS_EXCEPTION(Exception, idle.ApplicationEvents1Idle());
        // The exception leaves ApplicationEvents1Idle, yet Upgrading must be cleared on the way
        // out.
        QVERIFY(!pending.Upgrading);
        idle.ApplicationEvents1Idle();
        // No change file was merged here, hence the 0; a count of 2 would mean the failed upgrade
        // was tried again.
        QCOMPARE(host.calls.count(QStringLiteral("upgrade 0")), 1);
    }
};

LUMORA_GUILESS_TEST_MAIN(TestIdleWork)
#include "tst_idlework.moc"
