/*
 * Runs a TBankTerminal against a simulated terminal and checks its results, prompts and calls. The
 * driver needs a THardware as parent, which the rig gets from DeviceRig, and it opens the control
 * itself within SendBopos, so tests script the simulator and the prompter and then call SendBopos
 * without opening first. A LocalMode event with result and issuer ends the operation. The return
 * value alone does not tell a decline from the backup procedure or an unknown result, so tests
 * also read LastOutcome().
 */
#include "DeviceRig.h"
#include "devices/Hardware.h"
#include "devices/terminals/BankterminalTransaction.h"
#include "devices/terminals/BoposBankTerminal.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"
#include "TerminalSimulator.h"
#include "WindowShown.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {
using BoposSim = TerminalSimulator;

// The driver is declared last and so destroyed first, while the hardware, prompter, devices and
// simulator it was built on still exist. Keep hardware above driver, since it is the driver's
// parent.
struct BoposRig
{
    BoposRig()
    {
        hardware = devices.hardware();
        // The services come from the device rig, but the prompter is exchanged before the driver
        // is built, so that its questions and messages reach the scripted one.
        DeviceServices services = devices.services();
        services.prompter = &prompter;
        driver = std::make_unique<TBankTerminal>(
            hardware.get(), services,
            std::make_unique<TerminalControl>(QStringLiteral("127.0.0.1"), sim.port()),
            QStringLiteral("LumoraPos"));
        driver->setResultPause(0);
        driver->setDisplayListFolder(devices.folder());
    }
    // Scripts a complete answer to one method: 0 approves a purchase, 1 offers the backup
    // procedure and 2 declines. LocalMode is sent last because it ends the wait, and the card data
    // has to be in by then.
    void answer(const QString& method, int result, const QString& display, int issuer = 3)
    {
        sim.on(method, {1,
                        {BoposSim::prop(QStringLiteral("DisplayText"), display),
                         BoposSim::event(QStringLiteral("DisplayText")),
                         BoposSim::prop(QStringLiteral("PrintText"), QStringLiteral("BBS KVITTERING\n")),
                         BoposSim::event(QStringLiteral("PrinterText")),
                         BoposSim::prop(QStringLiteral("CardData"), QStringLiteral("4925000012345678")),
                         BoposSim::event(QStringLiteral("LocalMode"),
                                         {QString::number(result), QString::number(issuer)})}});
    }

    BoposSim sim;
    DeviceRig devices;
    ScriptedPrompter prompter;
    std::unique_ptr<THardware> hardware;
    std::unique_ptr<TBankTerminal> driver;
};
} // namespace

class TestBoposTerminal : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void onlyTheDeviceManagerOwnsIt();
    void vendorInfoIsTheApplicationTitle();
    void cashOutSendsPurchaseAndTotal();
    void approvalOpensTheControlAndKeepsTheResult();
    void codesWithoutACallAreRejected_data();
    void codesWithoutACallAreRejected();
    void failureIsShownAfterTheWait();
    void aResultWithoutANumberIsUnknown_data();
    void aResultWithoutANumberIsUnknown();
    void backupProcedureReturnsFalse_data();
    void backupProcedureReturnsFalse();
    void balanceIsReadOnTheTerminal();
    void reconciliationAssignsTheSessionNumber_data();
    void reconciliationAssignsTheSessionNumber();
    void cancelWithAnOpenControlSendsTheCancelCode();
    void errorTexts_data();
    void errorTexts();
};

// A plain QObject as parent makes the constructor throw, so the driver never exists. QFAIL is
// reached when the constructor accepts the parent, and it ends the test there.
void TestBoposTerminal::onlyTheDeviceManagerOwnsIt()
{
    BoposSim sim;
    ScriptedPrompter prompter;
    DeviceServices services;
    services.prompter = &prompter;
    QObject stranger;
    try {
        TBankTerminal driver(&stranger, services,
                             std::make_unique<TerminalControl>(QStringLiteral("127.0.0.1"), sim.port()),
                             QStringLiteral("LumoraPos"));
        QFAIL("constructed");
    } catch (const Exception& e) {
        QCOMPARE(e.message(), QStringLiteral("Invalid parent, expected THardware"));
    }
}

