/*
 * Prints a stock slip on the till's receipt printer, or warns the clerk and reports failure when
 * there is none.
 */
#include "app/StockSlipPrinter.h"

#include "documents/PrintJob.h"
#include "frame/Prompter.h"

std::function<bool(const PrintJob& job)> StockSlipPrinter(std::function<TReceiptPrinter*()> printer,
                                                          Prompter& prompter)
{
    // Looks the printer up anew for each slip; the prompter must outlive the returned function.
    return [printer = std::move(printer), &prompter](const PrintJob& job) {
        TReceiptPrinter* device = printer ? printer() : nullptr;
        if (!device) {
            prompter.showMessage(
                QStringLiteral("Kvitteringsskriver er ikke tilgjengelig. Utskriften ble ikke skrevet ut."),
                TMsgDlgType::mtWarning);
            return false;
        }
        return job.playOn(*device);
    };
}
