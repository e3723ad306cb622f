/*
 * Tests the purse reader's driver and its payment window against a simulated reader that keeps the
 * frames it gets. The manual clock moves only when the code under test pauses or pumps events, or
 * so long waits cost little real time. A call begins with a reset and a card information frame, so
 * the purchase tests look for the purse command from the third frame on. The simulator's faults
 * are set per command byte, which lets the frames before the faulty one pass normally.
 */
#include "devices/readers/SagioKort.h"
#include "frame/Exception.h"
#include "PtyDevice.h"
#include "SagioSimulator.h"
#include "support/main/TestMain.h"
#include "support/ManualClock.h"
#include "support/ScriptedPrompter.h"

#include <QTemporaryDir>
#include <QTest>
#include <QThread>

namespace {

// A purse reader on COM1 of a temporary folder, and the window over it.
struct SagioOnTerminal
{
    QTemporaryDir folder;
    PtyDevice line;
    // Answers on the line, so it is declared after it.
    SagioSimulator reader{line};
    ManualClock clock;
    ScriptedPrompter prompter;
    std::unique_ptr<TfrmSagioKort> window;

    explicit SagioOnTerminal(TSagio::Settings settings = longWait())
    {
        // The port mapping turns COM1 into com0 in this folder, and the link must exist before a
        // reader is selected.
        line.LinkAs(folder.filePath(QStringLiteral("com0")));
        DeviceServices services;
        services.prompter = &prompter;
        services.clock = &clock;
        // A pause takes no real time; it only moves the clock.
        services.pause = [this](int ms) { clock.advanceMSecs(ms); };
        // Real time passes too, so that the reader's answers cross the terminal; deferred deletes wait for
        // the loop that asked for them.
        services.pumpEvents = [this](int ms) {
            QCoreApplication::processEvents();
            if (ms > 0)
                QThread::msleep(2);
            // Moves by the full time asked for although about two milliseconds have passed, so a
            // time-out of 3000 ms is reached much sooner than that.
            clock.advanceMSecs(ms);
        };
        // Port 0 means that there is no second reader.
        window =
            std::make_unique<TfrmSagioKort>(services, PortMapping(folder.filePath(QStringLiteral("com%d"))),
                                            settings, TfrmSagioKort::Ports{1, 0});
        QVERIFY(window->SelectSagio(1));
    }
    // Long enough that an answer always comes in time, however loaded the machine.
    static TSagio::Settings longWait()
    {
        TSagio::Settings settings;
        // Counted on the manual clock, not in real time.
        settings.TimeoutMS = 600000;
        return settings;
    }
    TSagio& sagio() { return window->Reader(); }
    // The serial number as the driver writes it in text; the reader's own serial holds the eight
    // bytes that the frames carry.
    QString serial() const { return QStringLiteral("0807060504030201"); }
};

} // namespace

class TestSagio : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void resetAndCardInformationFrames();
    void cardInformationIsRead();
    void purseAmountsInOre_data();
    void purseAmountsInOre();
    void wrongSequenceIsAnError();
    void ignoredSequenceErrorIsAccepted();
    void garbledCardInformationIsNoAnswer();
    void twoAnswersBackToBackTimeOut();
    void garbledPurseAnswerEndsTheCardsTransaction();
    void rejectedPurseIsNotPaid();
    void otherCardThanTheSalesIsRefused();
    void refillableAmountIsLimitLessBalance();
    void onlyOneReaderHidesTheSecondButton();
};

void TestSagio::resetAndCardInformationFrames()
{
    SagioOnTerminal till;
    SagioCardInformation card;
    QVERIFY(till.sagio().GetCardInformation(card));
    QCOMPARE(till.reader.frames.size(), 2);
    // The last byte brings the sum of the frame to 100 hex: 01, 10, 02 and 05 make 18, and E8 is
    // what remains. The next frame makes 17 and ends in E9.
    QCOMPARE(till.reader.frames.at(0), QByteArray::fromHex("011002050000E8"));
    QCOMPARE(till.reader.frames.at(1), QByteArray::fromHex("011002030100E9"));
}

