#pragma once

#include "orders/CustomerOrderEditorDialogs.h"

#include <functional>
#include <QLocale>
#include <QPointer>
#include <QWidget>

class IniAccess;
class Prompter;

// The customer-order editor's small windows: the sale's quantity, price, discount and product-choice
// dialogs, and the back office's product search the caller opens.
class WidgetCustomerOrderEditorDialogs final : public CustomerOrderEditorDialogs
{
public:
    using ProductSearch = std::function<std::optional<QString>(int Ku_Id, QWidget* parent)>;

    WidgetCustomerOrderEditorDialogs(const IniAccess& ini, Prompter& prompter, ProductSearch search,
                                     QLocale locale = QLocale());

    // The window the dialogs open over.
    void setParent(QWidget* parent) { parent_ = parent; }

    std::optional<Quantity> AskQuantity(Quantity current) override;
    std::optional<Money> AskPrice(Percent vatRate, Money current) override;
    std::optional<CustomerOrderDiscountChoice> AskDiscount(Money price, Percent current, Money priceExclVat,
                                                           Percent maximum) override;
    std::optional<int> ChooseProduct(const QList<ProductRecord>& found) override;
    std::optional<QString> SearchProduct(int Ku_Id) override;
    void PlayItemNotFound() override;

private:
    const IniAccess& ini_;
    Prompter& prompter_;
    ProductSearch search_;
    QLocale locale_;
    QPointer<QWidget> parent_;
};
