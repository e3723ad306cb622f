#pragma once

class TestDatabase;

namespace db {
class Connection;
}

// Brings a fresh test database to the program's schema as the data module leaves it after connecting:
// the upgrade, the defaults and the database routines. Raises with the upgrade's message when it fails.
void upgradeToProgramSchema(db::Connection& connection);

// The same for a test database not used yet; on PostgreSQL it is then made straight as a copy of the
// cluster's upgraded database.
void upgradeToProgramSchema(TestDatabase& database);
