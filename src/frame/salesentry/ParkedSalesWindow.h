#pragma once

// The modal fetch window of parked receipts (TfrmHentParkert, caption "Hent parkert salg"): the chosen
// receipt continues in a new sales screen and leaves the parked table.
class IParkedSalesWindow
{
public:
    virtual ~IParkedSalesWindow() = default;
    // Errors pass on to the caller.
    virtual void Execute() = 0;
};
