/*
 * Builds the shared stock-adjustment window for the transfer kind, which is what gives it the
 * department controls.
 */
#include "stock/adjustment/TfrmInternflytting.h"

TfrmInternflytting::TfrmInternflytting(StockAdjustmentWindowServices services, QWidget* parent)
    : TfrmStockAdjustment(StockAdjustmentKind::Transfer(), std::move(services), parent)
{
    setObjectName(QStringLiteral("frmInternflytting"));
}

#include "moc_TfrmInternflytting.cpp"
