#pragma once

#include "sales/CustomerCards.h"
#include "sales/CustomerChoice.h"
#include "sales/LumoraDiscountCards.h"
#include "sales/window/CustomerCardCode.h"

#include <QLocale>

class Clock;
class IniAccess;
struct SalesScreenLinks;

// The customer of one sales screen: a scanned customer card with its customer and discount, "Velg kunde..."
// with the loyalty balance, and the customer's text in the status bar.
class SaleCustomer
{
public:
    SaleCustomer(Ordre& ordre, db::Connection& connection, ISaleDiscountRules& discounts, const Clock& clock,
                 const IniAccess& ini, const SalesScreenLinks& links, DeliveryDetails* delivery);

    CustomerCards& cards() { return cards_; }
    // Refuses while the customer search is not in this till.
    void actiSelectCustomerExecute();
    // Panel 2 of the status bar.
    QString StatusText(bool stockCount, const QLocale& locale) const;

private:
    Ordre& ordre_;
    CustomerCardCode code_;
    LumoraDiscountCards fetch_;
    CustomerCards cards_;
    std::optional<CustomerChoice> choice_;
    bool loyaltyClient_ = false;
};