void TestBoposTerminal::vendorInfoIsTheApplicationTitle()
{
    BoposRig rig;
    // The title is written without any SendBopos call. It travels over a connection, so the check
    // is retried; value(0) gives an empty list while nothing has arrived, which compares unequal
    // instead of reading out of range.
    QTRY_COMPARE_WITH_TIMEOUT(rig.sim.writes().value(0),
                              (QStringList{QStringLiteral("VendorInfo"), QStringLiteral("LumoraPos")}),
                              HangGuardMs);
}

void TestBoposTerminal::cashOutSendsPurchaseAndTotal()
{
    BoposRig rig;
    rig.answer(QStringLiteral("Cashback"), 0, QStringLiteral("GODKJENT"));
    QVERIFY(rig.driver->SendBopos(2, 50000, 10000, QString()));
    // The purchase goes first and the total second, the reverse of the Baxi driver: 50000 with
    // 10000 in cash is sent as 50000 - 10000 = 40000, then 50000. Swapping them would change the
    // amounts charged.
    QCOMPARE(rig.sim.callsOf(QStringLiteral("Cashback")).value(0),
             (QStringList{QStringLiteral("Cashback"), QStringLiteral("40000"), QStringLiteral("50000")}));
}

// No step before SendBopos opens the control, so the one Open call counted here comes from
// SendBopos itself. Issuer 7 differs from the default 3 in answer(), which shows that the value is
// read from the event.
void TestBoposTerminal::approvalOpensTheControlAndKeepsTheResult()
{
    BoposRig rig;
    rig.answer(QStringLiteral("Purchase"), 0, QStringLiteral("GODKJENT"), 7);
    QVERIFY(rig.driver->SendBopos(1, 12550, 0, QString()));
    QCOMPARE(rig.sim.callsOf(QStringLiteral("Open")).size(), 1);
    QCOMPARE(rig.driver->LastOutcome(), TerminalOutcome::Approved);
    QCOMPARE(rig.driver->IssuerID(), 7);
    QCOMPARE(rig.driver->AccountNumber(), QStringLiteral("492500******5678"));
    QCOMPARE(rig.driver->strPrintText(), QStringLiteral("BBS KVITTERING\n"));
    QCOMPARE(rig.driver->BankterminalTransaction().lblInfo->text(), QStringLiteral("Transaksjon OK."));
    QCOMPARE(rig.prompter.problems(), QString());
}

void TestBoposTerminal::codesWithoutACallAreRejected_data()
{
    QTest::addColumn<int>("transIndex");
    QTest::newRow("10") << 10;
    QTest::newRow("11") << 11;
    QTest::newRow("12") << 12;
}

// The refusal comes after the control has been opened: the rig does not call Open, so the single
// call counted at the end was made by SendBopos before it threw.
void TestBoposTerminal::codesWithoutACallAreRejected()
{
    QFETCH(int, transIndex);
    BoposRig rig;
    try {
        rig.driver->SendBopos(transIndex, 100, 0, QString());
        QFAIL("no refusal");
    } catch (const Exception& e) {
        QCOMPARE(e.message(), QStringLiteral("Connection rejected"));
    }
    QCOMPARE(rig.sim.calls().size(), 1); // Open only
}

// A decline is shown as a message and returned as false, without an exception. The Baxi driver
// clears the issuer in this case, while here it stays.
void TestBoposTerminal::failureIsShownAfterTheWait()
{
    BoposRig rig;
    rig.answer(QStringLiteral("Purchase"), 2, QStringLiteral("AVVIST"));
    rig.prompter.expectMessage(QStringLiteral("Transaksjon feilet: AVVIST"));
    QVERIFY(!rig.driver->SendBopos(1, 10000, 0, QString()));
    QCOMPARE(rig.driver->LastOutcome(), TerminalOutcome::Declined);
    QCOMPARE(rig.driver->IssuerID(), 3); // nothing is raised, so the result data is taken
    QCOMPARE(rig.prompter.problems(), QString());
}

