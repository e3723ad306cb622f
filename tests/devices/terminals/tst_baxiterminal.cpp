#include "devices/terminals/BankterminalTransaction.h"
#include "devices/terminals/BaxiBankTerminal.h"
#include "frame/log/TextLog.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"
#include "support/ScriptedPrompter.h"
#include "TerminalSimulator.h"
#include "WindowShown.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using Sim = TerminalSimulator;

namespace {
// Member order matters: driver is declared last and so destroyed first, while the prompter it was
// given and the simulator it talks to still exist.
struct BaxiRig
{
    // The terminal opens and reports that it is ready.
    static Sim::Reaction opensReady()
    {
        // The leading 1 is what the Open call returns. Readiness comes separately, with the
        // LocalMode event, so an Open can succeed while the driver is still not ready.
        return {1,
                {Sim::prop(QStringLiteral("Active"), QStringLiteral("1")),
                 Sim::event(QStringLiteral("LocalMode"), {QStringLiteral("1"), QStringLiteral("0")})}};
    }

    BaxiRig()
    {
        // A test that needs another start calls on() again for Open, and the later script replaces
        // this one.
        sim.on(QStringLiteral("Open"), opensReady());
        DeviceServices services;
        services.prompter = &prompter;
        driver = std::make_unique<TBaxiBankTerminal>(
            services, std::make_unique<TerminalControl>(QStringLiteral("127.0.0.1"), sim.port()));
        driver->setResultPause(0);
        driver->setDisplayListFolder(folder.path());
    }
    bool open()
    {
        // The return value is not used, since 1 says no more than that Open was accepted. Waiting
        // for Initiated() runs the event loop, which lets the ready report in; if it stays out,
        // open() gives false after HangGuardMs.
        driver->OpenTerminal();
        return QTest::qWaitFor([this] { return driver->Initiated(); }, HangGuardMs);
    }
    // Scripts a complete answer to one method. For a purchase, result 0 approves, 1 offers the
    // backup procedure and 2 declines. The meaning depends on the method: an Administration that
    // ends with 1 has succeeded.
    void answer(const QString& method, int result, const QString& display, int issuer = 3, int delayMs = 0)
    {
        // The display and print texts are set before the events that announce them. LocalMode
        // comes last because it ends the wait, so the card data and timestamp have to be in by
        // then.
        sim.on(method, {1,
                        {Sim::prop(QStringLiteral("DisplayText"), display, delayMs),
                         Sim::event(QStringLiteral("DisplayText")),
                         Sim::prop(QStringLiteral("PrintText"), QStringLiteral("NETS KVITTERING\n")),
                         Sim::event(QStringLiteral("PrinterText")),
                         Sim::prop(QStringLiteral("CardData"), QStringLiteral("4925000012345678")),
                         Sim::prop(QStringLiteral("Timestamp"), QStringLiteral("20250314101500")),
                         Sim::event(QStringLiteral("LocalMode"),
                                    {QString::number(result), QString::number(issuer)})}});
    }

    QTemporaryDir folder;
    Sim sim;
    ScriptedPrompter prompter;
    std::unique_ptr<TBaxiBankTerminal> driver;
};
} // namespace

// Qt Test runs each private slot as a test and pairs it with the slot of the same name plus _data,
// running it once per row. Rename both together, or QFETCH finds no data. Every test builds its
// own rig, so they do not depend on their order.
class TestBaxiTerminal : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void notReadyBeforeTheReadyReport();
    void aTerminalOffAtStartIsOpenedByTheNextOperation_data();
    void aTerminalOffAtStartIsOpenedByTheNextOperation();
    void approvedPurchaseKeepsMaskedCardData();
    void cashOutSendsTotalAndPurchase();
    void declineIsReportedAfterTheWait();
    void backupProcedureIsItsOwnOutcome();
    void unknownCodesAreRejectedWithoutACall_data();
    void unknownCodesAreRejectedWithoutACall();
    void errorTexts_data();
    void errorTexts();
    void balanceIsReadOnTheTerminal();
    void sessionNumberOfAnAdministration_data();
    void sessionNumberOfAnAdministration();
    void lateResultAfterACancel();
    void aResultWithoutANumberIsUnknown_data();
    void aResultWithoutANumberIsUnknown();
    void anApprovalAfterTheWaitIsShownAndLeavesTheResult();
    void lostTerminalEndsTheWait_data();
    void lostTerminalEndsTheWait();
    void displayListIsWrittenMasked();
};

