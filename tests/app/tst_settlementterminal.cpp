#include "app/SettlementTerminal.h"
#include "devices/terminals/BaxiBankTerminal.h"
#include "support/main/TestMain.h"
#include "support/ScriptedPrompter.h"
#include "TerminalSimulator.h"

#include <memory>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

namespace {

TerminalSimulator::Reaction adminAnswer(const QString& text)
{
    return {
        1,
        {TerminalSimulator::prop(QStringLiteral("PrintText"), text),
         TerminalSimulator::event(QStringLiteral("PrinterText")),
         TerminalSimulator::prop(QStringLiteral("SessionNumber"), QStringLiteral("8")),
         TerminalSimulator::event(QStringLiteral("LocalMode"), {QStringLiteral("1"), QStringLiteral("0")})}};
}

} // namespace

// The end of day on the BAXI driver: which commands go out and which texts the settlement gets.
class TestSettlementTerminal : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aTillWithoutADriverHasNoTerminal() { QVERIFY(!DriverSettlementTerminal::over(nullptr, {})); }

    void baxiEndOfDay_data()
    {
        QTest::addColumn<bool>("sendReconciliation");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QString>("finalText");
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
        sim.on(QStringLiteral("Open"),
               {1,
                {TerminalSimulator::prop(QStringLiteral("Active"), QStringLiteral("1")),
                 TerminalSimulator::event(QStringLiteral("LocalMode"),
                                          {QStringLiteral("1"), QStringLiteral("0")})}});
        sim.on(QStringLiteral("Administration"), adminAnswer(QStringLiteral("X-RAPPORT\n")));
        ScriptedPrompter prompter;
        DeviceServices services;
        services.prompter = &prompter;
        TBaxiBankTerminal driver(services,
                                 std::make_unique<TerminalControl>(QStringLiteral("127.0.0.1"), sim.port()));
        driver.setResultPause(0);
        driver.setDisplayListFolder(folder.path());
        driver.OpenTerminal();
        QTRY_VERIFY(driver.Initiated());

        int waits = 0;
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
        for (const QStringList& call : sim.callsOf(QStringLiteral("Administration")))
            sent.append(call.value(1));
        QCOMPARE(sent, codes);
        QCOMPARE(waits, int(codes.size()));
        QCOMPARE(terminal->FirstText(), QStringLiteral("X-RAPPORT\n"));
        QCOMPARE(terminal->FinalText(), finalText);
        QVERIFY(driver.strPrintText().isEmpty());
        QCOMPARE(sessions.size(), codes.size());
        QCOMPARE(sessions.value(0), QStringLiteral("7"));
        terminal->OnSessionNumberAssigned({});
        QVERIFY(!driver.OnSessionNumberAssigned);
    }
};

LUMORA_TEST_MAIN(TestSettlementTerminal)
#include "tst_settlementterminal.moc"
