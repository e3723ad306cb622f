/*
 * Runs the SteriaPAY and PayPoint drivers, which share SteriaPayTerminal, against a simulated
 * component. A request goes through two stages: the start call answers at once with a code, and
 * only if that is 0 does the driver wait for the return event, whose outcome, slips and card data
 * it reads from properties set beforehand. The tests script those reactions, run a request and
 * check the calls made, the state kept, the log and the messages shown. Slip text builds up in the
 * driver across requests until it is cleared. Return events that come outside the wait are covered
 * too.
 */
#include "devices/terminals/BankterminalTransaction.h"
#include "devices/terminals/PaypointBankTerminal.h"
#include "devices/terminals/SteriaPayBankTerminal.h"
#include "frame/log/Logger.h"
#include "frame/log/TextLog.h"
#include "support/main/TestMain.h"
#include "support/ManualClock.h"
#include "support/ScriptedPrompter.h"
#include "TerminalSimulator.h"
#include "WindowShown.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using Sim = TerminalSimulator;

namespace {
// A SteriaPAY or PayPoint component behind the gateway; its return event carries what the test gives.
struct SteriaPayRig
{
    // Builds one of the two drivers on the same services. Both are handed LumoraPos and the
    // temporary folder, where the card data file is written.
    explicit SteriaPayRig(bool payPoint)
        : payPoint(payPoint)
    {
        // Answering 0 is not all: the component also reports isOpen as 1.
        sim.on(openMethod(), {0, {Sim::prop(QStringLiteral("isOpen"), QStringLiteral("1"))}});
        DeviceServices services;
        services.prompter = &prompter;
        services.clock = &clock;
        services.textLog = &textLog;
        auto line = std::make_unique<TerminalControl>(QStringLiteral("127.0.0.1"), sim.port());
        if (payPoint)
            driver = std::make_unique<TPaypointBankTerminal>(services, std::move(line),
                                                             QStringLiteral("LumoraPos"), folder.path());
        else
            driver = std::make_unique<TSteriaPAYBankTerminal>(services, std::move(line),
                                                              QStringLiteral("LumoraPos"), folder.path());
        // Both pauses are set to zero so that the tests do not sit through them.
        driver->setResultPause(0);
        driver->setClosePause(0);
    }
    // The two components name the same things differently; this and the next method, with the
    // choices inside returns(), keep those differences out of the tests.
    QString openMethod() const { return payPoint ? QStringLiteral("open") : QStringLiteral("spOpen"); }
    QString returnEvent() const
    {
        return payPoint ? QStringLiteral("OnReturn") : QStringLiteral("OnSteriaReturn");
    }
    // Builds the reaction to an accepted request: code 0, then a status event, then the return
    // event. The order matters, because the driver reads the properties when an event arrives, so
    // each value has to be set ahead of its event. Result 32 means approved and 33 not approved.
    // The default card data has six items separated by semicolons, and no signature slip is given.
    Sim::Reaction
    returns(int result,
            const QString& localModeData = QStringLiteral("4925000012345678;20260305143015;0;x;TR1;AU1"),
            const QString& signature = QString())
    {
        return {
            0,
            {Sim::prop(QStringLiteral("display"), QStringLiteral("SETT INN KORT")),
             Sim::event(payPoint ? QStringLiteral("OnStatus") : QStringLiteral("OnSteriaStatus")),
             Sim::prop(QStringLiteral("printNormal"), QStringLiteral("KVITTERING\n")),
             Sim::prop(QStringLiteral("printSignature"), signature),
             Sim::prop(QStringLiteral("result"), QString::number(result)),
             Sim::prop(payPoint ? QStringLiteral("issuerId") : QStringLiteral("issuer"), QStringLiteral("4")),
             Sim::prop(QStringLiteral("localModeData"), localModeData), Sim::event(returnEvent())}};
    }
    // Only the amount varies, in øre; the other arguments are fixed so that tests can compare the
    // whole call.
    bool purchase(int amount)
    {
        return driver->transaction(48, amount, 0, 48, QStringLiteral("0000"), 0, QStringLiteral("000000"));
    }

    bool payPoint;
    QTemporaryDir folder;
    Sim sim;
    ScriptedPrompter prompter;
    // The same moment as the time stamp in the default card data, 20260305143015.
    ManualClock clock{QDateTime(QDate(2026, 3, 5), QTime(14, 30, 15))};
    QTemporaryDir logFolder;
    TextLog textLog{logFolder.path()};
    // Declared after the prompter, clock and log whose addresses it was given, so it is destroyed
    // before they are.
    std::unique_ptr<SteriaPayTerminal> driver;