// OpenTerminal is called directly instead of through rig.open(), so nothing waits for the ready
// report. SendBaxi then has to throw although Open returned 1, and no Purchase may reach the
// terminal.
void TestBaxiTerminal::notReadyBeforeTheReadyReport()
{
    BaxiRig rig;
    QCOMPARE(rig.driver->OpenTerminal(), 1);
    QVERIFY_THROWS_EXCEPTION(Exception, rig.driver->SendBaxi(1, 100, 0, QString()));
    QVERIFY(rig.sim.callsOf(QStringLiteral("Purchase")).isEmpty());
}

void TestBaxiTerminal::aTerminalOffAtStartIsOpenedByTheNextOperation_data()
{
    QTest::addColumn<bool>("opensNow");
    QTest::newRow("on again") << true;
    QTest::newRow("still off") << false;
}

// An Open that returns 0 is not final: SendBaxi tries again, which makes two Open calls in both
// rows. If the second also gives 0, it throws before a Purchase goes out.
void TestBaxiTerminal::aTerminalOffAtStartIsOpenedByTheNextOperation()
{
    QFETCH(bool, opensNow);
    BaxiRig rig;
    rig.sim.on(QStringLiteral("Open"), {0, {}});
    QCOMPARE(rig.driver->OpenTerminal(), 0);
    if (opensNow)
        rig.sim.on(QStringLiteral("Open"), BaxiRig::opensReady());
    rig.answer(QStringLiteral("Purchase"), 0, QStringLiteral("GODKJENT"));

    QString refusal;
    bool approved = false;
    // The exception ends up in a string so that both rows can share the checks below; an empty
    // refusal means nothing was thrown.
    try {
        approved = rig.driver->SendBaxi(1, 12550, 0, QString());
    } catch (const Exception& error) {
        refusal = error.message();
    }
    QCOMPARE(rig.sim.callsOf(QStringLiteral("Open")).size(), 2);
    QCOMPARE(approved, opensNow);
    QCOMPARE(refusal, opensNow ? QString() : QStringLiteral("Connection rejected"));
    QCOMPARE(rig.sim.callsOf(QStringLiteral("Purchase")).size(), opensNow ? 1 : 0);
    QCOMPARE(rig.prompter.problems(), QString());
}

void TestBaxiTerminal::approvedPurchaseKeepsMaskedCardData()
{
    BaxiRig rig;
    QVERIFY(rig.open());
    rig.answer(QStringLiteral("Purchase"), 0, QStringLiteral("GODKJENT"));
    QVERIFY(rig.driver->SendBaxi(1, 12550, 0, QString()));
    QCOMPARE(rig.sim.callsOf(QStringLiteral("Purchase")),
             (QList<QStringList>{{QStringLiteral("Purchase"), QStringLiteral("12550")}}));
    QCOMPARE(rig.driver->LastOutcome(), TerminalOutcome::Approved);
    QCOMPARE(rig.driver->IssuerID(), 3);
    // Masking keeps the first six and last four digits: 4925000012345678 becomes 492500, six
    // asterisks and 5678.
    QCOMPARE(rig.driver->AccountNumber(), QStringLiteral("492500******5678"));
    QCOMPARE(rig.driver->TimeStamp(), QStringLiteral("20250314101500"));
    QCOMPARE(rig.driver->strPrintText(), QStringLiteral("NETS KVITTERING\n"));
    QCOMPARE(rig.prompter.problems(), QString());
}