void TestSagio::cardInformationIsRead()
{
    SagioOnTerminal till;
    // In øre, so -123.45 kroner; the sign has to survive the reading.
    till.reader.balance = -12345;
    SagioCardInformation card;
    QVERIFY(till.sagio().GetCardInformation(card));
    QCOMPARE(card.StatusCode, 0);
    QCOMPARE(card.CardSerialNumber, till.serial());
    QCOMPARE(card.CardSerialNumberAsString, till.reader.serial);
    QCOMPARE(card.Amount1, -12345);
    QCOMPARE(card.StatusString(), QStringLiteral("Kortet står i kortleseren, klart for transaksjon"));
}

void TestSagio::purseAmountsInOre_data()
{
    QTest::addColumn<QString>("kroner");
    QTest::addColumn<QByteArray>("amount1");
    // A top-up is a negative purchase. -100 kroner is -10000 øre, FFFFD8F0 as a 32-bit number,
    // sent with the lowest byte first.
    QTest::newRow("top-up of 100 kr") << QStringLiteral("-100") << QByteArray::fromHex("F0D8FFFF");
    // 12.5 øre goes to the even 12, 0C in hex, and 13.5 in the next row to the even 14, 0E.
    QTest::newRow("half øre to even, down") << QStringLiteral("0.125") << QByteArray::fromHex("0C000000");
    QTest::newRow("half øre to even, up") << QStringLiteral("0.135") << QByteArray::fromHex("0E000000");
    QTest::newRow("one øre") << QStringLiteral("0.01") << QByteArray::fromHex("01000000");
}

void TestSagio::purseAmountsInOre()
{
    QFETCH(QString, kroner);
    QFETCH(QByteArray, amount1);
    SagioOnTerminal till;
    QString card = till.serial();
    QVERIFY(till.window->Purchase(card, QString(), Money::parse(kroner, QLocale::c()), {}));
    // Byte 3 of the frame is the command, the eight bytes from 6 are the card's serial and the
    // four from 14 the amount.
    const QByteArray purse = till.reader.frames.at(2);
    QCOMPARE(quint8(purse.at(3)), quint8(0x01));
    QCOMPARE(purse.mid(6, 8), till.reader.serial);
    QCOMPARE(purse.mid(14, 4), amount1);
    // The transaction is followed until the reader says it is done.
    QCOMPARE(till.reader.commands().mid(3), (QList<quint8>{0x06, 0x06, 0x06}));
    QCOMPARE(till.prompter.problems(), QString());
}

void TestSagio::wrongSequenceIsAnError()
{
    SagioOnTerminal till;
    // Only the answer to card information is wrong; the reset before it is answered properly.
    till.reader.wrongSequence.insert(0x03);
    SagioCardInformation card;
    try {
        till.sagio().GetCardInformation(card);
        QFAIL("A wrong sequence was taken as an answer");
    } catch (const Exception& error) {
        // The brackets hold the number received and the number expected: the reset went out as 0,
        // so this frame is 1. The answer's bytes follow in the message, and only their beginning
        // is compared.
        QVERIFY2(error.message().startsWith(QStringLiteral("Feil i sekvensen (8, 1) 01 10 02 03 08")),
                 qPrintable(error.message()));
    }
    // An error must leave the driver free for the next command.
    QVERIFY(!till.sagio().IsBusy());
}

void TestSagio::ignoredSequenceErrorIsAccepted()
{
    TSagio::Settings settings = SagioOnTerminal::longWait();
    settings.IgnoreSequenceError = true;
    // The log is the one place where an ignored error can be seen, so it is switched on here.
    settings.EnableLogging = true;
    SagioOnTerminal till(settings);
    till.reader.wrongSequence.insert(0x03);
    SagioCardInformation card;
    QVERIFY(till.sagio().GetCardInformation(card));
    QCOMPARE(card.CardSerialNumber, till.serial());
    QVERIFY(till.sagio().LogLines().filter(QStringLiteral("Sekvensfeil ignorert (8, 1)")).size() == 1);
}

