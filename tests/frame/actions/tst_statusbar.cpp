/*
 * Checks the logic behind the status bar through plain functions and value objects, without
 * building a window. Settings go from an in-memory IniDocument through a static read function into
 * a result that the test compares, while texts, panel widths and flags come straight from static
 * StatusBarTexts calls. ClickAndCollectNotice differs in that it remembers something between
 * Update() calls, so the order of those calls within a test matters. A slot ending in _data fills
 * the table with which QTest runs the slot of the same name, once per row.
 */
#include "frame/actions/StatusBar.h"
#include "frame/config/IniDocument.h"
#include "support/main/TestMain.h"

#include <QDateTime>
#include <QList>
#include <QTest>

// QTest stores table cells by metatype, so the type is declared here before flags_data() makes a
// column of it.
Q_DECLARE_METATYPE(ReachabilityFlag)

class TestStatusBar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void threeAddressesMakeAPanelOf68Pixels()
    {
        IniDocument ini;
        ini.WriteString(QStringLiteral("Ping"), QStringLiteral("Enabled"), QStringLiteral("1"));
        ini.WriteString(QStringLiteral("Ping"), QStringLiteral("Addresses"),
                        QStringLiteral("10.0.0.1, 10.0.0.2,backoffice.example"));
        const ReachabilitySettings settings = ReachabilitySettings::Read(ini);
        QVERIFY(settings.enabled);
        // The list mixes ", " and "," as separators and still splits into three entries.
        QCOMPARE(settings.addresses.size(), 3);
        // No interval was written, so 10000 is the default that Read() supplies.
        QCOMPARE(settings.intervalMs, 10000);
        QCOMPARE(StatusBarTexts::ReachabilityPanelWidth(int(settings.addresses.size())), 68);
    }

    void noAddressesNoReachability()
    {
        // The switch alone is not enough: Enabled=1 without any Addresses reads back as disabled.
        IniDocument ini;
        ini.WriteString(QStringLiteral("Ping"), QStringLiteral("Enabled"), QStringLiteral("1"));
        QVERIFY(!ReachabilitySettings::Read(ini).enabled);
    }

    void flags_data()
    {
        QTest::addColumn<double>("average");
        QTest::addColumn<ReachabilityFlag>("flag");
        // The rows sit on the borders between colours: 0.0 is red but 0.01 already yellow, and
        // 0.70 is still yellow while 0.71 is green.
        QTest::newRow("0 %") << 0.0 << ReachabilityFlag::Red;
        QTest::newRow("70 %") << 0.70 << ReachabilityFlag::Yellow;
        QTest::newRow("71 %") << 0.71 << ReachabilityFlag::Green;
        QTest::newRow("1 %") << 0.01 << ReachabilityFlag::Yellow;
    }
    void flags()
    {
        QFETCH(double, average);
        QFETCH(ReachabilityFlag, flag);
        QCOMPARE(StatusBarTexts::FlagFor(average), flag);
    }

    void reachabilityList()
    {
        // Percentages have two decimals and are padded to six characters, so 0.5 gives " 50.00"
        // and lines up with "100.00". Each entry ends in a bare carriage return, the last one
        // included.
        QCOMPARE(
            StatusBarTexts::ReachabilityList({{QStringLiteral("10.0.0.1"), 0.5}, {QStringLiteral("x"), 1.0}}),
            QStringLiteral(" 50.00% : 10.0.0.1\r100.00% : x\r"));
    }

    void clockText()
    {
        QCOMPARE(StatusBarTexts::ClockText(QDateTime(QDate(2025, 3, 4), QTime(8, 7))),
                 QStringLiteral("04.03.25 08:07"));
    }

    void panelUnderTheMouse()
    {
        // Panel 1 covers x from 100 to 149, so 150 is the first pixel of panel 2. The panels end
        // at 350 in total, and a position beyond that still counts as the last panel.
        const QList<int> widths{100, 50, 200};
        QCOMPARE(StatusBarTexts::PanelAt(0, widths), 0);
        QCOMPARE(StatusBarTexts::PanelAt(149, widths), 1);
        QCOMPARE(StatusBarTexts::PanelAt(150, widths), 2);
        QCOMPARE(StatusBarTexts::PanelAt(1000, widths), 2);
    }

    void clickAndCollectSoundsOnlyForNewerOrders()
    {
        ClickAndCollectNotice notice;
        const QDateTime newest(QDate(2025, 3, 14), QTime(10, 15));
        ClickAndCollectTexts texts = notice.Update(2, newest);
        QVERIFY(texts.playSound);
        // The section text doubles the ampersand, the usual Qt way to show a literal one where a
        // single & would mark a shortcut key. The panel text keeps it single.
        QCOMPARE(texts.sectionText, QStringLiteral("2 Klikk&&Hent ordre, siste 14.03 10:15"));
        QCOMPARE(texts.panelText, QStringLiteral("2 Klikk&Hent, siste 14.03 10:15"));
        // A higher count with an unchanged newest time updates the text but stays silent, because
        // the sound depends on the time and not on the number.
        texts = notice.Update(3, newest);
        QVERIFY(!texts.playSound);
        QCOMPARE(texts.panelText, QStringLiteral("3 Klikk&Hent, siste 14.03 10:15"));
        // Here the count stays at 3 and the time is one minute later, which is enough for the
        // sound.
        QVERIFY(notice.Update(3, newest.addSecs(60)).playSound);
        texts = notice.Update(0, newest);
        QVERIFY(texts.panelText.isEmpty() && texts.sectionText.isEmpty() && !texts.playSound);
    }

    void clickAndCollectWithoutTheNewestTimeStaysSilent()
    {
        ClickAndCollectNotice notice;
        // An invalid time must neither play the sound nor be remembered as the newest one,
        // otherwise the first valid time below could not trigger it.
        QVERIFY(!notice.Update(1, QDateTime()).playSound);
        QVERIFY(!notice.Update(1, QDateTime()).playSound);
        QVERIFY(notice.Update(1, QDateTime(QDate(2025, 3, 14), QTime(10, 15))).playSound);
    }

    void clickAndCollectButtonAction_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("action");
        // Case and blanks do not matter in the setting: "cmd 1" and "CMD4" are both recognised.
        QTest::newRow("cmd1") << "cmd 1"
                              << "actiCmd";
        QTest::newRow("cmd4") << "CMD4"
                              << "actiCmd4";
        // An unsupported command falls back to the same action as an empty setting.
        QTest::newRow("cmd5 is not offered") << "CMD5"
                                             << "actiLumoraOrdre";
        QTest::newRow("none") << ""
                              << "actiLumoraOrdre";
    }
    void clickAndCollectButtonAction()
    {
        QFETCH(QString, setting);
        QFETCH(QString, action);
        IniDocument ini;
        ini.WriteString(QStringLiteral("General"), QStringLiteral("ClickAndCollectButtonAction"), setting);
        QCOMPARE(MessagePanelLayout::ClickAndCollectAction(ini), action);
    }

    void messagePanelPlace()
    {
        IniDocument ini;
        const MessagePanelLayout plain = MessagePanelLayout::Read(ini, QSize(1000, 600), false, 1.5, 1.25);
        QCOMPARE(plain.geometry, QRect(36, 233, 450, 423));
        QVERIFY(!plain.bevel);
        const MessagePanelLayout custom = MessagePanelLayout::Read(ini, QSize(1000, 600), true, 1, 1);
        // The panel leaves 5 pixels free on both sides of the 1000 pixel width: 5 + 990 + 5.
        QCOMPARE(custom.geometry, QRect(5, 200, 990, 200));
        // A top position in the INI file wins over the calculated 200.
        ini.WriteInteger(QStringLiteral("General"), QStringLiteral("InstantMessageWindowTop"), 7);
        QCOMPARE(MessagePanelLayout::Read(ini, QSize(1000, 600), true, 1, 1).geometry.top(), 7);
    }

    void handheldFileWithOrWithoutSeparator()
    {
        // A trailing slash, a trailing backslash and no separator at all must lead to the same
        // path, with exactly one separator before the file name.
        QCOMPARE(LocalHandheldFile(QStringLiteral("/srv/terminal\\"), QStringLiteral("data.txt")),
                 LocalHandheldFile(QStringLiteral("/srv/terminal"), QStringLiteral("data.txt")));
        QCOMPARE(LocalHandheldFile(QStringLiteral("/srv/terminal/"), QStringLiteral("data.txt")),
                 QStringLiteral("/srv/terminal/data.txt"));
    }

    void handheldFileSeparators_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("file");
        QTest::newRow("backslashes inside") << "C:\\CEDevice\\Data\\"
                                            << "C:/CEDevice/Data/data.txt";
        QTest::newRow("root folder") << "/"
                                     << "/data.txt";
        // A folder that is nothing but a separator must keep it, or the path would turn relative.
        QTest::newRow("root as backslash") << "\\"
                                           << "/data.txt";
        // The opposite case: no separator is added to an empty folder, since "/data.txt" would
        // point to the root.
        QTest::newRow("no folder") << ""
                                   << "data.txt";
    }
    void handheldFileSeparators()
    {
        QFETCH(QString, folder);
        QFETCH(QString, file);
        QCOMPARE(LocalHandheldFile(folder, QStringLiteral("data.txt")), file);
    }
};

// The .moc include below is needed because the Q_OBJECT class is declared in a .cpp file.
LUMORA_GUILESS_TEST_MAIN(TestStatusBar)
#include "tst_statusbar.moc"
