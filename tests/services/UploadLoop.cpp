// Uploads receipts until it is killed: the crash test's victim. Arguments: the data link file and the back
// office's address. Passes follow one another a second apart.
#include "backoffice/client/ApiWrapper.h"
#include "frame/db/DataLink.h"
#include "frame/log/Logger.h"
#include "frame/mainwindow/ThreadList.h"
#include "services/PosToLumora.h"
#include "services/WorkerClock.h"

#include <QCoreApplication>
#include <QStringList>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 3)
        return 2;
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
    auto* upload = new TPosToLumoraThread(threads, api, api, logger, clock);
    upload->POSConnectionString = db::DataLink::read(arguments.at(1));
    upload->CheckSeconds = 0;
    upload->CashPointId = QStringLiteral("3");
    upload->DepartmentNumber = QStringLiteral("12");
    upload->SetOnTerminate([](IWorkerThread&) { QCoreApplication::quit(); });
    upload->Resume();
    return app.exec();
}
