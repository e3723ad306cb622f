/*
 * Builds the devices from the ini file, opens their lines and routes outgoing bytes to the lines
 * chosen by Enable. OpenSerials follows construction; after that each request starts with
 * NewRequest, selects its target with Enable and writes through SendToSerial. A write passes
 * through writeTo, which reopens a lost line and notes a failed one in failedLines_, so the rest
 * of the request skips it. Printer and display can share one line, which shapes the opening order,
 * the routing and the destruction.
 */
#include "devices/Hardware.h"

#include "devices/ByteTransport.h"
#include "devices/CustomerDisplay.h"
#include "devices/Opos.h"
#include "devices/ReceiptPrinter.h"
#include "devices/SerialScanner.h"
#include "devices/Weight.h"
#include "frame/config/IniFile.h"
#include "frame/Exception.h"
#include "frame/ProgramFolder.h"

#include <QFileInfo>

namespace {

// A file that lacks the key, or has it with an empty value, counts the same as no file.
bool vendorIniHasKey(const QString& fileName, const QString& key)
{
    const QString path = ProgramFolder::filePath(fileName);
    return QFileInfo::exists(path) &&
           !IniFile(path).ReadString(QStringLiteral("CONFIG"), key, QString()).isEmpty();
}

bool existsInProgramFolder(const QString& fileName)
{
    return QFileInfo::exists(ProgramFolder::filePath(fileName));
}

// COM0 is the setting for a device without a serial line; it is not opened as a port.
bool isNoPort(const QString& port)
{
    return port.compare(QStringLiteral("COM0"), Qt::CaseInsensitive) == 0;
}

} // namespace

THardware::THardware(const QString& iniFileName, DeviceServices services, QObject* parent)
    : QObject(parent)
    , iniFileName_(iniFileName)
    , services_(std::move(services))
{
    const IniFile ini(iniFileName_);
    // Ports and OPOS names come before the first device, because the devices get *this and can
    // reach both through it.
    ports_ = PortMapping::fromIni(ini);
    opos_ = std::make_unique<OposDirectory>(ini, ports_);
    LoadConfigurationFile(iniFileName_, QStringLiteral("General"), Configuration_);
    // An ini file without these keys gives a till with a scanner but with neither a second printer
    // nor a scale.
    const bool serialScanner = ini.ReadBool(QStringLiteral("Scanner"), QStringLiteral("SerialScanner"), true);
    const bool secondPrinter = ini.ReadBool(QStringLiteral("Printer2"), QStringLiteral("Enabled"), false);
    const bool scale = ini.ReadBool(QStringLiteral("Scale"), QStringLiteral("Enabled"), false);
    int terminalType =
        ini.ReadInteger(QStringLiteral("BankTerminal"), QStringLiteral("TerminalType"), bttBopos);
    // The vendor files are looked at only when the ini file asks for it; a missing TerminalType
    // means bttBopos.
    if (terminalType == bttAutoDetect)
        terminalType = AutoDetectBankTerminal();
    BankTerminalType_ = TBankTerminalType(terminalType);

    ReceiptPrinter_ = new TReceiptPrinter(*this, iniFileName_, QStringLiteral("Printer"));
    ReceiptPrinter_->SetEnableValue(perPrinter);
    CustomerDisplay_ = new TCustomerDisplay(*this, iniFileName_, QStringLiteral("Display"));
    CustomerDisplay_->SetEnableValue(perDisplay);
    if (secondPrinter) {
        SecondReceiptPrinter_ = new TReceiptPrinter(*this, iniFileName_, QStringLiteral("Printer2"));
        SecondReceiptPrinter_->SetEnableValue(perPrinter2);
    }
    if (scale)
        Weight_ = new TWeight(*this, iniFileName_, QStringLiteral("Scale"));
    if (serialScanner)
        SerialScanner_ = new TSerialScanner(*this, iniFileName_, QStringLiteral("Scanner"));

    // The switch is read from the General section and only the exact text "1" turns it on.
    // Otherwise the optional stays empty, and CreateBankTerminal then makes no driver.
    if (Configuration_.value(QStringLiteral("BankTerminalIsActive")) == QStringLiteral("1")) {
        BankTerminalConfig_.emplace();
        LoadConfigurationFile(iniFileName_, QStringLiteral("BankTerminal"), *BankTerminalConfig_);
    }
}

