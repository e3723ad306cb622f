#pragma once

#include "frame/mainwindow/SalesScreenContext.h"
#include "frame/salesentry/ParkedSalesWindow.h"

#include <functional>

// The main window's "Hent parkert salg": a fetch window made for each use over the shop database, journal
// and sales windows the main window lends.
class MainWindowParkedSales final : public IParkedSalesWindow
{
public:
    explicit MainWindowParkedSales(std::function<SalesScreenContext()> context);

    void Execute() override;

private:
    std::function<SalesScreenContext()> context_;
};
