/*
 * Makes the till's devices on first need and passes the main window's requests on to them.
 * devices() builds the device manager together with the adapters for printer and scanner, and
 * supplies the journal, status handler and terminal factory that were set earlier. Calls that must
 * have hardware go through devices(); display, advert and query calls test hardware_ instead and
 * do not create it. Once the devices exist, OpenDevices opens the ports and starts the printers
 * and the customer display.
 */
#include "devices/TillHardware.h"

#include "devices/AdvertLines.h"
#include "devices/CustomerDisplay.h"
#include "devices/DisplayText.h"
#include "devices/Hardware.h"
#include "devices/ReceiptPrinter.h"
#include "devices/SerialScanner.h"
#include "frame/actions/ReceiptPrinter.h"
#include "frame/config/IniFile.h"
#include "frame/login/SerialScanner.h"

#include <QPlainTextEdit>

// Fits the device's printer to the interface the main window uses. It holds a plain reference, so
// it must not outlive the THardware that supplied the printer.
class TillHardware::Printer final : public IReceiptPrinter
{
public:
    explicit Printer(TReceiptPrinter& printer)
        : printer_(printer)
    {}
    void Print(const QString& text) override { printer_.Print(text); }
    void PrintAndFeed() override { printer_.PrintAndFeed(); }
    void PrintBitMap(const QString& fileName, int width) override { printer_.PrintBitMap(fileName, width); }
    void FlushBuffer() override { printer_.FlushBuffer(); }
    void CutPaper() override { printer_.CutPaper(); }
    // The drawer number is ignored; the device is asked to open its drawer without one.
    void OpenDrawer(int) override { printer_.OpenDrawer(); }

private:
    TReceiptPrinter& printer_;
};

// Fits the scanner device to the main window's interface, with the same lifetime rule as Printer.
// It keeps no barcodes or handler of its own.
class TillHardware::Scanner final : public ISerialScanner
{
public:
    explicit Scanner(TSerialScanner& scanner)
        : scanner_(scanner)
    {}
    Handler BarcodeScanned() const override { return scanner_.BarcodeScanned(); }
    void SetBarcodeScanned(Handler handler) override { scanner_.SetBarcodeScanned(std::move(handler)); }
    bool HasBarcodes() const override { return scanner_.HasBarcodes(); }
    QString GetNextBarcode() override { return scanner_.GetNextBarcode(); }
    bool Enabled() const override { return scanner_.Enabled(); }
    void SetEnabled(bool enabled) override { scanner_.SetEnabled(enabled); }

private:
    TSerialScanner& scanner_;
};

// Only stores its arguments. No device is made here, which leaves time to set the shop database,
// journal and terminal factory first.
TillHardware::TillHardware(QString iniFileName, DeviceServices services, AdvertFactory advert)
    : iniFileName_(std::move(iniFileName))
    , services_(std::move(services))
    , advertFactory_(std::move(advert))
{}

TillHardware::~TillHardware()
{
    // The adapters point into the devices.
    printer_.reset();
    scanner_.reset();
    displayText_.reset();
    // Released here, ahead of the remaining members, because the customer display may hold the
    // advert's lines and the printer a callback into the virtual printer. Left to the member
    // order, those two windows would go first.
    hardware_.reset();
}

void TillHardware::SetShopDatabase(db::Connection* connection)
{
    // Set this before the first call that reaches devices(), which hands the services to
    // THardware, and before OpenDevices, which makes the display texts only when a database is
    // present.
    services_.shopDatabase = connection;
}

THardware& TillHardware::devices()
{
    if (!hardware_) {
        // The level comes from LogLevel in section Debug of the ini file, or is 1 when the entry
        // is absent. It has to be in services_ before THardware is constructed from it.
        services_.logLevel =
            IniFile(iniFileName_).ReadInteger(QStringLiteral("Debug"), QStringLiteral("LogLevel"), 1);
        hardware_ = std::make_unique<THardware>(iniFileName_, services_);
        hardware_->SetLog(journal_);
        printer_ = std::make_unique<Printer>(*hardware_->ReceiptPrinter());
        // A till need not have a scanner; scanner_ then stays null and SerialScanner() returns
        // null.
        if (TSerialScanner* scanner = hardware_->SerialScanner())
            scanner_ = std::make_unique<Scanner>(*scanner);
        // Delivers a handler that was set before the devices existed. A later one goes straight to
        // the printer in SetOnPrinterState.
        if (onPrinterState_)
            hardware_->ReceiptPrinter()->SetOnStatusWord(onPrinterState_);
        // The factory is used once, here, so one set after the devices are made has no effect.
        hardware_->CreateBankTerminal(bankTerminalFactory_);
    }
    return *hardware_;
}

bool TillHardware::HasPointTerminal() const
{
    // The order of the tests matters: hardware_ is null before the first devices() call, and the
    // terminal may be null even when its type is set.
    return hardware_ && hardware_->BankTerminalType() == bttPoint && hardware_->BankTerminal();
}

void TillHardware::RestartPointTerminal()
{
    if (HasPointTerminal())
        hardware_->BankTerminal()->RestartBeforeProgramRestart();
}

bool TillHardware::BankTerminalLineFails()
{
    // Makes the devices if needed. A till without a driver has no line to test and reports no
    // failure.
    IBankTerminalDriver* driver = devices().BankTerminal();
    return driver && !driver->LineTestPasses();
}

