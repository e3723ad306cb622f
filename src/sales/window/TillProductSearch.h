#pragma once

#include "frame/mainwindow/SalesScreenContext.h"
#include "sales/lookup/ProductSearchOpener.h"
#include "sales/window/SalesDialogs.h"

#include <optional>
#include <QString>

class THardware;
class QWidget;

// The price lookups of the search in the till's journal.
class JournalPriceLookup final : public IPriceLookupJournal
{
public:
    explicit JournalPriceLookup(TLogg& journal)
        : journal_(journal)
    {}
    void PriceLookup(const QString& An_Id, const QString& Description) override;

private:
    TLogg& journal_;
};

// The product search windows as the till opens them: over the shop database, ini file and journal the main
// window lends, with the devices' label printer, the back office's stock behind its wait dialog and "Mer
// info"'s thread on the main window's thread list.
class TillProductSearch
{
public:
    // devices: none, no label printer.
    TillProductSearch(SalesScreenContext context, THardware* devices);

    // Valid while this object lives.
    ProductSearchServices Services();
    // The sale's "Vareoppslag": the product bought with "KJØP", none when cancelled.
    std::optional<QString> OpenForSale(const ProductSearchOpening& opening, QWidget* parent);
    // The main window's look-up only.
    void OpenLookup(ProductSearchKind kind, QWidget* parent);

private:
    SalesScreenContext context_;
    THardware* devices_;
    JournalPriceLookup journal_;
};
