#pragma once

#include "backoffice/model/ProductOrderMessages.h"

#include <functional>

class ISalesScreen;
class Prompter;

// What the start of a shop-in-shop order's payment reaches of the main window.
struct ShopInShopOrderPaymentParts
{
    // The sales the clerk has open; a hidden spare sale is not one.
    std::function<int()> openSales;
    std::function<bool()> apiAvailable;
    // Waits until the back office gives the order; none when the clerk gave up.
    std::function<IapiProductOrderDto(int orderId)> prepare;
    // The main window's hidden spare sale; null without one.
    std::function<ISalesScreen*()> spareSale;
    // A numbered, shown sale for the employee logged in at the main window, in order-payment mode; null when
    // refused.
    std::function<ISalesScreen*()> newPaymentSale;
};

// A new shop-in-shop order announced by the browser window: paid at the till in a sale of its own once the
// clerk agrees and the back office has it.
class ShopInShopOrderPayment
{
public:
    ShopInShopOrderPayment(ShopInShopOrderPaymentParts parts, Prompter& prompter);

    // The refusals raise; "Nei" and a given-up wait end quietly.
    void StartShopInShopOrderPayment(int AOrderId);

private:
    ShopInShopOrderPaymentParts parts_;
    Prompter& prompter_;
};
