#pragma once

#include <QString>

// What the slips of the main window need of the receipt printer.
class IReceiptPrinter
{
public:
    virtual ~IReceiptPrinter() = default;

    // One line; an empty text prints an empty line.
    virtual void Print(const QString& text) = 0;
    virtual void PrintAndFeed() = 0;
    // A picture file at the width given; a printer that draws no pictures leaves it out.
    virtual void PrintBitMap(const QString& fileName, int width) = 0;
    // Prints what a buffering printer has collected.
    virtual void FlushBuffer() = 0;
    // Feeds the configured empty lines and cuts.
    virtual void CutPaper() = 0;
    virtual void OpenDrawer(int drawer = 1) = 0;
};

// The head of a slip from its receipt-printer template ("Report\<name>.txt").
class ISlipTemplate
{
public:
    virtual ~ISlipTemplate() = default;
    virtual void PrintHeader(IReceiptPrinter& printer) = 0;
};

// A slip without a template head.
class NoSlipTemplate final : public ISlipTemplate
{
public:
    void PrintHeader(IReceiptPrinter&) override {}
};
