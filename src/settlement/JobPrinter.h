#pragma once

class PrintJob;
class TReceiptPrinter;

// Where a report or a copy goes to paper.
class IJobPrinter
{
public:
    virtual ~IJobPrinter() = default;
    virtual void Play(const PrintJob& job) = 0;
};

// The device manager's receipt printer.
class ReceiptPrinterPlayer final : public IJobPrinter
{
public:
    explicit ReceiptPrinterPlayer(TReceiptPrinter& printer)
        : printer_(printer)
    {}
    void Play(const PrintJob& job) override;

private:
    TReceiptPrinter& printer_;
};
