/*
 * Reads the settings of the test run from environment variables, afresh at each call. Everything
 * goes through env(), which puts in the defaults, so with nothing set the tests run on SQLite.
 */
#include "support/TestEnvironment.h"

#include <QDir>

namespace TestEnvironment {

namespace {
// A variable set to nothing counts as unset and gives the fallback too.
QString env(const char* name, const QString& fallback = {})
{
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? fallback : value;
}
} // namespace

Engine engine()
{
    // The case does not matter, but any other value, a misspelt one included, selects SQLite.
    return env("LUMORA_TEST_DB").compare(QLatin1String("postgres"), Qt::CaseInsensitive) == 0
               ? Engine::PostgreSQL
               : Engine::SQLite;
}

QString engineName()
{
    return engine() == Engine::PostgreSQL ? QStringLiteral("postgres") : QStringLiteral("sqlite");
}

QString postgresHost()
{
    return env("LUMORA_TEST_PGHOST", QStringLiteral("127.0.0.1"));
}
int postgresPort()
{
    // Text that is not a number gives port 0.
    return env("LUMORA_TEST_PGPORT", QStringLiteral("5432")).toInt();
}
QString postgresUser()
{
    return env("LUMORA_TEST_PGUSER", QStringLiteral("lumora"));
}
QString postgresPassword()
{
    return env("LUMORA_TEST_PGPASSWORD");
}

QString sourceDir()
{
    return env("LUMORA_SOURCE_DIR", QDir::currentPath());
}
QString standardsDir()
{
    return env("LUMORA_STANDARDS_DIR", sourceDir() + QStringLiteral("/../shared/standards"));
}

} // namespace TestEnvironment
