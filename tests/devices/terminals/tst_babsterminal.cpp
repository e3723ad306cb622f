/*
 * Runs TBabsPaylinkBankTerminal over a loopback connection to a simulator that answers each named
 * call with scripted events. A test scripts the calls first and then calls SendBabs, which holds
 * the test until the payment is approved, refused, cancelled or cut off. It then compares the
 * return value, the receipt text, the calls the simulator received, the log and what the prompter
 * was asked to show. BabsRig holds both ends, with receipts that succeed unless a test scripts
 * them anew.
 */
#include "devices/terminals/BabsPaylinkBankTerminal.h"
#include "devices/terminals/BankterminalTransaction.h"
#include "frame/log/TextLog.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"
#include "support/ScriptedPrompter.h"
#include "TerminalSimulator.h"
#include "WindowShown.h"

#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using Sim = TerminalSimulator;

namespace {
// Type 1 carries the customer's receipt and type 2 the merchant's. Item -1 closes a receipt, and
// its value is printed as the last line.
Sim::Step receiptItem(int resultType, int item, const QString& value, int delayMs = 0)
{
    return Sim::event(QStringLiteral("resultDataEvent"),
                      {QString::number(resultType), QString::number(item), QString(), value}, delayMs);
}

// Code "0" approves the payment; the other codes used here refuse it.
Sim::Step result(const QString& code, int delayMs = 0)
{
    return Sim::event(QStringLiteral("txnResultEvent"), {QStringLiteral("4352"), code, QString()}, delayMs);
}

// A Babs terminal on a loopback port, its receipts answered as the server sends them.
struct BabsRig
{
    // The order matters: the simulator picks its port before the driver is configured, and the
    // answer to start is scripted before Initialize runs.
    BabsRig()
    {
        sim.on(QStringLiteral("start"), {1, {}});
        ConfigSection config;
        config.set(QStringLiteral("Port"), QString::number(sim.port()));
        DeviceServices services;
        services.prompter = &prompter;
        services.textLog = &textLog;
        driver = std::make_unique<TBabsPaylinkBankTerminal>(services, config);
        driver->setClosePause(0);
        driver->setDisplayListFolder(folder.path());
        driver->Initialize();
        receipts(QStringLiteral("KUNDE"), QStringLiteral("BRUKERSTED"));
    }
    // Replaces the earlier scripts for both receipts, so a test can call it again between two
    // purchases. The delay sits on the merchant's first item alone.
    void receipts(const QString& customer, const QString& merchant, int merchantDelayMs = 0)
    {
        sim.on(QStringLiteral("customerReceipt"),
               {1, {receiptItem(1, 1, customer), receiptItem(1, -1, QStringLiteral("SLUTT"))}});
        sim.on(
            QStringLiteral("merchantReceipt"),
            {1, {receiptItem(2, 1, merchant, merchantDelayMs), receiptItem(2, -1, QStringLiteral("SLUTT"))}});
    }
    void answer(const QString& code, int delayMs = 0)
    {
        sim.on(QStringLiteral("sendAmounts"),
               {1,
                {Sim::event(QStringLiteral("terminalDspEvent"), {QStringLiteral("SETT INN KORT")}),
                 result(code, delayMs)}});
    }
    // Gives an empty text if the log cannot be opened, so a test looking for a line in it fails.
    QString textLogged() const
    {
        QFile log(textLog.LogFilename());
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }

    // Members are built in this order and destroyed in reverse. The folder must come before
    // textLog, which is built from its path, and the driver comes last so that it goes while the
    // simulator, prompter and log it uses still exist.
    QTemporaryDir folder;
    Sim sim;
    ScriptedPrompter prompter;
    TextLog textLog{folder.path()};
    std::unique_ptr<TBabsPaylinkBankTerminal> driver;
};

// The two closing lines differ: the one after the merchant's receipt starts with a space. For
// KUNDE and BRUKERSTED the text is KUNDE, SLUTT, closing line, BRUKERSTED, SLUTT, closing line.
QString bothReceipts(const QString& customer, const QString& merchant)
{
    return customer + QStringLiteral("\nSLUTT\n---- end of receipt ----\n") + merchant +
           QStringLiteral("\nSLUTT\n ---- end of receipt ----\n");
}
} // namespace

