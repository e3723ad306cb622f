#include "stock/adjustment/TfrmInternforbruk.h"

TfrmInternforbruk::TfrmInternforbruk(StockAdjustmentWindowServices services, QWidget* parent)
    : TfrmStockAdjustment(StockAdjustmentKind::Consumption(), std::move(services), parent)
{
    setObjectName(QStringLiteral("frmInternforbruk"));
}

#include "moc_TfrmInternforbruk.cpp"
