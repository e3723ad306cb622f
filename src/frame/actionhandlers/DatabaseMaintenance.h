#pragma once

class TdmMainForm;

namespace db {
class DatabaseBackup;
}

// The immediate backup and optimisation of the shop database.
class IDatabaseMaintenance
{
public:
    virtual ~IDatabaseMaintenance() = default;
    virtual void BackupAndOptimizeSQLDatabase() = 0;
};

// On the data module's connection as it stands when the backup runs.
class DataModuleMaintenance final : public IDatabaseMaintenance
{
public:
    DataModuleMaintenance(TdmMainForm& dataModule, const db::DatabaseBackup& backup)
        : dataModule_(dataModule)
        , backup_(backup)
    {}

    void BackupAndOptimizeSQLDatabase() override;

private:
    TdmMainForm& dataModule_;
    const db::DatabaseBackup& backup_;
};
