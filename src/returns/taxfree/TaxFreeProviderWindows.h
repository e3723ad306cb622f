#pragma once

#include "returns/taxfree/TaxFreePendingRecords.h"
#include "returns/taxfree/TaxFreeServices.h"
#include "sales/window/TaxFreeWindows.h"

#include <memory>

struct SalesScreenContext;

// The tax-free windows of one sales window: the operator's form for "TFW", the Global Blue cheque for
// "GLOBALBLUE", each made for one use; documents of a receipt not saved yet wait for its save here.
class TaxFreeProviderWindows final : public ITaxFreeWindows
{
public:
    explicit TaxFreeProviderWindows(TaxFreeServices services);
    // Over the main window's database, ini, clerk messages and clock, printing through play.
    static std::unique_ptr<ITaxFreeWindows> forSalesWindow(const SalesScreenContext& context,
                                                           std::function<void(const PrintJob& job)> play);

    void Execute(const QString& provider, const ReceiptTables* sale) override;
    void ReceiptSaved(qint64 Or_Id) override;

private:
    TaxFreeServices services_;
    TaxFreePendingRecords pending_;
};
