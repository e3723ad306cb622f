#pragma once

#include "frame/actionhandlers/Unavailable.h"
#include "frame/actions/SalesScreenHost.h"
#include "frame/salesentry/CustomerOrderChooser.h"
#include "frame/salesentry/CustomerSearch.h"
#include "frame/salesentry/ParkedSalesWindow.h"

struct MainWindowParts;

// The windows a sale starts from, until they are part of the program: each tells the user the function is
// not available. There is no sales screen to find, and none is made.
class UnavailableSalesScreenHost final : public ISalesScreenHost, private UnavailableWindows
{
public:
    using UnavailableWindows::UnavailableWindows;
    QList<ISalesScreen*> SalesScreens() override { return {}; }
    // Ends the caller's action with the silent abort, so nothing goes on to fill a sale.
    ISalesScreen* CreateSalesScreen(const NewSalesScreen& settings) override;
};

class UnavailableParkedSalesWindow final : public IParkedSalesWindow, private UnavailableWindows
{
public:
    using UnavailableWindows::UnavailableWindows;
    void Execute() override { tell(); }
};

class UnavailableCustomerSearch final : public ICustomerSearch, private UnavailableWindows
{
public:
    using UnavailableWindows::UnavailableWindows;
    std::optional<CustomerSearchResult> Execute() override;
};

class UnavailableCustomerOrderChooser final : public ICustomerOrderChooser, private UnavailableWindows
{
public:
    using UnavailableWindows::UnavailableWindows;
    TSelectedCustomerOrderOption Execute() override;
};

// Gives each of those parts, and the payment of a shop-in-shop order the browser hands over, its stand-in
// where none was given.
void StandInForMissingSalesEntry(MainWindowParts& parts, Prompter& prompter);
