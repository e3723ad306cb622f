/*
 * Checks the automatic reconciliation: when it may run, what it does around the settlement and how
 * it treats errors. Fixture joins a TAutomaticReconciliation to fakes for the host, the screens
 * and the settlement, to a manual clock and to a sink that keeps the log. A test sets the fakes,
 * calls StartAutomaticReconciliation() directly and then looks at how often the settlement ran,
 * how the main window was switched and what was logged.
 */
#include "frame/Exception.h"
#include "frame/log/Logger.h"
#include "frame/mainwindow/AutomaticReconciliation.h"
#include "frame/mainwindow/DailyRule.h"
#include "frame/mainwindow/Hardware.h"
#include "frame/mainwindow/SalesScreens.h"
#include "frame/mainwindow/Settlement.h"
#include "support/main/TestMain.h"
#include "support/ManualClock.h"

#include <QList>
#include <QStringList>
#include <QTest>

namespace {

class ReconciliationSink final : public ILogSink
{
public:
    QStringList lines;
    void Write(const ILogEntryPtr& entry) override { lines.append(entry->FormatTemplate()); }
    void SyncAndClose() override {}
};

// Only the goods receipt and the list of forms can be set. The other answers are those of a
// program with no open orders.
class ReconciliationScreens final : public ISalesScreens
{
public:
    bool goodsReceipt = false;
    QList<OpenForm> forms;
    int GetOrderCount() override { return 0; }
    void FreeInvisibleOrder() override {}
    bool ComplaintOpen() override { return false; }
    bool GoodsReceiptOpen() override { return goodsReceipt; }
    QList<OpenForm> Forms() override { return forms; }
};

class FakeSettlement final : public ISettlement
{
public:
    // Settles successfully by default. Tests replace it to fail, to raise or to start a second
    // reconciliation from inside the first.
    std::function<bool()> run = [] { return true; };
    int runs = 0;
    bool ExecuteAutomatic(IHardware&) override
    {
        // Counted before the function runs, so a run that raises counts as well.
        ++runs;
        return run();
    }
};

class ReconciliationHost final : public IReconciliationHost
{
public:
    int parked = 0;
    // Every switch is kept, not just the last state, so a test can see that the window was
    // disabled first and enabled again afterwards.
    QList<bool> enabled;
    int cashLessWorkedOut = 0;
    int ParkedOrderCount() override { return parked; }
    void SetMainWindowEnabled(bool value) override { enabled.append(value); }
    void WorkOutCashLess() override { ++cashLessWorkedOut; }
};

// Members are built in the order they are declared, not in that of the initializer list. The clock
// must come before the rule, which is given its time, and the reconciliation stays last because it
// is handed all the others. It is therefore also destroyed first.
struct Fixture
{
    Fixture()
        : rule(QTime(22, 0), clock.now())
        , reconciliation(rule, allowParked, host, screens, settlement, hardware, logger, clock)
    {
        logger.AddSink(sink);
    }

    ManualClock clock;
    DailyRule rule;
    bool allowParked = false;
    ReconciliationHost host;
    ReconciliationScreens screens;
    FakeSettlement settlement;
    NoHardware hardware;
    TLogger logger;
    std::shared_ptr<ReconciliationSink> sink = std::make_shared<ReconciliationSink>();
    TAutomaticReconciliation reconciliation;
};

} // namespace

