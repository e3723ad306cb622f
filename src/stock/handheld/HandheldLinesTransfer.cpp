#include "stock/handheld/HandheldLinesTransfer.h"

#include "stock/handheld/HandheldLinesTarget.h"

void HandheldLinesTransfer::Move(const QList<HandheldEditedLines::Line>& lines, Into target,
                                 IHandheldLinesTarget& document, const Progress& progress)
{
    const int total = int(lines.size());
    int count = 0;
    for (const HandheldEditedLines::Line& line : lines) {
        const bool hasProduct = !line.Va_Id.trimmed().isEmpty();
        if (target == Into::PurchaseOrder) {
            if (!hasProduct || line.Antall.isZero())
                continue;
            document.AddLine(line.Va_Id.trimmed(), line.Antall);
            ++count;
            // The purchase order tells the lines it took before counting the one just moved.
            if (progress)
                progress(count - 1, total);
            continue;
        }
        if (hasProduct)
            document.AddLine(line.Va_Id, line.Antall);
        ++count;
        if (progress)
            progress(count, total);
    }
    document.Finish();
}
