#pragma once

#include <functional>

struct MainWindowParts;
class TReceiptPrinter;

// Puts the stock count ("Varetelling") and the handheld data workbench ("Håndterminal") into the main
// window's parts, with the login window, the product search and the quantity dialog behind them, and the
// internal transfer, internal consumption and stock discrepancy with their slips on the receipt printer.
void BindStock(MainWindowParts& parts, std::function<TReceiptPrinter*()> receiptPrinter = {});
