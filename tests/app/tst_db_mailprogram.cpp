#include "app/ProgramBinding.h"
#include "DemoShopSeed.h"
#include "fiscal/SigningKey.h"
#include "frame/config/IniFile.h"
#include "frame/db/Connection.h"
#include "frame/mainwindow/DisabledPowerControl.h"
#include "frame/routines/CreateInstantMessage.h"
#include "frame/sidewindows/InstantMessageDisplay.h"
#include "MailPeer.h"
#include "messaging/MailMain.h"
#include "ProgramMainWindowRig.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"
#include "support/WhenModal.h"

#include <QAction>
#include <QPushButton>
#include <QSslConfiguration>
#include <QTest>

namespace {

// The till program as the program binds it, with mail on the stand-in server and the new-message check on.
struct MailTill : ProgramMainWindowRig
{
    MailPeer peer;
    // Kept instead of checked in the constructor, so that a test can fail with the server's own
    // error text.
    bool peerStarted = false;

    MailTill()
    {
        peerStarted = peer.start();
        // The default configuration holds for the whole process and is taken by sockets made after
        // this. The server's own CA is added to it so that its certificate can be verified.
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.addCaCertificates(peer.caFile());
        QSslConfiguration::setDefaultConfiguration(configuration);
        db::Connection& c = database.connection();
        seedDemoShop(c);
        SigningKey::GenerateKeyFile(ProgramFolder::filePath(SigningKey::DefaultFileName), 1024);
        c.exec(QStringLiteral(
                   "INSERT INTO meldinginnstillinger (MI_AKTIV, MI_UTGSERVER, MI_INNGSERVER, MI_KONTO, "
                   "MI_PASSORD, MI_EPOSTADRESSE) VALUES (1, ?, ?, ?, ?, 'butikk@lumora.test')"),
               {peer.smtpServer(), peer.popServer(), QString::fromLatin1(MailPeer::User),
                QString::fromLatin1(MailPeer::Password)});
        IniFile ini(iniFileName());
        ini.WriteString(QStringLiteral("General"), QStringLiteral("EnableMail"), QStringLiteral("1"));
        ini.WriteString(QStringLiteral("General"), QStringLiteral("CheckForInstantMessagesMilliSeconds"),
                        QStringLiteral("1000"));
    }

    void start()
    {
        MainWindowParts parts = this->parts();
        parts.power = std::make_unique<DisabledPowerControl>();
        BindProgram(parts, {iniFileName(), prompter, logger, clock});
        open(std::move(parts));
    }
};

} // namespace

