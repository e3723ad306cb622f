#pragma once

#include "frame/actionhandlers/ReusedWindows.h"
#include "frame/actionhandlers/Unavailable.h"

class ISalesScreen;

// The order list worked through the back office's API.
class ILumoraOrdreAPIWindow : public IModelessWindow
{
public:
    // AfrmOrdre: the sale the list works for; null from the main window.
    virtual void Execute(const QString& An_Id, ISalesScreen* AfrmOrdre) = 0;
};

// The windows of the customer and web orders, owned by the main window; null when there is none.
class IOrderWindows
{
public:
    virtual ~IOrderWindows() = default;

    // TfrmLumoraOrdre: the orders of the back-office database.
    virtual IEmployeeWindow* CreateLumoraOrdre() = 0;
    // TfrmLumoraOrdreAPI.
    virtual ILumoraOrdreAPIWindow* CreateLumoraOrdreAPI() = 0;
};

class UnavailableOrderWindows final : public IOrderWindows, private UnavailableWindows
{
public:
    using UnavailableWindows::UnavailableWindows;

    IEmployeeWindow* CreateLumoraOrdre() override
    {
        tell();
        return nullptr;
    }
    ILumoraOrdreAPIWindow* CreateLumoraOrdreAPI() override
    {
        tell();
        return nullptr;
    }
};
