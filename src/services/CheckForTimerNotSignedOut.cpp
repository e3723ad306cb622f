/*
 * Starts the clock-out worker with its query and time of day, then passes the finished worker to
 * the end handler. The refusals are added to ErrorList before that call, so the handler sees them.
 */
#include "services/CheckForTimerNotSignedOut.h"

#include "services/CustomTQueryThread.h"

TCheckForTimerNotSignedOut::TCheckForTimerNotSignedOut(const db::DataLink& link, const QTime& AutoSignoutTime,
                                                       ThreadDoneHandler OnThreadDone,
                                                       TThreadList& AThreadList, const Clock& clock)
    : FOnThreadDone(std::move(OnThreadDone))
{
    auto* thread = new clockout::TCustomTQueryThread(AThreadList, clock);
    thread->SetPOSConnectionString(link);
    thread->AutoSignoutTime = AutoSignoutTime;
    thread->Command = clockout::TCustomTQueryThread::OpenShiftsCommand();
    thread->SetDescription(QStringLiteral("Ser etter ansatte som har glemt å stemple ut"));
    // Must be in place before Resume, and it refers to this object, which has to live until the
    // worker has ended.
    thread->SetOnTerminate([this, thread](IWorkerThread&) { threadDone(*thread); });
    thread->Resume();
}

void TCheckForTimerNotSignedOut::threadDone(clockout::TCustomTQueryThread& thread)
{
    // The body has returned, so its refusals are read safely here.
    thread.ErrorList.append(thread.Refusals());
    if (FOnThreadDone)
        FOnThreadDone(thread);
    FDone = true;
}
