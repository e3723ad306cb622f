/*
 * Checks the bytes the receipt printer puts on its serial line, how it reads the drawer's answer,
 * and when the drawer is allowed to open. Tests that need an open port build a PrinterOnTerminal,
 * call the printer and then read what arrived at the other end of the line. The title tests need
 * no port and read the print display callback instead. Time-outs are measured on the rig's clock,
 * so a test compares that clock before and after a call.
 */
#include "DeviceRig.h"
#include "devices/Hardware.h"
#include "devices/ReceiptPrinter.h"
#include "PtyDevice.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QStringList>
#include <QTest>

// A printer on COM1 with the shipped ini, opened and cleared of what opening sent.
struct PrinterOnTerminal
{
    DeviceRig rig;
    // Initialised from rig, so rig has to stay declared above it. The 1 corresponds to the COM1
    // that the constructor sets.
    PtyDevice& line = rig.plug(1);
    // Declared after rig, so it is destroyed first, while the rig it was made from still exists.
    std::unique_ptr<THardware> hardware;
    TReceiptPrinter* printer = nullptr;

    PrinterOnTerminal()
    {
        hardware = rig.hardware();
        printer = hardware->ReceiptPrinter();
        // The port must be named and announced through PortChanged before OpenSerials, which opens
        // the ports as they are set at that moment.
        printer->SetPort(QStringLiteral("COM1"));
        hardware->PortChanged();
        hardware->OpenSerials();
    }
};

class TestReceiptPrinterBytes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void operationsSendTheShippedSequences_data();
    void operationsSendTheShippedSequences();
    void drawerStateFromTheAnswer_data();
    void drawerStateFromTheAnswer();
    void drawerStateAskedAgainWhileWaitingIsUnknown();
    void drawerWithoutPrinterLineIsClosed();
    void unknownOrOpenDrawerStopsTheSave();
    void storedJobReprintsWithoutDrawerKicks();
    void writeErrorIsShownOnceAndNotCountedAsPrinted();
    void titleLines_data();
    void titleLines();
    void drawerKeyNeedsLoginAndReason_data();
    void drawerKeyNeedsLoginAndReason();
};

void TestReceiptPrinterBytes::operationsSendTheShippedSequences_data()
{
    QTest::addColumn<int>("operation");
    QTest::addColumn<QByteArray>("expected");
    // The expected rows repeat this prefix inside a single operation: the CutPaper row holds it
    // four times, the OpenDrawer row once. Dropping or merging one of them in the printer code
    // changes the bytes and fails the row.
    const QByteArray select = QByteArray::fromHex("1b3d01");
    // The number in the first column selects the case in the test's switch, so a new row needs a
    // matching case there.
    QTest::newRow("InitPrinter") << 0
                                 << select + QByteArray::fromHex("1b40 1b7405") + select +
                                        QByteArray::fromHex("1b6101");
    QTest::newRow("OpenDrawer") << 1 << select + QByteArray::fromHex("1b7030 3131");
    QTest::newRow("CutPaper") << 2
                              << select + select + select + QByteArray::fromHex("0a") + select +
                                     QByteArray::fromHex("1b69");
    // The digits travel as plain characters ended by a zero byte, and the line feed follows with a
    // prefix of its own. The arguments can be traced in the bytes: 80 appears as hex 50, and true
    // gives 4802 where the ITF row's false gives 4800.
    QTest::newRow("PrintBarcode EAN-13")
        << 3
        << select + QByteArray::fromHex("1d4802 1d6850 1d6b02") + "5701234567892" +
               QByteArray::fromHex("00") + select + QByteArray::fromHex("0a");
    // Each Norwegian letter must arrive as one byte (91, 9b, 86), not as a UTF-8 pair. The
    // attributes go on before the text and off after it in reverse order.
    QTest::newRow("æøå, three attributes")
        << 4
        << select + QByteArray::fromHex("1b2131 1b4531 1b4731 919b86 1b4730 1b4530 1b2100") + select +
               QByteArray::fromHex("0a");
    // With 0 as the third argument the whole 1d68 sequence is left out, not sent with a zero.
    // QChar(5) arrives unchanged as the byte 05.
    QTest::newRow("ITF barcode of 8 digits")
        << 5
        << select + QByteArray::fromHex("1d4800 1d6b05") + "12345670" + QByteArray::fromHex("00") + select +
               QByteArray::fromHex("0a");
}

void TestReceiptPrinterBytes::operationsSendTheShippedSequences()
{
    QFETCH(int, operation);
    QFETCH(QByteArray, expected);
    PrinterOnTerminal till;
    switch (operation) {
    case 0:
        till.printer->InitPrinter();
        break;
    case 1:
        till.printer->OpenDrawer();
        break;
    case 2:
        till.printer->CutPaper();
        break;
    case 3:
        till.printer->PrintBarcode(QStringLiteral("5701234567892"), true, 80, QChar(0));
        break;
    case 4:
        till.printer->SetDoubleStrike(true);
        till.printer->SetEmphasized(true);
        till.printer->SetDoubleHigh(true);
        till.printer->Print(QStringLiteral("æøå"));
        break;
    case 5:
        till.printer->PrintBarcode(QStringLiteral("12345670"), false, 0, QChar(5));
        break;
    }
    // The bytes cross the line asynchronously, so the comparison is retried until it holds or
    // HangGuardMs runs out. Hex text keeps a mismatch readable.
    QTRY_COMPARE_WITH_TIMEOUT(till.line.Received().toHex(' '), expected.toHex(' '), HangGuardMs);
    QCOMPARE(till.rig.prompter.problems(), QString());
}

