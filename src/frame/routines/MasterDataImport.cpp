/*
 * Runs an import by name: the name is looked up in a fixed list, its script is fetched for the
 * connection's engine, and the statements are executed in order in one transaction. The same list
 * tells RoutineInstaller which functions to create.
 */
#include "frame/routines/MasterDataImport.h"

#include "frame/db/Connection.h"
#include "frame/Exception.h"
#include "frame/routines/RoutineScripts.h"

#include <algorithm>

namespace routines {

const QStringList& MasterDataImport::procedures()
{
    static const QStringList names = {
        QStringLiteral("apos_VareGrpImport"),    QStringLiteral("apos_LeverandorImport"),
        QStringLiteral("apos_VareImport"),       QStringLiteral("apos_ProduktImport"),
        QStringLiteral("apos_VareAliasImport"),  QStringLiteral("apos_DelvareImport"),
        QStringLiteral("apos_PristilbudImport"), QStringLiteral("apos_PristilbudPrisImport"),
        QStringLiteral("apos_TimeprofilImport"), QStringLiteral("apos_AnsattImport"),
        QStringLiteral("apos_RabattkortImport"), QStringLiteral("apos_GavekortImport"),
        QStringLiteral("apos_TilgodelappImport")};
    return names;
}

void MasterDataImport::run(const QString& procedure)
{
    const auto found =
        std::find_if(procedures().cbegin(), procedures().cend(), [&procedure](const QString& name) {
            // Case and surrounding blanks are ignored, but the spelling of the list is what goes
            // on to RoutineScripts, where it becomes part of a resource path.
            return name.compare(procedure.trimmed(), Qt::CaseInsensitive) == 0;
        });
    if (found == procedures().cend())
        throw Exception(QStringLiteral("Importrutinen %1 finnes ikke").arg(procedure));
    db::Transaction transaction(connection_);
    // The whole script is read and expanded before the first statement runs, so a missing script
    // or an unknown placeholder raises before any data is changed.
    for (const QString& statement : RoutineScripts::statements(*found, connection_.engine()))
        connection_.exec(statement);
    transaction.commit();
}

} // namespace routines
