#pragma once

#include <functional>
#include <memory>

class QSerialPort;

// The control lines of an open serial port, for a device that wants them at levels of its own.
class ModemLines
{
public:
    virtual ~ModemLines() = default;

    // False when the port has no such line to set.
    virtual bool SetRequestToSend(bool on) = 0;
    virtual bool SetDataTerminalReady(bool on) = 0;
};

// How the lines of a port just opened are reached.
using ModemLinesOf = std::function<std::unique_ptr<ModemLines>(QSerialPort&)>;

struct ModemLineLevels
{
    bool requestToSend = false;
    bool dataTerminalReady = false;
};
