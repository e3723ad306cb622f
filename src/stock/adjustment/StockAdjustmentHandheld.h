#pragma once

#include "stock/receipt/HandheldDataFile.h"

#include <functional>
#include <QList>
#include <QString>

class Clock;
class IHandheldConnectionFactory;
class IniAccess;
class Prompter;
namespace db {
class Connection;
}

// A stock adjustment's exchange with the handheld: its data file fetched, kept and read whole before the
// device forgets it, and the product file sent to it.
class StockAdjustmentHandheld
{
public:
    // The progress window's text and bar (a percentage; -1 leaves the bar).
    using Status = std::function<void(const QString& text, int percent)>;

    StockAdjustmentHandheld(IHandheldConnectionFactory& handheld, const IniAccess& ini, const Clock& clock,
                            Prompter& prompter, QString programFolder, Status status)
        : handheld_(handheld)
        , ini_(ini)
        , clock_(clock)
        , prompter_(prompter)
        , programFolder_(std::move(programFolder))
        , status_(std::move(status))
    {}

    // The scanned numbers and quantities of the device's data file, copied to the file of that name beside
    // the program and backed up; the device's file is deleted only once it is read. Raises when the device
    // does not answer or the file cannot be read, leaving the device's file in place.
    QList<HandheldDataFile::Entry> Fetch(const QString& dataFileName);
    // Sends the shop's product file to the device; raises when it does not answer.
    void SendProductFile(db::Connection& shop);

private:
    IHandheldConnectionFactory& handheld_;
    const IniAccess& ini_;
    const Clock& clock_;
    Prompter& prompter_;
    QString programFolder_;
    Status status_;
};
