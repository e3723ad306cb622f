#include "sales/window/PaymentTenders.h"

#include "devices/Hardware.h"
#include "devices/terminals/BaxiBankTerminal.h"
#include "devices/terminals/BoposBankTerminal.h"

CardTerminals CardTerminalsOf(const THardware* devices)
{
    CardTerminals terminals;
    if (!devices)
        return terminals;
    terminals.BankTerminalType = devices->BankTerminalType();
    IBankTerminalDriver* driver = devices->BankTerminal();
    terminals.BankTerminal = dynamic_cast<TBankTerminal*>(driver);
    terminals.fBaxiBankterminal = dynamic_cast<TBaxiBankTerminal*>(driver);
    return terminals;
}

PaymentTenders::PaymentTenders(CardTerminals terminals, Prompter& prompter, IReceiptNumberSeries& numbers,
                               const IniAccess& ini, std::function<void(bool enabled)> setScreenEnabled,
                               QLocale locale)
{
    // Without a driver the payment screen offers no card tender.
    if (terminals.BankTerminal || terminals.fBaxiBankterminal) {
        card_ = std::make_unique<CardTender>(terminals, prompter, numbers, CardTenderLimits::read(ini),
                                             std::move(setScreenEnabled), std::move(locale));
        card_->registerIn(handlers_);
    }
}