THardware::~THardware()
{
    // Waiting for the member destruction would be too late: the driver may use the devices as it
    // ends, and they are deleted just below.
    BankTerminal_.reset();
    // The display may write through the printer's line: it goes first.
    delete CustomerDisplay_;
    delete SecondReceiptPrinter_;
    delete ReceiptPrinter_;
}

void THardware::CreateBankTerminal(const BankTerminalFactory& factory)
{
    if (BankTerminalConfig_ && factory)
        BankTerminal_ = factory(*this);
}

int THardware::OpenBankTerminal()
{
    return BankTerminal_ ? BankTerminal_->OpenTerminal() : 1;
}

void THardware::LoadConfigurationFile(const QString& FileName, const QString& Section,
                                      ConfigSection& AConfiguration)
{
    if (!QFileInfo::exists(FileName))
        throw Exception(QStringLiteral("Klarte ikke å finne konfigurasjonsfilen: %1").arg(FileName));
    const IniFile ini(FileName);
    // Emptied first, so that a second load keeps no key that has left the file.
    AConfiguration.clear();
    for (const QString& key : ini.ReadSection(Section))
        AConfiguration.set(key, ini.ReadString(Section, key, QString()));
}

TBankTerminalType THardware::AutoDetectBankTerminal()
{
    TBankTerminalType type = bttNone;
    // The first match wins, so the order matters when several vendors left files: with ComPort set
    // in both paypoint.ini and baxi.ini the result is bttPayPoint. flexRS.ini counts only with one
    // of its two DLLs beside it.
    if (vendorIniHasKey(QStringLiteral("bopos_data.ini"), QStringLiteral("TPP")))
        type = bttBopos;
    else if (existsInProgramFolder(QStringLiteral("flexRS.ini")) &&
             (existsInProgramFolder(QStringLiteral("Flexdriver_win32dll.dll")) ||
              existsInProgramFolder(QStringLiteral("FlexIP_win32dll.dll"))))
        type = bttPoint;
    else if (vendorIniHasKey(QStringLiteral("paypoint.ini"), QStringLiteral("ComPort")))
        type = bttPayPoint;
    else if (vendorIniHasKey(QStringLiteral("steriapay.ini"), QStringLiteral("ComPort")))
        type = bttSteriaPAY;
    else if (vendorIniHasKey(QStringLiteral("baxi.ini"), QStringLiteral("ComPort")))
        type = bttBaxi;
    services_.log(QStringLiteral("Selected bankterminal: %1").arg(int(type)));
    return type;
}

void THardware::PortChanged(TSerialHardware*)
{
    // Both devices must exist here. Equal ports, whatever their case, put the display on the
    // printer's line; once they differ, nullptr takes that line away again.
    if (ReceiptPrinter_->Port().compare(CustomerDisplay_->Port(), Qt::CaseInsensitive) == 0)
        CustomerDisplay_->ShareSerial(ReceiptPrinter_->OwnSerial());
    else
        CustomerDisplay_->ShareSerial(nullptr);
}

void THardware::OpenSerials()
{
    // The display goes first: on a shared port its open also serves the main printer, and
    // openPrinter then leaves that line alone.
    openDisplay();
    openPrinter(*ReceiptPrinter_, true);
    if (SecondReceiptPrinter_)
        openPrinter(*SecondReceiptPrinter_, false);
    openDrawer();
}

