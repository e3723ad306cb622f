#pragma once

#include "frame/db/DataLink.h"
#include "frame/mainwindow/WorkerThreads.h"
#include "services/QueryThread.h"

#include <functional>
#include <QString>
#include <QStringList>

namespace currency {

// The exchange-rate worker: reads the bank's rate list from an HTTP or HTTPS address (the server's
// certificate verified) or from a file, and sets the banknote buying rate of every currency VALUTA knows in
// one transaction. A list that cannot be read, or that has a rate which is not a number, changes nothing;
// a rate of 0 leaves its currency as it was.
class TCustomTQueryThread final : public TQueryThread
{
public:
    using TQueryThread::TQueryThread;

    // Set before Resume.
    QString FileName;
    // How long the list is waited for.
    int FetchWaitMs = 30000;

    // The list's own update time; read in the end-of-thread handler. Empty until it was read.
    QString UpdatedInfo() const { return FUpdatedInfo; }

protected:
    void Execute() override;

private:
    QByteArray readList() const;

    QString FUpdatedInfo;
};

} // namespace currency

// One exchange-rate update as the main window keeps it: starts the worker on the thread list and, when the
// worker has ended, prints the current rates, calls the main window back and reports itself done.
class TUpdateCurrencyThread final : public IPeriodicChecker
{
public:
    // The bank's published list, when the ini file names none.
    static QString DefaultFileName();

    // printLines: the receipt printer's lines, run on the main thread; none: nothing is printed.
    TUpdateCurrencyThread(const QString& fileName, ThreadDoneHandler onThreadDone, TThreadList& list,
                          const db::DataLink& link, std::function<void(const QStringList& lines)> printLines);

    bool Done() const override { return FDone; }

private:
    void workerDone(currency::TCustomTQueryThread& worker);

    ThreadDoneHandler FOnThreadDone;
    db::DataLink FLink;
    std::function<void(const QStringList& lines)> FPrintLines;
    bool FDone = false;
};
