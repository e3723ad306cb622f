#pragma once

#include "devices/BankTerminalDriver.h"
#include "devices/ConfigSection.h"
#include "devices/DeviceServices.h"
#include "devices/Peripheral.h"
#include "devices/PortMapping.h"
#include "frame/Functions.h"

#include <optional>
#include <QObject>
#include <QSet>

class ByteTransport;
class OposDirectory;
class TCustomerDisplay;
class TLogg;
class TReceiptPrinter;
class TSerialHardware;
class TSerialScanner;
class TWeight;

// The till's device manager: builds the printers, the customer display, the scanner and the scale from
// the device sections of the ini file, opens them, and routes every serial byte to its line.
class THardware : public QObject
{
    Q_OBJECT
public:
    // Raises what a device raises: a missing ini file, bad scanner or scale port settings.
    THardware(const QString& iniFileName, DeviceServices services, QObject* parent = nullptr);
    ~THardware() override;

    const DeviceServices& Services() const { return services_; }
    const PortMapping& Ports() const { return ports_; }
    OposDirectory& Opos() const { return *opos_; }
    const QString& IniFileName() const { return iniFileName_; }

    const ConfigSection& Configuration() const { return Configuration_; }
    const std::optional<ConfigSection>& BankTerminalConfig() const { return BankTerminalConfig_; }
    TBankTerminalType BankTerminalType() const { return BankTerminalType_; }
    // Makes the driver of the family when the bank terminal is active.
    void CreateBankTerminal(const BankTerminalFactory& factory);
    IBankTerminalDriver* BankTerminal() const { return BankTerminal_.get(); }
    // The driver's opening result; 1 without a driver.
    int OpenBankTerminal();

    TReceiptPrinter* ReceiptPrinter() const { return ReceiptPrinter_; }
    TReceiptPrinter* SecondReceiptPrinter() const { return SecondReceiptPrinter_; }
    TCustomerDisplay* CustomerDisplay() const { return CustomerDisplay_; }
    TSerialScanner* SerialScanner() const { return SerialScanner_; }
    TWeight* Weight() const { return Weight_; }

    TLogg* Log() const { return Log_; }
    void SetLog(TLogg* log) { Log_ = log; }

    // Opens display, printers and the OPOS drawer, each on its own: a failure is shown and the others
    // still open.
    void OpenSerials();
    // A display on the receipt printer's port writes through the printer's line.
    void PortChanged(TSerialHardware* Sender = nullptr);

    // The family the vendor files in the program folder point to; bttNone when there are none.
    TBankTerminalType AutoDetectBankTerminal();
    // Raises "Klarte ikke å finne konfigurasjonsfilen: %s" when the file does not exist.
    static void LoadConfigurationFile(const QString& FileName, const QString& Section,
                                      ConfigSection& AConfiguration);

    // Selects where serial output goes; raises "Ugyldig verdi i Hardware.Enable" for any other set than
    // {perPrinter}, {perDisplay}, {perPrinter, perDisplay} and {perPrinter2}.
    void Enable(TPeripherals Peripherals);
    TPeripherals EnabledPeripherals() const { return EnabledPeripherals_; }
    // False when a line the bytes were meant for did not take them; a line that is not open is opened
    // again first. A failed line is shown once and not tried again until the next request.
    bool SendToSerial(const QByteArray& s);
    // A document or drawer request starts: lines that failed before are tried again.
    void NewRequest();

private:
    bool writeTo(ByteTransport& line, const QByteArray& s);
    bool lineFailed(ByteTransport& line);
    bool serve(TReceiptPrinter* printer, const QByteArray& s, bool& written);
    void openDisplay();
    void openPrinter(TReceiptPrinter& printer, bool main);
    void openDrawer();
    bool startLine(ByteTransport& line, const QString& failureText);

    QString iniFileName_;
    DeviceServices services_;
    PortMapping ports_;
    std::unique_ptr<OposDirectory> opos_;
    ConfigSection Configuration_;
    std::optional<ConfigSection> BankTerminalConfig_;
    TBankTerminalType BankTerminalType_ = bttNone;
    TReceiptPrinter* ReceiptPrinter_ = nullptr;
    TReceiptPrinter* SecondReceiptPrinter_ = nullptr;
    TCustomerDisplay* CustomerDisplay_ = nullptr;
    TSerialScanner* SerialScanner_ = nullptr;
    TWeight* Weight_ = nullptr;
    TLogg* Log_ = nullptr;
    TPeripherals EnabledPeripherals_{perDisplay};
    QSet<const ByteTransport*> failedLines_;
    std::unique_ptr<IBankTerminalDriver> BankTerminal_; // last: it may use the devices as it ends
};
