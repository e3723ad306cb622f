/*
 * Checks when the program may close and how it waits for its worker threads first. CloseRequest
 * asks the fake screens and the parked count whether work is open, and refuses with a message if
 * so. Otherwise it runs the shutdown callback, which in the fixture leads to ThreadShutdown. That
 * waits through a callback instead of sleeping, and the fixture uses each wait to let those
 * workers finish that have been resumed or cancelled as they need. Everything runs on one thread,
 * so the order of events is fixed.
 */
#include "frame/log/Logger.h"
#include "frame/log/TextLog.h"
#include "frame/mainwindow/BrowserWindow.h"
#include "frame/mainwindow/CloseRequest.h"
#include "frame/mainwindow/PanelInfo.h"
#include "frame/mainwindow/SalesScreens.h"
#include "frame/mainwindow/ThreadList.h"
#include "frame/mainwindow/ThreadShutdown.h"
#include "support/main/TestMain.h"
#include "support/ScriptedPrompter.h"

#include <stdexcept>

#include <QFile>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

namespace {

class FakeScreens final : public ISalesScreens
{
public:
    int sales = 0;
    bool hiddenSpare = false;
    bool complaint = false;
    bool goodsReceipt = false;

    // A hidden spare screen counts as an order until FreeInvisibleOrder is called, so a close that
    // counts without freeing it first sees 1 instead of 0.
    int GetOrderCount() override { return sales + (hiddenSpare ? 1 : 0); }
    void FreeInvisibleOrder() override { hiddenSpare = false; }
    bool ComplaintOpen() override { return complaint; }
    bool GoodsReceiptOpen() override { return goodsReceipt; }
    QList<OpenForm> Forms() override { return {}; }
};

class FakeBrowser final : public IBrowserWindow
{
public:
    int closed = 0;
    void CloseBrowser() override { ++closed; }
};

// A worker that ends after it has been resumed or cancelled and the main thread waited once.
class FakeWorker final : public IWorkerThread
{
public:
    FakeWorker(QString description, bool longRunning, bool suspended)
        : description_(std::move(description))
        , longRunning_(longRunning)
        , suspended_(suspended)
    {}

    QString Description() const override { return description_; }
    QStringList Errors() const override { return errors; }
    int ThreadItemId() const override { return itemId; }
    bool IsLongRunning() const override { return longRunning_; }
    void Cancel() override { cancelled = true; }
    bool Suspended() const override { return suspended_; }
    void Resume() override { suspended_ = false; }
    bool IsMessageCheck() const override { return messageCheck; }
    bool HasEnded() const override { return ended; }
    // An ended worker whose end handler is on the stack leaves the list only when the wait returns.
    bool canEnd() const { return !ended && !suspended_ && (!longRunning_ || cancelled); }

    int itemId = 0;
    bool cancelled = false;
    bool messageCheck = false;
    bool ended = false;
    QStringList errors;

private:
    QString description_;
    bool longRunning_;
    bool suspended_;
};

// Members are built in the order they are declared, so the folder, thread list, panel and logs
// must stay above shutdown and request, which are constructed from them. Moving those two up would
// hand them objects that do not exist yet.
struct CloseFixture
{
    CloseFixture()
        : textLog(folder.path())
        , shutdown(threads, panel, textLog, logger, [this](int) { pause(); })
        , request(
              screens, threads, browser, prompter, logger, allowParked,
              {[this] { return parked; }, [](int) {}, [this] { shutdown.Clearthreads(nullptr, nullptr); }})
    {}

    FakeWorker& addWorker(const QString& description, bool longRunning, bool suspended)
    {
        // The thread list gets a plain pointer, so the worker is held by unique_ptr: its address,
        // and the reference returned here, stay valid when the vector grows.
        workers.push_back(std::make_unique<FakeWorker>(description, longRunning, suspended));
        workers.back()->itemId = threads.Add(workers.back().get());
        return *workers.back();
    }
    void pause()
    {
        // A wait that never ends fails the test instead of hanging it; the shutdown ends on an error.
        if (++pauses > maxPauses)
            throw std::runtime_error("the shutdown waits for ever");
        endThreadsThatCan();
    }
    void endThreadsThatCan()
    {
        for (const auto& worker : workers) {
            // A worker that has finished still answers true to canEnd, so the lookup in the list
            // keeps it from being reported done a second time. The loop goes over the fixture's
            // own vector because SyncThreadDone removes entries from the list.
            if (worker->canEnd() && threads.FindById(worker->itemId))
                threads.SyncThreadDone(*worker, textLog);
        }
    }

    QTemporaryDir folder;
    FakeScreens screens;
    FakeBrowser browser;
    ScriptedPrompter prompter;
    TLogger logger;
    TThreadList threads;
    TPanelInfo panel;
    TextLog textLog;
    bool allowParked = false;
    int parked = 0;
    std::vector<std::unique_ptr<FakeWorker>> workers;
    // The hundredth wait is still allowed and the next one throws.
    static constexpr int maxPauses = 100;
    int pauses = 0;
    ThreadShutdown shutdown;
    CloseRequest request;
};

} // namespace

