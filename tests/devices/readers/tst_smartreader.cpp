/*
 * Runs TSmartReader and SmartReaderWatcher against a smart-card service that is started once and
 * shared by the tests, while each test makes its own reader and card. Laying a card on makes the
 * service report it, and the reader then sends its read command and signals a state and a number
 * or an error text. Those signals are recorded in lists, and the tests wait on the lists with the
 * QTRY macros, which keep the event loop running. Since the service outlives a single test, most
 * tests wait for an empty reader and clear the lists before laying their card.
 */
#include "devices/readers/SmartCardException.h"
#include "devices/readers/SmartReader.h"
#include "devices/readers/SmartReaderWatcher.h"
#include "PrivatePcscd.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"
#include "VirtualCard.h"

#include <memory>
#include <QTest>

namespace {

const QByteArray readUidCommand = QByteArray::fromHex("FFCA000000");
const QByteArray laidCardAnswer = QByteArray::fromHex("04A31B2C9000");
// The first four bytes of the answer, lowest first: 04 A3 1B 2C is 0x2C1BA304. The closing 90 00
// is the status and takes no part.
constexpr quint32 laidCardNumber = 740008708;

// What a reader told its owner, in order.
struct ReaderEvents
{
    QList<TSCCardState> states;
    QList<quint32> numbers;
    QStringList unreadable;

    // The lambdas keep this object's address, so the recorder must stay where it was built for as
    // long as the reader can signal.
    explicit ReaderEvents(TSmartReader& reader)
    {
        QObject::connect(&reader, &TSmartReader::OnSCCardState, [this](TSCCardState s) { states << s; });
        QObject::connect(&reader, &TSmartReader::OnSCCardNumber, [this](quint32 n) { numbers << n; });
        QObject::connect(&reader, &TSmartReader::OnSCCardUnreadable,
                         [this](const QString& message) { unreadable << message; });
    }
    // False while nothing has been reported, so a wait on it cannot pass before the reader's first
    // state arrives.
    bool endsWith(TSCCardState state) const { return !states.isEmpty() && states.last() == state; }
    void clear()
    {
        states.clear();
        numbers.clear();
        unreadable.clear();
    }
};

} // namespace

// The contactless reader through a smart-card service of the test's own, with cards laid on its virtual
// reader and taken off again.
class TestSmartReader : public QObject
{
    Q_OBJECT

private:
    // Stopping and starting happens inside this one object, so its card ports can be asked for
    // again after a restart.
    std::unique_ptr<PrivatePcscd> service_;

private Q_SLOTS:
    void initTestCase()
    {
        service_ = std::make_unique<PrivatePcscd>();
        // A failure here makes Qt Test skip the test functions, so they need not check the service
        // themselves.
        QVERIFY2(service_->started(), "the private smart-card service did not start");
    }
    void cleanupTestCase() { service_.reset(); }

    void theNumberOfACardLaidOn_data()
    {
        QTest::addColumn<QString>("readCommand");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QList<quint32>>("numbers");
        QTest::addColumn<QStringList>("unreadable");
        QTest::newRow("four-byte UID") << TSmartReader::DefaultReadCommand() << laidCardAnswer
                                       << QList<quint32>{laidCardNumber} << QStringList();
        QTest::newRow("seven-byte UID")
            << TSmartReader::DefaultReadCommand() << QByteArray::fromHex("04A31B2C5D6E7F9000")
            << QList<quint32>{laidCardNumber} << QStringList();
        QTest::newRow("command in lower case with blanks")
            << QStringLiteral("ff ca 00 00 00") << laidCardAnswer << QList<quint32>{laidCardNumber}
            << QStringList();
        // The answer is a bare status, so no number may be signalled, just one error text.
        QTest::newRow("status 6A 82")
            << TSmartReader::DefaultReadCommand() << QByteArray::fromHex("6A82") << QList<quint32>()
            << QStringList{QStringLiteral("Ingen data returnert")};
    }
    void theNumberOfACardLaidOn()
    {
        QFETCH(QString, readCommand);
        QFETCH(QByteArray, answer);
        QFETCH(QList<quint32>, numbers);
        QFETCH(QStringList, unreadable);
        TSmartReader reader(PrivatePcscd::readerName(0), readCommand);
        ReaderEvents events(reader);
        // The service tells of a card taken off a while after: what it said of the card before this test's
        // is not this test's.
        QTRY_VERIFY_WITH_TIMEOUT(events.endsWith(TSCCardState::sccsNoCard), HangGuardMs);
        // From here the lists hold this card's events alone, which is what lets the later check
        // for sccsAvailable prove anything.
        events.clear();
        VirtualCard card(answer);
        QVERIFY(card.layOn(service_->cardPort(0)));
        // Waiting for either outcome lets a wrong one fail in the comparisons below, with its
        // values shown, instead of running into the timeout.
        QTRY_VERIFY_WITH_TIMEOUT(!events.numbers.isEmpty() || !events.unreadable.isEmpty(), HangGuardMs);
        QCOMPARE(events.numbers, numbers);
        QCOMPARE(events.unreadable, unreadable);
        // An exact match means the command was sent once, and that "ff ca 00 00 00" reached the
        // card as the same five bytes as the default.
        QCOMPARE(card.received(), readUidCommand);
        QVERIFY(events.states.contains(TSCCardState::sccsAvailable));
    }

