/*
 * Runs the card keyboard's driver over a pseudo-terminal with a simulated keyboard at the other
 * end. PrehOnTerminal links the terminal to a port name and takes the driver through Initialize,
 * Open and Ready in that order; execute then shows the dialog and returns the card's characters,
 * or an empty string when the payment was cancelled or timed out. Time-outs follow a manual clock,
 * which a test moves from a timer running in the dialog's event loop. The texts sent to the
 * keyboard tell how a payment ended.
 */
#include "devices/readers/Preh.h"
#include "PrehSimulator.h"
#include "PtyDevice.h"
#include "RecordingModemLines.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"
#include "support/ManualClock.h"

#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

const QByteArray SixteenCharacters("1234567890123456");

// The card keyboard on a pseudo-terminal, and its reader, ready as the payment screen makes it.
struct PrehOnTerminal
{
    QTemporaryDir folder;
    PtyDevice line;
    // Built on the line, so it has to be declared after it.
    PrehSimulator keyboard{line};
    ManualClock clock;
    std::unique_ptr<TPreh> preh;

    // A pseudo-terminal has no control lines: the port's own refuse to be set.
    explicit PrehOnTerminal(ModemLinesOf modemLines = SerialModemLines::Of)
    {
        // COM1 resolves to com0 in this folder, the port's number less one. The link must be there
        // before Initialize opens the port.
        line.LinkAs(folder.filePath(QStringLiteral("com0")));
        preh = std::make_unique<TPreh>(
            PortMapping(folder.filePath(QStringLiteral("com%d"))).resolve(QStringLiteral("COM1")), clock,
            QLocale(QLocale::NorwegianBokmal, QLocale::Norway), std::move(modemLines));
        preh->Initialize();
        preh->Open();
        preh->Ready();
    }
    // The length is the number of characters that makes the card complete, and it must be set
    // before the window starts to wait.
    QString execute(int cardDataLength, Money amount)
    {
        preh->SetCardDataLength(cardDataLength);
        TfrmSpesialKort window(*preh);
        return window.Execute(amount);
    }
};

} // namespace

class TestPreh : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsTheCardAndTheConfirmation();
    void opensWithRtsOnAndDtrLow_data();
    void opensWithRtsOnAndDtrLow();
    void cardDataLength_data();
    void cardDataLength();
    void escapeCancels();
    void noKeyTimesOut();
};

void TestPreh::readsTheCardAndTheConfirmation()
{
    PrehOnTerminal till;
    // 17 bytes go in and 16 characters must come out, without the separator in the middle. The
    // literal is split because the digits after \xFA would otherwise be read as part of the
    // escape.
    till.keyboard.card = QByteArray("12345678\xFA"
                                    "90123456",
                                    17);
    QCOMPARE(till.execute(16, Money::parse(QStringLiteral("125.50"), QLocale::c())),
             QString::fromLatin1(SixteenCharacters));
    QCOMPARE(till.keyboard.cardRequests, 1);
    QVERIFY(till.line.Received().contains(QByteArray("\xEF\x1A", 2)));
    // One leading byte, 26 characters and the closing zero make 28; the length is given so that
    // the zero is compared too. The amount was parsed with a point and is shown with the Norwegian
    // comma.
    QVERIFY(till.line.Received().contains(QByteArray("\xEC"
                                                     "Godkjenn belop  kr. 125,50\0",
                                                     28)));
    // The last text may still be on its way when Execute returns, so it is waited for.
    QTRY_COMPARE_WITH_TIMEOUT(till.keyboard.texts.value(till.keyboard.texts.size() - 1),
                              QStringLiteral("Godkjent"), HangGuardMs);
    QVERIFY(till.keyboard.texts.contains(QStringLiteral("Dra kortet ditt")));
}