int TillHardware::OpenBankTerminal()
{
    return devices().OpenBankTerminal();
}

void TillHardware::SetJournal(TLogg* journal)
{
    // Kept for devices(), which passes it on if the hardware is made later.
    journal_ = journal;
    if (hardware_)
        hardware_->SetLog(journal);
}

void TillHardware::SetSerialPorts(const SerialPorts& ports)
{
    THardware& hardware = devices();
    hardware.ReceiptPrinter()->SetPort(ports.receiptPrinter);
    hardware.CustomerDisplay()->SetPort(ports.customerDisplay);
    // Comes after both the receipt printer and the customer display have their new ports. The
    // second printer is optional and gets its port separately.
    hardware.PortChanged();
    if (TReceiptPrinter* second = hardware.SecondReceiptPrinter())
        second->SetPort(ports.secondReceiptPrinter);
}

void TillHardware::OpenDevices(const PaperCut& cut, bool virtualReceiptPrinter)
{
    THardware& hardware = devices();
    hardware.OpenSerials();
    TReceiptPrinter& printer = *hardware.ReceiptPrinter();
    // The cut text and its blank lines go to the first printer only; the second is merely
    // initialised.
    printer.SetCutPaperOnThisText(cut.text, cut.blankLinesBefore, cut.blankLinesAfter);
    printer.InitPrinter();
    if (TReceiptPrinter* second = hardware.SecondReceiptPrinter())
        second->InitPrinter();
    hardware.CustomerDisplay()->InitDisplay();
    hardware.CustomerDisplay()->SetPreferredCodePage();
    // Without a shop database displayText_ stays null, and the welcome and close texts fall back
    // to the customer display itself.
    if (services_.shopDatabase)
        displayText_ = std::make_unique<TDisplayText>(*services_.shopDatabase, *hardware.CustomerDisplay());
    if (virtualReceiptPrinter) {
        virtualPrinter_ = std::make_unique<QPlainTextEdit>();
        virtualPrinter_->setObjectName(QStringLiteral("frmVirtualReceiptPrinter"));
        virtualPrinter_->setWindowTitle(QStringLiteral("Kvitteringsskriver"));
        virtualPrinter_->setReadOnly(true);
        virtualPrinter_->setGeometry(0, 0, 385, 600);
        virtualPrinter_->show();
        // Must follow the creation of the window: VirtualReceiptPrinterText returns an empty
        // function while virtualPrinter_ is null.
        printer.SetPrintDisplay(VirtualReceiptPrinterText());
    }
}

void TillHardware::DisplayText(const QString& line1, const QString& line2)
{
    if (hardware_)
        hardware_->CustomerDisplay()->DisplayText(line1, line2);
}

void TillHardware::ClearDisplay()
{
    if (hardware_)
        hardware_->CustomerDisplay()->ClearDisplay();
}

void TillHardware::DisplayWelcomeText()
{
    // The database texts take precedence. Without them the display's own welcome message is
    // fetched and shown, and before the devices exist nothing happens.
    if (displayText_) {
        displayText_->DisplayWelcomeText();
    } else if (hardware_) {
        QString line1, line2;
        hardware_->CustomerDisplay()->GetWelcomeMsg(line1, line2);
        hardware_->CustomerDisplay()->DisplayText(line1, line2);
    }
}

void TillHardware::DisplayCloseText()
{
    if (displayText_)
        displayText_->DisplayCloseText();
    else if (hardware_)
        hardware_->CustomerDisplay()->DisplayText(QString(), QString());
}

void TillHardware::OpenAdvertDisplay()
{
    // Opens the window once; later calls, and tills without a factory, return here.
    if (!advertFactory_ || advert_)
        return;
    advert_ = advertFactory_();
    advert_->ShowOnCustomerScreen();
    // Connects the display only if the devices already exist. devices() does not do it afterwards,
    // so make the devices first.
    if (hardware_)
        hardware_->CustomerDisplay()->SetAdvertDisplay(&advert_->Lines());
}

void TillHardware::ShowDefaultAdvert(const QString& departmentId)
{
    if (!advert_ || advert_->DefaultURL().isEmpty())
        return;
    // Works on a copy, so the placeholder survives for the next department. With department 12, an
    // address ending in dep=%s ends in dep=12.
    QString url = advert_->DefaultURL();
    advert_->DisplayAdvert(url.replace(QStringLiteral("%s"), departmentId));
}

IReceiptPrinter* TillHardware::ReceiptPrinter()
{
    // Null until devices() has run. The object still owns the adapter, so callers must not delete
    // it.
    return printer_.get();
}

void TillHardware::SetOnPrinterState(std::function<void(const QString& state)> onState)
{
    onPrinterState_ = std::move(onState);
    if (hardware_)
        hardware_->ReceiptPrinter()->SetOnStatusWord(onPrinterState_);
}

std::function<void(const QString& text)> TillHardware::VirtualReceiptPrinterText()
{
    if (!virtualPrinter_)
        return {};
    // The function captures a bare pointer to the window, so it must not be called after this
    // object is destroyed.
    return [view = virtualPrinter_.get()](const QString& text) { view->appendPlainText(text); };
}

ISerialScanner* TillHardware::SerialScanner()
{
    return scanner_.get();
}
