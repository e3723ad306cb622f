#pragma once

#include "frame/login/Identity.h"

#include <QDateTime>

// What the automatic logout needs of the employee logged in at the till.
class ILoggedInEmployee
{
public:
    virtual ~ILoggedInEmployee() = default;
    virtual bool IsLoggedIn() const = 0;
    virtual QDateTime LastActivityTime() const = 0;
    virtual void SetLastActivityTime(const QDateTime& moment) = 0;
    virtual void Logout() = 0;
};

// The program's logged-in employee with the cache of its back-office logins, owned by the main window.
class IdentityEmployee final : public ILoggedInEmployee
{
public:
    explicit IdentityEmployee(const Clock& clock = SystemClock::instance())
        : fIdentityCache(clock)
        , fCurrentIdentityItem(clock)
    {}

    TIdentityCache& IdentityCache() { return fIdentityCache; }
    TIdentityItem& CurrentIdentityItem() { return fCurrentIdentityItem; }

    bool IsLoggedIn() const override { return fCurrentIdentityItem.IsLoggedIn(); }
    QDateTime LastActivityTime() const override { return fCurrentIdentityItem.LastActivityTime(); }
    void SetLastActivityTime(const QDateTime& moment) override
    {
        fCurrentIdentityItem.SetLastActivityTime(moment);
    }
    void Logout() override { fCurrentIdentityItem.Logout(); }

private:
    TIdentityCache fIdentityCache;
    TIdentityItem fCurrentIdentityItem;
};
