/*
 * Checks how DriverSettlementTerminal turns the end of day into commands for several families of
 * card terminal drivers. Each test scripts a simulator, puts a real driver on it, wraps the driver
 * with over() and calls Reconcile, then compares the commands sent, the texts kept as FirstText
 * and FinalText, and what was shown or logged. The wait callback handed to over() replaces real
 * pauses and, in several tests, swaps the simulator's next answer between two commands, so the
 * scripts depend on when the driver waits.
 */
#include "app/SettlementTerminal.h"
#include "devices/terminals/BaxiBankTerminal.h"
#include "devices/terminals/BaxiDotNetBankTerminal.h"
#include "devices/terminals/PaypointBankTerminal.h"
#include "devices/terminals/PointBankTerminal.h"
#include "devices/terminals/SteriaPayBankTerminal.h"
#include "devices/terminals/VerifoneBankTerminal.h"
#include "FlexDriverSimulator.h"
#include "frame/log/Logger.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"
#include "support/ScriptedPrompter.h"
#include "TerminalSimulator.h"

#include <dlfcn.h>
#include <memory>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The text and the session number are each set as a property before the event that announces them,
// so they are in place when the driver handles the event.
TerminalSimulator::Reaction adminAnswer(const QString& text)
{
    return {
        1,
        {TerminalSimulator::prop(QStringLiteral("PrintText"), text),
         TerminalSimulator::event(QStringLiteral("PrinterText")),
         TerminalSimulator::prop(QStringLiteral("SessionNumber"), QStringLiteral("8")),
         TerminalSimulator::event(QStringLiteral("LocalMode"), {QStringLiteral("1"), QStringLiteral("0")})}};
}

// The library's answer to an administration: its print text, then the local mode with session 8.
TerminalSimulator::Reaction dotNetAdminAnswer(const QString& text, int result = 1)
{
    // Unlike adminAnswer, the values travel as arguments of the events. In OnLocalMode the second
    // argument is the result and the eighth the session number, so the empty ones in between must
    // stay to keep the positions.
    return {1,
            {TerminalSimulator::event(QStringLiteral("OnPrintText"), {text}),
             TerminalSimulator::event(QStringLiteral("OnLocalMode"),
                                      {QString(), QString::number(result), QString(), QStringLiteral("0"),
                                       QString(), QString(), QStringLiteral("0"), QStringLiteral("8"),
                                       QString()})}};
}

class LineSink final : public ILogSink
{
public:
    // Keeps the formatted lines in memory. The tests hold the sink by shared pointer, so the lines
    // can still be read after ClearSinks.
    void Write(const ILogEntryPtr& entry) override { lines.append(entry->FormatTemplate()); }
    void SyncAndClose() override {}
    QStringList lines;
};

} // namespace

