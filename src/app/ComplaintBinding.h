#pragma once

#include <functional>
#include <memory>

class ISaleComplaint;
class ISalesScreen;
class TReceiptPrinter;
struct MainWindowParts;
struct SalesScreenContext;

// Puts the complaint window into the main window's parts ("Reklamasjon", "Reparasjon"): over the shop
// database, the back office's database named by Lumora.UDL, the shop's complaint reasons, the product
// search, the login window and the receipt printer.
void BindComplaints(MainWindowParts& parts, std::function<TReceiptPrinter*()> receiptPrinter);

// The complaint tied to a sales window, through the main window's complaint windows.
std::unique_ptr<ISaleComplaint> SaleComplaintFor(const SalesScreenContext& context,
                                                 std::function<ISalesScreen*()> sale);
