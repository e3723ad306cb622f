#pragma once

#include <functional>

class IEmployeeWindow;
class TReceiptPrinter;
struct SalesScreenContext;

// The purchase-order window as the main window's "Varebestilling" opens it: over the shop database, the
// back office's API when it is configured (else its database named by Lumora.UDL), the back office's
// product search, the customer search, the login window and the receipt printer.
IEmployeeWindow* CreatePurchaseOrderWindow(const SalesScreenContext& c,
                                           const std::function<TReceiptPrinter*()>& receiptPrinter);
// The overview of what is on its way to the shop ("Varebestillinger"), over the back office's API; none when
// the API is not configured.
IEmployeeWindow* CreatePurchaseOrderOverview(const SalesScreenContext& c);
