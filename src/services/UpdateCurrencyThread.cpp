/*
 * Updates the currency rates in VALUTA from a list on the web or in a file, then has the stored
 * rates printed. TUpdateCurrencyThread sets up and starts a worker, whose Execute() reads and
 * parses the whole list before it touches the database. When the worker ends, workerDone() reads
 * the table anew for the print, tells the caller and marks the run as done.
 */
#include "services/UpdateCurrencyThread.h"

#include "frame/db/Connection.h"
#include "frame/Exception.h"
#include "services/CurrencyRateList.h"
#include "services/CurrencyRatePrint.h"

#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

QByteArray currency::TCustomTQueryThread::readList() const
{
    const QUrl url(FileName);
    const QString scheme = url.scheme().toLower();
    // Anything but a web address is opened as a file; "C:/rates.xml" parses with the scheme "c"
    // and so ends up here.
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        QFile file(FileName);
        if (!file.open(QIODevice::ReadOnly))
            throw Exception(
                QStringLiteral("Valutalisten %1 kan ikke leses: %2").arg(FileName, file.errorString()));
        return file.readAll();
    }
    // The manager belongs to this thread and lives for the one request; certificates are verified as always.
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    // A stalled transfer is aborted after this wait, which also finishes the reply, so the loop
    // below cannot wait on it for ever.
    request.setTransferTimeout(FetchWaitMs);
    QNetworkReply* reply = manager.get(request);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // get() returns at once; this loop holds the thread until the reply has finished, with or
    // without an error.
    loop.exec();
    // Only marks the reply for deletion, so its error and content can still be read below.
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError)
        throw Exception(
            QStringLiteral("Valutalisten kunne ikke hentes fra %1: %2").arg(FileName, reply->errorString()));
    return reply->readAll();
}

void currency::TCustomTQueryThread::Execute()
{
    FException = nullptr;
    // Declared outside the try, so that the handler can still read what was parsed before a
    // failure.
    TCurrencyRateList list;
    try {
        TCurrencyRateList::Parse(readList(), list);
    } catch (...) {
        // Nothing is changed from a list read only in part.
        FUpdatedInfo = list.UpdatedInfo;
        HandleException();
        return;
    }
    // Set before the database work, so the print has it even when the update fails.
    FUpdatedInfo = list.UpdatedInfo;
    try {
        // The worker's own connection, opened and closed on its thread.
        db::Connection session(POSConnectionString());
        db::Transaction transaction(session);
        // A zero rate is passed over and the stored one stays. A code that VALUTA lacks matches no
        // row; no currency is added.
        for (const TCurrencyRateList::Rate& rate : std::as_const(list.Rates))
            if (!rate.Value.isZero())
                session.exec(QStringLiteral("UPDATE VALUTA SET VU_KURS = ? WHERE VU_ID = ?"),
                             {rate.Value.toSqlValue(), rate.Code});
        // Reached only when every update went through, so one failing rate keeps the whole list
        // from being committed.
        transaction.commit();
    } catch (...) {
        HandleException();
    }
}

QString TUpdateCurrencyThread::DefaultFileName()
{
    return QStringLiteral("https://www.dnb.no/portalfront/datafiles/miscellaneous/csv/kursliste_ws.xml");
}

TUpdateCurrencyThread::TUpdateCurrencyThread(const QString& fileName, ThreadDoneHandler onThreadDone,
                                             TThreadList& list, const db::DataLink& link,
                                             std::function<void(const QStringList& lines)> printLines)
    : FOnThreadDone(std::move(onThreadDone))
    , FLink(link)
    , FPrintLines(std::move(printLines))
{
    auto* worker = new currency::TCustomTQueryThread(list);
    worker->FileName = fileName.isEmpty() ? DefaultFileName() : fileName;
    worker->SetPOSConnectionString(link);
    worker->SetDescription(QStringLiteral("Oppdatering av valuta"));
    // The handler uses this object, which therefore has to outlive the worker's run. It is set
    // before Resume(), so that even a very short run is reported.
    worker->SetOnTerminate([this, worker](IWorkerThread&) { workerDone(*worker); });
    worker->Resume();
}

void TUpdateCurrencyThread::workerDone(currency::TCustomTQueryThread& worker)
{
    // The list is printed after every run, also one that changed nothing.
    if (FPrintLines) {
        try {
            // Opens a connection of its own, as the worker's was closed when Execute() ended.
            // After a failed update the print shows the rates still stored.
            db::Connection connection(FLink);
            FPrintLines(TCurrencyRatePrint::Lines(
                connection.query(QStringLiteral("SELECT VU_ID, VU_NAVN, VU_KURS FROM VALUTA ORDER BY VU_ID")),
                worker.UpdatedInfo()));
        } catch (const std::exception& error) {
            // Added before the caller's handler runs, so a failed print is among the errors it
            // sees.
            worker.ErrorList.append(QString::fromUtf8(error.what()));
        }
    }
    if (FOnThreadDone)
        FOnThreadDone(worker);
    // Set last, once the print and the caller's handler are through.
    FDone = true;
}