    void aCardLaidOnAgainIsReadAfresh()
    {
        TSmartReader reader(PrivatePcscd::readerName(0));
        ReaderEvents events(reader);
        // The service tells of a card taken off a while after: what it said of the card before this test's
        // is not this test's.
        QTRY_VERIFY_WITH_TIMEOUT(events.endsWith(TSCCardState::sccsNoCard), HangGuardMs);
        events.clear();
        VirtualCard card(laidCardAnswer);
        QVERIFY(card.layOn(service_->cardPort(0)));
        QTRY_COMPARE_WITH_TIMEOUT(events.numbers.size(), 1, HangGuardMs);
        card.takeOff();
        // The empty state must be seen before the card goes back on. Without this wait the reader
        // could miss the gap and take both layings for one, and no second number would come.
        QTRY_VERIFY_WITH_TIMEOUT(events.endsWith(TSCCardState::sccsNoCard), HangGuardMs);
        QVERIFY(card.layOn(service_->cardPort(0)));
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // argument.
        QTRY_COMPARE_WITH_TIMEOUT(events.numbers, (QList<quint32>{laidCardNumber, laidCardNumber}),
                                  HangGuardMs);
        QCOMPARE(events.states.count(TSCCardState::sccsAvailable), 2);
        // One command for each laying: the second number comes from the card and not from a
        // remembered value.
        QCOMPARE(card.received(), readUidCommand + readUidCommand);
    }

    // The service stopped and started again: its reader goes away with the card on it and comes back.
    void aReaderThatGoesAwayAndComesBackIsFollowed()
    {
        TSmartReader reader(PrivatePcscd::readerName(0));
        ReaderEvents events(reader);
        QTRY_VERIFY_WITH_TIMEOUT(events.endsWith(TSCCardState::sccsNoCard), HangGuardMs);
        VirtualCard card(laidCardAnswer);
        QVERIFY(card.layOn(service_->cardPort(0)));
        QTRY_COMPARE_WITH_TIMEOUT(events.numbers.size(), 1, HangGuardMs);
        // Cleared after the first number, so that the lists below start with the stop of the
        // service.
        events.clear();
        service_->stop();
        // The whole list is compared, so the loss must be reported as a single sccsUnknown with no
        // other state beside it.
        QTRY_COMPARE_WITH_TIMEOUT(events.states, QList<TSCCardState>{TSCCardState::sccsUnknown}, HangGuardMs);
        // With the service down, a direct read must throw and not hand back the number read
        // earlier.
        QVERIFY_THROWS_EXCEPTION(ESmartCardConnectException, reader.ReadUID(true));
        QVERIFY2(service_->start(), "the private smart-card service did not start again");
        QTRY_COMPARE_WITH_TIMEOUT(events.states,
                                  (QList<TSCCardState>{TSCCardState::sccsUnknown, TSCCardState::sccsNoCard}),
                                  HangGuardMs);
        // The restarted reader comes back empty, so the card has to be laid on again before a
        // number may appear.
        QVERIFY(events.numbers.isEmpty());
        QVERIFY(card.layOn(service_->cardPort(0)));
        QTRY_COMPARE_WITH_TIMEOUT(events.numbers, QList<quint32>{laidCardNumber}, HangGuardMs);
        QVERIFY(events.states.contains(TSCCardState::sccsAvailable));
        QCOMPARE(reader.ReadUID(false), laidCardNumber);
        // Three commands: one for each of the two layings and one for the direct read just above.
        // The read that threw while the service was down never reached the card.
        QCOMPARE(card.received(), readUidCommand + readUidCommand + readUidCommand);
    }

