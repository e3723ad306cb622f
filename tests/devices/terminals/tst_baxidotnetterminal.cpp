/*
 * Runs the BAXI .NET driver against a simulated terminal on a local port. DotNetRig scripts what
 * the simulator sends back for each library call, and the driver under test turns those events
 * into a return value, an outcome, card data, receipt text and prompts. SendBaxiDotNet blocks
 * until a result arrives, so replies, prompts and window clicks must be arranged before it is
 * called. The same result number means different things by call: 0 approves an amount, 1 reports
 * readiness or a finished administration, and 2 is a refusal.
 */
#include "devices/terminals/BankterminalTransaction.h"
#include "devices/terminals/BaxiDotNetBankTerminal.h"
#include "frame/log/Logger.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"
#include "support/ScriptedPrompter.h"
#include "TerminalSimulator.h"
#include "WindowShown.h"

#include <QPushButton>
#include <QTest>

using Sim = TerminalSimulator;

namespace {
// The library's local-mode argument, its properties from 0 in order.
Sim::Step localMode(int result, const QString& session = QString(), int verification = 0)
{
    // The driver reads these by position: result at 1, issuer at 3, card number at 4, time stamp
    // at 5, verification at 6, session number at 7 and authorisation at 8. The empty strings at 0
    // and 2 hold their places; leaving one out would shift the values after it.
    return Sim::event(QStringLiteral("OnLocalMode"),
                      {QString(), QString::number(result), QString(), QStringLiteral("3"),
                       QStringLiteral("4925000012345678"), QStringLiteral("20250314101500"),
                       QString::number(verification), session, QStringLiteral("AUTH123")});
}

// Keeps the template of each log entry, not its filled-in form, so a test can find only text that
// is part of the template itself.
class LineSink final : public ILogSink
{
public:
    void Write(const ILogEntryPtr& entry) override { lines.append(entry->FormatTemplate()); }
    void SyncAndClose() override {}
    QStringList lines;
};

struct DotNetRig
{
    // Opening takes two steps: the IsOpen property changes, then a local-mode event with result 1
    // reports the terminal ready. The driver needs both before it accepts an operation.
    static Sim::Reaction opensReady()
    {
        return {1, {Sim::prop(QStringLiteral("IsOpen"), QStringLiteral("1")), localMode(1)}};
    }

    explicit DotNetRig(bool version113 = false)
    {
        // The reply to Open is in place before the driver exists, so a test may open explicitly or
        // let the first operation do it. A later on() for the same method replaces this reply, as
        // notReadyBeforeTheReadyReport does.
        sim.on(QStringLiteral("Open"), opensReady());
        DeviceServices services;
        services.prompter = &prompter;
        // Waiting through qWait keeps the event loop running, so socket data and window events are
        // still handled while the driver pauses.
        services.pumpEvents = [](int ms) { QTest::qWait(ms); };
        auto line = std::make_unique<TerminalControl>(QStringLiteral("127.0.0.1"), sim.port());
        // The 1.13 driver derives from the plain one, so both fit the same pointer. Ownership of
        // the control moves into the driver in either branch.
        if (version113)
            driver = std::make_unique<TBaxiDotNetBankTerminal_1_13>(services, std::move(line));
        else
            driver = std::make_unique<TBaxiDotNetBankTerminal>(services, std::move(line));
        driver->setResultPause(0);
    }
    // Returns false if the ready report has not been handled within HangGuardMs, so that a test
    // fails instead of hanging.
    bool open()
    {
        driver->OpenTerminal();
        return QTest::qWaitFor([this] { return driver->Initiated(); }, HangGuardMs);
    }
    // Puts a display text and a receipt in front of the given result. The result has to come last
    // because it ends the operation; the display text is what a refusal message quotes, and the
    // receipt is what strPrintText returns.
    void answer(const QString& method, QList<Sim::Step> result)
    {
        QList<Sim::Step> steps{
            Sim::event(QStringLiteral("OnDisplayText"), {QStringLiteral("AVVIST")}),
            Sim::event(QStringLiteral("OnPrintText"), {QStringLiteral("NETS KVITTERING\n")})};
        sim.on(method, {1, steps + result});
    }

