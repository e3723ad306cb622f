/*
 * Opens a fetch window for parked sales on what the main window lends. The context is asked for at
 * each Execute, so the window works with the connection and journal of that moment.
 */
#include "sales/window/MainWindowParkedSales.h"

#include "frame/actions/SalesScreenHost.h"
#include "sales/window/TfrmHentParkert.h"
#include "sales/window/TfrmOrdre.h"

MainWindowParkedSales::MainWindowParkedSales(std::function<SalesScreenContext()> context)
    : context_(std::move(context))
{}

void MainWindowParkedSales::Execute()
{
    const SalesScreenContext c = context_();
    const auto newOrder = c.newOrderWithoutNumber;
    // The cast yields null when the new order is not a TfrmOrdre.
    TfrmHentParkert window({c.connection, c.journal,
                            [newOrder](const QString& An_Id, const QString& An_Navn) {
                                return dynamic_cast<TfrmOrdre*>(newOrder(An_Id, An_Navn));
                            },
                            c.setUnParkVisible},
                           c.mainWindow);
    window.Execute();
}
