#pragma once

#include "frame/Clock.h"

#include <functional>

class DailyRule;
class IHardware;
class ISalesScreens;
class ISettlement;
class TLogger;

// The main window's part in the automatic settlement.
class IReconciliationHost
{
public:
    virtual ~IReconciliationHost() = default;
    virtual int ParkedOrderCount() = 0;
    virtual void SetMainWindowEnabled(bool enabled) = 0;
    // Works the cash-less mode out again after a settlement.
    virtual void WorkOutCashLess() = 0;
};

// The automatic till settlement at its time of day: it runs the settlement window in automatic mode unless
// parked receipts, a goods receipt, a modal window, the login window or a sales screen stand in its way.
// While it runs, errors are only logged (also the settlement's own) and scanned codes are ignored.
class TAutomaticReconciliation
{
public:
    TAutomaticReconciliation(DailyRule& rule, bool allowCashCountWhenParkedOrdersExists,
                             IReconciliationHost& host, ISalesScreens& screens, ISettlement& settlement,
                             IHardware& hardware, TLogger& logger,
                             const Clock& clock = SystemClock::instance());

    bool ReconciliationAutoMode() const { return fReconciliationAutoMode; }

    // Raises when a settlement is already under way.
    void StartAutomaticReconciliation();

private:
    // Something stands in the way; it is logged.
    bool blocked();

    DailyRule& rule_;
    const bool allowParked_;
    IReconciliationHost& host_;
    ISalesScreens& screens_;
    ISettlement& settlement_;
    IHardware& hardware_;
    TLogger& logger_;
    const Clock& clock_;
    bool fReconciliationAutoMode = false;
};
