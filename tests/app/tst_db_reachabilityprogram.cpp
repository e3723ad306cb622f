/*
 * Checks the reachability list of the status bar with a pinger that needs no network. The ini
 * settings are written first, the factory with the pinger is placed among the window's parts, and
 * the opened window pings on its own while the test double-clicks until the prompter has shown the
 * expected text.
 */
#include "frame/config/IniFile.h"
#include "frame/sidewindows/MainStatusBar.h"
#include "ProgramMainWindowRig.h"
#include "services/PingReachabilityFactory.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"

#include <QTest>

namespace {

// This computer, always answering.
class AnsweringPinger final : public IPinger
{
public:
    bool PingHost(const QString& host) override { return host == QLatin1String("127.0.0.1"); }
};

} // namespace

class TestDbReachabilityProgram : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The main window's watch over "Ping"/"Addresses": once this computer has answered, the double-click on
    // the flags lists it as fully reachable.
    void theDoubleClickListsTheShareOfAnsweredEchoes()
    {
        ProgramMainWindowRig till;
        IniFile ini(till.iniFileName());
        ini.WriteString(QStringLiteral("Ping"), QStringLiteral("Enabled"), QStringLiteral("1"));
        ini.WriteString(QStringLiteral("Ping"), QStringLiteral("Addresses"), QStringLiteral("127.0.0.1"));
        ini.WriteString(QStringLiteral("Ping"), QStringLiteral("Interval"), QStringLiteral("50"));
        AnsweringPinger pinger;
        MainWindowParts parts = till.parts();
        parts.reachability = std::make_unique<TPingReachabilityFactory>(till.prompter, &pinger);
        till.open(std::move(parts));
        auto* statusBar = till.window->findChild<MainStatusBar*>(QStringLiteral("sbMain"));
        QVERIFY(statusBar);
        const QList<int> widths = statusBar->PanelWidths();
        // Adds up the widths left of the flags' panel; with widths 50 and 80 before it, x is 130
        // and the click at 132 lands just inside.
        int x = 0;
        for (int panel = 0; panel < MainStatusBar::ReachabilityPanel; ++panel)
            x += widths.at(panel);
        const QString expected = QStringLiteral("100.00% : 127.0.0.1\r");
        // The double-click is repeated at each poll, since an early one may come before the first
        // answer has been counted.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                statusBar->PanelDoubleClicked(x + 2);
                return till.prompter.seen().contains(expected);
            }(),
            HangGuardMs);
        // The pinger was declared after the till and is destroyed before it, so the window that
        // uses it must be closed here.
        till.close();
    }
};

LUMORA_TEST_MAIN(TestDbReachabilityProgram)
#include "tst_db_reachabilityprogram.moc"
