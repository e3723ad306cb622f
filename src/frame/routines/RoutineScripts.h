#pragma once

#include "frame/db/Engine.h"

#include <QString>
#include <QStringList>

namespace routines {

// The SQL texts the routines are made of (":/routines/<name>.sql", or "<name>.sqlite.sql" /
// "<name>.pg.sql" where the engines need texts of their own). They follow the upgrade scripts'
// conventions: a "GO" line ends a statement, and ${...} placeholders stand for the engine's own types
// and expressions.
class RoutineScripts
{
public:
    // The statements of the script with the placeholders replaced; raises when there is no such script.
    static QStringList statements(const QString& name, db::Engine engine);
};

} // namespace routines