void TestBoposTerminal::aResultWithoutANumberIsUnknown_data()
{
    QTest::addColumn<QStringList>("fields");
    QTest::newRow("no fields") << QStringList();
    QTest::newRow("an empty result") << QStringList{QString()};
    QTest::newRow("no numbers") << QStringList{QStringLiteral("x"), QStringLiteral("y")};
}

// Missing, empty or non-numeric fields must not be read as 0, which would approve the purchase.
// They give Unknown, and no message is scripted for that.
void TestBoposTerminal::aResultWithoutANumberIsUnknown()
{
    QFETCH(QStringList, fields);
    BoposRig rig;
    rig.sim.on(QStringLiteral("Purchase"),
               {1,
                {BoposSim::prop(QStringLiteral("DisplayText"), QStringLiteral("???")),
                 BoposSim::event(QStringLiteral("DisplayText")),
                 BoposSim::event(QStringLiteral("LocalMode"), fields)}});
    QVERIFY(!rig.driver->SendBopos(1, 10000, 0, QString()));
    QCOMPARE(rig.driver->LastOutcome(), TerminalOutcome::Unknown);
    QCOMPARE(rig.prompter.problems(), QString());
}

void TestBoposTerminal::backupProcedureReturnsFalse_data()
{
    QTest::addColumn<bool>("accepted");
    // The outcome is stored as int, and the test casts LastOutcome() the same way before
    // comparing.
    QTest::addColumn<int>("outcome");
    QTest::newRow("accepted") << true << int(TerminalOutcome::BackupProcedure);
    QTest::newRow("refused") << false << int(TerminalOutcome::Declined);
}

// SendBopos returns false whether the user accepts the backup procedure or not. A yes gives
// BackupProcedure and sets UseBackupSolution(); a no turns the same result 1 into a decline.
void TestBoposTerminal::backupProcedureReturnsFalse()
{
    QFETCH(bool, accepted);
    QFETCH(int, outcome);
    BoposRig rig;
    rig.answer(QStringLiteral("Purchase"), 1, QStringLiteral("RESERVELØSNING"));
    rig.prompter.expectQuestion(QStringLiteral("Ingen kontakt med BBS. Vil du bruke reserveløsning ?"),
                                accepted);
    // Only the refusal is followed by a failure message, which repeats the terminal's display
    // text. Expecting it in both rows would leave one prompt outstanding after a yes.
    if (!accepted)
        rig.prompter.expectMessage(QStringLiteral("Transaksjon feilet: RESERVELØSNING"));
    QVERIFY(!rig.driver->SendBopos(1, 10000, 0, QString()));
    QCOMPARE(int(rig.driver->LastOutcome()), outcome);
    QCOMPARE(rig.driver->UseBackupSolution(), accepted);
    QCOMPARE(rig.prompter.problems(), QString());
}

// For a balance, result 1 brings no backup question. The user is asked to have the customer read
// it on the terminal, and the call returns false even though Balance was sent.
void TestBoposTerminal::balanceIsReadOnTheTerminal()
{
    BoposRig rig;
    rig.answer(QStringLiteral("Balance"), 1, QStringLiteral("SALDO"));
    rig.prompter.expectMessage(QStringLiteral("Be kunden om å lese saldo på terminalen."));
    QVERIFY(!rig.driver->SendBopos(9, 0, 0, QString()));
    QCOMPARE(rig.sim.callsOf(QStringLiteral("Balance")).size(), 1);
    QCOMPARE(rig.prompter.problems(), QString());
}

