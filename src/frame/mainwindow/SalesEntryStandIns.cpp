/*
 * Fills the empty slots of MainWindowParts with objects that tell the user the function is not
 * available and then give the caller an empty answer. StandInForMissingSalesEntry keeps a part
 * that is already set, so it has to run after the real parts are in place.
 */
#include "frame/mainwindow/SalesEntryStandIns.h"

#include "frame/Exception.h"
#include "frame/mainwindow/MainWindowParts.h"

ISalesScreen* UnavailableSalesScreenHost::CreateSalesScreen(const NewSalesScreen&)
{
    tell();
    throw EAbort();
}

std::optional<CustomerSearchResult> UnavailableCustomerSearch::Execute()
{
    tell();
    return std::nullopt;
}

TSelectedCustomerOrderOption UnavailableCustomerOrderChooser::Execute()
{
    tell();
    return TSelectedCustomerOrderOption::soptNone;
}

void StandInForMissingSalesEntry(MainWindowParts& parts, Prompter& prompter)
{
    if (!parts.salesScreenHost)
        parts.salesScreenHost = std::make_unique<UnavailableSalesScreenHost>(prompter);
    if (!parts.parkedSales)
        parts.parkedSales = std::make_unique<UnavailableParkedSalesWindow>(prompter);
    if (!parts.customerSearch)
        parts.customerSearch = std::make_unique<UnavailableCustomerSearch>(prompter);
    if (!parts.customerOrderChooser)
        parts.customerOrderChooser = std::make_unique<UnavailableCustomerOrderChooser>(prompter);
    // The lambda keeps a reference to prompter, which must therefore outlive parts.
    if (!parts.shopInShopPayment)
        parts.shopInShopPayment = [&prompter](qint64) { TellUnavailable(prompter); };
}