    void aReaderThatIsNotAttachedCannotBeRead()
    {
        TSmartReader reader(QStringLiteral("Ingen slik kortleser"));
        ReaderEvents events(reader);
        // A readable card lies on an attached reader, so the failure below must come from the
        // unknown name and not from a lack of cards.
        VirtualCard card(laidCardAnswer);
        QVERIFY(card.layOn(service_->cardPort(0)));
        try {
            reader.ReadUID(true);
            QFAIL("A reader that is not there was read");
        } catch (const ESmartCardConnectException& error) {
            // Just the fixed start of the message is compared; what follows the colon is left
            // open.
            QVERIFY(error.message().startsWith(QStringLiteral("Kan ikke koble til kortleser: ")));
        }
        // The failed read must not have signalled a state either, not even sccsUnknown.
        QCOMPARE(events.states, QList<TSCCardState>());
    }

    void theWatcherFollowsEachReaderByName()
    {
        QStringList errors;
        SmartReaderWatcher watcher({PrivatePcscd::readerName(0), PrivatePcscd::readerName(1)},
                                   [&errors](const QString& error) { errors << error; });
        QList<QPair<QString, quint32>> laid;
        QStringList taken;
        // Names of readers in the order they reported no card; a reader appears again each time it
        // does so.
        QStringList empty;
        connect(&watcher, &CardReaderWatcher::CardStateChanged,
                [&empty](const QString& reader, TSCCardState state) {
                    if (state == TSCCardState::sccsNoCard)
                        empty << reader;
                });
        connect(&watcher, &CardReaderWatcher::CardLaid, [&laid](const QString& reader, quint32 number) {
            laid.append({reader, number});
        });
        connect(&watcher, &CardReaderWatcher::CardTaken,
                [&taken](const QString& reader) { taken << reader; });
        // Both readers must have reported before the lists are cleared, or a late report about an
        // earlier test's card could be taken for this one's.
        QTRY_VERIFY_WITH_TIMEOUT(empty.contains(PrivatePcscd::readerName(0)) &&
                                     empty.contains(PrivatePcscd::readerName(1)),
                                 HangGuardMs);
        laid.clear();
        taken.clear();
        VirtualCard card(laidCardAnswer);
        QVERIFY(card.layOn(service_->cardPort(1)));
        // One pair, carrying the second reader's name: the first reader must stay silent about a
        // card that is not on it.
        QTRY_COMPARE_WITH_TIMEOUT(
            laid, (QList<QPair<QString, quint32>>{{PrivatePcscd::readerName(1), laidCardNumber}}),
            HangGuardMs);
        QCOMPARE(watcher.ReadUID(PrivatePcscd::readerName(1)), laidCardNumber);
        // An attached reader without a card answers 0, where a TSmartReader that cannot connect
        // throws.
        QCOMPARE(watcher.ReadUID(PrivatePcscd::readerName(0)), quint32(0));
        card.takeOff();
        QTRY_COMPARE_WITH_TIMEOUT(taken, QStringList{PrivatePcscd::readerName(1)}, HangGuardMs);
        QCOMPARE(empty.last(), PrivatePcscd::readerName(1));
        // The number must be forgotten once the card is gone.
        QCOMPARE(watcher.ReadUID(PrivatePcscd::readerName(1)), quint32(0));
        QCOMPARE(errors, QStringList());
    }
};

LUMORA_GUILESS_TEST_MAIN(TestSmartReader)
#include "tst_smartreader.moc"
