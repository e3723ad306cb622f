#pragma once

#include "frame/mainwindow/WorkerThreads.h"

#include <functional>

class TQueryThread;

// The periodic check for back-office messages nobody has read: a worker counts them, and on the main
// thread a count above 0 goes to the question of the pop-up list. An error there is shown; the end handler
// still runs and Done is still set, so the worker leaves the thread list and the next check starts.
class TCheckForNewMessages final : public IPeriodicChecker
{
public:
    // Asks whether to show the new messages and shows them.
    using NewMessagesPrompt = std::function<void(int count)>;
    // Shows an error of the end step.
    using ErrorMessage = std::function<void(const QString& text)>;

    TCheckForNewMessages(const db::DataLink& link, ThreadDoneHandler OnThreadDone, TThreadList& AThreadList,
                         NewMessagesPrompt prompt, ErrorMessage showError);

    bool Done() const override { return FDone; }

    // The unread back-office messages without display options.
    static QString CountCommand();

private:
    void threadDone(TQueryThread& thread);
    // Shows what the step raises.
    void run(const std::function<void()>& step);

    ThreadDoneHandler FOnThreadDone;
    NewMessagesPrompt FPrompt;
    ErrorMessage FShowError;
    bool FDone = false;
};