void TestReceiptPrinterBytes::drawerStateFromTheAnswer_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<int>("state");
    QTest::newRow("00 open") << QByteArray(1, 0) << int(drawerStateOpen);
    QTest::newRow("01 closed") << QByteArray(1, 1) << int(drawerStateClosed);
    QTest::newRow("no answer") << QByteArray() << int(drawerStateUnknown);
    QTest::newRow("garbled") << QByteArray(1, 'x') << int(drawerStateUnknown);
    // A valid first byte is not enough. The answer has to be exactly one byte, so 00 followed by
    // 01 counts as unknown, not as open.
    QTest::newRow("two bytes") << QByteArray::fromHex("0001") << int(drawerStateUnknown);
}

void TestReceiptPrinterBytes::drawerStateFromTheAnswer()
{
    QFETCH(QByteArray, answer);
    QFETCH(int, state);
    PrinterOnTerminal till;
    // Without a scripted answer the line stays silent, which forces GetDrawerState to wait until
    // it times out.
    if (!answer.isEmpty())
        till.line.AnswerOn(QByteArray::fromHex("1d7232"), answer);
    const QDateTime asked = till.rig.clock.now();
    QCOMPARE(int(till.printer->GetDrawerState()), state);
    QVERIFY(till.line.Received().endsWith(QByteArray::fromHex("1b3d01 1d7232")));
    // The wait must last at least 2000 ms on the rig's clock before silence is reported as
    // unknown.
    if (answer.isEmpty())
        QVERIFY(asked.msecsTo(till.rig.clock.now()) >= 2000);
}

// Covers re-entry: while one GetDrawerState waits for its answer, the event pump calls it again.
// The inner call must return unknown at once, and the outer one must still get its own answer.
void TestReceiptPrinterBytes::drawerStateAskedAgainWhileWaitingIsUnknown()
{
    DeviceRig rig;
    PtyDevice& line = rig.plug(1);
    DeviceServices services = rig.services();
    // Captured by reference below while still null. It is filled in once the hardware exists, and
    // that must happen before the first pump.
    TReceiptPrinter* printer = nullptr;
    std::optional<TDrawerState> nested;
    // nested is still empty while the inner call runs, so the guard stops repeats only after that
    // call has returned. The test relies on the inner call not pumping events; if it did, it would
    // recurse without end.
    services.pumpEvents = [&](int ms) {
        if (!nested)
            nested = printer->GetDrawerState();
        QCoreApplication::processEvents();
        // The replaced hook must move the clock itself, or the outer wait could not reach its
        // time-out if the answer failed to come.
        rig.clock.advanceMSecs(ms);
    };
    // The hook is set before this line because the services are handed over at construction.
    THardware hardware(rig.iniFileName(), services);
    printer = hardware.ReceiptPrinter();
    printer->SetPort(QStringLiteral("COM1"));
    hardware.OpenSerials();
    line.AnswerOn(QByteArray::fromHex("1d7232"), QByteArray(1, 1));
    QCOMPARE(printer->GetDrawerState(), drawerStateClosed);
    QCOMPARE(nested, std::optional(drawerStateUnknown));
    // One query on the line for two calls shows that the inner call sent nothing.
    QCOMPARE(line.Received().count(QByteArray::fromHex("1d7232")), 1);
}

// No port is set or opened here. The drawer then reports closed, the one state that
// DrawerStateAllowsSave accepts, so a till without a printer line can still save.
void TestReceiptPrinterBytes::drawerWithoutPrinterLineIsClosed()
{
    DeviceRig rig;
    auto hardware = rig.hardware();
    QCOMPARE(hardware->ReceiptPrinter()->GetDrawerState(), drawerStateClosed);
}

void TestReceiptPrinterBytes::unknownOrOpenDrawerStopsTheSave()
{
    QVERIFY(DrawerStateAllowsSave(drawerStateClosed));
    QVERIFY(!DrawerStateAllowsSave(drawerStateOpen));
    QVERIFY(!DrawerStateAllowsSave(drawerStateUnknown));
}

void TestReceiptPrinterBytes::storedJobReprintsWithoutDrawerKicks()
{
    PrinterOnTerminal till;
    // Each \x1bp011 is the kick 1b 70 30 31 31 from the OpenDrawer row. Both must drop out of the
    // middle of the text, leaving ABC, followed by the usual prefix and line feed.
    const QString stored = QStringLiteral("A\x1bp011"
                                          "B\x1bp011"
                                          "C");
    till.printer->PrintWithoutOpenDrawer(stored);
    QTRY_COMPARE_WITH_TIMEOUT(till.line.Received(),
                              QByteArray::fromHex("1b3d01") + "ABC" + QByteArray::fromHex("1b3d01 0a"),
                              HangGuardMs);
}

