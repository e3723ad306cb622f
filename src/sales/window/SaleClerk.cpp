/*
 * Settles who the clerk of a receipt is. DoLogin takes over the program's logged-in employee when
 * LoginNeeded permits, and otherwise opens the login window; either way take copies the identity
 * into the sale. Reset empties the clerk between receipts, which makes HasLoggedIn false again.
 */
#include "sales/window/SaleClerk.h"

#include "frame/Clock.h"
#include "frame/db/Connection.h"

Percent GetEmployeeMaxDiscount(db::Connection& connection, const QString& An_Id)
{
    const QVariant value =
        connection.query(QStringLiteral("SELECT an_maks_rabatt FROM ansatt WHERE an_id = ?"), {An_Id})
            .first(QStringLiteral("an_maks_rabatt"));
    const Percent hundred = Percent::fromWhole(100);
    if (value.isNull())
        return hundred;
    const Percent found = Percent::fromSqlValue(value);
    // A stored 120 is returned as 100, a stored 15 as 15.
    return found > hundred ? hundred : found;
}

SaleClerk::SaleClerk(ISaleLogin& login, MaxDiscount maxDiscount, const Clock& clock)
    : login_(login)
    , maxDiscount_(std::move(maxDiscount))
    , clock_(clock)
{}

bool SaleClerk::LoginNeeded() const
{
    if (!DefaultAn_Id.isEmpty() || !login_.LoggedInEmployee())
        return true;
    const int autoLogout = login_.AutoLogoutMilliSeconds();
    // With 30000 ms and a last logout time of 12:00:00, a sale at 12:00:30 needs no login, but one
    // a millisecond later does. Zero means asking every time.
    return autoLogout == 0 || clock_.now() > login_.LastLogoutTime().addMSecs(autoLogout);
}

bool SaleClerk::DoLogin()
{
    if (LoginNeeded()) {
        const std::optional<ClerkIdentity> identity = login_.AskLogin(DefaultAn_Id);
        if (!identity)
            return false;
        take(*identity);
        SimpleLogin = identity->simpleLogin;
        return true;
    }
    // Dereferencing relies on LoginNeeded having just found a logged-in employee.
    ClerkIdentity employee = *login_.LoggedInEmployee();
    employee.An_Maks_Rabatt = maxDiscount_(employee.An_Id);
    take(employee);
    return true;
}

void SaleClerk::take(const ClerkIdentity& identity)
{
    An_Id = identity.An_Id;
    An_Navn = identity.An_Navn;
    An_Maks_Rabatt = identity.An_Maks_Rabatt;
    CurrentAn_Nivaa = identity.An_Nivaa;
}

void SaleClerk::Reset()
{
    // The discount limit and level keep their old values until the next take.
    An_Id.clear();
    An_Navn.clear();
    SimpleLogin = false;
}
