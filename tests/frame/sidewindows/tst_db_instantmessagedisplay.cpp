/*
 * Checks the message panel against a real database. Messages are written through the same
 * procedure the program has for them and read back with UpdateMessages, which filters, sorts and
 * colours them. Writing and reading share one manual clock, so a message's expiry can be set to
 * the second. The tests cover the order of messages, the blinking of urgent titles and when the
 * panel hides itself.
 */
#include "frame/db/Connection.h"
#include "frame/routines/CreateInstantMessage.h"
#include "frame/sidewindows/InstantMessageDisplay.h"
#include "frame/sidewindows/NewOrderSound.h"
#include "support/main/TestMain.h"
#include "support/ManualClock.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <QTest>
#include <QTimer>

namespace {

// The panel over a shop database whose back-office messages each test writes through the procedure.
struct PanelShop
{
    PanelShop()
    {
        // The schema must be in place before the panel is given the connection or a message is
        // written.
        upgradeToProgramSchema(database);
        panel.SetMessageSource(&database.connection(), &clock);
    }

    // Returns the new message's ID, which the tests compare with the panel's order. An empty
    // priority or expiry is passed on as missing, not replaced by a default.
    qint64 message(const QString& title, std::optional<int> priority, std::optional<QDateTime> expiry,
                   std::optional<int> displayOptions = std::nullopt)
    {
        return routines::CreateInstantMessage(
            database.connection(), title, QStringLiteral("Butikk 1"), QStringLiteral("Hovedkontoret"),
            title + QStringLiteral(" tekst"), priority, expiry, displayOptions, clock);
    }

    // IDs in the order the panel lists them, so one comparison checks both selection and sorting.
    QList<qint64> shown() const
    {
        QList<qint64> ids;
        for (const auto& item : panel.Items())
            ids.append(item->ID);
        return ids;
    }

    // The panel is declared last and therefore destroyed first, while the database, clock and
    // sound it was given still exist.
    TestDatabase database;
    ManualClock clock{QDateTime(QDate(2026, 5, 4), QTime(10, 15))};
    SilentNewOrderSound sound;
    TfraInstantMessageDisplay panel{sound};
};

} // namespace

// The message panel lists the back office's messages that have not expired, the most urgent first.
class TestDbInstantMessageDisplay : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theUnexpiredMessagesStandByPriority()
    {
        PanelShop shop;
        const QDateTime tomorrow = shop.clock.now().addDays(1);
        const qint64 low = shop.message(QStringLiteral("Lav"), 5, tomorrow);
        const qint64 none = shop.message(QStringLiteral("Uten prioritet"), std::nullopt, tomorrow);
        const qint64 urgentOlder = shop.message(QStringLiteral("Haster, eldst"), 1, tomorrow);
        const qint64 urgentNewer = shop.message(QStringLiteral("Haster, nyest"), 1, tomorrow);
        const qint64 two = shop.message(QStringLiteral("To"), 2, tomorrow, 4);
        // One second past its expiry is enough to be left out.
        shop.message(QStringLiteral("Utløpt"), 1, shop.clock.now().addSecs(-1));
        // A message without an expiry is not shown either, even with priority 1.
        shop.message(QStringLiteral("Uten utløp"), 1, std::nullopt);
        shop.panel.UpdateMessages();
        // Priority 1 comes first and the newer of two equals goes ahead, then 2 and 5. The message
        // without a priority stands last, although its colour is that of an urgent one.
        QCOMPARE(shop.shown(), (QList<qint64>{urgentNewer, urgentOlder, two, low, none}));
        QCOMPARE(shop.panel.PanelCaption(), QStringLiteral("Meldinger (5)"));
        QVERIFY(!shop.panel.isHidden());
        const auto& items = shop.panel.Items();
        QCOMPARE(items.at(0)->Title(), QStringLiteral("Haster, nyest"));
        QCOMPARE(items.at(0)->Message(), QStringLiteral("Haster, nyest tekst"));
        QCOMPARE(items.at(2)->TitleColor(), QColor(Qt::red));
        QCOMPARE(items.at(2)->DisplayOptions, 4);
        // Priority 5 is not urgent, so its title stays black.
        QCOMPARE(items.at(3)->TitleColor(), QColor(Qt::black));
        // A message without a priority reads as 0, and so as urgent as 2.
        QCOMPARE(items.at(4)->TitleColor(), QColor(Qt::red));
    }

    void thePriorityOneTitlesBlink()
    {
        PanelShop shop;
        shop.message(QStringLiteral("Haster"), 1, shop.clock.now().addDays(1));
        shop.message(QStringLiteral("To"), 2, shop.clock.now().addDays(1));
        shop.panel.UpdateMessages();
        QCOMPARE(shop.panel.BlinkTimer().interval(), TfraInstantMessageDisplay::BlinkMilliseconds);
        QVERIFY(shop.panel.BlinkTimer().isActive());
        const auto& items = shop.panel.Items();
        QList<QColor> urgent;
        // The timer's handler is called directly, so the test sees three ticks without waiting for
        // them.
        for (int tick = 0; tick < 3; ++tick) {
            shop.panel.timBlinkerTimer();
            urgent.append(items.at(0)->TitleColor());
            QCOMPARE(items.at(1)->TitleColor(), QColor(Qt::red));
        }
        // The priority 1 title changes colour at each tick, white, red, white, while the priority
        // 2 title stays red throughout.
        QCOMPARE(urgent, (QList<QColor>{Qt::white, Qt::red, Qt::white}));
    }

    void nothingToTellHidesThePanel_data()
    {
        QTest::addColumn<QString>("clickAndCollect");
        QTest::addColumn<bool>("visible");
        QTest::newRow("no orders waiting") << QString() << false;
        // A doubled ampersand is how Qt writes a plain one in texts where a single one marks a
        // shortcut key.
        QTest::newRow("orders waiting") << QStringLiteral("2 Klikk&&Hent ordre, siste 04.05 10:00") << true;
    }
    void nothingToTellHidesThePanel()
    {
        QFETCH(QString, clickAndCollect);
        QFETCH(bool, visible);
        PanelShop shop;
        // The only message expired a day ago, so whether the panel shows depends on the waiting
        // orders alone.
        shop.message(QStringLiteral("Utløpt"), 1, shop.clock.now().addDays(-1));
        shop.panel.ClickAndCollectSection().SetInformationText(clickAndCollect);
        shop.panel.UpdateMessages();
        // The caption counts messages only and stays the same when waiting orders keep the panel
        // open.
        QCOMPARE(shop.panel.PanelCaption(), QStringLiteral("Ingen meldinger"));
        QCOMPARE(!shop.panel.isHidden(), visible);
        // isHidden() tells the section's own state, while isVisible() would also depend on its
        // parents being shown.
        QCOMPARE(!shop.panel.ClickAndCollectSection().isHidden(), visible);
    }
};

LUMORA_TEST_MAIN(TestDbInstantMessageDisplay)
#include "tst_db_instantmessagedisplay.moc"
