#pragma once

namespace db {
class Connection;
}

// Brings a fresh test database to the program's schema as the data module leaves it after connecting:
// the upgrade, the defaults and the database routines. Raises with the upgrade's message when it fails.
void upgradeToProgramSchema(db::Connection& connection);
