#pragma once

#include "stock/adjustment/TfrmStockAdjustment.h"

// "Internforbruk": goods the shop takes out of its own stock for its own use, with a remark, booked in the
// back office's database when the till is set up for it.
class TfrmInternforbruk : public TfrmStockAdjustment
{
    Q_OBJECT

public:
    explicit TfrmInternforbruk(StockAdjustmentWindowServices services, QWidget* parent = nullptr);
};
