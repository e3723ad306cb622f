/*
 * Checks how TerminalActions turns a till command into calls on the connected devices.
 * RecordingDevices reports a settable terminal type and writes each call, arguments included, to
 * the Journal that FakeWindowState also uses. That shared list is what shows a balance request
 * sitting between disabling and enabling the main window. A further test uses
 * UnavailableTillDevices, where the outcome is messages to the user instead of device calls.
 */
#include "frame/actionhandlers/TerminalActions.h"
#include "frame/actionhandlers/TillDevices.h"
#include "frame/actions/FakeMainWindow.h"
#include "RecordingNeighbours.h"
#include "support/main/TestMain.h"
#include "support/ScriptedPrompter.h"

#include <QStringList>
#include <QTest>

namespace {

class RecordingDevices final : public ITillDevices
{
public:
    explicit RecordingDevices(Journal& journal)
        : journal_(journal)
    {}

    void OpenDrawer() override { journal_ << "OpenDrawer"; }
    void ExecuteBankterminalFunksjoner() override { journal_ << "BankterminalFunksjoner"; }
    // Returns whatever the test put in the public field, so the family can be changed after
    // construction.
    TBankTerminalType BankTerminalType() const override { return type; }
    void SendPoint(int command, int value1, int value2, int value3) override
    {
        journal_
            << QStringLiteral("SendPoint(%1, %2, %3, %4)").arg(command).arg(value1).arg(value2).arg(value3);
    }
    void SendSteriaPAYAdmin(int code) override
    {
        journal_ << QStringLiteral("SendSteriaPAYAdmin(%1)").arg(code);
    }
    void SendPayPointAdmin(int code) override
    {
        journal_ << QStringLiteral("SendPayPointAdmin(%1)").arg(code);
    }
    // The three BAXI variants share record and differ only in the name they log, which lets the
    // test see which variant was picked. The int parameter hides the field of the same name here.
    void SendBaxi(int type, Money amount) override { record("SendBaxi", type, amount); }
    void SendBaxiDotNet(int type, Money amount) override { record("SendBaxiDotNet", type, amount); }
    void SendBaxiDotNet_1_13(int type, Money amount) override { record("SendBaxiDotNet_1_13", type, amount); }
    void VerifoneBalance() override { journal_ << "VerifoneBalance"; }

    TBankTerminalType type = bttNone;

private:
    void record(const QString& call, int type, Money amount)
    {
        // Chained arg calls fill the lowest numbered marker still left, so call must not contain a
        // marker such as %2 itself. The amount is logged in micros as a whole number, so a zero
        // amount reads "SendBaxi(9, 0)".
        journal_ << QStringLiteral("%1(%2, %3)").arg(call).arg(type).arg(amount.micros());
    }

    Journal& journal_;
};

} // namespace

class TestTerminalActions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void balanceByFamily_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("call");
        // The family is stored as an int and cast back in the test, so the column needs no
        // metatype of its own. An empty call means that this family must get no device call at
        // all.
        QTest::newRow("Point") << int(bttPoint) << "SendPoint(5, 100, 0, 100)";
        QTest::newRow("SteriaPAY") << int(bttSteriaPAY) << "SendSteriaPAYAdmin(12597)";
        QTest::newRow("PayPoint") << int(bttPayPoint) << "SendPayPointAdmin(12597)";
        QTest::newRow("BAXI") << int(bttBaxi) << "SendBaxi(9, 0)";
        QTest::newRow("BAXI .NET") << int(bttBaxiDotNet) << "SendBaxiDotNet(9, 0)";
        QTest::newRow("BAXI .NET 1.13") << int(bttBaxiDotNet_1_13) << "SendBaxiDotNet_1_13(9, 0)";
        QTest::newRow("Verifone") << int(bttVerifone) << "VerifoneBalance";
        QTest::newRow("BBS BoPos") << int(bttBopos) << QString();
        QTest::newRow("Babs") << int(bttBabsPaylink) << QString();
        QTest::newRow("none") << int(bttNone) << QString();
    }
    void balanceByFamily()
    {
        QFETCH(int, type);
        QFETCH(QString, call);
        Journal journal;
        FakeMainWindow window;
        FakeWindowState windowState(journal);
        RecordingDevices devices(journal);
        devices.type = TBankTerminalType(type);
        TerminalActions(window, windowState, devices).actiBalanceExecute();
        // The window is disabled before the request and enabled after it, also for families
        // without a balance call. For bttBaxi the full journal is "main disabled", "SendBaxi(9,
        // 0)", "main enabled"; for bttNone just the two outer entries.
        QStringList expected{"main disabled"};
        if (!call.isEmpty())
            expected << call;
        expected << "main enabled";
        QCOMPARE(journal, expected);
    }

    void standInTellsTheUser()
    {
        Journal journal;
        FakeMainWindow window;
        FakeWindowState windowState(journal);
        ScriptedPrompter prompter;
        // The message is expected twice, once for the drawer and once for the balance request.
        prompter.expectMessage("Denne funksjonen er ikke tilgjengelig")
            .expectMessage("Denne funksjonen er ikke tilgjengelig");
        UnavailableTillDevices devices(prompter, bttPoint);
        TerminalActions actions(window, windowState, devices);
        actions.actiOpenDrawerExecute();
        actions.actiBalanceExecute();
        QCOMPARE(prompter.problems(), QString());
        // Two actions ran but there is one disable and enable pair, because opening the drawer
        // doesn't touch the window state. The devices have no journal here, so they add nothing.
        QCOMPARE(journal, (QStringList{"main disabled", "main enabled"}));
    }

    void drawerAndTerminalFunctions()
    {
        Journal journal;
        FakeMainWindow window;
        FakeWindowState windowState(journal);
        RecordingDevices devices(journal);
        TerminalActions actions(window, windowState, devices);
        actions.actiOpenDrawerExecute();
        // Opening the drawer leaves the function groups as they are, while the terminal functions
        // hide them. The counter is read after each action to tell the two apart.
        QCOMPARE(window.groupsHidden, 0);
        actions.actiBankTerminalFunksjonerExecute();
        QCOMPARE(window.groupsHidden, 1);
        QCOMPARE(journal, (QStringList{"OpenDrawer", "BankterminalFunksjoner"}));
    }
};

LUMORA_GUILESS_TEST_MAIN(TestTerminalActions)
#include "tst_terminalactions.moc"
