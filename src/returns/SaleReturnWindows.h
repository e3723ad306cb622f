#pragma once

#include "returns/ReturnDialogServices.h"
#include "sales/window/ReturnWindows.h"

#include <memory>

struct SalesScreenContext;

// The return windows of one sales window: the method dialog, the return from the purchase's receipt and the
// return of a customer order's items.
class SaleReturnWindows final : public IReturnWindows
{
public:
    explicit SaleReturnWindows(ReturnDialogServices services);
    // Over the main window's back office, shop database, ini file and clerk messages.
    static std::unique_ptr<IReturnWindows> forSalesWindow(const SalesScreenContext& context);

    TReturnMethod ChooseReturnMethod(bool byReceiptEnabled, bool byProductOrderOffered) override;
    std::optional<OriginalSale> ReturnFromReceipt() override;
    std::optional<ProductOrderReturn> ReturnFromProductOrder() override;

private:
    ReturnDialogServices s_;
};