void TestBoposTerminal::reconciliationAssignsTheSessionNumber_data()
{
    QTest::addColumn<QString>("session");
    QTest::addColumn<QString>("assigned");
    QTest::newRow("12") << QStringLiteral("12") << QStringLiteral("11");
    QTest::newRow("not a number") << QStringLiteral("A7") << QStringLiteral("-1");
}

// The hook gets the reported session number minus one, so 12 gives 11. Text that is not a number,
// such as A7, ends as -1 and is still passed on. Result 1 counts as success for this operation,
// unlike for a purchase.
void TestBoposTerminal::reconciliationAssignsTheSessionNumber()
{
    QFETCH(QString, session);
    QFETCH(QString, assigned);
    BoposRig rig;
    QStringList hooked;
    // Set before SendBopos, since the number is assigned during that call. Appending makes a
    // second call to the hook visible in the comparison.
    rig.driver->OnSessionNumberAssigned = [&](const QString& number) { hooked.append(number); };
    rig.sim.on(QStringLiteral("Administration"),
               {1,
                {BoposSim::prop(QStringLiteral("SessionNumber"), session),
                 BoposSim::event(QStringLiteral("LocalMode"), {QStringLiteral("1"), QStringLiteral("0")})}});
    QVERIFY(rig.driver->SendBopos(6, 0, 0, QString()));
    QCOMPARE(rig.sim.callsOf(QStringLiteral("Administration")).value(0).value(1), QStringLiteral("12592"));
    QCOMPARE(hooked, QStringList{assigned});
}

// The purchase sends no events of its own, so the wait lasts until the click. That sends
// Administration with 12594, and the result 2 in its reaction ends the purchase with the display
// text AVBRUTT.
void TestBoposTerminal::cancelWithAnOpenControlSendsTheCancelCode()
{
    BoposRig rig;
    rig.sim.on(QStringLiteral("Purchase"), {1, {}});
    rig.sim.on(QStringLiteral("Administration"),
               {1,
                {BoposSim::prop(QStringLiteral("DisplayText"), QStringLiteral("AVBRUTT"), 50),
                 BoposSim::event(QStringLiteral("DisplayText")),
                 BoposSim::event(QStringLiteral("LocalMode"), {QStringLiteral("2"), QStringLiteral("0")})}});
    rig.prompter.expectMessage(QStringLiteral("Transaksjon feilet: AVBRUTT"));
    TfrmBankterminalTransaction& window = rig.driver->BankterminalTransaction();
    // Starts as false so that the test also fails if the window is never shown and the lambda
    // never runs. Still being visible right after the click means the window waits for the
    // terminal's answer instead of closing on the cancel.
    bool stayedOpen = false;
    whenShown(window, [&window, &stayedOpen] {
        window.CancelBtn->click();
        stayedOpen = window.isVisible();
    });
    QVERIFY(!rig.driver->SendBopos(1, 100, 0, QString()));
    QVERIFY(stayedOpen);
    QCOMPARE(rig.sim.callsOf(QStringLiteral("Administration")).value(0).value(1), QStringLiteral("12594"));
    QCOMPARE(rig.prompter.problems(), QString());
}

void TestBoposTerminal::errorTexts_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::newRow("101") << 101 << QStringLiteral("Error in configuration file");
    QTest::newRow("201") << 201 << QStringLiteral("No contact with customer unit at start up.");
    // 202 has no text of its own and gets the general one with the code added.
    QTest::newRow("202") << 202 << QStringLiteral("Unknown error in BoPos. Errorcode: 202");
}

// ErrorText() is static, so the lookup is checked without a rig, a simulator or an open control.
void TestBoposTerminal::errorTexts()
{
    QFETCH(int, code);
    QFETCH(QString, text);
    QCOMPARE(TBankTerminal::ErrorText(code), text);
}

// As Q_OBJECT is used in a .cpp, the moc output is included below, where the class is already
// defined.
LUMORA_TEST_MAIN(TestBoposTerminal)
#include "tst_boposterminal.moc"
