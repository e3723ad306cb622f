#pragma once

#include <functional>

class ICustomerOrderChooser;
class IMainWindowServices;
class ISettingsRow;
class SalesOpener;
class TIdentityItem;
enum class TSelectedCustomerOrderOption;

// The main window takes no input while a window of its own is open over it.
class IMainFormEnabling
{
public:
    virtual ~IMainFormEnabling() = default;
    virtual void SetMainFormEnabled(bool enabled) = 0;
};

// "Kundebest.": a back-office customer order is paid in a sale of its own, or the order list opens.
class OrderPaymentAction
{
public:
    // lumoraApiAvailable tells whether the back office answers now.
    OrderPaymentAction(SalesOpener& sales, IMainWindowServices& window, IMainFormEnabling& mainForm,
                       ICustomerOrderChooser& chooser, const ISettingsRow& settings,
                       std::function<bool()> lumoraApiAvailable);

    // The refusals and the errors of the chooser raise to the caller.
    void actiLumoraInternetOrderPaymentExecute(const TIdentityItem* employee);

private:
    // Errors of the chooser pass on with the main window enabled again.
    TSelectedCustomerOrderOption chooseWithMainFormDisabled();
    void openPaymentSale(const TIdentityItem* employee);

    SalesOpener& sales_;
    IMainWindowServices& window_;
    IMainFormEnabling& mainForm_;
    ICustomerOrderChooser& chooser_;
    const ISettingsRow& settings_;
    std::function<bool()> lumoraApiAvailable_;
};
