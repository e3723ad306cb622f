#pragma once

#include "frame/actions/ReceiptPrinter.h"

#include <QStringList>

// Passes each line on to the receipt printer, when the till has one, and keeps the lines of the job, so the
// job can be saved as it was printed.
class RecordingReceiptPrinter final : public IReceiptPrinter
{
public:
    explicit RecordingReceiptPrinter(IReceiptPrinter* printer)
        : printer_(printer)
    {}

    void Print(const QString& text) override;
    void PrintAndFeed() override;
    void PrintBitMap(const QString& fileName, int width) override;
    void FlushBuffer() override;
    void CutPaper() override;
    void OpenDrawer(int drawer = 1) override;

    const QStringList& Lines() const { return lines_; }

private:
    IReceiptPrinter* printer_;
    QStringList lines_;
};