void TestBaxiTerminal::cashOutSendsTotalAndPurchase()
{
    BaxiRig rig;
    QVERIFY(rig.open());
    rig.answer(QStringLiteral("Cashback"), 0, QStringLiteral("GODKJENT"));
    QVERIFY(rig.driver->SendBaxi(2, 50000, 10000, QString()));
    // The third argument of SendBaxi is the cash part of the total. Cashback gets the total first
    // and the purchase second: 50000 with 10000 in cash leaves 50000 - 10000 = 40000.
    QCOMPARE(rig.sim.callsOf(QStringLiteral("Cashback")).value(0),
             (QStringList{QStringLiteral("Cashback"), QStringLiteral("50000"), QStringLiteral("40000")}));
}

// The simulator sends issuer 3 and a card number with the decline as well, so the zero and the
// empty string below show that the driver drops them.
void TestBaxiTerminal::declineIsReportedAfterTheWait()
{
    BaxiRig rig;
    QVERIFY(rig.open());
    rig.answer(QStringLiteral("Purchase"), 2, QStringLiteral("AVVIST"));
    rig.prompter.expectMessage(QStringLiteral("Transaction rejected: AVVIST"));
    QVERIFY(!rig.driver->SendBaxi(1, 10000, 0, QString()));
    QCOMPARE(rig.driver->LastOutcome(), TerminalOutcome::Declined);
    QCOMPARE(rig.driver->IssuerID(), 0);
    QCOMPARE(rig.driver->AccountNumber(), QString());
    QCOMPARE(rig.prompter.problems(), QString());
}

// Result 1 puts a question to the user. Even a yes makes SendBaxi return false, so a caller has to
// look at LastOutcome() or UseBackupSolution() to tell this from a decline. Unlike after a
// decline, the issuer is kept.
void TestBaxiTerminal::backupProcedureIsItsOwnOutcome()
{
    BaxiRig rig;
    QVERIFY(rig.open());
    rig.answer(QStringLiteral("Purchase"), 1, QStringLiteral("RESERVELØSNING"));
    rig.prompter.expectQuestion(QStringLiteral("Ingen kontakt med BBS. Vil du bruke reserveløsning ?"), true);
    QVERIFY(!rig.driver->SendBaxi(1, 10000, 0, QString()));
    QCOMPARE(rig.driver->LastOutcome(), TerminalOutcome::BackupProcedure);
    QVERIFY(rig.driver->UseBackupSolution());
    QCOMPARE(rig.driver->IssuerID(), 3);
    QCOMPARE(rig.prompter.problems(), QString());
}

void TestBaxiTerminal::unknownCodesAreRejectedWithoutACall_data()
{
    QTest::addColumn<int>("transIndex");
    QTest::newRow("0") << 0;
    QTest::newRow("13") << 13;
}

void TestBaxiTerminal::unknownCodesAreRejectedWithoutACall()
{
    QFETCH(int, transIndex);
    BaxiRig rig;
    QVERIFY(rig.open());
    try {
        rig.driver->SendBaxi(transIndex, 100, 0, QString());
        // QFAIL leaves the test at once, so a call that does not throw cannot pass by skipping the
        // catch block.
        QFAIL("no refusal");
    } catch (const Exception& e) {
        QCOMPARE(e.message(), QStringLiteral("Connection rejected"));
    }
    QCOMPARE(rig.sim.calls().size(), 1); // Open only
}

// Codes can share a text, as 1032 does with 1020. A code without a text of its own, such as 4711,
// gets a general one with the number added.
void TestBaxiTerminal::errorTexts_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::newRow("1000") << 1000 << QStringLiteral("Internal errors");
    QTest::newRow("1032 as 1020") << 1032 << QStringLiteral("case not handled in WaitFor()");
    QTest::newRow("6004") << 6004 << QStringLiteral("Cancel received when not in Bank Mode");
    QTest::newRow("4711") << 4711 << QStringLiteral("Ukjent feil i Baxi. Feilkode: 4711");
}

