/*
 * Checks the bytes a customer display writes to its serial line, the queue of timed messages
 * behind it and the copy of its text on the advert screen. DisplayOnTerminal plugs a PtyDevice in
 * as COM2 and opens the display on it, and the tests read what arrived at the other end. Bytes
 * arrive with a delay, so they are awaited with a limit of HangGuardMs. Due times and advert
 * periods follow the rig's clock, which the tests read or advance instead of waiting.
 */
#include "DeviceRig.h"
#include "devices/AdvertScreen.h"
#include "devices/CustomerDisplay.h"
#include "devices/Hardware.h"
#include "frame/config/IniFile.h"
#include "PtyDevice.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"

#include <QDateTime>
#include <QMap>
#include <QTest>

// The display on COM2 of its own, opened and cleared of what opening sent.
struct DisplayOnTerminal
{
    DeviceRig rig;
    // Needs the rig above it, and is plugged in before the constructor body opens the port,
    // because members are initialised in the order of their declaration.
    PtyDevice& line = rig.plug(2);
    std::unique_ptr<THardware> hardware;
    TCustomerDisplay* display = nullptr;

    DisplayOnTerminal()
    {
        hardware = rig.hardware();
        display = hardware->CustomerDisplay();
        // The port name must be set before PortChanged and OpenSerials, which act on it.
        display->SetPort(QStringLiteral("COM2"));
        hardware->PortChanged();
        hardware->OpenSerials();
    }
    // What the display got after the selector, the clear and the home commands.
    static QByteArray shown(const QByteArray& line1, const QByteArray& line2)
    {
        // fromHex skips the blanks, so this is five bytes: the three of the selector, then clear
        // and home. The lines are appended as given, so the caller pads them to 20 characters.
        return QByteArray::fromHex("1b3d02 0c 0b") + line1 + line2;
    }
};

class TestCustomerDisplayLines : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void leftAndRightTextMakeOneLine_data();
    void leftAndRightTextMakeOneLine();
    void immediateLinesMapLettersQueuedOnesDoNot();
    void queueShowsOneDueMessagePerTick();
    void advertOverlayFollowsTheDisplay();
    void advertPageChangesAtMostOncePerPeriod();
    void advertTextFitsItsWidth();
};

void TestCustomerDisplayLines::leftAndRightTextMakeOneLine_data()
{
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::addColumn<QString>("line");
    // The gap fills the line to 20 characters: 3 + 11 + 6 here, and 4 + 16 when there is no right
    // text.
    QTest::newRow("3 and 6") << QStringLiteral("abc") << QStringLiteral("123456")
                             << QStringLiteral("abc") + QString(11, QLatin1Char(' ')) +
                                    QStringLiteral("123456");
    QTest::newRow("4 and none") << QStringLiteral("abcd") << QString()
                                << QStringLiteral("abcd") + QString(16, QLatin1Char(' '));
    // Texts of 15 and 12 do not fit together, so each is cut to its first ten characters.
    QTest::newRow("15 and 12") << QStringLiteral("abcdefghijklmno") << QStringLiteral("123456789012")
                               << QStringLiteral("abcdefghij1234567890");
}

void TestCustomerDisplayLines::leftAndRightTextMakeOneLine()
{
    QFETCH(QString, left);
    QFETCH(QString, right);
    QFETCH(QString, line);
    QCOMPARE(TCustomerDisplay::LineOf(left, right), line);
}

void TestCustomerDisplayLines::immediateLinesMapLettersQueuedOnesDoNot()
{
    DisplayOnTerminal till;
    const QString letters = QStringLiteral("æøå ÆØÅ");
    // Without a time the text is sent at once, and the Norwegian letters are mapped to the
    // display's codes: æøå become 91 9b 86 and ÆØÅ 5b 5c 5d. Seven characters and 13 blanks make
    // the 20.
    till.display->DisplayText(letters, QString());
    const QByteArray blank(20, ' ');
    QTRY_COMPARE_WITH_TIMEOUT(
        till.line.Received().toHex(' '),
        DisplayOnTerminal::shown(QByteArray::fromHex("919b86 20 5b5c5d") + QByteArray(13, ' '), blank)
            .toHex(' '),
        HangGuardMs);
    till.line.ClearReceived();
    // With a time the text goes into the queue and leaves by ShowNextDueMessage; the current time
    // makes it due at once. Its letters keep their Latin-1 codes, so æ is sent as e6.
    till.display->DisplayText(letters, QString(), till.rig.clock.now());
    till.display->ShowNextDueMessage();
    QTRY_COMPARE_WITH_TIMEOUT(
        till.line.Received().toHex(' '),
        DisplayOnTerminal::shown(QByteArray::fromHex("e6f8e5 20 c6d8c5") + QByteArray(13, ' '), blank)
            .toHex(' '),
        HangGuardMs);
}

