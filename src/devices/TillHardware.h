#pragma once

#include "devices/BankTerminalDriver.h"
#include "devices/DeviceServices.h"
#include "frame/mainwindow/Hardware.h"

#include <functional>
#include <memory>

class IAdvertWindow;
class QPlainTextEdit;
class TDisplayText;
class THardware;

// The main window's devices: the device manager, made once the shop database is open, behind what the
// main window asks of its hardware.
class TillHardware final : public IHardware
{
public:
    using AdvertFactory = std::function<std::unique_ptr<IAdvertWindow>()>;

    // services: prompter, text log and waits; the shop database comes later.
    TillHardware(QString iniFileName, DeviceServices services, AdvertFactory advert = {});
    ~TillHardware() override;

    // Null until the main window's start has made it.
    THardware* Devices() const { return hardware_.get(); }
    // Null until the main window's start has opened it, and on a till without one.
    IAdvertWindow* AdvertWindow() const { return advert_.get(); }
    db::Connection* ShopDatabase() const { return services_.shopDatabase; }
    const DeviceServices& Services() const { return services_; }

    void SetShopDatabase(db::Connection* connection) override;
    void SetJournal(TLogg* journal) override;
    void SetSerialPorts(const SerialPorts& ports) override;
    void OpenDevices(const PaperCut& cut, bool virtualReceiptPrinter) override;
    void DisplayText(const QString& line1, const QString& line2) override;
    void ClearDisplay() override;
    void DisplayWelcomeText() override;
    void DisplayCloseText() override;
    // Before the start makes the devices.
    void SetBankTerminalFactory(BankTerminalFactory factory) { bankTerminalFactory_ = std::move(factory); }
    int OpenBankTerminal() override;
    // The line test of the SteriaPAY and PayPoint terminals; the other families pass.
    bool BankTerminalLineFails() override;
    bool HasPointTerminal() const override;
    void RestartPointTerminal() override;
    void OpenAdvertDisplay() override;
    void ShowDefaultAdvert(const QString& departmentId) override;
    IReceiptPrinter* ReceiptPrinter() override;
    void SetOnPrinterState(std::function<void(const QString& state)> onState) override;
    std::function<void(const QString& text)> VirtualReceiptPrinterText() override;
    ISerialScanner* SerialScanner() override;

private:
    class Printer;
    class Scanner;

    THardware& devices();

    QString iniFileName_;
    DeviceServices services_;
    AdvertFactory advertFactory_;
    BankTerminalFactory bankTerminalFactory_;
    TLogg* journal_ = nullptr;
    std::function<void(const QString&)> onPrinterState_;
    std::unique_ptr<THardware> hardware_;
    std::unique_ptr<TDisplayText> displayText_;
    std::unique_ptr<Printer> printer_;
    std::unique_ptr<Scanner> scanner_;
    std::unique_ptr<IAdvertWindow> advert_;
    std::unique_ptr<QPlainTextEdit> virtualPrinter_;
};