    // Members are destroyed in reverse order, so the driver goes first, while the prompter it
    // points to and the simulator it is connected to still exist. Keep the driver last.
    Sim sim;
    ScriptedPrompter prompter;
    std::unique_ptr<TBaxiDotNetBankTerminal> driver;
};
} // namespace

// Each test builds its own rig, so scripted replies and recorded calls do not carry over from one
// test or data row to the next.
class TestBaxiDotNetTerminal : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void bothVersionsOpenTheirLibrary_data();
    void bothVersionsOpenTheirLibrary();
    void notReadyBeforeTheReadyReport();
    void aClosedLibraryIsOpenedByTheNextOperation();
    void financialOperations_data();
    void financialOperations();
    void administrations_data();
    void administrations();
    void balanceIsReadOnTheTerminal();
    void codesWithoutAnOperation_data();
    void codesWithoutAnOperation();
    void approvalKeepsMaskedCardDataAndAuthorisation();
    void signatureReminder_data();
    void signatureReminder();
    void aRefusalIsShownNotRaised();
    void backupProcedureIsItsOwnOutcome();
    void sessionNumberOfAnAdministration_data();
    void sessionNumberOfAnAdministration();
    void errorTexts_data();
    void errorTexts();
    void keyedCardCarriesTheTypedExpiry();
    void cancelSendsTheCancelAdministration();
    void unattendedRefusalGoesToTheLog();
};

void TestBaxiDotNetTerminal::bothVersionsOpenTheirLibrary_data()
{
    QTest::addColumn<bool>("version113");
    QTest::addColumn<QString>("library");
    QTest::addColumn<int>("family");
    QTest::newRow("BAXI .NET") << false << QStringLiteral("baxi_dotnet") << int(bttBaxiDotNet);
    QTest::newRow("BAXI .NET 1.13") << true << QStringLiteral("baxi_dotnet_1_13") << int(bttBaxiDotNet_1_13);
}

void TestBaxiDotNetTerminal::bothVersionsOpenTheirLibrary()
{
    QFETCH(bool, version113);
    QFETCH(QString, library);
    QFETCH(int, family);
    DotNetRig rig(version113);
    QVERIFY(rig.sim.calls().isEmpty()); // made without contacting the terminal
    QVERIFY(rig.open());
    // The extra parentheses keep the commas inside the braces from being read as macro arguments.
    // The recorded call starts with the method name, followed by its arguments.
    QCOMPARE(rig.sim.callsOf(QStringLiteral("Open")),
             (QList<QStringList>{{QStringLiteral("Open"), library}}));
    QCOMPARE(int(rig.driver->BankterminalTransaction().BankTerminalType()), family);
    QCOMPARE(rig.prompter.problems(), QString());
}

void TestBaxiDotNetTerminal::notReadyBeforeTheReadyReport()
{
    DotNetRig rig;
    // Replaces the rig's reply with one that opens the library but never reports the terminal
    // ready.
    rig.sim.on(QStringLiteral("Open"), {1, {Sim::prop(QStringLiteral("IsOpen"), QStringLiteral("1"))}});
    QCOMPARE(rig.driver->OpenTerminal(), 1);
    // Waits until IsOpen has arrived, so that the refusal below is due to the missing ready report
    // and not to a closed library. The 1 returned by OpenTerminal does not mean ready either.
    QVERIFY(QTest::qWaitFor([&rig] { return rig.driver->BaxiCtrl().IsOpen(); }, HangGuardMs));
    QVERIFY_THROWS_EXCEPTION(Exception, rig.driver->SendBaxiDotNet(1, 100, 0, QString()));
    QVERIFY(rig.sim.callsOf(QStringLiteral("TransferAmount")).isEmpty());
}

