#pragma once

#include <functional>

class PrintJob;
class Prompter;
class TReceiptPrinter;

// Plays a stock window's slip on the till's receipt printer. Without a printer the clerk is told that
// nothing was printed; true when the whole slip reached the printer (a printer that fails on the way has
// told the clerk itself).
std::function<bool(const PrintJob& job)> StockSlipPrinter(std::function<TReceiptPrinter*()> printer,
                                                          Prompter& prompter);
