#pragma once

#include "frame/Clock.h"

class ILoggedInEmployee;

// The automatic logout of an idle employee, checked every second: once "General"/"AutoLogoutMilliSeconds"
// have passed since the last activity while only the main window is visible. Another visible window counts
// as activity.
class AutoLogoutRule
{
public:
    AutoLogoutRule(int autoLogoutMilliSeconds, ILoggedInEmployee& employee,
                   const Clock& clock = SystemClock::instance());

    // Negative values switch the logout off; then no timer is made.
    static bool IsUsed(int autoLogoutMilliSeconds) { return autoLogoutMilliSeconds >= 0; }

    void Tick(bool otherFormVisible);

private:
    const int milliSeconds_;
    ILoggedInEmployee& employee_;
    const Clock& clock_;
};
