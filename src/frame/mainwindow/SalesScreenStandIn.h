#pragma once

#include "frame/actions/SalesScreenHost.h"

// Until the sales screen is part of the program there is no screen to find or to create.
class NoSalesScreenHost final : public ISalesScreenHost
{
public:
    QList<ISalesScreen*> SalesScreens() override { return {}; }
    ISalesScreen* CreateSalesScreen(const NewSalesScreen&) override { return nullptr; }
};
