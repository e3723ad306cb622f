#pragma once

#include "stock/adjustment/TfrmStockAdjustment.h"

// "Internflytting": an internal transfer to another department of the chain, with its department and remark,
// booked in the back office's database and printed twice.
class TfrmInternflytting : public TfrmStockAdjustment
{
    Q_OBJECT

public:
    explicit TfrmInternflytting(StockAdjustmentWindowServices services, QWidget* parent = nullptr);
};