    // Gives an empty text while the log file cannot be opened, so a test can poll it before
    // anything has been logged.
    QString logged() const
    {
        QFile file(textLog.LogFilename());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
};
} // namespace

class TestSteriaPayTerminal : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void variants_data();
    // Qt Test looks for a data function named after the test, so each test that runs for both
    // variants forwards to the shared table.
    void opensWithTheProgramsVersion_data() { variants_data(); }
    void opensWithTheProgramsVersion();
    void approvedPurchase_data() { variants_data(); }
    void approvedPurchase();
    void localModeData_data();
    void localModeData();
    void refusedRequests_data();
    void refusedRequests();
    void aDeclineShowsNothing();
    void signatureReminder();
    void unattendedTheReminderGoesToTheLog();
    void administrationAnswersZeroOrMinusOne_data();
    void administrationAnswersZeroOrMinusOne();
    void lineTest_data();
    void lineTest();
    void returnsAddUpUntilCleared();
    void cancelInBankMode();
    void aReturnNotOfTheWaitChangesNothing_data();
    void aReturnNotOfTheWaitChangesNothing();
    void errorTexts_data();
    void errorTexts();
};

void TestSteriaPayTerminal::variants_data()
{
    QTest::addColumn<bool>("payPoint");
    QTest::newRow("SteriaPAY") << false;
    QTest::newRow("PayPoint") << true;
}

void TestSteriaPayTerminal::opensWithTheProgramsVersion()
{
    QFETCH(bool, payPoint);
    SteriaPayRig rig(payPoint);
    QCOMPARE(rig.driver->Open(), 0);
    // The two open calls take their arguments in different orders: PayPoint has the name third
    // among its arguments, SteriaPAY first. Both send Lumora, not the LumoraPos given to the
    // constructor.
    const QStringList expected =
        payPoint ? QStringList{QStringLiteral("open"),   QString(),           QStringLiteral("0"),
                               QStringLiteral("Lumora"), QStringLiteral("0"), QStringLiteral("0")}
                 : QStringList{QStringLiteral("spOpen"), QStringLiteral("Lumora"), QString(),
                               QStringLiteral("0"), QStringLiteral("0")};
    QCOMPARE(rig.sim.callsOf(rig.openMethod()), QList<QStringList>{expected});
    QCOMPARE(int(rig.driver->BankterminalTransaction().BankTerminalType()),
             int(payPoint ? bttPayPoint : bttSteriaPAY));
}

