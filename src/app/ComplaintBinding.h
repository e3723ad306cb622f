#pragma once

#include <functional>

class TReceiptPrinter;
struct MainWindowParts;

// Puts the complaint window into the main window's parts ("Reklamasjon", "Reparasjon"): over the shop
// database, the back office's database named by Lumora.UDL, the shop's complaint reasons, the product
// search, the login window and the receipt printer.
void BindComplaints(MainWindowParts& parts, std::function<TReceiptPrinter*()> receiptPrinter);
