#pragma once

#include <functional>

class TReceiptPrinter;
struct MainWindowParts;

// Puts the goods receipt into the main window's parts: the method chooser, the goods receipt against the
// back office's database, the receipt through the back office's API and the replenishment orders, with the
// product search, the quantity dialog, the login window and the receipt printer behind them.
void BindGoodsReceipt(MainWindowParts& parts, std::function<TReceiptPrinter*()> receiptPrinter);
