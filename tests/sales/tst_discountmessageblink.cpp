/*
 * Checks how the discount message takes turns with the scan prompt. Switching it on starts a timer
 * and shows the message, each timer step swaps the two, and switching it off stops the timer and
 * brings the prompt back at once.
 */
#include "sales/DiscountMessageBlink.h"
#include "support/main/TestMain.h"

#include <QSignalSpy>
#include <QTest>

class TestDiscountMessageBlink : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void alternatesWithTheScanPromptWhileOn()
    {
        QString message = QStringLiteral("  Handle for 20,00 til, og få 10% rabatt");
        // The object follows the caller's string, as the later change of text shows, so the string
        // must outlive it.
        DiscountMessageBlink blink(message);
        QVERIFY(!blink.timer().isActive());
        QVERIFY(blink.scanPromptVisible());

        QSignalSpy changes(&blink, &DiscountMessageBlink::changed);
        blink.SetDiscountMessageVisible(true);
        QVERIFY(blink.timer().isActive());
        QCOMPARE(blink.timer().interval(), 5000);
        QVERIFY(blink.messageVisible());
        QVERIFY(!blink.scanPromptVisible());
        QCOMPARE(blink.messageText(), message);

        // Calling the timer step directly spares the test the wait of 5000 milliseconds.
        blink.timDiscountMsgTimer();
        QVERIFY(!blink.messageVisible());
        QVERIFY(blink.scanPromptVisible());

        // The text is read again each time it comes back.
        message = QStringLiteral("  Handle for 5,00 til, og få 10% rabatt");
        blink.timDiscountMsgTimer();
        QVERIFY(blink.messageVisible());
        QCOMPARE(blink.messageText(), message);
        // Three changes are signalled: switching on, hiding the message and showing it again.
        QCOMPARE(changes.count(), 3);
    }

    void switchedOffGoesAtOnce()
    {
        const QString message = QStringLiteral("  Handle for 20,00 til, og få 10% rabatt");
        DiscountMessageBlink blink(message);
        blink.SetDiscountMessageVisible(true);
        blink.SetDiscountMessageVisible(false);
        QVERIFY(!blink.timer().isActive());
        QVERIFY(!blink.messageVisible());
        QVERIFY(blink.scanPromptVisible());
        // Switched on again it starts with the message, whatever phase it stopped in.
        blink.SetDiscountMessageVisible(true);
        QVERIFY(blink.messageVisible());
    }
};

LUMORA_GUILESS_TEST_MAIN(TestDiscountMessageBlink)
#include "tst_discountmessageblink.moc"
