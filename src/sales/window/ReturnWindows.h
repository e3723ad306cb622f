#pragma once

#include "sales/SalesReturns.h"

#include <optional>

// The returns' windows a sales screen opens behind its "Retur": the program gives them.
class IReturnWindows
{
public:
    virtual ~IReturnWindows() = default;
    // "Retur av varer"; rmNone when the clerk cancelled.
    virtual TReturnMethod ChooseReturnMethod(bool byReceiptEnabled, bool byProductOrderOffered) = 0;
    // "Retur fra opprinnelig bong": the purchase with the lines ticked for return; none when cancelled.
    virtual std::optional<OriginalSale> ReturnFromReceipt() = 0;
    // "Retur av kundebestilling": the counted lines of a customer order; none when cancelled.
    virtual std::optional<ProductOrderReturn> ReturnFromProductOrder() = 0;
};
