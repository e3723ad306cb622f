/*
 * Decides whether a sale may start and has the host create or show its screen.
 * actiEkspedereExecute first updates the employee's login state, then shows a hidden screen if
 * there is one and otherwise goes through NewOrder. NewOrder runs its checks before it changes
 * anything, and a failed check leaves by exception. No list of screens is kept here: each query
 * asks the host afresh.
 */
#include "frame/actions/SalesOpener.h"

#include "frame/config/IniAccess.h"
#include "frame/Exception.h"
#include "frame/login/Identity.h"
#include "frame/Prompter.h"

SalesOpener::SalesOpener(ISalesScreenHost& host, IMainWindowServices& window, IOrderStartCheck& fiscalRules,
                         IParkedOrders& parked, const ISettingsRow& settings, const IniAccess& ini,
                         Prompter& prompter, const Clock& clock)
    : host_(host)
    , window_(window)
    , fiscalRules_(fiscalRules)
    , parked_(parked)
    , settings_(settings)
    , ini_(ini)
    , prompter_(prompter)
    , clock_(clock)
{}

ISalesScreen* SalesOpener::NewOrder(const QString& An_Id, const QString& /*An_Navn*/, bool Hidden,
                                    bool DoNotAssignOrderNo, bool LumoraInternetOrderPaymentMode)
{
    fiscalRules_.CheckCanStartOrder();
    // The setting counts the parked sales beside the current one. With 2 the limit is 3: two
    // parked receipts pass, three are refused. Without the setting a single parked receipt
    // refuses. A count of -1, meaning not countable, stays below the limit for any setting from 0
    // up.
    const int maxParkCount = ini_.ReadInteger(QStringLiteral("General"), QStringLiteral("MaxParkCount"), 0);
    if (parked_.ParkedOrderCount() >= maxParkCount + 1)
        refuse(QStringLiteral("Du kan bare ha %1 ekspedisjoner samtidig").arg(maxParkCount + 1));
    // A null or blank column becomes empty text in Trimmed, so both are refused here.
    if (settings_.Trimmed(QStringLiteral("IN_ORGNR")).isEmpty())
        refuse(QStringLiteral("Organisasjonsnummer mangler"));

    // Comes after the checks, so a refused sale leaves the main window as it was.
    window_.HideFunctionGroups();
    NewSalesScreen settings;
    settings.name = SalesScreenName(clock_.now());
    settings.defaultAnId = An_Id;
    settings.doNotAssignOrderNo = DoNotAssignOrderNo;
    settings.lumoraInternetOrderPaymentMode = LumoraInternetOrderPaymentMode;
    settings.hidden = Hidden;
    return host_.CreateSalesScreen(settings);
}

ISalesScreen* SalesOpener::GetCurrentFrmOrdre()
{
    const QList<ISalesScreen*> screens = host_.SalesScreens();
    return screens.isEmpty() ? nullptr : screens.last();
}

ISalesScreen* SalesOpener::GetInvisibleOrder()
{
    for (ISalesScreen* screen : host_.SalesScreens()) {
        if (!screen->IsVisible())
            return screen;
    }
    return nullptr;
}

int SalesOpener::GetOrderCount()
{
    return int(host_.SalesScreens().size());
}

void SalesOpener::actiEkspedereExecute(TIdentityItem* employee)
{
    // Null is allowed: the login step is skipped and a new screen gets an empty clerk id.
    if (employee) {
        if (ini_.ReadInteger(QStringLiteral("General"), QStringLiteral("AutoLogoutMilliSeconds"), 0) != 0) {
            employee->SetLastActivityTime(clock_.now());
        } else {
            employee->Logout();
            window_.ResetLastLogoutTime();
        }
    }
    // The spare exists already, so it is shown without passing through NewOrder.
    if (ISalesScreen* spare = GetInvisibleOrder()) {
        spare->Show();
        return;
    }
    NewOrder(employee ? employee->An_Id() : QString(), employee ? employee->An_Navn() : QString(), false,
             false, false);
}

QString SalesOpener::SalesScreenName(const QDateTime& created)
{
    // The milliseconds keep screens created within the same second apart.
    return QLatin1Char('A') + created.toString(QStringLiteral("ddMMyyyyhhmmsszzz"));
}

void SalesOpener::refuse(const QString& message)
{
    prompter_.showMessage(message, TMsgDlgType::mtConfirmation);
    // Thrown after the message has been shown; it unwinds NewOrder, so nothing after the failed
    // check runs.
    throw EAbort();
}
