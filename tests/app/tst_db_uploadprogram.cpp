/*
 * Starts the till's main window with real worker threads against a local back-office peer and
 * checks uploading, polling and shutdown. UploadTill writes the settings, builds the window and
 * data module, and offers helpers to add a finished receipt and to see whether it has been stamped
 * as transferred. The tests share one peer object, started and stopped around each of them.
 * Receipts are added before start(), and since the workers run in the background, results are
 * awaited with a time limit. Most tests then close the window and look at the thread list.
 */
#include "ProgramMainWindowRig.h"

#include "backoffice/client/ApiWrapperFactory.h"
#include "frame/config/IniFile.h"
#include "frame/sidewindows/MainStatusBar.h"
#include "peers/backoffice/BackOfficePeer.h"
#include "services/WorkerThreads.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

namespace {

// The till of department 12, till 3, with the program's workers and the stand-in back office.
struct UploadTill : ProgramMainWindowRig
{
    TapiWrapperFactory apiFactory;

    void start(const BackOfficePeer& backOffice, bool liveStockUpdate, bool messagePanel = false,
               int pollSeconds = 60)
    {
        // Department, till number and password must agree with what init() gives the peer: 12 and
        // 3 here, 12_3 there.
        database.connection().exec(
            "UPDATE INNSTILLINGER SET IN_AVDNR = '12', IN_KASSENR = '3', IN_APIPASSORD = 'hemmelig'");
        // The ini file is filled in before the window is built, so the window and its workers
        // start with these values.
        IniFile ini(iniFileName());
        ini.WriteString(QStringLiteral("LumoraApi"), QStringLiteral("BaseUrl"), backOffice.baseUrl());
        ini.WriteString(QStringLiteral("LumoraApi"), QStringLiteral("CheckIntervalSeconds"),
                        QString::number(pollSeconds));
        ini.WriteString(QStringLiteral("General"), QStringLiteral("LiveStockUpdate"),
                        liveStockUpdate ? QStringLiteral("1") : QStringLiteral("0"));
        if (messagePanel)
            ini.WriteString(QStringLiteral("General"), QStringLiteral("CheckForInstantMessagesMilliSeconds"),
                            QStringLiteral("60000"));
        MainWindowParts p = parts();
        p.workerThreads = std::make_unique<TWorkerThreads>(logger, nullptr);
        // Waiting through qWait keeps events running, so the window still handles what its threads
        // send while it pauses for them.
        p.pauseWithEvents = [](int milliseconds) { QTest::qWait(milliseconds); };
        // The window comes before the data module, which needs its configuration and log. The API
        // factory is set before the data module reaches the window, and DoAfterShow() comes last,
        // when everything is connected.
        window = std::make_unique<TfrmMain>(std::move(p));
        dataModule = std::make_unique<TdmMainForm>(window->Configuration(), prompter, window->Log(),
                                                   database.folder(), [] {});
        dataModule->setApiFacadeFactory(&apiFactory);
        window->SetDataModule(dataModule.get());
        window->DoAfterShow();
    }

    void addReadyReceipt(int id)
    {
        // The receipt is finished and marked ready, started an hour ago. The insert does not
        // mention OR_OVERFORT_TIL_LUMORA, the column that stamped() watches.
        database.connection().exec(
            QStringLiteral(
                "INSERT INTO Ordre (OR_ID, OR_KU_ID, OR_AN_ID, OR_TIDSPUNKT, OR_TIDSPUNKTFERDIG, OR_STATUS, "
                "OR_VARETELLING, OR_KLAR_FOR_LUMORA) VALUES (?, 0, 7, ?, ?, 0, 0, 1)"),
            {id, QDateTime::currentDateTime().addSecs(-3600), QDateTime::currentDateTime()});
    }
    // True once the transfer column has a value. An id that does not exist gives false, just like
    // a receipt still waiting.
    bool stamped(int id)
    {
        return !database.connection()
                    .query(QStringLiteral(
                               "SELECT 1 FROM Ordre WHERE OR_ID = ? AND OR_OVERFORT_TIL_LUMORA IS NOT NULL"),
                           {id})
                    .isEmpty();
    }
};

} // namespace

