/*
 * Installs the factory that gives the main window its payment windows. When called, the factory
 * finds the running main window and wraps its shop connection, configuration, login and sales
 * screens in one object. That object passes the stop on to TillPaymentWindows, which reaches back
 * into the main window through three callbacks.
 */
#include "app/PaymentBinding.h"

#include "frame/actions/SalesScreenHost.h"
#include "frame/data/MainDataModule.h"
#include "frame/Exception.h"
#include "frame/login/Login.h"
#include "frame/mainwindow/Main.h"
#include "frame/mainwindow/MainWindowParts.h"
#include "frame/ui/MainWindowLink.h"
#include "payment/StopPayoutWindows.h"

#include <QAction>

namespace {

// The main window's sale action, its function groups and a new sale, as the stop uses them.
StopPayoutSales mainWindowSales(TfrmMain& window)
{
    // Actions are found by object name on each call, so a renamed action raises no error: a
    // missing or disabled sale action simply gives false here.
    return {[&window] {
                const auto* sale = window.findChild<QAction*>(QStringLiteral("actiEkspedere"));
                return sale && sale->isEnabled();
            },
            [&window] {
                if (auto* hide = window.findChild<QAction*>(QStringLiteral("actiHideFunctionGroups")))
                    hide->trigger();
            },
            [&window](const StopEmployee& employee, qint64 Ub_Bt_Id, qint64 Or_Id) {
                ISalesScreen* sale = window.NewOrder(employee.An_Id, employee.An_Navn, false, false, false);
                // Without a sales screen the stop ends in EAbort, so the payout is never handed to
                // a null screen.
                if (!sale)
                    throw EAbort();
                sale->TakeStoppedPayout(Ub_Bt_Id, Or_Id);
            }};
}

// "Stopp utbet" of the main window over its shop connection, its login window and its sales screens.
class MainWindowPaymentWindows final : public IPaymentWindows
{
public:
    MainWindowPaymentWindows(TfrmMain& window, Prompter& prompter)
        : surroundings_([&window] { return window.LoginWindowServices(); }, mainWindowSales(window), &window)
        , windows_([&window]() -> db::Connection& { return window.DataModule()->adoMain(); },
                   window.Configuration(), surroundings_, prompter, QLocale(), &window)
    {}

    void ExecuteStoppUtbetaling(const QString& Default_An_Id) override
    {
        windows_.ExecuteStoppUtbetaling(Default_An_Id);
    }

private:
    // Must stay declared before windows_, whose constructor takes it; members are built in
    // declaration order.
    StopPayoutWindowSurroundings surroundings_;
    TillPaymentWindows windows_;
};

} // namespace

void BindPaymentWindows(MainWindowParts& parts, Prompter& prompter)
{
    parts.paymentWindows = [&prompter](std::unique_ptr<IPaymentWindows> standIn) {
        auto* window = qobject_cast<TfrmMain*>(MainWindowLink::window());
        if (!window)
            return standIn;
        return std::unique_ptr<IPaymentWindows>(
            std::make_unique<MainWindowPaymentWindows>(*window, prompter));
    };
}