bool THardware::startLine(ByteTransport& line, const QString& failureText)
{
    if (line.StartComm())
        return true;
    services_.log(QStringLiteral("Port %1: %2").arg(line.PortName(), line.SystemErrorString()));
    // The markers are filled with replace because the display's text has no %2, and arg warns
    // about a marker it cannot find. The log gets the system's error text, the window the line's
    // own.
    QString text = failureText;
    services_.message(text.replace(QStringLiteral("%1"), line.PortName())
                          .replace(QStringLiteral("%2"), line.ErrorString()));
    return false;
}

void THardware::openDisplay()
{
    TCustomerDisplay& display = *CustomerDisplay_;
    // On a shared port this closes the printer's line too; startLine below opens it for both.
    display.Serial()->StopComm();
    if (!isNoPort(display.Port())) {
        startLine(*display.Serial(), QStringLiteral("Klarte ikke å åpne kundedisplay på serieport %1"));
        return;
    }
    // An OPOS display is tried only when the port is COM0; a real port takes precedence.
    if (OposLineDisplay* opos = display.OposDisplay())
        opos->OpenClaimEnable(display.OPosLogicalName(), services_);
}

void THardware::openPrinter(TReceiptPrinter& printer, bool main)
{
    // For a printer it is the other way round: an OPOS printer is used whatever its serial port
    // says.
    if (OposPOSPrinter* opos = printer.OposPrinter()) {
        if (!opos->OpenClaimEnable(printer.OPosLogicalName(), services_))
            return;
        for (int attempt = 0; main && attempt < 3 && opos->ResultCode() != OPOS_SUCCESS; ++attempt) {
            services_.pause(1000);
            opos->SetDeviceEnabled(true);
        }
        opos->SetAsyncMode(true);
        return;
    }
    // A line shared with the display was already opened, or reported as failed, by openDisplay; a
    // second try would repeat the message.
    if (printer.Serial() == CustomerDisplay_->Serial() || isNoPort(printer.Port()))
        return;
    startLine(*printer.Serial(),
              main ? QStringLiteral("Klarte ikke å åpne kvitteringsskriver på serieport %1 (%2)")
                   : QStringLiteral("Klarte ikke å åpne serieport %1 (%2)"));
}

void THardware::openDrawer()
{
    OposCashDrawer* drawer = ReceiptPrinter_->OposDrawer();
    if (!drawer || drawer->Open(ReceiptPrinter_->DrawerOPosLogicalName()) != OPOS_SUCCESS)
        return;
    if (const int claimed = drawer->ClaimDevice(1000); claimed != OPOS_SUCCESS) {
        // Without this the drawer would keep its hold on a line that it may share with the
        // printer.
        drawer->Close();
        services_.message(QStringLiteral("En feil oppstod ved åpning av OPOS driver (Navn:%1, feilkode:%2)")
                              .arg(ReceiptPrinter_->DrawerOPosLogicalName())
                              .arg(claimed));
        return;
    }
    drawer->SetDeviceEnabled(true);
}

void THardware::Enable(TPeripherals Peripherals)
{
    // The code is printer 1 plus display 2, so both give 3, and the second printer alone is 4. Any
    // other set raises before anything has changed.
    int code = 0;
    if (Peripherals == TPeripherals{perPrinter})
        code = 1;
    else if (Peripherals == TPeripherals{perDisplay})
        code = 2;
    else if (Peripherals == TPeripherals{perPrinter, perDisplay})
        code = 3;
    else if (Peripherals == TPeripherals{perPrinter2})
        code = 4;
    else
        throw Exception(QStringLiteral("Ugyldig verdi i Hardware.Enable"));

    struct JobFlag
    {
        TSerialHardware* device;
        bool enabled;
    };
    // The job flags are noted before they are touched, so that each device gets its own earlier
    // state back and not simply true.
    QList<JobFlag> flags;
    for (TSerialHardware* device :
         std::initializer_list<TSerialHardware*>{ReceiptPrinter_, CustomerDisplay_, SecondReceiptPrinter_}) {
        if (device)
            flags.append({device, device->CurrentJobEnabled()});
    }
    // Set before the selector goes out, since SendToSerial routes by it.
    EnabledPeripherals_ = Peripherals;
    // The selector bytes never enter a job.
    for (const JobFlag& flag : flags) {
        if (Peripherals.contains(flag.device->EnableValue()))
            flag.device->SetCurrentJobEnabled(false);
    }
    // The guard restores the flags on the early returns below as well as after an exception from
    // the send.
    const auto restore = qScopeGuard([&flags] {
        for (const JobFlag& flag : flags)
            flag.device->SetCurrentJobEnabled(flag.enabled);
    });
    // The second printer gets no selector bytes; its routing rests on EnabledPeripherals_ alone.
    if (code > 3)
        return;
    QByteArray selector =
        Functions::DecodeCharCodes(CustomerDisplay_->Configuration().value(QStringLiteral("Enable")));
    if (selector.isEmpty())
        return;
    // The code goes in as one raw byte, not as a digit: the bytes 27, 61, %s with code 3 become
    // 27, 61, 3. A selector without %s is sent as it is.
    if (const qsizetype hole = selector.indexOf("%s"); hole >= 0)
        selector.replace(hole, 2, QByteArray(1, char(code)));
    SendToSerial(selector);
}