void TestBaxiDotNetTerminal::aClosedLibraryIsOpenedByTheNextOperation()
{
    DotNetRig rig;
    // The rig is deliberately not opened here: SendBaxiDotNet must open the library, wait for the
    // ready report and then send the amount, all in one call.
    rig.answer(QStringLiteral("TransferAmount"), {localMode(0)});
    QVERIFY(rig.driver->SendBaxiDotNet(1, 12550, 0, QString()));
    QCOMPARE(rig.sim.callsOf(QStringLiteral("Open")).size(), 1);
    QCOMPARE(rig.prompter.problems(), QString());
}

void TestBaxiDotNetTerminal::financialOperations_data()
{
    QTest::addColumn<int>("transIndex");
    QTest::addColumn<int>("amount");
    QTest::addColumn<int>("cash");
    QTest::addColumn<QStringList>("types");   // Type1..3
    QTest::addColumn<QStringList>("amounts"); // Amount1..3
    QTest::addColumn<bool>("keyable");
    // Amounts are whole hundredths, so 125.50 is passed as 12550. Unused slots are sent as type 48
    // with amount 0.
    QTest::newRow("purchase 125.50") << 1 << 12550 << 0 << QStringList{"48", "48", "48"}
                                     << QStringList{"12550", "0", "0"} << true;
    // The second amount is the total less the cash: 50000 - 10000 = 40000. The first slot still
    // carries the whole 50000.
    QTest::newRow("cash-out 500 with 100 cash")
        << 2 << 50000 << 10000 << QStringList{"51", "48", "48"} << QStringList{"50000", "40000", "0"} << true;
    QTest::newRow("return") << 3 << 2000 << 0 << QStringList{"49", "48", "48"}
                            << QStringList{"2000", "0", "0"} << true;
    QTest::newRow("reversal") << 4 << 2000 << 0 << QStringList{"50", "48", "48"}
                              << QStringList{"2000", "0", "0"} << false;
    QTest::newRow("withdrawal") << 5 << 2000 << 0 << QStringList{"57", "48", "48"}
                                << QStringList{"2000", "0", "0"} << false;
    QTest::newRow("deposit") << 10 << 30000 << 0 << QStringList{"56", "48", "48"}
                             << QStringList{"30000", "0", "0"} << true;
}

void TestBaxiDotNetTerminal::financialOperations()
{
    QFETCH(int, transIndex);
    QFETCH(int, amount);
    QFETCH(int, cash);
    QFETCH(QStringList, types);
    QFETCH(QStringList, amounts);
    QFETCH(bool, keyable);
    DotNetRig rig;
    QVERIFY(rig.open());
    bool keyableWhileWaiting = false;
    // Reads the flag while the transaction window is open, since SendBaxiDotNet returns only after
    // the operation has ended.
    whenShown(rig.driver->BankterminalTransaction(),
              [&] { keyableWhileWaiting = rig.driver->BankterminalTransaction().EnableManualCardData(); });
    // The result comes while the window shows, so the button's state is seen there.
    Sim::Step approval = localMode(0);
    approval.delayMs = 400;
    rig.sim.on(
        QStringLiteral("TransferAmount"),
        {1, {Sim::event(QStringLiteral("OnPrintText"), {QStringLiteral("NETS KVITTERING\n")}), approval}});
    // The text argument must not reach the library: the last four arguments of the expected call
    // are empty.
    QVERIFY(rig.driver->SendBaxiDotNet(transIndex, amount, cash, QStringLiteral("ignored")));
    const QStringList expected{QStringLiteral("TransferAmount"),
                               QStringLiteral("0000"),
                               types[0],
                               amounts[0],
                               types[1],
                               amounts[1],
                               types[2],
                               amounts[2],
                               QString(),
                               QString(),
                               QString(),
                               QString()};
    QCOMPARE(rig.sim.callsOf(QStringLiteral("TransferAmount")), QList<QStringList>{expected});
    QCOMPARE(keyableWhileWaiting, keyable);
    QCOMPARE(rig.driver->strPrintText(), QStringLiteral("NETS KVITTERING\n"));
    QCOMPARE(rig.prompter.problems(), QString());
}

