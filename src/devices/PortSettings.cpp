/*
 * Reads a device's line settings as text from its ini section, turns them into checked numbers and
 * QSerialPort values, and hands them to a transport. Read stops at the first bad setting: a
 * message is shown and the exception goes on to the caller, so half-read settings are never
 * returned. ApplyTo is the later step, which makes the COM name from the number and lets the
 * mapping resolve it.
 */
#include "devices/PortSettings.h"

#include "devices/ByteTransport.h"
#include "devices/ConfigSection.h"
#include "devices/DeviceServices.h"
#include "devices/PortMapping.h"
#include "frame/Exception.h"

namespace {

// Surrounding blanks are allowed but empty text fails, so a setting that may be blank has to be
// tested before this is called.
int integerOf(const QString& text)
{
    bool ok = false;
    const int number = text.trimmed().toInt(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return number;
}

// The value's integer; a failure shows the rule, a line break and the error, and raises again.
template <typename Check>
int checked(const QString& text, const QString& rule, const DeviceServices& services, Check check)
{
    // The check runs inside the try, so a number out of range is reported with the same rule as
    // text that is no number.
    try {
        const int number = integerOf(text);
        check(number);
        return number;
    } catch (const Exception& error) {
        services.message(rule + QLatin1Char('\n') + error.message());
        throw;
    }
}

constexpr int fixedRates[] = {110,   300,   600,   1200,  2400,   4800,   9600,  14400,
                              19200, 38400, 56000, 57600, 115200, 128000, 256000};

int fixedRate(const QString& text, const DeviceServices& services)
{
    try {
        const int rate = integerOf(text);
        if (std::find(std::begin(fixedRates), std::end(fixedRates), rate) == std::end(fixedRates))
            throw Exception(
                QStringLiteral("Du må oppgi en gyldig baudrate som f.eks. 2400,4800 eller lignende"));
        return rate;
    } catch (const Exception& error) {
        services.message(error.message());
        throw;
    }
}

// The component's data-bit codes 0 to 3 stand for five to eight bits; 5 to 8 are bit counts already.
int bitsOf(int value)
{
    // 4 belongs to neither range and is refused; 3 and 8 both give eight bits.
    if (value >= 0 && value <= 3)
        return value + 5;
    if (value >= 5 && value <= 8)
        return value;
    throw Exception(QStringLiteral("'%1' is not a valid number of data bits").arg(value));
}

} // namespace

PortSettings PortSettings::Read(const ConfigSection& section, Device device, const DeviceServices& services)
{
    const bool scanner = device == Device::Scanner;
    const auto none = [](int) {};
    PortSettings settings;
    settings.port = checked(section.value(QStringLiteral("Port")),
                            QStringLiteral("Port verdien for Scanner må være 1,2,3...n"), services, none);
    const QString baudRate = section.value(QStringLiteral("Baudrate"));
    // Only a scanner may leave the rate blank, which keeps the default of 9600.
    if (!scanner || !baudRate.trimmed().isEmpty()) {
        // Catches text that is no number and shows this rule; fixedRate then gets numbers only and
        // judges them against the table.
        checked(baudRate, QStringLiteral("Baudrate verdien for Scanner må være 2400,4800,9600...n"), services,
                none);
        settings.baudRate = fixedRate(baudRate, services);
    }
    const int parity =
        checked(section.value(QStringLiteral("Parity")),
                QStringLiteral("Gyldige Parity verdier er 0=NONE 1=ODD 2=EVEN 3=MARK 4=SPACE"), services,
                [](int value) {
                    if (value < 0 || value > 4)
                        throw Exception(QStringLiteral("'%1' is not a valid parity").arg(value));
                });
    static constexpr QSerialPort::Parity parities[] = {QSerialPort::NoParity, QSerialPort::OddParity,
                                                       QSerialPort::EvenParity, QSerialPort::MarkParity,
                                                       QSerialPort::SpaceParity};
    // The check above kept parity within 0 to 4, so the index stays inside the table.
    settings.parity = parities[parity];
    const int dataBits =
        checked(section.value(QStringLiteral("Databits")),
                QStringLiteral("Gyldige Databits verdier er 0=5BITS 1=6BITS 2=db7BITS 3=db8BITS"), services,
                [scanner](int value) { bitsOf(scanner && value > 4 ? value - 5 : value); });
    settings.dataBits = bitsOf(scanner && dataBits > 4 ? dataBits - 5 : dataBits);
    const QString stopBits = section.value(QStringLiteral("Stopbits"));
    // As with the rate, a blank scanner value keeps the default, here one stop bit.
    if (!scanner || !stopBits.trimmed().isEmpty()) {
        const int stop = checked(
            stopBits, QStringLiteral("Gyldige Stopbits verdier er 0=1 bit 1=halv bit 2=2 bits"), services,
            [](int value) {
                if (value < 0 || value > 2)
                    throw Exception(QStringLiteral("'%1' is not a valid number of stop bits").arg(value));
            });
        static constexpr QSerialPort::StopBits stops[] = {QSerialPort::OneStop, QSerialPort::OneAndHalfStop,
                                                          QSerialPort::TwoStop};
        settings.stopBits = stops[stop];
    }
    return settings;
}

void PortSettings::ApplyTo(ByteTransport& transport, const PortMapping& ports) const
{
    // Port 0 becomes COM0, which the mapping resolves to no port.
    const QString name = PortMapping::comName(port);
    transport.SetPort(name, ports.resolve(name));
    transport.SetBaudRate(baudRate);
    transport.SetParity(parity);
    transport.SetDataBits(dataBits);
    transport.SetStopBits(stopBits);
}
