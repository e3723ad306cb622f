#pragma once

#include "frame/actionhandlers/ReusedWindows.h"
#include "frame/actionhandlers/Unavailable.h"

class IHardware;

// The windows of stock counts, stock adjustments and handheld terminals. The document windows are owned
// by the main window; null when there is none.
class IStockWindows
{
public:
    virtual ~IStockWindows() = default;

    // TfrmVaretelling, modal; may change IN_VARETELLING_MODUS of the settings row.
    virtual void ExecuteVaretelling(IHardware& Hardware) = 0;
    // TfrmHaandTerminal, modal.
    virtual void ExecuteHaandTerminal() = 0;
    virtual IEmployeeWindow* CreateInternflytting() = 0;
    virtual IEmployeeWindow* CreateInternforbruk() = 0;
    virtual IEmployeeWindow* CreateBeholdningsavvik() = 0;
};

class UnavailableStockWindows final : public IStockWindows, private UnavailableWindows
{
public:
    using UnavailableWindows::UnavailableWindows;

    void ExecuteVaretelling(IHardware&) override { tell(); }
    void ExecuteHaandTerminal() override { tell(); }
    IEmployeeWindow* CreateInternflytting() override { return none(); }
    IEmployeeWindow* CreateInternforbruk() override { return none(); }
    IEmployeeWindow* CreateBeholdningsavvik() override { return none(); }

private:
    IEmployeeWindow* none()
    {
        tell();
        return nullptr;
    }
};
