#include "stock/adjustment/TfrmBeholdningsavvik.h"

TfrmBeholdningsavvik::TfrmBeholdningsavvik(StockAdjustmentWindowServices services, QWidget* parent)
    : TfrmStockAdjustment(StockAdjustmentKind::Discrepancy(), std::move(services), parent)
{
    setObjectName(QStringLiteral("frmBeholdningsavvik"));
}

#include "moc_TfrmBeholdningsavvik.cpp"
