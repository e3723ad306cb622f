#include "stock/adjustment/TfrmInternforbruk.h"

TfrmInternforbruk::TfrmInternforbruk(StockAdjustmentWindowServices services, QWidget* parent)
    : TfrmStockAdjustment(StockAdjustmentKind::Consumption(), std::move(services), parent)
{
    setObjectName(QStringLiteral("frmInternforbruk"));
    // A window of its own size, not stretched over the main window.
    SetFixedSize(true);
    resize(792, 566);
}

#include "moc_TfrmInternforbruk.cpp"
