#pragma once

#include "sales/StoredValueTerminal.h"

#include <functional>

class PrintJob;
class TBaxiBankTerminal;

// The BAXI terminal's deposit (transaction 10): an electronic credit note or gift card loaded onto a card.
class BaxiStoredValueTerminal final : public IStoredValueTerminal
{
public:
    explicit BaxiStoredValueTerminal(TBaxiBankTerminal& baxi)
        : baxi_(baxi)
    {}
    bool CanLoadStoredValue() const override { return true; }
    bool LoadStoredValue(Money amount) override;
    QString TakePrintText() override;

private:
    TBaxiBankTerminal& baxi_;
};

// The terminal's slip on the sales window's receipt printer.
class ReceiptPrinterSlips final : public ITerminalSlipPrinter
{
public:
    // play: none when the till has no receipt printer.
    explicit ReceiptPrinterSlips(std::function<void(const PrintJob& job)> play)
        : play_(std::move(play))
    {}
    bool HasReceiptPrinter() const override { return bool(play_); }
    void PrintTerminalSlip(const QString& text) override;

private:
    std::function<void(const PrintJob& job)> play_;
};
