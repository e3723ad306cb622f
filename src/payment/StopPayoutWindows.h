#pragma once

#include "frame/login/LoginSession.h"
#include "payment/StopPayout.h"

#include <functional>

class QWidget;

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
