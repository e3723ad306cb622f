/*
 * Answers the order editor's questions by opening one dialog per call and turning its result into
 * an optional. An empty optional means the dialog ended without an answer, which keeps that apart
 * from an answer of 0. Each dialog lives on the stack of its method, so its values are read out
 * before it goes. The parent is a weak pointer: if that window is destroyed, later dialogs open
 * without a parent instead of with a dangling one.
 */
#include "orders/WidgetCustomerOrderEditorDialogs.h"

#include "sales/dialogs/EndreAntall.h"
#include "sales/dialogs/FlereVareSammeNr.h"
#include "sales/dialogs/NyPris.h"
#include "sales/dialogs/Rabatt.h"

#include <QApplication>

WidgetCustomerOrderEditorDialogs::WidgetCustomerOrderEditorDialogs(const IniAccess& ini, Prompter& prompter,
                                                                   ProductSearch search, QLocale locale)
    : ini_(ini)
    , prompter_(prompter)
    , search_(std::move(search))
    , locale_(std::move(locale))
{}

std::optional<Quantity> WidgetCustomerOrderEditorDialogs::AskQuantity(Quantity current)
{
    TfrmEndreAntall window(nullptr, parent_, locale_);
    window.setPrompter(&prompter_);
    // The clerk may change the size of an ordered quantity but not its sign.
    window.SignChangeAllowed = false;
    // 0 is asked about by the editor, as it takes the product off the order.
    window.ZeroAllowed = true;
    if (!window.Execute(current))
        return std::nullopt;
    return window.NewQty;
}

std::optional<Money> WidgetCustomerOrderEditorDialogs::AskPrice(Percent vatRate, Money current)
{
    TfrmNyPris window(false, nullptr, parent_, locale_);
    window.setPrompter(&prompter_);
    if (!window.Execute(vatRate, current))
        return std::nullopt;
    return window.NewPrice();
}

std::optional<CustomerOrderDiscountChoice> WidgetCustomerOrderEditorDialogs::AskDiscount(Money price,
                                                                                         Percent current,
                                                                                         Money priceExclVat,
                                                                                         Percent maximum)
{
    // The discount settings are read anew for each dialog, not kept from construction.
    TfrmRabatt window(DiscountDialogSettings::read(ini_), nullptr, parent_);
    window.setPrompter(&prompter_);
    if (!window.Execute(price, current, priceExclVat, maximum))
        return std::nullopt;
    return CustomerOrderDiscountChoice{window.SelectedDiscount(), window.fApplyOnAllItems()};
}

std::optional<int> WidgetCustomerOrderEditorDialogs::ChooseProduct(const QList<ProductRecord>& found)
{
    TfrmFlereVareSammeNr window(parent_);
    if (!window.Execute(found))
        return std::nullopt;
    return window.ChosenRow();
}

std::optional<QString> WidgetCustomerOrderEditorDialogs::SearchProduct(int Ku_Id)
{
    // Without a search function the answer is the same as when no product was chosen.
    return search_ ? search_(Ku_Id, parent_) : std::nullopt;
}

void WidgetCustomerOrderEditorDialogs::PlayItemNotFound()
{
    QApplication::beep();
}
