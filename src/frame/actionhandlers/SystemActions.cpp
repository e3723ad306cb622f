/*
 * Forwards the main window's search, upsell, mail, backup and close actions to the windows and
 * services behind them. The upsell, mail and backup actions hide the function groups first; search
 * and close leave them alone.
 */
#include "frame/actionhandlers/SystemActions.h"

#include "frame/actionhandlers/BackOfficeStatus.h"
#include "frame/actionhandlers/DatabaseMaintenance.h"
#include "frame/actionhandlers/MainWindowState.h"
#include "frame/actionhandlers/MessagingWindows.h"
#include "frame/actionhandlers/SalesWindows.h"
#include "frame/actions/MainWindowServices.h"
#include "frame/Prompter.h"

SystemActions::SystemActions(IMainWindowServices& window, IMainWindowState& windowState, ISalesWindows& sales,
                             IMessagingWindows& messaging, IBackOfficeStatus& backOffice,
                             IDatabaseMaintenance& maintenance, Prompter& prompter)
    : window_(window)
    , windowState_(windowState)
    , sales_(sales)
    , messaging_(messaging)
    , backOffice_(backOffice)
    , maintenance_(maintenance)
    , prompter_(prompter)
{}

void SystemActions::actiVaresokExecute()
{
    // The back office is asked anew at each search, so the choice follows its current state and
    // not the one at startup.
    if (backOffice_.Answers())
        sales_.ExecuteVareSokAPI(false);
    else
        sales_.ExecuteVareSok();
}

void SystemActions::actiMersalgVareExecute()
{
    window_.HideFunctionGroups();
    sales_.ExecuteMersalgVare();
}

void SystemActions::actiMailExecute()
{
    window_.HideFunctionGroups();
    messaging_.ExecuteMailMain();
}

void SystemActions::actiBackupExecute()
{
    window_.HideFunctionGroups();
    // Maintenance starts only after the user confirms. On a refusal nothing more happens, but the
    // function groups are already hidden.
    if (prompter_.confirm(QStringLiteral("Sikkerhetskopi/vedlikehold"),
                          QStringLiteral("Vil du ta sikkerhetskopi og optimalisere nå")))
        maintenance_.BackupAndOptimizeSQLDatabase();
}

void SystemActions::actiCloseApplicationExecute()
{
    windowState_.Close();
}
