#pragma once

#include <QtGlobal>

// The steps of a sale whose subsystems this till does not have yet. Each does nothing and never stops or
// interrupts the sale; the census of actions lists every one with the subsystem it waits for.
class SaleStepsAwaitingSubsystems
{
public:
    // ---- customer and web orders ----
    // The confirmation of the back-office order of the internet-order payment mode, printed.
    void PrintInternetOrderConfirmation() {}
    // The orders related to a resumed shop-in-shop order, for its receipt.
    void FetchRelatedOrders() {}
};
