#pragma once

#include "stock/adjustment/TfrmStockAdjustment.h"

// "Beholdningsavvik": the counted stock of single products, booked in the back office's database as a stock
// correction.
class TfrmBeholdningsavvik : public TfrmStockAdjustment
{
    Q_OBJECT

public:
    explicit TfrmBeholdningsavvik(StockAdjustmentWindowServices services, QWidget* parent = nullptr);
};
