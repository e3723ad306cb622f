#pragma once

#include "frame/actions/SaleStartRules.h"
#include "frame/data/CertificationSetup.h"

class IHardware;

// What the main window sets on the fiscal rules of the shop's country. The rules themselves come with the
// fiscal subsystem; until then NoFiscalRules stands in and allows everything.
class IFiscalRules : public ICertificationSetup, public IOrderStartCheck
{
public:
    virtual void SetHardware(IHardware* hardware) = 0;
    virtual void SetCashLess(bool cashLess) = 0;
    // Whether the shop's country lets the till make quotes.
    virtual bool QuotesAllowed() const = 0;
};

class NoFiscalRules final : public IFiscalRules
{
public:
    void SetApi(IApiFacade*) override {}
    void SetShopIdentity(const QString&, const QString&, const QString&) override {}
    void SetHardware(IHardware*) override {}
    void SetCashLess(bool) override {}
    void CheckCanStartOrder() override {}
    bool QuotesAllowed() const override { return true; }
};