// An Error event does not end the operation: the text is shown, the wait goes on, and the approval
// that follows makes SendBaxi return true. LastError is sent before the event because the event
// itself carries no code.
void TestBaxiTerminal::errorTexts()
{
    QFETCH(int, code);
    QFETCH(QString, text);
    BaxiRig rig;
    QVERIFY(rig.open());
    rig.prompter.expectMessage(text);
    rig.sim.on(
        QStringLiteral("Purchase"),
        {1,
         {Sim::prop(QStringLiteral("LastError"), QString::number(code)), Sim::event(QStringLiteral("Error")),
          Sim::prop(QStringLiteral("DisplayText"), QStringLiteral("GODKJENT"), 50),
          Sim::event(QStringLiteral("DisplayText")),
          Sim::event(QStringLiteral("LocalMode"), {QStringLiteral("0"), QStringLiteral("3")})}});
    QVERIFY(rig.driver->SendBaxi(1, 100, 0, QString()));
    QCOMPARE(rig.prompter.problems(), QString());
}

// Result 1 does not lead to the backup question here, as it does for a purchase. The user is told
// to have the customer read the balance on the terminal, the call returns false, and issuer 3 from
// the answer is not kept.
void TestBaxiTerminal::balanceIsReadOnTheTerminal()
{
    BaxiRig rig;
    QVERIFY(rig.open());
    rig.answer(QStringLiteral("Balance"), 1, QStringLiteral("SALDO"));
    rig.prompter.expectMessage(QStringLiteral("Be kunden om å lese saldo på terminalen."));
    QVERIFY(!rig.driver->SendBaxi(9, 0, 0, QString()));
    QCOMPARE(rig.driver->IssuerID(), 0);
    QCOMPARE(rig.prompter.problems(), QString());
}

void TestBaxiTerminal::sessionNumberOfAnAdministration_data()
{
    QTest::addColumn<QString>("session");
    QTest::addColumn<QString>("assigned");
    QTest::newRow("57") << QStringLiteral("57") << QStringLiteral("56");
    QTest::newRow("empty") << QString() << QStringLiteral("-1");
}

// The assigned number is one below the reported one, so 57 gives 56. An empty number ends as -1,
// the same as counting from 0, and the hook is still called.
void TestBaxiTerminal::sessionNumberOfAnAdministration()
{
    QFETCH(QString, session);
    QFETCH(QString, assigned);
    BaxiRig rig;
    QVERIFY(rig.open());
    QStringList hooked;
    // The hook appends, so the comparison with a one-element list also shows that it ran exactly
    // once.
    rig.driver->OnSessionNumberAssigned = [&](const QString& number) { hooked.append(number); };
    rig.sim.on(QStringLiteral("Administration"),
               {1,
                {Sim::prop(QStringLiteral("SessionNumber"), session),
                 Sim::event(QStringLiteral("LocalMode"), {QStringLiteral("1"), QStringLiteral("0")})}});
    QVERIFY(rig.driver->SendBaxi(6, 0, 0, QString()));
    QCOMPARE(rig.sim.callsOf(QStringLiteral("Administration")).value(0).value(1), QStringLiteral("12592"));
    QCOMPARE(hooked, QStringList{assigned});
}

