#pragma once

class IHardware;

// The till settlement in automatic mode: true when a settlement was approved and committed. It comes with
// the settlement subsystem; until then NoSettlement stands in and settles nothing.
class ISettlement
{
public:
    virtual ~ISettlement() = default;
    virtual bool ExecuteAutomatic(IHardware& hardware) = 0;
};

class NoSettlement final : public ISettlement
{
public:
    bool ExecuteAutomatic(IHardware&) override { return false; }
};