void TestSteriaPayTerminal::approvedPurchase()
{
    QFETCH(bool, payPoint);
    SteriaPayRig rig(payPoint);
    rig.sim.on(QStringLiteral("startTransaction"), rig.returns(32));
    QVERIFY(rig.purchase(24990));
    // The amount 24990 is 249.90 kroner. PayPoint's call is shorter: it leaves out the two text
    // arguments 0000 and 000000 that purchase() passes.
    const QStringList expected =
        payPoint ? QStringList{QStringLiteral("startTransaction"), "48", "24990", "0", "48", "0", "0"}
                 : QStringList{
                       QStringLiteral("startTransaction"), "48", "24990", "0", "48", "0000", "0", "000000"};
    QCOMPARE(rig.sim.callsOf(QStringLiteral("startTransaction")), QList<QStringList>{expected});
    // Read from issuerId or issuer depending on the variant, with the same result.
    QCOMPARE(rig.driver->IssuerID(), 4);
    QCOMPARE(rig.driver->AccountNumber(), QStringLiteral("492500******5678"));
    QCOMPARE(rig.driver->TimeStamp(), QStringLiteral("20260305143015"));
    QCOMPARE(rig.driver->TranId(), QStringLiteral("TR1"));
    QCOMPARE(rig.driver->Auth(), QStringLiteral("AU1"));
    QCOMPARE(rig.driver->strPrintText(), QStringLiteral("KVITTERING\n"));
    // The card data file names the card only masked.
    QFile file(QDir(rig.folder.path()).filePath(QStringLiteral("Steriapay_20260305143015.txt")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // All six items are written, one to a line, including the fourth, which the driver's getters
    // do not offer.
    QCOMPARE(QString::fromUtf8(file.readAll()),
             QStringLiteral("492500******5678\n20260305143015\n0\nx\nTR1\nAU1\n"));
    QCOMPARE(rig.prompter.problems(), QString());
}

// Items are taken by position: first, second, third, fifth and sixth; the fourth is skipped.
void TestSteriaPayTerminal::localModeData_data()
{
    QTest::addColumn<QString>("data");
    QTest::addColumn<QStringList>("fields"); // account, time stamp, signature flag, transaction id, auth
    // Items missing at the end give empty fields and no error.
    QTest::newRow("two items") << QStringLiteral("4925000012345678;20260305143015")
                               << QStringList{"492500******5678", "20260305143015", "", "", ""};
    // An unquoted blank separates items just as a semicolon does. The time stamp becomes two items
    // and all that follows moves one place: 143015 lands in the signature flag, x in the
    // transaction id and TR1 in the authorisation.
    QTest::newRow("a blank inside the time stamp")
        << QStringLiteral("4925000012345678;20260305 143015;1;x;TR1;AU1")
        << QStringList{"492500******5678", "20260305", "143015", "x", "TR1"};
    // Quotes hold the blank inside one item, so the later positions stay right, and the quotes
    // themselves are removed.
    QTest::newRow("quoted") << QStringLiteral("\"4925000012345678\";\"20260305 143015\";1;x;TR1;AU1")
                            << QStringList{"492500******5678", "20260305 143015", "1", "TR1", "AU1"};
    // Empty items keep their place: TR1 is still the fifth.
    QTest::newRow("empty items") << QStringLiteral(";;;;TR1;") << QStringList{"", "", "", "TR1", ""};
    QTest::newRow("none") << QString() << QStringList{"", "", "", "", ""};
}

void TestSteriaPayTerminal::localModeData()
{
    QFETCH(QString, data);
    QFETCH(QStringList, fields);
    SteriaPayRig rig(false);
    rig.sim.on(QStringLiteral("startTransaction"), rig.returns(32, data));
    QVERIFY(rig.purchase(100));
    QCOMPARE((QStringList{rig.driver->AccountNumber(), rig.driver->TimeStamp(), rig.driver->SignatureFlag(),
                          rig.driver->TranId(), rig.driver->Auth()}),
             fields);
}

// A code other than 0 from the start call raises an exception with the text for that code. A code
// the table does not know still raises, only with an empty text.
void TestSteriaPayTerminal::refusedRequests_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::newRow("113") << 113 << QStringLiteral("Illegal amount");
    QTest::newRow("129, not in the table") << 129 << QString();
}

void TestSteriaPayTerminal::refusedRequests()
{
    QFETCH(int, code);
    QFETCH(QString, text);
    SteriaPayRig rig(false);
    rig.sim.on(QStringLiteral("startTransaction"), {code, {}});
    bool shown = false;
    // Notes whether the transaction window ever appeared; a request refused at the start must not
    // show it.
    whenShown(rig.driver->BankterminalTransaction(), [&shown] { shown = true; });
    // Needed because an empty message is a valid outcome here: for 129 it would otherwise look the
    // same as no exception at all.
    QString raised = QStringLiteral("nothing raised");
    bool approved = true;
    try {
        approved = rig.purchase(100);
    } catch (const Exception& e) {
        raised = e.message();
        approved = false;
    }
    QCOMPARE(raised, text);
    QVERIFY(!approved);
    QVERIFY(!shown);
}

void TestSteriaPayTerminal::aDeclineShowsNothing()
{
    SteriaPayRig rig(true);
    // A decline on the terminal is an ordinary false, not an exception and not a message. Its slip
    // is kept all the same.
    rig.sim.on(QStringLiteral("startTransaction"), rig.returns(33));
    QVERIFY(!rig.purchase(100));
    QCOMPARE(rig.driver->strPrintText(), QStringLiteral("KVITTERING\n"));
    QCOMPARE(rig.prompter.problems(), QString());
}

void TestSteriaPayTerminal::signatureReminder()
{
    SteriaPayRig rig(false);
    // The card data has only two items and so no signature flag; the signature slip alone brings
    // up the reminder.
    rig.sim.on(
        QStringLiteral("startTransaction"),
        rig.returns(32, QStringLiteral("4925000012345678;20260305143015"), QStringLiteral("SIGNATUR\n")));
    rig.prompter.expectMessage(QStringLiteral("Husk signatur fra kunde. Legg kvitteringsdel i kassen."));
    QVERIFY(rig.purchase(100));
    // The signature slip is added after the normal one.
    QCOMPARE(rig.driver->strPrintText(), QStringLiteral("KVITTERING\nSIGNATUR\n"));
    QCOMPARE(rig.prompter.problems(), QString());
}

void TestSteriaPayTerminal::unattendedTheReminderGoesToTheLog()
{
    // Keeps the formatted text of each log entry so that the test can search it.
    class LineSink final : public ILogSink
    {
    public:
        void Write(const ILogEntryPtr& entry) override { lines.append(entry->FormatTemplate()); }
        void SyncAndClose() override {}
        QStringList lines;
    };
    auto sink = std::make_shared<LineSink>();
    // The logger is shared by the whole program, so the sink has to be taken off again.
    Logger().AddSink(sink);
    SteriaPayRig rig(false);
    // With nobody at the till, a message box would wait for an answer that never comes; the
    // reminder is logged instead.
    rig.driver->setUnattended([] { return true; });
    rig.sim.on(QStringLiteral("startAdmin"), rig.returns(32, QString(), QStringLiteral("SIGNATUR\n")));
    QCOMPARE(rig.driver->administration(12599), 0);
    // Comes before the checks, since a failing one leaves the function and would carry the sink
    // into the tests that follow.
    Logger().ClearSinks();
    QCOMPARE(rig.prompter.seen(), QStringList());
    QVERIFY(sink->lines.join(QLatin1Char('|')).contains(QStringLiteral("Husk signatur fra kunde")));
}

// The component's result is not passed on: 32 becomes 0 and 33 becomes -1.
void TestSteriaPayTerminal::administrationAnswersZeroOrMinusOne_data()
{
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("answer");
    QTest::newRow("done") << 32 << 0;
    QTest::newRow("failed") << 33 << -1;
}

void TestSteriaPayTerminal::administrationAnswersZeroOrMinusOne()
{
    QFETCH(int, result);
    QFETCH(int, answer);
    SteriaPayRig rig(true);
    rig.sim.on(QStringLiteral("startAdmin"), rig.returns(result));
    QCOMPARE(rig.driver->administration(12597), answer);
    // The administration call carries just the code, without amounts.
    QCOMPARE(rig.sim.callsOf(QStringLiteral("startAdmin")),
             (QList<QStringList>{{QStringLiteral("startAdmin"), QStringLiteral("12597")}}));
}

// The first column is the start call's answer, the second the result in the return event. In the
// last row the event would report 32, but the start code 123 settles it.
void TestSteriaPayTerminal::lineTest_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("passes");
    QTest::newRow("passes") << 0 << 32 << true;
    QTest::newRow("fails on the terminal") << 0 << 33 << false;
    QTest::newRow("cannot start") << 123 << 32 << false;
}

