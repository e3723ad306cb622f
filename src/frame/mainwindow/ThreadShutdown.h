#pragma once

#include <functional>

class IWorkerThread;
class TextLog;
class TLogger;
class TPanelInfo;
class TThreadList;

// Clearthreads: cancels the long-running threads and waits, a second at a time and with the count in the
// status bar, until every worker thread has left the thread list.
class ThreadShutdown
{
public:
    // pauseWithEvents waits the time while the event loop runs, so ended threads can leave the list.
    ThreadShutdown(TThreadList& threads, TPanelInfo& panelInfo, TextLog& textLog, TLogger& logger,
                   std::function<void(int milliseconds)> pauseWithEvents);

    void Clearthreads(IWorkerThread* uploadThread, IWorkerThread* apiThread);
    // The window's end, however it comes: cancels every thread still in the list and serves the event loop
    // until each has left it, since a worker holds the window and the back-office facade it was given.
    void EndRemaining();

private:
    TThreadList& threads_;
    TPanelInfo& panelInfo_;
    TextLog& textLog_;
    TLogger& logger_;
    std::function<void(int)> pause_;
};