class TestBabsTerminal : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void terminalAddress_data();
    void terminalAddress();
    void purchaseSendsItsAmounts_data();
    void purchaseSendsItsAmounts();
    void receiptsThatFollowTheResultAreWaitedFor();
    void aMerchantReceiptThatNeverComesIsLoggedAndThePaymentStands();
    void receiptItems_data();
    void receiptItems();
    void twoPurchasesKeepOnlyTheirOwnReceipts();
    void refusals_data();
    void refusals();
    void cancelStopsTheTransaction();
    void anApprovalAfterTheCancelIsShown();
    void aLostLineEndsTheWait();
    void displayListIsWrittenMasked();
};

void TestBabsTerminal::terminalAddress_data()
{
    QTest::addColumn<QString>("lanAddress");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("expectedPort");
    QTest::newRow("none, port x") << QString() << QStringLiteral("x") << QStringLiteral("127.0.0.1") << 2000;
    QTest::newRow("blank, no port") << QStringLiteral("  ") << QString() << QStringLiteral("127.0.0.1")
                                    << 2000;
    QTest::newRow("given") << QStringLiteral(" 10.1.2.3 ") << QStringLiteral("2500")
                           << QStringLiteral("10.1.2.3") << 2500;
}

void TestBabsTerminal::terminalAddress()
{
    QFETCH(QString, lanAddress);
    QFETCH(QString, port);
    QFETCH(QString, address);
    QFETCH(int, expectedPort);
    ConfigSection config;
    // A null string leaves the key out of the section altogether, which is a different case from
    // the row that sets it to blanks.
    if (!lanAddress.isNull())
        config.set(QStringLiteral("LanAddress"), lanAddress);
    if (!port.isNull())
        config.set(QStringLiteral("Port"), port);
    ScriptedPrompter prompter;
    DeviceServices services;
    services.prompter = &prompter;
    QTemporaryDir folder;
    TBabsPaylinkBankTerminal driver(services, config);
    driver.setClosePause(0);
    driver.setDisplayListFolder(folder.path());
    // Initialize is not called, so this looks at the chosen address and port without needing a
    // simulator.
    driver.Api().initLan(driver.LanAddress(), driver.Port());
    QCOMPARE(driver.Api().lanAddress(), address);
    QCOMPARE(driver.Api().lanPort(), expectedPort);
}

void TestBabsTerminal::purchaseSendsItsAmounts_data()
{
    QTest::addColumn<double>("total");
    QTest::addColumn<QString>("amount");
    QTest::newRow("249.90") << 24990.0 << QStringLiteral("24990");
    // Amounts are in øre and must be rounded, not cut off: 1000.6 is sent as 1001.
    QTest::newRow("rounded to whole øre") << 1000.6 << QStringLiteral("1001");
}

void TestBabsTerminal::purchaseSendsItsAmounts()
{
    QFETCH(double, total);
    QFETCH(QString, amount);
    BabsRig rig;
    rig.answer(QStringLiteral("0"));
    QVERIFY(rig.driver->SendBabs(total, 0, 0));
    QCOMPARE(rig.sim.callsOf(QStringLiteral("open")).size(), 1);
    QCOMPARE(rig.sim.callsOf(QStringLiteral("start")),
             (QList<QStringList>{{QStringLiteral("start"), QStringLiteral("4352")}}));
    QCOMPARE(rig.sim.callsOf(QStringLiteral("sendAmounts")),
             (QList<QStringList>{
                 {QStringLiteral("sendAmounts"), amount, QStringLiteral("0"), QStringLiteral("0")}}));
    QCOMPARE(rig.driver->DisplayTextList(), QStringList{QStringLiteral("SETT INN KORT")});
    QCOMPARE(rig.prompter.problems(), QString());
}

