#pragma once

#include "stock/receipt/GoodsReceiptSlips.h"

class ApiGoodsReceiptTables;

// The slip of the receipt through the back office's API ("Utskrift"): its lines, and under each product the
// customer orders that still wait for it.
class ApiGoodsReceiptSlip
{
public:
    explicit ApiGoodsReceiptSlip(GoodsReceiptSlipHead head)
        : head_(std::move(head))
    {}

    PrintJob Overview(const ApiGoodsReceiptTables& tables) const;

private:
    void waitingOrders(PrintJob& job, const ApiGoodsReceiptTables& tables, int VML_ID) const;
    QString number(Quantity value, int width) const;

    GoodsReceiptSlipHead head_;
};
