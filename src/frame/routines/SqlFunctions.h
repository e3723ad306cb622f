#pragma once

struct sqlite3;

namespace db {
class Connection;
}

namespace routines {

// Gives a connection the functions the program's own queries use (ISOweek). SQLite keeps such functions
// per connection, so every new SQLite connection needs this call; on PostgreSQL they live in the
// database (RoutineInstaller) and the call does nothing. Raises when SQLite refuses.
void installSqlFunctions(db::Connection& connection);

// The same functions on a bare SQLite handle (the SQLite shell's extension); false when SQLite refuses.
bool installSqliteFunctions(sqlite3* handle);

} // namespace routines
