/*
 * Builds the till's subsystems and hangs them on the main window's parts, mostly as factories that
 * run later. The hardware is built first, because the sales windows, stock, complaints and worker
 * threads all reach the devices through it. Factories ask the hardware for its devices at the time
 * of use instead of holding a device. The loyalty client and the reports are shared pointers,
 * handed to several subsystems so that they use the same instances.
 */
#include "app/ProgramBinding.h"

#include "app/ComplaintBinding.h"
#include "app/CountryFiscalRules.h"
#include "app/CustomersBinding.h"
#include "app/FiscalBinding.h"
#include "app/GoodsReceiptBinding.h"
#include "app/HandheldBinding.h"
#include "app/MessagingBinding.h"
#include "app/OrdersBinding.h"
#include "app/PaymentBinding.h"
#include "app/QuoteBinding.h"
#include "app/ReportBinding.h"
#include "app/ReturnsBinding.h"
#include "app/SalesLookupBinding.h"
#include "app/StockBinding.h"
#include "app/TillDevicesBinding.h"
#include "app/TimeClockBinding.h"
#include "browser/ChromeBrowserEngine.h"
#include "devices/Hardware.h"
#include "devices/readers/MifareReaderWindows.h"
#include "devices/readers/SagioKortFactory.h"
#include "devices/ReceiptPrinter.h"
#include "frame/config/IniFile.h"
#include "frame/mainwindow/MainWindowParts.h"
#include "frame/sidewindows/WaveSound.h"
#include "returns/SaleReturnWindows.h"
#include "returns/taxfree/TaxFreeProviderWindows.h"
#include "sales/window/MainWindowParkedSales.h"
#include "sales/window/PaymentTenders.h"
#include "sales/window/ProgramCustomerSearch.h"
#include "sales/window/ProgramLoyalty.h"
#include "sales/window/SalesWindowHost.h"
#include "services/BookingsWaiting.h"
#include "services/PingReachabilityFactory.h"
#include "services/WorkerThreads.h"

