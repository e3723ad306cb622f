#pragma once

#include "timeclock/TimeClock.h"

#include <memory>
#include <QString>

class Clock;

namespace db {
class Connection;
}

// One shop database of the time clock over several databases, on a connection of its own.
class TDatabaseItem
{
public:
    // path: the data-link file as found in the program folder.
    TDatabaseItem(const QString& UDLFile, const QString& path, const Clock& clock);
    ~TDatabaseItem();

    const QString& UDLFile() const { return udlFile_; }
    const QString& Path() const { return path_; }
    // Opened on first use; raises when the database cannot be opened.
    db::Connection& Connection();

    // Reads where the employee stands in this database.
    void SetAn_Id(const QString& An_Id);
    const QString& An_Id() const { return anId_; }
    bool IsIn() const { return state_.IsIn(); }
    const QDateTime& ClockedIn() const { return state_.ClockedIn; }
    const QDateTime& ClockedOut() const { return state_.ClockedOut; }

    // Every open row of the employee gets now as its clock-out, entered by hand.
    void ClockOut();

private:
    QString udlFile_;
    QString path_;
    const Clock& clock_;
    QString anId_;
    TimeClockState state_;
    std::unique_ptr<db::Connection> connection_;
};
