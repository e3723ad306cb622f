#pragma once

namespace db {
class Connection;
}

namespace routines {

// Gives a connection the functions the program's own queries use (ISOweek). SQLite keeps such functions
// per connection, so every new SQLite connection needs this call; on PostgreSQL they live in the
// database (RoutineInstaller) and the call does nothing. Raises when SQLite refuses.
void installSqlFunctions(db::Connection& connection);

} // namespace routines