// The returned reference points into parts.hardware, so it is valid only as long as parts keeps
// that object.
TillHardware& BindProgram(MainWindowParts& parts, const ProgramServices& services)
{
    // Used for the hardware here and for the Sagio factory further down. Inside the lambdas the
    // name devices means the TillHardware pointer instead, not this struct.
    DeviceServices devices;
    devices.prompter = &services.prompter;
    devices.textLog = services.deviceLog;
    devices.clock = &services.clock;
    auto hardware = std::make_unique<TillHardware>(services.iniFileName, devices, services.advertWindow);
    // An empty factory is not passed on, so the hardware keeps whatever it was constructed with.
    if (services.bankTerminals)
        hardware->SetBankTerminalFactory(services.bankTerminals);
    // One loyalty-service client for the program's life, shared by the sales and the customer search.
    const std::shared_ptr<ProgramLoyalty> loyalty =
        ProgramLoyalty::FromIni(IniFile(services.iniFileName), services.prompter);
    auto reports = std::make_shared<ProgramReports>(services.iniFileName, services.prompter);
    auto itemNotFound = std::make_shared<WaveSound>(QStringLiteral("item_not_found"));
    // The hardware is captured as a raw pointer, which stays valid when the unique_ptr is moved
    // into parts later, since the move changes the owner and not the object's address. The shared
    // pointers are copied, so loyalty, reports and sound live at least as long as this factory.
    parts.salesWindows = [devices = hardware.get(), loyalty, reports,
                          itemNotFound](std::function<SalesScreenContext()> context) {
        // Each call builds a new host. Its receipt printer callback returns null while there are
        // no devices, so users of the printer must accept that.
        auto host = std::make_unique<SalesWindowHost>(
            std::move(context),
            [devices] { return devices->Devices() ? devices->Devices()->ReceiptPrinter() : nullptr; },
            [devices] { return CardTerminalsOf(devices->Devices()); });
        host->setDevices([devices] { return devices->Devices(); });
        host->setAdvertDisplay([devices] { return devices->AdvertWindow(); });
        host->setSerialScanner([devices] { return devices->SerialScanner(); });
        host->setTaxFree(&TaxFreeProviderWindows::forSalesWindow);
        host->setReturnWindows(&SaleReturnWindows::forSalesWindow);
        host->setComplaints(&SaleComplaintFor);
        host->setLoyalty(loyalty);
        // The host gets a plain address here; it is the copy of reports in the factory's capture
        // that keeps the form printer alive.
        host->setFormPrinter(&reports->FormPrinter());
        host->setItemNotFoundSound(itemNotFound);
        return host;
    };
    BindSalesLookup(parts, [devices = hardware.get()] { return devices->Devices(); });
    BindQuotes(parts, reports);
    BindPaymentWindows(parts, services.prompter);
    BindOrderWindows(parts, services.prompter, services.clock);
    BindReturnWindows(parts, services.prompter, services.clock);
    BindFiscalWindows(parts, services.prompter, services.clock);
    BindCustomerWindows(parts, services.prompter);
    BindTillDevices(parts);
    BindTimeClock(parts);
    BindGoodsReceipt(parts, [devices = hardware.get()] {
        return devices->Devices() ? devices->Devices()->ReceiptPrinter() : nullptr;
    });
    BindComplaints(parts, [devices = hardware.get()] {
        return devices->Devices() ? devices->Devices()->ReceiptPrinter() : nullptr;
    });
    BindStock(parts, [devices = hardware.get()] {
        return devices->Devices() ? devices->Devices()->ReceiptPrinter() : nullptr;
    });
    BindHandheld(parts, IniFile(services.iniFileName), services.clock,
                 &SettlementProgramServices::pauseThenProcessEvents);
    parts.parkedSalesWindow = [](std::function<SalesScreenContext()> context) {
        return std::make_unique<MainWindowParkedSales>(std::move(context));
    };
    parts.customerSearchWindow = [loyalty](std::function<SalesScreenContext()> context) {
        return std::make_unique<ProgramCustomerSearch>(std::move(context), loyalty);
    };
    parts.sagio = std::make_unique<SagioKortFactory>(services.iniFileName, devices);
    parts.sideWindows.mifare = std::make_unique<MifareReaderWindows>(services.iniFileName, services.prompter);
    // Taken before the move, because hardware is null afterwards. Code below this point has to use
    // till.
    TillHardware& till = *hardware;
    parts.hardware = std::move(hardware);
    parts.fiscalRules = std::make_unique<CountryFiscalRules>();
    parts.browserEngine = std::make_unique<ChromeBrowserEngine>(services.logger);
    // Held locally until the receipt callback and the messaging are connected; after the move into
    // parts this pointer is null, so BindMessaging has to come first.
    auto workers = std::make_unique<TWorkerThreads>(services.logger, services.deviceLog, services.clock);
    workers->SetReceiptLines([devices = &till](const QStringList& lines) {
        // Looked up for each batch of lines. With no devices or no printer the whole batch is
        // dropped without a message.
        TReceiptPrinter* printer = devices->Devices() ? devices->Devices()->ReceiptPrinter() : nullptr;
        if (!printer)
            return;
        for (const QString& line : lines)
            printer->Print(line);
    });
    BindMessaging(parts, *workers);
    parts.workerThreads = std::move(workers);
    parts.waitingBookings = [](db::Connection& shop) { return std::make_unique<TBookingsWaiting>(shop); };
    parts.reachability = std::make_unique<TPingReachabilityFactory>(services.prompter);
    SettlementProgramServices settlement{services.iniFileName, services.prompter, services.logger,
                                         services.clock, services.terminalWait};
    // Gets the same settlement object as BindTillSettlement and runs before it, so whatever is set
    // on the object here is in place when the settlement is bound.
    BindSettlementReportButtons(settlement, reports);
    BindTillSettlement(parts, settlement);
    BindReports(parts, reports);
    return till;
}
