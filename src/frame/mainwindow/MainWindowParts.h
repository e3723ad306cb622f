#pragma once

#include "frame/Clock.h"
#include "frame/data/TerminationRequest.h"
#include "frame/mainwindow/BrowserWindow.h"
#include "frame/mainwindow/FiscalRules.h"
#include "frame/mainwindow/Hardware.h"
#include "frame/mainwindow/LoggedInEmployee.h"
#include "frame/mainwindow/SalesScreens.h"
#include "frame/mainwindow/Settlement.h"
#include "frame/mainwindow/WorkerThreads.h"
#include "frame/PowerControl.h"
#include "frame/ServiceControl.h"

#include <functional>
#include <memory>

class Prompter;
class TLogger;

// What the main window owns of the subsystems around it, and the services it reaches. Each neighbour that
// is not part of the program yet has a stand-in with the least behaviour; tests put in their own.
struct MainWindowParts
{
    std::unique_ptr<IHardware> hardware = std::make_unique<NoHardware>();
    std::unique_ptr<IFiscalRules> fiscalRules = std::make_unique<NoFiscalRules>();
    std::unique_ptr<ISalesScreens> salesScreens = std::make_unique<ApplicationSalesScreens>();
    std::unique_ptr<ISettlement> settlement = std::make_unique<NoSettlement>();
    std::unique_ptr<IWorkerThreads> workerThreads = std::make_unique<NoWorkerThreads>();
    std::unique_ptr<IBrowserWindow> browser = std::make_unique<NoBrowserWindow>();
    std::unique_ptr<IdentityEmployee> employee = std::make_unique<IdentityEmployee>();
    std::unique_ptr<PowerControl> power = std::make_unique<SystemdPowerControl>();
    std::unique_ptr<ServiceControl> services = std::make_unique<SystemdServiceControl>();

    Prompter* prompter = nullptr; // the program's own dialogs when null
    const Clock* clock = &SystemClock::instance();
    TLogger* logger = nullptr; // the global logger when null
    TerminationRequest terminate = RequestApplicationTermination;
    // Starts the program again once this run has let go of the till (the restart).
    std::function<void()> restartProgram;
    // Waits while the event loop runs; tests move their clock instead.
    std::function<void(int milliseconds)> pauseWithEvents;
};