void TestBabsTerminal::receiptsThatFollowTheResultAreWaitedFor()
{
    BabsRig rig;
    // The merchant's receipt starts 600 ms late, after the result. The text is compared straight
    // after SendBabs, so that call itself must have waited for it.
    rig.receipts(QStringLiteral("KUNDE"), QStringLiteral("BRUKERSTED"), 600);
    rig.answer(QStringLiteral("0"));
    QVERIFY(rig.driver->SendBabs(24990, 0, 0));
    QCOMPARE(rig.driver->strPrintText(), bothReceipts(QStringLiteral("KUNDE"), QStringLiteral("BRUKERSTED")));
    QCOMPARE(rig.sim.callsOf(QStringLiteral("end")).size(), 1);
}

void TestBabsTerminal::aMerchantReceiptThatNeverComesIsLoggedAndThePaymentStands()
{
    BabsRig rig;
    // The call is answered but no receipt item follows, so the wait has to run out. It is set to
    // 300 before the purchase to keep the test short.
    rig.sim.on(QStringLiteral("merchantReceipt"), {1, {}});
    rig.driver->setReceiptWait(300);
    rig.answer(QStringLiteral("0"));
    QVERIFY(rig.driver->SendBabs(24990, 0, 0));
    // With one of the pair missing nothing is printed, though the customer's receipt is still
    // scripted.
    QCOMPARE(rig.driver->strPrintText(), QString());
    QVERIFY(rig.textLogged().contains(QStringLiteral("Kvitteringen fra betalingsterminalen kom ikke")));
    // The payment stands, so the missing receipt goes to the log and the cashier gets no message.
    QCOMPARE(rig.prompter.problems(), QString());
}

// The item number decides the layout: 22 and 23 fill the line with dots after the text, 25 and 26
// put a row of dots above it, and 27 sets it between blank lines. These blank lines hold one
// space. Item 5 stands for numbers with no layout of their own.
void TestBabsTerminal::receiptItems_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("lines");
    QTest::newRow("22") << 22 << QStringLiteral(" \nSUM........................\n \n");
    QTest::newRow("23") << 23 << QStringLiteral(" \nSUM........................\n \n");
    QTest::newRow("25") << 25 << QStringLiteral(" \n........................\nSUM\n");
    QTest::newRow("26") << 26 << QStringLiteral(" \n........................\nSUM\n");
    QTest::newRow("27") << 27 << QStringLiteral(" \nSUM\n \n");
    QTest::newRow("another") << 5 << QStringLiteral("SUM\n");
}

void TestBabsTerminal::receiptItems()
{
    QFETCH(int, item);
    QFETCH(QString, lines);
    BabsRig rig;
    rig.sim.on(QStringLiteral("customerReceipt"), {1, {receiptItem(1, -1, QStringLiteral("K"))}});
    // The type 3 item in the middle belongs to neither receipt, and its text must not show up in
    // the print.
    rig.sim.on(QStringLiteral("merchantReceipt"),
               {1,
                {receiptItem(2, item, QStringLiteral("SUM")), receiptItem(3, 1, QStringLiteral("IKKE")),
                 receiptItem(2, -1, QStringLiteral("S"))}});
    rig.answer(QStringLiteral("0"));
    QVERIFY(rig.driver->SendBabs(100, 0, 0));
    QCOMPARE(rig.driver->strPrintText(), QStringLiteral("K\n---- end of receipt ----\n") + lines +
                                             QStringLiteral("S\n ---- end of receipt ----\n"));
}

void TestBabsTerminal::twoPurchasesKeepOnlyTheirOwnReceipts()
{
    BabsRig rig;
    rig.answer(QStringLiteral("0"));
    QVERIFY(rig.driver->SendBabs(100, 0, 0));
    // Scripted anew so that the two purchases differ; text left over from the first would show in
    // the comparison.
    rig.receipts(QStringLiteral("KUNDE 2"), QStringLiteral("BRUKERSTED 2"));
    QVERIFY(rig.driver->SendBabs(200, 0, 0));
    QCOMPARE(rig.driver->strPrintText(),
             bothReceipts(QStringLiteral("KUNDE 2"), QStringLiteral("BRUKERSTED 2")));
}

void TestBabsTerminal::refusals_data()
{
    QTest::addColumn<QString>("code");
    QTest::newRow("declined") << QStringLiteral("5");
    // QString::toInt gives 0 for text that is no number, so a conversion that ignored its failure
    // flag would take "x", or the empty code below, for an approval.
    QTest::newRow("garbled") << QStringLiteral("x");
    QTest::newRow("empty") << QString();
}