void TestPreh::opensWithRtsOnAndDtrLow_data()
{
    QTest::addColumn<RecordingModemLines::Answer>("answer");
    QTest::addColumn<QStringList>("settings");
    const QStringList set{QStringLiteral("RTS on"), QStringLiteral("DTR off")};
    const QStringList refused{QStringLiteral("RTS on refused"), QStringLiteral("DTR off refused")};
    // Initialize opens the port once, and Open again for the transactions.
    QTest::newRow("lines taken") << RecordingModemLines::Answer::Takes << set + set;
    // A refusal is recorded for both openings, which shows that the first one does not stop the
    // driver from opening again.
    QTest::newRow("lines refused") << RecordingModemLines::Answer::Refuses << refused + refused;
    QTest::newRow("a pseudo-terminal's own lines")
        << RecordingModemLines::Answer::AsThePortDoes << refused + refused;
}

void TestPreh::opensWithRtsOnAndDtrLow()
{
    QFETCH(RecordingModemLines::Answer, answer);
    QFETCH(QStringList, settings);
    RecordingModemLines lines(answer);
    PrehOnTerminal till(lines.linesOf());
    QCOMPARE(lines.settings(), settings);
    // The card must be read in all the rows, so refused lines may not end the payment.
    till.keyboard.card = SixteenCharacters;
    QCOMPARE(till.execute(16, Money::fromUnits(10)), QString::fromLatin1(SixteenCharacters));
}

void TestPreh::cardDataLength_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("timeOut");
    QTest::addColumn<QString>("result");
    QTest::newRow("complete at 16") << 16 << false << QString::fromLatin1(SixteenCharacters);
    // The card has only 16 characters, so a length of 17 is never reached, and the driver must not
    // hand over what it has.
    QTest::newRow("17 waits until the time-out") << 17 << true << QString();
}

void TestPreh::cardDataLength()
{
    QFETCH(int, length);
    QFETCH(bool, timeOut);
    QFETCH(QString, result);
    PrehOnTerminal till;
    till.keyboard.card = SixteenCharacters;
    // Once the card is swiped the clock moves past the time-out.
    QTimer clockMover;
    bool moved = false;
    QObject::connect(&clockMover, &QTimer::timeout, [&] {
        if (timeOut && !moved && till.keyboard.cardRequests > 0) {
            // Set before the wait, because qWait handles events and the timer would otherwise come
            // in here again.
            moved = true;
            // Real time for the card's characters to cross the terminal before the clock jumps.
            QTest::qWait(100);
            till.clock.advanceMSecs(20001);
        }
    });
    clockMover.start(10);
    QCOMPARE(till.execute(length, Money::fromUnits(10)), result);
    if (result.isEmpty())
        QTRY_VERIFY_WITH_TIMEOUT(till.keyboard.texts.contains(QStringLiteral("Avbrutt")), HangGuardMs);
}

void TestPreh::escapeCancels()
{
    PrehOnTerminal till;
    till.keyboard.card = SixteenCharacters;
    // The card is complete, and it is the key that cancels. The result is empty as after a
    // time-out.
    till.keyboard.key = '\x1B';
    QCOMPARE(till.execute(16, Money::fromUnits(10)), QString());
    QTRY_VERIFY_WITH_TIMEOUT(till.keyboard.texts.contains(QStringLiteral("Avbrutt")), HangGuardMs);
    // Asked only once the cancelled text has arrived, so an approval sent before it would have
    // been seen.
    QVERIFY(!till.keyboard.texts.contains(QStringLiteral("Godkjent")));
}

void TestPreh::noKeyTimesOut()
{
    PrehOnTerminal till;
    till.keyboard.card = SixteenCharacters;
    // The card is complete at 16 characters, so what runs out is the wait for a key.
    till.keyboard.key = 0;
    QTimer clockMover;
    QObject::connect(&clockMover, &QTimer::timeout, [&] {
        // The clock stands still until the driver has sent these two bytes; moving it earlier
        // could end the wait for the card instead.
        if (till.line.Received().contains(QByteArray("\xEF\x20", 2))) {
            // Stopped first, since the wait below handles events and would let the timer fire
            // again.
            clockMover.stop();
            QTest::qWait(100);
            till.clock.advanceMSecs(20001);
        }
    });
    clockMover.start(10);
    QCOMPARE(till.execute(16, Money::fromUnits(10)), QString());
}

LUMORA_TEST_MAIN(TestPreh)
#include "tst_preh.moc"
