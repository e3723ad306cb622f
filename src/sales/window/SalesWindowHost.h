#pragma once

#include "frame/actions/SalesScreenHost.h"
#include "frame/mainwindow/SalesScreenContext.h"
#include "payment/CardTerminals.h"

#include <functional>

class TReceiptPrinter;

// Where the program's sales windows live: among the application's windows, each over the main window's
// shop database, ini file, journal and clerk.
class SalesWindowHost final : public ISalesScreenHost
{
public:
    using Context = std::function<SalesScreenContext()>;
    // The receipt printer plays the sales' documents; none prints nothing. The card tenders pay at the
    // terminals as they stand when a window opens.
    SalesWindowHost(Context context, std::function<TReceiptPrinter*()> printer,
                    std::function<CardTerminals()> terminals = {});
    ~SalesWindowHost() override;

    QList<ISalesScreen*> SalesScreens() override;
    ISalesScreen* CreateSalesScreen(const NewSalesScreen& settings) override;

private:
    Context context_;
    std::function<TReceiptPrinter*()> printer_;
    std::function<CardTerminals()> terminals_;
};