void TestCustomerDisplayLines::queueShowsOneDueMessagePerTick()
{
    DisplayOnTerminal till;
    const QDateTime now = till.rig.clock.now();
    // Queued first but due in 60 seconds, so it must not hold up the two due messages behind it.
    till.display->DisplayText(QStringLiteral("later"), QString(), now.addSecs(60));
    till.display->DisplayText(QStringLiteral("first"), QString(), now.addSecs(-2));
    till.display->DisplayText(QStringLiteral("second"), QString(), now);
    till.display->ShowNextDueMessage();
    QTRY_VERIFY_WITH_TIMEOUT(till.line.Received().contains("first"), HangGuardMs);
    // Both messages were due, yet one call sends one of them; the second needs the next call.
    QVERIFY(!till.line.Received().contains("second"));
    till.line.ClearReceived();
    till.display->ShowNextDueMessage();
    QTRY_VERIFY_WITH_TIMEOUT(till.line.Received().contains("second"), HangGuardMs);
    // The clock has not moved, so the message due later is still waiting.
    QCOMPARE(till.display->Queue().size(), 1);
    QCOMPARE(till.display->Queue().first().s1, QStringLiteral("later"));
    till.display->ClearMessageQueue();
    QVERIFY(till.display->Queue().isEmpty());
}

void TestCustomerDisplayLines::advertOverlayFollowsTheDisplay()
{
    DisplayOnTerminal till;
    const IniFile ini(till.rig.iniFileName());
    AdvertScreen advert(ini, till.rig.clock);
    QMap<AdvertScreen::Label, QString> labels;
    // Stores the latest text for each label, so a label that is not written again keeps its old
    // one.
    advert.SetOverlay([&labels](AdvertScreen::Label label, const QString& text) { labels[label] = text; });
    till.display->SetAdvertDisplay(&advert);
    // With false as the last argument left and right are joined in one label, 4 + 11 + 5
    // characters for the first line. With true they go to separate labels.
    till.display->DisplayText(QStringLiteral("Melk"), QStringLiteral("12,50"), QStringLiteral("Total"),
                              QStringLiteral("99,00"), false);
    QCOMPARE(labels[AdvertScreen::Label::Line1], QStringLiteral("Melk           12,50"));
    QCOMPARE(labels[AdvertScreen::Label::Line2], QStringLiteral("Total          99,00"));
    QCOMPARE(labels[AdvertScreen::Label::Line1Right], QString());
    till.display->DisplayText(QStringLiteral("Melk"), QStringLiteral("12,50"), QStringLiteral("Total"),
                              QStringLiteral("99,00"), true);
    QCOMPARE(labels[AdvertScreen::Label::Line1], QStringLiteral("Melk"));
    QCOMPARE(labels[AdvertScreen::Label::Line2Right], QStringLiteral("99,00"));
    till.display->ClearDisplay();
    QCOMPARE(labels[AdvertScreen::Label::Line1], QString());
    QCOMPARE(labels[AdvertScreen::Label::Line2Right], QStringLiteral("99,00"));
}

void TestCustomerDisplayLines::advertPageChangesAtMostOncePerPeriod()
{
    DeviceRig rig;
    rig.setIni(QStringLiteral("AdvertDisplay"), QStringLiteral("MinimumAdvertDisplaySeconds"),
               QStringLiteral("5"));
    const IniFile ini(rig.iniFileName());
    AdvertScreen advert(ini, rig.clock);
    // An empty address is refused and does not start the period, as the next one is accepted at
    // once.
    QVERIFY(!advert.Navigate(QString()));
    QVERIFY(advert.Navigate(QStringLiteral("https://lumora.example/vare/1")));
    // After 4 of the 5 seconds a new page is refused. One second later it is accepted, so the
    // period runs from the last accepted page and the refused attempt did not restart it.
    rig.clock.advanceSecs(4);
    QVERIFY(!advert.Navigate(QStringLiteral("https://lumora.example/")));
    rig.clock.advanceSecs(1);
    QVERIFY(advert.Navigate(QStringLiteral("https://lumora.example/")));
}

void TestCustomerDisplayLines::advertTextFitsItsWidth()
{
    DeviceRig rig;
    rig.setIni(QStringLiteral("AdvertDisplay"), QStringLiteral("CustomerDisplayCharacterCount"),
               QStringLiteral("30"));
    const IniFile ini(rig.iniFileName());
    AdvertScreen advert(ini, rig.clock);
    // The configured width is filled exactly: 4 + 21 + 5 is 30.
    QCOMPARE(advert.MakeText(QStringLiteral("Melk"), QStringLiteral("12,50")),
             QStringLiteral("Melk") + QString(21, QLatin1Char(' ')) + QStringLiteral("12,50"));
    // Here the left text alone gives way: 40 characters are cut to 25 so that the five on the
    // right stay whole.
    QCOMPARE(advert.MakeText(QString(40, QLatin1Char('x')), QStringLiteral("12,50")),
             QString(25, QLatin1Char('x')) + QStringLiteral("12,50"));
}

LUMORA_GUILESS_TEST_MAIN(TestCustomerDisplayLines)
#include "tst_customerdisplay.moc"
