#pragma once

#include "payment/CardTerminals.h"
#include "sales/StoredValueTerminal.h"

#include <functional>
#include <memory>

class PrintJob;

// The deposit of the till's terminal, an electronic credit note or gift card loaded onto a card: BAXI and
// BAXI .NET transaction 10, SteriaPAY and PayPoint transaction 56.
class TerminalStoredValue final : public IStoredValueTerminal
{
public:
    // Null for a family without a deposit.
    static std::unique_ptr<TerminalStoredValue> of(const CardTerminals& terminals);

    bool CanLoadStoredValue() const override { return true; }
    bool LoadStoredValue(Money amount) override;
    QString TakePrintText() override;
    bool LastLoadUnknown() const override { return unknown_(); }

private:
    // load: the deposit of that many øre; text and clear: the driver's print text; unknown: whether the
    // driver could not learn the last operation's result.
    TerminalStoredValue(std::function<bool(int ore)> load, std::function<QString()> text,
                        std::function<void()> clear, std::function<bool()> unknown);

    std::function<bool(int ore)> load_;
    std::function<QString()> text_;
    std::function<void()> clear_;
    std::function<bool()> unknown_;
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
