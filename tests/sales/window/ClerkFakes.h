/*
 * Stands in for the login window and the logged-in clerk of a sale. A test fills the queue of
 * answers and the employee beforehand; the counters and the proposed ids tell it afterwards what
 * the sale asked for.
 */
#pragma once

#include "sales/window/SaleClerk.h"

#include <QQueue>

// The login window answered from a script and a logged-in employee set by the test.
struct ScriptedSaleLogin final : ISaleLogin
{
    QQueue<std::optional<ClerkIdentity>> logins;
    QStringList proposed;
    std::optional<ClerkIdentity> employee;
    int autoLogout = 60000;
    QDateTime lastLogout;

    std::optional<ClerkIdentity> AskLogin(const QString& proposedAn_Id) override
    {
        proposed.append(proposedAn_Id);
        // An empty queue answers as a login without a clerk. The employee stays as it was either
        // way.
        return logins.isEmpty() ? std::nullopt : logins.dequeue();
    }
    std::optional<ClerkIdentity> LoggedInEmployee() const override { return employee; }
    int AutoLogoutMilliSeconds() const override { return autoLogout; }
    QDateTime LastLogoutTime() const override { return lastLogout; }
    int logouts = 0;
    int activityTouches = 0;
    void Logout() override
    {
        ++logouts;
        employee.reset();
        // The time becomes an invalid one here; SetLastLogoutTimeNow() gives it a value.
        lastLogout = {};
    }
    void TouchActivity() override { ++activityTouches; }
    void SetLastLogoutTimeNow() override { lastLogout = QDateTime::currentDateTime(); }
};

inline ClerkIdentity clerkWith(const QString& id, const QString& name, qint64 maxPercent)
{
    ClerkIdentity c;
    c.An_Id = id;
    c.An_Navn = name;
    c.An_Maks_Rabatt = Percent::fromWhole(maxPercent);
    return c;
}
