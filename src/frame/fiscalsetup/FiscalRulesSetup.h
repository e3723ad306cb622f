#pragma once

#include <functional>

class IApiFacade;
class IHardware;
class ISettingsRow;
class TCertification;
class TCertificationHelper;

// Configures the fiscal rules from the settings row once the shop database is open: the shop's identity,
// the country's rules and the control-unit exemption; a country without quotes gets the quote action
// hidden.
class FiscalRulesSetup
{
public:
    FiscalRulesSetup(TCertification& certification, TCertificationHelper& helper)
        : certification_(certification)
        , helper_(helper)
    {}

    void Apply(const ISettingsRow& settings, IApiFacade* api, IHardware* hardware,
               const std::function<void()>& hideQuoteAction);

private:
    TCertification& certification_;
    TCertificationHelper& helper_;
};
