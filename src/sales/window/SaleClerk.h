#pragma once

#include "frame/Percent.h"

#include <functional>
#include <optional>
#include <QDateTime>
#include <QString>

class Clock;
namespace db {
class Connection;
}

// An employee as a login gives them.
struct ClerkIdentity
{
    QString An_Id;
    QString An_Navn;
    Percent An_Maks_Rabatt = Percent::fromWhole(100);
    int An_Nivaa = 0;
    bool simpleLogin = false; // authenticated through the back office's fallback
};

// The login window and the program's logged-in employee as the sale reaches them.
class ISaleLogin
{
public:
    virtual ~ISaleLogin() = default;
    // The login window proposing the employee; none when it was cancelled or failed.
    virtual std::optional<ClerkIdentity> AskLogin(const QString& proposedAn_Id) = 0;
    virtual std::optional<ClerkIdentity> LoggedInEmployee() const = 0;
    // "General"/"AutoLogoutMilliSeconds" of the main window.
    virtual int AutoLogoutMilliSeconds() const = 0;
    virtual QDateTime LastLogoutTime() const = 0;
    // The employee logged in to the program is logged out and the main window's last logout time cleared.
    virtual void Logout() = 0;
    // The logged-in employee's last activity is now.
    virtual void TouchActivity() = 0;
    // The main window's last logout time is now.
    virtual void SetLastLogoutTimeNow() = 0;
};

// an_maks_rabatt of the employee; 100 when it is null, above 100 or the employee is unknown.
Percent GetEmployeeMaxDiscount(db::Connection& connection, const QString& An_Id);

// The clerk of the sale.
class SaleClerk
{
public:
    using MaxDiscount = std::function<Percent(const QString& An_Id)>;
    SaleClerk(ISaleLogin& login, MaxDiscount maxDiscount, const Clock& clock);

    QString An_Id;
    QString An_Navn;
    Percent An_Maks_Rabatt = Percent::fromWhole(100);
    int CurrentAn_Nivaa = 0;
    bool SimpleLogin = false;
    QString DefaultAn_Id; // the clerk the caller forces

    bool HasLoggedIn() const { return !An_Id.isEmpty(); }
    bool LoginNeeded() const;
    // True when the sale has its clerk.
    bool DoLogin();
    // Between receipts: the next one asks again.
    void Reset();

private:
    void take(const ClerkIdentity& identity);

    ISaleLogin& login_;
    MaxDiscount maxDiscount_;
    const Clock& clock_;
};