// The end of day on the BAXI driver: which commands go out and which texts the settlement gets.
class TestSettlementTerminal : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Without a driver over() returns null, not a terminal that does nothing, so its callers have
    // to check.
    void aTillWithoutADriverHasNoTerminal() { QVERIFY(!DriverSettlementTerminal::over(nullptr, {})); }

    void baxiEndOfDay_data()
    {
        QTest::addColumn<bool>("sendReconciliation");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QString>("finalText");
        // Till 1 sends all three commands and ends with the text of the third. Another till stops
        // after the second, whose text is then the final one.
        QTest::newRow("till 1") << true
                                << QStringList{QStringLiteral("12598"), QStringLiteral("12599"),
                                               QStringLiteral("12592")}
                                << QStringLiteral("AVSTEMMING\n");
        QTest::newRow("another till")
            << false << QStringList{QStringLiteral("12598"), QStringLiteral("12599")}
            << QStringLiteral("DAGSOPPGJOR\n");
    }
    void baxiEndOfDay()
    {
        QFETCH(bool, sendReconciliation);
        QFETCH(QStringList, codes);
        QFETCH(QString, finalText);
        QTemporaryDir folder;
        TerminalSimulator sim;
        // Opening answers with the active flag and a local mode event, and the test does not go on
        // until the driver reports Initiated.
        sim.on(QStringLiteral("Open"),
               {1,
                {TerminalSimulator::prop(QStringLiteral("Active"), QStringLiteral("1")),
                 TerminalSimulator::event(QStringLiteral("LocalMode"),
                                          {QStringLiteral("1"), QStringLiteral("0")})}});
        // Answers the first command. The wait callback replaces this reaction before the second
        // command goes out.
        sim.on(QStringLiteral("Administration"), adminAnswer(QStringLiteral("X-RAPPORT\n")));
        ScriptedPrompter prompter;
        DeviceServices services;
        services.prompter = &prompter;
        TBaxiBankTerminal driver(services,
                                 std::make_unique<TerminalControl>(QStringLiteral("127.0.0.1"), sim.port()));
        // Removes the driver's own pause after a result, so the test does not spend real time on
        // it.
        driver.setResultPause(0);
        driver.setDisplayListFolder(folder.path());
        driver.OpenTerminal();
        // The events reach the driver over a socket, so the state is polled rather than checked
        // once.
        QTRY_VERIFY_WITH_TIMEOUT(driver.Initiated(), HangGuardMs);

        int waits = 0;
        // Called after each command. After the first wait the next answer is DAGSOPPGJOR, after
        // the second AVSTEMMING; that ties 12598 to X-RAPPORT, 12599 to DAGSOPPGJOR and 12592 to
        // AVSTEMMING.
        const auto terminal = DriverSettlementTerminal::over(&driver, [&](int) {
            ++waits;
            sim.on(
                QStringLiteral("Administration"),
                adminAnswer(waits == 1 ? QStringLiteral("DAGSOPPGJOR\n") : QStringLiteral("AVSTEMMING\n")));
        });
        QVERIFY(terminal);
        QCOMPARE(terminal->family(), bttBaxi);
        QStringList sessions;
        terminal->OnSessionNumberAssigned([&](const QString& number) { sessions.append(number); });
        QVERIFY(terminal->Reconcile(sendReconciliation));

        QStringList sent;
        // Position 0 of a recorded call is the method's name, so the administration code is at 1
        // here.
        for (const QStringList& call : sim.callsOf(QStringLiteral("Administration")))
            sent.append(call.value(1));
        QCOMPARE(sent, codes);
        QCOMPARE(waits, int(codes.size()));
        // The first command's text is kept apart, while the final text holds just the last
        // command's print and not all of them joined.
        QCOMPARE(terminal->FirstText(), QStringLiteral("X-RAPPORT\n"));
        QCOMPARE(terminal->FinalText(), finalText);
        // The texts have been moved on to the settlement, leaving the driver's print buffer empty
        // for the next transaction.
        QVERIFY(driver.strPrintText().isEmpty());
        QCOMPARE(sessions.size(), codes.size());
        // The simulator names session 8 in each answer, and the settlement is told 7, one lower.
        QCOMPARE(sessions.value(0), QStringLiteral("7"));
        // An empty function removes the callback from the driver as well. That matters because the
        // callback refers to the local list sessions, which is destroyed before the driver.
        terminal->OnSessionNumberAssigned({});
        QVERIFY(!driver.OnSessionNumberAssigned);
    }

    void dotNetEndOfDay_data()
    {
        QTest::addColumn<bool>("version113");
        QTest::addColumn<bool>("unattended");
        QTest::addColumn<int>("lastResult");
        QTest::newRow(".NET, till 1") << false << false << 1;
        QTest::newRow(".NET 1.13, till 1") << true << false << 1;
        // Result 2 stands for the refused command in this script. It is combined with unattended,
        // so the refusal has to end in the log.
        QTest::newRow("automatic, reconciliation refused") << false << true << 2;
    }
    void dotNetEndOfDay()
    {
        QFETCH(bool, version113);
        QFETCH(bool, unattended);
        QFETCH(int, lastResult);
        TerminalSimulator sim;
        sim.on(QStringLiteral("Open"),
               {1,
                {TerminalSimulator::prop(QStringLiteral("IsOpen"), QStringLiteral("1")),
                 TerminalSimulator::event(QStringLiteral("OnLocalMode"), {QString(), QStringLiteral("1")})}});
        sim.on(QStringLiteral("Administration"), dotNetAdminAnswer(QStringLiteral("X-RAPPORT\n")));
        ScriptedPrompter prompter;
        DeviceServices services;
        services.prompter = &prompter;
        auto line = std::make_unique<TerminalControl>(QStringLiteral("127.0.0.1"), sim.port());
        std::unique_ptr<TBaxiDotNetBankTerminal> driver;
        // Both variants run through the same test by way of the base class; over() still has to
        // tell them apart, which the check on family() confirms.
        if (version113)
            driver = std::make_unique<TBaxiDotNetBankTerminal_1_13>(services, std::move(line));
        else
            driver = std::make_unique<TBaxiDotNetBankTerminal>(services, std::move(line));
        driver->setResultPause(0);
        driver->OpenTerminal();
        QTRY_VERIFY_WITH_TIMEOUT(driver->Initiated(), HangGuardMs);

        // Added after the terminal is open, so the collected lines come from the end of day and
        // not from the opening.
        auto sink = std::make_shared<LineSink>();
        Logger().AddSink(sink);
        int waits = 0;
        const auto terminal = DriverSettlementTerminal::over(
            driver.get(),
            [&](int) {
                ++waits;
                // lastResult applies from the second wait on, so the first two commands succeed
                // and the third is the one refused.
                sim.on(QStringLiteral("Administration"),
                       waits == 1 ? dotNetAdminAnswer(QStringLiteral("DAGSOPPGJOR\n"))
                                  : dotNetAdminAnswer(QStringLiteral("AVSTEMMING\n"), lastResult));
            },
            [unattended] { return unattended; });
        QVERIFY(terminal);
        QCOMPARE(terminal->family(), version113 ? bttBaxiDotNet_1_13 : bttBaxiDotNet);
        QStringList sessions;
        terminal->OnSessionNumberAssigned([&](const QString& number) { sessions.append(number); });
        QCOMPARE(terminal->Reconcile(true), lastResult == 1);
        // The logger is shared by the process, so the sink is taken out before the next row adds
        // its own.
        Logger().ClearSinks();

        QStringList sent;
        for (const QStringList& call : sim.callsOf(QStringLiteral("Administration")))
            sent.append(call.value(2));
        QCOMPARE(sent,
                 (QStringList{QStringLiteral("12598"), QStringLiteral("12599"), QStringLiteral("12592")}));
        // The wait after the third command takes place even when that command was refused.
        QCOMPARE(waits, 3);
        QCOMPARE(terminal->FirstText(), QStringLiteral("X-RAPPORT\n"));
        QCOMPARE(terminal->FinalText(), QStringLiteral("AVSTEMMING\n"));
        QCOMPARE(sessions.value(0), QStringLiteral("7"));
        // Nobody at the till: the refusal is logged, no dialog waits for an answer.
        QCOMPARE(prompter.seen(), QStringList());
        QCOMPARE(sink->lines.join(QLatin1Char('|')).contains(QStringLiteral("Transaksjon feilet")),
                 lastResult != 1);
    }

    void steriaPayEndOfDay_data()
    {
        QTest::addColumn<bool>("payPoint");
        QTest::addColumn<bool>("sendReconciliation");
        QTest::addColumn<int>("lastResult");
        QTest::addColumn<QStringList>("codes");
        // These drivers begin with 12599 and have no report ahead of it, so one command fewer goes
        // out than on BAXI. In these rows 32 is the result that counts as success and 33 the
        // failure.
        QTest::newRow("SteriaPAY, till 1") << false << true << 32 << QStringList{"12599", "12592"};
        QTest::newRow("PayPoint, another till") << true << false << 32 << QStringList{"12599"};
        QTest::newRow("reconciliation fails") << false << true << 33 << QStringList{"12599", "12592"};
    }
    void steriaPayEndOfDay()
    {
        QFETCH(bool, payPoint);
        QFETCH(bool, sendReconciliation);
        QFETCH(int, lastResult);
        QFETCH(QStringList, codes);
        QTemporaryDir folder;
        TerminalSimulator sim;
        // The two variants share the command and the properties but listen for differently named
        // events; with the wrong name the driver would not learn that the command is done.
        const QString returnEvent = payPoint ? QStringLiteral("OnReturn") : QStringLiteral("OnSteriaReturn");
        auto answer = [&](const QString& text, int result) -> TerminalSimulator::Reaction {
            // The call itself returns 0 here, where the BAXI scripts return 1. The outcome is in
            // the result property, which is set before the event.
            return {0,
                    {TerminalSimulator::prop(QStringLiteral("printNormal"), text),
                     TerminalSimulator::prop(QStringLiteral("result"), QString::number(result)),
                     TerminalSimulator::event(returnEvent)}};
        };
        sim.on(QStringLiteral("startAdmin"), answer(QStringLiteral("DAGSOPPGJOR\n"), 32));
        ScriptedPrompter prompter;
        DeviceServices services;
        services.prompter = &prompter;
        auto line = std::make_unique<TerminalControl>(QStringLiteral("127.0.0.1"), sim.port());
        std::unique_ptr<SteriaPayTerminal> driver;
        if (payPoint)
            driver = std::make_unique<TPaypointBankTerminal>(services, std::move(line),
                                                             QStringLiteral("LumoraPos"), folder.path());
        else
            driver = std::make_unique<TSteriaPAYBankTerminal>(services, std::move(line),
                                                              QStringLiteral("LumoraPos"), folder.path());
        driver->setResultPause(0);
        driver->setClosePause(0);
        int waits = 0;
        // The first wait puts lastResult in place for the reconciliation. When the till sends one
        // command, the new answer is never used.
        const auto terminal = DriverSettlementTerminal::over(driver.get(), [&](int) {
            ++waits;
            sim.on(QStringLiteral("startAdmin"), answer(QStringLiteral("AVSTEMMING\n"), lastResult));
        });
        QVERIFY(terminal);
        QCOMPARE(terminal->family(), payPoint ? bttPayPoint : bttSteriaPAY);
        // Starts from empty texts, so what is compared below comes from this end of day.
        terminal->ClearPrintText();
        QCOMPARE(terminal->Reconcile(sendReconciliation), lastResult == 32);
        QStringList sent;
        for (const QStringList& call : sim.callsOf(QStringLiteral("startAdmin")))
            sent.append(call.value(1));
        QCOMPARE(sent, codes);
        QCOMPARE(waits, int(codes.size()));
        QCOMPARE(terminal->FirstText(), QString());
        // The prints add up here: with both commands sent, the final text is DAGSOPPGJOR followed
        // by AVSTEMMING, where BAXI keeps the last one alone.
        QCOMPARE(terminal->FinalText(), sendReconciliation ? QStringLiteral("DAGSOPPGJOR\nAVSTEMMING\n")
                                                           : QStringLiteral("DAGSOPPGJOR\n"));
        QVERIFY(driver->strPrintText().isEmpty());
        QCOMPARE(prompter.problems(), QString());
    }

    void aPointEndOfDayThatFailsUnattendedIsLoggedNotShown_data()
    {
        QTest::addColumn<int>("totalReport");
        QTest::addColumn<int>("endOfDay");
        QTest::addColumn<QString>("logged");
        // Each row gives the result of the total report, the result of the end of day and a piece
        // of the expected log text; 0 is success, and an empty text means that nothing has to be
        // logged.
        QTest::newRow("end of day refused") << 0 << 1 << QStringLiteral("not successful");
        QTest::newRow("total report refused") << 1 << 0 << QStringLiteral("Avvist (feilkode 1)");
        QTest::newRow("both done") << 0 << 0 << QString();
    }
    void aPointEndOfDayThatFailsUnattendedIsLoggedNotShown()
    {
        QFETCH(int, totalReport);
        QFETCH(int, endOfDay);
        QFETCH(QString, logged);
        ScriptedPrompter prompter;
        DeviceServices services;
        services.prompter = &prompter;
        TPointBankTerminal driver(
            services, std::make_unique<FlexLibrary>(QStringLiteral(LUMORA_FLEXDRIVER_PATH)), [](int) {});
        // RTLD_NOLOAD returns a handle only if the library is already loaded, so the driver must
        // be built first. The test then scripts the same instance that the driver calls, not a
        // second copy with its own state.
        void* library = dlopen(LUMORA_FLEXDRIVER_PATH, RTLD_NOW | RTLD_NOLOAD);
        QVERIFY(library);
        // The simulator's state lives in the library and may survive from the previous row, so it
        // is reset before the answers are set.
        reinterpret_cast<FlexsimReset>(dlsym(library, "flexsimReset"))();
        const auto on = reinterpret_cast<FlexsimOn>(dlsym(library, "flexsimOn"));
        on("totalreport", totalReport, u"TOTALRAPPORT\n", nullptr);
        on("endofday", endOfDay, u"DAGSLUTT\n", nullptr);
        auto sink = std::make_shared<LineSink>();
        Logger().AddSink(sink);
        QList<int> waits;
        // The last function reports the till as unattended for all rows, so a failure must not
        // open a dialog.
        const auto terminal = DriverSettlementTerminal::over(
            &driver, [&](int ms) { waits.append(ms); }, [] { return true; });
        QVERIFY(terminal);
        QCOMPARE(terminal->family(), bttPoint);
        QCOMPARE(terminal->Reconcile(true), logged.isEmpty());
        Logger().ClearSinks();
        // Balances the dlopen above, which counted one more user of the library; the driver keeps
        // its own.
        dlclose(library);
        // The single wait of 3000 ms comes between the two commands. If the total report is
        // refused, the end of day is not tried and there is no wait.
        QCOMPARE(waits, totalReport == 0 ? QList<int>{3000} : QList<int>{});
        // The text of a refused command is kept too: TOTALRAPPORT is there although the report was
        // refused, and DAGSLUTT although the end of day was.
        QCOMPARE(terminal->FinalText(), totalReport == 0 ? QStringLiteral("TOTALRAPPORT\nDAGSLUTT\n")
                                                         : QStringLiteral("TOTALRAPPORT\n"));
        if (!logged.isEmpty())
            QVERIFY2(sink->lines.join(QLatin1Char('|')).contains(logged), qPrintable(sink->lines.join('|')));
        QCOMPARE(prompter.problems(), QString());
    }

    void theVerifoneZReportComesFirstAndTheReconciliationLast_data()
    {
        QTest::addColumn<bool>("sendReconciliation");
        QTest::newRow("this till reconciles") << true;
        QTest::newRow("another till reconciles") << false;
    }
    void theVerifoneZReportComesFirstAndTheReconciliationLast()
    {
        QFETCH(bool, sendReconciliation);
        TerminalSimulator sim;
        // The leading spaces and the line break are there on purpose: the comparisons below show
        // which of the two texts is trimmed.
        sim.on(QStringLiteral("Admin"), {1,
                                         {TerminalSimulator::event(QStringLiteral("OnPrintRequest"),
                                                                   {QStringLiteral("  Z-RAPPORT\n")}),
                                          TerminalSimulator::event(QStringLiteral("OnAdminSuccess"))}});
        sim.on(QStringLiteral("Reconciliation"),
               {1,
                {TerminalSimulator::event(QStringLiteral("OnPrintRequest"), {QStringLiteral("AVSTEMT\n")}),
                 TerminalSimulator::event(QStringLiteral("OnReconciliationSuccess"))}});
        ScriptedPrompter prompter;
        DeviceServices services;
        services.prompter = &prompter;
        TVerifoneBankTerminal driver(
            services, std::make_unique<TerminalControl>(QStringLiteral("127.0.0.1"), sim.port()),
            ConfigSection());
        const auto terminal = DriverSettlementTerminal::over(&driver, [](int) {});
        QVERIFY(terminal);
        QCOMPARE(terminal->family(), bttVerifone);
        QVERIFY(terminal->Reconcile(sendReconciliation));
        // One Admin call with argument 2 goes out whether or not this till reconciles.
        QCOMPARE(sim.callsOf(QStringLiteral("Admin")),
                 (QList<QStringList>{{QStringLiteral("Admin"), QStringLiteral("2")}}));
        QCOMPARE(sim.callsOf(QStringLiteral("Reconciliation")).size(), sendReconciliation ? 1 : 0);
        // FirstText comes trimmed, as Z-RAPPORT. FinalText keeps the print as received, and it is
        // the Z report itself when no reconciliation follows to replace it.
        QCOMPARE(terminal->FirstText(), QStringLiteral("Z-RAPPORT"));
        QCOMPARE(terminal->FinalText(),
                 sendReconciliation ? QStringLiteral("AVSTEMT\n") : QStringLiteral("  Z-RAPPORT\n"));
        QCOMPARE(prompter.problems(), QString());
    }
};

LUMORA_TEST_MAIN(TestSettlementTerminal)
#include "tst_settlementterminal.moc"