class TestCloseRequest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void refusedWhileWorkIsOpen_data()
    {
        QTest::addColumn<int>("sales");
        QTest::addColumn<int>("parked");
        QTest::addColumn<bool>("complaint");
        QTest::addColumn<bool>("goodsReceipt");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("a sales screen")
            << 1 << 0 << false << false << "Du kan ikke avslutte. Åpne bonger eksisterer";
        QTest::newRow("a parked receipt")
            << 0 << 1 << false << false << "Du må først avslutte alle salg (også parkerte)";
        QTest::newRow("a complaint") << 0 << 0 << true << false
                                     << "Du må først avslutte påbegynte reklamasjoner";
        QTest::newRow("a goods receipt")
            << 0 << 0 << false << true << "Du må først avslutte påbegynte varemottak";
        // With all four kinds of work open just one message is expected, the one about open sales,
        // which fixes the order of the checks.
        QTest::newRow("the sale is told first")
            << 1 << 2 << true << true << "Du kan ikke avslutte. Åpne bonger eksisterer";
    }
    void refusedWhileWorkIsOpen()
    {
        QFETCH(int, sales);
        QFETCH(int, parked);
        QFETCH(bool, complaint);
        QFETCH(bool, goodsReceipt);
        QFETCH(QString, refusal);
        CloseFixture f;
        f.screens.sales = sales;
        f.parked = parked;
        f.screens.complaint = complaint;
        f.screens.goodsReceipt = goodsReceipt;
        // The prompter has to know the message before the close is attempted. A wrong or absent
        // message shows up in problems().
        f.prompter.expectMessage(refusal);
        QVERIFY(!f.request.FormCloseQuery());
        QVERIFY(f.request.AppIsTerminating()); // the periodic checkers stop even so
        QCOMPARE(f.browser.closed, 0);
        QVERIFY2(f.prompter.problems().isEmpty(), qPrintable(f.prompter.problems()));
    }

    void parkedReceiptsMayStayWhenTheSettingAllowsIt()
    {
        CloseFixture f;
        f.parked = 2;
        f.allowParked = true;
        // This request is built with parked receipts allowed from the start. No workers exist in
        // this test, so its shutdown step can be empty.
        CloseRequest request(f.screens, f.threads, f.browser, f.prompter, f.logger, true,
                             {[&] { return f.parked; }, [](int) {}, [] {}});
        QVERIFY(request.FormCloseQuery());
        QCOMPARE(f.browser.closed, 1);
    }

    void aHiddenSpareSalesScreenIsFreedNotRefused()
    {
        CloseFixture f;
        f.screens.hiddenSpare = true;
        // With no visible sale, the spare is all that could raise the order count above zero. The
        // close succeeds only if the spare is freed before counting.
        QVERIFY(f.request.FormCloseQuery());
        QVERIFY(!f.screens.hiddenSpare);
    }

    void closesOnceEveryThreadHasEnded()
    {
        CloseFixture f;
        // The two workers need different treatment: the upload is running but long, so it ends
        // only after Cancel, while "Kurs" is short but suspended and ends only after Resume. If
        // the shutdown left out either step, the waits would run into the limit.
        FakeWorker& upload = f.addWorker(QStringLiteral("PosToLumora thread"), true, false);
        f.addWorker(QStringLiteral("Kurs"), false, true);
        upload.errors = QStringList{QStringLiteral("Tidsavbrudd mot Lumora")};
        QVERIFY(f.request.FormCloseQuery());
        QVERIFY(f.threads.IsEmpty());
        QVERIFY(upload.cancelled);
        QCOMPARE(f.panel.AMessage(), QStringLiteral("Alle tråder er avsluttet"));
        QFile log(f.textLog.LogFilename());
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(log.readAll());
        // Errors a worker collected are written to the text log along with the line saying that it
        // completed.
        QVERIFY(text.contains(QStringLiteral("  : Tidsavbrudd mot Lumora")));
        QVERIFY(text.contains(QStringLiteral("  : Fullført: PosToLumora thread")));
        QVERIFY(text.contains(QStringLiteral("  : Fullført: Kurs")));
    }

    void aStopWhileAnEndedThreadIsHandledDoesNotWaitForIt()
    {
        // The stop arrives while the message checker's end handler processes events: its thread has ended
        // and it leaves the list only when the close has returned.
        CloseFixture f;
        FakeWorker& checker = f.addWorker(QStringLiteral("Meldinger"), false, false);
        // An ended worker never passes canEnd, so no wait takes it off the list. A shutdown that
        // waited for an empty list would go on until the limit, so it has to leave ended workers
        // out of its count.
        checker.ended = true;
        f.addWorker(QStringLiteral("Kurs"), false, true);
        QVERIFY(f.request.FormCloseQuery());
        QCOMPARE(f.threads.Count(), 1);
        QCOMPARE(f.panel.AMessage(), QStringLiteral("Alle tråder er avsluttet"));
        // Stands for the end handler finishing after the close has returned, which is when the
        // last entry goes.
        f.threads.SyncThreadDone(checker, f.textLog);
        QVERIFY(f.threads.IsEmpty());
    }

    void theThreadCountShowsWhileWaiting()
    {
        CloseFixture f;
        f.addWorker(QStringLiteral("LumoraApi thread"), true, false);
        QStringList shown;
        // The callback reads the very panel it is passed to. That works because it runs only when
        // the panel changes, after construction.
        TPanelInfo panel([&] { shown.append(panel.AMessage()); });
        ThreadShutdown shutdown(f.threads, panel, f.textLog, f.logger, [&](int) { f.endThreadsThatCan(); });
        shutdown.Clearthreads(nullptr, nullptr);
        // The first text must be set before the first wait, while the one worker is still on the
        // list.
        QCOMPARE(shown.first(), QStringLiteral("Avslutter tråder (1 tråder kjører)"));
        QCOMPARE(panel.APanelState(), TPanelState::psInfo);
    }
};

LUMORA_GUILESS_TEST_MAIN(TestCloseRequest)
#include "tst_closerequest.moc"