void TestSteriaPayTerminal::lineTest()
{
    QFETCH(int, code);
    QFETCH(int, result);
    QFETCH(bool, passes);
    SteriaPayRig rig(false);
    Sim::Reaction reaction = rig.returns(result);
    // Replaces the 0 that returns() puts in, while the events stay as they were.
    reaction.result = code;
    rig.sim.on(QStringLiteral("startTestCom"), reaction);
    // Unlike a purchase, a line test that cannot start answers false and raises nothing; no
    // message is shown either.
    QCOMPARE(rig.driver->TestCom(), passes);
    QCOMPARE(rig.prompter.problems(), QString());
}

// A new request does not clear the slips of the one before: 100 and 200 leave two. Whoever wants
// the slip of a single payment has to empty the text first, as is done before 300.
void TestSteriaPayTerminal::returnsAddUpUntilCleared()
{
    SteriaPayRig rig(false);
    rig.sim.on(QStringLiteral("startTransaction"), rig.returns(32));
    QVERIFY(rig.purchase(100));
    QVERIFY(rig.purchase(200));
    QCOMPARE(rig.driver->strPrintText(), QStringLiteral("KVITTERING\nKVITTERING\n"));
    rig.driver->setStrPrintText(QString());
    QVERIFY(rig.purchase(300));
    QCOMPARE(rig.driver->strPrintText(), QStringLiteral("KVITTERING\n"));
}

