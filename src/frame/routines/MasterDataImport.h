#pragma once

#include <QString>
#include <QStringList>

namespace db {
class Connection;
}

namespace routines {

// The back office's procedures that load master data from a staging table (VAREIMPORT2, ANSATTIMPORT2,
// ...) into the till's tables. Each runs as one transaction; on PostgreSQL each also exists as an SQL
// function of the same name, made from the same statements by RoutineInstaller.
class MasterDataImport
{
public:
    // "apos_RabattkortImport", "apos_VareAliasImport", ... in the order the back office loads them.
    static const QStringList& procedures();

    explicit MasterDataImport(db::Connection& connection)
        : connection_(connection)
    {}

    // Raises for a name that is not one of procedures() (without regard to case).
    void run(const QString& procedure);

private:
    db::Connection& connection_;
};

} // namespace routines
