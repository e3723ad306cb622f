/*
 * Opens the staff windows and steers the time clock, which may run twice: first with the change of
 * database offered, then for the chosen employee with it switched off. The second run may take
 * place on another shop's database, and the earlier connection is then restored whether that run
 * returns or throws.
 */
#include "frame/actionhandlers/StaffActions.h"

#include "frame/actionhandlers/MainWindowState.h"
#include "frame/actionhandlers/ShopConnectionSwitch.h"
#include "frame/actionhandlers/StaffWindows.h"
#include "frame/actionhandlers/Unavailable.h"
#include "frame/actions/MainWindowServices.h"
#include "frame/config/IniAccess.h"

#include <QScopeGuard>

StaffActions::StaffActions(IMainWindowServices& window, IMainWindowState& windowState, IStaffWindows& staff,
                           IShopConnectionSwitch& connection, const IniAccess& ini, Prompter& prompter)
    : window_(window)
    , windowState_(windowState)
    , staff_(staff)
    , connection_(connection)
    , ini_(ini)
    , prompter_(prompter)
{}

void StaffActions::actiTimeregExecute()
{
    // The time clock reads the scanner itself, however it ends.
    windowState_.SetIgnoreScanner(true);
    // The guard fires on each way out of the method, exceptions included.
    const auto scannerBack = qScopeGuard([this] { windowState_.SetIgnoreScanner(false); });
    runTimeClock();
}

void StaffActions::runTimeClock()
{
    const TimeClockResult first = staff_.ExecuteTimereg(QString(), true);
    if (first.result || !first.DatabaseChangeRequest)
        return;
    if (!ini_.ReadBool(QStringLiteral("Timelog"), QStringLiteral("MultipleDatabaseSupport"), false)) {
        // Without support for several databases, the second run stays on the current connection.
        staff_.ExecuteTimereg(first.FAn_Id, false);
        return;
    }
    runOnOtherDatabase(first.FAn_Id);
}

void StaffActions::runOnOtherDatabase(const QString& An_Id)
{
    const std::optional<QString> udlFile = staff_.ExecuteVelgDatabase(QStringLiteral("Velg avdeling"));
    if (!udlFile)
        return;
    // Must be read before the switch, since afterwards the data module names the other file.
    const QString earlier = connection_.ConnectionString();
    const auto switchBack = [&] {
        // When the reconnect was refused before anything changed, the strings still match and the
        // connection is not reopened.
        if (connection_.ConnectionString() != earlier)
            connection_.Reconnect(earlier);
    };
    try {
        connection_.Reconnect(DataLinkConnectionString(*udlFile));
        staff_.ExecuteTimereg(An_Id, false);
    } catch (...) {
        switchBack();
        throw;
    }
    // Stands outside the try block, so a failed return to the earlier database is not attempted
    // again by the handler.
    switchBack();
}

void StaffActions::actiTimeregUpdate()
{
    windowState_.SetTimeClockButtonVisible(window_.ActionEnabled(QStringLiteral("actiTimereg")));
}

void StaffActions::actiTimeGodkjenningExecute()
{
    window_.HideFunctionGroups();
    staff_.ExecuteTimeGodkjenning();
}

void StaffActions::actiAnsattExecute()
{
    window_.HideFunctionGroups();
    staff_.ExecuteAnsatt();
}

void StaffActions::actiPersonalsalgExecute()
{
    TellUnavailable(prompter_);
}
