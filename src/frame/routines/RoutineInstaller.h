#pragma once

#include <QString>

namespace db {
class Connection;
}

namespace routines {

// Puts the routines that live inside the shop database in place, after the schema upgrade: the triggers
// on time codes, time profiles and offer lines on both engines, and on PostgreSQL the SQL functions the
// back office and the program's queries call (the apos_*Import procedures, ISOweek). Can run again at
// any time; everything is replaced in one transaction.
class RoutineInstaller
{
public:
    explicit RoutineInstaller(db::Connection& connection)
        : connection_(connection)
    {}

    void install();

private:
    void runScript(const QString& name);
    void installImportFunctions();

    db::Connection& connection_;
};

} // namespace routines
