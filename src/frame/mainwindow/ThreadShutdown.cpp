#include "frame/mainwindow/ThreadShutdown.h"

#include "frame/Exception.h"
#include "frame/log/Logger.h"
#include "frame/log/TextLog.h"
#include "frame/mainwindow/PanelInfo.h"
#include "frame/mainwindow/ThreadList.h"

#include <QCoreApplication>

namespace {

constexpr int cancelPauseMs = 100;
constexpr int waitStepMs = 1000;

} // namespace

ThreadShutdown::ThreadShutdown(TThreadList& threads, TPanelInfo& panelInfo, TextLog& textLog, TLogger& logger,
                               std::function<void(int milliseconds)> pauseWithEvents)
    : threads_(threads)
    , panelInfo_(panelInfo)
    , textLog_(textLog)
    , logger_(logger)
    , pause_(std::move(pauseWithEvents))
{}

void ThreadShutdown::Clearthreads(IWorkerThread* uploadThread, IWorkerThread* apiThread)
{
    for (IWorkerThread* thread : {uploadThread, apiThread}) {
        if (thread)
            thread->Cancel();
        pause_(cancelPauseMs);
    }
    try {
        // A stop may arrive while a thread's end handler processes events; that thread has ended and
        // leaves the list only once this wait returns, so the wait is for the threads still at work.
        while (!threads_.Running().isEmpty()) {
            panelInfo_.Show(
                QStringLiteral("Avslutter tråder (%1 tråder kjører)").arg(threads_.Running().size()),
                TPanelState::psError);
            pause_(0);
            if (const QList<IWorkerThread*> running = threads_.Running(); !running.isEmpty()) {
                IWorkerThread* first = running.first();
                if (first->IsLongRunning())
                    first->Cancel();
                if (first->Suspended())
                    first->Resume();
            }
            pause_(0);
            pause_(waitStepMs);
        }
    } catch (const std::exception& error) {
        logger_.LogError(error, QStringLiteral("Clearthreads"));
        const auto* known = dynamic_cast<const Exception*>(&error);
        textLog_.AddToLogFile(QStringLiteral("Clearthreads: %1")
                                  .arg(known ? known->message() : QString::fromUtf8(error.what())));
    }
    panelInfo_.Show(QStringLiteral("Alle tråder er avsluttet"), TPanelState::psInfo);
    pause_(0);
    pause_(waitStepMs);
}

void ThreadShutdown::EndRemaining()
{
    while (!threads_.IsEmpty()) {
        for (IWorkerThread* thread : threads_.Threads()) {
            thread->Cancel();
            if (thread->Suspended())
                thread->Resume();
        }
        // A worker's end and its hand-overs reach this thread as events; the pause given to the window may
        // not run the event loop, so it is run here, sleeping until the next event.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
    }
}