void TestBabsTerminal::refusals()
{
    QFETCH(QString, code);
    BabsRig rig;
    rig.answer(code);
    QVERIFY(!rig.driver->SendBabs(100, 0, 0));
    // A refusal shows in the return value alone; the prompter is not used.
    QCOMPARE(rig.prompter.problems(), QString());
}

void TestBabsTerminal::cancelStopsTheTransaction()
{
    BabsRig rig;
    // No result ever follows, so the payment stays open until the button is clicked.
    rig.sim.on(QStringLiteral("sendAmounts"), {1, {}});
    TfrmBankterminalTransaction& window = rig.driver->BankterminalTransaction();
    // Arranged before SendBabs, because that call does not return until the window is done.
    whenShown(window, [&window] { window.CancelBtn->click(); });
    QVERIFY(!rig.driver->SendBabs(100, 0, 0));
    QCOMPARE(rig.sim.callsOf(QStringLiteral("cancel")).size(), 1);
    QCOMPARE(rig.prompter.problems(), QString());
}

void TestBabsTerminal::anApprovalAfterTheCancelIsShown()
{
    BabsRig rig;
    rig.sim.on(QStringLiteral("sendAmounts"), {1, {}});
    TfrmBankterminalTransaction& window = rig.driver->BankterminalTransaction();
    whenShown(window, [&window] { window.CancelBtn->click(); });
    // The sale has already been told false here, so an approval that comes later is not counted as
    // paid. That is why the cashier must be shown the amount: 12550 øre reads as kr 125,50.
    QVERIFY(!rig.driver->SendBabs(12550, 0, 0));
    rig.prompter.expectMessage(
        QStringLiteral("Betalingsterminalen godkjente kr 125,50 etter at ventetiden var slutt. "
                       "Beløpet er ikke registrert i kassen: registrer betalingen eller "
                       "tilbakefør beløpet."));
    rig.sim.push({result(QStringLiteral("0"))});
    // The late result arrives through the event loop, so the message has to be waited for.
    QTRY_COMPARE_WITH_TIMEOUT(rig.prompter.problems(), QString(), HangGuardMs);
    QVERIFY(rig.textLogged().contains(QStringLiteral("kr 125,50")));
}

void TestBabsTerminal::aLostLineEndsTheWait()
{
    BabsRig rig;
    rig.sim.on(QStringLiteral("sendAmounts"), {1, {}});
    rig.prompter.expectMessage(QStringLiteral("Forbindelsen med betalingsterminalen ble brutt"));
    // The line is cut once the window is up, in the middle of the wait. SendBabs must then give up
    // with a message and not wait on for a result.
    whenShown(rig.driver->BankterminalTransaction(), [&rig] { rig.sim.dropClient(); });
    QVERIFY(!rig.driver->SendBabs(100, 0, 0));
    QCOMPARE(rig.prompter.problems(), QString());
}

void TestBabsTerminal::displayListIsWrittenMasked()
{
    // Kept outside the rig's scope, so that the file is still there to read after the driver is
    // gone.
    QTemporaryDir folder;
    {
        BabsRig rig;
        rig.driver->setDisplayListFolder(folder.path());
        rig.sim.on(QStringLiteral("sendAmounts"), {1,
                                                   {Sim::event(QStringLiteral("terminalDspEvent"),
                                                               {QStringLiteral("KORT 4925000012345678")}),
                                                    result(QStringLiteral("5"))}});
        QVERIFY(!rig.driver->SendBabs(100, 0, 0));
    }
    QFile list(QDir(folder.path()).filePath(QStringLiteral("BankDisplayList.txt")));
    QVERIFY(list.open(QIODevice::ReadOnly));
    // Of the sixteen digits the first six and last four stay and the six between become stars:
    // 4925000012345678 turns into 492500******5678.
    QCOMPARE(QString::fromUtf8(list.readAll()), QStringLiteral("KORT 492500******5678\n"));
}

LUMORA_TEST_MAIN(TestBabsTerminal)
#include "tst_babsterminal.moc"
