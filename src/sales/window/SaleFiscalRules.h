#pragma once

#include "fiscal/Certification.h"

#include <functional>
#include <memory>

class IControlUnitClient;
class Prompter;
class TGreenGate;
class TReceiptPrinter;
class TapiWrapper;

// The country's rules as one sales window applies them to its saves, and for a Swedish till the control
// unit behind the back office that hands out each receipt's control code.
class SaleFiscalRules
{
public:
    // api may be null (no back office): a till that needs the control unit then refuses to save.
    // drawer tells the Norwegian rule whether the drawer is closed; null where the till has no printer.
    SaleFiscalRules(const CertificationSettings& settings, TapiWrapper* api, IFiscalHardware* drawer,
                    Prompter& prompter);
    ~SaleFiscalRules();
    SaleFiscalRules(const SaleFiscalRules&) = delete;
    SaleFiscalRules& operator=(const SaleFiscalRules&) = delete;

    TCertificationHelper& rules() { return helper_; }
    // Null without a back office.
    TGreenGate* controlUnit() { return gate_.get(); }
    const QString& organisationNumber() const { return organisationNumber_; }

private:
    TCertification certification_;
    TCertificationHelper helper_;
    std::unique_ptr<IControlUnitClient> client_;
    std::unique_ptr<TGreenGate> gate_;
    QString organisationNumber_;
};

// The receipt printer's drawer as the fiscal rules read it.
class ReceiptPrinterDrawer final : public IFiscalHardware
{
public:
    using Printer = std::function<TReceiptPrinter*()>;
    explicit ReceiptPrinterDrawer(Printer printer)
        : printer_(std::move(printer))
    {}
    bool HasReceiptPrinter() const override;
    TDrawerState GetDrawerState() override;

private:
    Printer printer_;
};
