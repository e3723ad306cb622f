#pragma once

class PrintJob;
class TReceiptPrinter;

// Where a report or a copy goes to paper.
class IJobPrinter
{
public:
    virtual ~IJobPrinter() = default;
    // False when the job did not reach the paper whole; the printer has told the clerk.
    virtual bool Play(const PrintJob& job) = 0;
};

// The device manager's receipt printer.
class ReceiptPrinterPlayer final : public IJobPrinter
{
public:
    explicit ReceiptPrinterPlayer(TReceiptPrinter& printer)
        : printer_(printer)
    {}
    bool Play(const PrintJob& job) override;

private:
    TReceiptPrinter& printer_;
};
