#pragma once

#include <functional>

class IEmployeeWindow;
class TReceiptPrinter;
struct SalesScreenContext;
struct StockAdjustmentKind;

// The internal transfer, internal consumption or stock discrepancy window of the kind, over the till's
// database, the back office's database of Lumora.UDL, the login window, the product search, the quantity
// dialog and the receipt printer; a transfer's department search runs on the main window's thread list.
IEmployeeWindow* CreateStockAdjustmentWindow(const StockAdjustmentKind& kind, const SalesScreenContext& c,
                                             const std::function<TReceiptPrinter*()>& receiptPrinter);
