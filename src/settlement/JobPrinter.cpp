#include "settlement/JobPrinter.h"

#include "documents/PrintJob.h"

void ReceiptPrinterPlayer::Play(const PrintJob& job)
{
    job.playOn(printer_);
}