void TestSteriaPayTerminal::cancelInBankMode()
{
    SteriaPayRig rig(false);
    // The request starts and the component reports bank mode, but no return event follows, so only
    // the cancel can end the wait.
    rig.sim.on(QStringLiteral("startTransaction"),
               {0, {Sim::prop(QStringLiteral("isInBankMode"), QStringLiteral("1"))}});
    // The wait ends through the return event that the cancel brings, with 33 as its result.
    rig.sim.on(QStringLiteral("cancelRequest"), rig.returns(33));
    TfrmBankterminalTransaction& window = rig.driver->BankterminalTransaction();
    // Set up before the purchase, which does not return until the wait is over.
    whenShown(window, [&window] { window.CancelBtn->click(); });
    QVERIFY(!rig.purchase(100));
    QCOMPARE(rig.sim.callsOf(QStringLiteral("cancelRequest")).size(), 1);
    QCOMPARE(rig.prompter.problems(), QString());
}

void TestSteriaPayTerminal::aReturnNotOfTheWaitChangesNothing_data()
{
    QTest::addColumn<bool>("approvedFirst");
    QTest::newRow("an approval after the window was closed by hand") << false;
    QTest::newRow("an approval repeated after the wait") << true;
}

// One return event per request counts: a later one is logged, adds no slip and changes no result; only an
// approval of a request that ended unapproved reaches the clerk.
void TestSteriaPayTerminal::aReturnNotOfTheWaitChangesNothing()
{
    QFETCH(bool, approvedFirst);
    SteriaPayRig rig(true);
    TfrmBankterminalTransaction& window = rig.driver->BankterminalTransaction();
    if (approvedFirst) {
        rig.sim.on(QStringLiteral("startTransaction"), rig.returns(32));
    } else {
        // Accepted but never answered, so the clerk has to close the window by hand.
        rig.sim.on(QStringLiteral("startTransaction"), {0, {}});
        // Closing by hand is confirmed first; true is the scripted answer.
        rig.prompter.expectQuestion(QStringLiteral("Vil du virkelig lukke dette vinduet manuelt?"), true);
        whenShown(window, [&window] { QTest::keyClick(&window, Qt::Key_F4, Qt::ControlModifier); });
    }
    QCOMPARE(rig.purchase(12550), approvedFirst);
    // Kept for comparison: one slip in the approved case, nothing in the other.
    const QString text = rig.driver->strPrintText();
    // The amount is that of the request that ended, 12550 øre, shown as kr 125,50. In the approved
    // case no message is expected, as the sale already counts.
    if (!approvedFirst)
        rig.prompter.expectMessage(QStringLiteral(
            "Betalingsterminalen godkjente kr 125,50 etter at ventetiden var slutt. Beløpet er "
            "ikke registrert i kassen: registrer betalingen eller tilbakefør beløpet."));
    // Sent without any request. The slip and issuer 9 differ from the first answer, so any value
    // taken over would be seen.
    rig.sim.push({Sim::prop(QStringLiteral("printNormal"), QStringLiteral("SEN KVITTERING\n")),
                  Sim::prop(QStringLiteral("result"), QStringLiteral("32")),
                  Sim::prop(QStringLiteral("issuerId"), QStringLiteral("9")), Sim::event(rig.returnEvent())});
    // The event arrives through the event loop. Without waiting for its log line, the checks below
    // could run before it and pass without testing anything.
    QTRY_VERIFY_WITH_TIMEOUT(rig.logged().contains(QStringLiteral("ikke tatt med")), 120000);
    QCOMPARE(rig.driver->strPrintText(), text);
    // 4 comes from the counted return; 0 means no issuer was ever read.
    QCOMPARE(rig.driver->IssuerID(), approvedFirst ? 4 : 0);
    // A window closed by hand counts as declined, and the late approval does not turn that round.
    QCOMPARE(rig.driver->LastOutcome(),
             approvedFirst ? TerminalOutcome::Approved : TerminalOutcome::Declined);
    QCOMPARE(rig.prompter.problems(), QString());
}

void TestSteriaPayTerminal::errorTexts_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::newRow("100") << 100 << QStringLiteral("Com port not found");
    QTest::newRow("128") << 128 << QStringLiteral("Cancel called when not in bank mode");
    QTest::newRow("150") << 150
                         << QStringLiteral(
                                "The characters in the additional transaction data are not in the legal "
                                "range");
    // A code outside the table gives an empty text, not a general one.
    QTest::newRow("99") << 99 << QString();
}

void TestSteriaPayTerminal::errorTexts()
{
    QFETCH(int, code);
    QFETCH(QString, text);
    // The lookup is static, so no driver or simulator is needed.
    QCOMPARE(SteriaPayTerminal::GetErrorMessage(code), text);
}

LUMORA_TEST_MAIN(TestSteriaPayTerminal)
#include "tst_steriapayterminal.moc"