void TestSagio::garbledCardInformationIsNoAnswer()
{
    SagioOnTerminal till;
    // An answer whose check byte does not fit is dropped, and the call ends with the message for
    // missing card data, not with a sequence error.
    till.reader.garbleCheckByte.insert(0x03);
    SagioCardInformation card;
    try {
        till.sagio().GetCardInformation(card);
        QFAIL("A garbled answer was taken");
    } catch (const Exception& error) {
        QCOMPARE(error.message(), QStringLiteral("Klarte ikke å få tak i kort data"));
    }
}

void TestSagio::twoAnswersBackToBackTimeOut()
{
    TSagio::Settings settings;
    // Short, because this call is expected to run into its time-out.
    settings.TimeoutMS = 3000;
    SagioOnTerminal till(settings);
    // The driver must not pick the first of two answers that arrive together; the call ends as if
    // the amount had not come.
    till.reader.answerTwice.insert(0x02);
    SagioAmountLimit limit;
    try {
        till.sagio().GetAmountLimit(limit);
        QFAIL("Two answers were taken as one");
    } catch (const Exception& error) {
        QCOMPARE(error.message(), QStringLiteral("Klarte ikke å få tak i beløpet"));
    }
    QVERIFY(!till.sagio().IsBusy());
}

void TestSagio::garbledPurseAnswerEndsTheCardsTransaction()
{
    SagioOnTerminal till;
    till.reader.garbleCheckByte.insert(0x01);
    till.prompter.expectMessage(QStringLiteral("Klarte ikke å sende kjøp"));
    QString card = till.serial();
    QVERIFY(!till.window->Purchase(card, QString(), Money::fromUnits(50), {}));
    // The purse command is followed by 0x0A and not by the 0x06 polling of a purchase that goes
    // through.
    QCOMPARE(till.reader.commands().mid(2), (QList<quint8>{0x01, 0x0A}));
    QCOMPARE(till.prompter.problems(), QString());
}

void TestSagio::rejectedPurseIsNotPaid()
{
    SagioOnTerminal till;
    // The frame itself is answered here, and it is the reader that says no; the purchase must
    // still return false.
    till.reader.rejectPurse = true;
    till.prompter.expectMessage(QStringLiteral("Purse transaction rejected"));
    QString card = till.serial();
    QVERIFY(!till.window->Purchase(card, QString(), Money::fromUnits(50), {}));
    QCOMPARE(till.prompter.problems(), QString());
}

void TestSagio::otherCardThanTheSalesIsRefused()
{
    SagioOnTerminal till;
    // The message names the sale's card first and then the one in the reader.
    till.prompter.expectMessage(
        QStringLiteral("Det er satt inn et nytt kort i kortleseren. Gå tilbake til bongen 1111 - %1")
            .arg(till.serial()));
    QString card = QStringLiteral("1111");
    QVERIFY(!till.window->Purchase(card, QString(), Money::fromUnits(50), {}));
    // The cards are compared before the purse command is sent, so the other card is not charged.
    QVERIFY(!till.reader.commands().contains(0x01));
    QCOMPARE(till.prompter.problems(), QString());
}

void TestSagio::refillableAmountIsLimitLessBalance()
{
    SagioOnTerminal till;
    till.reader.limit = 100000;
    till.reader.balance = 25050;
    // 100000 less 25050 is 74950 øre, or 749.50 kroner.
    QCOMPARE(till.window->GetRefillableAmount(),
             std::optional<Money>(Money::parse(QStringLiteral("749.50"), QLocale::c())));
}

void TestSagio::onlyOneReaderHidesTheSecondButton()
{
    SagioOnTerminal till;
    QVERIFY(till.window->OnlyOneSagio());
    auto* second = till.window->findChild<QWidget*>(QStringLiteral("bbtnSagio2"));
    // The window is not shown in this test, so isVisible would be false for a button that was not
    // hidden too; isHidden tells whether it was hidden itself.
    QVERIFY(second && second->isHidden());
}

LUMORA_TEST_MAIN(TestSagio)
#include "tst_sagio.moc"
