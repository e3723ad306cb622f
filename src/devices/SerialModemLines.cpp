/*
 * Passes the two control line settings straight to a serial port it holds by reference, so the
 * port must outlive this object.
 */
#include "devices/SerialModemLines.h"

#include <QSerialPort>

SerialModemLines::SerialModemLines(QSerialPort& port)
    : port_(port)
{}

std::unique_ptr<ModemLines> SerialModemLines::Of(QSerialPort& port)
{
    return std::make_unique<SerialModemLines>(port);
}

bool SerialModemLines::SetRequestToSend(bool on)
{
    return port_.setRequestToSend(on);
}

bool SerialModemLines::SetDataTerminalReady(bool on)
{
    return port_.setDataTerminalReady(on);
}
