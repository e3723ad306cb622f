/*
 * Loads stored value through whichever card terminal driver is present and prints the slip it
 * leaves. of() wraps the driver in four functions: load, read the text, empty the text and ask
 * whether the outcome is unknown. The other methods use only these, so they need no knowledge of
 * the driver. A load empties the text first, and TakePrintText() is meant to follow it.
 */
#include "payment/TerminalStoredValue.h"

#include "devices/terminals/BaxiBankTerminal.h"
#include "devices/terminals/BaxiDotNetBankTerminal.h"
#include "devices/terminals/SteriaPayTerminal.h"
#include "devices/terminals/VerifoneBankTerminal.h"
#include "documents/PrintJob.h"
#include "payment/CardAmount.h"

std::unique_ptr<TerminalStoredValue> TerminalStoredValue::of(const CardTerminals& terminals)
{
    // Shared by the drivers with the same text and outcome methods; only the load call differs.
    // The raw driver pointer is captured, so the driver must outlive the returned object.
    auto make = [](auto* driver, std::function<bool(int)> load) {
        return std::unique_ptr<TerminalStoredValue>(new TerminalStoredValue(
            std::move(load), [driver] { return driver->strPrintText(); },
            [driver] { driver->setStrPrintText(QString()); },
            [driver] { return driver->LastOutcome() == TerminalOutcome::Unknown; }));
    };
    // The first driver present wins, so the order of these tests sets the precedence if several
    // are loaded.
    if (TBaxiBankTerminal* baxi = terminals.fBaxiBankterminal)
        return make(baxi, [baxi](int ore) { return baxi->SendBaxi(10, ore, 0, QString()); });
    if (TBaxiDotNetBankTerminal* dotNet = terminals.dotNetDriver())
        return make(dotNet, [dotNet](int ore) { return dotNet->SendBaxiDotNet(10, ore, 0, QString()); });
    if (SteriaPayTerminal* steriaPay = terminals.steriaPayDriver())
        return make(steriaPay, [steriaPay](int ore) {
            return steriaPay->transaction(56, ore, 0, 48, QStringLiteral("0000"), 0,
                                          QStringLiteral("000000"));
        });
    // This driver gets the amount times 100: 25000 goes out as 2500000. The widening comes before
    // the multiplication, as an int would overflow above 21474836.
    if (TVerifoneBankTerminal* verifone = terminals.fVerifoneBankTerminal)
        // Each Verifone operation starts with an empty text of its own, so there is nothing to empty.
        return std::unique_ptr<TerminalStoredValue>(new TerminalStoredValue(
            [verifone](int ore) { return verifone->Refund(qint64(ore) * 100); },
            [verifone] { return verifone->PrintText(); }, [] {},
            [verifone] { return verifone->LastOutcome() == TerminalOutcome::Unknown; }));
    // No supported driver gives null, which the caller must check for before loading.
    return nullptr;
}

TerminalStoredValue::TerminalStoredValue(std::function<bool(int ore)> load, std::function<QString()> text,
                                         std::function<void()> clear, std::function<bool()> unknown)
    : load_(std::move(load))
    , text_(std::move(text))
    , clear_(std::move(clear))
    , unknown_(std::move(unknown))
{}

bool TerminalStoredValue::LoadStoredValue(Money amount)
{
    // The slip taken afterwards is this load's only.
    clear_();
    // The sign is dropped, so a negative amount loads the same value as a positive one.
    return load_(cardTerminalOre(amount.abs()));
}

QString TerminalStoredValue::TakePrintText()
{
    // Read before emptying, so the slip is handed out once. With Verifone emptying does nothing,
    // and a second call returns the same text.
    const QString text = text_();
    clear_();
    return text;
}

void ReceiptPrinterSlips::PrintTerminalSlip(const QString& text)
{
    PrintJob job;
    // Empty lines are kept, so the spacing of the slip survives; an empty text still prints one
    // blank line.
    for (const QString& line : text.split(QLatin1Char('\n')))
        job.print(line);
    // The blank lines move the last text clear of the cut.
    job.emptyLine();
    job.emptyLine();
    job.cutPaper();
    play_(job);
}
