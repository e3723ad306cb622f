#pragma once

#include "frame/Money.h"
#include "frame/Percent.h"
#include "frame/Quantity.h"
#include "sales/ProductCatalogue.h"

#include <optional>
#include <QList>
#include <QString>

struct CustomerOrderDiscountChoice
{
    Percent discount;
    bool allLines = false;
};

// The small windows the customer-order editor opens; none of them writes anything.
class CustomerOrderEditorDialogs
{
public:
    virtual ~CustomerOrderEditorDialogs() = default;
    // None when cancelled.
    virtual std::optional<Quantity> AskQuantity(Quantity current) = 0;
    // The new unit price incl. VAT; none when cancelled.
    virtual std::optional<Money> AskPrice(Percent vatRate, Money current) = 0;
    virtual std::optional<CustomerOrderDiscountChoice> AskDiscount(Money price, Percent current,
                                                                   Money priceExclVat, Percent maximum) = 0;
    // The row chosen among products of one number; none when cancelled.
    virtual std::optional<int> ChooseProduct(const QList<ProductRecord>& found) = 0;
    // The back office's product search for the customer: the product number bought; none when cancelled.
    virtual std::optional<QString> SearchProduct(int Ku_Id) = 0;
    virtual void PlayItemNotFound() = 0;
};
