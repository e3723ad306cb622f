#pragma once

#include <QString>

// What the test run was given: the database engine under test and where the shared files lie.
namespace TestEnvironment {

enum class Engine
{
    SQLite,
    PostgreSQL
};

// LUMORA_TEST_DB=sqlite|postgres; SQLite when unset.
Engine engine();
QString engineName();

// The private PostgreSQL cluster of scripts/test (LUMORA_TEST_PGHOST, _PGPORT, _PGUSER, _PGPASSWORD).
QString postgresHost();
int postgresPort();
QString postgresUser();
QString postgresPassword();

QString sourceDir();
QString standardsDir();

} // namespace TestEnvironment
