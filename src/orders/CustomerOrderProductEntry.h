#pragma once

#include "orders/CustomerOrderEditLine.h"
#include "orders/CustomerOrderEditorSettings.h"

#include <optional>
#include <QString>

class CustomerOrderEditorDialogs;
class IProductCatalogue;
class Prompter;

// A product scanned or keyed into a customer order: the line it adds, looked up in the shop database at
// the customer's price.
class CustomerOrderProductEntry
{
public:
    CustomerOrderProductEntry(IProductCatalogue& catalogue, const CustomerOrderEditorSettings& settings,
                              CustomerOrderEditorDialogs& dialogs, Prompter& prompter);

    // The new line (its record number and Ol_Id left to the caller); none for an empty text, an unknown
    // product (told as the settings say) or a cancelled choice. Refuses products an order cannot carry.
    std::optional<CustomerOrderEditLine> Line(const QString& text, int Or_Ku_Id, Quantity keypadQuantity);

private:
    IProductCatalogue& catalogue_;
    const CustomerOrderEditorSettings& settings_;
    CustomerOrderEditorDialogs& dialogs_;
    Prompter& prompter_;
};
