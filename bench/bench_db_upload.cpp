// One upload pass of 50 receipts against the stand-in back office, beside the same 50 ShopOrder/Create
// requests sent bare, on the engine of LUMORA_TEST_DB (sqlite or postgres).
#include "backoffice/client/ApiWrapper.h"
#include "frame/db/Connection.h"
#include "frame/log/Logger.h"
#include "peers/backoffice/BackOfficePeer.h"
#include "services/OrderSelection.h"
#include "services/OrderUpload.h"
#include "services/ShopOrderMessage.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <benchmark/benchmark.h>
#include <functional>
#include <memory>
#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>

namespace {

constexpr int receipts = 50;
constexpr int departmentId = 5012;

// Members are destroyed in reverse order, so the client goes before the peer it talks to and the
// database goes last.
struct Rig
{
    TestDatabase database;
    BackOfficePeer peer;
    std::unique_ptr<TapiWrapper> api;
    TLogger logger;

    // Fills the database, starts the peer and waits for the client to reach it. False when the
    // peer does not start or the client never becomes available.
    bool start()
    {
        upgradeToProgramSchema(database);
        db::Connection& c = database.connection();
        for (int id = 1; id <= receipts; ++id) {
            c.exec(QStringLiteral(
                       "INSERT INTO Ordre (OR_ID, OR_KU_ID, OR_AN_ID, OR_TIDSPUNKT, OR_TIDSPUNKTFERDIG, "
                       "OR_STATUS, OR_VARETELLING, OR_KLAR_FOR_LUMORA) VALUES (?, 0, 7, ?, ?, 0, 0, 1)"),
                   {id, QDateTime::currentDateTime().addSecs(-3600), QDateTime::currentDateTime()});
            // Line numbers are the receipt's times ten plus 0 to 2: receipt 7 has 70, 71 and 72.
            for (int line = 0; line < 3; ++line)
                c.exec(QStringLiteral(
                           "INSERT INTO Ordrelinje (OL_ID, OL_OR_ID, OL_VA_ID, OL_ANTALL, OL_SALGSPRIS, "
                           "OL_MVASATS, OL_RABATT) VALUES (?, ?, 'V1', 1, 49.9, 25, 0)"),
                       {id * 10 + line, id});
        }
        if (!peer.start(QStringLiteral("12_3"), QStringLiteral("hemmelig")))
            return false;
        TapiWrapperSettings settings;
        settings.BaseUrl = peer.baseUrl();
        settings.DepartmentNumber = QStringLiteral("12");
        settings.TillNumber = QStringLiteral("3");
        settings.ApiPassword = QStringLiteral("hemmelig");
        settings.Log = [](const QString&) {};
        api = std::make_unique<TapiWrapper>(settings);
        // Events are served between the looks at the client, since a plain sleep would hold up
        // whatever is queued to this thread. With a sleep of 10 ms in each of 1000 rounds it gives
        // up after ten seconds or a little more.
        QEventLoop loop;
        for (int i = 0; i < 1000 && !api->Available(); ++i) {
            loop.processEvents(QEventLoop::AllEvents, 10);
            QThread::msleep(10);
        }
        return api->Available();
    }

    // Runs the work on a thread of its own while this one serves the facade's hand-overs.
    static void onWorker(const std::function<void()>& work)
    {
        // The finished signal comes from the worker's thread and the loop belongs to this one, so
        // quit arrives as a queued event. A worker that ends before exec is entered therefore
        // still ends the loop.
        std::unique_ptr<QThread> worker(QThread::create(work));
        QEventLoop loop;
        QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
        worker->start();
        loop.exec();
    }

    // Puts database and peer back to the same state before each pass, as otherwise a pass would
    // meet what the one before it left behind. Callers pause the timer around it.
    void startOver()
    {
        database.connection().exec(QStringLiteral("UPDATE Ordre SET OR_OVERFORT_TIL_LUMORA = NULL"));
        peer.reset();
        peer.keepOrders();
    }
};

// Made once and dropped before the program ends, with its folder (and its PostgreSQL database).
std::unique_ptr<Rig> shared;

Rig& rig()
{
    if (!shared) {
        shared = std::make_unique<Rig>();
        // No benchmark can run without the peer, so a failed start ends the program here.
        if (!shared->start())
            qFatal("the stand-in back office did not answer");
    }
    return *shared;
}

void UploadPass(benchmark::State& state)
{
    Rig& r = rig();
    for (auto _ : state) {
        state.PauseTiming();
        r.startOver();
        state.ResumeTiming();
        Rig::onWorker([&r] {
            // The session is opened on the worker that uses it, and its opening counts in the
            // pass's time.
            db::Connection session(r.database.dataLink());
            TOrderUpload(session, *r.api, *r.api, r.logger, {QStringLiteral("3"), 30000, {}}).UploadOrders();
        });
    }
    state.SetItemsProcessed(state.iterations() * receipts);
}

void BareCreates(benchmark::State& state)
{
    Rig& r = rig();
    QList<IapiShopOrderDto> messages;
    // The messages are built once, ahead of the timed loop, so reading the receipts and building
    // the requests stay out of the bare figure.
    Rig::onWorker([&r, &messages] {
        db::Connection session(r.database.dataLink());
        const db::Rows orders = TOrderSelection::Open(session);
        for (int row = 0; row < orders.size(); ++row)
            messages.append(TShopOrderMessage(session, departmentId, QStringLiteral("3")).Build(orders, row));
    });
    for (auto _ : state) {
        state.PauseTiming();
        r.startOver();
        state.ResumeTiming();
        // Each request is waited for before the next is begun, so they go out one at a time.
        Rig::onWorker([&r, &messages] {
            for (const IapiShopOrderDto& message : messages)
                benchmark::DoNotOptimize(r.api->ShopOrder().BeginCreate(message)->WaitForResult(30000));
        });
    }
    // Counted from the messages built, so the rate is that of requests sent.
    state.SetItemsProcessed(state.iterations() * messages.size());
}

} // namespace

// The work is done on another thread while this one mostly waits, so this thread's CPU time would
// say little; elapsed time is what counts.
BENCHMARK(UploadPass)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BareCreates)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Drops the rig while the application object its Qt parts rely on is still there.
    shared.reset();
    return 0;
}
