#pragma once

#include <QString>

// The Swedish control unit as the shop's fiscal rules know it.
class IControlUnitStatus
{
public:
    virtual ~IControlUnitStatus() = default;

    // The shop follows the Swedish rules.
    virtual bool Swedish() const = 0;
    // Receipts must get a code from the control unit: Swedish and not exempt.
    virtual bool IsGreenGateNeeded() const = 0;
    // Asks the control unit for its state and keeps its ids; raises when it cannot be reached.
    virtual void CheckGreenGateAvailable(bool ASilent) = 0;
    // Empty until a check has filled them.
    virtual QString TaxSwedenPosId() const = 0;
    virtual QString TaxSwedenUnitId() const = 0;
};
