/*
 * Ties one data-link file to a connection and to the employee's last loaded state.
 */
#include "timeclock/DatabaseItem.h"

#include "frame/db/Connection.h"

TDatabaseItem::TDatabaseItem(const QString& UDLFile, const QString& path, const Clock& clock)
    : udlFile_(UDLFile)
    , path_(path)
    , clock_(clock)
{}

TDatabaseItem::~TDatabaseItem() = default;

db::Connection& TDatabaseItem::Connection()
{
    // Opened on first use and then kept. If opening throws, connection_ stays empty and the next
    // call tries again.
    if (!connection_)
        connection_ = std::make_unique<db::Connection>(db::DataLink::read(path_));
    return *connection_;
}

void TDatabaseItem::SetAn_Id(const QString& An_Id)
{
    anId_ = An_Id;
    state_ = TimeClock::Load(Connection(), An_Id);
}

void TDatabaseItem::ClockOut()
{
    TimeClock clock(Connection(), clock_);
    clock.PrepareOut(anId_, clock_.now(), 1);
    clock.Confirm();
    // Reloaded after Confirm so that state_ reflects the clock-out.
    state_ = TimeClock::Load(Connection(), anId_);
}
