/*
 * Asks what to do with a customer order, then opens a payment sale or runs the order-list action.
 * The preconditions are checked after the choice, so leaving the chooser raises nothing, while
 * paying and listing both need a payment item number and an answering back office.
 */
#include "frame/salesentry/OrderPaymentAction.h"

#include "frame/actions/MainWindowServices.h"
#include "frame/actions/SalesOpener.h"
#include "frame/data/ApiFacade.h"
#include "frame/Exception.h"
#include "frame/login/Identity.h"
#include "frame/salesentry/CustomerOrderChooser.h"

#include <QScopeGuard>

namespace {

const QString ordersAction = QStringLiteral("actiLumoraOrdre");

} // namespace

OrderPaymentAction::OrderPaymentAction(SalesOpener& sales, IMainWindowServices& window,
                                       IMainFormEnabling& mainForm, ICustomerOrderChooser& chooser,
                                       const ISettingsRow& settings, std::function<bool()> lumoraApiAvailable)
    : sales_(sales)
    , window_(window)
    , mainForm_(mainForm)
    , chooser_(chooser)
    , settings_(settings)
    , lumoraApiAvailable_(std::move(lumoraApiAvailable))
{}

void OrderPaymentAction::actiLumoraInternetOrderPaymentExecute(const TIdentityItem* employee)
{
    window_.HideFunctionGroups();
    const TSelectedCustomerOrderOption option = chooseWithMainFormDisabled();
    if (option == TSelectedCustomerOrderOption::soptNone)
        return;
    if (settings_.Trimmed(QStringLiteral("IN_BETALING_VA_ID")).isEmpty())
        throw Exception(QStringLiteral(
            "Denne funksjonen kan ikke brukes, fordi det ikke er definert varenummer for betaling"));
    if (!lumoraApiAvailable_())
        throw Exception(BackOfficeUnavailableText());

    // The list action must be both enabled and visible; otherwise the choice ends here without a
    // message.
    if (option == TSelectedCustomerOrderOption::soptNew)
        openPaymentSale(employee);
    else if (window_.ActionEnabled(ordersAction) && window_.ActionVisible(ordersAction))
        window_.RunAction(ordersAction);
}

TSelectedCustomerOrderOption OrderPaymentAction::chooseWithMainFormDisabled()
{
    mainForm_.SetMainFormEnabled(false);
    // The guard runs on a normal return and on an exception alike. The main window is therefore
    // enabled again before the option is checked or a sale opens.
    const auto enableAgain = qScopeGuard([this] { mainForm_.SetMainFormEnabled(true); });
    return chooser_.Execute();
}

void OrderPaymentAction::openPaymentSale(const TIdentityItem* employee)
{
    // A hidden sales screen is used up before a new one is made. Its payment mode is set before
    // Show, so it never appears in its ordinary mode.
    if (ISalesScreen* spare = sales_.GetInvisibleOrder()) {
        spare->SetLumoraInternetOrderPaymentMode(true);
        spare->Show();
        return;
    }
    sales_.NewOrder(employee ? employee->An_Id() : QString(), employee ? employee->An_Navn() : QString(),
                    false, false, true);
}
