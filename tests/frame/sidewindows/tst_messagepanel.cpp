/*
 * Follows a notice about open orders from the message panel to everything it changes: the display
 * in the client area, the status bar text, the sound and the button. The panel creates the display
 * on request, and until that has happened notices have no effect. It remembers the time of the
 * newest order, which decides whether a notice is heard or merely updates the texts. The sound is
 * counted and the button's action recorded, so nothing is played or carried out.
 */
#include "frame/config/IniDocument.h"
#include "frame/sidewindows/InstantMessageDisplay.h"
#include "frame/sidewindows/MainStatusBar.h"
#include "frame/sidewindows/MessagePanel.h"
#include "frame/sidewindows/NewOrderSound.h"
#include "support/main/TestMain.h"
#include "support/ScriptedPrompter.h"

#include <QDateTime>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QWidget>

namespace {

// Stands in for the speaker; the count tells a notice that was heard from one that was silent.
class CountedSound final : public INewOrderSound
{
public:
    int played = 0;
    void Play() override { ++played; }
};

} // namespace

class TestMessagePanel : public QObject
{
    Q_OBJECT

private:
    IniDocument ini;
    ScriptedPrompter prompter;
    CountedSound sound;
    QStringList actionsRun;
    std::unique_ptr<QWidget> client;
    std::unique_ptr<MainStatusBar> bar;
    std::unique_ptr<MessagePanel> panel;

    // Gives null when message checks are switched off in the settings, and the existing display
    // when there already is one.
    TfraInstantMessageDisplay* create() { return panel->CreateOnce(client.get(), false, 1.0, 1.0); }
    // Looked up afresh by name, since the button does not exist until the display has been
    // created.
    QPushButton* button() const
    {
        return client->findChild<QPushButton*>(QStringLiteral("btnClickAndCollect"));
    }

private Q_SLOTS:
    void init()
    {
        ini = IniDocument();
        // An interval above zero is what allows the display to be created; the first test sets it
        // to 0.
        ini.WriteInteger(QStringLiteral("General"), QStringLiteral("CheckForInstantMessagesMilliSeconds"),
                         30000);
        // The counter and the action list are members that stay in use from row to row, so they
        // are cleared by hand.
        sound.played = 0;
        actionsRun.clear();
        client = std::make_unique<QWidget>();
        client->resize(800, 600);
        bar = std::make_unique<MainStatusBar>(prompter);
        panel = std::make_unique<MessagePanel>(ini, *bar, sound,
                                               [this](const QString& action) { actionsRun << action; });
    }
    void cleanup()
    {
        // Torn down in the reverse order of init: the panel was given the bar, and its display is
        // a child of the client, so the panel must go before both.
        panel.reset();
        bar.reset();
        client.reset();
    }

    void notCreatedWithoutMessageChecks()
    {
        ini.WriteInteger(QStringLiteral("General"), QStringLiteral("CheckForInstantMessagesMilliSeconds"), 0);
        QVERIFY(!create());
        QVERIFY(!client->findChild<TfraInstantMessageDisplay*>());
        // Without the panel the notice is not heard at all.
        panel->ClickAndCollectInfo(2, QDateTime(QDate(2025, 3, 14), QTime(10, 15)));
        QCOMPARE(sound.played, 0);
        QVERIFY(bar->PanelText(MainStatusBar::ClickAndCollectPanel).isEmpty());
        // The ignored notice leaves no time behind either, so it cannot silence a later one.
        QVERIFY(!panel->LastClickAndCollectNotifyTime().isValid());
    }

    void createdOnceHiddenWithoutTabStop()
    {
        TfraInstantMessageDisplay* display = create();
        QVERIFY(display);
        // A second request returns the same object, and the search below confirms that no other
        // was added to the client.
        QCOMPARE(create(), display);
        QCOMPARE(client->findChildren<TfraInstantMessageDisplay*>().size(), 1);
        QVERIFY(display->isHidden());
        QCOMPARE(display->focusPolicy(), Qt::NoFocus);
        QVERIFY(!display->UseBevel());
        QCOMPARE(display->geometry(), QRect(24, 186, 300, 338));
    }

    void sameNewestOrderUpdatesWithoutSound()
    {
        TfraInstantMessageDisplay* display = create();
        const QDateTime newest(QDate(2025, 3, 14), QTime(10, 15));
        panel->ClickAndCollectInfo(2, newest);
        QCOMPARE(sound.played, 1);
        // The ampersand is doubled because a button takes a single one as the mark of a shortcut
        // key. The status bar text further down has it once.
        QCOMPARE(display->ClickAndCollectSection().InformationText(),
                 QStringLiteral("2 Klikk&&Hent ordre, siste 14.03 10:15"));
        QCOMPARE(button()->text(), QStringLiteral("2 Klikk&&Hent ordre, siste 14.03 10:15"));
        QCOMPARE(bar->PanelText(MainStatusBar::ClickAndCollectPanel),
                 QStringLiteral("2 Klikk&Hent, siste 14.03 10:15"));
        QVERIFY(!display->isHidden());

        // The count rises from 2 to 3 but the newest order is the same, so the text changes and
        // the sound stays at one.
        panel->ClickAndCollectInfo(3, newest);
        QCOMPARE(sound.played, 1);
        QCOMPARE(bar->PanelText(MainStatusBar::ClickAndCollectPanel),
                 QStringLiteral("3 Klikk&Hent, siste 14.03 10:15"));

        // A newest order one minute later is news: it is heard, and its time becomes the one that
        // later notices are compared with.
        panel->ClickAndCollectInfo(4, newest.addSecs(60));
        QCOMPARE(sound.played, 2);
        QCOMPARE(panel->LastClickAndCollectNotifyTime(), newest.addSecs(60));
    }

    void noOpenOrdersEmptiesTheTexts()
    {
        TfraInstantMessageDisplay* display = create();
        panel->ClickAndCollectInfo(1, QDateTime(QDate(2025, 3, 14), QTime(10, 15)));
        // No orders means there is no newest time either, so the date is invalid and must not turn
        // up in a text.
        panel->ClickAndCollectInfo(0, QDateTime());
        QVERIFY(display->ClickAndCollectSection().InformationText().isEmpty());
        QVERIFY(bar->PanelText(MainStatusBar::ClickAndCollectPanel).isEmpty());
        QVERIFY(display->ClickAndCollectSection().isHidden());
        // The section hides with the notice itself, while the display as a whole is checked once
        // the message check has ended with nothing to show.
        panel->MessagesChecked();
        QVERIFY(display->isHidden());
    }

    void clickRunsTheConfiguredAction_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("action");
        QTest::newRow("command button 2") << "cmd2"
                                          << "actiCmd2";
        // An empty setting falls back to the order action.
        QTest::newRow("orders") << ""
                                << "actiLumoraOrdre";
    }
    void clickRunsTheConfiguredAction()
    {
        QFETCH(QString, setting);
        QFETCH(QString, action);
        // Written after init has built the panel, so the setting must not be read once and for all
        // in its constructor.
        ini.WriteString(QStringLiteral("General"), QStringLiteral("ClickAndCollectButtonAction"), setting);
        create();
        // The notice brings the display out of hiding, so that there is a visible button to click.
        panel->ClickAndCollectInfo(1, QDateTime(QDate(2025, 3, 14), QTime(10, 15)));
        client->show();
        QTest::mouseClick(button(), Qt::LeftButton);
        QCOMPARE(actionsRun, QStringList{action});
    }
};

LUMORA_TEST_MAIN(TestMessagePanel)
#include "tst_messagepanel.moc"
