#pragma once

#include <functional>
#include <QString>

class IBrowserWindow;
class ISalesScreens;
class Prompter;
class TLogger;
class TThreadList;

// FormCloseQuery: the main window closes only when no sale, parked receipt, complaint or goods receipt is
// open and every worker thread has ended. The first request to close also stops the periodic checkers
// for good.
class CloseRequest
{
public:
    struct Host
    {
        std::function<int()> parkedOrderCount;
        std::function<void(int milliseconds)> pauseWithEvents;
        std::function<void()> clearThreads;
    };

    CloseRequest(ISalesScreens& screens, TThreadList& threads, IBrowserWindow& browser, Prompter& prompter,
                 TLogger& logger, bool allowCashCountWhenParkedOrdersExists, Host host);

    bool AppIsTerminating() const { return appIsTerminating_; }

    // The refusal text; empty when nothing keeps the window open.
    QString Refusal();
    bool FormCloseQuery();

private:
    ISalesScreens& screens_;
    TThreadList& threads_;
    IBrowserWindow& browser_;
    Prompter& prompter_;
    TLogger& logger_;
    const bool allowParked_;
    Host host_;
    bool appIsTerminating_ = false;
};
