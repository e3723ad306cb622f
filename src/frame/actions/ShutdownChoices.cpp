/*
 * Turns one button press into closing the program, restarting it or powering off the machine,
 * depending on a setting and up to two questions. The actions themselves are callbacks and the
 * power control.
 */
#include "frame/actions/ShutdownChoices.h"

#include "frame/config/IniAccess.h"
#include "frame/PowerControl.h"
#include "frame/Prompter.h"

ShutdownChoices::ShutdownChoices(const IniAccess& ini, Prompter& prompter, PowerControl& power,
                                 std::function<void()> closeMainWindow, std::function<void()> restartProgram)
    : ini_(ini)
    , prompter_(prompter)
    , power_(power)
    , closeMainWindow_(std::move(closeMainWindow))
    , restartProgram_(std::move(restartProgram))
{}

void ShutdownChoices::actiShutdownWindowsExecute()
{
    if (!ini_.ReadBool(QStringLiteral("General"), QStringLiteral("ShutdownWindowsOnExit"), false)) {
        closeMainWindow_();
        return;
    }
    if (prompter_.confirm(QStringLiteral("Omstart eller slå av"),
                          QStringLiteral("Vil du starte LumoraPOS på nytt?"))) {
        restartProgram_();
        return;
    }
    // The power-off is tried only after a yes, and the program closes here only when that call
    // returns false. A no to both questions leaves everything running.
    if (prompter_.confirm(QStringLiteral("Slå av kasseapparatet"),
                          QStringLiteral("Vil du slå av kasseapparatet ?")) &&
        !power_.ShutDownWindows())
        closeMainWindow_();
}
