#pragma once

#include "frame/actionhandlers/ReusedWindows.h"
#include "frame/actionhandlers/Unavailable.h"

#include <QString>

// The answer of the goods-receipt method chooser.
enum GoodsReceiptMethod
{
    grmNone = 0,
    grmGoodsReceipt = 1,
    grmGoodsReceiptThroughBackOffice = 2,
    grmReplenishmentOrders = 3
};

// The windows of goods receipt and purchasing. The document windows are owned by the main window; null
// when there is none.
class IGoodsReceiptWindows
{
public:
    virtual ~IGoodsReceiptWindows() = default;

    // TfrmVaremottakMetodeVelger, modal: 0 to 3 (GoodsReceiptMethod).
    virtual int ExecuteVaremottakMetodeVelger() = 0;
    virtual IEmployeeWindow* CreateVaremottak() = 0;
    virtual IEmployeeWindow* CreateVaremottakAPI() = 0;
    virtual IEmployeeWindow* CreateVarebestilling() = 0;
    virtual IEmployeeWindow* CreateVarebestillingOversikt() = 0;
    virtual IEmployeeWindow* CreateVisningsordre() = 0;
    // TfrmPaafyllingsordreListe, the replenishment orders, modal.
    virtual void ExecutePaafyllingsordreListe(const QString& An_Id) = 0;
};

class UnavailableGoodsReceiptWindows final : public IGoodsReceiptWindows, private UnavailableWindows
{
public:
    using UnavailableWindows::UnavailableWindows;

    int ExecuteVaremottakMetodeVelger() override
    {
        tell();
        return grmNone;
    }
    IEmployeeWindow* CreateVaremottak() override { return none(); }
    IEmployeeWindow* CreateVaremottakAPI() override { return none(); }
    IEmployeeWindow* CreateVarebestilling() override { return none(); }
    IEmployeeWindow* CreateVarebestillingOversikt() override { return none(); }
    IEmployeeWindow* CreateVisningsordre() override { return none(); }
    void ExecutePaafyllingsordreListe(const QString&) override { tell(); }

private:
    IEmployeeWindow* none()
    {
        tell();
        return nullptr;
    }
};

// The kinds of the reused goods-receipt windows.
namespace GoodsReceiptWindowKind {
inline QString Varemottak()
{
    return QStringLiteral("TfrmVaremottak");
}
inline QString VaremottakAPI()
{
    return QStringLiteral("TfrmVaremottakAPI");
}
} // namespace GoodsReceiptWindowKind

// A goods receipt, through the back office or not, is being worked.
inline bool IsGoodsReceiptOpen(ReusedWindows& windows)
{
    return windows.IsOpen(GoodsReceiptWindowKind::Varemottak()) ||
           windows.IsOpen(GoodsReceiptWindowKind::VaremottakAPI());
}
