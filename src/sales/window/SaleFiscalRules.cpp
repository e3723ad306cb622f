/*
 * Sets up a sales window's fiscal rules, with a control unit client when there is a back office,
 * and reports the receipt printer's drawer to them.
 */
#include "sales/window/SaleFiscalRules.h"

#include "backoffice/client/ControlUnitApiClient.h"
#include "devices/ReceiptPrinter.h"
#include "fiscal/GreenGate.h"

SaleFiscalRules::SaleFiscalRules(const CertificationSettings& settings, TapiWrapper* api,
                                 IFiscalHardware* drawer, Prompter& prompter)
    : organisationNumber_(settings.IN_ORGNR.trimmed())
{
    if (api) {
        client_ = std::make_unique<TControlUnitApiClient>(*api);
        // The gate borrows client_, which is declared earlier and therefore destroyed later.
        gate_ = std::make_unique<TGreenGate>(client_.get(), prompter);
    }
    helper_.Setup(certification_, settings, client_.get(), drawer);
}

SaleFiscalRules::~SaleFiscalRules() = default;

bool ReceiptPrinterDrawer::HasReceiptPrinter() const
{
    return printer_ && printer_();
}

TDrawerState ReceiptPrinterDrawer::GetDrawerState()
{
    TReceiptPrinter* printer = printer_ ? printer_() : nullptr;
    // Without a printer the drawer counts as closed.
    return printer ? printer->GetDrawerState() : TDrawerState::drawerStateClosed;
}
