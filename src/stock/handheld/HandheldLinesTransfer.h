#pragma once

#include "stock/handheld/HandheldEditedLines.h"

#include <functional>
#include <QList>

class IHandheldLinesTarget;

// Moves the workbench's lines into a document. Lines without a product number stay behind; the purchase order
// also leaves out the lines of quantity 0.
class HandheldLinesTransfer
{
public:
    enum class Into
    {
        Sale,
        Quote,
        PurchaseOrder
    };
    // After each line: the lines counted so far and the workbench's lines in all. The sale and the quote
    // count every line, the purchase order only the lines it took.
    using Progress = std::function<void(int count, int total)>;

    static void Move(const QList<HandheldEditedLines::Line>& lines, Into target,
                     IHandheldLinesTarget& document, const Progress& progress);
    // The bar's percentage.
    static int Percent(int count, int total) { return total > 0 ? count * 100 / total : 100; }
};