void TestBaxiTerminal::lateResultAfterACancel()
{
    BaxiRig rig;
    QVERIFY(rig.open());
    // The purchase is accepted but followed by no events, so the wait lasts until the cancel. Its
    // Administration call carries 12594, and the LocalMode sent in reaction to that call, with
    // result 2, ends the purchase as declined.
    rig.sim.on(QStringLiteral("Purchase"), {1, {}});
    rig.sim.on(QStringLiteral("Administration"),
               {1,
                {Sim::prop(QStringLiteral("DisplayText"), QStringLiteral("AVBRUTT"), 100),
                 Sim::event(QStringLiteral("DisplayText")),
                 Sim::event(QStringLiteral("LocalMode"), {QStringLiteral("2"), QStringLiteral("0")})}});
    rig.prompter.expectMessage(QStringLiteral("Transaction rejected: AVBRUTT"));
    TfrmBankterminalTransaction& window = rig.driver->BankterminalTransaction();
    // Registered before SendBaxi, because that call holds the test until the operation is over; a
    // click written after it would come too late.
    whenShown(window, [&window] { window.CancelBtn->click(); });
    QVERIFY(!rig.driver->SendBaxi(1, 100, 0, QString()));
    QCOMPARE(rig.sim.callsOf(QStringLiteral("Administration")).value(0).value(1), QStringLiteral("12594"));
    QCOMPARE(rig.prompter.problems(), QString());
}

void TestBaxiTerminal::aResultWithoutANumberIsUnknown_data()
{
    QTest::addColumn<QStringList>("fields");
    QTest::newRow("no fields") << QStringList();
    QTest::newRow("an empty result") << QStringList{QString()};
    QTest::newRow("no numbers") << QStringList{QStringLiteral("x"), QStringLiteral("y")};
}

// Fields without a number must not be taken for 0, which would be an approval. The outcome is
// Unknown, and the card number that came with it is not kept.
void TestBaxiTerminal::aResultWithoutANumberIsUnknown()
{
    QFETCH(QStringList, fields);
    BaxiRig rig;
    QVERIFY(rig.open());
    rig.sim.on(QStringLiteral("Purchase"),
               {1,
                {Sim::prop(QStringLiteral("DisplayText"), QStringLiteral("???")),
                 Sim::event(QStringLiteral("DisplayText")),
                 Sim::prop(QStringLiteral("CardData"), QStringLiteral("4925000012345678")),
                 Sim::event(QStringLiteral("LocalMode"), fields)}});
    QVERIFY(!rig.driver->SendBaxi(1, 10000, 0, QString()));
    QCOMPARE(rig.driver->LastOutcome(), TerminalOutcome::Unknown);
    QCOMPARE(rig.driver->AccountNumber(), QString());
    QCOMPARE(rig.prompter.problems(), QString());
}

// The user closes the window before the terminal has answered, so the purchase ends as declined.
// The approval then arrives while no SendBaxi is running: the driver shows and logs it but leaves
// the finished result as the caller already saw it.
void TestBaxiTerminal::anApprovalAfterTheWaitIsShownAndLeavesTheResult()
{
    BaxiRig rig;
    QTemporaryDir logFolder;
    TextLog textLog(logFolder.path());
    DeviceServices services;
    services.prompter = &rig.prompter;
    services.textLog = &textLog;
    // The rig's own driver was built without a text log, so another takes its place before
    // anything is opened. The pause and the list folder were set on the old driver and have to be
    // set again.
    rig.driver = std::make_unique<TBaxiBankTerminal>(
        services, std::make_unique<TerminalControl>(QStringLiteral("127.0.0.1"), rig.sim.port()));
    rig.driver->setResultPause(0);
    rig.driver->setDisplayListFolder(rig.folder.path());
    QVERIFY(rig.open());
    rig.sim.on(QStringLiteral("Purchase"), {1, {}});
    TfrmBankterminalTransaction& window = rig.driver->BankterminalTransaction();
    rig.prompter.expectQuestion(QStringLiteral("Vil du virkelig lukke dette vinduet manuelt?"), true);
    whenShown(window, [&window] { QTest::keyClick(&window, Qt::Key_F4, Qt::ControlModifier); });
    QVERIFY(!rig.driver->SendBaxi(1, 12550, 0, QString()));
    QCOMPARE(rig.driver->LastOutcome(), TerminalOutcome::Declined);

    // Amounts are passed in hundredths of a krone, so 12550 is shown as kr 125,50.
    const QString shown =
        QStringLiteral("Betalingsterminalen godkjente kr 125,50 etter at ventetiden var slutt. "
                       "Beløpet er ikke registrert i kassen: registrer betalingen eller "
                       "tilbakefør beløpet.");
    rig.prompter.expectMessage(shown);
    // push() sends without a call to react to, which is how the result can come after SendBaxi has
    // returned.
    rig.sim.push({Sim::prop(QStringLiteral("CardData"), QStringLiteral("4925000012345678"), 1500),
                  Sim::prop(QStringLiteral("Timestamp"), QStringLiteral("20250314101502")),
                  Sim::event(QStringLiteral("LocalMode"), {QStringLiteral("0"), QStringLiteral("3")})});
    // The expected message counts as a problem until it has been shown. The retries also run the
    // event loop, without which the late events would not be handled.
    QTRY_COMPARE_WITH_TIMEOUT(rig.prompter.problems(), QString(), HangGuardMs);
    QCOMPARE(rig.driver->LastOutcome(), TerminalOutcome::Declined);
    QCOMPARE(rig.driver->IssuerID(), 0);
    QCOMPARE(rig.driver->AccountNumber(), QString());
    QCOMPARE(rig.driver->TimeStamp(), QString());
    QFile log(textLog.LogFilename());
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QString logged = QString::fromUtf8(log.readAll());
    QVERIFY2(logged.contains(QStringLiteral("kr 125,50")) &&
                 logged.contains(QStringLiteral("492500******5678")),
             qPrintable(logged));
    QVERIFY(!logged.contains(QStringLiteral("4925000012345678")));
}