bool THardware::writeTo(ByteTransport& line, const QByteArray& s)
{
    // A device set up without a port has nothing to fail, so its bytes count as written.
    if (!line.HasPort())
        return true;
    // Failed once in this request: its other writes are not tried, so a printer that is off costs one
    // wait and one message per request.
    if (failedLines_.contains(&line))
        return false;
    // A line that was off at start or was lost is opened again on the next request; a write that fails
    // on a line plugged in again since gets one fresh open before it counts as failed.
    bool reopened = false;
    if (!line.Connected()) {
        if (!line.StartComm())
            return lineFailed(line);
        reopened = true;
    }
    if (line.WriteCommData(s))
        return true;
    // A line opened just above that still refuses the bytes is not opened a second time.
    if (!reopened && line.StartComm() && line.WriteCommData(s))
        return true;
    // Closed here so that the next request begins with a fresh open.
    line.StopComm();
    return lineFailed(line);
}

bool THardware::lineFailed(ByteTransport& line)
{
    // Failures are kept per line and not per device: a display on the printer's line is skipped
    // together with the printer.
    failedLines_.insert(&line);
    services_.log(QStringLiteral("Port %1: %2").arg(line.PortName(), line.SystemErrorString()));
    services_.message(QStringLiteral("Klarte ikke å skrive til serieport %1 (%2)")
                          .arg(line.PortName(), line.ErrorString()));
    return false;
}

// Without this call at the start of a request, a line that failed once would stay skipped for
// good.
void THardware::NewRequest()
{
    failedLines_.clear();
}

// The result tells whether the printer exists, not whether the bytes arrived; that goes into
// written, which a later success cannot turn back to true.
bool THardware::serve(TReceiptPrinter* printer, const QByteArray& s, bool& written)
{
    if (!printer)
        return false;
    // writeTo stands first in the expression: the other way round, an earlier failure would keep
    // this printer from getting its bytes.
    if (!printer->Disabled())
        written = writeTo(*printer->Serial(), s) && written;
    // Reached also when the printer is disabled or its write failed, so the job does not depend on
    // the line.
    printer->AddToJob(s);
    return true;
}

bool THardware::SendToSerial(const QByteArray& s)
{
    bool written = true;
    bool printerServed = false;
    if (EnabledPeripherals_.contains(perPrinter))
        printerServed = serve(ReceiptPrinter_, s, written);
    if (EnabledPeripherals_.contains(perPrinter2))
        serve(SecondReceiptPrinter_, s, written);
    // With printer and display both selected the bytes go out once, through the printer, and enter
    // only the printer's job.
    if (EnabledPeripherals_.contains(perDisplay) && !printerServed) {
        written = writeTo(*CustomerDisplay_->Serial(), s) && written;
        CustomerDisplay_->AddToJob(s);
    }
    return written;
}

#include "moc_Hardware.cpp"