void TestBaxiDotNetTerminal::administrations_data()
{
    // Each operation code maps to one administration code, and the amount is not sent. Unlike a
    // purchase, these calls succeed with result 1.
    QTest::addColumn<int>("transIndex");
    QTest::addColumn<QString>("code");
    QTest::newRow("reconciliation") << 6 << QStringLiteral("12592");
    QTest::newRow("7") << 7 << QStringLiteral("12597");
    QTest::newRow("end of day") << 11 << QStringLiteral("12599");
    QTest::newRow("X report") << 12 << QStringLiteral("12598");
}

void TestBaxiDotNetTerminal::administrations()
{
    QFETCH(int, transIndex);
    QFETCH(QString, code);
    DotNetRig rig;
    QVERIFY(rig.open());
    rig.answer(QStringLiteral("Administration"), {localMode(1, QStringLiteral("8"))});
    QVERIFY(rig.driver->SendBaxiDotNet(transIndex, 0, 0, QString()));
    QCOMPARE(rig.sim.callsOf(QStringLiteral("Administration")),
             (QList<QStringList>{{QStringLiteral("Administration"), QStringLiteral("0000"), code}}));
    QCOMPARE(rig.driver->strPrintText(), QStringLiteral("NETS KVITTERING\n"));
    QCOMPARE(rig.prompter.problems(), QString());
}

void TestBaxiDotNetTerminal::balanceIsReadOnTheTerminal()
{
    DotNetRig rig;
    QVERIFY(rig.open());
    // The terminal reports success, yet the operation returns false: the balance is shown on the
    // terminal and the clerk only gets a message to pass on. Code 9 sends the same administration
    // code, 12597, as code 7.
    rig.answer(QStringLiteral("Administration"), {localMode(1)});
    rig.prompter.expectMessage(QStringLiteral("Be kunden om å lese saldo på terminalen."));
    QVERIFY(!rig.driver->SendBaxiDotNet(9, 0, 0, QString()));
    QCOMPARE(rig.sim.callsOf(QStringLiteral("Administration")),
             (QList<QStringList>{
                 {QStringLiteral("Administration"), QStringLiteral("0000"), QStringLiteral("12597")}}));
    QCOMPARE(rig.prompter.problems(), QString());
}

void TestBaxiDotNetTerminal::codesWithoutAnOperation_data()
{
    QTest::addColumn<int>("transIndex");
    QTest::addColumn<QString>("refusal");
    // Code 8 is a known function with its own refusal text, while 13 and 0 fall outside the
    // handled codes and share a general one.
    QTest::newRow("8") << 8 << QStringLiteral("Function 8 is not implemented in BAXI.NET");
    QTest::newRow("13") << 13 << QStringLiteral("Connection rejected");
    QTest::newRow("0") << 0 << QStringLiteral("Connection rejected");
}

void TestBaxiDotNetTerminal::codesWithoutAnOperation()
{
    QFETCH(int, transIndex);
    QFETCH(QString, refusal);
    DotNetRig rig;
    QVERIFY(rig.open());
    // Stays empty if nothing is thrown, and the comparison below then fails.
    QString raised;
    try {
        rig.driver->SendBaxiDotNet(transIndex, 100, 0, QString());
    } catch (const Exception& e) {
        raised = e.message();
    }
    QCOMPARE(raised, refusal);
    QCOMPARE(rig.sim.calls().size(), 1); // only the opening
}