void TestBaxiTerminal::lostTerminalEndsTheWait_data()
{
    QTest::addColumn<bool>("beforeTheWindow");
    QTest::newRow("before the window shows") << true;
    QTest::newRow("while the window shows") << false;
}

// The connection drops before a result has come. The outcome is Unknown rather than Declined,
// because the terminal never said how the purchase ended.
void TestBaxiTerminal::lostTerminalEndsTheWait()
{
    QFETCH(bool, beforeTheWindow);
    BaxiRig rig;
    QVERIFY(rig.open());
    rig.sim.on(QStringLiteral("Purchase"), {1, {}});
    rig.prompter.expectMessage(QStringLiteral("Forbindelsen med betalingsterminalen ble brutt"));
    // A zero timer cannot fire before the event loop runs, and that happens inside SendBaxi. The
    // other row waits until the window is on screen.
    if (beforeTheWindow)
        QTimer::singleShot(0, &rig.driver->BankterminalTransaction(), [&rig] { rig.sim.dropClient(); });
    else
        whenShown(rig.driver->BankterminalTransaction(), [&rig] { rig.sim.dropClient(); });
    QVERIFY(!rig.driver->SendBaxi(1, 100, 0, QString()));
    QCOMPARE(rig.driver->LastOutcome(), TerminalOutcome::Unknown);
    QCOMPARE(rig.prompter.problems(), QString());
}

void TestBaxiTerminal::displayListIsWrittenMasked()
{
    // Declared outside the block below so that it outlives the rig, whose own folder is removed
    // together with it. The driver is destroyed at the end of that block, before the file is read.
    QTemporaryDir folder;
    {
        BaxiRig rig;
        rig.driver->setDisplayListFolder(folder.path());
        QVERIFY(rig.open());
        rig.answer(QStringLiteral("Purchase"), 0, QStringLiteral("KORT 4925000012345678"));
        QVERIFY(rig.driver->SendBaxi(1, 100, 0, QString()));
    }
    QFile file(folder.filePath(QStringLiteral("BankDisplayList.txt")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The card number is masked inside a longer text too, and the entry ends with a line break.
    QCOMPARE(QString::fromUtf8(file.readAll()), QStringLiteral("KORT 492500******5678\n"));
}

// The test class has Q_OBJECT in a .cpp, so the moc output must be included below, after the class
// definition.
LUMORA_TEST_MAIN(TestBaxiTerminal)
#include "tst_baxiterminal.moc"