class TestDbUploadProgram : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // A new start for every test, with cleanup() stopping the peer again, so requests and
        // replies set up in one test do not carry over to the next.
        QVERIFY(backOffice_.start(QStringLiteral("12_3"), QStringLiteral("hemmelig")));
        QVERIFY(backOffice_.keepOrders());
    }
    void cleanup() { backOffice_.stop(); }

    void withoutLiveStockUpdateNothingIsUploaded()
    {
        UploadTill till;
        till.addReadyReceipt(1);
        till.start(backOffice_, false);
        // Only the back-office API worker runs.
        QCOMPARE(till.window->ThreadList().Count(), 1);
        till.window->close();
        // Checked after the window is closed, so it covers the whole time the worker was running.
        QVERIFY(!till.stamped(1));
    }

    void aReceiptGoesUpAndTheThreadEndsWithTheWindow()
    {
        UploadTill till;
        till.addReadyReceipt(1);
        till.start(backOffice_, true);
        // With live stock update on, the upload thread joins the API worker, which makes two.
        QCOMPARE(till.window->ThreadList().Count(), 2);
        // The upload runs on its own thread, so the database is polled until the stamp appears or
        // the time limit runs out.
        QTRY_VERIFY_WITH_TIMEOUT(till.stamped(1), HangGuardMs);
        QCOMPARE(backOffice_.orders().size(), 1);
        QVERIFY(till.window->close());
        QVERIFY(till.window->ThreadList().IsEmpty());
        QCOMPARE(till.window->APanelInfo().AMessage(), QStringLiteral("Alle tråder er avsluttet"));
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    // The back-office API worker's first poll reaches the status bar.
    void theClickAndCollectOrdersShowInTheStatusBar()
    {
        UploadTill till;
        till.start(backOffice_, false, true);
        auto* statusBar = till.window->findChild<MainStatusBar*>(QStringLiteral("sbMain"));
        QVERIFY(statusBar);
        // The worker's answer comes some time after start(), so the panel text is compared
        // repeatedly. Live stock update is off here, which leaves the API worker as the source of
        // the text.
        QTRY_COMPARE_WITH_TIMEOUT(statusBar->PanelText(MainStatusBar::ClickAndCollectPanel),
                                  QStringLiteral("758 Klikk&Hent, siste 04.03 13:45"), HangGuardMs);
        QVERIFY(till.window->close());
        QVERIFY(till.window->ThreadList().IsEmpty());
    }

    // The window closes once the stalled request's wait has run out; the receipt in hand stays for later.
    void closingDuringAStalledRequest()
    {
        QVERIFY(backOffice_.setReply(QJsonObject{{"route", "ShopOrder/Create"}, {"action", "hang"}}));
        UploadTill till;
        till.addReadyReceipt(1);
        till.start(backOffice_, true);
        // Closing must wait until the request has reached the peer; otherwise the window might
        // close before any upload had begun and the stalled case would not be tested.
        QTRY_VERIFY_WITH_TIMEOUT(asked(QStringLiteral("/ShopOrder/Create")), HangGuardMs);
        QVERIFY(till.window->close());
        QVERIFY(till.window->ThreadList().IsEmpty());
        QCOMPARE(till.window->APanelInfo().AMessage(), QStringLiteral("Alle tråder er avsluttet"));
        QVERIFY(!till.stamped(1));
    }

    // A till that goes without its window being closed, as when the start fails after the workers have
    // started: they end with the window and poll no more.
    void theWorkersEndWithAWindowThatWasNotClosed()
    {
        // The inner block destroys the till without close(), so its destructors have to end the
        // workers. A poll interval of one second makes both the first poll and a leftover one come
        // quickly. The reset clears the peer's record, so a poll found afterwards must be a new
        // one.
        const QString poll = QStringLiteral("/ProductOrder/ClickAndCollectStatusQuery");
        {
            UploadTill till;
            till.start(backOffice_, true, false, 1);
            QTRY_VERIFY_WITH_TIMEOUT(asked(poll), HangGuardMs);
        }
        QVERIFY(backOffice_.reset());
        // Two poll cycles of the worker, had it outlived the window.
        QTest::qWait(2500);
        QVERIFY(!asked(poll));
    }

private:
    // Searches the requests the peer has recorded for an exact path, without removing any, so it
    // can be called repeatedly while waiting. No requests gives false.
    bool asked(const QString& path)
    {
        for (const QJsonValue& request : backOffice_.requests())
            if (request.toObject().value(QStringLiteral("path")).toString() == path)
                return true;
        return false;
    }

    BackOfficePeer backOffice_;
};

LUMORA_TEST_MAIN(TestDbUploadProgram)
#include "tst_db_uploadprogram.moc"