void TestBaxiDotNetTerminal::approvalKeepsMaskedCardDataAndAuthorisation()
{
    DotNetRig rig;
    QVERIFY(rig.open());
    rig.answer(QStringLiteral("TransferAmount"), {localMode(0)});
    QVERIFY(rig.driver->SendBaxiDotNet(1, 12550, 0, QString()));
    QCOMPARE(rig.driver->LastOutcome(), TerminalOutcome::Approved);
    QCOMPARE(rig.driver->IssuerID(), 3);
    // Six leading and four trailing digits are kept and the rest masked: 4925000012345678 becomes
    // 492500******5678. The full number must not be available from the driver.
    QCOMPARE(rig.driver->AccountNumber(), QStringLiteral("492500******5678"));
    QCOMPARE(rig.driver->TimeStamp(), QStringLiteral("20250314101500"));
    QCOMPARE(rig.driver->Auth(), QStringLiteral("AUTH123"));
    QCOMPARE(rig.driver->TranId(), QString());
    QVERIFY(!rig.driver->CustomerSignatureRequired());
}

void TestBaxiDotNetTerminal::signatureReminder_data()
{
    QTest::addColumn<bool>("display");
    QTest::newRow("shown") << true;
    QTest::newRow("kept for the payment row") << false;
}

void TestBaxiDotNetTerminal::signatureReminder()
{
    QFETCH(bool, display);
    DotNetRig rig;
    QVERIFY(rig.open());
    rig.driver->SetDisplayCustomerSignatureMessage(display);
    // Verification value 1 marks an approval that needs the customer's signature; the default 0
    // does not.
    rig.answer(QStringLiteral("TransferAmount"), {localMode(0, QString(), 1)});
    // With the display switched off no message is scripted, but CustomerSignatureRequired must
    // still be set so that the caller can act on it.
    if (display)
        rig.prompter.expectMessage(QStringLiteral("Husk signatur fra kunde. Legg kvitteringsdel i kassen."));
    QVERIFY(rig.driver->SendBaxiDotNet(1, 12550, 0, QString()));
    QVERIFY(rig.driver->CustomerSignatureRequired());
    QCOMPARE(rig.prompter.problems(), QString());
    // The next operation starts without it.
    rig.answer(QStringLiteral("TransferAmount"), {localMode(0)});
    QVERIFY(rig.driver->SendBaxiDotNet(1, 12550, 0, QString()));
    QVERIFY(!rig.driver->CustomerSignatureRequired());
}

void TestBaxiDotNetTerminal::aRefusalIsShownNotRaised()
{
    DotNetRig rig;
    QVERIFY(rig.open());
    // The display text AVVIST sent by answer() becomes the reason in the message. The refusal is
    // returned as false; an exception here would fail the test.
    rig.answer(QStringLiteral("TransferAmount"), {localMode(2)});
    rig.prompter.expectMessage(QStringLiteral("Transaksjon feilet: AVVIST"));
    QVERIFY(!rig.driver->SendBaxiDotNet(1, 12550, 0, QString()));
    QCOMPARE(rig.driver->LastOutcome(), TerminalOutcome::Declined);
    // The refused result carried issuer 3 as well, so the 0 shows that card data is not taken over
    // from a refusal.
    QCOMPARE(rig.driver->IssuerID(), 0);
    QCOMPARE(rig.prompter.problems(), QString());
}

void TestBaxiDotNetTerminal::backupProcedureIsItsOwnOutcome()
{
    DotNetRig rig;
    QVERIFY(rig.open());
    // Scripted directly because answer() would send a different display text. The text
    // RESERVELØSNING together with result 1 is what leads to the backup question.
    rig.sim.on(
        QStringLiteral("TransferAmount"),
        {1, {Sim::event(QStringLiteral("OnDisplayText"), {QStringLiteral("RESERVELØSNING")}), localMode(1)}});
    rig.prompter.expectQuestion(QStringLiteral("Ingen kontakt med Nets. Vil du bruke reserveløsning ?"),
                                true);
    // A yes to the question does not approve the payment: the call still returns false, and the
    // caller must look at LastOutcome to tell this from a plain refusal.
    QVERIFY(!rig.driver->SendBaxiDotNet(1, 12550, 0, QString()));
    QCOMPARE(rig.driver->LastOutcome(), TerminalOutcome::BackupProcedure);
    QVERIFY(rig.driver->UseBackupSolution());
    QCOMPARE(rig.prompter.problems(), QString());
}

