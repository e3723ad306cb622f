#pragma once

#include "frame/login/SerialScanner.h"

#include <functional>
#include <QString>

// A dialog's hold on the serial scanner while it is shown: the scanner's codes go to the dialog, each with
// the scanner disabled while the dialog takes it, and the scanner's own handler comes back when the hold
// ends. Codes already waiting are taken at once.
class ScannerTakeover
{
public:
    using CodeHandler = std::function<void(const QString& code)>;

    // No scanner: nothing is held.
    ScannerTakeover(ISerialScanner* scanner, CodeHandler handler);
    ~ScannerTakeover();
    ScannerTakeover(const ScannerTakeover&) = delete;
    ScannerTakeover& operator=(const ScannerTakeover&) = delete;

private:
    void takeCodes();

    ISerialScanner* scanner_;
    CodeHandler handler_;
    ISerialScanner::Handler saved_;
};
