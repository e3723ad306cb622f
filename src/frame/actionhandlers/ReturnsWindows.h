#pragma once

#include "frame/actionhandlers/ReusedWindows.h"
#include "frame/actionhandlers/Unavailable.h"

class ISalesScreen;

// The complaint window of one sales screen (or of none, opened from the main window).
class IComplaintWindow : public IModelessWindow
{
public:
    virtual ISalesScreen* frmOrdreConnected() const = 0;
    virtual void Execute(const QString& An_Id) = 0;
    virtual void ExecuteAsRepairOnly(const QString& An_Id) = 0;
};

// The windows of returns and complaints, owned by the main window; null when there is none.
class IReturnsWindows
{
public:
    virtual ~IReturnsWindows() = default;

    // TfrmInternettRetur: the web-order returns.
    virtual IEmployeeWindow* CreateInternettRetur() = 0;
    // TfrmReklamasjon connected to the sales screen (null: none).
    virtual IComplaintWindow* CreateReklamasjon(ISalesScreen* AfrmOrdre) = 0;
};

class UnavailableReturnsWindows final : public IReturnsWindows, private UnavailableWindows
{
public:
    using UnavailableWindows::UnavailableWindows;

    IEmployeeWindow* CreateInternettRetur() override
    {
        tell();
        return nullptr;
    }
    IComplaintWindow* CreateReklamasjon(ISalesScreen*) override
    {
        tell();
        return nullptr;
    }
};