void TestBaxiDotNetTerminal::sessionNumberOfAnAdministration_data()
{
    QTest::addColumn<QString>("session");
    QTest::addColumn<QString>("hook");
    // The hook hears the number less one, so 57 gives 56, and surrounding blanks are ignored, so "
    // 9 " gives 8. Empty or blank text gives 0 without the subtraction, while text that is not a
    // number ends at -1, as if it had been read as 0 first.
    QTest::newRow("57") << QStringLiteral("57") << QStringLiteral("56");
    QTest::newRow("empty") << QString() << QStringLiteral("0");
    QTest::newRow("blanks") << QStringLiteral("  ") << QStringLiteral("0");
    QTest::newRow("not a number") << QStringLiteral("A7") << QStringLiteral("-1");
    QTest::newRow("padded") << QStringLiteral(" 9 ") << QStringLiteral("8");
}

void TestBaxiDotNetTerminal::sessionNumberOfAnAdministration()
{
    QFETCH(QString, session);
    QFETCH(QString, hook);
    DotNetRig rig;
    QVERIFY(rig.open());
    QStringList heard;
    // Collects the calls in a list, so the comparison proves both the value and that the hook is
    // called exactly once.
    rig.driver->OnSessionNumberAssigned = [&heard](const QString& number) { heard.append(number); };
    rig.answer(QStringLiteral("Administration"), {localMode(1, session)});
    QVERIFY(rig.driver->SendBaxiDotNet(11, 0, 0, QString()));
    QCOMPARE(heard, QStringList{hook});
}

void TestBaxiDotNetTerminal::errorTexts_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    // The leading blank is part of the known texts. An unknown code gets a general text without
    // it, with the number appended.
    QTest::newRow("2011") << 2011 << QStringLiteral(" Error when sending message");
    QTest::newRow("2113") << 2113 << QStringLiteral(" Socket error");
    QTest::newRow("7705") << 7705 << QStringLiteral(" Currency code missing");
    QTest::newRow("9999") << 9999 << QStringLiteral("Unknown error in Baxi. Errorcode: 9999");
}

void TestBaxiDotNetTerminal::errorTexts()
{
    QFETCH(int, code);
    QFETCH(QString, text);
    QCOMPARE(TBaxiDotNetBankTerminal::ErrorText(code), text);
    // Reported by the library during an operation: shown, and the operation goes on to its result.
    DotNetRig rig;
    QVERIFY(rig.open());
    rig.sim.on(QStringLiteral("TransferAmount"),
               {1, {Sim::event(QStringLiteral("OnError"), {QString::number(code)}), localMode(0)}});
    rig.prompter.expectMessage(text);
    QVERIFY(rig.driver->SendBaxiDotNet(1, 100, 0, QString()));
    QCOMPARE(rig.prompter.problems(), QString());
}

void TestBaxiDotNetTerminal::keyedCardCarriesTheTypedExpiry()
{
    DotNetRig rig;
    QVERIFY(rig.open());
    // Returns an entry only for the plain .NET family, so a driver that passed another family
    // would have no card number to send.
    rig.driver->setManualCardDataRequest([](TBankTerminalType family) -> std::optional<ManualCardEntry> {
        if (family != bttBaxiDotNet)
            return std::nullopt;
        return ManualCardEntry{QStringLiteral("4925000012345678"), QStringLiteral("1226"), QString()};
    });
    // The amount is accepted but no result follows, which keeps the operation waiting. The result
    // comes only as the reply to TransferCardData.
    rig.sim.on(QStringLiteral("TransferAmount"), {1, {}});
    rig.sim.on(QStringLiteral("TransferCardData"), {1, {localMode(0)}});
    whenShown(rig.driver->BankterminalTransaction(),
              [&rig] { rig.driver->BankterminalTransaction().btnManualCardData->click(); });
    QVERIFY(rig.driver->SendBaxiDotNet(1, 12550, 0, QString()));
    // The expiry is typed as 1226 and sent as 2612: its two halves change places after the equals
    // sign.
    QCOMPARE(rig.sim.callsOf(QStringLiteral("TransferCardData")),
             (QList<QStringList>{{QStringLiteral("TransferCardData"), QStringLiteral("64"),
                                  QStringLiteral("4925000012345678=2612")}}));
    QCOMPARE(rig.prompter.problems(), QString());
}

