#pragma once

#include "frame/mainwindow/ThreadList.h"
#include "frame/mainwindow/WorkerThreads.h"

#include <exception>
#include <functional>
#include <QString>
#include <QStringList>
#include <QThread>

// The base of the till's background workers. A worker is made on the main thread, where it joins the main
// window's thread list at once, and is given its settings and its end-of-thread handler before Resume starts
// it. It shows nothing itself: an error becomes a line of ErrorList, handed over on the main thread. When its
// body has returned, the end-of-thread handler runs on the main thread and the worker frees itself.
class TLumoraPosThread : public QThread, public IWorkerThread
{
public:
    explicit TLumoraPosThread(TThreadList& AThreadList);
    ~TLumoraPosThread() override;

    QString Description() const override { return FDescription; }
    void SetDescription(const QString& description) { FDescription = description; }
    QStringList Errors() const override { return ErrorList; }
    int ThreadItemId() const override { return ID; }
    bool IsLongRunning() const override { return false; }
    // Workers that run one job end by themselves.
    void Cancel() override {}
    bool Suspended() const override;
    bool HasEnded() const override { return isFinished(); }
    void Resume() override;

    // Runs on the main thread once the body has returned; the worker is freed right after it.
    void SetOnTerminate(ThreadDoneHandler handler) { FOnTerminate = std::move(handler); }

    int ID = 0;
    // Written only on the main thread (DoHandleException), read by the end-of-thread handler.
    QStringList ErrorList;

protected:
    // The worker's body, on its own thread.
    virtual void Execute() = 0;

    // Inside a catch block of Execute: the error in hand goes to DoHandleException on the main thread, and
    // the worker waits until it has run. The silent abort is passed over.
    void HandleException();
    // Main thread: ends a mouse capture or an open menu that the error would otherwise leave behind, then
    // adds the error's text to ErrorList.
    virtual void DoHandleException();
    // The text of the error being handed over.
    QString ExceptionMessage() const { return FExceptionMessage; }
    // Calls log with the error being handed over, when it is a standard exception.
    void WithException(const std::function<void(const std::exception&)>& log) const;

    std::exception_ptr FException;

private:
    void run() final;
    void threadDone();

    QString FExceptionMessage;
    QString FDescription;
    ThreadDoneHandler FOnTerminate;
};
