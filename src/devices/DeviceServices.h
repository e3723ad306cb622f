#pragma once

#include "frame/Clock.h"

#include <functional>
#include <QString>

class Prompter;
class TextLog;
class TLogg;
namespace db {
class Connection;
}

// What the devices reach outside themselves: the message window, the text log, the time and the waits,
// and the shop database for the display's texts. Tests put in a clock and waits of their own.
struct DeviceServices
{
    Prompter* prompter = nullptr;
    TextLog* textLog = nullptr;
    const Clock* clock = &SystemClock::instance();
    // A plain wait of the main thread (the throttle's pause).
    std::function<void(int milliseconds)> pause = systemPause;
    // Lets the event loop run for about that long, so that answers of a device arrive.
    std::function<void(int milliseconds)> pumpEvents = systemPumpEvents;
    db::Connection* shopDatabase = nullptr;
    // Above 1 the OPOS printer's events reach the text log.
    int logLevel = 1;

    static void systemPause(int milliseconds);
    static void systemPumpEvents(int milliseconds);

    void message(const QString& text) const;
    void log(const QString& text) const;
};
