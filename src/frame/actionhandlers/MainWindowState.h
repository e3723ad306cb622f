#pragma once

#include <functional>
#include <QString>

// The logged-in employee's id (An_Id); empty when nobody is logged in.
using EmployeeIdSource = std::function<QString()>;

// What the handlers change on the main window itself.
class IMainWindowState
{
public:
    virtual ~IMainWindowState() = default;

    virtual void SetEnabled(bool enabled) = 0;
    // While set, the scanner's codes are left to the window that reads the scanner itself.
    virtual void SetIgnoreScanner(bool ignore) = 0;
    // The time-clock button of the main column.
    virtual void SetTimeClockButtonVisible(bool visible) = 0;
    virtual void Close() = 0;
};

// Keeps the main window disabled while a window of its own runs over it.
class MainWindowDisabled
{
public:
    explicit MainWindowDisabled(IMainWindowState& window)
        : window_(window)
    {
        window_.SetEnabled(false);
    }
    ~MainWindowDisabled() { window_.SetEnabled(true); }
    MainWindowDisabled(const MainWindowDisabled&) = delete;
    MainWindowDisabled& operator=(const MainWindowDisabled&) = delete;

private:
    IMainWindowState& window_;
};