void TestBaxiDotNetTerminal::cancelSendsTheCancelAdministration()
{
    DotNetRig rig;
    QVERIFY(rig.open());
    // No result follows the amount, so only the cancel can end this operation. The click sends
    // administration 12594, and the refused result in its reply is taken as the result of the
    // waiting purchase.
    rig.sim.on(QStringLiteral("TransferAmount"), {1, {}});
    rig.sim.on(QStringLiteral("Administration"),
               {1, {Sim::event(QStringLiteral("OnDisplayText"), {QStringLiteral("AVBRUTT")}), localMode(2)}});
    whenShown(rig.driver->BankterminalTransaction(),
              [&rig] { rig.driver->BankterminalTransaction().CancelBtn->click(); });
    rig.prompter.expectMessage(QStringLiteral("Transaksjon feilet: AVBRUTT"));
    QVERIFY(!rig.driver->SendBaxiDotNet(1, 12550, 0, QString()));
    QCOMPARE(rig.sim.callsOf(QStringLiteral("Administration")),
             (QList<QStringList>{
                 {QStringLiteral("Administration"), QStringLiteral("0000"), QStringLiteral("12594")}}));
    QCOMPARE(rig.prompter.problems(), QString());
}

void TestBaxiDotNetTerminal::unattendedRefusalGoesToTheLog()
{
    auto sink = std::make_shared<LineSink>();
    Logger().AddSink(sink);
    DotNetRig rig;
    QVERIFY(rig.open());
    // From here on the driver must not use the prompter at all, which the empty seen() list checks
    // at the end.
    rig.driver->setUnattended([] { return true; });
    rig.sim.on(
        QStringLiteral("TransferAmount"),
        {1, {Sim::event(QStringLiteral("OnDisplayText"), {QStringLiteral("RESERVELØSNING")}), localMode(1)}});
    rig.sim.on(QStringLiteral("Administration"),
               {1, {Sim::event(QStringLiteral("OnDisplayText"), {QStringLiteral("AVVIST")}), localMode(2)}});
    // No clerk answers: the backup question takes "Nei", the refusals are logged.
    QVERIFY(!rig.driver->SendBaxiDotNet(1, 100, 0, QString()));
    // The backup question was answered with no, so the outcome is a plain decline and not
    // BackupProcedure.
    QCOMPARE(rig.driver->LastOutcome(), TerminalOutcome::Declined);
    QVERIFY(!rig.driver->SendBaxiDotNet(6, 0, 0, QString()));
    // Detached before the checks, because a failing check returns from the test at once. The
    // collected lines stay readable through the shared pointer held here.
    Logger().ClearSinks();
    QCOMPARE(rig.prompter.seen(), QStringList());
    const QString logged = sink->lines.join(QLatin1Char('|'));
    QVERIFY2(logged.contains(QStringLiteral("Ingen kontakt med Nets")) &&
                 logged.contains(QStringLiteral(" Nei")),
             qPrintable(logged));
    QVERIFY(logged.contains(QStringLiteral("Transaksjon feilet: RESERVEL")));
    QVERIFY(logged.contains(QStringLiteral("Transaksjon feilet: AVVIST")));
}

LUMORA_TEST_MAIN(TestBaxiDotNetTerminal)
#include "tst_baxidotnetterminal.moc"