class TestReconciliation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void settlesAndWorksOutTheCashLessModeAgain()
    {
        Fixture f;
        f.reconciliation.StartAutomaticReconciliation();
        QCOMPARE(f.settlement.runs, 1);
        QCOMPARE(f.host.cashLessWorkedOut, 1);
        QCOMPARE(f.host.enabled, (QList<bool>{false, true}));
        // A finished run is entered in the rule with the time of the clock.
        QCOMPARE(f.rule.LastRun(), f.clock.now());
        QVERIFY(!f.reconciliation.ReconciliationAutoMode());
    }

    // Each row sets one obstacle and leaves the others clear, so the logged reason can only come
    // from that one.
    void whatStandsInTheWayIsLoggedAndNothingIsSettled_data()
    {
        QTest::addColumn<int>("parked");
        QTest::addColumn<bool>("goodsReceipt");
        QTest::addColumn<QString>("formClass");
        QTest::addColumn<bool>("modal");
        QTest::addColumn<QString>("logged");
        QTest::newRow("parked receipts")
            << 1 << false << "" << false
            << "Cannot perform automatic Reconciliation because there are parked orders";
        QTest::newRow("a goods receipt")
            << 0 << true << "" << false
            << "Cannot perform automatic Reconciliation because of product delivery in progress";
        QTest::newRow("a modal window")
            << 0 << false << "TfrmBetaling" << true
            << "Cannot perform automatic Reconciliation because \"TfrmBetaling\" is modal";
        // Unlike the payment window above, this one is not modal: a sales screen blocks merely by
        // being in the list, and so does the login window.
        QTest::newRow("a sales screen, also hidden")
            << 0 << false << "TfrmOrdre" << false
            << "Cannot perform automatic Reconciliation because \"TfrmOrdre\" is active";
        QTest::newRow("the login window")
            << 0 << false << "TfrmLogin" << false
            << "Cannot perform automatic Reconciliation because \"TfrmLogin\" is active";
    }
    void whatStandsInTheWayIsLoggedAndNothingIsSettled()
    {
        QFETCH(int, parked);
        QFETCH(bool, goodsReceipt);
        QFETCH(QString, formClass);
        QFETCH(bool, modal);
        QFETCH(QString, logged);
        Fixture f;
        f.host.parked = parked;
        f.screens.goodsReceipt = goodsReceipt;
        // The main window is in the list too and must not count as an obstacle. The other form
        // takes the modal flag for both of its values, so the rows that are not modal have false
        // in both.
        if (!formClass.isEmpty())
            f.screens.forms = {{QStringLiteral("TfrmMain"), false, true}, {formClass, modal, modal}};
        f.reconciliation.StartAutomaticReconciliation();
        QCOMPARE(f.settlement.runs, 0);
        QCOMPARE(f.sink->lines.size(), 1);
        QVERIFY2(f.sink->lines.first().contains(logged), qPrintable(f.sink->lines.first()));
        // The window is enabled again even though nothing was settled, or the till would stay
        // locked after a refusal.
        QCOMPARE(f.host.enabled, (QList<bool>{false, true}));
    }

    void parkedReceiptsMayStayWhenTheSettingAllowsIt()
    {
        Fixture f;
        f.host.parked = 3;
        // The setting is handed over in the constructor, so a second object is built with it
        // turned on, over the same fakes.
        TAutomaticReconciliation allowing(f.rule, true, f.host, f.screens, f.settlement, f.hardware, f.logger,
                                          f.clock);
        allowing.StartAutomaticReconciliation();
        QCOMPARE(f.settlement.runs, 1);
    }

    void aSecondStartWhileOneRunsIsRefused()
    {
        Fixture f;
        bool refused = false;
        bool autoModeWhileRunning = false;
        // Runs inside the first reconciliation and starts another one. The error is caught here,
        // so it can't reach the outer run and be logged there.
        f.settlement.run = [&]() -> bool {
            autoModeWhileRunning = f.reconciliation.ReconciliationAutoMode();
            try {
                f.reconciliation.StartAutomaticReconciliation();
            } catch (const Exception& error) {
                refused =
                    error.message() ==
                    QStringLiteral("Automatic reconciliation already in progress. Cannot start another one");
            }
            // False means not settled, so the outer run must not work out the cashless mode.
            return false;
        };
        f.reconciliation.StartAutomaticReconciliation();
        QVERIFY(autoModeWhileRunning);
        QVERIFY(refused);
        // Still one, so the second start was refused before it reached the settlement.
        QCOMPARE(f.settlement.runs, 1);
        QCOMPARE(f.host.cashLessWorkedOut, 0);
    }

    void anErrorOfTheSettlementIsOnlyLogged()
    {
        Fixture f;
        f.settlement.run = []() -> bool { throw Exception(QStringLiteral("Skriveren svarer ikke")); };
        f.reconciliation.StartAutomaticReconciliation();
        // The error must not leave StartAutomaticReconciliation(). It becomes a single log line,
        // the window is enabled again and the automatic mode ends, so a later run can start.
        QCOMPARE(f.sink->lines.size(), 1);
        QVERIFY(f.sink->lines.first().contains(QStringLiteral(
            "Silent exception because ReconciliationAutoMode is on. \"Skriveren svarer ikke\"")));
        QCOMPARE(f.host.enabled, (QList<bool>{false, true}));
        QVERIFY(!f.reconciliation.ReconciliationAutoMode());
    }
};

LUMORA_GUILESS_TEST_MAIN(TestReconciliation)
#include "tst_reconciliation.moc"
