#pragma once

#include "frame/actionhandlers/PaymentWindows.h"
#include "frame/login/LoginSession.h"
#include "payment/StopPayout.h"

#include <functional>
#include <QLocale>

class IniAccess;
class Prompter;
class QWidget;

namespace db {
class Connection;
}

// What the main window does for a stop: its sales action, its function groups and a new sale.
struct StopPayoutSales
{
    std::function<bool()> salesActionEnabled;
    std::function<void()> hideFunctionGroups;
    std::function<void(const StopEmployee&, qint64 Ub_Bt_Id, qint64 Or_Id)> openSale;
};

// The stop's surroundings on a running till: the frame's login window at the stop's access level.
class StopPayoutWindowSurroundings final : public IStopPayoutSurroundings
{
public:
    // Made when the login is asked for: the journal and the connection exist only once the database is
    // open.
    using LoginServicesSource = std::function<LoginServices()>;

    StopPayoutWindowSurroundings(LoginServicesSource login, StopPayoutSales sales, QWidget* parent)
        : login_(std::move(login))
        , sales_(std::move(sales))
        , parent_(parent)
    {}

    std::optional<StopEmployee> Login(int level, const QString& Default_An_Id) override;
    bool SalesActionEnabled() override { return sales_.salesActionEnabled(); }
    void HideFunctionGroups() override { sales_.hideFunctionGroups(); }
    void OpenSale(const StopEmployee& employee, qint64 Ub_Bt_Id, qint64 Or_Id) override
    {
        sales_.openSale(employee, Ub_Bt_Id, Or_Id);
    }

private:
    LoginServicesSource login_;
    StopPayoutSales sales_;
    QWidget* parent_;
};

// The payment windows the main window opens: "Stopp utbet" at the level of "Security"/
// "CancelReimbursementLevel".
class TillPaymentWindows final : public IPaymentWindows
{
public:
    // The shop connection is asked for when the window opens: it exists only once the database is open.
    TillPaymentWindows(std::function<db::Connection&()> connection, const IniAccess& ini,
                       IStopPayoutSurroundings& surroundings, Prompter& prompter, QLocale locale,
                       QWidget* parent)
        : connection_(std::move(connection))
        , ini_(ini)
        , surroundings_(surroundings)
        , prompter_(prompter)
        , locale_(std::move(locale))
        , parent_(parent)
    {}

    void ExecuteStoppUtbetaling(const QString& Default_An_Id) override;

private:
    std::function<db::Connection&()> connection_;
    const IniAccess& ini_;
    IStopPayoutSurroundings& surroundings_;
    Prompter& prompter_;
    QLocale locale_;
    QWidget* parent_;
};
