#pragma once

#include "customers/CustomerLoyalty.h"
#include "frame/mainwindow/SalesScreenContext.h"
#include "frame/salesentry/CustomerSearch.h"
#include "sales/CustomerChoice.h"

#include <functional>
#include <memory>

// The customer search window as the sales screen's "Velg kunde..." and the main window's "Kundesøk..." open
// it, over what the main window lends: the shop database, the back office's API and database, the thread
// list.
class ProgramCustomerSearch final : public ISaleCustomerSearch, public ICustomerSearch
{
public:
    // Without a loyalty service the windows send and show nothing of one.
    explicit ProgramCustomerSearch(std::function<SalesScreenContext()> context,
                                   std::shared_ptr<ICustomerLoyalty> loyalty = nullptr);

    std::optional<ChosenCustomer> Select(Money purchaseAmount, bool cashCustomerButton,
                                         const QString& discountCardId) override;
    std::optional<CustomerSearchResult> Execute() override;
    // The search for whom goods are ordered: a customer of the register, without "Kun navn".
    std::optional<CustomerSearchResult> ChooseRegisteredCustomer(QWidget* parent);

private:
    std::function<SalesScreenContext()> context_;
    std::shared_ptr<ICustomerLoyalty> loyalty_;
};
