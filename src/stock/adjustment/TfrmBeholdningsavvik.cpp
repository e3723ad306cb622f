#include "stock/adjustment/TfrmBeholdningsavvik.h"

TfrmBeholdningsavvik::TfrmBeholdningsavvik(StockAdjustmentWindowServices services, QWidget* parent)
    : TfrmStockAdjustment(StockAdjustmentKind::Discrepancy(), std::move(services), parent)
{
    setObjectName(QStringLiteral("frmBeholdningsavvik"));
    // A window of its own size, not stretched over the main window.
    SetFixedSize(true);
    resize(994, 613);
}

#include "moc_TfrmBeholdningsavvik.cpp"
