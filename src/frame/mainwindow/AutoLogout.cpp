/*
 * Moves the last activity forward while another window is visible, and otherwise logs the employee
 * out when the idle time has passed.
 */
#include "frame/mainwindow/AutoLogout.h"

#include "frame/mainwindow/LoggedInEmployee.h"

AutoLogoutRule::AutoLogoutRule(int autoLogoutMilliSeconds, ILoggedInEmployee& employee, const Clock& clock)
    : milliSeconds_(autoLogoutMilliSeconds)
    , employee_(employee)
    , clock_(clock)
{}

void AutoLogoutRule::Tick(bool otherFormVisible)
{
    if (!IsUsed(milliSeconds_) || !employee_.IsLoggedIn())
        return;
    const QDateTime now = clock_.now();
    if (otherFormVisible) {
        employee_.SetLastActivityTime(now);
        return;
    }
    const QDateTime lastActivity = employee_.LastActivityTime();
    // An invalid time logs out at once. With 60000 and activity at 10:00:00, 10:01:00 still
    // passes.
    if (!lastActivity.isValid() || now > lastActivity.addMSecs(milliSeconds_))
        employee_.Logout();
}
