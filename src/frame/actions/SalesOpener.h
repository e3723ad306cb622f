#pragma once

#include "frame/actions/MainWindowServices.h"
#include "frame/actions/SalesScreenHost.h"
#include "frame/actions/SaleStartRules.h"
#include "frame/Clock.h"

#include <QDateTime>
#include <QString>

class IniAccess;
class Prompter;
class TIdentityItem;

// Opens the sales: every sale runs in a sales screen of its own, at most one of them a hidden spare. A new
// sale is refused while the parked receipts have reached their limit or the shop has no organisation
// number.
class SalesOpener
{
public:
    SalesOpener(ISalesScreenHost& host, IMainWindowServices& window, IOrderStartCheck& fiscalRules,
                IParkedOrders& parked, const ISettingsRow& settings, const IniAccess& ini, Prompter& prompter,
                const Clock& clock = SystemClock::instance());

    // The new screen; a refusal already shown ends with the silent abort, other errors pass on.
    ISalesScreen* NewOrder(const QString& An_Id, const QString& An_Navn, bool Hidden, bool DoNotAssignOrderNo,
                           bool LumoraInternetOrderPaymentMode);

    // The last sales screen, a hidden spare too; null when there is none.
    ISalesScreen* GetCurrentFrmOrdre();
    // The first sales screen that is not visible.
    ISalesScreen* GetInvisibleOrder();
    int GetOrderCount();

    // "Ekspedere": the hidden spare is shown, otherwise a new sale opens for the logged-in employee. With
    // "General"/"AutoLogoutMilliSeconds" = 0 the employee is logged out first, so every sale starts with a
    // login.
    void actiEkspedereExecute(TIdentityItem* employee);

    // "A" and the creation time as ddmmyyyyhhmmsszzz; the caption too.
    static QString SalesScreenName(const QDateTime& created);

private:
    [[noreturn]] void refuse(const QString& message);

    ISalesScreenHost& host_;
    IMainWindowServices& window_;
    IOrderStartCheck& fiscalRules_;
    IParkedOrders& parked_;
    const ISettingsRow& settings_;
    const IniAccess& ini_;
    Prompter& prompter_;
    const Clock& clock_;
};
