#include "app/ProgramBinding.h"

#include "app/CountryFiscalRules.h"
#include "app/FiscalBinding.h"
#include "app/PaymentBinding.h"
#include "app/ReportBinding.h"
#include "app/SalesLookupBinding.h"
#include "app/TillDevicesBinding.h"
#include "app/TimeClockBinding.h"
#include "browser/ChromeBrowserEngine.h"
#include "devices/Hardware.h"
#include "frame/mainwindow/MainWindowParts.h"
#include "sales/window/MainWindowParkedSales.h"
#include "sales/window/PaymentTenders.h"
#include "sales/window/ProgramCustomerSearch.h"
#include "sales/window/SalesWindowHost.h"
#include "services/WorkerThreads.h"

TillHardware& BindProgram(MainWindowParts& parts, const ProgramServices& services)
{
    DeviceServices devices;
    devices.prompter = &services.prompter;
    devices.textLog = services.deviceLog;
    devices.clock = &services.clock;
    auto hardware = std::make_unique<TillHardware>(services.iniFileName, devices, services.advertWindow);
    if (services.bankTerminals)
        hardware->SetBankTerminalFactory(services.bankTerminals);
    parts.salesWindows = [devices = hardware.get()](std::function<SalesScreenContext()> context) {
        auto host = std::make_unique<SalesWindowHost>(
            std::move(context),
            [devices] { return devices->Devices() ? devices->Devices()->ReceiptPrinter() : nullptr; },
            [devices] { return CardTerminalsOf(devices->Devices()); });
        host->setDevices([devices] { return devices->Devices(); });
        host->setAdvertDisplay([devices] { return devices->AdvertWindow(); });
        return host;
    };
    BindSalesLookup(parts, [devices = hardware.get()] { return devices->Devices(); });
    BindPaymentWindows(parts, services.prompter);
    BindFiscalWindows(parts, services.prompter, services.clock);
    BindTillDevices(parts);
    BindTimeClock(parts);
    parts.parkedSalesWindow = [](std::function<SalesScreenContext()> context) {
        return std::make_unique<MainWindowParkedSales>(std::move(context));
    };
    parts.customerSearchWindow = [](std::function<SalesScreenContext()> context) {
        return std::make_unique<ProgramCustomerSearch>(std::move(context));
    };
    TillHardware& till = *hardware;
    parts.hardware = std::move(hardware);
    parts.fiscalRules = std::make_unique<CountryFiscalRules>();
    parts.browserEngine = std::make_unique<ChromeBrowserEngine>(services.logger);
    parts.workerThreads = std::make_unique<TWorkerThreads>(services.logger, services.clock);
    auto reports = std::make_shared<ProgramReports>(services.iniFileName, services.prompter);
    SettlementProgramServices settlement{services.iniFileName, services.prompter, services.logger,
                                         services.clock, services.terminalWait};
    BindSettlementReportButtons(settlement, reports);
    BindTillSettlement(parts, settlement);
    BindReports(parts, reports);
    return till;
}
