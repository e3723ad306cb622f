#pragma once

#include "devices/ModemLines.h"

// The control lines of a serial port as the system sets them.
class SerialModemLines final : public ModemLines
{
public:
    explicit SerialModemLines(QSerialPort& port);
    static std::unique_ptr<ModemLines> Of(QSerialPort& port);

    bool SetRequestToSend(bool on) override;
    bool SetDataTerminalReady(bool on) override;

private:
    QSerialPort& port_;
};
