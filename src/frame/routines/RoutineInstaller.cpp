/*
 * Installs the database's routines from the program's scripts in one transaction: the triggers on
 * either engine, then on PostgreSQL the functions and one wrapper function per import. The
 * wrappers are built from the very statements that MasterDataImport runs.
 */
#include "frame/routines/RoutineInstaller.h"

#include "frame/db/Connection.h"
#include "frame/Exception.h"
#include "frame/routines/MasterDataImport.h"
#include "frame/routines/RoutineScripts.h"

namespace routines {

namespace {

// Encloses the function bodies as a PostgreSQL dollar quote, so quotes inside the statements need
// no escaping.
const QString BodyQuote = QStringLiteral("$lumora_import$");

} // namespace

void RoutineInstaller::install()
{
    db::Transaction transaction(connection_);
    runScript(QStringLiteral("triggers"));
    if (connection_.engine() == db::Engine::PostgreSQL) {
        runScript(QStringLiteral("functions"));
        installImportFunctions();
    }
    transaction.commit();
}

void RoutineInstaller::runScript(const QString& name)
{
    for (const QString& statement : RoutineScripts::statements(name, connection_.engine()))
        connection_.execBatch(statement);
}

void RoutineInstaller::installImportFunctions()
{
    for (const QString& procedure : MasterDataImport::procedures()) {
        const QStringList statements = RoutineScripts::statements(procedure, connection_.engine());
        // The statements come without separators between them; the join puts one between each two,
        // and the template below adds the last.
        const QString body = statements.join(QStringLiteral(";\n"));
        // The delimiter inside a body would end the function text too early, so such a script is
        // refused.
        if (body.contains(BodyQuote))
            throw Exception(QStringLiteral("Databaserutinen %1 kan ikke installeres").arg(procedure));
        connection_.execBatch(
            QStringLiteral("CREATE OR REPLACE FUNCTION %1() RETURNS void LANGUAGE sql AS %2\n%3;\n%2")
                .arg(procedure, BodyQuote, body));
    }
}

} // namespace routines
