#include "devices/terminals/TerminalControl.h"
#include "support/main/TestMain.h"
#include "TerminalSimulator.h"

#include <QTest>

using Sim = TerminalSimulator;

namespace {
// The events the control hands on.
struct EventLog final : TerminalControlEvents
{
    QStringList names;
    void controlEvent(const QString& name, const QStringList&) override { names.append(name); }
};
} // namespace

// The line to a terminal's gateway: each answer belongs to its own call.
class TestTerminalControl : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The answer of a call given up comes during the next call: a gateway that echoes the call's number
    // has it dropped, and the next call takes its own answer.
    void anAnswerOfTheCallBeforeIsDropped()
    {
        Sim sim;
        sim.once(QStringLiteral("Purchase"), {0, {}, true});
        sim.on(QStringLiteral("Purchase"), {1, {}});
        TerminalControl control(QStringLiteral("127.0.0.1"), sim.port());
        EventLog events;
        control.setEventSink(&events);
        control.setCallTimeout(1000);

        QCOMPARE(control.answer(QStringLiteral("Purchase"), {QStringLiteral("12550")}), std::nullopt);
        QCOMPARE(control.answer(QStringLiteral("Purchase"), {QStringLiteral("12550")}),
                 std::optional<int>(1));
        // Opening the line again ended no operation.
        QTest::qWait(0);
        QCOMPARE(events.names, QStringList());
        QCOMPARE(sim.callsOf(QStringLiteral("Purchase")).size(), 2);
    }

    // A gateway that sends no numbers still works: its answers are taken as the call's.
    void aGatewayWithoutCallNumbersIsAnswered_data()
    {
        QTest::addColumn<bool>("echo");
        QTest::newRow("numbers echoed") << true;
        QTest::newRow("no numbers") << false;
    }
    void aGatewayWithoutCallNumbersIsAnswered()
    {
        QFETCH(bool, echo);
        Sim sim;
        sim.setEchoCallNumbers(echo);
        sim.on(QStringLiteral("Open"), {1, {}});
        sim.on(QStringLiteral("Purchase"), {7, {}});
        TerminalControl control(QStringLiteral("127.0.0.1"), sim.port());
        QCOMPARE(control.call(QStringLiteral("Open")), 1);
        QCOMPARE(control.answer(QStringLiteral("Purchase")), std::optional<int>(7));
    }

    // A line the terminal drops tells whoever waits for a result.
    void aLostLineIsAnEvent()
    {
        Sim sim;
        sim.on(QStringLiteral("Purchase"), {1, {Sim::charge(12550), Sim::drop()}});
        TerminalControl control(QStringLiteral("127.0.0.1"), sim.port());
        EventLog events;
        control.setEventSink(&events);
        QCOMPARE(control.call(QStringLiteral("Purchase")), 1);
        QTRY_COMPARE_WITH_TIMEOUT(events.names, QStringList{QStringLiteral("ConnectionLost")}, 120000);
        QCOMPARE(sim.charged(), 12550);
    }
};

LUMORA_TEST_MAIN(TestTerminalControl)
#include "tst_terminalcontrol.moc"
