#pragma once

#include <functional>
#include <QString>

class IReceiptPrinter;
class ISerialScanner;
class TLogg;
namespace db {
class Connection;
}

// The serial ports of the receipt printers and the customer display, as the registry keeps them.
struct SerialPorts
{
    QString receiptPrinter;
    QString customerDisplay;
    QString secondReceiptPrinter;
};

// How the receipt printer finds the end of a document it should cut.
struct PaperCut
{
    QString text;
    int blankLinesBefore = 0;
    int blankLinesAfter = 0;
};

// What the main window needs of the device manager: the ports and the opening of the devices at start,
// the customer display's texts, the bank terminal and the advert screen. The device manager itself
// comes with the devices; until then NoHardware stands in.
class IHardware
{
public:
    virtual ~IHardware() = default;

    // The shop database the devices read their texts from; null once it closes.
    virtual void SetShopDatabase(db::Connection*) {}
    virtual void SetJournal(TLogg* journal) = 0;
    // The receipt printer's port changed with them.
    virtual void SetSerialPorts(const SerialPorts& ports) = 0;
    // Opens the serial ports, initialises the printers and the display.
    virtual void OpenDevices(const PaperCut& cut, bool virtualReceiptPrinter) = 0;

    virtual void DisplayText(const QString& line1, const QString& line2) = 0;
    virtual void ClearDisplay() = 0;
    virtual void DisplayWelcomeText() = 0;
    virtual void DisplayCloseText() = 0;

    // Opens the bank terminal of the families that must be opened at start: the vendor's result, 1 for
    // success (also when no such terminal is configured).
    virtual int OpenBankTerminal() = 0;
    // The line test of the terminals that offer one: true when the line to the terminal fails.
    virtual bool BankTerminalLineFails() = 0;
    // A Point terminal restarts with the till.
    virtual bool HasPointTerminal() const = 0;
    virtual void RestartPointTerminal() = 0;

    // The advert screen for customers; the default advert shows only when the screen exists and has one.
    virtual void OpenAdvertDisplay() = 0;
    virtual void ShowDefaultAdvert(const QString& departmentId) = 0;

    // The receipt printer with its cash drawer; null when the till has none.
    virtual IReceiptPrinter* ReceiptPrinter() = 0;
    // Told "WARNING", "ERROR" or "OK" each time the receipt printer's state changes.
    virtual void SetOnPrinterState(std::function<void(const QString& state)> onState) = 0;
    // Writes into the text box of the virtual receipt printer's window; empty while there is no such window.
    virtual std::function<void(const QString& text)> VirtualReceiptPrinterText() = 0;
    // The serial barcode scanner; null when the till has none.
    virtual ISerialScanner* SerialScanner() = 0;
};

// The till without devices: nothing to open, nothing to show. Tests derive the devices they need.
class NoHardware : public IHardware
{
public:
    void SetJournal(TLogg*) override {}
    void SetSerialPorts(const SerialPorts&) override {}
    void OpenDevices(const PaperCut&, bool) override {}
    void DisplayText(const QString&, const QString&) override {}
    void ClearDisplay() override {}
    void DisplayWelcomeText() override {}
    void DisplayCloseText() override {}
    int OpenBankTerminal() override { return 1; }
    bool BankTerminalLineFails() override { return false; }
    bool HasPointTerminal() const override { return false; }
    void RestartPointTerminal() override {}
    void OpenAdvertDisplay() override {}
    void ShowDefaultAdvert(const QString&) override {}
    IReceiptPrinter* ReceiptPrinter() override { return nullptr; }
    void SetOnPrinterState(std::function<void(const QString&)>) override {}
    std::function<void(const QString&)> VirtualReceiptPrinterText() override { return {}; }
    ISerialScanner* SerialScanner() override { return nullptr; }
};
