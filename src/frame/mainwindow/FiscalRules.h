#pragma once

#include "frame/actions/SaleStartRules.h"
#include "frame/data/CertificationSetup.h"
#include "frame/fiscalsetup/ControlUnitStatus.h"

class IHardware;
class ISettingsRow;

// What the main window sets on the fiscal rules of the shop's country, and what it and the screens it
// lends them to ask of them.
class IFiscalRules : public ICertificationSetup, public IOrderStartCheck, public IControlUnitStatus
{
public:
    virtual void SetHardware(IHardware* hardware) = 0;
    virtual void SetCashLess(bool cashLess) = 0;
    // Once at start, from the shop's settings row: the shop's identity, its country and the control-unit
    // exemption.
    virtual void SetUp(const ISettingsRow& settings) = 0;
    // Whether the shop's country lets the till make quotes.
    virtual bool QuotesAllowed() const = 0;
    // The shop's country has rules of its own.
    virtual bool CountryRulesApply() const = 0;
};

// The rules of a shop in no country with rules of its own: nothing is refused and there is no control
// unit. The program puts in the rules of the fiscal library.
class NoFiscalRules final : public IFiscalRules
{
public:
    void SetApi(IApiFacade*) override {}
    void SetShopIdentity(const QString&, const QString&, const QString&) override {}
    void SetHardware(IHardware*) override {}
    void SetCashLess(bool) override {}
    void SetUp(const ISettingsRow&) override {}
    void CheckCanStartOrder() override {}
    bool QuotesAllowed() const override { return true; }
    bool CountryRulesApply() const override { return false; }
    bool Swedish() const override { return false; }
    bool IsGreenGateNeeded() const override { return false; }
    void CheckGreenGateAvailable(bool) override {}
    QString TaxSwedenPosId() const override { return {}; }
    QString TaxSwedenUnitId() const override { return {}; }
};
