#include "timeclock/RecordingReceiptPrinter.h"

void RecordingReceiptPrinter::Print(const QString& text)
{
    lines_.append(text);
    if (printer_)
        printer_->Print(text);
}

void RecordingReceiptPrinter::PrintAndFeed()
{
    lines_.append(QString());
    if (printer_)
        printer_->PrintAndFeed();
}

void RecordingReceiptPrinter::PrintBitMap(const QString& fileName, int width)
{
    // The saved job is the text of the slip; the picture goes to the printer only.
    if (printer_)
        printer_->PrintBitMap(fileName, width);
}

void RecordingReceiptPrinter::FlushBuffer()
{
    if (printer_)
        printer_->FlushBuffer();
}

void RecordingReceiptPrinter::CutPaper()
{
    if (printer_)
        printer_->CutPaper();
}

void RecordingReceiptPrinter::OpenDrawer(int drawer)
{
    if (printer_)
        printer_->OpenDrawer(drawer);
}