// "Post" and the back office's messages as the shop reaches them from the main window.
class TestDbMailProgram : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void postFetchesTheShopsMailAndSendsTheOutbox()
    {
        MailTill till;
        QVERIFY2(till.peerStarted, qPrintable(till.peer.error()));
        till.peer.deposit(
            "From: Kari Nordmann <kari@lumora.test>\r\nTo: butikk@lumora.test\r\nSubject: Vareliste\r\n"
            "\r\nVarelisten kommer i morgen.\r\n");
        // Type 2 puts the row in the outbox, and it turns to 1 once sent, which the test waits for
        // below. The å and æ in the text give the charset check something to bite on.
        till.database.connection().exec(QStringLiteral(
            "INSERT INTO MELDING (ME_ID, ME_TYPE, ME_TITTEL, ME_TIL, ME_FRA, ME_LEST, ME_TEKST) "
            "VALUES (900, 2, 'Bestilling', 'lager@lumora.test', 'butikk@lumora.test', 0, 'Blåbær')"));
        till.start();
        till.prompter.expectQuestion(QStringLiteral("Vil du se etter nye meldinger nå ?"), true)
            .expectQuestion(QStringLiteral("Vil du sende meldingene (1) nå ?"), true);
        int fetched = -1;
        bool fetchEnded = false;
        whenModal<TfrmMailMain>([&](TfrmMailMain* mailbox) {
            // The fetch goes on after the window has opened, so the messages are counted only once
            // it has ended.
            fetchEnded = QTest::qWaitFor([mailbox] { return !mailbox->FetchRunning(); }, HangGuardMs);
            fetched = int(mailbox->Messages().size());
            QTest::mouseClick(mailbox->btnTilbake, Qt::LeftButton);
        });
        till.window->findChild<QAction*>(QStringLiteral("actiMail"))->trigger();
        QVERIFY(fetchEnded);
        QCOMPARE(fetched, 1);
        QVERIFY(QTest::qWaitFor([&] { return till.peer.delivered().size() == 1; }, HangGuardMs));
        QVERIFY(till.peer.delivered().first().contains("Content-Type: text/plain; charset=UTF-8"));
        // The row may still be type 2 when the server already has the mail, so the change of type
        // gets a wait of its own.
        QVERIFY(QTest::qWaitFor(
            [&] {
                return till.database.connection()
                           .query(QStringLiteral("SELECT ME_TYPE FROM MELDING WHERE ME_ID = 900"))
                           .first(QStringLiteral("ME_TYPE"))
                           .toInt() == 1;
            },
            HangGuardMs));
        QCOMPARE(till.peer.maildropCount(), 0);
        QCOMPARE(till.prompter.problems(), QString());
        const db::Rows rows = till.database.connection().query(
            QStringLiteral("SELECT ME_TYPE, ME_FRA FROM MELDING ORDER BY ME_TYPE"));
        // Sorted by type, the fetched mail comes first and the sent one, now type 1, second. Of
        // the From header only the display name is expected in ME_FRA.
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.value(0, QStringLiteral("ME_FRA")).toString(), QStringLiteral("Kari Nordmann"));
        QCOMPARE(rows.value(1, QStringLiteral("ME_TYPE")).toInt(), 1);
    }

    void theMainTimerOffersNewMessagesAndFillsThePanel()
    {
        MailTill till;
        db::Connection& c = till.database.connection();
        const QDateTime tomorrow = till.clock.now().addDays(1);
        routines::CreateInstantMessage(c, QStringLiteral("Kassene oppdateres"), QStringLiteral("Alle"),
                                       QStringLiteral("Hovedkontoret"), QStringLiteral("I natt kl. 02"), 1,
                                       tomorrow, std::nullopt, till.clock);
        routines::CreateInstantMessage(c, QStringLiteral("Kampanje"), QStringLiteral("Alle"),
                                       QStringLiteral("Hovedkontoret"), QStringLiteral("Paraply"), 3,
                                       std::nullopt, std::nullopt, till.clock);
        // Three messages are stored, but the question and the panel each count 2. This third one
        // says in its own text that it is only for the panel, so the question must leave it out.
        routines::CreateInstantMessage(c, QStringLiteral("Skjult"), QStringLiteral("Alle"),
                                       QStringLiteral("Hovedkontoret"), QStringLiteral("Bare på panelet"), 2,
                                       tomorrow, 1, till.clock);
        // Queued before start(), as the check runs off a timer once the window is open.
        till.prompter.expectQuestion(QStringLiteral("Det er 2 nye meldinger. Vil du se disse nå?"), false,
                                     true);
        till.start();
        auto* panel = till.window->findChild<TfraInstantMessageDisplay*>();
        QVERIFY(panel);
        QVERIFY(QTest::qWaitFor([&] { return panel->Items().size() == 2; }, HangGuardMs));
        QCOMPARE(till.prompter.problems(), QString());
        QCOMPARE(panel->PanelCaption(), QStringLiteral("Meldinger (2)"));
        QCOMPARE(panel->Items().front()->Title(), QStringLiteral("Kassene oppdateres"));
        // isHidden() looks only at the panel itself, so this holds even if a window around it is
        // not shown.
        QVERIFY(!panel->isHidden());
    }
};

LUMORA_TEST_MAIN(TestDbMailProgram)
#include "tst_db_mailprogram.moc"
