#include "sales/window/ProgramCustomerSearch.h"

#include "backoffice/client/ApiWrapper.h"
#include "customers/CustomerSearchApi.h"
#include "customers/KundeSok.h"
#include "frame/data/BackOfficeDatabase.h"
#include "frame/ui/ScopedWindow.h"

#include <memory>
#include <QApplication>
#include <QPushButton>

namespace {

// The window over the context; api is kept alive by the caller for as long as the window is shown.
KundeSokServices kundeSokServices(const SalesScreenContext& c, std::unique_ptr<ICustomerSearchApi>& api,
                                  ICustomerLoyalty& loyalty)
{
    if (auto* wrapper = dynamic_cast<TapiWrapper*>(c.api))
        api = std::make_unique<WrapperCustomerSearchApi>(*wrapper);
    return KundeSokServices{
        c.connection,     c.ini,  c.prompter, api.get(), BackOfficeDatabase::File(), c.threadList,
        c.syncThreadDone, loyalty};
}

} // namespace

ProgramCustomerSearch::ProgramCustomerSearch(std::function<SalesScreenContext()> context)
    : context_(std::move(context))
{}

std::optional<ChosenCustomer> ProgramCustomerSearch::Select(Money, bool cashCustomerButton,
                                                            const QString& discountCardId)
{
    const SalesScreenContext c = context_();
    std::unique_ptr<ICustomerSearchApi> api;
    ScopedWindow<TfrmKundeSok> window(kundeSokServices(c, api, loyalty_), QApplication::activeWindow());
    window->btnCashCustomer->setVisible(cashCustomerButton);
    window->FindByDiscountCardId(discountCardId);
    if (window->exec() != QDialog::Accepted)
        return std::nullopt;
    // The cash customer takes nothing of the row the grid happened to show.
    const bool cash = window->SelectedCustomerID == 1;
    return ChosenCustomer{window->SelectedCustomerID, window->ManuallyCustomerName,
                          cash ? QVariantMap() : window->FocusedRow()};
}

std::optional<CustomerSearchResult> ProgramCustomerSearch::Execute()
{
    const SalesScreenContext c = context_();
    std::unique_ptr<ICustomerSearchApi> api;
    ScopedWindow<TfrmKundeSok> window(kundeSokServices(c, api, loyalty_), c.mainWindow);
    if (window->exec() != QDialog::Accepted)
        return std::nullopt;
    const bool cash = window->SelectedCustomerID == 1;
    return CustomerSearchResult{window->SelectedCustomerID, window->ManuallyCustomerName,
                                cash ? QVariantMap() : window->FocusedRow()};
}
