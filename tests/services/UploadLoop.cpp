// Works for the back office until it is killed: the crash tests' victim. Arguments: the data link file, the
// back office's address and, optionally, "api" for the back-office worker in place of the upload, and the
// seconds its records' clock runs ahead (a till started again later). Passes follow one another a second
// apart.
#include "backoffice/client/ApiWrapper.h"
#include "frame/Clock.h"
#include "frame/db/DataLink.h"
#include "frame/log/Logger.h"
#include "frame/mainwindow/ThreadList.h"
#include "services/LumoraApiThread.h"
#include "services/PosToLumora.h"
#include "services/WorkerClock.h"

#include <QCoreApplication>
#include <QStringList>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() < 3 || arguments.size() > 5)
        return 2;
    const bool apiWorker = arguments.size() > 3 && arguments.at(3) == QLatin1String("api");
    const qint64 aheadSeconds = arguments.size() > 4 ? arguments.at(4).toLongLong() : 0;
    TapiWrapperSettings settings;
    settings.BaseUrl = arguments.at(2);
    settings.DepartmentNumber = QStringLiteral("12");
    settings.TillNumber = QStringLiteral("3");
    settings.ApiPassword = QStringLiteral("hemmelig");
    settings.Log = [](const QString&) {};
    TapiWrapper api(settings);
    TLogger logger;
    TSteadyWorkerClock clock;
    TThreadList threads;
    struct AheadClock final : Clock
    {
        qint64 seconds = 0;
        QDateTime now() const override { return QDateTime::currentDateTime().addSecs(seconds); }
    } records;
    records.seconds = aheadSeconds;
    const db::DataLink link = db::DataLink::read(arguments.at(1));
    if (apiWorker) {
        auto* worker = new TLumoraApiThread(threads, api, api, logger, nullptr, clock);
        worker->POSConnectionString = link;
        worker->CheckSeconds = 1;
        worker->QueueClock = &records;
        worker->SetOnTerminate([](IWorkerThread&) { QCoreApplication::quit(); });
        worker->Resume();
        return app.exec();
    }
    auto* upload = new TPosToLumoraThread(threads, api, api, logger, clock);
    upload->POSConnectionString = link;
    upload->CheckSeconds = 0;
    upload->CashPointId = QStringLiteral("3");
    upload->DepartmentNumber = QStringLiteral("12");
    upload->RecordClock = &records;
    upload->SetOnTerminate([](IWorkerThread&) { QCoreApplication::quit(); });
    upload->Resume();
    return app.exec();
}