void TestReceiptPrinterBytes::writeErrorIsShownOnceAndNotCountedAsPrinted()
{
    PrinterOnTerminal till;
    // Closing the far end before anything is sent makes both writes below fail.
    till.line.Close();
    till.hardware->Enable({perPrinter});
    QVERIFY(!till.hardware->SendToSerial("line 1\n"));
    QVERIFY(!till.hardware->SendToSerial("line 2\n"));
    // Two failed writes give one message, so a long receipt does not raise a dialog for every
    // line.
    QCOMPARE(till.rig.prompter.seen().size(), 1);
    // Only the start is compared, because the test does not fix the error text that follows the
    // bracket.
    QVERIFY2(till.rig.prompter.seen().first().startsWith(
                 QStringLiteral("Klarte ikke å skrive til serieport COM1 (")),
             qPrintable(till.rig.prompter.seen().first()));
    // The document's text is kept for its copy all the same.
    QCOMPARE(till.printer->CurrentJob(), QByteArray("line 1\nline 2\n"));
}

void TestReceiptPrinterBytes::titleLines_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("middle");
    // The middle line is 39 characters wide: 29 between two five-character star groups. Ten
    // characters leave 19 spaces, and the odd one goes to the right, giving 9 before and 10 after.
    QTest::newRow("10 characters") << QStringLiteral("0123456789")
                                   << QStringLiteral("* * *") + QString(9, QLatin1Char(' ')) +
                                          QStringLiteral("0123456789") + QString(10, QLatin1Char(' ')) +
                                          QStringLiteral("* * *");
    const QString long35 = QString(35, QLatin1Char('x'));
    // A title longer than 29 characters gets no padding and is not cut, so this line grows to 45
    // characters.
    QTest::newRow("35 characters") << long35 << QStringLiteral("* * *") + long35 + QStringLiteral("* * *");
}

void TestReceiptPrinterBytes::titleLines()
{
    QFETCH(QString, title);
    QFETCH(QString, middle);
    DeviceRig rig;
    auto hardware = rig.hardware();
    QStringList shown;
    hardware->ReceiptPrinter()->SetPrintDisplay([&shown](const QString& line) { shown << line; });
    hardware->ReceiptPrinter()->PrintTitle(title);
    const QString stars = QStringLiteral("* * * * * * * * * * * * * * * * * * * *");
    QCOMPARE(shown, QStringList({stars, middle, stars}));
}

void TestReceiptPrinterBytes::drawerKeyNeedsLoginAndReason_data()
{
    QTest::addColumn<bool>("loginRequired");
    QTest::addColumn<bool>("loggedIn");
    QTest::addColumn<int>("reason");
    QTest::addColumn<bool>("opened");
    QTest::newRow("login and reason") << true << true << 0 << true;
    QTest::newRow("login cancelled") << true << false << 0 << false;
    // A reason of -1 stands for a cancelled choice. Zero is a valid reason, as the first row
    // shows, so the check cannot be for a non-zero value.
    QTest::newRow("reason cancelled") << true << true << -1 << false;
    // The login callback would refuse here, so the row passes only if the login result has no say
    // when no login is required.
    QTest::newRow("no login needed") << false << false << 2 << true;
}

void TestReceiptPrinterBytes::drawerKeyNeedsLoginAndReason()
{
    QFETCH(bool, loginRequired);
    QFETCH(bool, loggedIn);
    QFETCH(int, reason);
    QFETCH(bool, opened);
    PrinterOnTerminal till;
    int reasonsAsked = 0;
    till.printer->SetDrawerOpeningDialogs(
        {[loggedIn](int) { return loggedIn ? std::optional<QString>(QStringLiteral("7")) : std::nullopt; },
         [&reasonsAsked, reason] {
             ++reasonsAsked;
             return reason;
         }});
    QCOMPARE(till.printer->OpenDrawer(loginRequired), opened);
    // The condition groups as (!loginRequired || loggedIn) ? 1 : 0. The reason is asked for once
    // when the login is passed or not needed, and not at all after a cancelled login.
    QCOMPARE(reasonsAsked, !loginRequired || loggedIn ? 1 : 0);
    if (opened)
        QTRY_COMPARE_WITH_TIMEOUT(till.line.Received(), QByteArray::fromHex("1b3d01 1b7030 3131"),
                                  HangGuardMs);
    // Gives stray bytes a chance to arrive before the refused cases are checked for an empty line.
    QCoreApplication::processEvents();
    QCOMPARE(till.line.Received().isEmpty(), !opened);
}

LUMORA_GUILESS_TEST_MAIN(TestReceiptPrinterBytes)
#include "tst_receiptprinter.moc"
