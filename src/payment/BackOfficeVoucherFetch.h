#pragma once

#include "frame/db/DataLink.h"
#include "frame/mainwindow/ThreadList.h"
#include "frame/mainwindow/WorkerThreads.h"
#include "payment/VoucherLookup.h"

#include <functional>
#include <QObject>

// The look-up's request to the back office for a voucher the till does not know: a sync thread in the main
// window's thread list writes the command ("SEND_GAVEKORT" with the GA_ID, "SEND_TILGODELAPP" with the
// TG_ID) for each internal customer of the shop's department into InternkundeKasseKommando, and the back
// office then sends the voucher to the shop database. A request for a voucher already asked for is not made
// again while its thread runs.
class BackOfficeVoucherFetch final : public QObject, public IVoucherFetch
{
    Q_OBJECT

public:
    // threads: the main window's thread list, and threadDone its end-of-thread handler, which logs the
    // thread's errors and removes its entry; none: the fetch keeps a list of its own and logs to textLog.
    BackOfficeVoucherFetch(TThreadList* threads, ThreadDoneHandler threadDone, db::DataLink shop,
                           QString lumoraUdl, std::function<void(const QString&)> textLog);

    bool IsRunning(VoucherKind kind, const QString& number) const override;
    void Start(VoucherKind kind, const QString& number, const QString& description) override;

Q_SIGNALS:
    // A request has ended (its errors are logged).
    void finished(const QString& description);

private:
    void ownThreadDone(IWorkerThread& thread);

    TThreadList ownThreads_;
    TThreadList& threads_;
    ThreadDoneHandler threadDone_;
    db::DataLink shop_;
    QString lumoraUdl_;
    std::function<void(const QString&)> textLog_;
};
