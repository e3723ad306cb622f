/*
 * Builds MainWindowActionHandlers from fakes that do next to nothing and runs actions by name, to
 * check the routing and not the work behind it. handlers() gathers the test object's members into
 * a host and adds neighbour windows that report themselves unavailable. Qt Test runs the slots on
 * one object, so prompter_ and systemInformationShown_ carry over from one test to the next.
 */
#include "frame/actionhandlers/BackOfficeStatus.h"
#include "frame/actionhandlers/DatabaseMaintenance.h"
#include "frame/actionhandlers/MainWindowActionHandlers.h"
#include "frame/actionhandlers/ShopConnectionSwitch.h"
#include "frame/actions/ActionSwitches.h"
#include "frame/actions/FakeMainWindow.h"
#include "frame/actions/SaleStartRules.h"
#include "frame/config/IniDocument.h"
#include "frame/mainwindow/Hardware.h"
#include "RecordingNeighbours.h"
#include "support/main/TestMain.h"
#include "support/ScriptedPrompter.h"

#include <QTest>
#include <QVariant>

namespace {

class NoBackOffice final : public IBackOfficeStatus
{
public:
    bool IsConfigured() const override { return false; }
    bool Answers() override { return false; }
};

class NoMaintenance final : public IDatabaseMaintenance
{
public:
    void BackupAndOptimizeSQLDatabase() override {}
};

class FixedConnection final : public IShopConnectionSwitch
{
public:
    QString ConnectionString() const override { return QStringLiteral("FILE NAME=LumoraPOS.UDL"); }
    void Reconnect(const QString&) override {}
};

// Every column reads as an invalid QVariant, which converts to 0, false or an empty string.
class EmptySettingsRow final : public ISettingsRow
{
public:
    QVariant Value(const QString&) const override { return {}; }
};

class NoParked final : public IParkedOrders
{
public:
    int ParkedOrderCount() override { return 0; }
};

} // namespace

class TestMainWindowActionHandlers : public QObject
{
    Q_OBJECT

    ScriptedPrompter prompter_;
    FakeMainWindow window_;
    Journal journal_;
    FakeWindowState state_{journal_};
    NoHardware hardware_;
    NoParked parked_;
    IniDocument ini_;
    EmptySettingsRow settings_;
    NoBackOffice backOffice_;
    NoMaintenance maintenance_;
    FixedConnection connection_;
    int systemInformationShown_ = 0;

    // Each call builds a fresh set of handlers over the same members. The host's arguments are
    // matched by position, and the last lambda captures this, so the result must not outlive the
    // test object.
    MainWindowActionHandlers handlers()
    {
        return MainWindowActionHandlers(
            ActionHandlerHost{window_,
                              state_,
                              hardware_,
                              parked_,
                              ini_,
                              settings_,
                              backOffice_,
                              maintenance_,
                              connection_,
                              prompter_,
                              [] { return QString(); },
                              {},
                              [] { return true; },
                              QString(),
                              QStringLiteral("1.0")},
            NeighbourWindows::Unavailable(prompter_, [this] { ++systemInformationShown_; }));
    }

private Q_SLOTS:
    // Goes one way only: a handled name missing from the designed set fails, while a designed
    // action without a handler passes.
    void everyHandledActionIsADesignedAction()
    {
        const ActionStates designed = ActionSwitches::Designed();
        for (const QString& action : MainWindowActionHandlers::Actions())
            QVERIFY2(designed.contains(action), qPrintable(action));
    }

    // Slots run in declaration order, so no earlier test has used prompter_. The empty seen()
    // shows that this action reaches the callback without giving the unavailable message.
    void theSystemInformationIsTheMainWindowsOwnDialog()
    {
        handlers().Run(QStringLiteral("actiSystemInformasjon"));
        QCOMPARE(systemInformationShown_, 1);
        QVERIFY(prompter_.seen().isEmpty());
    }

    void aWindowNotInTheTillYetSaysSo()
    {
        prompter_.expectMessage(UnavailableFunctionText());
        handlers().Run(QStringLiteral("actiStatistikk"));
        QCOMPARE(prompter_.problems(), QString());
    }

    // A name without a handler must throw, so that a misspelt action is noticed instead of doing
    // nothing.
    void anUnknownActionIsRefused()
    {
        QVERIFY_THROWS_EXCEPTION(Exception, handlers().Run(QStringLiteral("actiNothing")));
    }
};

LUMORA_TEST_MAIN(TestMainWindowActionHandlers)
#include "tst_mainwindowactionhandlers.moc"
