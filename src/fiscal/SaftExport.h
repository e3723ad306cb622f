#pragma once

#include "fiscal/SaftPeriod.h"

#include <functional>
#include <QString>

class Clock;
namespace db {
class Connection;
}

// One SAF-T Cash Register export of a period into "<program folder>SAF-T/".
class SaftExport
{
public:
    SaftExport(db::Connection& connection, const Clock& clock, QString programFolder);

    QString SoftwareVersion;
    std::function<void(const QString&)> Log;
    // Replaces the wait for the next second when a file of this second exists (tests move their clock).
    std::function<void()> WaitForNextSecond;

    // Writes the file and returns its name; raises with the reason, and then writes no file.
    QString CreateSaftFile(const SaftPeriod& period);

private:
    db::Connection& connection_;
    const Clock& clock_;
    QString programFolder_;
};
