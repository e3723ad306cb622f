#pragma once

#include "frame/actions/SaleStartRules.h"
#include "frame/data/CertificationSetup.h"

class IHardware;
class TCertification;
class TCertificationHelper;

// What the main window sets on the fiscal rules of the shop's country, and the rules themselves for the
// screens that ask them.
class IFiscalRules : public ICertificationSetup, public IOrderStartCheck
{
public:
    virtual void SetHardware(IHardware* hardware) = 0;
    virtual void SetCashLess(bool cashLess) = 0;
    // Whether the shop's country lets the till make quotes.
    virtual bool QuotesAllowed() const = 0;

    virtual TCertification& Certification() = 0;
    virtual TCertificationHelper& CertificationHelper() = 0;
};
