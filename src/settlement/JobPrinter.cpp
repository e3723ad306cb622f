/*
 * Playing a job is left to the job itself, given the printer.
 */
#include "settlement/JobPrinter.h"

#include "documents/PrintJob.h"

bool ReceiptPrinterPlayer::Play(const PrintJob& job)
{
    return job.playOn(printer_);
}
